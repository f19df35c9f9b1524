#!/usr/bin/env bash
# Writes the seed files of the wave decoder's fuzz target to fuzz/corpus/wave/:
# valid sounds of every sample format ReadWave takes, and broken ones. The
# files are checked in; run this again after changing the list.
set -euo pipefail
out=$(cd "$(dirname "$0")" && pwd)/corpus/wave
rm -rf "$out"
mkdir -p "$out"

# Little-endian fields as printf escapes.
u16() { printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)); }
u32() { printf '%s%s' "$(u16 $(($1 & 65535)))" "$(u16 $(($1 >> 16 & 65535)))"; }
# chunk ID BYTES [SIZE]: the bytes are printf escapes; SIZE defaults to their count.
chunk() {
  local size=${3:-$(printf "$2" | wc -c)}
  printf '%s%s%s' "$1" "$(u32 "$size")" "$2"
  ((size % 2 == 0)) || [[ -n ${3:-} ]] || printf '\\x00'
}
# fmt TAG CHANNELS RATE BITS
fmt() {
  local align=$(($2 * $4 / 8))
  chunk "fmt " "$(u16 "$1")$(u16 "$2")$(u32 "$3")$(u32 $(($3 * align)))$(u16 $align)$(u16 "$4")"
}
# The format chunk that names its sample format in a sub-format code.
fmt_extensible() {
  local align=$(($2 * $4 / 8)) guid='\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71'
  chunk "fmt " "$(u16 65534)$(u16 "$2")$(u32 "$3")$(u32 $(($3 * align)))$(u16 $align)$(u16 "$4")$(u16 22)$(u16 "$4")$(u32 0)$(u16 "$1")$guid"
}
# wave NAME BODY: a RIFF file whose size field is right.
wave() {
  local body; body=$(printf '%s' "$2")
  printf "RIFF$(u32 $(($(printf "$body" | wc -c) + 4)))WAVE$body" >"$out/$1.wav"
}
# raw NAME BYTES: exactly these bytes.
raw() { printf "$2" >"$out/$1.wav"; }

pcm=1 float=3 adpcm=2
samples='\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c'

wave pcm8-mono "$(fmt $pcm 1 8000 8)$(chunk data '\x80\x7f\x00\xff')"
wave pcm16-stereo "$(fmt $pcm 2 44100 16)$(chunk data "$samples")"
wave pcm24-mono "$(fmt $pcm 1 48000 24)$(chunk data "$samples")"
wave pcm32-stereo "$(fmt $pcm 2 22050 32)$(chunk data "$samples\x0d\x0e\x0f\x10")"
wave float32-mono "$(fmt $float 1 44100 32)$(chunk data '\x00\x00\x80\x3f\x00\x00\x80\xbf')"
wave extensible-pcm24 "$(fmt_extensible $pcm 2 96000 24)$(chunk data "$samples")"
wave extensible-float "$(fmt_extensible $float 1 44100 32)$(chunk data '\x00\x00\x00\x3f')"
wave eight-channels "$(fmt $pcm 8 768000 8)$(chunk data '\x01\x02\x03\x04\x05\x06\x07\x08')"
wave nine-channels "$(fmt $pcm 9 44100 8)$(chunk data '\x01\x02\x03\x04\x05\x06\x07\x08\x09')"
wave rate-too-high "$(fmt $pcm 1 768001 16)$(chunk data '\x01\x02')"
wave rate-zero "$(fmt $pcm 1 0 16)$(chunk data '\x01\x02')"
wave no-channels "$(fmt $pcm 0 44100 16)$(chunk data '\x01\x02')"
wave compressed "$(fmt $adpcm 1 44100 4)$(chunk data '\x01\x02')"
wave twelve-bits "$(fmt $pcm 1 44100 12)$(chunk data '\x01\x02')"
wave float64 "$(fmt $float 1 44100 64)$(chunk data '\x01\x02\x03\x04\x05\x06\x07\x08')"
# Chunk order and sizes.
wave other-chunks "$(chunk LIST 'odd')$(fmt $pcm 1 44100 16)$(chunk fact '\x04\x00\x00\x00')$(chunk data '\x01\x02')"
wave data-before-format "$(chunk data '\x01\x02')$(fmt $pcm 1 44100 16)"
wave two-formats "$(fmt $adpcm 1 8000 4)$(fmt $pcm 1 44100 16)$(chunk data '\x01\x02')"
wave format-only "$(fmt $pcm 1 44100 16)"
wave short-format "$(chunk 'fmt ' "$(u16 $pcm)$(u16 1)$(u32 44100)")$(chunk data '\x01\x02')"
wave empty-data "$(fmt $pcm 1 44100 16)$(chunk data '')"
wave data-cut-short "$(fmt $pcm 2 44100 16)$(chunk data '\x01\x02\x03\x04\x05\x06\x07' 1000)"
wave part-of-a-frame "$(fmt $pcm 2 44100 16)$(chunk data '\x01\x02\x03' 1000)"
wave huge-data-size "$(fmt $pcm 1 44100 16)$(chunk data '\x01\x02\x03\x04' 4294967295)"
wave chunk-beyond-the-end "$(chunk LIST '\x01\x02' 4294967294)$(fmt $pcm 1 44100 16)$(chunk data '\x01\x02')"
wave data-longer-than-said "$(fmt $pcm 1 44100 16)$(chunk data '\x01\x02\x03\x04\x05\x06' 2)"
raw riff-size-zero "RIFF$(u32 0)WAVE$(fmt $pcm 1 44100 16)$(chunk data '\x01\x02')"
raw header-only "RIFF$(u32 4)WAVE"
raw cut-in-a-chunk-header "RIFF$(u32 36)WAVEfmt \x10\x00"
raw other-byte-order "RIFX$(u32 38)WAVE$(fmt $pcm 1 44100 16)$(chunk data '\x01\x02')"
raw empty ''
