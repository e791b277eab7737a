#!/usr/bin/env bash
# The demo's site in Debian's Chromium at 360 x 740 and 1280 x 800: no page scrolls sideways and
# axe-core finds no violation on any kind of page. A missing browser or Node fails the test.
# test_site_browser.sh LIGOVKA-ADMIN BUILD-FOLDER
set -euo pipefail
admin=$1
build=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/deps.sh"

for tool in chromium node npm; do
  command -v "$tool" >/dev/null || { echo "Chýba $tool (scripts/deps.sh ho nainštaluje)." >&2; exit 1; }
done
modules="$build/site-check"
ligovka_site_check_modules "$modules"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/liga"
printf 'Skusobne-heslo-1\n' | "$admin" create --folder "$work/liga" --password-stdin --demo >/dev/null
"$admin" site --folder "$work/liga" --output "$work/stranka"
shots="$build/site-screenshots"
mkdir -p "$shots"
node "$here/site_browser.mjs" "$modules" "$work/stranka" "$shots"
