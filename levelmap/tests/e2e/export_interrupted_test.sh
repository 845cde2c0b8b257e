#!/usr/bin/env bash
# An export ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE while its temporary file is there: the
# program ends by that signal, no temporary file is left, and every file already written is whole.
# Again and again, at a different file each time.
# Timeout: 200 seconds
. "$(dirname "$0")/helpers.sh" "$@"

export LC_ALL=C.UTF-8
cd "$work"
"$program" -d "$demo" --export-all=whole >/dev/null || fail "the uninterrupted export"
levels=$(ls whole | wc -l)
signals=(INT TERM HUP PIPE)
# The folder holds at least FILES finished files and a temporary one (any hidden file, whatever its
# name). No command is started, so that the look is quick.
ready() {
  local folder=$1 files=$2 file count=0 temporary=false
  for file in "$folder"/*; do [ -f "$file" ] && count=$((count + 1)); done
  for file in "$folder"/.[!.]*; do [ -f "$file" ] && temporary=true; done
  $temporary && [ "$count" -ge "$files" ]
}
# Whether the process is in one of the states (T stopped, Z ended), from its state letter.
in_state() {
  local stat
  read -r stat <"/proc/$1/stat" 2>/dev/null || return 0
  stat=${stat##*) }
  [[ ${stat%% *} == [$2] ]]
}

# interrupt SIGNAL FOLDER FILES COMMAND...: runs the command with the four signals at their
# defaults (a script's background job ignores SIGINT) and sends it SIGNAL at a moment when FOLDER
# holds FILES finished files and a temporary one: once the folder looks so, the program is
# stopped and looked at again standing still. A run that ends before that moment is made again.
# The program must end by the signal and leave no temporary file.
interrupt() {
  local signal=$1 folder=$2 files=$3 end=$((SECONDS + deadline_seconds))
  shift 3
  local pid rc caught=false
  until $caught; do
    [ "$SECONDS" -lt "$end" ] || fail "no moment with a temporary file after $files files in $folder"
    env --default-signal=INT,TERM,HUP,PIPE "$@" >/dev/null 2>"$work/err" &
    pid=$!
    until $caught || in_state "$pid" Z; do
      [ "$SECONDS" -lt "$end" ] || fail "the program runs on past the deadline"
      ready "$folder" "$files" || continue
      kill -s STOP "$pid" 2>/dev/null || break
      until in_state "$pid" TZ; do
        [ "$SECONDS" -lt "$end" ] || fail "the program does not stop"
      done
      if ready "$folder" "$files"; then
        kill -s "$signal" "$pid"
        caught=true
      fi
      kill -s CONT "$pid"
    done
    rc=0
    { wait "$pid"; } 2>/dev/null || rc=$?
  done
  expect_eq "SIG$signal after $files files: exit status ($(cat "$work/err"))" \
    "$((128 + $(kill -l "$signal")))" "$rc"
  left=$(find "$folder" -name '.*' -type f)
  expect_eq "SIG$signal after $files files: temporary files left" "" "$left"
}

runs=24
for run in $(seq 0 $((runs - 1))); do
  signal=${signals[run % 4]}
  files=$((run % (levels - 1)))
  rm -rf all && mkdir all
  interrupt "$signal" all "$files" "$program" -d "$demo" --export-all=all
  for file in $(find all -type f ! -name '.*'); do
    cmp -s "$file" "whole/${file#all/}" || fail "SIG$signal after $files files: $file is not whole"
  done
done

# A single export onto an earlier file: that file is either the earlier one or the whole new one.
for run in $(seq 0 7); do
  signal=${signals[run % 4]}
  rm -rf one && mkdir one
  echo earlier >one/map.png
  interrupt "$signal" one 1 "$program" -d "$demo" -o one/map.png
  [ "$(cat one/map.png)" = earlier ] || cmp -s one/map.png whole/worldal1.vt1.png ||
    fail "SIG$signal: one/map.png is neither the earlier file nor the whole map"
done
echo "$((runs + 8)) interrupted exports left no temporary file and no part of a file"
