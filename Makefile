# make run   - sets up, builds and opens the workbench window in examples/
# make test  - sets up, builds and runs every test (also under AddressSanitizer/UBSan), then
#              fuzzes each fuzz target for a minute (fixed seed: the same run on every machine)
# make check - the quick inner loop: sets up, builds and runs the unit, golden, command and window
#              tests (no sanitizers, no fuzzing, no browser edition)
# make tidy  - clang-tidy (.clang-tidy) over the project's own sources, tests and fuzz targets
#              (in build-tidy); fails on any finding
# make bench - speed and memory on generated sources of 10k, 100k and 1M lines (docs/performance.md)
# make fuzz  - fuzzes each target for FUZZ_SECONDS (default 600) from a new random seed
# make web   - the browser edition: build-web/site/ and the one file build-web/sicxe-workbench.html
# make web-run - serves build-web/site/ on localhost and prints its address
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)

.PHONY: run test check tidy build bootstrap bench fuzz clean web web-run web-test

bootstrap:
	@scripts/bootstrap

# Warnings are errors in this build (make check, make test and so CI); a tree configured before
# without it is switched over. Its debugging information is line tables only (-g1): backtraces and
# stepping by line work, and the build takes a fifth less time than with -g.
$(BUILD)/build.ninja: | bootstrap
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSICXE_WERROR=ON \
	  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"

build: bootstrap $(BUILD)/build.ninja
	@grep -q '^SICXE_WERROR:BOOL=ON' $(BUILD)/CMakeCache.txt || cmake -S . -B $(BUILD) -DSICXE_WERROR=ON >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/workbench/sicxe-workbench ]; then \
	  cd examples && ../$(BUILD)/workbench/sicxe-workbench; \
	else echo "The window is not built (Qt 6 missing); sicasm is in $(BUILD)/cli"; fi

check: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test: check web
	$(MAKE) web-test
	scripts/sanitize-test
	scripts/fuzz-smoke

bench: bootstrap
	scripts/bench

tidy: bootstrap
	scripts/tidy

FUZZ_SECONDS ?= 600
fuzz: bootstrap
	FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_SEED=0 FUZZ_RUNS=-1 scripts/fuzz-smoke

# The browser edition: the core again with Debian's emscripten (its acorn is found through
# NODE_PATH when the node in use is not Debian's), then the page bundled around it.
WEB ?= build-web
WEB_ENV = NODE_PATH=/usr/share/nodejs
# -O3: the passes about a fifth faster in WebAssembly than at -O2, and the core no larger; a tree
# configured before with other flags is switched over.
WEB_FLAGS = -O3 -DNDEBUG
$(WEB)/wasm/build.ninja: | bootstrap
	$(WEB_ENV) emcmake cmake -S . -B $(WEB)/wasm -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  "-DCMAKE_CXX_FLAGS_RELEASE=$(WEB_FLAGS)" -DSICXE_GUI=OFF -DSICXE_BENCH=OFF

web: bootstrap $(WEB)/wasm/build.ninja
	@grep -q '^CMAKE_CXX_FLAGS_RELEASE:[A-Z]*=$(WEB_FLAGS)$$' $(WEB)/wasm/CMakeCache.txt || \
	  $(WEB_ENV) cmake -S . -B $(WEB)/wasm "-DCMAKE_CXX_FLAGS_RELEASE=$(WEB_FLAGS)" >/dev/null
	$(WEB_ENV) cmake --build $(WEB)/wasm --target sicxe-core -j $(JOBS)
	python3 tools/texts.py --web $(WEB)/gen/texts.js
	cd web && node build.mjs ../$(WEB) ../$(WEB)/wasm/web/sicxe-core.js ../$(WEB)/gen/texts.js ../examples

WEB_PORT ?= 8020
web-run: web
	@echo "The workbench: http://localhost:$(WEB_PORT)/  (Ctrl+C stops the server)"
	cd $(WEB)/site && python3 -m http.server $(WEB_PORT) --bind 127.0.0.1

# Drives both forms in headless Chromium against the native sicasm and sicrun.
web-test: web
	cmake --build $(BUILD) --target sicasm sicrun -j $(JOBS)
	cd web && SICXE_WEB=../$(WEB) SICXE_BIN=../$(BUILD)/cli node --test tests/

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz build-bench build-tidy $(WEB)
