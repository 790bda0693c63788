#!/usr/bin/env bash
# Builds quelt with its tests and benchmarks and runs every test.
# Usage: scripts/test.sh [release|debug|asan]   (default: release)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-release}"
QUELT_WITH_FUZZ=1 scripts/deps.sh
cmake --preset "$preset" -DQUELT_BUILD_TESTS=ON -DQUELT_WERROR="${QUELT_WERROR:-OFF}" >/dev/null
cmake --build --preset "$preset"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --preset "$preset"
