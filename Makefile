# The two commands: `make run` plays the game, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

.PHONY: run test build deps configure bench clean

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

# Tests that need a GL context run under a virtual display.
test: build
	@cd $(BUILD) && xvfb-run -a -s "-screen 0 1280x720x24" ctest --output-on-failure -j $(JOBS)

bench: build
	@xvfb-run -a -s "-screen 0 1280x720x24" $(BUILD)/bench/skipper_bench

clean:
	rm -rf $(BUILD)
