#!/usr/bin/env bash
# Every output of the tool over the demo and four real seasons, into OUT_DIR, so that two builds
# can be compared with `diff -r`:
#   scripts/outputs-snapshot.sh BUILD_DIR OUT_DIR      (BUILD_DIR holds ligovka-admin)
# A change meant to keep every output as it was is checked by running it with the build before
# and the build after the change, then `diff -r` of the two folders. Needs sqlcipher, pdftotext,
# pdftoppm and unzip.
# PDFs are kept as their text (pdftotext -layout) and a checksum of each page drawn at 40 dpi
# (the file's bytes carry its creation time); .xlsx files as the XML of their sheets and shared
# strings (the workbook's properties carry a time too). Everything else is kept byte for byte.
set -euo pipefail
build=$(realpath "$1"); out=$2
admin="$build/ligovka-admin"
fixtures=$(realpath "$(dirname "$0")/../tests/data/seasons")
rm -rf "$out"; mkdir -p "$out"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT
db="$work/lg"; mkdir "$db"
pw='Snimka-1234'
echo "$pw" | "$admin" create --folder "$db" --demo --password-stdin >/dev/null
sql() { sqlcipher "$db/Rurudi.mdb" "PRAGMA key='$pw';" "$@" | grep -v '^ok$' || true; }
# A write by hand, with the change history's triggers (which call the program's own functions)
# taken off for it and put back after.
write() {
  local triggers
  triggers=$(sql "SELECT sql || ';' FROM sqlite_master WHERE type = 'trigger';")
  local drops
  drops=$(sql "SELECT 'DROP TRIGGER \"' || name || '\";' FROM sqlite_master WHERE type = 'trigger';")
  sql "BEGIN; $drops $1 $triggers COMMIT;"
}

if [ "${SNAPSHOT_FOOTBALL_ONLY:-}" = 1 ] && sql "PRAGMA table_info(SUTAZ);" | grep -q '|SPORT|'; then
  # Other sports, and football's cups and playoffs (competitions with stages).
  other="SELECT ID_SUTAZ FROM SUTAZ WHERE SPORT <> 'futbal'"
  if sql "PRAGMA table_info(FAZA);" | grep -q '|ID_FAZA|'; then
    other="$other UNION SELECT ID_SUTAZ FROM FAZA"
  fi
  write "DELETE FROM VYSLEDKY WHERE ID_SUTAZ IN ($other);
         DELETE FROM SUTAZ_MUZSTVA WHERE ID_SUTAZ IN ($other);
         DELETE FROM SUTAZ WHERE ID_SUTAZ IN ($other);
         DELETE FROM MUZSTVA WHERE ID_MUZSTVO NOT IN (SELECT ID_MUZSTVO FROM SUTAZ_MUZSTVA);"
fi

# name|file|rule|deductions (team=points,...)
seasons=(
  "Premier League 2023/24|premier-league-2023-24.csv|skore|Everton FC=8,Nottingham Forest FC=4"
  "Championship 2018/19|championship-2018-19.csv|skore|Birmingham City=9"
  "Serie A 2017/18|serie-a-2017-18.csv|serie-a|"
  "La Liga 2014/15|la-liga-2014-15.csv|la-liga|"
)
for s in "${seasons[@]}"; do
  IFS='|' read -r name file rule ded <<<"$s"
  write "INSERT INTO SUTAZ(NAZOV, POCET) VALUES('$name', 0);"
  "$admin" import --folder "$db" --competition "$name" --create-teams "$fixtures/$file" >/dev/null
  IFS=',' read -ra ds <<<"$ded"
  for d in "${ds[@]}"; do
    write "UPDATE SUTAZ_MUZSTVA SET KOREKCIA = ${d#*=} WHERE ID_SUTAZ = (SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV='$name') AND ID_MUZSTVO = (SELECT ID_MUZSTVO FROM MUZSTVA WHERE NAZOV = '${d%=*}');"
  done
  "$admin" tiebreak --folder "$db" --competition "$name" --set "$rule" >/dev/null
done

pdfnorm() { # PDF -> text and page checksums
  pdftotext -layout "$1" "$2.txt"
  rm -rf "$work/pages"; mkdir "$work/pages"
  pdftoppm -r 40 -png "$1" "$work/pages/p"
  (cd "$work/pages" && md5sum p*.png) >"$2.pages"
}
xlsxnorm() {
  rm -rf "$work/x"; mkdir "$work/x"; (cd "$work/x" && unzip -q "$1")
  (cd "$work/x" && find . -name '*.xml' ! -path './docProps/*' | sort | while read -r f; do echo "== $f"; cat "$f"; echo; done) >"$2.xml"
}
run() { # label, then the tool's arguments; a fragment goes to stdout
  local label=$1; shift
  local rc=0
  "$admin" "$@" --folder "$db" >"$out/$label.out" 2>"$out/$label.err" || rc=$?
  # The temporary folder's name changes from run to run.
  sed -i "s|$work|WORK|g" "$out/$label.out" "$out/$label.err"
  echo "$rc" >"$out/$label.rc"
}
out_file() { # label, extension, then the tool's arguments with --output appended
  local label=$1 ext=$2; shift 2
  local f="$work/o.$ext"; rm -f "$f"
  run "$label" "$@" --output "$f"
  [ -f "$f" ] || return 0
  case $ext in
    pdf) pdfnorm "$f" "$out/$label" ;;
    xlsx) xlsxnorm "$f" "$out/$label" ;;
    *) cp "$f" "$out/$label.$ext" ;;
  esac
}

mapfile -t comps < <(sql "SELECT NAZOV FROM SUTAZ ORDER BY ID_SUTAZ;")
i=0
for c in "${comps[@]}"; do
  i=$((i + 1)); p="c$i"
  cid=$(sql "SELECT ID_SUTAZ FROM SUTAZ WHERE NAZOV='$c';")
  last=$(sql "SELECT max(DATUM) FROM VYSLEDKY WHERE ID_SUTAZ=$cid AND HOME_GOAL IS NOT NULL;")
  first=$(sql "SELECT min(DATUM) FROM VYSLEDKY WHERE ID_SUTAZ=$cid;")
  team=$(sql "SELECT m.NAZOV FROM SUTAZ_MUZSTVA s JOIN MUZSTVA m ON m.ID_MUZSTVO=s.ID_MUZSTVO WHERE s.ID_SUTAZ=$cid ORDER BY m.ID_MUZSTVO LIMIT 1;")
  for v in overall home away; do
    run "$p-table-$v" table --competition "$c" --view "$v"
    out_file "$p-table-$v-page" html table --competition "$c" --view "$v" --format page
    out_file "$p-table-$v-pdf" pdf table --competition "$c" --view "$v" --format pdf
  done
  for d in "$last" "$first"; do
    [ -n "$d" ] || continue
    run "$p-results-$d" results --competition "$c" --date "$d"
    out_file "$p-results-$d-page" html results --competition "$c" --date "$d" --format page
    out_file "$p-results-$d-pdf" pdf results --competition "$c" --date "$d" --format pdf
  done
  for w in schedule crosstable form; do
    run "$p-$w" "$w" --competition "$c"
    out_file "$p-$w-page" html "$w" --competition "$c" --format page
    out_file "$p-$w-pdf" pdf "$w" --competition "$c" --format pdf
  done
  if [ -n "$team" ]; then
    run "$p-team" team --competition "$c" --team "$team"
    out_file "$p-team-page" html team --competition "$c" --team "$team" --format page
    out_file "$p-team-pdf" pdf team --competition "$c" --team "$team" --format pdf
  fi
  for w in positions points; do
    for e in svg png pdf csv; do out_file "$p-chart-$w-$e" "$e" chart --competition "$c" --what "$w"; done
  done
  for w in teams matches table; do
    out_file "$p-export-$w-csv" csv export --competition "$c" --what "$w" --format csv
    out_file "$p-export-$w-xlsx" xlsx export --competition "$c" --what "$w" --format xlsx
  done
  run "$p-tiebreak" tiebreak --competition "$c"
done
echo "snapshot: $(ls "$out" | wc -l) files in $out"
