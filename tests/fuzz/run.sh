#!/usr/bin/env bash
# Builds the save text fuzz target with libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer straight from the sources it needs, then runs it.
# Usage: tests/fuzz/run.sh [seconds]   (default 60)
# The growing corpus is kept in build/fuzz/corpus-savetext; the seeds in
# tests/fuzz/corpus/savetext are only read.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds="${1:-60}"
out="${QUELT_FUZZ_DIR:-$root/build/fuzz}"
cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}"

mkdir -p "$out/corpus-savetext"
"$cxx" -std=c++20 -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -Wall -Wextra -I"$root/src" \
  "$here/savetext_fuzz.cpp" \
  "$root/src/core/SaveText.cpp" "$root/src/core/Value.cpp" "$root/src/engine/Log.cpp" \
  -o "$out/savetext_fuzz"

"$out/savetext_fuzz" -max_total_time="$seconds" -max_len=8192 -print_final_stats=1 \
  -dict="$here/savetext.dict" \
  "$out/corpus-savetext" "$here/corpus/savetext"
