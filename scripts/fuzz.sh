#!/bin/sh
# Builds the fuzz targets with clang and runs one of them.
#   scripts/fuzz.sh READER [SECONDS]   e.g. scripts/fuzz.sh dbf 3600
# The target is fuzz_READER; it starts from fuzz/corpus/READER and keeps what it finds in
# build-fuzz/corpus-READER (crashes go to build-fuzz/artifacts-READER/).
set -eu
cd "$(dirname "$0")/.."
reader="$1"
seconds="${2:-60}"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOVARIX_FUZZ=ON \
  -DTOVARIX_TESTS=OFF -DTOVARIX_BENCH=OFF
cmake --build build-fuzz -j"$(nproc)" --target "fuzz_$reader"
mkdir -p "build-fuzz/corpus-$reader" "build-fuzz/artifacts-$reader"
QT_QPA_PLATFORM=offscreen "build-fuzz/fuzz_$reader" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="build-fuzz/artifacts-$reader/" "build-fuzz/corpus-$reader" "fuzz/corpus/$reader"
