#!/usr/bin/env bash
# Starts the player on the given music folder; without one, on the user's music folder, and when that
# is missing or holds no music, on a copy of the demo library (a copy, because the player writes its
# caches and covers into album folders and the repository's demo/ should stay as committed).
set -euo pipefail
cd "$(dirname "$0")/.."
music="${1:-}"
shift || true

has_music() {
  [ -d "$1" ] && find "$1" -type f \( -iname '*.mp3' -o -iname '*.m4a' -o -iname '*.wav' -o -iname '*.aac' \
    -o -iname '*.mp2' -o -iname '*.mp4' -o -iname '*.wma' -o -iname '*.3gp' \) -print -quit | grep -q .
}

if [ -z "$music" ]; then
  music="$(xdg-user-dir MUSIC 2>/dev/null || true)"
  [ -n "$music" ] && [ "$music" != "$HOME" ] || music="$HOME/Music"
  if ! has_music "$music"; then
    music="build/demo-library"
    if [ ! -d "$music" ]; then
      mkdir -p "$music"
      cp -r demo/. "$music/"
    fi
    echo "run: no music in your music folder; playing the demo library ($music)"
  fi
fi
# The install step of the build tree: the player's own plug-in (MPRIS) registered for this user.
./build/mivo -RegServer || echo "run: could not register the MPRIS plug-in"
exec ./build/mivo "$@" "$music"
