#!/usr/bin/env bash
# Remakes the gate scanner's test codes: QR codes from qrencode (an encoder
# independent of the reader), photographed badly with ImageMagick. Each line
# of codes.tsv names a file, whether a person reads it easily ("easy": the
# scanner must read it; "hard": its rate is only reported), the recipe and
# the text. Run from anywhere; the pictures land beside this script.
set -euo pipefail
cd "$(dirname "$0")"
command -v qrencode >/dev/null || { echo "qrencode is missing (scripts/setup installs it)" >&2; exit 1; }
command -v convert >/dev/null || { echo "ImageMagick is missing (scripts/setup installs it)" >&2; exit 1; }

rm -f -- *.png *.jpg
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A code 6 pixels a module with a 4-module margin, as black on white.
encode() { # text file [qrencode options...]
  local text=$1 out=$2
  shift 2
  printf '%s' "$text" | qrencode -s 6 -m 4 -l M "$@" -o "$out"
}

# The code laid on a 320 x 320 sheet of `paper`, ink and paper mapped to the
# given greys, then the degradation's ImageMagick options, saved as `file`.
photograph() { # code.png file ink paper [convert options...]
  local code=$1 file=$2 ink=$3 paper=$4
  shift 4
  convert -seed 7 "$code" -colorspace Gray -gravity center -background white -extent 320x320 \
    +level-colors "$ink,$paper" "$@" -strip -colorspace Gray -depth 8 "$file"
}

manifest=codes.tsv
printf '# file\treading\trecipe\ttext\n' >"$manifest"
make() { # file reading recipe text ink paper [options...]
  local file=$1 reading=$2 recipe=$3 text=$4 ink=$5 paper=$6
  shift 6
  local code="$work/code.png"
  if [ "$recipe" = gbk ]; then
    printf '%s' "$text" | iconv -f UTF-8 -t GB18030 | qrencode -8 -s 6 -m 4 -l M -o "$code"
  elif [ "$recipe" = utf8-bom ]; then
    { printf '\xef\xbb\xbf'; printf '%s' "$text"; } | qrencode -8 -s 6 -m 4 -l M -o "$code"
  elif [ "$recipe" = utf16le-bom ] || [ "$recipe" = utf16be-bom ]; then
    # iconv's UTF-16 writes a mark in the machine's order; the named orders write none.
    local order=LE mark='\xff\xfe'
    [ "$recipe" = utf16be-bom ] && order=BE mark='\xfe\xff'
    { printf "$mark"; printf '%s' "$text" | iconv -f UTF-8 -t "UTF-16$order"; } | qrencode -8 -s 6 -m 4 -l M -o "$code"
  else
    encode "$text" "$code"
  fi
  photograph "$code" "$file" "$ink" "$paper" "$@"
  printf '%s\t%s\t%s\t%s\n' "$file" "$reading" "$recipe" "$text" >>"$manifest"
}

# Print-outs as they should be.
make clean-1.png easy clean "QM-CHILD-5001" '#000' '#fff'
make clean-2.png easy clean "https://quillmere.example/c/5002?k=7f3a" '#000' '#fff'
make clean-utf8.png easy clean "晨检卡 李小雨" '#000' '#fff'
make gbk-1.png easy gbk "李小雨" '#000' '#fff'
make gbk-2.png easy gbk "晨检卡 张子墨 一年级(1)班" '#000' '#fff'
# Texts saved by editors that put a byte-order mark in front.
make bom-utf8-1.png easy utf8-bom "QM-CHILD-5001" '#000' '#fff'
make bom-utf8-2.png easy utf8-bom "晨检卡 李小雨" '#000' '#fff'
make bom-utf16le.png easy utf16le-bom "QM-CHILD-5002" '#000' '#fff'
make bom-utf16be.png easy utf16be-bom "晨检卡 张子墨" '#000' '#fff'
# Grey ink on grey paper: faded print-outs and screens turned down.
make grey-1.png easy contrast "QM-CHILD-5003" '#606060' '#a0a0a0'
make grey-2.png easy contrast "QM-CHILD-5004" '#707070' '#909090'
make grey-3.png easy contrast "QM-CHILD-5005" '#787878' '#8c8c8c'
make grey-dark.png easy contrast "QM-CHILD-5006" '#101010' '#303030'
make grey-light.png easy contrast "QM-CHILD-5007" '#c8c8c8' '#f0f0f0'
# Light on dark: a phone's dark mode, printed negatives.
make invert-1.png easy invert "QM-CHILD-5008" '#fff' '#000'
make invert-2.png easy invert "https://quillmere.example/c/5009" '#e0e0e0' '#202020'
make invert-grey.png easy invert "QM-CHILD-5010" '#909090' '#606060'
make invert-rotate.png easy invert "QM-CHILD-5011" '#fff' '#000' -background black -rotate 25
# Sensor noise (JPEG keeps noise small).
make noise-1.jpg easy noise "QM-CHILD-5012" '#000' '#fff' -attenuate 0.6 +noise Gaussian -quality 80
make noise-2.jpg easy noise "QM-CHILD-5001" '#303030' '#c0c0c0' -attenuate 1.2 +noise Gaussian -quality 80
make noise-3.jpg hard noise "QM-CHILD-5002" '#505050' '#a0a0a0' -attenuate 2.5 +noise Gaussian -quality 70
# Out of focus.
make blur-1.png easy blur "QM-CHILD-5003" '#000' '#fff' -blur 0x1.5
make blur-2.png easy blur "QM-CHILD-5004" '#000' '#fff' -blur 0x2.5
make blur-3.png hard blur "QM-CHILD-5005" '#000' '#fff' -blur 0x4
# Held at an angle.
make rotate-15.png easy rotate "QM-CHILD-5006" '#000' '#fff' -background white -rotate 15
make rotate-45.png easy rotate "QM-CHILD-5007" '#000' '#fff' -background white -rotate 45
make rotate-170.png easy rotate "QM-CHILD-5008" '#000' '#fff' -background white -rotate 170
make perspective-1.png easy perspective "QM-CHILD-5009" '#000' '#fff' \
  -virtual-pixel white -distort Perspective '0,0 20,10  319,0 300,30  0,319 0,319  319,319 319,290'
make perspective-2.png hard perspective "QM-CHILD-5010" '#000' '#fff' \
  -virtual-pixel white -distort Perspective '0,0 60,20  319,0 260,40  0,319 10,300  319,319 319,260'
# Uneven light: a shadow across the card.
make shadow-1.png easy shadow "QM-CHILD-5011" '#000' '#fff' \
  \( -size 320x320 gradient:'#ffffff-#505050' \) -compose Multiply -composite
# Hairline seams of paper between the modules, as a renderer that draws each
# module on its own leaves them (the code sits at 73,73 with 6-pixel modules).
seams=()
for k in $(seq 4 25); do
  at=$((73 + 6 * k))
  seams+=(-draw "line $at,97 $at,222" -draw "line 97,$at 222,$at")
done
make seams-1.png easy seams "QM-CHILD-5005" '#000' '#fff' -stroke '#e8e8e8' -strokewidth 1 "${seams[@]}"
# Several faults at once.
make mixed-1.jpg easy mixed "QM-CHILD-5012" '#505050' '#a8a8a8' -background '#a8a8a8' -rotate 20 -blur 0x1.2 \
  -attenuate 0.8 +noise Gaussian -quality 80
make mixed-2.jpg easy mixed "QM-CHILD-5001" '#c0c0c0' '#404040' -background '#404040' -rotate 35 -blur 0x1 \
  -attenuate 0.6 +noise Gaussian -quality 80
make mixed-3.jpg hard mixed "QM-CHILD-5002" '#707070' '#909090' -background '#909090' -rotate 10 -blur 0x2 \
  -attenuate 1.5 +noise Gaussian -quality 70
make mixed-4.jpg hard mixed "QM-CHILD-5003" '#e0e0e0' '#909090' -background '#909090' -rotate 50 -blur 0x1.8 \
  -attenuate 1.0 +noise Gaussian -quality 75

du -ch -- *.png *.jpg | tail -1
