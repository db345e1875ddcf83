# RepQuib: `make run` sets up, builds and starts the program; `make test` sets up, builds and runs every test.
BUILD_DIR ?= build
REPQUIB_HOME ?= $(HOME)/RepQuib
JOBS ?= $(shell nproc)

.PHONY: run test build deps-run deps-test bench clean

deps-run:
	./scripts/install-deps.sh run

deps-test:
	./scripts/install-deps.sh test

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps-run build
	REPQUIB_HOME="$(REPQUIB_HOME)" ./scripts/start.sh $(BUILD_DIR)

test: deps-test build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: deps-test build
	$(BUILD_DIR)/bench/repquib_bench

clean:
	rm -rf $(BUILD_DIR)
