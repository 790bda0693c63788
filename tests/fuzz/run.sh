#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer straight from the sources each needs, then
# runs them.
#
# Usage: tests/fuzz/run.sh [seconds] [target...]   each target for that long (default 60)
#        tests/fuzz/run.sh --runs N [target...]    each target for N executions (CI)
# Targets: savetext battlescript storyscript layout datatable (default: all).
#
# Each target's growing corpus is kept in build/fuzz/corpus-<target>; its
# seeds (tests/fuzz/corpus/<target>, and the shipped files it reads) are only
# read. A finding is written to build/fuzz/crash-* and stops the run.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
limit=(-max_total_time=60)
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="$2")
  shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1")
  shift
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(savetext battlescript storyscript layout datatable)
out="${QUELT_FUZZ_DIR:-$root/build/fuzz}"
cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}"
data="$root/res/quelt/data"

engine=("$root/src/engine/Log.cpp" "$root/src/engine/InputLimits.cpp" "$root/src/engine/FileUtils.cpp")
script=("$root/src/story/BattleScript.cpp" "$root/src/battlemap/PkWords.cpp" "$root/src/rules/DataFile.cpp"
        "$root/src/core/Value.cpp" "${engine[@]}")

# The files of the data-table target's seeds, in the order of kFiles in
# datatable_fuzz.cpp: each seed is the table's index byte, then its file.
tables=(army.json army_mapping.json aa.json general_action.json general.json profession.json tianfu.json
        item.json equip.json shop_items.json status.json status_mapping.json magic.json magic_mapping.json
        range.json map_tile.json big_attack.json campaign/bingzhong_cost.json campaign/bisha.json
        campaign/chengchi.json campaign/chengchi_near.json campaign/chengchi_army.json campaign/skill.json
        campaign/zhuangbei.json campaign/rosters.json)

flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -Wall -Wextra -I"$root/src" -I"$here")
# SDL's headers are only reached through engine headers; nothing of SDL is linked.
read -r -a sdl <<<"$(pkg-config --cflags sdl2)"
mkdir -p "$out/obj"

# Compiles each source once per run, even when several targets share it.
object() {
  local obj
  obj="$out/obj/$(realpath --relative-to="$root" "$1" | tr / _).o"
  if [ -z "${compiled[$obj]:-}" ]; then
    "$cxx" "${flags[@]}" "${sdl[@]}" -c "$1" -o "$obj"
    compiled[$obj]=1
  fi
  objects+=("$obj")
}
declare -A compiled
build() {
  local name="$1" src
  shift
  objects=()
  for src in "$here/${name}_fuzz.cpp" "$@"; do object "$src"; done
  "$cxx" -fsanitize=fuzzer,address,undefined "${objects[@]}" -o "$out/${name}_fuzz"
}

for t in "${targets[@]}"; do
  seeds=()
  args=()
  case "$t" in
    savetext)
      build savetext "$root/src/core/SaveText.cpp" "$root/src/core/Value.cpp" "$root/src/engine/Log.cpp"
      seeds=("$here/corpus/savetext")
      args=(-max_len=8192 -dict="$here/savetext.dict") ;;
    battlescript)
      build battlescript "${script[@]}"
      seeds=("$data/plots")
      args=(-max_len=16384 -dict="$here/script.dict") ;;
    storyscript)
      build storyscript "$root/src/scenes/RPlotScript.cpp" "$root/src/scenes/RPlotConst.cpp" "${script[@]}"
      seeds=("$data/rplots")
      args=(-max_len=65536 -dict="$here/script.dict") ;;
    layout)
      build layout "$root/src/engine/layout/LayoutDesc.cpp" "${engine[@]}"
      seeds=("$root/res/quelt/ui")
      args=(-max_len=32768) ;;
    datatable)
      build datatable "$root"/src/rules/*.cpp "${engine[@]}"
      mkdir -p "$out/seeds-datatable"
      for i in "${!tables[@]}"; do
        { printf "\\x$(printf %02x "$i")"; cat "$data/${tables[$i]}"; } >"$out/seeds-datatable/$i"
      done
      seeds=("$out/seeds-datatable")
      args=(-max_len=81920) ;;
    *) echo "unknown fuzz target '$t'" >&2; exit 2 ;;
  esac
  mkdir -p "$out/corpus-$t"
  echo "== $t"
  (cd "$out" && "./${t}_fuzz" "${limit[@]}" -print_final_stats=1 "${args[@]}" "corpus-$t" "${seeds[@]}")
done
