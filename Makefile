# The two commands of the README: `make run` and `make test`.
BUILD ?= build/release
PRESET ?= release
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench format clean asan soak

deps:
	@bash tools/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/ulbrenteza $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

asan:
	@$(MAKE) test PRESET=asan BUILD=build/asan

# One long soak of the main scene under the sanitizers (tools/soak/soak.py).
SOAK_SEED ?= 1
SOAK_FRAMES ?= 100000
soak:
	@$(MAKE) build PRESET=asan BUILD=build/asan
	@python3 tools/soak/soak.py --exe build/asan/ulbrenteza --seed $(SOAK_SEED) \
		--frames $(SOAK_FRAMES) --keep build/asan/soak-failures

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.hpp' | xargs clang-format -i

clean:
	@rm -rf build
