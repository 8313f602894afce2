# The two commands: `make run` plays the game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run test build deps configure bench clean sanitize fuzz format-scenes web serve-web test-web bench-web

# The sanitized build and the fuzzer live in their own build folders.
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
# The autopilot's ten-level runs take twenty-five minutes each under the sanitizers, one core each,
# past what a two-core CI machine can give; `make test` plays them unsanitized, and the sanitized
# level scenarios, the replay and the autopilot's own scenario cover the same code.
SANITIZE_SKIP ?= ^(Seeds/Seeded\.WinsEveryLevelWithOtherSeeds|Autopilot\.WinsEveryLevelInTheFullyUpgradedFlagship|Autopilot\.WinsEveryLevelInOrderThroughTheMenu)
# Leaks are reported except those listed (system libraries only) in sanitize/lsan.supp.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/sanitize/lsan.supp:print_suppressions=0 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ] && ! echo "$(ARGS)" | grep -q -- --headless; then \
	  echo "make run: no display here. Run headless with: $(BUILD)/app/skipper --headless --frames 600"; exit 1; fi
	@$(BUILD)/app/skipper $(ARGS)

# Tests that need a GL context run under a virtual display. -noreset: by default Xvfb resets when
# its last client leaves, and a window asked for during that reset finds no display (SDL then falls
# back to drawing off screen); a run opens and closes windows one after another, so it would hit that.
XVFB_SCREEN = -screen 0 1280x720x24 -noreset

test: build
	@cd $(BUILD) && xvfb-run -a -s "$(XVFB_SCREEN)" ctest --output-on-failure -j $(JOBS)

# The display's number starts from one of this run's own: two runs that look for a free number at
# once can both take the same, and one loses its display when the other's ends. The screen holds
# the 2400 x 1080 window rows whole (one clipped by a smaller screen swaps less than a phone would).
bench: build
	@xvfb-run -a -n $$((100 + $$$$ % 800)) -s "-screen 0 2400x1080x24 -noreset" $(BUILD)/bench/skipper_bench

# Every test under ASan and UBSan, then a short fuzz run of the scene reader.
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DSKIPPER_SANITIZE=ON >/dev/null
	@$(SANITIZER_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	@cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) xvfb-run -a -s "$(XVFB_SCREEN)" ctest --output-on-failure -j $(JOBS) \
	  -E '$(SANITIZE_SKIP)'
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=60

# The scene-file fuzzer for FUZZ_SECONDS, seeded with the shipped scenes; what it finds stays in
# $(FUZZ_BUILD)/corpus and crash-*/timeout-* files in $(FUZZ_BUILD)/findings.
fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DSKIPPER_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/findings
	@cd $(FUZZ_BUILD) && $(SANITIZER_ENV) SKIPPER_SCENES_DIR=$(CURDIR)/scenes ./fuzz/skipper_scene_fuzzer \
	  -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	  -dict=$(CURDIR)/fuzz/scene.dict -artifact_prefix=findings/ corpus $(CURDIR)/scenes

# The game in a browser: build-web/ holds the page and the game (the files to put on a web host);
# its libraries, built once for WebAssembly, in build-web/deps, the objects in build-web/obj.
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
web: deps
	@JOBS=$(JOBS) scripts/build-web-deps $(WEB_BUILD)/deps
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD)/obj -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
	  -DSKIPPER_WEB_DEPS=$(CURDIR)/$(WEB_BUILD)/deps -DSKIPPER_WEB_SITE=$(CURDIR)/$(WEB_BUILD) >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD)/obj -j $(JOBS)

serve-web: web
	@web/serve $(WEB_BUILD) $(WEB_PORT)

# The browser test: headless Chromium plays the page served from this machine.
test-web: web
	@web/test/run $(WEB_BUILD)

# Frames per second in the browser beside the desktop build, download size, time to the menu.
bench-web: web build
	@web/test/run-bench $(WEB_BUILD) $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)

# Puts every scene file in the layout the scene writer saves in.
format-scenes: build
	@find scenes -name '*.json' -print0 | xargs -0 $(BUILD)/tools/scene-format
