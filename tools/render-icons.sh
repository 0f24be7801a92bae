#!/usr/bin/env bash
# Renders the program's icons to PNG files in the icon theme's layout under
# resources/icons/hicolor/, which the build embeds and installs as they are, so that it
# needs no SVG renderer. Run it after changing an SVG under resources/icons/ and commit
# the PNG files it writes. A size with a drawing of its own in sized/ (drawn on whole
# pixels, to stay crisp) is rendered from that; the others from the scalable icon.
set -euo pipefail
TARSEL_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$TARSEL_ROOT/tools/setup.sh"
TARSEL_PACKAGES=(librsvg2-bin)
tarsel_install_packages

icons="$TARSEL_ROOT/resources/icons"
for icon in apps/tarsel mimetypes/application-x-tarsel-document; do
    name="${icon#*/}"
    for size in 16 22 24 32 48 64 128 256; do
        source_svg="$icons/sized/$name-$size.svg"
        [ -f "$source_svg" ] || source_svg="$icons/$name.svg"
        output="$icons/hicolor/${size}x$size/$icon.png"
        mkdir -p "$(dirname "$output")"
        rsvg-convert --width "$size" --height "$size" "$source_svg" --output "$output"
    done
done
echo "rendered into $icons/hicolor/"
