"""Takes a picture to the colours of a palette picture with PIL, as a peer
of trkpng's import for the benchmark: plain, or dithered by Floyd and
Steinberg.

Usage: pil_remap.py IN.png PALETTE.png OUT.png none|fs
"""
import sys

from PIL import Image


def main():
    source, palette, output, dither = sys.argv[1:5]
    colours = Image.open(palette).convert("P")
    kind = Image.Dither.FLOYDSTEINBERG if dither == "fs" else Image.Dither.NONE
    Image.open(source).convert("RGB").quantize(
        palette=colours, dither=kind).save(output)


if __name__ == "__main__":
    main()
