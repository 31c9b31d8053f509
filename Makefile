# Top-level entry points; CMake does the building underneath.
BUILD   ?= build
ARGS    ?=
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build run test unit e2e setup demo bench fuzz install clean

all: build

setup:
	@./scripts/setup.sh

$(BUILD)/CMakeCache.txt:
	@./scripts/setup.sh
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/kt4820 $(ARGS)

# Every test: unit, screen and end-to-end.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L 'unit|screen'

e2e: build
	cd $(BUILD) && ctest --output-on-failure -L e2e

demo: build
	./tools/demo.sh $(BUILD)

# The figures of the benchmarks, each with its unit; fails when a target is missed.
bench: build
	./$(BUILD)/kt4820-bench $(BUILD)
	./$(BUILD)/kt4820-linkbench

fuzz:
	./tools/fuzz.sh $(or $(FUZZ_SECONDS),20)

install: build
	cmake --install $(BUILD) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf $(BUILD)
