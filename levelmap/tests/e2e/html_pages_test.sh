#!/usr/bin/env bash
# The web page exports in a real browser: headless Chromium, driven through its DevTools protocol
# by ../browser/html_pages_test.py. Without Chromium the test is skipped, except in CI.
# Timeout: 220 seconds
. "$(dirname "$0")/helpers.sh" "$@"

chromium=${LEVELMAP_CHROMIUM:-$(command -v chromium || true)}
if [[ -z $chromium ]]; then
  if [[ -n ${CI:-} ]]; then
    echo "FAIL ($test_name): Chromium is not installed (Debian package chromium)" >&2
    exit 1
  fi
  echo "skipped: Chromium is not installed (Debian package chromium)"
  exit 77
fi
"$python" "$here/../browser/html_pages_test.py" "$program" "$demo" "$work" "$chromium"
