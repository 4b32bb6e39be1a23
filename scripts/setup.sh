#!/usr/bin/env bash
# Installs the Debian packages Mivo needs: `setup.sh run` what building and running it need,
# `setup.sh test` (the default) that and what the tests, benchmarks and fuzzing need.
# Idempotent: when everything is present it only asks dpkg and returns.
set -euo pipefail

purpose="${1:-test}"

run_packages=(
  # toolchain
  build-essential cmake pkg-config make git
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
  # D-Bus through GIO (the system services, the MPRIS plug-in); the sound server through libpulse
  libglib2.0-dev libpulse-dev
  # the touch screen and keys of a console without a display server (the kernel's input devices)
  libevdev-dev
)

test_packages=(
  # test frameworks, sanitizers' runtimes and fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  # screenshots of a real window, picture checks, the tag benchmark's peer, the player benchmark's peer
  xvfb x11-utils imagemagick libtag1-dev gstreamer1.0-plugins-base-apps
  # the installed files' checks
  desktop-file-utils appstream man-db
  # the encoders that make the FLAC, Ogg Vorbis and Opus tag fixtures (tools/make_flac_ogg_fixtures.sh)
  flac vorbis-tools opus-tools ffmpeg sox
  # the sound-output tests' view of a sound server
  pulseaudio-utils
  # private D-Bus buses with mock system services (ModemManager, BlueZ, NetworkManager, UPower)
  dbus python3-dbusmock
  # the MPRIS plug-in's end-to-end test: a private session bus, playerctl, busctl
  dbus-daemon playerctl systemd
)

# A private PulseAudio server for the sound-output tests (they are skipped without it). Not beside
# PipeWire's PulseAudio service, whose socket the two would fight over at the next login.
if ! dpkg-query -W -f='${Status}' pipewire-pulse 2>/dev/null | grep -q 'install ok installed'; then
  test_packages+=(pulseaudio)
fi

case "$purpose" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: setup.sh [run|test]" >&2; exit 2 ;;
esac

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
