#!/usr/bin/env bash
# -f on a real terminal: every way of saving the level shows its new content with the view kept
# and the changed cell marked through moves and other keys until C; a burst of saves ends on the last content; a
# removed file leaves the map and row 24 waits for it; after L the new level is followed; without
# inotify row 24 says so and the file is still followed.
# Timeout: 320 seconds
. "$(dirname "$0")/helpers.sh" "$@"

mkdir "$work/level"
level=$work/level/worldal1.vt1
# The changed cell is map column 3, row 2: screen row 3, column 4. Map column 5 stays as it is.
make_level "$level" 2,3,0x0C41 2,5,0x1E58

position() { printf '     Episode: %s    Level: %s                              Position: %s' "$@"; }
look_is() { [ "$(cells look "$1" "$2")" = "$3" ]; }
wait_for_look() { until_true "the cell at row $1, column $2 to look $3" look_is "$@"; }
row24_is() { [ "$(row 24 | sed 's/^ *//')" = "$1" ]; }
wait_for_row24() { until_true "row 24 to read \"$1\"" row24_is "$1"; }

# The next content: the changed cell as red letter $1 on black.
next_level() { make_level "$work/next" 2,3,"$(printf '0x0C%02X' "'$1")" 2,5,0x1E58; }

start "$work/level" 80 25 'exec "$program" -f'
wait_for_viewer
wait_for_look 3 4 "A0C"
keys Right Down
wait_for_row 23 "$(position 1 1 "041, 11")"

# way | letter the save writes: each a shell command that saves $work/next over $level.
while IFS='|' read -r way letter command; do
  [[ -z $way || $way == \#* ]] && continue
  next_level "$letter"
  eval "$command"
  # Swapped: black on red. The unchanged neighbour keeps its look, the view and cursor stay.
  wait_for_look 3 4 "${letter}40"
  expect_eq "$way: the unchanged cell" "X1E" "$(cells look 3 6)"
  expect_eq "$way: the view" "$(position 1 1 "041, 11")" "$(row 23)"
  wait_for_cursor "74,22"
  # Moves and other keys keep the mark; C takes it off.
  keys Left x
  wait_for_row 23 "$(position 1 1 "040, 11")"
  expect_eq "$way: the mark after a move" "${letter}40" "$(cells look 3 4)"
  keys Right C
  wait_for_look 3 4 "${letter}0C"
  wait_for_row 23 "$(position 1 1 "041, 11")"
done <<'WAYS'
renamed over the level|B|cp "$work/next" "$level.tmp" && mv "$level.tmp" "$level"
written in place and closed|C|dd if="$work/next" of="$level" conv=notrunc status=none
truncated and written again|D|cat "$work/next" >"$level"
removed and made again|E|rm "$level" && cat "$work/next" >"$level"
a backup moved away first|F|mv "$level" "$level~" && cat "$work/next" >"$level"
a backup copied first|G|cp "$level" "$level.bak" && cat "$work/next" >"$level"
WAYS

# A writer that keeps the file open: read once it has been quiet, while still open.
next_level H
exec 3<>"$level"
cat "$work/next" >&3
wait_for_look 3 4 "H40"
exec 3>&-
keys C
wait_for_look 3 4 "H0C"

# Several saves before a key: the marks add up (the neighbour changes in the second one).
next_level I
cp "$work/next" "$level.tmp" && mv "$level.tmp" "$level"
wait_for_look 3 4 "I40"
make_level "$work/next" 2,3,0x0C49 2,5,0x1E59
cp "$work/next" "$level.tmp" && mv "$level.tmp" "$level"
wait_for_look 3 6 "Y61"
expect_eq "the first change still marked" "I40" "$(cells look 3 4)"
wait_for_row24 "2 changed"
keys c
wait_for_look 3 4 "I0C"

# A burst of saves, renames and rewrites mixed, with no pause: the last content stays.
for letter in J K L M N O P Q R S T U V W X Y Z; do
  next_level "$letter"
  if [[ $letter < Q ]]; then
    cp "$work/next" "$level.tmp" && mv "$level.tmp" "$level"
  else
    cat "$work/next" >"$level"
  fi
done
wait_for_look 3 4 "Z40"
keys C
wait_for_look 3 4 "Z0C"

# Removed: the map stays and row 24 waits; made again: shown, marked, the notice gone.
rm "$level"
wait_for_row24 "waiting for the file"
expect_eq "the map kept" "Z0C" "$(cells look 3 4)"
next_level a
cat "$work/next" >"$level"
wait_for_look 3 4 "a40"
wait_for_row24 "1 changed"
expect_eq "the view after the file came back" "$(position 1 1 "041, 11")" "$(row 23)"

# After L the new level is the one followed.
make_level "$work/level/worldal2.vt1" 2,3,0x0C62
keys L 1 2
wait_for_row 23 "$(position 1 2 "040, 10")"
wait_for_look 3 4 "b0C"
make_level "$work/next" 2,3,0x0C63
cp "$work/next" "$work/level/worldal2.vt1.tmp" && mv "$work/level/worldal2.vt1.tmp" "$work/level/worldal2.vt1"
wait_for_look 3 4 "c40"

# Without inotify, for real: no instance allowed in a user namespace of its own, where the system
# lets a test make one.
if unshare -U -r true 2>/dev/null; then
  make_level "$level" 2,3,0x0C41
  start "$work/level" 80 25 \
    'exec unshare -U -r sh -c '\''echo 0 >/proc/sys/user/max_inotify_instances && exec "$0" -f'\'' "$program"'
  wait_for_viewer
  wait_for_row24 "no inotify: polling"
  next_level B
  cp "$work/next" "$level.tmp" && mv "$level.tmp" "$level"
  wait_for_look 3 4 "B40"
else
  echo "no user namespace here: the instance limit is not tried, only the test switch"
fi

# Without inotify by the test switch: row 24 says so, and a save shows within the second's checks.
make_level "$level" 2,3,0x0C41
start "$work/level" 80 25 'LEVELMAP_TEST_NO_INOTIFY=1 exec "$program" --follow'
wait_for_viewer
wait_for_row24 "no inotify: polling"
next_level B
cp "$work/next" "$level.tmp" && mv "$level.tmp" "$level"
wait_for_look 3 4 "B40"
rm "$level"
wait_for_row24 "waiting for the file │ no inotify: polling │ 2 changed"
cat "$work/next" >"$level"
wait_for_row24 "no inotify: polling │ 2 changed"
keys Escape
wait_for_exit
expect_eq "exit status" 0 "$(exit_status)"

# A level that is a link into another folder, saved where it really is by a rename there.
mkdir "$work/linked" "$work/real"
make_level "$work/real/kept.dat" 2,3,0x0C41
ln -s ../real/kept.dat "$work/linked/worldal1.vt1"
start "$work/linked" 80 25 'exec "$program" -f'
wait_for_viewer
wait_for_look 3 4 "A0C"
make_level "$work/real/kept.tmp" 2,3,0x0C4C
mv "$work/real/kept.tmp" "$work/real/kept.dat"
wait_for_look 3 4 "L40"

# A levels folder given through a link (-d) that is then pointed elsewhere: the level there is
# shown.
mkdir "$work/v1" "$work/v2"
make_level "$work/v1/worldal1.vt1" 2,3,0x0C31
make_level "$work/v2/worldal1.vt1" 2,3,0x0C32
ln -s v1 "$work/cur"
start "$work" 80 25 'exec "$program" -f -d cur'
wait_for_viewer
wait_for_look 3 4 "10C"
ln -sfn v2 "$work/cur.new" && mv -T "$work/cur.new" "$work/cur"
wait_for_look 3 4 "240"
make_level "$work/v2/worldal1.vt1" 2,3,0x0C33
wait_for_look 3 4 "340"
