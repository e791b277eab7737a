#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own layer, when a core file
# includes a Qt Widgets header, or when a file includes a source file. A folder is a build
# target; its line below says which folders it may include (besides its own).
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [core]="core"
  [widgets]="core widgets"
  [records]="core widgets records"
  [charts]="core widgets charts"
  [table]="core widgets charts table"
  [planning]="core widgets planning"
  [publish]="core widgets charts publish"
  [app]="core widgets records charts table planning publish app"
  [tools]="core tools"
  [bench]="core widgets records"
  [fuzz]="core fuzz"
)

status=0
while IFS= read -r file; do
  layer=${file%%/*}
  [ -n "${allowed[$layer]:-}" ] || continue
  while IFS= read -r inc; do
    folder=${inc%%/*}
    [ "$folder" = "$inc" ] && continue # a generated .moc beside the file
    if ! [[ " ${allowed[$layer]} " == *" $folder "* ]]; then
      echo "$file: includes \"$inc\", a folder that $layer/ must not use" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(git ls-files '*.cpp' '*.h')

# The core never sees Widgets: none of the headers Qt's Widgets module installs.
widgets_dir=$(ls -d /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets 2>/dev/null | head -n1 || true)
if [ -z "$widgets_dir" ]; then
  echo "check-includes: Qt Widgets headers not found" >&2
  exit 1
fi
while IFS= read -r file; do
  while IFS= read -r inc; do
    name=${inc#QtWidgets/}
    if [ "$name" != "$inc" ] || [ -e "$widgets_dir/$name" ]; then
      echo "$file: includes <$inc> from Qt Widgets; the core must not" >&2
      status=1
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*<\([^>]*\)>.*/\1/p' "$file")
done < <(git ls-files 'core/*.cpp' 'core/*.h')

# A source is compiled on its own, never included: clang-tidy reads the build's batches of sources
# without its check for this, so the rule is kept here.
while IFS= read -r line; do
  echo "$line: includes a source file, not a header" >&2
  status=1
done < <(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.(c|cc|cpp|cxx)[">]' -- '*.cpp' '*.h' || true)

[ $status -eq 0 ] && echo "Include layers: ok"
exit $status
