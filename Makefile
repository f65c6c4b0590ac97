# Set-up and everyday commands; everything builds into build/.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-sanitize fuzz install clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Starts PAVLEX in examples/, where the sample data files are.
run: build
	cd examples && ../$(BUILD)/pavlex

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The unit, session and terminal tests once more, built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVLEX_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ctest --output-on-failure -j $(JOBS)

# Runs every fuzz target for FUZZ_SECONDS (60 by default) from its seed
# corpus; needs clang and libFuzzer (Debian: clang-14 libfuzzer-14-dev).
FUZZ_SECONDS ?= 60
FUZZ_CC ?= $(shell command -v clang || command -v clang-14)
FUZZ_CXX ?= $(shell command -v clang++ || command -v clang++-14)
fuzz:
	CC=$(FUZZ_CC) CXX=$(FUZZ_CXX) cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVLEX_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	tests/fuzz/run_fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)

# The tests built for 64-bit ARM Linux and run under qemu-user; the
# packages are named in cmake/aarch64-linux-gnu.cmake. Only the tests
# labelled portable build there until Extended is the software type.
.PHONY: test-aarch64
test-aarch64:
	cmake -S . -B $(BUILD)-aarch64 -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
	cmake --build $(BUILD)-aarch64 -j $(JOBS) \
	  --target software_extended_test textio_portable_tests
	cd $(BUILD)-aarch64 && ctest --output-on-failure -j $(JOBS) -L portable
