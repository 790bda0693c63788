#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer straight from the sources each needs, then
# runs them.
#
# Usage: tests/fuzz/run.sh [seconds] [target...]   each target for that long (default 60)
#        tests/fuzz/run.sh --runs N [target...]    each target for N executions (CI)
# Targets: savetext battlescript storyscript layout datatable (default: all).
# QUELT_FUZZ_JOBS=J runs J fuzzing processes side by side on one corpus; with
# --runs N each runs N / J executions (their logs: build/fuzz/fuzz-<k>.log).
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
jobs="${QUELT_FUZZ_JOBS:-1}"
if [ "$jobs" -gt 1 ]; then
  if [[ "${limit[0]}" == -runs=* ]]; then limit=(-runs=$(( (${limit[0]#-runs=} + jobs - 1) / jobs ))); fi
  limit+=(-jobs="$jobs" -workers="$jobs")
fi
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(savetext battlescript storyscript layout datatable)
for t in "${targets[@]}"; do
  case "$t" in
    savetext | battlescript | storyscript | layout | datatable) ;;
    *) echo "unknown fuzz target '$t'" >&2; exit 2 ;;
  esac
done
out="${QUELT_FUZZ_DIR:-$root/build/fuzz}"
cxx="${CXX_FUZZ:-$(command -v clang++-14 || command -v clang++)}"
data="$root/res/quelt/data"

# The files of the data-table target's seeds, in the order of kFiles in
# datatable_fuzz.cpp: each seed is the table's index byte, then its file.
tables=(army.json army_mapping.json aa.json general_action.json general.json profession.json tianfu.json
        item.json equip.json shop_items.json status.json status_mapping.json magic.json magic_mapping.json
        range.json map_tile.json big_attack.json campaign/bingzhong_cost.json campaign/bisha.json
        campaign/chengchi.json campaign/chengchi_near.json campaign/chengchi_army.json campaign/skill.json
        campaign/zhuangbei.json campaign/rosters.json)

# The sources of a target, its harness first.
sources() {
  local engine=(src/engine/Log.cpp src/engine/InputLimits.cpp src/engine/FileUtils.cpp)
  local script=(src/storybattle/BattleScript.cpp src/storybattle/ScriptCatalog.cpp src/battlemap/PkWords.cpp src/rules/DataFile.cpp src/core/Value.cpp
                "${engine[@]}")
  echo "tests/fuzz/${1}_fuzz.cpp"
  case "$1" in
    savetext) echo src/core/SaveText.cpp src/core/Value.cpp src/engine/Log.cpp ;;
    battlescript) echo "${script[@]}" ;;
    storyscript) echo src/storyscene/RPlotScript.cpp src/storyscene/RPlotConst.cpp "${script[@]}" ;;
    layout) echo src/engine/layout/LayoutDesc.cpp "${engine[@]}" ;;
    datatable) (cd "$root" && echo src/rules/*.cpp) ; echo "${engine[@]}" ;;
  esac
}
object() { echo "$out/obj/$(echo "$1" | tr / _).o"; }

# Every source the targets need, compiled once, several at a time. SDL's
# headers are only reached through engine headers; nothing of SDL is linked.
flags=(-std=c++20 -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -Wall -Wextra -I"$root/src" -I"$here" $(pkg-config --cflags sdl2))
mkdir -p "$out/obj"
all=()
for t in "${targets[@]}"; do all+=($(sources "$t")); done
par=$(nproc)
[ "$par" -gt 6 ] && par=6
pids=()
while read -r src; do
  "$cxx" "${flags[@]}" -c "$root/$src" -o "$(object "$src")" &
  pids+=($!)
  if [ ${#pids[@]} -ge "$par" ]; then
    wait "${pids[0]}"
    pids=("${pids[@]:1}")
  fi
done < <(printf '%s\n' "${all[@]}" | sort -u)
for p in "${pids[@]}"; do wait "$p"; done

for t in "${targets[@]}"; do
  objects=()
  for src in $(sources "$t"); do objects+=("$(object "$src")"); done
  "$cxx" -fsanitize=fuzzer,address,undefined "${objects[@]}" -o "$out/${t}_fuzz"
  case "$t" in
    savetext) seeds=("$here/corpus/savetext"); args=(-max_len=8192 -dict="$here/savetext.dict") ;;
    battlescript) seeds=("$data/plots"); args=(-max_len=16384 -dict="$here/script.dict") ;;
    storyscript) seeds=("$data/rplots"); args=(-max_len=65536 -dict="$here/script.dict") ;;
    layout) seeds=("$root/res/quelt/ui"); args=(-max_len=32768) ;;
    datatable)
      mkdir -p "$out/seeds-datatable"
      for i in "${!tables[@]}"; do
        { printf "\\x$(printf %02x "$i")"; cat "$data/${tables[$i]}"; } >"$out/seeds-datatable/$i"
      done
      seeds=("$out/seeds-datatable"); args=(-max_len=81920) ;;
  esac
  mkdir -p "$out/corpus-$t"
  echo "== $t"
  (cd "$out" && "./${t}_fuzz" "${limit[@]}" -print_final_stats=1 "${args[@]}" "corpus-$t" "${seeds[@]}")
done
