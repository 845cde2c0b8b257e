#!/usr/bin/env bash
# An export ended by SIGINT, SIGTERM, SIGHUP or SIGPIPE while its temporary file is there: the
# program ends by that signal, no temporary file is left, and every file already written is whole.
# Again and again, at a different file each time.
. "$(dirname "$0")/helpers.sh" "$@"

export LC_ALL=C.UTF-8
cd "$work"
"$program" -d "$demo" --export-all=whole >/dev/null || fail "the uninterrupted export"
levels=$(ls whole | wc -l)
signals=(INT TERM HUP PIPE)
# Any hidden file is a temporary one, whatever its name.
temporary_in() {
  local file
  for file in "$1"/.[!.]*; do [ -f "$file" ] && return 0; done
  return 1
}
done_files() { find "$1" -maxdepth 1 -type f ! -name '.*' | wc -l; }

# interrupt SIGNAL FOLDER FILES COMMAND...: starts the command with the four signals at their
# defaults (a script's background job ignores SIGINT), waits until FOLDER holds FILES finished
# files and a temporary one, then sends SIGNAL; the program must end by it.
interrupt() {
  local signal=$1 folder=$2 files=$3 end=$((SECONDS + deadline_seconds))
  shift 3
  env --default-signal=INT,TERM,HUP,PIPE "$@" >/dev/null 2>"$work/err" &
  local pid=$!
  until [ -d "$folder" ] && [ "$(done_files "$folder")" -ge "$files" ] && temporary_in "$folder"; do
    [ "$SECONDS" -lt "$end" ] || fail "no temporary file after $files files in $folder"
  done
  kill -s "$signal" "$pid"
  local rc=0
  { wait "$pid"; } 2>/dev/null || rc=$?
  expect_eq "SIG$signal after $files files: exit status ($(cat "$work/err"))" \
    "$((128 + $(kill -l "$signal")))" "$rc"
  left=$(find "$folder" -name '.*' -type f)
  expect_eq "SIG$signal after $files files: temporary files left" "" "$left"
}

runs=24
for run in $(seq 0 $((runs - 1))); do
  signal=${signals[run % 4]}
  files=$((run % (levels - 1)))
  rm -rf all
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
