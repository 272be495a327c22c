#!/usr/bin/env bash
# Builds the Debian package nubo3_<version>_<arch>.deb into ./build/package.
# Install it with: sudo apt install ./build/package/nubo3_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

# only what the package holds (installing does not build the tests)
scripts/build.sh nubo3 siapedit templates package_docs icons
mkdir -p build/package
(cd build && cpack -G DEB -B package)
rm -rf build/package/_CPack_Packages
ls build/package/*.deb
