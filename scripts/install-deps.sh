#!/usr/bin/env bash
# Installs the Debian packages the project needs, but only those missing.
# apt-get update runs only when something has to be installed.
set -euo pipefail

PACKAGES=(
  cmake g++ make pkg-config
  libsdl2-dev zlib1g-dev libfreetype-dev
  libvorbis-dev libogg-dev
  libturbojpeg0-dev libopenmpt-dev
  libcurl4-openssl-dev libssl-dev
  fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
