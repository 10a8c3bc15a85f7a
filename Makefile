# The two entry points of a fresh machine: `make run` plays the game, `make test` builds and tests it.
#   make test SANITIZE=1   the same on an AddressSanitizer + UndefinedBehaviorSanitizer build (build-san/)
#   make test WERROR=1     warnings fail the build
#   make tidy              clang-tidy over engine/ game/ app/ (.clang-tidy; slow, not part of the tests)
#   make format            scripts/format.sh: clang-format over our C++ sources (.clang-format)
SANITIZE ?= 0
WERROR ?= 0
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-san
else
BUILD_DIR ?= build
endif
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=

CMAKE_OPTIONS := -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)
ifeq ($(SANITIZE),1)
CMAKE_OPTIONS += -DSHAMBLE_SANITIZE=ON
# Set for the build too: it runs the game to bake the levels' navigation meshes.
export ASAN_OPTIONS := detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS := print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS := suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0
endif
ifeq ($(WERROR),1)
CMAKE_OPTIONS += -DSHAMBLE_WERROR=ON
endif

.PHONY: deps configure build run test check-format format tidy bench clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_OPTIONS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/app/shamble $(ARGS)

check-format: deps
	./scripts/check-format.sh

test: check-format build
	./$(BUILD_DIR)/app/shamble --validate
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

format: deps
	./scripts/format.sh

tidy: configure
	run-clang-tidy -p $(BUILD_DIR) -j $(JOBS) -quiet '$(CURDIR)/(engine|game|app)/'

bench: build
	./bench/run.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
