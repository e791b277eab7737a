#!/usr/bin/env bash
# Builds the Debian package from a clean Release build: dist/ligovka_<version>_<arch>.deb.
# Only the two programs and the packaging files are built, not the tests; the build stays in
# build-package/, apart from the Debug build that test.sh runs the tests in. A target's sources
# are compiled in batches (a unity build), as in the test build.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ligovka_install_deps

# Debian's own compiler and linker flags, hardening included, as a Debian build would use;
# less -g, since the package's programs are stripped anyway (CPACK_STRIP_FILES) and the debug
# information only costs compile and link time. Debian's -O2 stands: Release's own -O3 is
# dropped below.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS

rm -rf build-package
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
  -DCMAKE_INSTALL_PREFIX=/usr -DLIGOVKA_WERROR=ON -DLIGOVKA_BENCH=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
  -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=16 >/dev/null
cmake --build build-package -j"$(nproc)" --target ligovka ligovka-admin ligovka_packaging
(cd build-package && cpack -G DEB -B "$PWD/cpack" >/dev/null)
mkdir -p dist
rm -f dist/ligovka_*.deb
cp build-package/cpack/ligovka_*.deb dist/
ls dist/ligovka_*.deb
