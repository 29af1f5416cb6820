#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its asset generator
# need. Idempotent: quiet when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libx11-dev libgl-dev libgl1-mesa-dri libopenal-dev
  libpng-dev zlib1g-dev libfreetype-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils
  fonts-dejavu-core fonts-dejavu-extra fonts-liberation2 fonts-freefont-ttf
  fonts-open-sans fonts-play fonts-comfortaa
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
