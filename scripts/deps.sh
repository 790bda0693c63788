#!/usr/bin/env bash
# Installs the Debian packages quelt needs to build, test and run, when some are
# missing. As root it runs apt-get; otherwise it prints the line to run.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libfontconfig-dev fontconfig fonts-wqy-microhei
  libjpeg-dev libpugixml-dev zlib1g-dev nlohmann-json3-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)
# The developer tools the test command uses: the fuzzers' compiler and the
# format check.
if [ "${QUELT_WITH_FUZZ:-0}" = 1 ]; then
  packages+=(clang libclang-rt-14-dev clang-format)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  $line
else
  echo "quelt needs these Debian packages. Run as root:" >&2
  echo "  apt-get update && $line" >&2
  exit 1
fi
