# make run   - install what is missing, build, run the example input, show the listing
# make check - install what is missing, build, run every test optimised and sanitized
# make bench - build and run the benchmarks

JOBS        ?= $(shell nproc)
BUILD_OPT   := build/release
BUILD_SAN   := build/sanitize
BUILD_BENCH := build/bench
CMAKE_GEN   := -G Ninja

.PHONY: all deps build run check check-opt check-san bench clean

all: build

deps:
	@scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD_OPT) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2" >/dev/null
	@cmake --build $(BUILD_OPT) -j $(JOBS)

run: deps
	@cmake -S . -B $(BUILD_OPT) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DHALDU_TESTS=OFF >/dev/null
	@cmake --build $(BUILD_OPT) -j $(JOBS) --target haldu
	@scripts/run-example.sh $(BUILD_OPT)/haldu

check: check-opt check-san

check-opt: build
	cd $(BUILD_OPT) && ctest --output-on-failure -j $(JOBS)

check-san: deps
	@cmake -S . -B $(BUILD_SAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DHALDU_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)
	cd $(BUILD_SAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: deps
	@cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2" -DHALDU_TESTS=OFF -DHALDU_BENCH=ON >/dev/null
	@cmake --build $(BUILD_BENCH) -j $(JOBS)
	@for b in $(BUILD_BENCH)/bench/bench_*; do $$b; done

clean:
	rm -rf build run
