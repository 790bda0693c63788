#!/usr/bin/env bash
# Builds quelt (release) and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release -DQUELT_BUILD_TESTS=OFF -DQUELT_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release --target quelt
exec build/release/quelt "$@"
