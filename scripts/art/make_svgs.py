#!/usr/bin/env python3
"""Writes the library's flat SVG artwork under res/ (run once; the output is checked in).

Every picture is SVG Tiny 1.2 with width, height and viewBox, drawn from a few simple shapes
in one small palette so the set looks consistent."""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "res")

BLUE = "#2f80ed"
GREEN = "#27ae60"
RED = "#e5484d"
ORANGE = "#f2994a"
YELLOW = "#f2c94c"
PURPLE = "#8e5bd6"
GRAY = "#5f6b7a"
LIGHT = "#dfe5ec"
WHITE = "#ffffff"


def svg(body, w=64, h=64):
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
        f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n'
    )


def stroke(d, color, w=6, extra=""):
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{w}" '
            f'stroke-linecap="round" stroke-linejoin="round"{extra}/>')


def disc(color, r=28):
    return f'<circle cx="32" cy="32" r="{r}" fill="{color}"/>'


def folder(color=YELLOW, tab=ORANGE):
    return (f'<path d="M6 14 H26 L31 20 H58 V52 H6 Z" fill="{tab}"/>'
            f'<rect x="6" y="24" width="52" height="28" rx="3" fill="{color}"/>')


def page(color=WHITE, edge=GRAY):
    return (f'<path d="M14 6 H40 L52 18 V58 H14 Z" fill="{color}" stroke="{edge}" stroke-width="3" '
            f'stroke-linejoin="round"/><path d="M40 6 V18 H52" fill="none" stroke="{edge}" stroke-width="3" '
            f'stroke-linejoin="round"/>')


def mix(a, b, t):
    """The colour t of the way from a to b."""
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(pa, pb))


def open_folder(color=YELLOW, tab=ORANGE):
    return (f'<path d="M6 14 H26 L31 20 H54 V28 H6 Z" fill="{tab}"/>'
            f'<path d="M6 52 L14 28 H62 L54 52 Z" fill="{color}"/>')


def magnifier(ink=GRAY):
    return (f'<circle cx="27" cy="27" r="17" fill="{WHITE}" stroke="{ink}" stroke-width="5"/>'
            + stroke("M40 40 L56 56", ink, 8))


def turn(clockwise, ink=GRAY, accent=BLUE):
    """A page turned a quarter, with a round arrow around it."""
    body = f'<rect x="20" y="22" width="24" height="32" rx="2" fill="{LIGHT}" stroke="{ink}" stroke-width="3"/>'
    arc = stroke("M14 30 A20 20 0 0 1 46 14", accent, 5)
    head = f'<polygon points="44,4 54,16 40,20" fill="{accent}"/>'
    group = arc + head
    if not clockwise:
        group = f'<g transform="translate(64 0) scale(-1 1)">{group}</g>'
    return body + group


def swatch(color, edge):
    return f'<rect x="6" y="6" width="52" height="52" rx="8" fill="{color}" stroke="{edge}" stroke-width="3"/>'


def labelled_page(band, label, size=14):
    return (page() + f'<rect x="14" y="34" width="38" height="16" fill="{band}"/>'
            f'<text x="33" y="47" font-family="sans-serif" font-size="{size}" font-weight="bold" '
            f'fill="{WHITE}" text-anchor="middle">{label}</text>')


def speaker(ink=GRAY):
    return f'<polygon points="8,24 18,24 32,12 32,52 18,40 8,40" fill="{ink}"/>'


SVG = {
    # Tag picture painted over video thumbnails: a round play button.
    "SVG/Play.svg": disc("#000000", 30).replace('fill="#000000"', 'fill="#000000" fill-opacity="0.55"')
    + f'<circle cx="32" cy="32" r="27" fill="none" stroke="{WHITE}" stroke-width="3"/>'
    + f'<polygon points="25,18 48,32 25,46" fill="{WHITE}"/>',
    "SVG/Add.svg": disc(GREEN) + stroke("M32 18 V46 M18 32 H46", WHITE),
    "SVG/Back.svg": disc(GRAY) + stroke("M36 18 L22 32 L36 46 M22 32 H46", WHITE),
    "SVG/Copy.svg": f'<rect x="8" y="8" width="32" height="38" rx="3" fill="{LIGHT}" stroke="{GRAY}" stroke-width="3"/>'
    f'<rect x="22" y="18" width="32" height="38" rx="3" fill="{WHITE}" stroke="{BLUE}" stroke-width="3"/>',
    "SVG/Download.svg": disc(BLUE) + stroke("M32 14 V40 M21 30 L32 41 L43 30 M18 48 H46", WHITE),
    "SVG/Error.svg": disc(RED) + stroke("M22 22 L42 42 M42 22 L22 42", WHITE),
    "SVG/Folder.svg": folder(),
    "SVG/FolderTree.svg": stroke("M12 10 V50 H26 M12 26 H26", GRAY, 4)
    + f'<rect x="26" y="16" width="30" height="18" rx="3" fill="{YELLOW}"/>'
    + f'<rect x="26" y="40" width="30" height="18" rx="3" fill="{ORANGE}"/>',
    "SVG/OK.svg": disc(GREEN) + stroke("M18 33 L28 43 L46 22", WHITE),
    "SVG/Platinum.svg": f'<polygon points="32,4 40,24 60,24 44,37 50,58 32,45 14,58 20,37 4,24 24,24" fill="{PURPLE}"/>',
    "SVG/Refresh.svg": disc(BLUE)
    + stroke("M45 26 A15 15 0 1 0 47 36", WHITE)
    + f'<polygon points="38,16 50,18 46,29" fill="{WHITE}"/>',
    "SVG/Remove.svg": disc(RED) + stroke("M18 32 H46", WHITE),
    "SVG/RemoveAll.svg": f'<rect x="14" y="18" width="36" height="40" rx="4" fill="{RED}"/>'
    + stroke("M8 14 H56 M26 8 H38", GRAY, 5) + stroke("M25 28 V48 M32 28 V48 M39 28 V48", WHITE, 4),
    "SVG/Type.svg": f'<rect x="6" y="6" width="52" height="52" rx="8" fill="{PURPLE}"/>'
    + stroke("M18 18 H46 M32 18 V48", WHITE),
    "SVG/URL.svg": disc(BLUE)
    + f'<ellipse cx="32" cy="32" rx="10" ry="24" fill="none" stroke="{WHITE}" stroke-width="3"/>'
    + stroke("M8 32 H56 M12 20 H52 M12 44 H52", WHITE, 3),
    "SVG/about.svg": disc(BLUE) + f'<circle cx="32" cy="19" r="4" fill="{WHITE}"/>' + stroke("M32 29 V47", WHITE),
    "SVG/author.svg": f'<circle cx="32" cy="22" r="12" fill="{BLUE}"/>'
    + f'<path d="M10 58 C10 40 54 40 54 58 Z" fill="{BLUE}"/>',
    "SVG/begin.svg": f'<rect x="12" y="14" width="7" height="36" fill="{GRAY}"/>'
    + f'<polygon points="52,14 22,32 52,50" fill="{GRAY}"/>',
    "SVG/end.svg": f'<rect x="45" y="14" width="7" height="36" fill="{GRAY}"/>'
    + f'<polygon points="12,14 42,32 12,50" fill="{GRAY}"/>',
    "SVG/cancel.svg": disc(GRAY) + stroke("M22 22 L42 42 M42 22 L22 42", WHITE),
    "SVG/close.svg": disc(RED, 26) + stroke("M23 23 L41 41 M41 23 L23 41", WHITE, 5),
    "SVG/edit.svg": f'<polygon points="44,8 56,20 24,52 10,54 12,40" fill="{ORANGE}"/>'
    + stroke("M38 14 L50 26", WHITE, 3),
    "SVG/email.svg": f'<rect x="6" y="14" width="52" height="36" rx="4" fill="{BLUE}"/>'
    + stroke("M10 18 L32 36 L54 18", WHITE, 4),
    "SVG/filter.svg": f'<polygon points="6,10 58,10 38,32 38,54 26,48 26,32" fill="{BLUE}"/>',
    "SVG/language-sharp.svg": f'<rect x="4" y="10" width="36" height="30" rx="4" fill="{BLUE}"/>'
    + f'<rect x="24" y="24" width="36" height="30" rx="4" fill="{GREEN}"/>'
    + stroke("M13 33 L22 17 L31 33 M16 28 H28", WHITE, 3)
    + stroke("M34 34 H50 M42 30 V34 M48 34 C46 42 40 46 34 48 M38 38 C41 43 46 46 52 48", WHITE, 3),
    "SVG/moveLR.svg": stroke("M8 32 H56 M18 22 L8 32 L18 42 M46 22 L56 32 L46 42", GRAY),
    "SVG/new.svg": page() + stroke("M33 30 V48 M24 39 H42", GREEN, 5),
    "SVG/splitL.svg": f'<rect x="6" y="10" width="52" height="44" rx="3" fill="{LIGHT}" stroke="{GRAY}" stroke-width="3"/>'
    + f'<rect x="8" y="12" width="22" height="40" fill="{BLUE}"/>',
    "SVG/splitR.svg": f'<rect x="6" y="10" width="52" height="44" rx="3" fill="{LIGHT}" stroke="{GRAY}" stroke-width="3"/>'
    + f'<rect x="34" y="12" width="22" height="40" fill="{BLUE}"/>',
    "SVG/splitLR.svg": f'<rect x="6" y="10" width="52" height="44" rx="3" fill="{LIGHT}" stroke="{GRAY}" stroke-width="3"/>'
    + f'<rect x="8" y="12" width="22" height="40" fill="{BLUE}"/><rect x="34" y="12" width="22" height="40" fill="{GREEN}"/>',
}

# Player buttons: dark gray glyphs, as the begin and end pictures.
SVG.update({
    "SVG/MediaPlayer/Play.svg": f'<polygon points="18,10 54,32 18,54" fill="{GRAY}"/>',
    "SVG/MediaPlayer/Pause.svg": f'<rect x="16" y="12" width="11" height="40" rx="2" fill="{GRAY}"/>'
    f'<rect x="37" y="12" width="11" height="40" rx="2" fill="{GRAY}"/>',
    "SVG/MediaPlayer/Stop.svg": f'<rect x="14" y="14" width="36" height="36" rx="3" fill="{GRAY}"/>',
    "SVG/MediaPlayer/Previous.svg": f'<rect x="10" y="14" width="7" height="36" fill="{GRAY}"/>'
    f'<polygon points="36,14 17,32 36,50" fill="{GRAY}"/><polygon points="56,14 37,32 56,50" fill="{GRAY}"/>',
    "SVG/MediaPlayer/Next.svg": f'<rect x="47" y="14" width="7" height="36" fill="{GRAY}"/>'
    f'<polygon points="8,14 27,32 8,50" fill="{GRAY}"/><polygon points="28,14 47,32 28,50" fill="{GRAY}"/>',
    "SVG/MediaPlayer/Volume.svg": speaker() + stroke("M40 24 A10 10 0 0 1 40 40 M46 16 A20 20 0 0 1 46 48", GRAY, 4),
    "SVG/MediaPlayer/Mute.svg": speaker() + stroke("M40 24 L56 40 M56 24 L40 40", RED, 4),
})

# Colour swatches: the colour with a darker edge.
for name, color, edge in (("Yellow", "#f2c94c", "#c9a227"), ("Blue", "#2f80ed", "#1f5fb8"),
                          ("Gold", "#d4af37", "#a8892a"), ("Gray", "#9aa5b1", "#5f6b7a"),
                          ("Red", "#e5484d", "#b3353a"), ("Green", "#27ae60", "#1d8049")):
    SVG[f"Color/{name}.svg"] = swatch(color, edge)

# Title-bar buttons: light sheet pictures in dark gray, dark sheet pictures in light gray.
for sub, ink in (("Skin/svg/", "#404040"), ("Skin/svg/Dark/", "#e6e6e6")):
    SVG[sub + "min.svg"] = stroke("M20 33 H44", ink, 3)
    SVG[sub + "max.svg"] = f'<rect x="21" y="21" width="22" height="22" fill="none" stroke="{ink}" stroke-width="3"/>'
    SVG[sub + "restore.svg"] = (
        f'<rect x="20" y="26" width="18" height="18" fill="none" stroke="{ink}" stroke-width="3"/>'
        + stroke("M26 26 V20 H44 V38 H38", ink, 3, ' stroke-linecap="butt"').replace('stroke-linecap="round" ', ""))
    SVG[sub + "close.svg"] = stroke("M22 22 L42 42 M42 22 L22 42", ink, 3)

# Tool pictures of the picture editors (rendered at 32): gray ink, blue for what the tool acts on.
GUI = {
    "Open": open_folder(),
    "Save": f'<rect x="8" y="8" width="48" height="48" rx="5" fill="{BLUE}"/>'
    f'<rect x="18" y="8" width="26" height="16" fill="{WHITE}"/><rect x="34" y="11" width="6" height="10" fill="{BLUE}"/>'
    f'<rect x="16" y="34" width="32" height="22" fill="{LIGHT}"/>',
    "SaveAs": f'<rect x="6" y="6" width="42" height="42" rx="5" fill="{BLUE}"/>'
    f'<rect x="14" y="6" width="24" height="14" fill="{WHITE}"/><rect x="13" y="29" width="28" height="19" fill="{LIGHT}"/>'
    f'<polygon points="52,30 60,38 40,58 30,60 32,50" fill="{ORANGE}"/>',
    "Print": f'<rect x="18" y="6" width="28" height="18" fill="{WHITE}" stroke="{GRAY}" stroke-width="3"/>'
    f'<rect x="6" y="22" width="52" height="24" rx="4" fill="{GRAY}"/>'
    f'<rect x="16" y="38" width="32" height="20" fill="{WHITE}" stroke="{GRAY}" stroke-width="3"/>'
    f'<circle cx="50" cy="30" r="3" fill="{GREEN}"/>',
    "Undo": stroke("M16 26 H40 A14 14 0 0 1 40 54 H26", GRAY) + f'<polygon points="6,26 20,14 20,38" fill="{GRAY}"/>',
    "Redo": stroke("M48 26 H24 A14 14 0 0 0 24 54 H38", GRAY) + f'<polygon points="58,26 44,14 44,38" fill="{GRAY}"/>',
    "ZoomIn": magnifier() + stroke("M19 27 H35 M27 19 V35", BLUE, 5),
    "ZoomOut": magnifier() + stroke("M19 27 H35", BLUE, 5),
    "ZoomFit": stroke("M8 22 V8 H22 M42 8 H56 V22 M56 42 V56 H42 M22 56 H8 V42", GRAY, 5)
    + f'<rect x="20" y="20" width="24" height="24" rx="2" fill="{BLUE}"/>',
    "ZoomOriginal": magnifier() + stroke("M20 21 L23 19 V35 M31 23 V24 M31 30 V31 M35 21 L38 19 V35", BLUE, 3),
    "FlipHorizontal": stroke("M32 6 V58", GRAY, 3, ' stroke-dasharray="6 5"')
    + f'<polygon points="26,14 26,50 6,50" fill="{BLUE}"/>'
    + f'<polygon points="38,14 38,50 58,50" fill="none" stroke="{GRAY}" stroke-width="3" stroke-linejoin="round"/>',
    "FlipVertical": stroke("M6 32 H58", GRAY, 3, ' stroke-dasharray="6 5"')
    + f'<polygon points="14,26 50,26 50,6" fill="{BLUE}"/>'
    + f'<polygon points="14,38 50,38 50,58" fill="none" stroke="{GRAY}" stroke-width="3" stroke-linejoin="round"/>',
    "RotateLeft": turn(False),
    "RotateRight": turn(True),
    "Line": stroke("M12 52 L52 12", GRAY, 5) + f'<circle cx="12" cy="52" r="5" fill="{BLUE}"/>'
    f'<circle cx="52" cy="12" r="5" fill="{BLUE}"/>',
    "Arrow": stroke("M10 54 L46 18", GRAY, 5) + f'<polygon points="56,8 52,32 32,12" fill="{GRAY}"/>',
    "Rectangle": f'<rect x="8" y="14" width="48" height="36" fill="none" stroke="{GRAY}" stroke-width="5"/>',
    "Ellipse": f'<ellipse cx="32" cy="32" rx="25" ry="18" fill="none" stroke="{GRAY}" stroke-width="5"/>',
    "Polygon": f'<polygon points="32,7 57,25 48,55 16,55 7,25" fill="none" stroke="{GRAY}" stroke-width="5" stroke-linejoin="round"/>',
    "Pen": stroke("M6 52 C14 38 22 58 30 46", BLUE, 4)
    + f'<polygon points="48,6 58,16 34,40 24,42 26,32" fill="{GRAY}"/>',
    "Text": stroke("M14 14 H50 M32 14 V52 M24 52 H40", GRAY, 6),
    "Eraser": f'<g transform="rotate(-45 32 32)"><rect x="8" y="20" width="48" height="24" rx="4" fill="{LIGHT}" stroke="{GRAY}" stroke-width="3"/>'
    f'<rect x="8" y="20" width="18" height="24" rx="4" fill="{RED}"/></g>' + stroke("M10 58 H54", GRAY, 3),
    "BackgroundFore": f'<rect x="26" y="26" width="30" height="30" rx="3" fill="{WHITE}" stroke="{GRAY}" stroke-width="3"/>'
    f'<rect x="8" y="8" width="30" height="30" rx="3" fill="{BLUE}" stroke="{GRAY}" stroke-width="3"/>',
    "BackgroundBack": f'<rect x="26" y="26" width="30" height="30" rx="3" fill="{BLUE}" stroke="{GRAY}" stroke-width="3"/>'
    f'<rect x="8" y="8" width="30" height="30" rx="3" fill="{WHITE}" stroke="{GRAY}" stroke-width="3"/>',
}

# Document kinds (rendered at 128).
FORMAT = {
    "NoFiles": f'<path d="M14 6 H40 L52 18 V58 H14 Z" fill="none" stroke="{GRAY}" stroke-width="3" '
    f'stroke-dasharray="5 4" stroke-linejoin="round"/>' + stroke("M26 32 L40 46 M40 32 L26 46", GRAY, 3),
    "Picture": page() + f'<polygon points="18,52 28,36 36,46 41,40 48,52" fill="{GREEN}"/>'
    f'<circle cx="40" cy="30" r="4" fill="{YELLOW}"/>',
    "PDF": labelled_page(RED, "PDF"),
    "Document": page() + stroke("M21 26 H45 M21 34 H45 M21 42 H45 M21 50 H36", GRAY, 3),
    "DVD": disc(PURPLE) + f'<circle cx="32" cy="32" r="7" fill="{WHITE}"/>'
    f'<text x="32" y="24" font-family="sans-serif" font-size="12" font-weight="bold" fill="{WHITE}" '
    f'text-anchor="middle">DVD</text>',
    "Disc": disc(LIGHT) + f'<circle cx="32" cy="32" r="28" fill="none" stroke="{GRAY}" stroke-width="3"/>'
    f'<circle cx="32" cy="32" r="11" fill="{GRAY}"/><circle cx="32" cy="32" r="5" fill="{WHITE}"/>'
    + stroke("M14 24 A20 20 0 0 1 24 14", WHITE, 4),
    "Word": labelled_page(BLUE, "W", 15),
    "Sound": page() + f'<circle cx="25" cy="46" r="5" fill="{ORANGE}"/><circle cx="40" cy="42" r="5" fill="{ORANGE}"/>'
    + stroke("M29 46 V28 L44 24 V42", ORANGE, 3),
    "Video": page() + f'<rect x="18" y="28" width="30" height="22" rx="2" fill="{GRAY}"/>'
    f'<polygon points="29,33 38,39 29,45" fill="{WHITE}"/>',
}

# Sources of the PNG pictures (rendered by render_png at the size in their names).
PNG_SRC = {
    "Icon/Veltrabox64.svg": f'<rect x="4" y="4" width="56" height="56" rx="12" fill="{RED}"/>'
    + f'<rect x="12" y="18" width="40" height="28" rx="4" fill="{WHITE}"/><polygon points="27,24 39,32 27,40" fill="{RED}"/>',
    "Icon/GlimmoraShows32.svg": f'<rect x="4" y="4" width="56" height="56" rx="12" fill="{PURPLE}"/>'
    + f'<rect x="12" y="14" width="40" height="36" rx="3" fill="{WHITE}"/><polygon points="16,44 28,28 36,38 42,32 48,44" fill="{PURPLE}"/>'
    + f'<circle cx="42" cy="22" r="4" fill="{YELLOW}"/>',
    "Icon/GlimmoraTools32.svg": f'<rect x="4" y="4" width="56" height="56" rx="12" fill="{GREEN}"/>'
    + f'<rect x="12" y="14" width="40" height="36" rx="3" fill="{WHITE}"/><polygon points="16,44 28,28 36,38 42,32 48,44" fill="{GREEN}"/>'
    + stroke("M40 40 L54 54", ORANGE, 6),
    "Icon/MultiLanguage64.svg": SVG["SVG/language-sharp.svg"],
    "Icon/Default.svg": disc(BLUE) + f'<text x="32" y="42" font-family="sans-serif" font-size="26" '
    f'font-weight="bold" fill="{WHITE}" text-anchor="middle">A</text>',
    "Icon/English.svg": disc(RED) + f'<text x="32" y="42" font-family="sans-serif" font-size="24" '
    f'font-weight="bold" fill="{WHITE}" text-anchor="middle">EN</text>',
    "Icon/FolderLang.svg": folder() + f'<circle cx="46" cy="44" r="13" fill="{BLUE}"/>'
    + stroke("M38 44 H54 M46 36 V52", WHITE, 3),
    "Icon/OK.svg": SVG["SVG/OK.svg"],
    "Icon/Cfg128.svg": disc(GRAY, 22) + f'<circle cx="32" cy="32" r="9" fill="{WHITE}"/>'
    + stroke("M32 4 V14 M32 50 V60 M4 32 H14 M50 32 H60 M12 12 L19 19 M45 45 L52 52 M52 12 L45 19 M12 52 L19 45",
             GRAY, 8),
    "Icon/DLArrow64.svg": f'<polygon points="22,6 42,6 42,30 54,30 32,56 10,30 22,30" fill="{GREEN}"/>',
    "Icon/Download32.svg": SVG["SVG/Download.svg"],
    "Icon/JXLogo.svg": f'<rect x="4" y="12" width="56" height="40" rx="8" fill="{BLUE}"/>'
    + stroke("M20 22 V38 C20 44 12 44 12 40 M30 22 L46 42 M46 22 L30 42", WHITE, 5),
    "Icon/Folder32.svg": folder(),
    "Icon/FolderOpen32.svg": open_folder(),
    "LoadImageList.svg": "".join(
        f'<rect x="{4 + 21 * (i % 3)}" y="{4 + 21 * (i // 3)}" width="17" height="17" rx="3" fill="{LIGHT}"/>'
        for i in range(9)) + f'<circle cx="32" cy="32" r="12" fill="{WHITE}"/>'
    + stroke("M32 24 A8 8 0 1 1 24 32", BLUE, 4),
    # The loading animation's first frame: twelve dots fading from blue to light behind the top
    # one (opaque colours: a GIF keeps no partial transparency).
    "Loading.svg": "".join(
        f'<circle cx="32" cy="8" r="5" fill="{mix(BLUE, LIGHT, i / 11)}" '
        f'transform="rotate({-30 * i} 32 32)"/>' for i in range(12)),
    "GUI/Info96.svg": disc(BLUE) + f'<circle cx="32" cy="19" r="4" fill="{WHITE}"/>' + stroke("M32 29 V47", WHITE),
    "PNG/VX32.svg": f'<rect x="4" y="4" width="56" height="56" rx="12" fill="{BLUE}"/>'
    + stroke("M14 20 L23 44 L32 20 M36 20 L50 44 M50 20 L36 44", WHITE, 5),
    "PNG/128/VX.svg": f'<rect x="4" y="4" width="56" height="56" rx="12" fill="{BLUE}"/>'
    + stroke("M14 20 L23 44 L32 20 M36 20 L50 44 M50 20 L36 44", WHITE, 5),
    "PNG/128/Modules.svg": f'<rect x="6" y="6" width="24" height="24" rx="4" fill="{BLUE}"/>'
    + f'<rect x="34" y="6" width="24" height="24" rx="4" fill="{GREEN}"/>'
    + f'<rect x="6" y="34" width="24" height="24" rx="4" fill="{ORANGE}"/>'
    + f'<rect x="34" y="34" width="24" height="24" rx="4" fill="{PURPLE}"/>',
}

# Pictures that are not square: name -> (width, height, body).
TALL = {
    "UpdateLeft.svg": (120, 250, f'<rect x="0" y="0" width="120" height="250" fill="{BLUE}"/>'
                       f'<rect x="0" y="170" width="120" height="80" fill="{GREEN}"/>'
                       f'<circle cx="60" cy="90" r="34" fill="{WHITE}" fill-opacity="0.25"/>'
                       + stroke("M60 66 V110 M44 96 L60 112 L76 96", WHITE, 8)),
}


def main():
    out = {}
    out.update(SVG)
    PNG_SRC.update({f"GUI/{n}.svg": body for n, body in GUI.items()})
    PNG_SRC.update({f"Format/{n}.svg": body for n, body in FORMAT.items()})
    for name, body in PNG_SRC.items():
        out["../scripts/art/png-src/" + name] = body
    for name, body in out.items():
        path = os.path.normpath(os.path.join(ROOT, name))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg(body))
    for name, (w, h, body) in TALL.items():
        path = os.path.normpath(os.path.join(ROOT, "../scripts/art/png-src", name))
        with open(path, "w", encoding="utf-8") as f:
            f.write(svg(body, w, h))
    print(f"wrote {len(out)} pictures", file=sys.stderr)


if __name__ == "__main__":
    main()
