# The two commands a newcomer needs: `make play` and `make test`.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
CTEST_JOBS ?= $(shell nproc)

.PHONY: play test deps configure build format lint bench bench-peer clean

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) > $(BUILD_DIR).configure.log 2>&1 || (cat $(BUILD_DIR).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# The local project server runs beside the game (not with ARGS=--offline or --server URL).
play: build
	@tools/project-server/with-server.sh $(BUILD_DIR)/bin/project-server $(BUILD_DIR)/project-server \
	  $(BUILD_DIR)/bin/skyline_heroes $(ARGS)

test: build
	@cd $(BUILD_DIR) && SKYLINE_LOOPBACK_ONLY=1 ctest --output-on-failure -j $(CTEST_JOBS) --timeout 300

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b; done

# The engine beside a peer engine on the same workloads (bench/peer): ratios per workload.
bench-peer: build
	@python3 bench/peer/run.py --build-dir $(BUILD_DIR) $(ARGS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Style and static analysis, changing nothing: the clang-format check over every tracked source and
# clang-tidy in parallel over the sources changed since LINT_BASE (default: the newest tag HEAD
# descends from; LINT_BASE=all, or no tag, for every source).
lint: configure
	@scripts/lint $(BUILD_DIR) $(JOBS) $(LINT_BASE)

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR).configure.log
