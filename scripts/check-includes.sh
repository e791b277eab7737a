#!/usr/bin/env bash
# Fails when a file includes a header of a folder above its own layer, when a core file
# includes a Qt Widgets header, or when a file includes a source file. A folder is a build
# target; its line below says which folders it may include (besides its own). Inside core/ each
# folder is a layer of its own; "core" on a line outside it stands for every folder of the core.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [core/util]="core/util"
  [core/store]="core/util core/store"
  [core/records]="core/util core/store core/records"
  [core/table]="core/util core/store core/records core/table"
  [core/planning]="core/util core/store core/records core/table core/planning"
  [core/publish]="core/util core/store core/records core/table core/publish"
  [net]="core net"
  [widgets]="core widgets"
  [records]="core widgets records"
  [charts]="core widgets charts"
  [table]="core widgets charts table"
  [planning]="core widgets planning"
  [publish]="core net widgets charts publish"
  [app]="core net widgets records charts table planning publish app"
  [tools]="core net tools"
  [bench]="core net widgets records"
  [fuzz]="core fuzz"
)

# The folder a path belongs to, in REPLY: core/NAME inside the core, else the top folder.
folder_of() {
  REPLY=${1%%/*}
  if [ "$REPLY" = core ]; then
    local rest=${1#core/}
    [ "$rest" != "${rest%%/*}" ] && REPLY=core/${rest%%/*}
  fi
  return 0
}

may_include() { # layer folder
  local entry
  for entry in ${allowed[$1]}; do
    [ "$entry" = "$2" ] && return 0
    [ "$entry" = core ] && [[ $2 == core/* ]] && return 0
  done
  return 1
}

status=0
# A new folder of the core needs its place among the layers before it is used.
while IFS= read -r file; do
  folder_of "$file"
  if [ -z "${allowed[$REPLY]:-}" ]; then
    echo "$file: $REPLY/ has no layer in scripts/check-includes.sh" >&2
    status=1
  fi
done < <(git ls-files 'core/*.cpp' 'core/*.h')

# Every quoted include of every tracked source, read in one pass.
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)"'
while IFS= read -r hit; do
  file=${hit%%:*}
  [[ ${hit#*:} =~ $include_re ]] || continue
  inc=${BASH_REMATCH[1]}
  [ "${inc%%/*}" = "$inc" ] && continue # a generated .moc beside the file
  folder_of "$file"
  layer=$REPLY
  [ -n "${allowed[$layer]:-}" ] || continue
  folder_of "$inc"
  if ! may_include "$layer" "$REPLY"; then
    echo "$file: includes \"$inc\", a folder that $layer/ must not use" >&2
    status=1
  fi
done < <(git grep -E --no-color --no-line-number --no-column "$include_re" -- '*.cpp' '*.h' || true)

# The core never sees Widgets: none of the headers Qt's Widgets module installs.
widgets_dir=$(ls -d /usr/include/*/qt6/QtWidgets /usr/include/qt6/QtWidgets 2>/dev/null | head -n1 || true)
if [ -z "$widgets_dir" ]; then
  echo "check-includes: Qt Widgets headers not found" >&2
  exit 1
fi
angle_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*<([^>]*)>'
while IFS= read -r hit; do
  file=${hit%%:*}
  [[ ${hit#*:} =~ $angle_re ]] || continue
  inc=${BASH_REMATCH[1]}
  name=${inc#QtWidgets/}
  if [ "$name" != "$inc" ] || [ -e "$widgets_dir/$name" ]; then
    echo "$file: includes <$inc> from Qt Widgets; the core must not" >&2
    status=1
  fi
done < <(git grep -E --no-color --no-line-number --no-column "$angle_re" -- 'core/*.cpp' 'core/*.h' || true)

# A source is compiled on its own, never included: clang-tidy reads the build's batches of sources
# without its check for this, so the rule is kept here.
while IFS= read -r line; do
  echo "$line: includes a source file, not a header" >&2
  status=1
done < <(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<][^">]*\.(c|cc|cpp|cxx)[">]' -- '*.cpp' '*.h' || true)

[ $status -eq 0 ] && echo "Include layers: ok"
exit $status
