# Short names for build.sh, which installs what is missing and does the work.
FUZZ_SECONDS ?= 30
export FUZZ_SECONDS

.PHONY: run test package bench fuzz soak build clean

run test package bench fuzz soak:
	./build.sh $@

build:
	./build.sh deps run
	cmake --preset dev
	cmake --build --preset dev

clean:
	rm -rf build
