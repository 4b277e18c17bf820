#!/usr/bin/env bash
# trkpng.exe started as Explorer starts it, with a console of its own: wine
# on a terminal gives a program a console that holds that program alone, as
# Explorer's new window does. With files it says what it wrote of each;
# with none it says how to use it; either way it then asks for a key and
# waits for one, so that the window stays until the user has read it.
# Usage: own_console_wine.sh WINE TRKPNG.EXE
set -euo pipefail
wine=$1
program=$2
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT
cd "$work"
head -c 65120 /dev/zero >SUMMER.cel

# Runs trkpng.exe with the words given on a terminal of its own, presses a
# key once it asks for one, and leaves what the terminal showed in `screen`.
run_on_a_terminal() {
  rm -f keys screen
  mkfifo keys
  script -qfec "$(printf '%q ' "$wine" "$program" "$@")" /dev/null \
    <keys >screen 2>&1 &
  local terminal=$!
  exec 3>keys
  local waited=0
  until grep -q "Press any key to close this window" screen; do
    if ! kill -0 "$terminal" 2>/dev/null || [ "$waited" -ge 600 ]; then
      echo "trkpng.exe never asked for a key:" >&2
      cat -v screen >&2
      return 1
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  if ! kill -0 "$terminal" 2>/dev/null; then
    echo "trkpng.exe did not wait for the key" >&2
    return 1
  fi
  printf ' ' >&3
  exec 3>&-
  wait "$terminal"
}

run_on_a_terminal SUMMER.cel
grep -q "SUMMER.cel: wrote SUMMER.cel.png" screen || {
  echo "no line for the file it wrote:" >&2
  cat -v screen >&2
  exit 1
}
test -s SUMMER.cel.png

run_on_a_terminal
grep -q "Drop files on trkpng.exe" screen || {
  echo "a double-click showed no help:" >&2
  cat -v screen >&2
  exit 1
}

# With its output sent to a file, what it says is read there: it neither
# asks for a key nor waits for one.
rm -f SUMMER.cel.png out.txt
timeout 120 script -qfec \
  "$(printf '%q ' "$wine" "$program" SUMMER.cel) >out.txt 2>&1" /dev/null \
  </dev/null >screen 2>&1 || {
  echo "trkpng.exe waited with its output in a file:" >&2
  cat -v screen out.txt >&2
  exit 1
}
if grep -q "Press any key" out.txt; then
  echo "trkpng.exe asked for a key with its output in a file" >&2
  exit 1
fi
test -s SUMMER.cel.png
