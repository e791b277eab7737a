#!/usr/bin/env bash
# Checks the package that scripts/package.sh left in dist/: its name and dependencies, the
# desktop entry and the AppStream file as installed, lintian, and a first and a second start of
# the installed program in a fresh home: in process under the offscreen platform, and the
# installed program file itself under Xvfb. Argument: the Debug build folder that holds
# test_app_firststart.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}

version=$(sed -n 's/^project(Ligovka VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb=dist/ligovka_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "check-package: $deb is missing; run scripts/package.sh" >&2; exit 1; }

root=$(mktemp -d)
home=$(mktemp -d)
xhome=$(mktemp -d)
trap 'rm -rf "$root" "$home" "$xhome"' EXIT
dpkg-deb -x "$deb" "$root"

echo "-- Dependencies"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
for p in qt6-translations-l10n qt6-qpa-plugins fonts-liberation2 fonts-dejavu-core libqt6widgets6 libsqlcipher; do
  [[ "$depends" == *"$p"* ]] || { echo "check-package: Depends lacks $p" >&2; exit 1; }
done

echo "-- Installed files"
for f in usr/bin/ligovka usr/bin/ligovka-admin \
  usr/share/applications/sk.ligovka.Ligovka.desktop \
  usr/share/metainfo/sk.ligovka.Ligovka.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/sk.ligovka.Ligovka.svg \
  usr/share/man/man1/ligovka-admin.1.gz usr/share/man/man1/ligovka.1.gz; do
  [ -f "$root/$f" ] || { echo "check-package: $f is missing" >&2; exit 1; }
done
for size in 48 128 256; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/sk.ligovka.Ligovka.png
  file "$png" | grep -q "PNG image data, $size x $size," || { echo "check-package: $png is not ${size}px" >&2; exit 1; }
done
desktop-file-validate "$root/usr/share/applications/sk.ligovka.Ligovka.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/sk.ligovka.Ligovka.metainfo.xml"

echo "-- lintian"
lintian --fail-on error "$deb"

echo "-- First and second start of the installed program"
HOME=$home XDG_DATA_HOME=$home/.local/share LIGOVKA_INSTALLED_TREE=$root QT_QPA_PLATFORM=offscreen \
  LC_ALL=C.UTF-8 "$build/test_app_firststart"
# The same with the installed program file itself, driven through the X server as a user would
# (on the X platform, whatever test.sh chose for the tests).
HOME=$xhome XDG_DATA_HOME=$xhome/.local/share LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb \
  xvfb-run -a scripts/first-start-x11.sh "$root/usr/bin/ligovka"
echo "Package: ok"
