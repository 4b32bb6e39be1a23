#!/usr/bin/env bash
# Makes the demo library under demo/: three artists, four albums of short tunes synthesised with sox,
# tagged, some with the cover embedded in the songs and some with a cover file beside them.
# For developers only: the program and the tests use the committed files. Needs sox, lame, ffmpeg
# with libfreetype and the DejaVu fonts (apt-get install -y sox lame ffmpeg fonts-dejavu-core).
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/demo"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
rm -rf "$out"
mkdir -p "$out"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }

# cover FILE TITLE COLOUR1 COLOUR2: a 240x240 JPEG, a diagonal gradient with a band and the title.
cover() {
  ff -f lavfi -i "gradients=s=240x240:c0=$3:c1=$4:x0=0:y0=0:x1=240:y1=240:nb_colors=2:d=1" -frames:v 1 \
    -vf "drawbox=x=0:y=150:w=240:h=50:color=black@0.45:t=fill,drawtext=fontfile=$font:text='$2':fontcolor=white:fontsize=22:x=(w-tw)/2:y=164" \
    -q:v 5 "$1"
}

# tune WAV INSTRUMENT NOTE...: one note after another, each a quarter second (a note written
# NOTE/2 lasts half a second), over a quiet drone on the first note.
tune() {
  local wav=$1 instrument=$2
  shift 2
  local chain=() first="" length=0
  for spec in "$@"; do
    local note=${spec%/*} beats=0.25
    [[ $spec == */2 ]] && beats=0.5
    [[ -z $first ]] && first=$note
    chain+=(synth "$beats" "$instrument" "$note" :)
    length=$(echo "$length + $beats" | bc)
  done
  unset 'chain[${#chain[@]}-1]'
  sox -n -r 22050 -c 1 -b 16 "$work/melody.wav" "${chain[@]}"
  sox -n -r 22050 -c 1 -b 16 "$work/drone.wav" synth "$length" sine "${first%[0-9]}2" vol 0.15 fade 0.2 "$length" 0.4
  # Twice through, so that a song lasts long enough to watch it play.
  sox -m "$work/melody.wav" "$work/drone.wav" "$wav" repeat 1 norm -3 fade 0 -0 0.3
}

# mp3 WAV OUT TITLE ARTIST ALBUM TRACK [COVER]: a tagged MP3, the cover embedded when given.
mp3() {
  local picture=()
  [[ $# -ge 7 ]] && picture=(--ti "$7")
  lame --quiet -b 32 -m m --id3v2-only --tt "$3" --ta "$4" --tl "$5" --tn "$6" --ty 2009 --tg "Electronic" \
    "${picture[@]}" "$1" "$2"
}

# m4a WAV OUT TITLE ARTIST ALBUM TRACK COVER: AAC in MP4 with the cover as its "covr" item.
m4a() {
  ff -i "$1" -i "$7" -map 0:a -map 1:v -c:a aac -b:a 32k -c:v copy -disposition:v attached_pic \
    -metadata title="$3" -metadata artist="$4" -metadata album="$5" -metadata track="$6" -metadata date=2009 "$2"
}

# Aurora Tones / First Light: covers embedded in every song.
album="$out/Aurora Tones/First Light"
mkdir -p "$album"
cover "$work/first.jpg" "First Light" "#f6d365" "#fd7043"
tune "$work/1.wav" pluck C4 E4 G4 C5/2 G4 E4 C4/2 D4 F4 A4/2 G4/2
tune "$work/2.wav" pluck E4 E4 G4/2 A4 G4 E4/2 D4 C4 D4 E4/2 C4/2
tune "$work/3.wav" pluck G4 A4 B4 D5/2 B4 A4 G4/2 E4 G4 A4/2 G4/2
mp3 "$work/1.wav" "$album/01 Dawn.mp3" "Dawn" "Aurora Tones" "First Light" 1 "$work/first.jpg"
mp3 "$work/2.wav" "$album/02 Morning Bell.mp3" "Morning Bell" "Aurora Tones" "First Light" 2 "$work/first.jpg"
mp3 "$work/3.wav" "$album/03 Sunrise Walk.mp3" "Sunrise Walk" "Aurora Tones" "First Light" 3 "$work/first.jpg"

# Aurora Tones / Night Songs: a cover file beside the songs.
album="$out/Aurora Tones/Night Songs"
mkdir -p "$album"
cover "$album/folder.jpg" "Night Songs" "#0f2027" "#2c5364"
tune "$work/1.wav" sine A3 C4 E4/2 A4/2 G4 E4 C4/2 D4 E4 A3/2
tune "$work/2.wav" sine E4 D4 C4/2 B3 C4 D4/2 E4 G4 E4/2 A3/2
mp3 "$work/1.wav" "$album/01 Moonlit.mp3" "Moonlit" "Aurora Tones" "Night Songs" 1
mp3 "$work/2.wav" "$album/02 Starfield.mp3" "Starfield" "Aurora Tones" "Night Songs" 2

# The Square Waves / Chiptune Garden: cover.jpg beside the songs, one song without tags.
album="$out/The Square Waves/Chiptune Garden"
mkdir -p "$album"
cover "$album/cover.jpg" "Chiptune Garden" "#11998e" "#38ef7d"
tune "$work/1.wav" square C5 G4 E5 C5 G5/2 E5 C5 D5 B4 G4/2 C5/2
tune "$work/2.wav" square A4 A4 E5 E5 F5 F5 E5/2 D5 D5 C5 C5 A4/2
tune "$work/3.wav" square E5 G5 E5 C5 D5 B4 G4/2 C5 E5 G5/2 C6/2
mp3 "$work/1.wav" "$album/01 Sprout.mp3" "Sprout" "The Square Waves" "Chiptune Garden" 1
mp3 "$work/2.wav" "$album/02 Eight Bit Bloom.mp3" "Eight Bit Bloom" "The Square Waves" "Chiptune Garden" 2
lame --quiet -b 32 -m m "$work/3.wav" "$album/03 Untagged Weeds.mp3"

# Sine Quartet / Études: AAC in MP4 with embedded covers and names beyond ASCII.
album="$out/Sine Quartet/Études"
mkdir -p "$album"
cover "$work/etudes.jpg" "Etudes" "#8e2de2" "#4a00e0"
tune "$work/1.wav" sine C4 D4 E4 F4 G4/2 A4 G4 F4 E4 D4/2 C4/2
tune "$work/2.wav" pluck F4 A4 C5/2 A4 F4/2 G4 B4 D5/2 C5/2
m4a "$work/1.wav" "$album/01 Étude in C.m4a" "Étude in C" "Sine Quartet" "Études" 1 "$work/etudes.jpg"
m4a "$work/2.wav" "$album/02 Fugue für Sinus.m4a" "Fugue für Sinus" "Sine Quartet" "Études" 2 "$work/etudes.jpg"

du -sh "$out"
find "$out" -type f | sort
