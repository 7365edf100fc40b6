#!/bin/sh
# Renders the program's pictures from the drawing beside this script:
#   org.example.halvane.WordGenerator.png       32 x 32 in at most 16 colours: the window icon
#   org.example.halvane.WordGenerator-128.png   128 x 128 for the desktop's icon theme
#   zhorword.ico                                 Windows: 16, 32 (the 16-colour one), 48 and 256
# Needs rsvg-convert (Debian package librsvg2-bin) and ImageMagick.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
id=org.example.halvane.WordGenerator
drawing="$here/$id.svg"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

render() { rsvg-convert -w "$1" -h "$1" "$drawing" -o "$work/$1.png"; }
for size in 16 32 48 128 256; do render "$size"; done

# The small pictures keep only the drawing's own colours and hard edges, as a 16-colour icon
# must: every pixel takes the nearest of them, and is either fully there or not at all.
set --
# shellcheck disable=SC2013 # one colour a word
for colour in $(grep -o '#[0-9a-fA-F]\{6\}' "$drawing" | sort -u); do set -- "$@" "xc:$colour"; done
convert -size 1x1 "$@" +append "$work/palette.png"
crisp() {
    convert "$work/$1.png" -alpha extract -threshold 50% "$work/mask.png"
    convert "$work/$1.png" -alpha off -dither None -remap "$work/palette.png" "$work/colours.png"
    convert "$work/colours.png" "$work/mask.png" -alpha off -compose CopyOpacity -composite "$work/$1-crisp.png"
}
crisp 16
crisp 32
convert "$work/32-crisp.png" -strip -define png:bit-depth=4 "PNG8:$here/$id.png"

convert "$work/128.png" -strip "PNG32:$here/$id-128.png"
# -type keeps the 32 x 32 picture at 4 bits a pixel inside the icon file.
convert "$work/16-crisp.png" \( "$here/$id.png" -type PaletteAlpha \) "$work/48.png" "$work/256.png" -strip "$here/zhorword.ico"
