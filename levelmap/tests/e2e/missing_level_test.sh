#!/usr/bin/env bash
# A run that ends on a level whose file could not be opened says so on standard error once the
# terminal is handed back, naming the file and the folder; a run that ends on a level that opened
# says nothing. The screen itself stays as it is.
# Timeout: 170 seconds
. "$(dirname "$0")/helpers.sh" "$@"

mkdir "$work/empty" "$work/one"
cp "$demo/worldal1.vt1" "$work/one/"

# run FOLDER [EL...]: the viewer in FOLDER, L with each episode and level, Esc; its standard
# error in $work/err.
run() {
  local folder=$1
  shift
  rm -f "$work/status" "$work/err"
  start "$folder" 80 25 '"$program" 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
  wait_for_viewer
  local choice
  for choice in "$@"; do
    keys L "${choice:0:1}" "${choice:1:1}"
    wait_for "Episode: ${choice:0:1}    Level: ${choice:1:1}"
  done
  keys Escape
  wait_for_file "$work/status"
  expect_eq "exit status" "0" "$(cat "$work/status")"
}

run "$work/empty"
expect_eq "empty folder: the message" "levelmap: cannot open the level file worldal1.vt1 in $work/empty: No such file or directory" \
  "$(cat "$work/err")"
for row in $(seq 25); do
  wrong=$(cells uniform "$row" 1F whole) || fail "row $row is not a blank in bright white on blue:"$'\n'"$wrong"
done

run "$work/one" 21
expect_eq "a missing level chosen at the prompt" \
  "levelmap: cannot open the level file worldal1.vt2 in $work/one: No such file or directory" \
  "$(cat "$work/err")"

run "$work/one" 21 11
expect_eq "back on a level that opens: no message" "" "$(cat "$work/err")"

# The start level and the levels folder from the command line, run from another folder.
rm -f "$work/status" "$work/err"
start "$work/empty" 80 25 '"$program" -d ../one --level=2a 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for "Episode: 2    Level: A"
keys L 1 1
wait_for "Episode: 1    Level: 1                              Position: 040, 10"
keys L 2 1
wait_for "Episode: 2    Level: 1"
keys Escape
wait_for_file "$work/status"
expect_eq "-d and -l: the message" \
  "levelmap: cannot open the level file worldal1.vt2 in $work/one: No such file or directory" \
  "$(cat "$work/err")"

# On the terminal itself the message follows the cleared screen.
rm -f "$work/status"
start "$work/empty" 80 25 '"$program"; echo $? >"$work/status"; exec sleep 600'
wait_for_viewer
keys Escape
wait_for_file "$work/status"
wait_for "levelmap: cannot open the level file worldal1.vt1 in"
echo "a missing level is named after the viewer ends"
