#!/usr/bin/env bash
# Builds Ligovka and starts it. On the first run it creates a demo database.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ligovka_install_deps qt6-qpa-plugins

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLIGOVKA_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ligovka ligovka-admin

if [ ! -f build/Rurudi.mdb ]; then
  build/ligovka-admin create --demo --folder build
fi
exec build/ligovka "$@"
