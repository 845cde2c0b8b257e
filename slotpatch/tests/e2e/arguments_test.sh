#!/usr/bin/env bash
# Arguments on a real terminal: --help and --version print on standard output, misuse gives a
# message and the hint to --help on standard error and status 2; none of them touches a file or the
# terminal. A write error of --help or --version is named, with status 1.
# Timeout: 80 seconds
. "$(dirname "$0")/helpers.sh" "$@"

version=$(sed -nE 's/^project\([^ ]+ VERSION ([0-9.]+).*/\1/p' "$(dirname "$0")/../../../CMakeLists.txt")
[ -n "$version" ] || fail "no project version in CMakeLists.txt"

hint() { printf "slotpatch: %s\nTry 'slotpatch --help' for more information." "$1"; }

# arguments @ exit status @ standard output (the first line) @ the message on standard error
cases=(
  "--help@0@Usage: slotpatch [--backup] [SLOT]@"
  "-h@0@Usage: slotpatch [--backup] [SLOT]@"
  "--help 1@0@Usage: slotpatch [--backup] [SLOT]@"
  "--version@0@slotpatch $version@"
  "-V --backup@0@slotpatch $version@"
  "--slot=1@2@@unrecognized option '--slot=1'"
  "-x@2@@invalid option -- 'x'"
  "--help=me@2@@option '--help' doesn't allow an argument"
  "--backup 1 2@2@@extra operand '2'"
)

# Every file with its size, time and content, the harness's own folder aside.
listing() { find . -path ./out -prune -o -type f -printf '%p %s %T@\n' | sort && sha256sum saved*.ck1; }

# The program's folder is a folder of its own, apart from the files the library keeps in $work.
folder=$work/folder
mkdir "$folder"
cd "$folder"
make_save_file folder/saved1.ck1 92
make_save_file folder/saved.ck1 92
mkdir out
listing >out/before

# All cases in one terminal, one after the other; a mark on the screen shows whether any of them
# cleared it or wrote to it.
{
  declare -f listing
  echo "printf MARK; stty -g >out/modes.before"
  for i in "${!cases[@]}"; do
    IFS='@' read -r arguments _ <<<"${cases[$i]}"
    echo "env TERM=xterm-256color LC_ALL=C.UTF-8 $(printf %q "$program") $arguments >out/$i.stdout 2>out/$i.stderr"
    echo "echo \$? >out/$i.status; listing >out/$i.after"
  done
  echo "stty -g >out/modes.after"
} >out/run.sh
start "$folder" 80 25 "bash out/run.sh"
wait_for_exit
expect_eq "the terminal's first row" "MARK" "$(row 1)"
cmp -s out/modes.before out/modes.after || fail "terminal modes changed"

for i in "${!cases[@]}"; do
  IFS='@' read -r arguments want_status want_out want_err <<<"${cases[$i]}"
  expect_eq "$arguments: exit status" "$want_status" "$(cat "out/$i.status")"
  got_out=$(cat "out/$i.stdout")
  [ "$want_status" = 0 ] && got_out=$(head -n 1 "out/$i.stdout")
  expect_eq "$arguments: standard output" "$want_out" "$got_out"
  [ -n "$want_err" ] && want_err=$(hint "$want_err")
  expect_eq "$arguments: standard error" "$want_err" "$(cat "out/$i.stderr")"
  cmp -s out/before "out/$i.after" || fail "$arguments: the folder changed: $(diff out/before "out/$i.after")"
done

# The usage text is short and ends with a line end; the version names the licence.
"$program" --help >out/help
[ "$(wc -l <out/help)" -le 24 ] || fail "the usage text takes more than a screen"
expect_eq "the usage text's last byte" '\n' "$(tail -c 1 out/help | od -An -c | tr -d ' ')"
"$program" --version >out/version
grep -qx 'License MIT: <https://opensource.org/licenses/MIT>.' out/version ||
  fail "--version names no licence: $(cat out/version)"

# Output that cannot be written is named on standard error with status 1, as GNU programs do.
# arguments @ redirection of standard output @ the system's reason
write_cases=(
  "--help@>/dev/full@No space left on device"
  "--version@>/dev/full@No space left on device"
  "--version@>&-@Bad file descriptor"
)
for entry in "${write_cases[@]}"; do
  IFS='@' read -r arguments redirection reason <<<"$entry"
  set +e
  eval "\"\$program\" $arguments $redirection 2>out/stderr"
  s=$?
  set -e
  expect_eq "$arguments $redirection: exit status" 1 "$s"
  expect_eq "$arguments $redirection: standard error" "slotpatch: write error: $reason" "$(cat out/stderr)"
done
