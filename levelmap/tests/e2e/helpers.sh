# The viewer's end-to-end helpers on top of the shared library: PC screen cells read back from the
# pane, level files, the viewer's resting screen. A script sources this with its arguments: the
# levelmap binary and the folder of demo levels.
. "$(dirname "${BASH_SOURCE[0]}")/../../../tests/e2e/lib.sh" "$@"

demo=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

cells() { colours | "$python" "$here/screen_cells.py" "$@"; }
# drawn ROW COLUMN: the looks written to that cell so far, from the bytes in $work/output.
drawn() { "$python" "$here/screen_cells.py" drawn "$work/output" "$@"; }
make_level() { "$python" "$here/screen_cells.py" level "$@"; }

# The viewer's screen once it is up: the help line, drawn last, stands on row 25 and the cursor
# rests after the status line. The cursor passes the same place while the status line is drawn,
# before rows 24 and 25, so the cursor alone does not say the screen is complete.
wait_for_viewer() {
  wait_for "Vorn Tasil Level Mapper V1.0"
  wait_for "L = Select Level"
  wait_for_cursor "74,22"
}
