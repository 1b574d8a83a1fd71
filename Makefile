# make run   - install what is missing, build the program, run the two example inputs, show the listings
# make check - install what is missing, build, run every test optimised (GCC) and sanitized (Clang),
#              every test program once more in a shuffled order of fixed seed SHUFFLE_SEED, and every
#              fuzz target for a short time
# make fuzz  - build the fuzz targets and run each for FUZZ_SECONDS (default 600), e.g.
#              `make fuzz FUZZ_SECONDS=3600 FUZZ_TARGETS=fuzz_seainput`
# make bench - build and run the benchmarks
# make check-shuffled - build, then run every test program in SHUFFLE_RUNS (default 20) shuffled
#              orders, each with a new seed: a test that leaves state behind shows here
#
# Each target has its own build folder, so one never changes the settings of
# another: build/run (the program alone), build/release (GCC, program and
# tests), build/sanitize (Clang with AddressSanitizer and
# UndefinedBehaviorSanitizer: program, tests and fuzz targets), build/bench.

JOBS        ?= $(shell nproc)
BUILD_RUN   := build/run
BUILD_OPT   := build/release
BUILD_SAN   := build/sanitize
BUILD_BENCH := build/bench
CMAKE_GEN   := -G Ninja
# ctest fails when it finds no test: a build that lost its tests never passes.
CTEST       := ctest --output-on-failure --no-tests=error -j $(JOBS)
# Seconds each fuzz target runs beyond its corpus in `make check`, and in `make fuzz`.
CHECK_FUZZ_SECONDS ?= 30
FUZZ_SECONDS       ?= 600
FUZZ_TARGETS       ?=
# The shuffled run of `make check` takes one fixed order, so that a check
# passes or fails the same way on every machine; check-shuffled takes new ones.
SHUFFLE_SEED ?= 1218
SAN_ENV     := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

.PHONY: all deps build run check check-opt check-san check-shuffled build-san fuzz bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_OPT) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DHALDU_TESTS=ON -DHALDU_TEST_PCH=ON >/dev/null
	@cmake --build $(BUILD_OPT) -j $(JOBS)

run: deps
	@cmake -S . -B $(BUILD_RUN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DHALDU_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_RUN) -j $(JOBS) --target haldu
	@scripts/run-example.sh $(BUILD_RUN)/haldu examples/jacket.inp run/cards
	@echo
	@scripts/run-example.sh $(BUILD_RUN)/haldu examples/jacket_model.inp run/model JACKET

check: check-opt check-san

check-opt: build
	cd $(BUILD_OPT) && $(CTEST)
	@scripts/shuffle-tests.sh $(BUILD_OPT)/tests $(SHUFFLE_SEED)

SHUFFLE_RUNS ?= 20
check-shuffled: build
	@for i in $$(seq $(SHUFFLE_RUNS)); do scripts/shuffle-tests.sh $(BUILD_OPT)/tests || exit 1; done

build-san: deps
	@cmake -S . -B $(BUILD_SAN) $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DHALDU_SANITIZE=ON -DHALDU_TESTS=ON -DHALDU_TEST_PCH=ON \
	  -DHALDU_FUZZ=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)

check-san: build-san
	cd $(BUILD_SAN) && $(SAN_ENV) $(CTEST)
	@$(SAN_ENV) scripts/shuffle-tests.sh $(BUILD_SAN)/tests $(SHUFFLE_SEED)
	@scripts/run-fuzz.sh $(BUILD_SAN) $(CHECK_FUZZ_SECONDS) $(FUZZ_TARGETS)

fuzz: build-san
	@scripts/run-fuzz.sh $(BUILD_SAN) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: deps
	@cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DHALDU_TESTS=OFF -DHALDU_BENCH=ON >/dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do $$b; done

clean:
	rm -rf build run
