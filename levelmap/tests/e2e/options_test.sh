#!/usr/bin/env bash
# The command line as a table: each row's exit status, standard output and standard error, and
# that nothing but the named output changes in the folder. Runs without a terminal.
# Timeout: 1040 seconds
. "$(dirname "$0")/helpers.sh" "$@"

export LC_ALL=C.UTF-8
mkdir "$work/run" "$work/other" "$work/empty"
cp "$demo"/worldal* "$work/run/"
cp "$demo/worldal2.vt1" "$work/other/WORLDAL2.VT1"  # found case-blind through -d
cd "$work/run"
font_dir=/usr/share/consolefonts

folders=("$work/run" "$work/other" "$work/empty")
snapshot() { find "${folders[@]}" | sort; find "${folders[@]}" -type f -exec sha256sum {} + | sort; }

rows=0
# status | stdout (extended regex, one line of it; empty: nothing) | stderr (the same, for its
# first line) |
# output the row makes (a file or folder in the run folder; empty: none) | arguments
while IFS='|' read -r status out err made args; do
  [[ -z $status || $status == \#* ]] && continue
  rows=$((rows + 1))
  before=$(snapshot)
  rc=0
  eval "\"\$program\" $args" </dev/null >"$work/stdout" 2>"$work/stderr" || rc=$?
  what="levelmap $args"
  expect_eq "$what: exit status" "$status" "$rc"
  if [[ -z $out ]]; then
    expect_eq "$what: standard output" "" "$(cat "$work/stdout")"
  else
    grep -qE -- "$out" "$work/stdout" || fail "$what: standard output lacks /$out/: $(head -c 300 "$work/stdout")"
  fi
  if [[ -z $err ]]; then
    expect_eq "$what: standard error" "" "$(cat "$work/stderr")"
  else
    # A usage error gives its reason, then the hint to --help; any other error the reason alone.
    lines=1
    [[ $status == 2 ]] && lines=2
    expect_eq "$what: lines on standard error" "$lines" "$(wc -l <"$work/stderr")"
    grep -qE -- "$err" <(head -n 1 "$work/stderr") || fail "$what: standard error's first line lacks /$err/: $(cat "$work/stderr")"
    if [[ $status == 2 ]]; then
      expect_eq "$what: the hint" "Try 'levelmap --help' for more information." "$(tail -n 1 "$work/stderr")"
    fi
  fi
  if [[ -n $made ]]; then
    [[ -e $made ]] || fail "$what: made no $made"
    case $made in
      *.txt) expect_eq "$what: lines of $made" "90" "$(wc -l <"$made")" ;;
      *.png | *.PNG) expect_eq "$what: $made is a PNG of 1152x1440" "PNG image data, 1152 x 1440, 4-bit colormap, non-interlaced" \
               "$(file -b "$made")" ;;
    esac
    rm -rf "$made"
  fi
  expect_eq "$what: files in the folders" "$before" "$(snapshot)"
done <<'TABLE'
# Help and version on standard output.
0|^Usage: levelmap \[OPTION\]|||--help
0|--export-all=DIR|||--help
0|--palette=PALETTE|||--help
0|-m, --mouse|||--help
0|^levelmap [0-9]+\.[0-9]+\.[0-9]+$|||--version
0|^levelmap [0-9]|||-l 12 --version
0|^Copyright \(c\) [0-9]{4} |||--version
0|^License MIT: see the file LICENSE|||-V
0|^Usage: levelmap \[OPTION\]|||-h
0|^  -h, --help  |||-h
# Usage errors: the reason, then the hint to --help, status 2.
2||^levelmap: unrecognized option '--frobnicate'$||--frobnicate
2||^levelmap: invalid option -- 'x'$||-x
2||^levelmap: invalid option -- 'q'$||--level=12 -qd x
2||^levelmap: invalid option -- 'x'$||-mx
2||^levelmap: option '--mouse' doesn't allow an argument$||--mouse=yes
2||^levelmap: option '--help' doesn't allow an argument$||--help=me
2||^levelmap: option '--mouse' doesn't allow an argument$||--mou=1
2||^levelmap: option '--lev=2A' is ambiguous; possibilities: '--level' '--levels'$||--lev=2A
2||^levelmap: option '--ex' is ambiguous; possibilities: '--export' '--export-all'$||--ex map.png
2||^levelmap: not a level file \(worldalL\.vtE: L 1-9 or A-C, E 1-3\): extra$||extra
2||^levelmap: not a level file .*: \.\./other$||-o map.png ../other
2||^levelmap: extra operand 'extra'$||worldal1.vt1 extra -o map.png
2||^levelmap: a level file names the folder and the level; drop -d and -l$||-l 12 ../other/worldal2.vt1 -o map.png
2||^levelmap: option '--level' requires an argument$||--level
2||^levelmap: option requires an argument -- 'o'$||-o
2||^levelmap: not a level: 4A$||-l 4A
2||^levelmap: not a level: 1D$||--level=1D
2||^levelmap: not a level: 10$||-l 10
2||^levelmap: not a level: 11x$||-l 11x
2||^levelmap: not a level: $||--level=
2||^levelmap: not a level: 1\^J\^\[\[2J$||-l $'1\n\e[2J'
2||^levelmap: not a level file .*: a\^Mb\^H$||$'a\rb\b'
2||^levelmap: the levels folder has no name$||-d ""
2||^levelmap: the levels folder has no name$||--levels= -o x.txt
2||^levelmap: --export-all needs a folder name$||--export-all=
2||unknown extension \(.png, .txt, .ans or .html\): map.gif$||-o map.gif
2||unknown extension||-o map
2||unknown format \(png, txt, ans or html\): gif$||-o map.png --format=gif
2||unknown palette \(vga or terminal\): cga$||--palette=cga
2||-o and --export-all exclude each other||-o a.png --export-all=out
2||-o - needs --format||-o -
2||--format needs -o or --export-all||--format=txt
2||--export-all writes every level; drop -l||--export-all=out -l 12
2||^levelmap: not a scale \(1 to 8\): 9$||-o map.png --scale=9
2||^levelmap: not a scale \(1 to 8\): 0$||--scale=0 --export-all=out --format=html
2||^levelmap: --scale is for png and html, not txt$||--scale=2 -o map.txt
2||^levelmap: --scale is for png and html, not ans$||--scale=1 --export-all=out --format=ans
2||^levelmap: --scale needs -o or --export-all$||--scale=2
# The options of the viewer's row 24 and --diff, in the help and against the exports.
0|^  -f, --follow  |||--help
0|^      --inspect  |||--help
0|^      --compare=DIR  |||--help
0|^      --diff=DIR  |||--help
0|^  levelmap --diff=../orig -l 12  |||--help
2||^levelmap: option '--compare' requires an argument$||--compare
2||^levelmap: option '--diff' requires an argument$||--diff
2||^levelmap: --follow, --inspect, --compare, --edit and --no-backup are for the viewer$||-f -o map.png
2||--follow, --inspect, --compare, --edit and --no-backup are for the viewer||--inspect --export-all=out
2||--follow, --inspect, --compare, --edit and --no-backup are for the viewer||--compare=../other -o map.txt
2||^levelmap: --diff starts no viewer and writes no map; drop the other options$||--diff=../other --inspect
2||--diff starts no viewer and writes no map; drop the other options||--diff=../other -m
2||--diff starts no viewer and writes no map; drop the other options||--palette=vga --diff=../other
# Editing: in the help, only for the viewer, --no-backup only with it.
0|^  -e, --edit  |||--help
0|^      --no-backup  |||--help
2||are for the viewer$||-e -o map.txt
2||are for the viewer$||--edit --export-all=out
2||^levelmap: --diff starts no viewer||--diff=../other --edit
2||^levelmap: --no-backup is for --edit$||--no-backup
# An empty folder name is refused: it would be the root folder.
2||^levelmap: --compare needs a folder name$||--compare=
2||^levelmap: --diff needs a folder name$||--diff= -l 12
# Exports.
0|||map.png|-o map.png
0|||map.txt|-l 1a -o map.txt
0|||m.ans|--level=1A --export=m.ans
0|||out.txt|-o out.txt --format=txt --palette=vga
0|||out.dat|-o out.dat --format=ans
0|||m.txt|-m -o m.txt
0|||f.png|--font=$font_dir/default8x16.psf.gz -o f.png
0|||one.png|--scale=1 -o one.png
0|||map.html|-l 1a -o map.html --scale=3
# An extension asks for its format in any case; .htm is a web page.
0|||MAP.PNG|-o MAP.PNG
0|||map.HTML|-o map.HTML
0|||map.htm|-o map.htm
0|^<!DOCTYPE html>$|||-o - --format=html
0|^.{128}$|||-o - --format=txt
0|^.\[48;2;0;0;0m|||-o - --format=ans
0|||out.txt|-d ../other -l 12 -o out.txt
0|||out.txt|../other/worldal2.VT1 -o out.txt
1|^worldal2\.vt1 only in \.\./other$|||--diff=../other ../empty/WorldAl2.vt1
0|^all/worldal1\.vt1\.png$||all|--export-all=all
0|^all/worldalA\.vt1\.txt$||all|--export-all=all --format=txt
0|^\.\./run/x/worldalB\.vt3\.ans$||x|-d ../run --export-all=../run/x --format=ans
0|^site/index\.html$||site|--export-all=site --format=html --scale=2
# Run-time errors: a message, status 1, no output.
1||^levelmap: cannot open the level file worldal9.vt3 in /.*/run: No such file or directory$||-l 39 -o x.png
1||^levelmap: cannot open the level file worldal1.vt2 in /.*/other: No such file or directory$||-d ../other -l 12 -l 21 -o x.png
1||^levelmap: cannot open the level file worldal1.vt1 in /no/such/folder: No such file or directory$||-d /no/such/folder -o x.txt
1||^levelmap: no level files in /.*/empty$||-d ../empty --export-all=../other/out
1||^levelmap: cannot open the font /no/font: No such file||-o x.png --font=/no/font
1||^levelmap: .*default8x9.psf.gz is not an 8x16 PSF font: not an 8x16 font$||-o x.png --font=$font_dir/default8x9.psf.gz
1||^levelmap: cannot write no/such/x.txt: No such file or directory$||-o no/such/x.txt
TABLE

# The export-all run writes one file per demo level.
"$program" --export-all=all --format=txt >"$work/stdout"
expect_eq "one line per level file" "$(ls "$demo" | grep -c '^worldal')" "$(wc -l <"$work/stdout")"
expect_eq "one file per line" "$(sort "$work/stdout")" "$(ls all/* | sort)"

# A PNG is not written to a terminal: the refusal comes before anything is written.
start "$work/run" 80 25 '"$program" -o - --format=png 2>"$work/tty_err"; echo $? >"$work/tty_status"; exec sleep 600'
wait_for_file "$work/tty_status"
expect_eq "PNG to a terminal: exit status" "2" "$(cat "$work/tty_status")"
grep -q "will not write a PNG picture to a terminal" "$work/tty_err" || fail "PNG to a terminal: $(cat "$work/tty_err")"
expect_eq "PNG to a terminal: nothing on it" "" "$(text | tr -d ' \n')"
# A level file's path opens that level from its folder: the viewer ends without a word about a
# level it could not open.
start "$work/run" 80 25 '"$program" ../other/worldal2.vt1 2>"$work/path_err"; echo $? >"$work/path_status"; exec sleep 600'
wait_for "Episode: 1    Level: 2"
keys Escape
wait_for_file "$work/path_status"
expect_eq "a level file's path: exit status" "0" "$(cat "$work/path_status")"
expect_eq "a level file's path: standard error" "" "$(cat "$work/path_err")"
echo "$rows rows of options behave as expected"
