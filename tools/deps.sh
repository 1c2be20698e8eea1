#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those already present.
# Usage: tools/deps.sh [extra-package ...]
set -euo pipefail
pkgs=(
  g++ cmake ninja-build pkg-config curl
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev libcurl4-openssl-dev libsqlite3-dev nlohmann-json3-dev
  libzip-dev zipcmp zipmerge ziptool libcpp-httplib-dev libssl-dev libpq-dev
  fonts-noto-cjk fonts-sil-andika
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev ffmpeg
  python3 espeak-ng fluidsynth fluid-soundfont-gm unicode-data
  "$@"
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
