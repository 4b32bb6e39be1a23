#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Mivo needs.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

packages=(
  # toolchain and test frameworks
  build-essential cmake pkg-config make git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # platform layer back ends
  libsdl2-dev
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
  gstreamer1.0-plugins-ugly gstreamer1.0-libav gstreamer1.0-tools
  gstreamer1.0-alsa gstreamer1.0-pulseaudio
  libfaad-dev
  libspng-dev libturbojpeg0-dev
  libpango1.0-dev libcairo2-dev fontconfig fonts-dejavu-core fonts-wine fonts-wqy-microhei
  libegl-dev libgles-dev libegl1 libgles1 libgl1-mesa-dri libegl-mesa0
  # tests, screenshots and benchmarks
  xvfb x11-utils imagemagick libtag1-dev gstreamer1.0-plugins-base-apps
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
