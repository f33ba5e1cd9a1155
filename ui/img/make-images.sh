#!/bin/bash
# Regenerates every picture in this folder: product icon, title-bar logo and symbols, check-box
# tick and the three background pictures.
#
#   ui/img/make-images.sh [OUTPUT_DIR]      (default: the folder this script lives in)
#
# Needs ImageMagick 6 (Debian package "imagemagick") and nothing else: the lettering is drawn as
# stroked paths, so no font is involved. The output is deterministic: no random noise, the
# circuit traces come from a fixed linear congruential sequence, and time stamps and other
# metadata are stripped from every file.
set -euo pipefail

# Another "convert" may come first on PATH; use ImageMagick's.
IM=/usr/bin/convert
[ -x "$IM" ] || { echo "ImageMagick not found at $IM (apt-get install -y imagemagick)" >&2; exit 1; }

OUT=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)}
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# Metadata that would make two runs differ, or only bloat the files.
PNGOPTS=(-strip -define 'png:exclude-chunks=date,time' -define png:compression-level=9)

# ImageMagick 6.9 draws a stray closing edge on open strokes (lines, arcs, polylines) that have
# mitred joins, so every open stroke here asks for round joins.

LIGHT='#EEF2F6'     # lettering and symbols on the dark title bar
ACCENT='#5CC8D0'    # the mark's teal

# ---------------------------------------------------------------------------------------------
# Title-bar symbols, 64 x 64, white on transparent. Drawn at 4x and reduced, so the edges are
# smooth but the strokes stay thick enough to read at about 20 x 20.
symbol() { # name draw-arguments...
    local name=$1
    shift
    "$IM" -size 256x256 xc:none -fill none -stroke white "$@" \
        -resize 64x64 "${PNGOPTS[@]}" PNG32:"$OUT/$name"
}

# A bar 40 wide and 8 high at 64 px: about 2.5 px high at 20 px.
symbol minimize.png -stroke none -fill white -draw "roundrectangle 48,112 207,143 8,8"
# Two diagonals of 38 px with round ends.
symbol close.png -strokewidth 30 -draw "stroke-linecap round line 56,56 199,199" \
    -draw "stroke-linecap round line 199,56 56,199"
# The tick keeps a heavy stroke: it is drawn at 13 x 13.
symbol check-icon.png -strokewidth 34 \
    -draw "stroke-linecap round stroke-linejoin round polyline 46,134 102,190 210,70"

# ---------------------------------------------------------------------------------------------
# Maker's logo, 132 x 31: a split ring around a hub (an abstract platter) and the letters K Q Z as
# rounded strokes. Drawn at 4x (528 x 124).
"$IM" -size 528x124 xc:none -fill none \
    -stroke "$ACCENT" -strokewidth 16 \
    -draw "stroke-linecap round stroke-linejoin round path 'M 21.9,44.2 A 42,42 0 0,1 98.1,44.2 M 98.1,79.8 A 42,42 0 0,1 21.9,79.8'" \
    -stroke none -fill "$ACCENT" -draw "circle 60,62 60,46" \
    -fill none -stroke "$LIGHT" -strokewidth 22 \
    -draw "stroke-linecap round stroke-linejoin round line 150,24 150,100" \
    -draw "stroke-linecap round stroke-linejoin round polyline 226,24 160,70" \
    -draw "stroke-linecap round stroke-linejoin round line 184,56 230,100" \
    -draw "ellipse 312,62 40,38 0,360" \
    -draw "stroke-linecap round line 326,80 356,104" \
    -draw "stroke-linecap round stroke-linejoin round polyline 392,24 476,24 394,100 480,100" \
    -resize 132x31 "${PNGOPTS[@]}" PNG32:"$OUT/logo.png"

# ---------------------------------------------------------------------------------------------
# Product icon: the same split-ring-and-hub mark, light on a rounded navy-to-teal tile. Drawn at
# 1024 px and reduced to each size; the small sizes get a touch of sharpening so the ring stays
# a ring.
"$IM" -size 1024x1024 -define gradient:angle=135 gradient:'#1F5F8B-#0B1430' "$TMP/tile-fill.png"
"$IM" -size 1024x1024 xc:black -fill white -draw "roundrectangle 32,32 991,991 190,190" \
    "$TMP/tile-mask.png"
"$IM" "$TMP/tile-fill.png" "$TMP/tile-mask.png" -alpha off -compose CopyOpacity -composite \
    -fill none -stroke "$ACCENT" -strokewidth 104 \
    -draw "stroke-linecap round stroke-linejoin round path 'M 265.5,397.1 A 272,272 0 0,1 758.5,397.1 M 758.5,626.9 A 272,272 0 0,1 265.5,626.9'" \
    -stroke none -fill "$LIGHT" -draw "circle 512,512 512,412" \
    PNG32:"$TMP/icon-1024.png"
for s in 256 48 32 16; do
    sharpen=()
    [ "$s" -le 48 ] && sharpen=(-unsharp 0x0.6+0.8+0)
    "$IM" "$TMP/icon-1024.png" -filter Lanczos -resize ${s}x${s} "${sharpen[@]}" \
        -strip PNG32:"$TMP/icon-$s.png"
done
# ImageMagick keeps 16, 32 and 48 as 32-bit BMP entries with alpha and stores 256 as PNG.
"$IM" "$TMP/icon-16.png" "$TMP/icon-32.png" "$TMP/icon-48.png" "$TMP/icon-256.png" \
    -strip "$OUT/KQZlogo.ico"

# ---------------------------------------------------------------------------------------------
# Background pictures. Each is composed at 2560 x 1440 and reduced to its size. They are seen
# behind a dark translucent veil with white text over the middle, so the detail stays at the
# edges and the contrast is kept low.
RW=2560
RH=1440

# Soft light: blobs painted small, blurred, enlarged and screened over the base.
glow() { # output draw-arguments...
    local out=$1
    shift
    "$IM" -size 320x180 xc:black "$@" -blur 0x18 -resize ${RW}x${RH}! "$out"
}

# Fixed pseudo-random sequence (for the circuit traces): same numbers on every run.
lcg_state=12345
next() { # max -> $R in [0, max)
    lcg_state=$(((lcg_state * 1103515245 + 12345) % 2147483648))
    R=$(((lcg_state / 65536) % $1))
}

# Concentric platter arcs around (cx, cy): partial circles, each with its own start, span and
# weight, the starts spread over [base, base + spread) degrees (0 = right, 90 = down).
platter() { # cx cy rmin rmax step colour base spread -> draw arguments in ARCS
    local w p
    ARCS=(-fill none -stroke "$6")
    while IFS='|' read -r w p; do
        ARCS+=(-strokewidth "$w" -draw "stroke-linejoin round path '$p'")
    done < <(LC_ALL=C awk -v cx="$1" -v cy="$2" -v rmin="$3" -v rmax="$4" -v step="$5" \
        -v base="$7" -v spread="$8" 'BEGIN {
            pi = atan2(0, -1)
            for (r = rmin; r <= rmax; r += step) {
                a0 = base + (i * 37) % spread
                span = 50 + (i * 53) % 90
                a1 = a0 + span
                printf "%d|M %.1f,%.1f A %d,%d 0 %d,1 %.1f,%.1f\n", 3 + (i * 7) % 5,
                    cx + r * cos(a0 * pi / 180), cy + r * sin(a0 * pi / 180), r, r,
                    (span > 180), cx + r * cos(a1 * pi / 180), cy + r * sin(a1 * pi / 180)
                i++
            }
        }')
    [ ${#ARCS[@]} -gt 3 ] || { echo "platter: no arcs generated" >&2; exit 1; }
}

finish_jpg() { # input width height output
    "$IM" "$1" -resize "$2x$3!" -strip -sampling-factor 4:2:0 -interlace none -quality 85 "$4"
}

# 1: navy to teal with platter arcs rising from the lower right.
"$IM" -size ${RW}x${RH} xc: -sparse-color Shepards \
    "0,0 #0E2A4E  2560,0 #13285A  0,1440 #0A1A33  2560,1440 #0F4052  1900,950 #18637A" \
    "$TMP/b1.png"
glow "$TMP/g1.png" -fill '#2A8FA8' -draw "circle 250,140 250,80" \
    -fill '#3A2C80' -draw "circle 40,30 40,0"
platter 2150 1300 260 1700 95 'rgba(170,225,255,0.16)' 170 60
"$IM" -size ${RW}x${RH} xc:none "${ARCS[@]}" -blur 0x1.2 "$TMP/a1.png"
"$IM" "$TMP/b1.png" \( "$TMP/g1.png" -evaluate multiply 0.55 \) -compose Screen -composite \
    "$TMP/a1.png" -compose Over -composite "$TMP/c1.png"
finish_jpg "$TMP/c1.png" 1260 709 "$OUT/img1.jpg"

# 2: deep purple and blue, large translucent discs and a few outlined rounded squares.
"$IM" -size ${RW}x${RH} xc: -sparse-color Shepards \
    "0,0 #1B1040  2560,0 #0F2150  0,1440 #0C0E28  2560,1440 #241248  1000,560 #2C1C60" \
    "$TMP/b2.png"
glow "$TMP/g2.png" -fill '#5A3AB0' -draw "circle 60,150 60,95" \
    -fill '#1F6FA0' -draw "circle 280,40 280,-10"
platter 300 180 220 1100 120 'rgba(200,190,255,0.12)' -10 40
"$IM" -size ${RW}x${RH} xc:none -stroke none \
    -fill 'rgba(255,255,255,0.035)' -draw "circle 2150,330 2150,-180" \
    -fill 'rgba(255,255,255,0.03)' -draw "circle 1750,1150 1750,700" \
    -fill 'rgba(120,160,255,0.04)' -draw "circle 420,1250 420,930" \
    -fill none -stroke 'rgba(190,200,255,0.10)' -strokewidth 5 \
    -draw "translate 2180,1080 rotate 20 roundrectangle -170,-170 170,170 40,40" \
    -draw "translate 2330,860 rotate 35 roundrectangle -80,-80 80,80 20,20" \
    -draw "translate 2000,1260 rotate 8 roundrectangle -60,-60 60,60 14,14" \
    "${ARCS[@]}" -blur 0x1.5 "$TMP/a2.png"
"$IM" "$TMP/b2.png" \( "$TMP/g2.png" -evaluate multiply 0.5 \) -compose Screen -composite \
    "$TMP/a2.png" -compose Over -composite "$TMP/c2.png"
"$IM" "$TMP/c2.png" -resize 2060x1159! -depth 8 "${PNGOPTS[@]}" \
    -define png:compression-filter=5 -define png:compression-strategy=1 PNG24:"$OUT/img2.png"

# 3: deep teal with circuit traces running in from the left and right edges.
"$IM" -size ${RW}x${RH} xc: -sparse-color Shepards \
    "0,0 #06303A  2560,0 #0B3052  0,1440 #081C2E  2560,1440 #063640  1280,720 #0E4D60" \
    "$TMP/b3.png"
glow "$TMP/g3.png" -fill '#1AA0A0' -draw "circle 40,150 40,100" \
    -fill '#2060B0' -draw "circle 290,30 290,-20"
TRACES=(-fill none -stroke 'rgba(130,235,235,0.20)' -strokewidth 4)
PADS=(-fill none -stroke 'rgba(150,240,240,0.28)' -strokewidth 4)
for side in left right; do
    for ((i = 0; i < 11; i++)); do
        # The traces of one side run parallel (all down on the left, all up on the right) and
        # the jog stays shorter than the row spacing, so no two of them cross.
        next 30
        y=$((70 + i * 125 + R))
        next 300
        x1=$((160 + R))
        next 40
        d=$((40 + R))
        next 360
        x2=$((x1 + d + 120 + R))
        if [ $side = left ]; then
            y2=$((y + d))
            sx=-10
            ax=$x1
            bx=$((x1 + d))
            ex=$x2
        else
            y=$((y + 125))
            y2=$((y - d))
            sx=$((RW + 10))
            ax=$((RW - x1))
            bx=$((RW - x1 - d))
            ex=$((RW - x2))
        fi
        TRACES+=(-draw "stroke-linejoin round path 'M $sx,$y L $ax,$y L $bx,$y2 L $ex,$y2'")
        PADS+=(-draw "circle $ex,$y2 $((ex + 11)),$y2")
    done
done
"$IM" -size ${RW}x${RH} xc:none "${TRACES[@]}" "${PADS[@]}" -blur 0x1.0 "$TMP/a3.png"
"$IM" "$TMP/b3.png" \( "$TMP/g3.png" -evaluate multiply 0.5 \) -compose Screen -composite \
    "$TMP/a3.png" -compose Over -composite "$TMP/c3.png"
finish_jpg "$TMP/c3.png" 1280 720 "$OUT/img3.jpg"

echo "images written to $OUT"
