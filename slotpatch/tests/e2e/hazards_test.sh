#!/usr/bin/env bash
# A system that misbehaves around the program: a pipe as the save file, closed standard
# descriptors without a terminal, a file-size limit. Each run ends, the save file is unchanged,
# and the terminal's modes are as before.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# name | save file (a size in bytes, or "pipe") | how it runs | exit status | rows 1 and 2
cases=(
  "pipe|pipe|terminal|0|Fehler !! Programmnummer nicht vorhanden.|"
  "size limit|92|terminal prlimit --fsize=0:0|101|${PROMPT}1|Runtime error 101 at 0001:0050."
  "standard output closed|50|detached >&-|100||"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name kind how want_status want_row1 want_row2 <<<"$entry"
  save=saved1.ck1
  rm -f "$work"/*
  if [ "$kind" = pipe ]; then
    mkfifo "$work/$save"
  else
    make_save_file "$save" "$kind"
  fi
  cp -a "$work/$save" "$work/original"

  read -r mode rest <<<"$how"
  if [ "$mode" = terminal ]; then
    RUNNER=$rest
    start_slotpatch
    wait_for "$PROMPT"
    keys 1 Enter
    wait_for_exit
    got=$(exit_status)
    expect_eq "$name: row 1" "$want_row1" "$(row 1)"
    expect_eq "$name: row 2" "$want_row2" "$(row 2)"
    expect_modes_restored
  else
    # Without a controlling terminal, as from a script; a program that hangs is ended by timeout.
    set +e
    (cd "$work" && printf '1\r' | eval "timeout $deadline_seconds setsid -w env LC_ALL=C.UTF-8 '$program' $rest")
    got=$?
    set -e
  fi
  expect_eq "$name: exit status" "$want_status" "$got"
  if [ "$kind" = pipe ]; then
    [ -p "$work/$save" ] || fail "$name: the pipe was replaced"
  else
    cmp -s "$work/$save" "$work/original" || fail "$name: the save file changed"
  fi
done
