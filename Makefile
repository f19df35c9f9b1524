# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps deps-game build docs package uninstall test-asan fuzz-build fuzz bench windows test-windows bench-windows

# `make test` fuzzes each target for FUZZ_RUNS executions; `make fuzz` for
# FUZZ_SECONDS each, or only FUZZ_TARGET (board or wave).
FUZZ_RUNS ?= 20000
FUZZ_SECONDS ?= 600
FUZZ_TARGET ?=

# Configures a preset quietly: its output is shown only when it fails.
configure = @out=$$(cmake --preset $(1) 2>&1) || { printf '%s\n' "$$out"; exit 1; }

deps:
	@scripts/install-deps

deps-game:
	@scripts/install-deps game

# The game alone, in a tree of its own: no tests, benchmarks, fuzz targets,
# Qt Quick face or Designer plugin, so it needs only what the game needs.
run: deps-game
	$(call configure,game)
	@cmake --build --preset game -j $(JOBS) --target plumo
	@./build-game/app/plumo

build: deps
	$(call configure,default)
	@cmake --build --preset default -j $(JOBS)

# The reference manual of the public headers: build/docs/html and the Qt help
# file build/docs/plumo.qch. Any warning of Doxygen fails it.
docs: deps
	$(call configure,default)
	@cmake --build --preset default --target docs
	@echo "The manual: build/docs/html/index.html and build/docs/plumo.qch"

# The game's .deb, built in a tree of its own that installs to /usr, with
# CMake's default generator (the other trees use Ninja), so that a fault of
# that generator shows. A tree that Ninja built before is configured afresh.
package: deps
	@! grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$$' build-package/CMakeCache.txt || \
	  rm -rf build-package/CMakeCache.txt build-package/CMakeFiles
	$(call configure,package)
	@cmake --build --preset package -j $(JOBS)
	@cpack --preset package

# Removes what `cmake --install build` put in place.
uninstall:
	@cmake --build --preset default --target uninstall

test: build package
	@ctest --preset default -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz-build
	@fuzz/run.sh runs $(FUZZ_RUNS)

# Unit and in-process tests under the address and undefined-behaviour
# sanitizers; the end-to-end tests (label e2e) and the hosts built against
# the package (label package) are left out.
test-asan: deps
	$(call configure,asan)
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

fuzz-build: deps
	$(call configure,fuzz)
	@cmake --build --preset fuzz -j $(JOBS) --target board_fuzz wave_fuzz

fuzz: fuzz-build
	@fuzz/run.sh seconds $(FUZZ_SECONDS) $(FUZZ_TARGET)

# Benchmarks and instruction counts of the Release build.
bench: deps
	$(call configure,release)
	@cmake --build --preset release -j $(JOBS)
	@bench/run.sh

# 64-bit Windows, cross-built here: Qt for Windows is built once into the
# cache (hours on two cores the first time, seconds after), then the game,
# its installer and its zip land in build-windows/.
windows:
	@scripts/install-deps windows
	@qt=$$(scripts/build-qt-windows | tail -n 1) && \
	  out=$$(PLUMO_QT_WINDOWS=$$qt cmake --preset windows 2>&1) || { printf '%s\n' "$$out"; exit 1; }
	@cmake --build --preset windows -j $(JOBS)
	@cd build-windows && cpack -C Release

# The Windows build's tests under Wine, headless.
test-windows: windows
	@ctest --test-dir build-windows --output-on-failure

# The Windows build under Wine against a bare Qt window built the same way,
# and the sizes of its installer, zip and installed folder.
bench-windows: windows
	@qt=$$(scripts/build-qt-windows --cached) && \
	  out=$$(PLUMO_QT_WINDOWS=$$qt cmake --preset windows -DPLUMO_BUILD_BENCHMARKS=ON 2>&1) || { printf '%s\n' "$$out"; exit 1; }
	@cmake --build --preset windows -j $(JOBS) --target bare_window
	@bench/windows.sh build-windows
