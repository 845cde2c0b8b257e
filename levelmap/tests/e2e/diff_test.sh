#!/usr/bin/env bash
# --diff as a table: the lines for the cells and levels that differ, nothing else on standard
# output, and the exit status as cmp and diff give it. Runs without a terminal.
# Timeout: 70 seconds
. "$(dirname "$0")/helpers.sh" "$@"

export LC_ALL=C.UTF-8
mkdir "$work/game" "$work/orig" "$work/empty"
cp "$demo"/worldal* "$work/game/"
cp "$demo"/worldal* "$work/orig/"
make_level "$work/game/worldal2.vt1" 10,40,0x5AC4 0,127,0x0001
make_level "$work/orig/worldal2.vt1" 10,40,0x5AC3
rm "$work/orig/worldalA.vt1"
mkdir "$work/same"
cp "$work/game"/worldal* "$work/same/"
# The level files' names, each once, as the demo has them.
levels=$(ls "$demo" | grep -c '^worldal')

# A file that cannot be read: as root, run by nobody.
as_other() { if [ "$(id -u)" = 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi; }
mkdir "$work/locked"
cp "$demo"/worldal* "$work/locked/"
chmod 000 "$work/locked/worldal1.vt1"
# Names where a level should be that are no regular file, and a short copy.
mkdir "$work/odd"
mkfifo "$work/odd/worldal1.vt1"
mkdir "$work/odd/worldal2.vt1"
ln -s worldal3.vt1 "$work/odd/worldal3.vt1"
ln -s /dev/null "$work/odd/worldal4.vt1"
mkdir "$work/short"
head -c 10 "$work/game/worldal2.vt1" > "$work/short/worldal2.vt1"
chmod 755 "$work" "$work/locked" "$work/game"
chmod 644 "$work/game"/*

# status | standard output | standard error (grep -E; empty: nothing) | arguments, in $work/game
while IFS='|' read -r status out err args; do
  [[ -z $status || $status == \#* ]] && continue
  rc=0
  (cd "$work/game" && eval "as_other \"\$program\" $args") </dev/null >"$work/stdout" 2>"$work/stderr" || rc=$?
  what="levelmap $args"
  expect_eq "$what: exit status" "$status" "$rc"
  expect_eq "$what: standard output" "$(printf '%b' "$out")" "$(cat "$work/stdout")"
  if [[ -z $err ]]; then
    expect_eq "$what: standard error" "" "$(cat "$work/stderr")"
  else
    grep -qE -- "$err" "$work/stderr" || fail "$what: standard error lacks /$err/: $(cat "$work/stderr")"
  fi
done <<'TABLE'
# The same levels: nothing, 0.
0|||--diff=../same
0|||-d ../same --diff=../game -l 3b
# Differences: the other folder's value first; a level on one side names that side.
1|worldal2.vt1 127 0 0000 0001\nworldal2.vt1 40 10 5AC3 5AC4\nworldalA.vt1 only in .||--diff=../orig
1|worldal2.vt1 127 0 0000 0001\nworldal2.vt1 40 10 5AC3 5AC4||--diff=../orig -l 12
1|worldalA.vt1 only in .||--diff=../orig --level=1a
1|worldal2.vt1 127 0 0001 0000\nworldal2.vt1 40 10 5AC4 5AC3\nworldalA.vt1 only in .||-d ../orig --diff=.
0|||--diff=../orig -l 11
# Trouble: 2 with a message.
2||^levelmap: cannot read the folder ../missing: No such file or directory$|--diff=../missing
2||^levelmap: cannot read the folder ../missing: |-d ../missing --diff=.
2||^levelmap: no level file worldal9.vt3 in ../orig or in \.$|--diff=../orig -l 39
2||^levelmap: cannot read worldal1.vt1 in ../locked: Permission denied$|--diff=../locked -l 11
# A FIFO, a folder, a loop of links or a device is trouble with its reason, never "only in".
2||^levelmap: cannot read worldal1.vt1 in ../odd: not a regular file$|--diff=../odd -l 11
2||^levelmap: cannot read worldal2.vt1 in ../odd: not a regular file$|--diff=../odd -l 12
2||^levelmap: cannot read worldal3.vt1 in ../odd: Too many levels of symbolic links$|--diff=../odd -l 13
2||^levelmap: cannot read worldal4.vt1 in ../odd: not a regular file$|--diff=../odd -l 14
2||--diff starts no viewer|--diff=../orig -f
2||--diff starts no viewer|--diff=../orig -o map.txt
TABLE

# Without -l every level of both folders is compared: a missing one on the other side is a line.
rc=0
(cd "$work/game" && "$program" --diff=../empty) >"$work/stdout" 2>"$work/stderr" || rc=$?
expect_eq "against an empty folder: status" 1 "$rc"
expect_eq "against an empty folder: a line for each level" "$levels" "$(grep -c ' only in \.$' "$work/stdout")"
# Unreadable without -l: the others are still compared and the status says trouble.
rc=0
(cd "$work/game" && as_other "$program" --diff=../locked) >"$work/stdout" 2>"$work/stderr" || rc=$?
expect_eq "a folder with an unreadable level: status" 2 "$rc"
grep -q 'only in' "$work/stdout" && fail "every level is in both: $(cat "$work/stdout")"
grep -q '^worldal2.vt1 40 10 ' "$work/stdout" || fail "the readable levels are compared: $(cat "$work/stdout")"

# A short copy: ---- for each cell it has no bytes of, none for the five it holds, and one line on
# standard error.
rc=0
(cd "$work/game" && "$program" --diff=../short -l 12) >"$work/stdout" 2>"$work/stderr" || rc=$?
expect_eq "a short copy: status" 1 "$rc"
expect_eq "a short copy: a line for each cell past its end" $((90 * 128 - 5)) "$(grep -c ' ---- ' "$work/stdout")"
expect_eq "a short copy: the first of them" "worldal2.vt1 5 0 ---- 0000" "$(head -n 1 "$work/stdout")"
grep -q '^worldal2.vt1 127 0 ---- 0001$' "$work/stdout" || fail "a short copy: its missing cell of value 1"
expect_eq "a short copy: told" "levelmap: worldal2.vt1 in ../short holds 10 of 23040 bytes" "$(cat "$work/stderr")"
