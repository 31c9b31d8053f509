# Top-level entry points; CMake does the building underneath.
BUILD   ?= build
ARGS    ?=
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all build run test unit e2e setup demo demo-fleet bench fuzz tidy install package clean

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
# The end-to-end scripts' checks are added up at the end, whatever the outcome.
test: build
	(cd $(BUILD) && ctest --output-on-failure -j $(JOBS)); s=$$?; \
	    ./tests/e2e/totals.sh $(BUILD); exit $$s

unit: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L 'unit|screen'

e2e: build
	(cd $(BUILD) && ctest --output-on-failure -L e2e); s=$$?; ./tests/e2e/totals.sh $(BUILD); exit $$s

# The full screen on the simulated radio (kt4820-radio --demo), started in
# the directory make was called from, with ARGS.
demo: build
	cd "$(or $(PWD),$(CURDIR))" && "$(abspath $(BUILD))/kt4820-radio" --demo $(ARGS)

# Simulated radios, each on a pseudo-terminal of its own (RADIOS=N, 4 unless
# given), and a shell where $$PORTS names them all, for kt4820 --write and
# --read of several radios at once.
demo-fleet: build
	./tools/demo-fleet.sh $(BUILD) "$(or $(PWD),$(CURDIR))" $(or $(RADIOS),4)

# The figures of the benchmarks, each with its unit; fails when a target is missed.
bench: build
	./$(BUILD)/kt4820-bench $(BUILD)
	./$(BUILD)/kt4820-linkbench
	./$(BUILD)/kt4820-fleetbench
	./$(BUILD)/kt4820-planbench $(BUILD)
	./$(BUILD)/kt4820-cardbench $(BUILD)

fuzz:
	./tools/fuzz.sh $(or $(FUZZ_SECONDS),20)

# clang-tidy with the checks of .clang-tidy over every translation unit the
# build compiles; fails on any finding.
tidy: build
	./tools/tidy.sh $(BUILD) $(JOBS)

# A Release build of its own, installed stripped: bin/kt4820, bin/kt4820-radio,
# share/kt4820/, the man pages and the bash completion, under PREFIX (/usr/local).
RELEASE ?= $(BUILD)-release
install:
	@./scripts/setup.sh
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DKT4820_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(RELEASE) -j $(JOBS) --target kt4820 kt4820-radio kt4820-bash-completion
	cmake --install $(RELEASE) --strip --prefix $(or $(PREFIX),/usr/local)

# The binary Debian package, $(BUILD)/kt4820_VERSION_ARCH.deb, built by
# dpkg-buildpackage from a copy of the checkout and checked with lintian.
package:
	@./scripts/setup.sh
	JOBS=$(JOBS) ./scripts/package.sh --lintian $(BUILD)

clean:
	rm -rf $(BUILD)
