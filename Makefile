# Set-up and everyday commands; everything builds into build/.
BUILD ?= build
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test test-software test-sanitize test-aarch64 test-i386 \
        test-windows dist-windows fuzz web test-web install picture clean

all: build

# Configures the build folder $(1) with the CMake options $(2), builds
# everything in it and runs its tests; run_ctest.py ends with each test it
# skipped and the reason.
define test_build
	cmake -S . -B $(1) $(2)
	cmake --build $(1) -j $(JOBS)
	python3 tests/run_ctest.py $(1) --output-on-failure --no-tests=error -j $(JOBS)
endef

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# Builds the program alone (none of the tests, nor the audit) and starts
# it in examples/, where the sample data files are. A run that does not
# end normally is said to be the program's, so that make's own line after
# it does not read as a failed build (the statuses are the user guide's
# "Exit statuses").
run:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target pavlex
	@cd examples && ../$(BUILD)/pavlex; status=$$?; \
	[ $$status -eq 0 ] || echo "pavlex ended with status $$status"; \
	exit $$status

# The tests need GoogleTest, Python 3 and groff, and pavlex-audit GMP and
# MPFR: a missing one is installed first (or the command that installs it
# is printed). Should the
# configuration still leave the tests out, finding no test is a failure.
# Every test target ends with the tests it skipped, each with its reason.
test:
	@sh tools/ensure_tools.sh test
	$(MAKE) --no-print-directory build
	python3 tests/run_ctest.py $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

# Every test once more with the software Extended, which machines without
# the x87 format build, here on x86-64 beside the hardware's (its own unit
# test, in every build, compares the two bit for bit); and once more with
# its 128-bit products and quotients by the portable code that a compiler
# without a 128-bit integer takes.
test-software:
	@sh tools/ensure_tools.sh test
	$(call test_build,$(BUILD)-software,-DCMAKE_BUILD_TYPE=Release \
	  -DPAVLEX_SOFTWARE_EXTENDED=ON)
	$(call test_build,$(BUILD)-software-portable,-DCMAKE_BUILD_TYPE=Release \
	  -DPAVLEX_SOFTWARE_EXTENDED=ON -DPAVLEX_PORTABLE_WIDE_ARITHMETIC=ON)

# The unit, session and terminal tests once more, built with
# AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	@sh tools/ensure_tools.sh test
	$(call test_build,$(BUILD)-sanitize,-DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DPAVLEX_SANITIZE=ON)

# Every test built for 64-bit ARM Linux (long double is binary128 there,
# so Extended is the software type) and run under qemu-user; the cross
# compiler, qemu and the arm64 libraries are installed first where they
# are missing (see cmake/aarch64-linux-gnu.cmake).
test-aarch64:
	@sh tools/ensure_tools.sh aarch64
	$(call test_build,$(BUILD)-aarch64,-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake)

# Every test built for 32-bit x86 Linux by the host compiler with -m32 and
# run natively, twice: with Extended the x87 long double, and with the
# software type, which has no 128-bit integer there and whose doubles the
# x87 unit computes.
# The 32-bit part of the compiler and the i386 libraries are installed
# first where they are missing (see cmake/i686-linux-gnu.cmake).
test-i386:
	@sh tools/ensure_tools.sh i386
	$(call test_build,$(BUILD)-i386,-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake)
	$(call test_build,$(BUILD)-i386-software,-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/i686-linux-gnu.cmake \
	  -DPAVLEX_SOFTWARE_EXTENDED=ON)

# Every test built for 64-bit Windows with mingw-w64 and run under wine, in
# a wine prefix of the build's own; what needs a POSIX system is left out,
# each with its reason. The cross compiler, wine and GoogleTest's sources
# are installed first where they are missing (see
# cmake/x86_64-w64-mingw32.cmake).
test-windows:
	@sh tools/ensure_tools.sh windows
	$(call test_build,$(BUILD)-windows,-DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake)

# A zip for Windows users, in $(BUILD)-windows/: pavlex.exe, the examples,
# the manual as text, a README for Windows users and, where the web build
# has made it, the page.
PAGE = $(BUILD)-web/pavlex.html
dist-windows:
	@sh tools/ensure_tools.sh windows
	cmake -S . -B $(BUILD)-windows -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/x86_64-w64-mingw32.cmake
	cmake --build $(BUILD)-windows -j $(JOBS) --target pavlex
	sh tools/dist_windows.sh $$(test -f $(PAGE) && echo --page $(PAGE)) \
	  $(BUILD)-windows

# Runs every fuzz target for FUZZ_SECONDS (60 by default) from its seed
# corpus; needs clang and libFuzzer (Debian: clang libclang-rt-dev), which
# are installed first where they are missing.
FUZZ_SECONDS ?= 60
fuzz:
	@sh tools/ensure_tools.sh fuzz
	@sh tools/ensure_tools.sh test
	CC=$$(command -v clang || command -v clang-14) \
	CXX=$$(command -v clang++ || command -v clang++-14) cmake -S . -B $(BUILD)-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPAVLEX_FUZZ=ON
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	tests/fuzz/run_fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

# The page: the program and pavlex-audit compiled to WebAssembly by
# emscripten and inlined into one file, $(WEB_BUILD)/pavlex.html, that
# runs from disk or any static host (see doc/web.md). GMP and MPFR for
# wasm are built first from Debian's source packages and kept in
# $(WEB_BUILD)/gmp-mpfr; emscripten is installed first where it is missing.
WEB_BUILD ?= $(BUILD)-web
web:
	@sh tools/ensure_tools.sh web
	JOBS=$(JOBS) sh tools/build_wasm_gmp_mpfr.sh $(WEB_BUILD)/gmp-mpfr
	cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_TOOLCHAIN_FILE=$(CURDIR)/cmake/emscripten.cmake \
	  -DPAVLEX_WASM_PREFIX=$(CURDIR)/$(WEB_BUILD)/gmp-mpfr
	cmake --build $(WEB_BUILD) -j $(JOBS)

# The page in headless Chromium, driven through its interface by the
# session cases and the generated sessions (against the native build's
# program, built first) and compared byte for byte; the unit tests of
# numeric/, textio/ and regression/ compiled to wasm and run by node.
# Chromium and the pinned puppeteer-core (tests/web/package-lock.json,
# into $(WEB_BUILD)/node) are installed first where they are missing.
test-web: web
	@sh tools/ensure_tools.sh web-test $(WEB_BUILD)/node
	$(MAKE) --no-print-directory build
	cmake -S web -B $(WEB_BUILD) -DPAVLEX_NATIVE_PROGRAM=$(CURDIR)/$(BUILD)/pavlex
	python3 tests/run_ctest.py $(WEB_BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	@echo "the page with a report on its screen: $(WEB_BUILD)/page-report.png"

# The picture that the manual page and the README show, drawn again by the
# program just built from the example it names.
picture:
	@sh tools/ensure_tools.sh test
	$(MAKE) --no-print-directory build
	cd examples && ../$(BUILD)/audit/pavlex-audit --plot ../doc/pavlex-audit-offset.png \
	  offset.dat 2 >/dev/null

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Every build folder the targets above make (build-web is the web page's).
BUILD_FOLDERS = $(BUILD) $(addprefix $(BUILD)-,software software-portable \
  sanitize aarch64 i386 i386-software windows fuzz web)

clean:
	rm -rf $(BUILD_FOLDERS)
