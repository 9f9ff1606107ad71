# The two commands a new user needs are `make demo` and `make test`.
BUILD  ?= build
ASAN   ?= build-asan
FUZZ   ?= build-fuzz
BENCHBUILD ?= build-bench
PKGBUILD ?= build-package
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# The tests and the benchmarks need GoogleTest and SQLite; a plain build
# (and so `make demo`) needs neither, and `make test` says which is missing.
TESTS_ON = -DBUILD_TESTING=ON -DCALGEN_BENCHMARKS=ON

.PHONY: all build test asan demo bench fuzz package install clean

all: build

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TESTS_ON) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan:
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DCALGEN_SANITIZE=ON $(TESTS_ON) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)
	@cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

# Only the program and the sample writer: the tests and the benchmarks are
# not built for the demo.
DEMO ?= demo
demo:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target calgen sampledb
	@tools/demo.sh $(BUILD) $(DEMO)

# A build of its own, without the tests: the tests' build turns the
# invariant checks on, which would be measured with everything else.
bench:
	@cmake -S . -B $(BENCHBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCALGEN_BENCHMARKS=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BENCHBUILD) -j $(JOBS) --target benchmarks
	@tools/bench.sh $(BENCHBUILD)

# Every fuzz target for FUZZ_SECONDS each, or only those FUZZ_TARGETS names
# (help_read header_load ...).
FUZZ_SECONDS ?= 30
FUZZ_TARGETS ?=
fuzz:
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -DCMAKE_BUILD_TYPE=Debug -DCALGEN_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(FUZZ) -j $(JOBS) --target fuzzers
	@tools/fuzz.sh $(FUZZ) $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# A .deb of the installed files (build/calgen_*.deb).
# Built apart, without the tests, so that the invariant checks they turn
# on stay out of the package.
package:
	@cmake -S . -B $(PKGBUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DCALGEN_BENCHMARKS=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(PKGBUILD) -j $(JOBS)
	@cd $(PKGBUILD) && cpack -G DEB

# PREFIX=/usr/local by default.
install: build
	@cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(BENCHBUILD) $(PKGBUILD)
