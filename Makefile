# make run   - install what is missing, build the program, run the two example inputs, show the listings
# make check - install what is missing, build, run every test optimised and sanitized
# make bench - build and run the benchmarks
#
# Each target has its own build folder, so one never changes the settings of
# another: build/run (the program alone), build/release and build/sanitize
# (program and tests), build/bench.

JOBS        ?= $(shell nproc)
BUILD_RUN   := build/run
BUILD_OPT   := build/release
BUILD_SAN   := build/sanitize
BUILD_BENCH := build/bench
CMAKE_GEN   := -G Ninja
# ctest fails when it finds no test: a build that lost its tests never passes.
CTEST       := ctest --output-on-failure --no-tests=error -j $(JOBS)

.PHONY: all deps build run check check-opt check-san bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_OPT) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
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

check-san: deps
	@cmake -S . -B $(BUILD_SAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DHALDU_SANITIZE=ON -DHALDU_TESTS=ON -DHALDU_TEST_PCH=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(CTEST)

bench: deps
	@cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DHALDU_TESTS=OFF -DHALDU_BENCH=ON >/dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do $$b; done

clean:
	rm -rf build run
