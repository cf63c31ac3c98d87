#!/bin/sh
# Builds the Debian package build/tovarix_<version>_amd64.deb from the build in ./build (the one the
# tests ran on; cpack installs it into the package stripped of its debugging data).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
cd build
cpack -G DEB
ls "$PWD"/tovarix_*_amd64.deb
