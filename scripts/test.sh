#!/bin/sh
# Installs what is needed, builds, and runs every test (a Firebird server is started for the
# server tests and stopped afterwards).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 1200
