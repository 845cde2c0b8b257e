#!/bin/sh
# SPDX-License-Identifier: MIT
# Set-up and build in one step. Each command first installs the Debian packages of
# debian-packages.txt that it needs and that are missing, then does its job:
#   ./build.sh run       build the programs and start levelmap on the demo levels
#   ./build.sh test      build with sanitizers and run every test
#   ./build.sh package   build with the distribution's hardening flags and make the Debian package
#   ./build.sh bench     benchmarks of the optimised programs
#   ./build.sh fuzz      every fuzzer for FUZZ_SECONDS (default 30) seconds
#   ./build.sh soak      100,000 random keys to the optimised viewer
#   ./build.sh deps run|test   only install what running (or also testing) needs
# JOBS sets the build's parallelism (default: the number of processors).
set -eu
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

# The packages one purpose needs: "run" takes the lines without a second word, "test" all.
packages() {
  sed -e 's/#.*//' debian-packages.txt | awk -v purpose="$1" 'NF && (purpose == "test" || $2 != "test") { print $1 }'
}

missing() {
  for package in $(packages "$1"); do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
      printf '%s ' "$package"
  done
}

install_missing() {
  need=$(missing "$1")
  [ -n "$need" ] || return 0
  if [ "$(id -u)" -eq 0 ]; then
    as_root=
  elif command -v sudo > /dev/null 2>&1; then
    as_root=sudo
  else
    echo "These Debian packages are missing; as root, run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${need% }" >&2
    exit 1
  fi
  echo "Installing the missing Debian packages: ${need% }"
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $need
}

build_dev() {
  cmake --preset dev
  cmake --build --preset dev -j "$jobs"
}

usage() {
  sed -n '/^# Set-up/,/^# JOBS/s/^# \{0,1\}//p' "$0" >&2
  exit 2
}

[ $# -ge 1 ] || usage
command=$1
shift
case $command in
  run)
    install_missing run
    build_dev
    cd build/dev/levelmap/demo
    exec ../levelmap "$@"
    ;;
  test)
    install_missing test
    cmake --preset test
    cmake --build --preset test -j "$jobs"
    ctest --preset test "$@"
    ;;
  package)
    install_missing test
    cmake --preset package
    cmake --build --preset package -j "$jobs"
    (cd build/package && cpack -G DEB)
    ls build/package/levelmap-tools_*.deb
    ;;
  bench)
    install_missing test
    build_dev
    levelmap/bench/run_bench.sh build/dev
    ;;
  soak)
    install_missing test
    build_dev
    levelmap/tests/soak/soak.py build/dev/levelmap/levelmap build/dev/levelmap/demo
    ;;
  fuzz)
    install_missing test
    cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DTOOLS_SANITIZE=ON -DTOOLS_FUZZ=ON -DTOOLS_TESTS=OFF -DTOOLS_BENCH=OFF
    fuzzers=$(cmake --build build/fuzz --target help | sed -n 's/^\.\.\. \([a-z_]*_fuzzer\)$/\1/p')
    [ -n "$fuzzers" ] || { echo "no fuzzer targets in build/fuzz" >&2; exit 1; }
    cmake --build build/fuzz -j "$jobs" --target $fuzzers
    ./run_fuzzers.sh build/fuzz "${FUZZ_SECONDS:-30}"
    ;;
  deps)
    [ $# -eq 1 ] && { [ "$1" = run ] || [ "$1" = test ]; } || usage
    install_missing "$1"
    ;;
  *) usage ;;
esac
