#!/usr/bin/env bash
# A stop at the prompt and fg: SIGTSTP gives the shell its modes before the program stops (SIGSTOP
# cannot be caught); after either the program takes its modes back and draws the prompt and the
# line so far anew on a cleared screen. Ctrl-Z typed at the prompt is an ignored key.
# Timeout: 60 seconds
. "$(dirname "$0")/helpers.sh" "$@"

# The shell's job control stops and continues the program; as an interactive shell does, it puts
# its own modes back once the program has stopped (SIGSTOP leaves the program's modes behind).
script='set -m; stty -g >modes.before; "$program" >stdout.txt; stty -g >modes.stopped
stty "$(cat modes.before)"; echo "the shell runs"; fg >/dev/null; s=$?; stty -g >modes.after
exit $s'

# The screen is cleared at once after fg: the shell's line is looked for in all the bytes written.
redrawn() {
  [[ "$(cat "$work/output")" == *"the shell runs"*"${PROMPT}1" ]] && row_is 1 "${PROMPT}1" &&
    ! screen_has "the shell runs"
}

for signal in TSTP STOP; do
  rm -f "$work"/modes.* "$work"/saved*
  make_save_file saved12.ck1 10 # short, so the run ends at once with error 100
  start "$work" 80 25 "$script"
  wait_for "$PROMPT"
  keys 1 C-z
  wait_for "${PROMPT}1"
  pid=$(pgrep -P "$(pane pane_pid)" -x slotpatch)
  kill -s "$signal" "$pid"
  until_true "the redraw after SIG$signal" redrawn
  if [ "$signal" = TSTP ]; then
    cmp -s "$work/modes.before" "$work/modes.stopped" ||
      fail "SIG$signal: the shell did not get its modes back"
  fi
  # In the shell's modes a cursor key would show as ^[[C, and nothing would act before Enter.
  keys Right 2
  wait_for_row 1 "${PROMPT}12"
  keys Enter
  wait_for_exit
  expect_eq "SIG$signal: exit status (saved12.ck1 was found)" 100 "$(exit_status)"
  expect_modes_restored
done
