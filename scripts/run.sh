#!/bin/sh
# Installs what is needed, builds, and starts Tovarix (portable: the embedded database in build/Data).
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh
exec ./build/tovarix "$@"
