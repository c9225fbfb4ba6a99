#!/usr/bin/env python3
"""Draws the program's artwork.

Writes the SVG sources of the button faces (resources/bitmaps/<id>.svg) and
of the program icon (resources/icons/128.svg), and renders, through Qt's SVG
renderer (tools/artwork), the pictures the program's pages expect in its
program folder (resources/pictures): the processing animation cat.gif and
the donation page's banners. ImageMagick's convert assembles the GIF and JPEG
files. Run it from anywhere: tools/make-artwork.py [--sheet OUT.png]
"""

import argparse
import math
import os
import pathlib
import shutil
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
BITMAPS = ROOT / "resources" / "bitmaps"
ICONS = ROOT / "resources" / "icons"
PICTURES = ROOT / "resources" / "pictures"

# ---------------------------------------------------------------- buttons

# The four faces of every button: (top of the gradient, bottom, border, glyph,
# whether the top edge catches the light, glyph offset).
FACES = {
    "normal": ("#4d5c72", "#222934", "#0c1015", "#e6ebf2", True, 0),
    "highlighted": ("#7196cc", "#2f4f7e", "#0c1a2e", "#ffffff", True, 0),
    "pressed": ("#121720", "#2a3341", "#05070a", "#c4cfdd", False, 1),
    "disabled": ("#5a5f67", "#4a4e55", "#34373c", "#8c9199", False, 0),
}

# Each button's bitmap ids in the order normal, highlighted, pressed, disabled.
BUTTONS = {
    "find": (193, 192, 194, 191),
    "resize": (176, 175, 174, 177),
    "slideshow": (183, 182, 181, 184),
    "help": (155, 154, 153, 156),
    "first": (132, 137, 138, 139),
    "last": (142, 143, 141, 144),
    "next": (146, 147, 145, 148),
    "previous": (150, 151, 149, 152),
    "minimize": (169, 168, 170, 180),
    "exit": (163, 162, 161, 178),
}
ORDER = ("normal", "highlighted", "pressed", "disabled")


def side(bitmap_id):
    """The navigation faces are 23 pixels square, every other face 22."""
    return 23 if 132 <= bitmap_id <= 152 else 22


def stroke(colour, width=2.0):
    return (f'fill="none" stroke="{colour}" stroke-width="{width}" '
            'stroke-linecap="round" stroke-linejoin="round"')


def glyph(name, colour):
    """The light mark on a face, on the face's own pixel grid. The 23-pixel
    navigation marks are centred on 11.5, the others on 11."""
    if name == "next":
        return f'<path d="M9 6 L16 11.5 L9 17 Z" fill="{colour}"/>'
    if name == "previous":
        return f'<path d="M14 6 L7 11.5 L14 17 Z" fill="{colour}"/>'
    if name == "first":
        return (f'<rect x="6" y="6" width="2" height="11" fill="{colour}"/>'
                f'<path d="M16 6 L9 11.5 L16 17 Z" fill="{colour}"/>')
    if name == "last":
        return (f'<path d="M7 6 L14 11.5 L7 17 Z" fill="{colour}"/>'
                f'<rect x="15" y="6" width="2" height="11" fill="{colour}"/>')
    if name == "minimize":
        return f'<rect x="6" y="13" width="10" height="2" fill="{colour}"/>'
    if name == "exit":
        return f'<path d="M7.5 7.5 L14.5 14.5 M14.5 7.5 L7.5 14.5" {stroke(colour, 2.2)}/>'
    if name == "help":
        return (f'<path d="M8 8.6 C8 6.9 9.3 5.8 11 5.8 C12.8 5.8 14 6.9 14 8.4 '
                f'C14 10.4 11 10.6 11 12.9 L11 13.4" {stroke(colour)}/>'
                f'<circle cx="11" cy="16.4" r="1.3" fill="{colour}"/>')
    if name == "find":
        return (f'<circle cx="9.6" cy="9.6" r="3.9" {stroke(colour)}/>'
                f'<path d="M12.6 12.6 L16.2 16.2" {stroke(colour, 2.6)}/>')
    if name == "resize":
        # "R", the letter the help pages call the button by.
        return f'<path d="M8 16.5 L8 5.5 L11.4 5.5 C14.6 5.5 14.6 11 11.4 11 L8 11 M11 11 L14.5 16.5" {stroke(colour)}/>'
    if name == "slideshow":
        # "S", the letter the help pages call the button by.
        return (f'<path d="M14.3 7.4 C13.6 6.4 12.4 5.8 11 5.8 C9 5.8 7.6 6.9 7.6 8.5 '
                f'C7.6 11.9 14.4 10.3 14.4 13.6 C14.4 15.3 12.9 16.3 10.9 16.3 '
                f'C9.4 16.3 8.2 15.7 7.4 14.7" {stroke(colour)}/>')
    raise ValueError(name)


def face_svg(name, state, size):
    top, bottom, border, colour, lit, offset = FACES[state]
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" '
        f'viewBox="0 0 {size} {size}">',
        f'<defs><linearGradient id="fill" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        f'</linearGradient></defs>',
        f'<rect x="0.5" y="0.5" width="{size - 1}" height="{size - 1}" rx="4" ry="4" '
        f'fill="url(#fill)" stroke="{border}" stroke-width="1"/>',
    ]
    if lit:
        parts.append(f'<path d="M4 1.5 L{size - 4} 1.5" stroke="#ffffff" stroke-opacity="0.22" '
                     'stroke-width="1"/>')
    else:
        # Pressed in: a shadow along the top edge.
        parts.append(f'<path d="M3 1.5 L{size - 3} 1.5" stroke="#000000" stroke-opacity="0.35" '
                     'stroke-width="1"/>')
    mark = glyph(name, colour)
    if offset:
        mark = f'<g transform="translate({offset} {offset})">{mark}</g>'
    parts.append(mark)
    parts.append("</svg>\n")
    return "".join(parts)


def write_buttons():
    BITMAPS.mkdir(parents=True, exist_ok=True)
    for name, ids in BUTTONS.items():
        for state, bitmap_id in zip(ORDER, ids):
            (BITMAPS / f"{bitmap_id}.svg").write_text(face_svg(name, state, side(bitmap_id)))


# ---------------------------------------------------------------- program icon

ICON_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="48" height="48" viewBox="0 0 48 48">
<defs>
<linearGradient id="tile" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3a7bc8"/><stop offset="1" stop-color="#173a66"/></linearGradient>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9fd3f5"/><stop offset="1" stop-color="#e3f3fc"/></linearGradient>
</defs>
<rect x="1" y="1" width="46" height="46" rx="9" ry="9" fill="url(#tile)" stroke="#0f2747" stroke-width="1.5"/>
<g transform="rotate(-8 24 25)">
<rect x="9" y="11" width="30" height="26" rx="1.5" fill="#ffffff"/>
<rect x="12" y="14" width="24" height="17" fill="url(#sky)"/>
<circle cx="30" cy="18.5" r="2.6" fill="#ffcc33"/>
<path d="M12 31 L19 22 L24 27.5 L27.5 24 L36 31 Z" fill="#3f9b4a"/>
<path d="M12 31 L19 22 L21.5 25 L16 31 Z" fill="#2f7d39"/>
</g>
</svg>
"""


def write_icon():
    ICONS.mkdir(parents=True, exist_ok=True)
    (ICONS / "128.svg").write_text(ICON_SVG)


# ---------------------------------------------------------------- pictures

def spinner_frame(index, count):
    """A ring of dots chasing round, yellow on the start page's black."""
    dots = []
    for dot in range(8):
        angle = 2 * math.pi * dot / 8 - math.pi / 2
        age = (index - dot * count / 8) % count
        opacity = max(0.18, 1.0 - age / count * 1.4)
        radius = 2.2 + 1.2 * opacity
        x = 16 + 10 * math.cos(angle)
        y = 16 + 10 * math.sin(angle)
        dots.append(f'<circle cx="{x:.2f}" cy="{y:.2f}" r="{radius:.2f}" fill="#ffdd33" '
                    f'fill-opacity="{opacity:.2f}"/>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">'
            '<rect width="32" height="32" fill="#000000"/>' + "".join(dots) + "</svg>\n")


BANNER = "#3399cc"

PICTURE_SVGS = {
    # The header bar's mark, beside the title.
    "a1": (207, 83, f"""<svg xmlns="http://www.w3.org/2000/svg" width="207" height="83" viewBox="0 0 207 83">
<rect width="207" height="83" fill="{BANNER}"/>
<g transform="translate(14 14) scale(1.15)">
<rect x="1" y="1" width="46" height="46" rx="9" fill="#1f5d99" stroke="#ffffff" stroke-width="2"/>
<rect x="9" y="11" width="30" height="24" rx="1.5" fill="#ffffff"/>
<rect x="12" y="14" width="24" height="16" fill="#bfe4f8"/>
<circle cx="30" cy="18.5" r="2.6" fill="#ffcc33"/>
<path d="M12 30 L19 21 L24 26.5 L27.5 23 L36 30 Z" fill="#3f9b4a"/>
</g>
<text x="80" y="52" font-family="DejaVu Sans" font-size="28" font-weight="bold" fill="#ffffff">Orvane</text>
</svg>
"""),
    "title": (330, 83, f"""<svg xmlns="http://www.w3.org/2000/svg" width="330" height="83" viewBox="0 0 330 83">
<rect width="330" height="83" fill="{BANNER}"/>
<text x="8" y="40" font-family="DejaVu Sans" font-size="22" font-weight="bold" fill="#ffffff">Support Orvane</text>
<text x="8" y="64" font-family="DejaVu Sans" font-size="14" fill="#e6f4fb">Your donation keeps it growing</text>
</svg>
"""),
    # The left column and its background, tiled below it.
    "i1": (62, 123, f"""<svg xmlns="http://www.w3.org/2000/svg" width="62" height="123" viewBox="0 0 62 123">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{BANNER}"/><stop offset="1" stop-color="#e8f4fa"/></linearGradient></defs>
<rect width="62" height="123" fill="url(#g)"/>
<circle cx="31" cy="34" r="5" fill="#ffffff" fill-opacity="0.85"/>
<circle cx="31" cy="56" r="4" fill="#ffffff" fill-opacity="0.65"/>
<circle cx="31" cy="75" r="3" fill="#ffffff" fill-opacity="0.5"/>
</svg>
"""),
    "i1b": (62, 8, """<svg xmlns="http://www.w3.org/2000/svg" width="62" height="8" viewBox="0 0 62 8">
<rect width="62" height="8" fill="#e8f4fa"/><rect x="61" width="1" height="8" fill="#b9dcef"/>
</svg>
"""),
    # The banner above the content and its background, tiled to the right.
    "i2": (420, 62, f"""<svg xmlns="http://www.w3.org/2000/svg" width="420" height="62" viewBox="0 0 420 62">
<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#e8f4fa"/><stop offset="1" stop-color="#ffffff"/></linearGradient></defs>
<rect width="420" height="62" fill="url(#g)"/>
<rect y="58" width="420" height="4" fill="{BANNER}"/>
<text x="14" y="39" font-family="DejaVu Sans" font-size="20" font-weight="bold" fill="#1f5d99">Make a donation</text>
</svg>
"""),
    "i2b": (8, 62, f"""<svg xmlns="http://www.w3.org/2000/svg" width="8" height="62" viewBox="0 0 8 62">
<rect width="8" height="62" fill="#ffffff"/><rect y="58" width="8" height="4" fill="{BANNER}"/>
</svg>
"""),
    "rnddot": (1, 10, """<svg xmlns="http://www.w3.org/2000/svg" width="1" height="10" viewBox="0 0 1 10">
<rect width="1" height="10" fill="#ffffff"/>
</svg>
"""),
    # The forms' submit button.
    "order": (104, 28, """<svg xmlns="http://www.w3.org/2000/svg" width="104" height="28" viewBox="0 0 104 28">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffd75e"/><stop offset="1" stop-color="#f0a21a"/></linearGradient></defs>
<rect x="0.5" y="0.5" width="103" height="27" rx="13" fill="url(#g)" stroke="#b8760c"/>
<text x="52" y="19" text-anchor="middle" font-family="DejaVu Sans" font-size="13" font-weight="bold" fill="#3d2600">Donate Now</text>
</svg>
"""),
}

# Which pictures are JPEG files; the rest are GIF.
JPEG_PICTURES = {"a1"}


def build_renderer(work):
    build = work / "renderer"
    subprocess.run(["cmake", "-S", str(ROOT / "tools" / "artwork"), "-B", str(build), "-G", "Ninja",
                    "-DCMAKE_BUILD_TYPE=Release"], check=True, stdout=subprocess.DEVNULL)
    subprocess.run(["ninja", "-C", str(build)], check=True, stdout=subprocess.DEVNULL)
    return build / "render-svg"


def render(renderer, svg_text, work, name, background=None):
    svg = work / f"{name}.svg"
    png = work / f"{name}.png"
    svg.write_text(svg_text)
    command = [str(renderer), str(svg), str(png)]
    if background:
        command += ["--background", background]
    subprocess.run(command, check=True)
    return png


def write_pictures(renderer, work):
    PICTURES.mkdir(parents=True, exist_ok=True)
    frames = [render(renderer, spinner_frame(i, 12), work, f"cat{i:02d}") for i in range(12)]
    subprocess.run(["convert", "-delay", "8", "-loop", "0", *map(str, frames), "-layers", "Optimize",
                    str(PICTURES / "cat.gif")], check=True)
    for name, (_, _, svg_text) in PICTURE_SVGS.items():
        png = render(renderer, svg_text, work, name, background="#ffffff")
        if name in JPEG_PICTURES:
            target = PICTURES / f"{name}.jpg"
            subprocess.run(["convert", str(png), "-strip", "-quality", "92", str(target)], check=True)
        else:
            target = PICTURES / f"{name}.gif"
            subprocess.run(["convert", str(png), "+dither", "-strip", str(target)], check=True)


def write_sheet(renderer, out):
    """Every button's four faces in a row, four times their size."""
    files = [str(BITMAPS / f"{bitmap_id}.svg") for ids in BUTTONS.values() for bitmap_id in ids]
    subprocess.run([str(renderer), "--sheet", str(out), "4", "4", *files], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", help="also render a contact sheet of the button faces to this PNG")
    parser.add_argument("--sources-only", action="store_true",
                        help="write the SVG sources only; render nothing")
    args = parser.parse_args()
    write_buttons()
    write_icon()
    if args.sources_only:
        return
    if not shutil.which("convert"):
        raise SystemExit("ImageMagick's convert is needed (imagemagick)")
    with tempfile.TemporaryDirectory() as temp:
        work = pathlib.Path(temp)
        # Qt asks for a private runtime folder even when it draws offscreen.
        os.environ.setdefault("XDG_RUNTIME_DIR", temp)
        renderer = build_renderer(work)
        write_pictures(renderer, work)
        icon = render(renderer, ICON_SVG, work, "icon")
        shutil.copyfile(icon, ICONS / "orvane.png")
        if args.sheet:
            write_sheet(renderer, pathlib.Path(args.sheet).resolve())


if __name__ == "__main__":
    main()
