#!/usr/bin/env bash
# Failures that a run tells, as a table: a level file that is there but cannot be read is named
# with the system's reason (--export-all writes the other levels and exits 1; only a missing one
# is left out in silence), so is a page that cannot be written (a FIFO that nothing reads is
# refused at once), and output that cannot go to standard output is a write error. Then
# the viewer's closing message, which ends with the reason too.
# Timeout: 160 seconds
. "$(dirname "$0")/helpers.sh" "$@"

export LC_ALL=C.UTF-8
levels=$(ls "$demo" | grep -c '^worldal')
# Root reads a file of mode 000: those rows run as nobody where the test runs as root.
as_user() { "$@"; }
if [ "$(id -u)" = 0 ]; then
  as_user() { setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"; }
  as_user true || as_user() { return 99; }
fi
chmod 755 "$work"

rows=0
# status | standard error (an extended regex for its one line; empty: nothing) | files that
# --export-all writes (empty: not counted) | preparation (shell, in the copy of the levels) |
# arguments (after -d with the copy); rows whose arguments start with "user" run as an ordinary
# user.
while IFS='|' read -r status err files prepare args; do
  [[ -z $status || $status == \#* ]] && continue
  rows=$((rows + 1))
  rm -rf "$work/run" && mkdir "$work/run" && cp "$demo"/worldal* "$work/run/"
  (cd "$work/run" && eval "$prepare")
  chmod 777 "$work/run"
  run=()
  [[ $args == user* ]] && run=(as_user) && args=${args#user }
  rc=0
  (cd "$work/run" && eval "\${run[@]} \"\$program\" -d . $args" 2>"$work/err") || rc=$?
  what="$prepare / $args"
  [ "$rc" = 99 ] && { echo "skipped as no ordinary user can be had: $what"; continue; }
  expect_eq "$what: exit status ($(cat "$work/err"))" "$status" "$rc"
  if [[ -z $err ]]; then
    expect_eq "$what: standard error" "" "$(cat "$work/err")"
  else
    expect_eq "$what: one line on standard error ($(cat "$work/err"))" 1 "$(wc -l <"$work/err")"
    grep -qE -- "$err" "$work/err" || fail "$what: standard error lacks /$err/: $(cat "$work/err")"
  fi
  if [[ -n $files ]]; then
    expect_eq "$what: files written" "$files" "$(find "$work/run/out" -type f | wc -l)"
    leftover=$(find "$work/run/out" -name '.*')
    expect_eq "$what: temporary files left" "" "$leftover"
  fi
done <<TABLE
# --export-all: only a missing level is left out without a word.
0|||rm worldal2.vt1|--export-all=out >/dev/null
1|^levelmap: cannot open the level file worldal2.vt1 in $work/run: Permission denied$|$((levels - 1))|chmod 000 worldal2.vt1|user --export-all=out --format=txt >/dev/null
1|^levelmap: cannot open the level file worldal2.vt1 in $work/run: Permission denied$|$((levels - 1))|mv worldal2.vt1 WORLDAL2.VT1; chmod 000 WORLDAL2.VT1|user --export-all=out --format=txt >/dev/null
1|^levelmap: cannot open the level file worldal2.vt1 in $work/run: Too many levels of symbolic links$|$((levels - 1))|rm worldal2.vt1; ln -s worldal2.vt1 worldal2.vt1|--export-all=out >/dev/null
1|^levelmap: cannot open the level file worldal2.vt1 in $work/run: not a regular file$|$((levels - 1))|rm worldal2.vt1; mkdir worldal2.vt1|--export-all=out >/dev/null
1|^levelmap: cannot open the level file worldalA.vt1 in $work/run: not a regular file$|$((levels - 1))|rm worldalA.vt1; mkfifo worldalA.vt1|--export-all=out --format=ans >/dev/null
0|||rm worldal2.vt1; ln -s gone worldal2.vt1|--export-all=out >/dev/null
# --export-all: a page or the index that is a FIFO nothing reads; the other files are written.
1|^levelmap: cannot write out/worldal1.vt1.html: a FIFO that nothing reads$|$levels|mkdir out; mkfifo out/worldal1.vt1.html|--export-all=out --format=html >/dev/null
1|^levelmap: cannot write out/index.html: a FIFO that nothing reads$|$levels|mkdir out; mkfifo out/index.html|--export-all=out --format=html >/dev/null
1|^levelmap: cannot write out/worldalA.vt1.txt: Is a directory$|$((levels - 1))|mkdir -p out/worldalA.vt1.txt|--export-all=out --format=txt >/dev/null
# One level: the reason ends the message.
1|^levelmap: cannot open the level file worldal1.vt1 in $work/run: Permission denied$||chmod 000 worldal1.vt1|user -o x.txt
1|^levelmap: cannot open the level file worldal1.vt1 in $work/run/worldal1.vt2: Not a directory$||:|-d worldal1.vt2 -o x.txt
1|^levelmap: cannot open the level file worldal1.vt1 in $work/run: No such file or directory$||rm worldal1.vt1|-o x.txt
# Standard output full or closed.
1|^levelmap: write error: No space left on device$||:|-o - --format=txt >/dev/full
1|^levelmap: write error: No space left on device$|$levels|:|--export-all=out --format=txt >/dev/full
1|^levelmap: write error: No space left on device$||:|--help >/dev/full
1|^levelmap: write error: No space left on device$||:|--version >/dev/full
1|^levelmap: write error: Bad file descriptor$||:|-o - --format=txt >&-
1|^levelmap: write error: Bad file descriptor$|$levels|:|--export-all=out >&-
1|^levelmap: write error: Bad file descriptor$||:|--version >&-
0|||:|--version >/dev/null
TABLE

# The viewer's closing message: a levels folder that is a file, and a level file that cannot be
# opened for want of a descriptor once the printer file holds the last one.
rm -rf "$work/run" && mkdir "$work/run" && cp "$demo"/worldal* "$work/run/"
start "$work/run" 80 25 '"$program" -d worldal1.vt2 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for_viewer
keys Escape
wait_for_file "$work/status"
expect_eq "a folder that is a file: exit status" 0 "$(cat "$work/status")"
expect_eq "a folder that is a file: the message" \
  "levelmap: cannot open the level file worldal1.vt1 in $work/run/worldal1.vt2: Not a directory" \
  "$(cat "$work/err")"

rm -f "$work/status"
# The leak checker needs descriptors of its own.
start "$work/run" 80 25 'ASAN_OPTIONS=detect_leaks=0 prlimit --nofile=4 "$program" 2>"$work/err"; echo $? >"$work/status"; exec sleep 600'
wait_for_viewer
keys P
wait_for_file "$work/run/levelmap.prn"
keys L 1 1
keys Escape
wait_for_file "$work/status"
expect_eq "no descriptor left: exit status" 0 "$(cat "$work/status")"
expect_eq "no descriptor left: the message" \
  "levelmap: cannot open the level file worldal1.vt1 in $work/run: Too many open files" \
  "$(cat "$work/err")"
echo "$rows failing runs and two viewers said why"
