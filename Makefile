# Short names for the usual commands; CMake presets do the work.
JOBS ?= $(shell nproc)

.PHONY: run test bench fuzz soak build clean
FUZZ_SECONDS ?= 30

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

soak: build
	levelmap/tests/soak/soak.py build/dev/levelmap/levelmap build/dev/levelmap/demo

fuzz:
	cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOOLS_SANITIZE=ON -DTOOLS_FUZZ=ON -DTOOLS_TESTS=OFF
	cmake --build build/fuzz -j $(JOBS) --target \
	  $$(cmake --build build/fuzz --target help | sed -n 's/^\.\.\. \([a-z_]*_fuzzer\)$$/\1/p')
	./run_fuzzers.sh build/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf build
