# What the packaging tests share: failure counting, a scratch folder, the built programs.
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Stops the test when the programs of the build folder are not built yet.
require_built() {
  local program
  for program in levelmap slotpatch; do
    if [[ ! -x $1/$program/$program ]]; then
      echo "FAIL: $1/$program/$program is not built; build before running this test"
      exit 1
    fi
  done
}
