#!/usr/bin/env bash
# A program's bash completion, driven as bash drives it: COMP_WORDS, COMP_CWORD, COMP_LINE and
# COMP_POINT set for a line, the completion function called, COMPREPLY read back. Each case is a
# line and what completing its end offers, in folders of the test's own.
# Usage: completion_test.sh PROGRAM COMPLETION_FILE
program=$(realpath "$1")
completion=$2
name=$(basename "$completion")
bash_completion=/usr/share/bash-completion/bash_completion
if [[ ! -r $bash_completion ]]; then
  echo "bash-completion is not installed (Debian package bash-completion)" >&2
  [[ -n ${CI-} ]] && exit 1
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/completion-$name-XXXXXX")
trap 'rm -rf "$work"' EXIT
. "$bash_completion"
. "$completion"
# compopt acts only while bash itself completes; what it would set is not checked here.
compopt() { :; }
function=$(complete -p "$name" | sed -n 's/.* -F \([^ ]*\) .*/\1/p')
[[ -n $function ]] || { echo "FAIL: $completion completes no $name" >&2; exit 1; }

# completions LINE: what completing the end of LINE offers, one a line, sorted. The words are
# split as bash splits them: at blanks, and around "=", which is one of COMP_WORDBREAKS.
completions() {
  local line=$1 token
  COMP_WORDS=()
  set -f
  for token in $line; do
    if [[ $token == *=* ]]; then
      COMP_WORDS+=("${token%%=*}" "=")
      [[ -n ${token#*=} ]] && COMP_WORDS+=("${token#*=}")
    else
      COMP_WORDS+=("$token")
    fi
  done
  set +f
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  "$function" "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  [[ ${#COMPREPLY[@]} -eq 0 ]] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

failures=0
cases=0
# expect LINE WANTED...: completing LINE offers exactly WANTED.
expect() {
  local line=$1 wanted got
  shift
  cases=$((cases + 1))
  wanted=$([[ $# -eq 0 ]] || printf '%s\n' "$@" | LC_ALL=C sort)
  got=$(completions "$line")
  if [[ $got != "$wanted" ]]; then
    echo "FAIL ($name completion): '$line'"$'\n'"  wanted: ${wanted//$'\n'/ }"$'\n'"  got:    ${got//$'\n'/ }" >&2
    failures=$((failures + 1))
  fi
}

case $name in
  levelmap)
    mkdir -p "$work/run/sub" "$work/other"
    touch "$work/run/"{worldal1.vt1,WORLDAL2.VT1,worldalb.vt3,notes.txt,worldal1.vt1.png}
    touch "$work/other/worldalC.vt2" "$work/other/worldalD.vt2"
    cd "$work/run"
    # Every long option of --help, "=" after those that take an argument.
    mapfile -t long_options < <("$program" --help | sed -nE 's/^ +(-[a-zA-Z], )?(--[a-z-]+=?).*/\2/p')
    [[ ${#long_options[@]} -gt 10 ]] || echo "FAIL: --help lists ${#long_options[@]} long options" >&2
    expect "levelmap --" "${long_options[@]}"
    expect "levelmap --lev" --level= --levels=
    expect "levelmap -f --ins" --inspect
    # Values.
    expect "levelmap -o - --format=" ans html png txt
    expect "levelmap --format=h" html
    expect "levelmap --palette=" terminal vga
    expect "levelmap --scale=" 1 2 3 4 5 6 7 8
    # Folders only.
    expect "levelmap -d " sub
    expect "levelmap --levels=../o" ../other
    expect "levelmap --compare=" sub
    expect "levelmap --diff=s" sub
    expect "levelmap --export-all=../" ../other ../run
    # The levels the chosen folder holds, as -l names them.
    expect "levelmap -l " 11 12 3B
    expect "levelmap -l 1" 11 12
    expect "levelmap -l 3b" 3B
    expect "levelmap -d ../other -l " 2C
    expect "levelmap --levels=../other --level=" 2C
    expect "levelmap -d sub -l "
    # Level files (and the folders that may hold them) as the argument.
    expect "levelmap " WORLDAL2.VT1 sub worldal1.vt1 worldalb.vt3
    expect "levelmap -o map.png w" worldal1.vt1 worldalb.vt3
    expect "levelmap -o map.png W" WORLDAL2.VT1
    expect "levelmap ../other/" ../other/worldalC.vt2 ../other/worldalD.vt2
    ;;
  slotpatch)
    mkdir -p "$work/run/saved8.ck1"  # a folder, not a save file
    touch "$work/run/"{saved1.ck1,SAVED22.CK1,saved.ck1,saved3.txt,other.ck1}
    cd "$work/run"
    expect "slotpatch -" --backup --help --version -V -h
    expect "slotpatch --b" --backup
    # The slots of the save files present.
    expect "slotpatch " 1 22
    expect "slotpatch 2" 22
    expect "slotpatch --backup " 1 22
    expect "slotpatch 1 "
    ;;
  *) echo "FAIL: no cases for $name" >&2; exit 1 ;;
esac
[[ $failures -eq 0 ]] || exit 1
echo "$cases lines of $name complete as expected"
