# Short names for the usual commands; CMake presets do the work.
JOBS ?= $(shell nproc)

.PHONY: run test bench build clean

build:
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

run: build
	cd build/dev/levelmap/demo && ../levelmap

test:
	cmake --preset test
	cmake --build --preset test -j $(JOBS)
	ctest --preset test

bench: build
	levelmap/bench/run_bench.sh build/dev

clean:
	rm -rf build
