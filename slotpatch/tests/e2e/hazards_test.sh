#!/usr/bin/env bash
# A system that misbehaves around the program: a pipe as the save file, closed standard
# descriptors without a terminal, a file-size limit. Each run ends, the save file is unchanged,
# and the terminal's modes are as before.
source "$(dirname "$0")/lib.sh" "$@"

# name | save file (a size in bytes, or "pipe") | how it runs | exit status | rows 1 and 2
cases=(
  "pipe|pipe|terminal|0|Fehler !! Programmnummer nicht vorhanden.|"
  "size limit|92|terminal prlimit --fsize=0:0|101|${PROMPT}1|Runtime error 101 at 0001:0050."
  "standard output closed|50|detached >&-|100||"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name kind how want_status want_row1 want_row2 <<<"$entry"
  save=saved1.ck1
  rm -f "$WORK"/*
  if [ "$kind" = pipe ]; then
    mkfifo "$WORK/$save"
  else
    make_save_file "$save" "$kind"
  fi
  cp -a "$WORK/$save" "$WORK/original"

  read -r mode rest <<<"$how"
  if [ "$mode" = terminal ]; then
    RUNNER=$rest
    start
    wait_for "$PROMPT"
    tm send-keys -t t 1 Enter
    wait_dead 10
    got=$(status)
    expect_eq "$(row 1)" "$want_row1" "$name: row 1"
    expect_eq "$(row 2)" "$want_row2" "$name: row 2"
    expect_modes_restored
    tm kill-server
  else
    # Without a controlling terminal, as from a script; a program that hangs is ended by timeout.
    set +e
    (cd "$WORK" && printf '1\r' | eval "timeout 10 setsid -w env LC_ALL=C.UTF-8 '$BIN' $rest")
    got=$?
    set -e
  fi
  expect_eq "$got" "$want_status" "$name: exit status"
  if [ "$kind" = pipe ]; then
    [ -p "$WORK/$save" ] || fail "$name: the pipe was replaced"
  else
    cmp -s "$WORK/$save" "$WORK/original" || fail "$name: the save file changed"
  fi
done
