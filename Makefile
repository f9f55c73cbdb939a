# make run   - sets up, builds and opens the workbench window in examples/
# make test  - sets up, builds and runs every test (also under AddressSanitizer/UBSan), then
#              fuzzes each fuzz target for a minute
# make bench - speed and memory on generated sources of 10k, 100k and 1M lines (docs/performance.md)
# make fuzz  - fuzzes each target for FUZZ_SECONDS (default 600)
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: run test build bootstrap bench fuzz clean

bootstrap:
	@scripts/bootstrap

$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: bootstrap $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/workbench/sicxe-workbench ]; then \
	  cd examples && ../$(BUILD)/workbench/sicxe-workbench; \
	else echo "The window is not built (Qt 6 missing); sicasm is in $(BUILD)/cli"; fi

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	scripts/sanitize-test
	scripts/fuzz-smoke

bench: bootstrap
	scripts/bench

FUZZ_SECONDS ?= 600
fuzz: bootstrap
	FUZZ_SECONDS=$(FUZZ_SECONDS) scripts/fuzz-smoke

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-bench
