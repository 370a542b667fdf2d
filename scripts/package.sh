#!/usr/bin/env bash
# Builds the Debian package into build/ (quelto_<version>_<arch>.deb):
#   sudo apt install ./build/quelto_*.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
scripts/build.sh --target quelto quelto-admin >/dev/null
cd build
cpack -G DEB >/dev/null
ls -1 "$top"/build/quelto_*.deb
