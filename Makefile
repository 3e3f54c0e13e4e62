# Set-up commands: `make run` builds and starts the program, `make test` builds and runs every test headless.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run test test-sanitized bench bench-peers fuzz clean

deps:
	@bash scripts/install-deps.sh

# Ninja when it is there (scripts/install-deps.sh installs it): it starts a library's compiles
# without waiting for the libraries below it to be archived, and checks a built tree at once.
# A build folder made with the other generator is configured afresh.
define configure_tree
	@gen=Ninja; command -v ninja >/dev/null 2>&1 || gen="Unix Makefiles"; \
	if [ -f $(1)/CMakeCache.txt ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=$$gen" $(1)/CMakeCache.txt; then \
	  rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; fi; \
	cmake -S . -B $(1) -G "$$gen" $(2) >/dev/null
endef

configure: deps
	$(call configure_tree,$(BUILD_DIR),$(CMAKE_FLAGS))

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# `make run` builds the program alone; the tests and benchmarks are built by `make test` and `make bench`.
run: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target zorvan
	@if [ -z "$$DISPLAY" ] && [ -z "$$WAYLAND_DISPLAY" ]; then \
	  echo "No display (DISPLAY is not set): the program now runs under a virtual display (xvfb-run),"; \
	  echo "where nobody can see it. To see the window, run 'make run' in a desktop session, over"; \
	  echo "'ssh -X', or with DISPLAY set to a running X server. Stop it with Ctrl+C."; \
	  xvfb-run -a $(BUILD_DIR)/src/zorvan; \
	else $(BUILD_DIR)/src/zorvan; fi

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory test-sanitized

# The readers of untrusted files (workbooks, pictures, matrix, batch, weights and delimited text
# files) and the cell store they fill run a second time under AddressSanitizer and UBSan; the
# sanitized build holds only their tests (tests/CMakeLists.txt lists them). An undefined-behaviour
# report fails the test as an AddressSanitizer report does.
test-sanitized: deps
	$(call configure_tree,$(BUILD_DIR)-asan,-DCMAKE_BUILD_TYPE=Debug -DZORVAN_ASAN=ON -DZORVAN_TEST_CACHE=$(abspath $(BUILD_DIR))/test-cache)
	@cmake --build $(BUILD_DIR)-asan -j $(JOBS)
	@cd $(BUILD_DIR)-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do echo "== $$b"; QT_QPA_PLATFORM=offscreen $$b; done

# `make bench-peers` times every analysis's whole run (windows on and off) at a base and a larger
# size beside its peers in R (coin, vegan, chisq.test) and numpy, side by side in one run, and
# prints one table (bench/peers/run_peers.sh); it installs R, coin, vegan and numpy, which
# nothing else needs.
bench-peers: configure
	@bash scripts/install-deps.sh bench-peers
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target bench_standard_tests bench_peer_runs bench_independent_swap bench_cooccurrence_run
	@bash bench/peers/run_peers.sh $(BUILD_DIR)

# `make fuzz` builds the fuzz targets of fuzz/ (one file each; fuzz/FuzzTarget.h says how to add
# one) with clang, libFuzzer, AddressSanitizer and UBSan in $(BUILD_DIR)-fuzz, and runs each for
# FUZZ_SECONDS; FUZZ_TARGETS picks some by name (say FUZZ_TARGETS="xls_formula xls_drawing").
# An input that makes a target fail is copied to tests/data, where `make test` runs it again.
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=
fuzz:
	@bash scripts/install-deps.sh fuzz
	$(call configure_tree,$(BUILD_DIR)-fuzz,-DCMAKE_BUILD_TYPE=Debug -DZORVAN_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14)
	@cmake --build $(BUILD_DIR)-fuzz -j $(JOBS) --target fuzz_targets
	@bash scripts/run-fuzz.sh $(BUILD_DIR)-fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

clean:
	@rm -rf $(BUILD_DIR) $(BUILD_DIR)-asan $(BUILD_DIR)-fuzz
