#!/usr/bin/env bash
# Makes the FLAC, Ogg FLAC, Ogg Vorbis and Opus files under tests/fixtures/tags/ that the tag
# reader's tests read, with the pictures tools/make_tag_fixtures.sh made (cover.jpg, cover.png).
# For developers only: the tests use the committed files. Needs flac, vorbis-tools, opus-tools,
# ffmpeg, sox and python3 (scripts/setup.sh installs them). Prints each file's duration and title
# as ffprobe reports them, for the tables in tests/library/TagReaderTest.cpp.
set -euo pipefail

out="$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/tags"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
# Without dither, so that a quiet tone or silence compresses to a few bytes a frame.
tone() { sox -D -n -r "$1" -c "$2" -b "$3" "$4" synth "$5" sine 440 vol "$6"; }

tone 8000 1 16 t8k.wav 2.3 0.01
tone 44100 2 16 silence44k.wav 61.5 0
tone 96000 2 24 silence96k.wav 5.25 0
tone 44100 2 16 vorbis44k.wav 40.2 0
tone 8000 1 16 t8k_short.wav 1.7 0.01

clef=$'Tone \U0001D11E Clef'
note=$'Song \U0001F3B5 \u00e9'

# FLAC: all the texts, a back cover before the front cover, a seek table and padding behind the
# pictures, as the flac tool lays them out.
flac -s -f --best --padding=512 -T "TITLE=$clef" -T "ARTIST=FLAC Artist" -T "ALBUM=FLAC Album" \
  -T "TRACKNUMBER=3/12" -T "GENRE=Ambient" -T "DATE=2011-02-03" -T "COMMENT=FLAC Comment" \
  --picture="4|image/png|Back||$out/cover.png" --picture="3|image/jpeg|Front||$out/cover.jpg" \
  -o "$out/tagged.flac" t8k.wav
# Long, silent, in large blocks; only a title and a picture that is not a cover; an ID3v2 tag is
# put in front of it below.
flac -s -f --best --lax -b 16384 --no-padding -T "TITLE=FLAC After ID3" \
  --picture="0|image/png|Other||$out/cover.png" -o flac_plain.flac silence44k.wav
# 96 kHz, 24 bits, no tags beyond the encoder's vendor string.
flac -s -f --best --lax -b 16384 --no-padding -o "$out/hires.flac" silence96k.wav
# FLAC in an Ogg stream.
flac -s -f --ogg --best --no-padding -T "TITLE=Ogg FLAC Title" -T "TRACKNUMBER=9" \
  -o "$out/ogg_flac.oga" t8k_short.wav

# Ogg Vorbis: the texts with a front cover as METADATA_BLOCK_PICTURE; its comment header is spread
# over several pages below.
oggenc -Q -q -1 -t "$clef" -a "Vorbis Artist" -l "Vorbis Album" -N "3/12" -G "Chamber" \
  -d "1999-12-31" -c "COMMENT=Vorbis Comment" -o tagged_onepage.ogg t8k.wav
oggenc -Q -q -1 -o "$out/long.ogg" vorbis44k.wav

# Opus, from opus-tools (input rate 8000 Hz kept in the header) and from ffmpeg's muxer.
opusenc --quiet --bitrate 6 --title "$note" --artist "Opus Artist" --album "Opus Album" \
  --comment "TRACKNUMBER=5/7" --genre "Drone" --date "2020" --picture "3||Front||$out/cover.jpg" \
  t8k.wav "$out/tagged.opus"
ff -f lavfi -i anullsrc=r=48000:cl=stereo -t 12.4 -c:a libopus -b:a 6k -frame_duration 60 \
  -metadata title="FFmpeg Opus" -metadata track="2" "$out/ffmpeg.opus"

cat > fixtures.py <<'PY'
import base64, struct, sys

def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

# FLAC behind an ID3v2.4 tag with a title of its own and padding.
def id3_in_front(flac, target):
    title = b"\3ID3 Title"
    body = b"TIT2" + syncsafe(len(title)) + b"\0\0" + title + b"\0" * 100
    tag = b"ID3\4\0\0" + syncsafe(len(body)) + body
    open(target, "wb").write(tag + open(flac, "rb").read())

# A FLAC picture block as METADATA_BLOCK_PICTURE carries it (numbers big-endian), base64-encoded in
# a comment line for vorbiscomment.
def picture_comment(kind, mime, description, picture, target):
    data = open(picture, "rb").read()
    block = (struct.pack(">II", kind, len(mime)) + mime.encode() + struct.pack(">I", len(description)) +
             description.encode() + struct.pack(">IIIII", 16, 16, 24, 0, len(data)) + data)
    open(target, "w").write("METADATA_BLOCK_PICTURE=" + base64.b64encode(block).decode() + "\n")

# Ogg pages: the checksum is CRC-32 with polynomial 0x04C11DB7, not reflected, over the page with
# its checksum field zeroed.
TABLE = []
for i in range(256):
    c = i << 24
    for _ in range(8):
        c = ((c << 1) ^ 0x04C11DB7) if c & 0x80000000 else c << 1
    TABLE.append(c & 0xFFFFFFFF)

def crc(data):
    c = 0
    for b in data:
        c = ((c << 8) ^ TABLE[((c >> 24) ^ b) & 0xFF]) & 0xFFFFFFFF
    return c

def pages(data):
    at = 0
    while at < len(data):
        assert data[at:at + 4] == b"OggS"
        flags, granule, serial, seq = struct.unpack_from("<BqII", data, at + 5)
        count = data[at + 26]
        lacing = list(data[at + 27:at + 27 + count])
        start = at + 27 + count
        yield dict(flags=flags, granule=granule, serial=serial, seq=seq, lacing=lacing,
                   body=data[start:start + sum(lacing)])
        at = start + sum(lacing)

def page_bytes(p):
    raw = (b"OggS\0" + struct.pack("<BqIII", p["flags"], p["granule"], p["serial"], p["seq"], 0) +
           bytes([len(p["lacing"])]) + bytes(p["lacing"]) + p["body"])
    return raw[:22] + struct.pack("<I", crc(raw)) + raw[26:]

# Spreads the header packets after the first page over pages of at most `per_page` segments; the
# audio pages keep their contents and are renumbered.
def respread(source, target, per_page):
    all_pages = list(pages(open(source, "rb").read()))
    first_audio = next(i for i, p in enumerate(all_pages) if i > 0 and p["granule"] != 0)
    segments = []
    for p in all_pages[1:first_audio]:
        at = 0
        for l in p["lacing"]:
            segments.append((l, p["body"][at:at + l]))
            at += l
    spread, continued = [all_pages[0]], False
    for i in range(0, len(segments), per_page):
        chunk = segments[i:i + per_page]
        ends_packet = any(l < 255 for l, _ in chunk)
        spread.append(dict(flags=1 if continued else 0, granule=0 if ends_packet else -1,
                           serial=all_pages[0]["serial"], seq=0, lacing=[l for l, _ in chunk],
                           body=b"".join(b for _, b in chunk)))
        continued = chunk[-1][0] == 255
    spread += all_pages[first_audio:]
    for seq, p in enumerate(spread):
        p["seq"] = seq
    open(target, "wb").write(b"".join(page_bytes(p) for p in spread))

command = sys.argv[1]
if command == "id3":
    id3_in_front(sys.argv[2], sys.argv[3])
elif command == "picture":
    picture_comment(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6])
elif command == "respread":
    respread(sys.argv[2], sys.argv[3], int(sys.argv[4]))
PY

python3 fixtures.py id3 flac_plain.flac "$out/id3v2.flac"
python3 fixtures.py picture 3 image/jpeg Front "$out/cover.jpg" picture.txt
vorbiscomment -a -c picture.txt tagged_onepage.ogg tagged_pictured.ogg
# The comment header, with the picture in it, runs over pages of at most two segments (510 bytes).
python3 fixtures.py respread tagged_pictured.ogg "$out/tagged.ogg" 2

for f in "$out"/*.flac "$out"/*.oga "$out"/*.ogg "$out"/*.opus; do
  printf '%-16s %6s bytes  %10s s  %s\n' "$(basename "$f")" "$(stat -c %s "$f")" \
    "$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$f")" \
    "$(ffprobe -v error -show_entries format_tags=title:stream_tags=title -of csv=p=0 "$f" | tr -d '\n')"
done
