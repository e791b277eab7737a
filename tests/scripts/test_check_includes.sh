#!/usr/bin/env bash
# scripts/check-includes.sh on a copy of the tracked sources: the copy as it is passes, and each
# include planted against the layers fails the check with the file that holds it named.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cd "$root"
# What the check reads: the tracked sources (a file deleted but not yet staged is left out).
git ls-files '*.cpp' '*.h' | while IFS= read -r f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | xargs -0 cp --parents -t "$tmp"
cp --parents -t "$tmp" scripts/check-includes.sh
cd "$tmp"
git init -q
git add -A

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

if ! out=$(scripts/check-includes.sh 2>&1); then
  fail "the copy of the tree as it is does not pass: $out"
fi

# file | include planted in it | whether the check must fail
cases=(
  "core/util/Csv.cpp|core/store/Database.h|fails"
  "core/store/Database.h|core/records/Rights.h|fails"
  "core/store/Installation.cpp|core/records/ChangeWatcher.h|fails"
  "core/records/History.cpp|core/table/Standings.h|fails"
  "core/table/Standings.cpp|core/publish/Outputs.h|fails"
  "core/planning/Fixtures.cpp|core/publish/Outputs.h|fails"
  "core/publish/Outputs.cpp|core/planning/Fixtures.h|fails"
  "core/records/BrowseSql.cpp|widgets/Udm.h|fails"
  "widgets/Udm.cpp|records/BrowseModel.h|fails"
  "core/publish/Outputs.cpp|core/util/Csv.h|passes"
  "core/table/Standings.cpp|core/records/Rights.h|passes"
  "records/UBrowse.cpp|core/store/Database.h|passes"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file inc expect <<<"$c"
  printf '#include "%s"\n' "$inc" >>"$file"
  if out=$(scripts/check-includes.sh 2>&1); then
    [ "$expect" = passes ] || fail "$file including $inc passed the check"
  else
    if [ "$expect" = passes ]; then
      fail "$file including $inc failed the check: $out"
    elif ! grep -qF "$file: includes \"$inc\"" <<<"$out"; then
      fail "$file including $inc failed without naming it: $out"
    fi
  fi
  git checkout -q -- "$file"
done

# The core never includes a header of Qt Widgets.
printf '#include <QWidget>\n' >>core/util/Csv.cpp
if out=$(scripts/check-includes.sh 2>&1); then
  fail "core/util/Csv.cpp including <QWidget> passed the check"
elif ! grep -qF "core/util/Csv.cpp: includes <QWidget> from Qt Widgets" <<<"$out"; then
  fail "core/util/Csv.cpp including <QWidget> failed without naming it: $out"
fi
git checkout -q -- core/util/Csv.cpp

# A new folder of the core has no layer until the script gives it one.
mkdir -p core/extra
printf '#pragma once\n' >core/extra/Extra.h
git add core/extra/Extra.h
if out=$(scripts/check-includes.sh 2>&1); then
  fail "a core folder without a layer passed the check"
elif ! grep -qF "core/extra/Extra.h: core/extra/ has no layer" <<<"$out"; then
  fail "a core folder without a layer failed without naming it: $out"
fi

[ $failed -eq 0 ] && echo "check-includes: every planted include found"
exit $failed
