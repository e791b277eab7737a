#!/usr/bin/env bash
# Runs an installed ligovka (the argument) in an X session as a user would: the first start
# shows "Nová databáza", two passwords typed and Enter give the main window and owner-only
# files in $XDG_DATA_HOME/Ligovka; the second start shows the main window without asking.
# Called by check-package.sh inside xvfb-run, with a fresh HOME and XDG_DATA_HOME.
set -euo pipefail
program=$1
data=$XDG_DATA_HOME/Ligovka
main_title='^   Ligovka   -   verzia '
pid=
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null || true' EXIT

window() { timeout 60 xdotool search --sync --name "$1" | head -n1; }
fail() {
  echo "first-start-x11: $*" >&2
  exit 1
}

"$program" &
pid=$!
dialog=$(window '^Nová databáza$')
[ -n "$dialog" ] || fail "the dialog Nová databáza did not appear"
xdotool windowfocus --sync "$dialog"
xdotool type 'Heslo ligy 27'
xdotool key Tab
xdotool type 'Heslo ligy 27'
xdotool key Return
[ -n "$(window "$main_title")" ] || fail "no main window after the first start"
[ "$(stat -c %a "$data")" = 700 ] || fail "$data is not owner-only"
for f in Rurudi.mdb Instalacia.ini; do
  [ "$(stat -c %a "$data/$f")" = 600 ] || fail "$data/$f is not owner-only"
done
kill "$pid"
wait "$pid" || true

"$program" &
pid=$!
[ -n "$(window "$main_title")" ] || fail "no main window at the second start"
# The dialog would have come before the main window.
if xdotool search --name '^Nová databáza$' >/dev/null; then fail "the second start asked again"; fi
echo "Installed program under X: first and second start ok"
