#!/usr/bin/env bash
# The terminal hangs up at the prompt where no SIGHUP reaches the program (the shell ignores it,
# or the program runs in a session of its own): it ends with status 129 before any save file is
# opened, whatever was typed.
# Timeout: 70 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# name | how the shell in the pane runs the program | typed before the hang-up | the save file
# (the shell ignores SIGHUP too, so as to write the status)
cases=(
  "SIGHUP ignored, a slot typed|trap '' HUP; \"\$program\"|1|saved1.ck1"
  "SIGHUP ignored, nothing typed|trap '' HUP; \"\$program\"||saved.ck1"
  "a session of its own, a slot typed|trap '' HUP; setsid \"\$program\"|1|saved1.ck1"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name command typed save <<<"$entry"
  rm -f "$work"/saved* "$work"/status*
  make_save_file "$save" 92
  cp "$work/$save" "$work/original"
  # The status file appears whole, once the program has ended.
  start "$work" 80 25 "$command; echo \$? >status.new; mv status.new status"
  wait_for "$PROMPT"
  if [ -n "$typed" ]; then
    keys "$typed"
    wait_for "$PROMPT$typed"
  fi
  tm kill-server # the terminal goes away
  wait_for_file "$work/status"
  expect_eq "$name: exit status" 129 "$(cat "$work/status")"
  cmp -s "$work/$save" "$work/original" || fail "$name: the save file changed"
done
