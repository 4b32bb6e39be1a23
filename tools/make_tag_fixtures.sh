#!/usr/bin/env bash
# Makes the small audio files under tests/fixtures/tags/ that the tag reader's tests read.
# For developers only: the tests use the committed files. Needs ffmpeg, ffprobe, lame, sox and
# python3 (apt-get install -y ffmpeg lame sox). Prints each file's duration as ffprobe reports it,
# for the table in tests/library/TagReaderTest.cpp. An argument names another folder to write to
# (to compare a new run with the committed files, or to add one file without touching the rest).
set -euo pipefail

out="${1:-$(cd "$(dirname "$0")/.." && pwd)/tests/fixtures/tags}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

ff() { ffmpeg -hide_banner -loglevel error -y "$@"; }
tone() { sox -n -r "$1" -c 1 -b 16 "$2" synth "$3" sine 440 vol 0.5; }
stereo_tone() { sox -n -r "$1" -c 2 -b 16 "$2" synth "$3" sine 440 sine 660 vol 0.5; }

tone 32000 t32k.wav 2.5
tone 22050 t22k.wav 2.5
tone 16000 t16k.wav 3.2
tone 11025 t11k.wav 2.7
tone 8000 t8k.wav 1.6
tone 44100 t44k.wav 2.2
tone 22050 t22k_long.wav 5.07
stereo_tone 44100 s44k.wav 6.94

# MPEG audio: constant and variable bitrate, the three MPEG versions, Layer II.
lame --quiet -b 32 -m m t32k.wav "$out/cbr_mpeg1_l3.mp3"
lame --quiet -V 9 -m m t32k.wav "$out/vbr_xing.mp3"
lame --quiet -b 16 -m m t22k.wav "$out/cbr_mpeg2_l3.mp3"
lame --quiet -b 8 -m m t11k.wav "$out/cbr_mpeg25_l3.mp3"
lame --quiet -V 9 -m m t11k.wav "$out/vbr_xing_mpeg25.mp3"
ff -i t32k.wav -c:a mp2 -b:a 32k "$out/layer2.mp2"
# A v1.1 tag at the end, written by lame.
# Constant bitrate with an "Info" frame in front, as FFmpeg's muxer writes it. At 32 kbit/s the Info
# frame does not fit a frame of the stream's own bitrate, so it gets a higher one (56 kbit/s), and
# a frame count taken from the file size alone comes out far too short. The MPEG-1 stereo file puts
# the Info text behind 32 bytes of side information; its length is chosen so that the size rule
# (which also counts the Info frame and takes every frame as unpadded) lands a whole second off.
ff -i t22k_long.wav -c:a libmp3lame -b:a 32k "$out/cbr_info_mpeg2_mono32k.mp3"
ff -i s44k.wav -c:a libmp3lame -b:a 64k "$out/cbr_info_mpeg1_stereo64k.mp3"
lame --quiet -b 32 -m m --id3v1-only --tt "Version One Title" --ta "Version One Artist" \
  --tl "Version One Album" --ty 1999 --tn 5 t32k.wav "$out/id3v1.mp3"

# WAV: plain PCM and the two ADPCM flavours (both with a "fact" sample count).
sox t8k.wav -b 8 -e unsigned-integer "$out/pcm_u8.wav"
sox t8k.wav -e ms-adpcm "$out/ms_adpcm.wav"
sox t8k.wav -e ima-adpcm "$out/ima_adpcm.wav"

# AAC: ADTS, ADIF (rewrapped from the ADTS frames below), MP4 family with metadata.
ff -i t16k.wav -c:a aac -b:a 16k -f adts "$out/adts.aac"
# Headerless AAC (raw data blocks only) at the decoder's default rate, 44100 Hz.
ff -i t44k.wav -c:a aac -b:a 24k -f adts adts44k.aac
ff -i t16k.wav -c:a aac -b:a 16k -metadata title="M4A Title" -metadata artist="M4A Artist" \
  -metadata album="M4A Album" -metadata comment="M4A Comment" -metadata genre="Jazz" \
  -metadata track="4/9" -metadata date="2004-05-06" "$out/tagged.m4a"
ff -i t16k.wav -c:a aac -b:a 16k -f mp4 -brand 3gp6 -metadata title="3GP Title" \
  -metadata artist="3GP Artist" -metadata track="2" "$out/tagged.3gp"
ff -i t16k.wav -c:a aac -b:a 16k -f 3gp "$out/plain.3gp"

# Not recognised by the reader.
ff -i t16k.wav -c:a wmav2 -b:a 24k "$out/song.wma"

# Cover pictures.
ff -f lavfi -i "color=c=red:s=16x16" -frames:v 1 cover.jpg
ff -f lavfi -i "color=c=blue:s=8x8" -frames:v 1 cover.png
cp cover.jpg "$out/cover.jpg"
cp cover.png "$out/cover.png"

lame --quiet -b 8 -m m t8k.wav tiny.mp3

python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]

def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])

def frame(version, fid, data, flags=b"\0\0"):
    if version == 2:
        return fid + len(data).to_bytes(3, "big") + data
    size = syncsafe(len(data)) if version == 4 else len(data).to_bytes(4, "big")
    return fid + size + flags + data

def tag(version, frames, padding=64, flags=0):
    body = b"".join(frames) + b"\0" * padding
    return b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body)) + body

def text(encoding, s, bom="le"):
    if encoding == 0: return b"\0" + s.encode("cp1252")
    if encoding == 1 and bom == "le": return b"\1\xff\xfe" + s.encode("utf-16-le")
    if encoding == 1: return b"\1\xfe\xff" + s.encode("utf-16-be")
    if encoding == 2: return b"\2" + s.encode("utf-16-be")
    return b"\3" + s.encode("utf-8")

def unsynchronise(data):
    result = bytearray()
    for i, b in enumerate(data):
        result.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] == 0 or data[i + 1] >= 0xE0):
            result.append(0)
    return bytes(result)

audio = open("tiny.mp3", "rb").read()
jpeg = open("cover.jpg", "rb").read()
png = open("cover.png", "rb").read()

def write(name, data):
    open(f"{out}/{name}", "wb").write(data)

# Version 2.2: ANSI and UTF-16 with either byte order, a PIC frame.
write("id3v22.mp3", tag(2, [
    frame(2, b"TT2", text(0, "Caf\u00e9 Title")),
    frame(2, b"TP1", text(1, "Artist \u0416", "le")),
    frame(2, b"TAL", text(1, "Album \u0416", "be")),
    frame(2, b"TRK", text(0, "3/12")),
    frame(2, b"PIC", b"\0JPG\3" + b"\0" + jpeg),
]) + audio)

# Version 2.3: UTF-16 big-endian title, a PNG whose description is UTF-16 with a byte-order mark.
write("id3v23.mp3", tag(3, [
    frame(3, b"TIT2", text(1, "\u00dcnic\u00f6de Title", "be")),
    frame(3, b"TPE1", text(1, "V23 Artist", "le")),
    frame(3, b"TALB", text(0, "V23 Album")),
    frame(3, b"TRCK", text(0, "7")),
    frame(3, b"APIC", b"\1image/png\0\3" + b"\xff\xfeC\0o\0v\0e\0r\0\0\0" + png),
]) + audio)

# Version 2.4: UTF-8 with a character beyond U+FFFF, UTF-16 without a byte-order mark, syncsafe
# frame sizes, and a JPEG cover.
write("id3v24.mp3", tag(4, [
    frame(4, b"TIT2", text(3, "Song \U0001F3B5 \u00e9")),
    frame(4, b"TPE1", text(2, "V24 Artist")),
    frame(4, b"TALB", text(3, "V24 Album")),
    frame(4, b"TRCK", text(3, "12/20")),
    frame(4, b"APIC", b"\3image/jpeg\0\3Cover\0" + jpeg),
], padding=200) + audio)

# A JPEG stored unsynchronised (a zero byte after each 0xFF), as unsynchronising writers leave it.
write("id3v23_unsync_jpeg.mp3", tag(3, [
    frame(3, b"TIT2", text(0, "Unsync")),
    frame(3, b"APIC", b"\0image/jpeg\0\3\0" + unsynchronise(jpeg)),
]) + audio)

def raw_blocks(adts):
    blocks, at = [], 0
    while at + 7 <= len(adts):
        length = ((adts[at + 3] & 3) << 11) | (adts[at + 4] << 3) | (adts[at + 5] >> 5)
        header = 7 if adts[at + 1] & 1 else 9
        blocks.append(adts[at + header:at + length])
        at += length
    return blocks

write("raw.aac", b"".join(raw_blocks(open("adts44k.aac", "rb").read())))

# ADIF: the ADTS stream's raw data blocks behind an ADIF header with one program configuration.
adts = open(f"{out}/adts.aac", "rb").read()
blocks = raw_blocks(adts)
first = adts[:7]
profile = first[2] >> 6
rate_index = (first[2] >> 2) & 0xF
channels = ((first[2] & 1) << 2) | (first[3] >> 6)
payload = b"".join(blocks)
bitrate = 16000

class Bits:
    def __init__(self): self.bits = []
    def put(self, value, count):
        self.bits += [(value >> (count - 1 - i)) & 1 for i in range(count)]
    def align(self):
        while len(self.bits) % 8: self.bits.append(0)
    def bytes(self):
        return bytes(int("".join(map(str, self.bits[i:i + 8])), 2) for i in range(0, len(self.bits), 8))

b = Bits()
for c in b"ADIF": b.put(c, 8)
b.put(0, 1); b.put(0, 1); b.put(0, 1); b.put(0, 1)   # no copyright id, copy, home, constant rate
b.put(bitrate, 23)
b.put(0, 4)                                           # one program configuration element
b.put(0, 20)                                          # buffer fullness
b.put(0, 4); b.put(profile, 2); b.put(rate_index, 4)  # instance tag, object type, rate
b.put(1, 4); b.put(0, 4); b.put(0, 4); b.put(0, 2)    # one front element, no side/back/LFE
b.put(0, 3); b.put(0, 4)                              # no associated data or coupling elements
b.put(0, 1); b.put(0, 1); b.put(0, 1)                 # no mixdowns
b.put(1 if channels == 2 else 0, 1); b.put(0, 4)      # the front element
b.align()
b.put(0, 8)                                           # no comment
write("adif.aac", b.bytes() + payload)
PY

for f in "$out"/*.mp3 "$out"/*.mp2 "$out"/*.wav "$out"/*.aac "$out"/*.m4a "$out"/*.3gp "$out"/*.wma; do
  printf '%-28s %8s bytes  %s s\n' "$(basename "$f")" "$(stat -c %s "$f")" \
    "$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$f" 2>/dev/null || echo '?')"
done
