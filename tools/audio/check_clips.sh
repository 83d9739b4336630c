#!/usr/bin/env bash
# Checks the generated clips with sox: each one's length and peak level, and for the two music loops
# that the loop point is seamless — played twice in a row, the step from the last sample to the
# first is no bigger than the steps between neighbouring samples just before and after it.
#
#   tools/audio/check_clips.sh        # exit status 0 when every clip passes
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
audio="$here/../../resources/Audio"
command -v sox >/dev/null || { echo "check_clips: sox is not installed (apt-get install sox)" >&2; exit 2; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

stat_of() {  # file, field name as sox prints it, extra sox effects...
  local file="$1" field="$2"
  shift 2
  sox "$file" -n "$@" stat 2>&1 | awk -F: -v f="$field" '$1 ~ f { gsub(/ /, "", $2); print $2 }'
}

failures=0
check() {  # name, min seconds, max seconds, min peak, max peak
  local file="$audio/$1.wav"
  local length peak low
  length="$(stat_of "$file" "Length")"
  peak="$(stat_of "$file" "Maximum amplitude")"
  low="$(stat_of "$file" "Minimum amplitude")"
  peak="$(awk -v a="$peak" -v b="$low" 'BEGIN { if (-b > a) a = -b; print a }')"
  local verdict
  verdict="$(awk -v l="$length" -v p="$peak" -v l0="$2" -v l1="$3" -v p0="$4" -v p1="$5" \
    'BEGIN { print (l >= l0 && l <= l1 && p >= p0 && p <= p1) ? "ok" : "FAIL" }')"
  printf '%-22s %9.3f s  peak %.3f (%5.1f dBFS)  %s\n' "$1" "$length" "$peak" \
    "$(awk -v p="$peak" 'BEGIN { print 20 * log(p) / log(10) }')" "$verdict"
  [ "$verdict" = ok ] || failures=$((failures + 1))
}

seam() {  # name: the loop twice in a row, and its join against the samples on either side of it
  local file="$audio/$1.wav"
  local length samples inside join near_end near_start
  length="$(stat_of "$file" "Length")"
  samples="$(soxi -s "$file")"
  sox "$file" "$file" "$tmp/twice.wav"
  inside="$(stat_of "$file" "Maximum delta")"
  # The one step from the last sample to the first, and the biggest steps of the 10 ms before and after.
  join="$(stat_of "$tmp/twice.wav" "Maximum delta" trim "$((samples - 1))s" 2s)"
  near_end="$(stat_of "$file" "Maximum delta" trim "$((samples - 320))s" 320s)"
  near_start="$(stat_of "$file" "Maximum delta" trim 0s 320s)"
  local verdict
  verdict="$(awk -v j="$join" -v i="$inside" -v e="$near_end" -v s="$near_start" \
    'BEGIN { m = (e > s ? e : s); print (j <= m && j <= i) ? "ok" : "FAIL" }')"
  printf '%-22s loop point: step %.4f from the last sample to the first; neighbours step up to %.4f / %.4f  %s\n' \
    "$1" "$join" "$near_end" "$near_start" "$verdict"
  [ "$verdict" = ok ] || failures=$((failures + 1))
}

check SplashScreen        2.0  4.0 0.5 0.95
check MenusMusic         12.0 24.0 0.8 0.95
check GamePlayMusic      12.0 24.0 0.8 0.95
check LevelComplete       2.0  4.0 0.5 0.95
check LevelFailed         2.0  4.0 0.5 0.95
check CountDown           0.05 0.3 0.5 0.95
check ButtonPress         0.03 0.2 0.5 0.95
check VirtualItemPurchase 0.5  2.0 0.5 0.95
seam MenusMusic
seam GamePlayMusic

if [ "$failures" -ne 0 ]; then
  echo "check_clips: $failures check(s) failed" >&2
  exit 1
fi
echo "check_clips: every clip passes"
