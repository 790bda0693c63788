#!/usr/bin/env bash
# Checks that the C++ lines changed since BASE follow .clang-format.
# Usage: scripts/format-check.sh [BASE] [--fix]
# BASE defaults to the commit that brought in .clang-format, so every line
# written since the house style was set down is checked, and nothing older.
# With --fix the changed lines are reformatted in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
base=""
for a in "$@"; do
  case "$a" in
    --fix) fix=1 ;;
    *) base="$a" ;;
  esac
done

diff_tool=$(command -v clang-format-diff-14 || command -v clang-format-diff || true)
if [ -z "$diff_tool" ]; then
  echo "format check: clang-format-diff is missing (Debian package clang-format)" >&2
  exit 1
fi

if [ -z "$base" ]; then
  base=$(git log --diff-filter=A --format=%H -- .clang-format | tail -n 1)
fi
if [ -z "$base" ] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  # A shallow clone without the commit: check what the newest commit changed.
  base="HEAD~1"
fi

changes=$(git diff -U0 --no-color "$base" -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' \
  'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if [ -z "$changes" ]; then
  echo "format check: no C++ lines changed since $(git rev-parse --short "$base")"
  exit 0
fi
if [ "$fix" = 1 ]; then
  printf '%s\n' "$changes" | "$diff_tool" -p1 -i
  echo "format check: changed lines reformatted"
  exit 0
fi
out=$(printf '%s\n' "$changes" | "$diff_tool" -p1)
if [ -n "$out" ]; then
  printf '%s\n' "$out"
  echo "format check: the lines above do not follow .clang-format; scripts/format-check.sh --fix reformats them" >&2
  exit 1
fi
echo "format check: every C++ line changed since $(git rev-parse --short "$base") follows .clang-format"
