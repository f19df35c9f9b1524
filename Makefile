# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test deps build test-asan fuzz-build fuzz bench

# `make test` fuzzes each target for FUZZ_RUNS executions; `make fuzz` for
# FUZZ_SECONDS each, or only FUZZ_TARGET (board or wave).
FUZZ_RUNS ?= 20000
FUZZ_SECONDS ?= 600
FUZZ_TARGET ?=

deps:
	@scripts/install-deps

build: deps
	@cmake --preset default >/dev/null
	@cmake --build --preset default -j $(JOBS)

run: build
	@./build/app/plumo

test: build
	@ctest --preset default -j $(JOBS)
	@$(MAKE) --no-print-directory test-asan
	@$(MAKE) --no-print-directory fuzz-build
	@fuzz/run.sh runs $(FUZZ_RUNS)

# Unit and in-process tests under the address and undefined-behaviour
# sanitizers; the end-to-end tests (label e2e) and the hosts built against
# the package (label package) are left out.
test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target board_fuzz wave_fuzz

fuzz: fuzz-build
	@fuzz/run.sh seconds $(FUZZ_SECONDS) $(FUZZ_TARGET)

# Benchmarks and instruction counts of the Release build.
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@bench/run.sh
