# Two commands for a newcomer:
#   make demo   builds the programs and opens the menu on a demo drive in build/demo
#   make test   builds everything with the sanitizers and runs every test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build demo test test-build clean

all: build

build:
	cmake -S . -B build -DQUILL_TESTS=OFF
	cmake --build build -j $(JOBS)

demo: build
	cd build/demo && QUILL_DRIVE_C="$(CURDIR)/build/demo" "$(CURDIR)/build/qlr"

test: test-build
	cd build-test && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The test build alone, without running the tests.
test-build:
	cmake -S . -B build-test -DQUILL_SANITIZE=ON -DQUILL_TESTS=ON -DQUILL_WERROR=ON
	cmake --build build-test -j $(JOBS)

clean:
	rm -rf build build-test
