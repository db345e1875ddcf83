# RepQuib: `make run` sets up, builds and starts the program; `make test` sets up, builds and runs every test;
# `make bench` uses the optimised build.
# `make test` runs each test once: the logic programs' tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer (what `make test-sanitize` alone builds and runs), the others, and what the
# sanitizers' run leaves out, in a folder of their own where the product builds optimised, as `make run` builds
# it, and the tests' own code without optimisation.
# `make bench-smoke` runs every benchmark twice on small data, built as `make release-check` builds it: it fails
# on one that breaks.
# `make release-check` builds the program, its helper programs and the benchmarks optimised as `make run` and
# `make bench` build them, stopping at any warning (one the optimiser alone raises too): CI runs it.
# Warnings stop every build but the one `make run` and `make build` make on a user's machine.
BUILD_DIR ?= build
# The tests' folder is also CI's build of what `make run` builds, optimised as there, with warnings as errors
# (`make release-check`): the product's code compiles once for both. The build is most of a test run's time.
TEST_DIR ?= build-test
# The sanitizers' build, unoptimised ("Check").
SANITIZE_DIR ?= build-sanitize
# The test programs labelled so (LABELS in repquib_add_tests) run under the sanitizers.
SANITIZE_LABEL ?= logic
REPQUIB_HOME ?= $(HOME)/RepQuib
JOBS ?= $(shell nproc)
# Tests run twice as many at once as there are cores: a quarter of their time they wait on the servers,
# helper programs and program runs they start, and the cores would idle then.
TEST_JOBS ?= $(shell expr 2 \* $(JOBS))
# Passed to the benchmark program, e.g. BENCH_ARGS=--benchmark_repetitions=3.
BENCH_ARGS ?=
PYTHON ?= /usr/bin/python3

# Any report stops the run at once; leaks of the libraries at exit are not this project's. The run-time
# record (below) is loaded before the sanitizers' runtime; it takes nothing the runtime watches.
SANITIZER_ENV = ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=0:verify_asan_link_order=0 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: run test test-sanitize sanitize-build sanitize-run release-check build build-run configure deps-run deps-test bench bench-smoke clean

deps-run:
	./scripts/install-deps.sh run

deps-test:
	./scripts/install-deps.sh test

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Configured again, so that a folder first set up by `make run` finds GoogleTest once `make test` installed it.
configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

# Only what the program needs to start.
build-run: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target repquib repquib-newdb

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps-run build-run
	REPQUIB_HOME="$(REPQUIB_HOME)" ./scripts/start.sh $(BUILD_DIR)

# Every process of the test run records what it takes from the system (tests/guards/runtime_trace.cpp);
# the install list must then cover that too (scripts/check-deps.py, its run-time pass).
TRACE_DIR = $(abspath $(TEST_DIR))/runtime-trace
TRACER = $(abspath $(TEST_DIR))/tests/guards/librepquib_runtime_trace.so
# `make test` records the sanitizers' run too; `make test-sanitize` alone records nothing.
SANITIZE_TRACE ?=
SANITIZE_TRACE_ENV = $(if $(SANITIZE_TRACE),REPQUIB_RUNTIME_TRACE=$(SANITIZE_TRACE) LD_PRELOAD=$(TRACER) LD_AUDIT=$(TRACER))

# The logic programs' tests run under the sanitizers only (REPQUIB_LOGIC_SANITIZED_ONLY, tests/CMakeLists.txt).
# The tests' own code compiles without optimisation (REPQUIB_UNOPTIMISED_TESTS, cmake/UnoptimisedTests.cmake).
test: deps-test
	$(OPTIMISED_CONFIGURE) -DREPQUIB_LOGIC_SANITIZED_ONLY=ON -DREPQUIB_UNOPTIMISED_TESTS=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	$(MAKE) --no-print-directory sanitize-build
	rm -rf $(TRACE_DIR) && mkdir -p $(TRACE_DIR)/tests $(TRACE_DIR)/sanitized
	rm -rf $(TEST_DIR)/test-results
	cd $(TEST_DIR) && REPQUIB_RUNTIME_TRACE=$(TRACE_DIR)/tests LD_PRELOAD=$(TRACER) LD_AUDIT=$(TRACER) \
		QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(TEST_JOBS)
	$(MAKE) --no-print-directory sanitize-run SANITIZE_TRACE=$(TRACE_DIR)/sanitized
	$(SANITIZER_ENV) $(PYTHON) scripts/test_counts.py $(TEST_DIR) $(SANITIZE_DIR):$(SANITIZE_LABEL)
	$(PYTHON) scripts/check-deps.py $(TEST_DIR) --runtime $(TRACE_DIR) --runtime-only

test-sanitize: deps-test
	$(MAKE) --no-print-directory sanitize-build
	$(MAKE) --no-print-directory sanitize-run
	$(SANITIZER_ENV) $(PYTHON) scripts/test_counts.py $(SANITIZE_DIR):$(SANITIZE_LABEL)

sanitize-build:
	cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Check -DREPQUIB_SANITIZE=ON -DREPQUIB_WARNINGS_AS_ERRORS=ON
	$(SANITIZER_ENV) cmake --build $(SANITIZE_DIR) -j $(JOBS) --target repquib_tests_$(SANITIZE_LABEL)

sanitize-run:
	rm -rf $(SANITIZE_DIR)/test-results
	cd $(SANITIZE_DIR) && $(SANITIZER_ENV) $(SANITIZE_TRACE_ENV) QT_QPA_PLATFORM=offscreen \
		ctest -L '^$(SANITIZE_LABEL)$$' --output-on-failure -j $(TEST_JOBS)

# Optimised as `make run` builds, without the debug information: it changes no warning and takes a quarter of
# the build's time. What `make test` set of the tests' folder stays; after it, release-check builds nothing.
OPTIMISED_CONFIGURE = cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	-DREPQUIB_WARNINGS_AS_ERRORS=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG"

release-check: deps-test
	$(OPTIMISED_CONFIGURE)
	cmake --build $(TEST_DIR) -j $(JOBS) --target repquib repquib-newdb repquib-planilha repquib_bench

bench: deps-test build
	$(BUILD_DIR)/bench/repquib_bench $(BENCH_ARGS)

# The optimised benchmark program release-check builds: after it, nothing to build.
bench-smoke: deps-test
	$(OPTIMISED_CONFIGURE)
	cmake --build $(TEST_DIR) -j $(JOBS) --target repquib_bench
	$(PYTHON) scripts/bench_smoke.py $(TEST_DIR)/bench/repquib_bench

clean:
	rm -rf $(BUILD_DIR) $(TEST_DIR) $(SANITIZE_DIR)
