#!/usr/bin/env python3
"""Draws every bitmap of the reference skin into a graphics folder.

    make_bitmaps.py <convert program> <graphics folder>

Each picture is drawn by ImageMagick at four times its size and reduced with a
box filter, so edges are smoothed evenly; the files carry no time stamps, so
drawing twice gives the same bytes.

The skinned controls copy their pictures without a mask, so every picture that
sits on a known surface (tool bars, the tree column, dialogs, the player bar)
is painted over that surface's colour. Button pictures are strips of five
equal states: normal, hover, focused, pressed (also the latched "selected"
look) and disabled. Pictures whose surface is not known (icons, logos, the
busy animation) keep an alpha channel whose clear pixels are white.

The colours are the ones Controls.xml and html/style.css use.
"""

import concurrent.futures
import math
import os
import subprocess
import sys

# ---------------------------------------------------------------- palette

CHROME = "#1f2933"          # top bar, frame, player bars
CHROME_HOVER = "#323f4c"
CHROME_TEXT = "#d9e2ec"
CHROME_DIM = "#66758a"
ACCENT = "#2f80ed"
ACCENT_LIGHT = "#5b9cf2"
ACCENT_DARK = "#1b64c8"
ACCENT_TINT = "#dce9fc"     # selected rows and cards
ACCENT_TINT2 = "#cddffa"    # current card
ACCENT_LINE = "#9dc0f2"
SIDEBAR = "#e0e5eb"         # tree column
SIDEBAR_HOVER = "#d2d9e2"
SIDEBAR_LINE = "#c6ced7"
TOOLBAR = "#f7f8fa"         # envelope bars, dialogs, status bar
TOOLBAR_HOVER = "#e6ebf1"
TOOLBAR_LINE = "#d9dee5"
VIEW_BG = "#eceff3"         # behind thumbnail cards
WHITE = "#ffffff"
CARD_LINE = "#d3dae2"
TEXT = "#1f2933"
TEXT2 = "#52606d"
TEXT3 = "#7b8794"
ICON = "#3e4c59"
DISABLED = "#b0bac5"
GROOVE_LIGHT = "#c9d1da"
GROOVE_DARK = "#46545f"
PLAYING_TINT = "#e2f4ea"

SCALE = 4  # drawing resolution factor

FONT_BOLD = "Liberation Sans:style=Bold"
FONT_REGULAR = "Liberation Sans"

# ------------------------------------------------------------------ icons
# Icons are drawn on a 24 x 24 grid. "s" entries are stroked, "f" entries
# filled, both in the icon's colour. The stroke width is in grid units.

ICONS = {
    "grid": [
        ("f", "roundrectangle 4,4 10.5,10.5 1.5,1.5"),
        ("f", "roundrectangle 13.5,4 20,10.5 1.5,1.5"),
        ("f", "roundrectangle 4,13.5 10.5,20 1.5,1.5"),
        ("f", "roundrectangle 13.5,13.5 20,20 1.5,1.5"),
    ],
    "calendar": [
        ("s", "roundrectangle 3.5,5 20.5,20 2,2"),
        ("s", "line 3.5,9.5 20.5,9.5"),
        ("s", "line 8,3 8,6.5"),
        ("s", "line 16,3 16,6.5"),
        ("f", "rectangle 7,12.5 9.5,15"),
        ("f", "rectangle 11,12.5 13.5,15"),
        ("f", "rectangle 15,12.5 17.5,15"),
        ("f", "rectangle 7,16 9.5,18.5"),
        ("f", "rectangle 11,16 13.5,18.5"),
    ],
    "picture": [
        ("s", "roundrectangle 3.5,5 20.5,19 2,2"),
        ("f", "polygon 6,17 10,11.5 13,15 15,13 18.5,17"),
        ("f", "circle 15.5,9 15.5,10.6"),
    ],
    "details": [
        ("f", "roundrectangle 3.5,5.5 6.5,8.5 0.6,0.6"),
        ("f", "roundrectangle 3.5,10.5 6.5,13.5 0.6,0.6"),
        ("f", "roundrectangle 3.5,15.5 6.5,18.5 0.6,0.6"),
        ("s", "line 9.5,7 20.5,7"),
        ("s", "line 9.5,12 20.5,12"),
        ("s", "line 9.5,17 20.5,17"),
    ],
    "pin": [
        ("s", "path 'M12,21 C12,21 5,14.5 5,9.5 A7,7 0 0,1 19,9.5 C19,14.5 12,21 12,21 Z'"),
        ("s", "circle 12,9.5 12,12"),
    ],
    "geotag": [
        ("s", "roundrectangle 3.5,8.5 14.5,20.5 1.5,1.5"),
        ("f", "polygon 5.5,18.5 8.5,14 10.5,16.5 12.5,14.5 12.5,18.5"),
        ("s", "path 'M17.5,13 C17.5,13 14,9.8 14,7.2 A3.5,3.5 0 0,1 21,7.2 C21,9.8 17.5,13 17.5,13 Z'"),
    ],
    "expand": [
        ("s", "path 'M4,9.5 V4 H9.5'"),
        ("s", "path 'M14.5,4 H20 V9.5'"),
        ("s", "path 'M20,14.5 V20 H14.5'"),
        ("s", "path 'M9.5,20 H4 V14.5'"),
    ],
    "sidebar": [
        ("s", "roundrectangle 3.5,4.5 20.5,19.5 2,2"),
        ("s", "line 9.5,4.5 9.5,19.5"),
        ("f", "rectangle 5.3,7.5 7.7,8.7"),
        ("f", "rectangle 5.3,10.5 7.7,11.7"),
    ],
    "rotate_left": [
        ("s", "path 'M5.2,13.5 A7,7 0 1,0 7.5,7'"),
        ("s", "path 'M7.6,2.8 L7.4,7.2 L11.8,7.4'"),
    ],
    "titles": [
        ("s", "roundrectangle 3.5,3.5 20.5,14.5 2,2"),
        ("f", "polygon 6,12.5 9,8.5 11.5,11 13,9.5 18,12.5"),
        ("s", "line 5.5,18 18.5,18"),
        ("s", "line 8.5,21.2 15.5,21.2"),
    ],
    "chevron_left": [("s", "path 'M14.5,5.5 L8,12 L14.5,18.5'")],
    "fit": [
        ("s", "roundrectangle 3.5,5 20.5,19 2,2"),
        ("s", "line 7.5,12 16.5,12"),
        ("s", "path 'M10,9.5 L7.5,12 L10,14.5'"),
        ("s", "path 'M14,9.5 L16.5,12 L14,14.5'"),
    ],
    "actual": [
        ("s", "path 'M4.5,8.5 L7,6.5 V17.5'"),
        ("s", "path 'M14.5,8.5 L17,6.5 V17.5'"),
        ("f", "circle 11,10 11,11.2"),
        ("f", "circle 11,14.5 11,15.7"),
    ],
    "card": [
        ("s", "path 'M8,3.5 H16.5 L19.5,6.5 V19 A1.5,1.5 0 0,1 18,20.5 H8 A1.5,1.5 0 0,1 6.5,19 V5 A1.5,1.5 0 0,1 8,3.5 Z'"),
        ("s", "line 13,8.5 13,15.5"),
        ("s", "path 'M10.2,12.8 L13,15.6 L15.8,12.8'"),
    ],
    "import": [
        ("s", "line 12,3.5 12,14.5"),
        ("s", "path 'M7.5,10 L12,14.5 L16.5,10'"),
        ("s", "path 'M4,14.5 V18.5 A2,2 0 0,0 6,20.5 H18 A2,2 0 0,0 20,18.5 V14.5'"),
    ],
    "crop": [
        ("s", "path 'M7,3 V17 H21'"),
        ("s", "path 'M3,7 H17 V21'"),
    ],
    "eye": [
        ("s", "path 'M2.5,12 C5.5,6.5 18.5,6.5 21.5,12 C18.5,17.5 5.5,17.5 2.5,12 Z'"),
        ("f", "circle 12,12 12,15"),
    ],
    "resize": [
        ("s", "roundrectangle 3.5,9.5 14.5,20.5 1.5,1.5"),
        ("s", "path 'M13,4 H20 V11'"),
        ("s", "line 20,4 12.5,11.5"),
    ],
    "flip_h": [
        ("s", "line 12,3 12,21"),
        ("f", "polygon 9.5,6 9.5,18 3,18"),
        ("s", "polygon 14.5,6 14.5,18 21,18"),
    ],
    "flip_v": [
        ("s", "line 3,12 21,12"),
        ("f", "polygon 6,9.5 18,9.5 18,3"),
        ("s", "polygon 6,14.5 18,14.5 18,21"),
    ],
    "pencil": [
        ("s", "path 'M4,20 L4.8,16.2 L15.5,5.5 A2.1,2.1 0 0,1 18.5,8.5 L7.8,19.2 Z'"),
        ("s", "line 13.5,7.5 16.5,10.5"),
    ],
    "slideshow": [
        ("s", "roundrectangle 3.5,4 20.5,16 2,2"),
        ("f", "polygon 10,7 15,10 10,13"),
        ("s", "line 12,16 12,20"),
        ("s", "line 8,20.5 16,20.5"),
    ],
    "print": [
        ("s", "path 'M7,8.5 V3.5 H17 V8.5'"),
        ("s", "path 'M7,17 H5.5 A2,2 0 0,1 3.5,15 V10.5 A2,2 0 0,1 5.5,8.5 H18.5 A2,2 0 0,1 20.5,10.5 V15 A2,2 0 0,1 18.5,17 H17'"),
        ("s", "rectangle 7,13.5 17,20.5"),
    ],
    "mail": [
        ("s", "roundrectangle 3.5,5.5 20.5,18.5 2,2"),
        ("s", "path 'M4.5,7 L12,12.5 L19.5,7'"),
    ],
    "cart": [
        ("s", "path 'M2.5,4 H5.5 L8,15.5 H18 L20.5,7.5 H6.6'"),
        ("f", "circle 9.5,19.2 9.5,20.8"),
        ("f", "circle 16.5,19.2 16.5,20.8"),
    ],
    "burn": [
        ("s", "circle 10,14 10,20.5"),
        ("s", "circle 10,14 10,15.8"),
        ("f", "path 'M18,1 C21,4.2 22.3,6.6 21.2,9.2 C20.3,11.2 16.9,11.4 15.8,9.4 C15,8 15.5,6.6 16.5,5.6 C16.7,7 17.4,7.6 18.2,7.5 C17.6,5.6 17.4,3.5 18,1 Z'"),
    ],
    "usb": [
        ("s", "roundrectangle 7.5,9 16.5,21 1.5,1.5"),
        ("s", "rectangle 9.5,3.5 14.5,9"),
        ("f", "rectangle 10.7,5.2 11.7,6.7"),
        ("f", "rectangle 12.3,5.2 13.3,6.7"),
    ],
    "info": [
        ("s", "circle 12,12 12,20.5"),
        ("s", "line 12,11 12,16.5"),
        ("f", "circle 12,7.8 12,9.1"),
    ],
    "magnifier": [
        ("s", "circle 10.5,10.5 10.5,16.5"),
        ("s", "line 15,15 20,20"),
    ],
    "camera": [
        ("s", "path 'M3.5,9 A2,2 0 0,1 5.5,7 H8 L9.5,4.5 H14.5 L16,7 H18.5 A2,2 0 0,1 20.5,9 V18 A2,2 0 0,1 18.5,20 H5.5 A2,2 0 0,1 3.5,18 Z'"),
        ("s", "circle 12,13.2 12,16.7"),
    ],
    "clapper": [
        ("s", "roundrectangle 3.5,10 20.5,20.5 1.5,1.5"),
        ("s", "path 'M3.5,10 L3,6.2 L19.6,3.5 L20.3,7.3'"),
        ("s", "line 8.5,5.3 10,8.8"),
        ("s", "line 14,4.4 15.5,7.9"),
    ],
    "film": [
        ("s", "roundrectangle 4.5,3.5 19.5,20.5 1.5,1.5"),
        ("s", "line 8,3.5 8,20.5"),
        ("s", "line 16,3.5 16,20.5"),
        ("s", "line 4.5,8 8,8"),
        ("s", "line 16,8 19.5,8"),
        ("s", "line 4.5,12 8,12"),
        ("s", "line 16,12 19.5,12"),
        ("s", "line 4.5,16 8,16"),
        ("s", "line 16,16 19.5,16"),
    ],
    "note": [
        ("s", "path 'M9,17.5 V5.8 L19,3.8 V15.5'"),
        ("f", "ellipse 6.6,17.5 2.6,2.2 0,360"),
        ("f", "ellipse 16.6,15.5 2.6,2.2 0,360"),
    ],
    "songs": [
        ("s", "line 3.5,6 14,6"),
        ("s", "line 3.5,11 14,11"),
        ("s", "line 3.5,16 10,16"),
        ("s", "path 'M17.5,17.5 V6.5 L21,7.8'"),
        ("f", "ellipse 15.4,17.5 2.4,2 0,360"),
    ],
    "album": [
        ("s", "roundrectangle 3.5,3.5 20.5,20.5 2,2"),
        ("s", "circle 12,12 12,17"),
        ("f", "circle 12,12 12,13.3"),
    ],
    "tag": [
        ("s", "path 'M4,5.5 V11 L13,20 L20,13 L11,4 H5.5 A1.5,1.5 0 0,0 4,5.5 Z'"),
        ("f", "circle 8.3,8.3 8.3,9.8"),
    ],
    "person": [
        ("s", "circle 12,8 12,12"),
        ("s", "path 'M4.5,20.5 C5,16 8,13.8 12,13.8 C16,13.8 19,16 19.5,20.5'"),
    ],
    "wand": [
        ("s", "line 4,20 14,10"),
        ("s", "line 16,2.5 16,7"),
        ("s", "line 13.75,4.75 18.25,4.75"),
        ("s", "line 19.5,9 19.5,12.5"),
        ("s", "line 17.75,10.75 21.25,10.75"),
        ("s", "line 8.5,3.5 8.5,6.5"),
        ("s", "line 7,5 10,5"),
    ],
    "rip": [
        ("s", "circle 10,10 10,16.5"),
        ("f", "circle 10,10 10,11.5"),
        ("s", "line 18.5,11 18.5,20"),
        ("s", "path 'M15.5,17 L18.5,20 L21.5,17'"),
    ],
    "cdinfo": [
        ("s", "roundrectangle 3.5,3.5 20.5,20.5 2,2"),
        ("s", "line 12,11 12,16.5"),
        ("f", "circle 12,7.8 12,9.1"),
    ],
    "disc_audio": [
        ("s", "circle 8.5,13 8.5,19"),
        ("f", "circle 8.5,13 8.5,14.3"),
        ("s", "path 'M19.5,17.5 V5 L22.5,6.2'"),
        ("f", "ellipse 17.6,17.5 2.3,1.9 0,360"),
    ],
    "disc_data": [
        ("s", "circle 8.5,13 8.5,19"),
        ("f", "circle 8.5,13 8.5,14.3"),
        ("s", "path 'M15.5,4 H19.5 L22.5,7 V19.5 H15.5 Z'"),
    ],
    "play": [
        ("f", "path 'M8,5.2 V18.8 A0.8,0.8 0 0,0 9.2,19.5 L19.6,12.7 A0.8,0.8 0 0,0 19.6,11.3 L9.2,4.5 A0.8,0.8 0 0,0 8,5.2 Z'"),
    ],
    "pause": [
        ("f", "roundrectangle 6.5,5 10.5,19 1,1"),
        ("f", "roundrectangle 13.5,5 17.5,19 1,1"),
    ],
    "home": [
        ("s", "path 'M3.5,11.5 L12,4 L20.5,11.5'"),
        ("s", "path 'M6,9.5 V20 H18 V9.5'"),
        ("s", "path 'M10,20 V14.5 H14 V20'"),
    ],
    "library": [
        ("s", "roundrectangle 7,3.5 20.5,15 1.5,1.5"),
        ("s", "path 'M3.5,7.5 V19 A1.5,1.5 0 0,0 5,20.5 H16.5'"),
        ("f", "polygon 8.8,13.5 12,9.8 14.3,12.2 15.8,10.8 19,13.5"),
    ],
    "share": [
        ("s", "circle 6,12 6,14.6"),
        ("s", "circle 18,5.5 18,8.1"),
        ("s", "circle 18,18.5 18,21.1"),
        ("s", "line 8.3,10.8 15.7,6.8"),
        ("s", "line 8.3,13.2 15.7,17.2"),
    ],
    "palette": [
        ("s", "path 'M12,3.5 C7,3.5 3.5,7.3 3.5,12 C3.5,16.7 7.3,20.5 12,20.5 C13.2,20.5 13.8,19.7 13.8,18.8 C13.8,17.5 12.8,17.2 12.8,16 C12.8,14.9 13.7,14.2 14.8,14.2 H16.8 C19,14.2 20.5,12.6 20.5,10.5 C20.5,6.6 16.7,3.5 12,3.5 Z'"),
        ("f", "circle 7.6,11.2 7.6,12.6"),
        ("f", "circle 9.6,7.4 9.6,8.8"),
        ("f", "circle 14.3,7.4 14.3,8.8"),
        ("f", "circle 17,10.5 17,11.9"),
    ],
    "globe": [
        ("s", "circle 12,12 12,20.5"),
        ("s", "ellipse 12,12 3.8,8.5 0,360"),
        ("s", "line 3.5,12 20.5,12"),
    ],
    "plus": [("s", "line 12,6 12,18"), ("s", "line 6,12 18,12")],
    "minus": [("s", "line 6,12 18,12")],
    "close": [("s", "line 8,8 16,16"), ("s", "line 16,8 8,16")],
    "tray": [
        ("s", "path 'M4,13 L6.5,6.5 H17.5 L20,13 V17.5 A1.5,1.5 0 0,1 18.5,19 H5.5 A1.5,1.5 0 0,1 4,17.5 Z'"),
        ("s", "path 'M4,13 H8.5 L10,15 H14 L15.5,13 H20'"),
    ],
    "sync": [
        ("s", "path 'M19,11 A7,7 0 0,0 6.2,7.5'"),
        ("s", "path 'M5,13 A7,7 0 0,0 17.8,16.5'"),
        ("s", "path 'M19.5,5.5 V11 H14'"),
        ("s", "path 'M4.5,18.5 V13 H10'"),
    ],
    "lock": [
        ("f", "roundrectangle 6,10.5 18,20 2,2"),
        ("s", "path 'M8.5,10.5 V8 A3.5,3.5 0 0,1 15.5,8 V10.5'"),
    ],
    "monitor": [
        ("s", "roundrectangle 3.5,4.5 20.5,16 1.5,1.5"),
        ("s", "line 12,16 12,20"),
        ("s", "line 8,20.5 16,20.5"),
    ],
    "network": [
        ("s", "roundrectangle 8,3.5 16,9.5 1,1"),
        ("s", "line 12,9.5 12,14"),
        ("s", "line 5,14 19,14"),
        ("s", "line 5,14 5,16.5"),
        ("s", "line 19,14 19,16.5"),
        ("s", "roundrectangle 2.5,16.5 7.5,20.5 1,1"),
        ("s", "roundrectangle 16.5,16.5 21.5,20.5 1,1"),
    ],
    "disc": [
        ("s", "circle 12,12 12,20.5"),
        ("s", "circle 12,12 12,14.3"),
    ],
    "page_landscape": [("s", "roundrectangle 3,6.5 21,17.5 1.5,1.5"), ("s", "line 7,12 17,12")],
    "page_portrait": [("s", "roundrectangle 6.5,3 17.5,21 1.5,1.5"), ("s", "line 9.5,12 14.5,12")],
    "speaker": [
        ("f", "path 'M3.5,9.5 H7 L11.5,5.5 V18.5 L7,14.5 H3.5 Z'"),
        ("s", "path 'M15,9 A4,4 0 0,1 15,15'"),
        ("s", "path 'M17.8,6.3 A8,8 0 0,1 17.8,17.7'"),
    ],
}

# Icons drawn as the mirror image of another.
MIRRORED = {
    "rotate_right": "rotate_left",
    "chevron_right": "chevron_left",
}


def fmt(value):
    return f"{value:.3f}".rstrip("0").rstrip(".")


def icon(name, colour, cx, cy, size, weight=2.0):
    """MVG that draws the named icon centred at (cx, cy), size pixels wide."""
    mirror = name in MIRRORED
    ops = ICONS[MIRRORED.get(name, name)]
    s = size / 24.0
    out = ["push graphic-context",
           f"translate {fmt(cx - size / 2.0)},{fmt(cy - size / 2.0)}",
           f"scale {fmt(s)},{fmt(s)}"]
    if mirror:
        out += ["translate 24,0", "scale -1,1"]
    for kind, primitive in ops:
        if kind == "s":
            out.append(f"fill none stroke '{colour}' stroke-width {fmt(weight)} "
                       f"stroke-linecap round stroke-linejoin round {primitive}")
        else:
            out.append(f"stroke none fill '{colour}' {primitive}")
    out.append("pop graphic-context")
    return " ".join(out)


def rrect(x0, y0, x1, y1, r, fill="none", stroke="none", width=1.0):
    return (f"push graphic-context fill '{fill}' stroke '{stroke}' stroke-width {fmt(width)} "
            f"roundrectangle {fmt(x0)},{fmt(y0)} {fmt(x1)},{fmt(y1)} {fmt(r)},{fmt(r)} "
            "pop graphic-context")


def rect(x0, y0, x1, y1, fill):
    return (f"push graphic-context fill '{fill}' stroke none "
            f"rectangle {fmt(x0)},{fmt(y0)} {fmt(x1)},{fmt(y1)} pop graphic-context")


def line(x0, y0, x1, y1, colour, width=1.0):
    return (f"push graphic-context fill none stroke '{colour}' stroke-width {fmt(width)} "
            f"line {fmt(x0)},{fmt(y0)} {fmt(x1)},{fmt(y1)} pop graphic-context")


def circle(cx, cy, r, fill="none", stroke="none", width=1.0):
    return (f"push graphic-context fill '{fill}' stroke '{stroke}' stroke-width {fmt(width)} "
            f"circle {fmt(cx)},{fmt(cy)} {fmt(cx)},{fmt(cy + r)} pop graphic-context")


def mvg_quote(text):
    return text.replace("\\", "\\\\").replace("'", "\\'")


def text(x, y, string, size, colour, font=FONT_BOLD, anchor="middle"):
    """MVG for one line of text; y is the baseline."""
    return (f"push graphic-context fill '{colour}' stroke none font '{FONTS[font]}' "
            f"font-size {fmt(size)} text-anchor {anchor} "
            f"text {fmt(x)},{fmt(y)} '{mvg_quote(string)}' pop graphic-context")


FONTS = {}


def find_fonts():
    for pattern in (FONT_BOLD, FONT_REGULAR):
        path = subprocess.run(["fc-match", "-f", "%{file}", pattern], check=True,
                              capture_output=True, text=True).stdout.strip()
        FONTS[pattern] = path


# ------------------------------------------------------------ ImageMagick

WRITE_PNG_OPAQUE = ["-alpha", "off", "-strip", "-define", "png:exclude-chunks=date,time"]
WRITE_PNG_ALPHA = ["-background", "white", "-alpha", "background", "-strip",
                   "-define", "png:exclude-chunks=date,time"]


def canvas(w, h, background):
    """Arguments that draw one picture: background is an ImageMagick colour or
    a "gradient:" specification."""
    spec = background if ":" in background else f"xc:{background}"
    return ["-size", f"{w * SCALE}x{h * SCALE}", spec]


def picture(w, h, background, mvg):
    """Arguments for a w x h picture: background then the MVG drawing."""
    args = canvas(w, h, background)
    if mvg:
        args += ["-draw", f"scale {SCALE},{SCALE} {mvg}"]
    return args + ["-filter", "box", "-resize", f"{w}x{h}!"]


JOBS = []  # each: (names of the files written, arguments that write them)


def save(name, args, alpha=False):
    """Queues a drawing whose arguments leave one image, and its writing."""
    if name.endswith(".jpg"):
        tail = ["-strip", "-quality", "92", "-sampling-factor", "1x1", "-write", f"JPEG:{{out:{name}}}"]
    elif alpha:
        tail = WRITE_PNG_ALPHA + ["-write", f"PNG32:{{out:{name}}}"]
    else:
        tail = WRITE_PNG_OPAQUE + ["-write", f"PNG24:{{out:{name}}}"]
    JOBS.append(([name], ["("] + args + tail + [")", "+delete"]))


def single(name, w, h, background, mvg, alpha=False):
    save(name, picture(w, h, "none" if alpha else background, mvg), alpha)


def strip(name, w, h, background, frames, alpha=False, vertical=False):
    """A strip of equal frames side by side (or stacked)."""
    args = []
    for mvg in frames:
        args += ["("] + picture(w, h, "none" if alpha else background, mvg) + [")"]
    args.append("-append" if vertical else "+append")
    save(name, args, alpha)


def slices(w, h, background, mvg, pieces, alpha=False):
    """Draws one picture and writes rectangles of it: pieces maps a file name
    to (x, y, width, height)."""
    args = ["("] + picture(w, h, "none" if alpha else background, mvg)
    tail = WRITE_PNG_ALPHA if alpha else WRITE_PNG_OPAQUE
    kind = "PNG32" if alpha else "PNG24"
    names = sorted(pieces)
    for name in names:
        x, y, pw, ph = pieces[name]
        args += ["(", "+clone", "-crop", f"{pw}x{ph}+{x}+{y}", "+repage"] + tail + \
                ["-write", f"{kind}:{{out:{name}}}", "+delete", ")"]
    JOBS.append((names, args + [")", "+delete"]))


def run(convert, folder, batch):
    """One convert process draws and writes a batch of jobs."""
    args = []
    for names, job_args in batch:
        for name in names:
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
        for a in job_args:
            while "{out:" in a:
                start = a.index("{out:")
                end = a.index("}", start)
                a = a[:start] + os.path.join(folder, a[start + 5:end]) + a[end + 1:]
            args.append(a)
    result = subprocess.run([convert] + args + ["-size", "1x1", "xc:none", "null:"],
                            capture_output=True, text=True)
    if result.returncode != 0 or result.stderr.strip():
        raise RuntimeError(result.stderr.strip() or f"convert ended with {result.returncode}")


# ---------------------------------------------------------------- buttons
# A scheme says how the five states look on one surface.

def scheme(surface, icon_normal, hover_fill, icon_hover, ring, pressed_fill, pressed_line,
           icon_pressed, icon_disabled, radius=6, inset=2):
    return dict(surface=surface, icon_normal=icon_normal, hover_fill=hover_fill,
                icon_hover=icon_hover, ring=ring, pressed_fill=pressed_fill,
                pressed_line=pressed_line, icon_pressed=icon_pressed,
                icon_disabled=icon_disabled, radius=radius, inset=inset)


TOOL = scheme(TOOLBAR, ICON, TOOLBAR_HOVER, TEXT, ACCENT_LINE, ACCENT_TINT, ACCENT_LINE, ACCENT_DARK, DISABLED)
TREE_TOOL = scheme(SIDEBAR, ICON, SIDEBAR_HOVER, TEXT, ACCENT_LINE, WHITE, ACCENT_LINE, ACCENT_DARK, DISABLED)
CHROME_TOOL = scheme(CHROME, CHROME_TEXT, CHROME_HOVER, WHITE, ACCENT_LIGHT, ACCENT, ACCENT, WHITE, CHROME_DIM)
# Captioned buttons of dialogs: (fill, line, line width) per state.
DIALOG_LOOKS = [(WHITE, "#c3ccd6", 1.0), ("#f1f4f8", "#a9b4c0", 1.0), (WHITE, ACCENT, 1.6),
                (ACCENT_TINT, ACCENT, 1.0), ("#f3f5f7", "#dde2e8", 1.0)]
TIMELINE = scheme(TOOLBAR, ICON, TOOLBAR_HOVER, TEXT, ACCENT_LINE, ACCENT, ACCENT, WHITE, DISABLED, radius=5, inset=3)


def state_frames(w, h, sc, icon_name=None, icon_size=20, icon_at=None, weight=2.0):
    """MVG of the five states of a flat button."""
    cx, cy = icon_at if icon_at else (w / 2.0, h / 2.0)
    i = sc["inset"]
    r = sc["radius"]
    box = (i, i, w - i, h - i)

    def glyph(colour):
        return icon(icon_name, colour, cx, cy, icon_size, weight) if icon_name else ""

    normal = glyph(sc["icon_normal"])
    hover = rrect(*box, r, fill=sc["hover_fill"]) + " " + glyph(sc["icon_hover"])
    focused = rrect(i + 0.6, i + 0.6, w - i - 0.6, h - i - 0.6, r, stroke=sc["ring"], width=1.2) + \
        " " + glyph(sc["icon_normal"])
    pressed = rrect(i + 0.5, i + 0.5, w - i - 0.5, h - i - 0.5, r, fill=sc["pressed_fill"],
                    stroke=sc["pressed_line"]) + " " + glyph(sc["icon_pressed"])
    disabled = glyph(sc["icon_disabled"])
    return [normal, hover, focused, pressed, disabled]


def tool_button(name, icon_name, sc=TOOL, w=36, h=36, icon_size=20, weight=2.0):
    strip(name, w, h, sc["surface"], state_frames(w, h, sc, icon_name, icon_size, weight=weight))


def boxed_button(name, w, h, surface, looks, radius=6):
    """Captioned buttons drawn as a box: looks lists (fill, line, line width)
    for the five states; the caption is drawn by the control."""
    frames = []
    for fill, stroke, width in looks:
        d = width / 2.0
        frames.append(rrect(0.5 + d, 0.5 + d, w - 0.5 - d, h - 0.5 - d, radius, fill=fill,
                            stroke=stroke, width=width))
    strip(name, w, h, surface, frames)


def icon_caption_button(name, glyph, w, h=36):
    """Captioned buttons with an icon at their left (x 10 to 28) on the white
    page; the control draws the caption right of it."""
    frames = []
    for (fill, stroke, width), colour in zip(DIALOG_LOOKS, (ICON, TEXT, ICON, ACCENT_DARK, DISABLED)):
        d = width / 2.0
        frames.append(rrect(0.5 + d, 0.5 + d, w - 0.5 - d, h - 0.5 - d, 6, fill=fill, stroke=stroke,
                            width=width) + " " + icon(glyph, colour, 19, h / 2.0, 18))
    strip(name, w, h, WHITE, frames)


def round_button(name, size, surface, glyph, fills, icon_colours, ring, icon_size):
    """Round buttons (player): fills and icon colours per state; the focused
    state draws a ring."""
    frames = []
    c = size / 2.0
    r = size / 2.0 - 2.5
    for state in range(5):
        mvg = circle(c, c, r, fill=fills[state])
        if state == 2:
            mvg += " " + circle(c, c, r + 1.2, stroke=ring, width=1.4)
        dx = 1.0 if glyph == "play" else 0.0
        mvg += " " + icon(glyph, icon_colours[state], c + dx * size / 40.0, c, icon_size)
        frames.append(mvg)
    strip(name, size, size, surface, frames)


# ----------------------------------------------------------------- pieces

def frame_pieces(prefix, corner, surface, fill, border, radius, width=1.0, alpha=False):
    """The eight pieces of a rounded box frame: prefix + lt, t, rt, l, r, lb, b, rb."""
    size = corner * 3
    d = width / 2.0
    mvg = rrect(d, d, size - d, size - d, radius, fill=fill, stroke=border, width=width)
    c = corner
    pieces = {
        f"{prefix}_lt.png": (0, 0, c, c), f"{prefix}_t.png": (c, 0, c, c),
        f"{prefix}_rt.png": (2 * c, 0, c, c), f"{prefix}_l.png": (0, c, c, c),
        f"{prefix}_r.png": (2 * c, c, c, c), f"{prefix}_lb.png": (0, 2 * c, c, c),
        f"{prefix}_b.png": (c, 2 * c, c, c), f"{prefix}_rb.png": (2 * c, 2 * c, c, c),
    }
    slices(size, size, surface, mvg, pieces, alpha)


def bar(name_prefix, h, surface, line_colour, line_at_top):
    """Left, middle and right pieces of a flat tool bar with one border line."""
    y = 0.5 if line_at_top else h - 0.5
    for part, w in (("left", 4), ("mid", 8), ("right", 4)):
        single(f"{name_prefix}_{part}.png", w, h, surface, line(0, y, w, y, line_colour))


def three_piece_track(prefix, h, surface, groove, groove_h, cap=6, mid=8):
    """Left cap, middle and right cap of a groove: prefix_left/mid/right."""
    y0 = (h - groove_h) / 2.0
    y1 = y0 + groove_h
    r = groove_h / 2.0
    single(f"{prefix}_left.png", cap, h, surface, rrect(1, y0, cap + 2 * r + 1, y1, r, fill=groove))
    single(f"{prefix}_mid.png", mid, h, surface, rect(0, y0, mid, y1, groove))
    single(f"{prefix}_right.png", cap, h, surface, rrect(-2 * r - 1, y0, cap - 1, y1, r, fill=groove))


def knob(name, w, h, surface, left_groove, right_groove, groove_h, fill, ring, radius):
    """A slider thumb over the groove: the played colour left of its centre."""
    y0 = (h - groove_h) / 2.0
    mvg = rect(0, y0, w / 2.0, y0 + groove_h, left_groove) + " " + \
        rect(w / 2.0, y0, w, y0 + groove_h, right_groove) + " " + \
        circle(w / 2.0, h / 2.0, radius, fill=fill, stroke=ring, width=1.2)
    single(name, w, h, surface, mvg)


# ---------------------------------------------------------------- the skin

def draw_buttons():
    # Envelope and view tools (top and bottom bars share the surface).
    for name, glyph in (
            ("tool_fullview.png", "expand"), ("tool_sidebar.png", "sidebar"),
            ("tool_view_thumbs.png", "grid"), ("tool_view_timeline.png", "calendar"),
            ("tool_view_single.png", "picture"), ("tool_view_details.png", "details"),
            ("tool_view_map.png", "pin"), ("tool_view_player.png", "film"),
            ("tool_rotate_left.png", "rotate_left"), ("tool_rotate_right.png", "rotate_right"),
            ("tool_titles.png", "titles"), ("tool_fit.png", "fit"), ("tool_actual.png", "actual"),
            ("tool_music_all.png", "songs"), ("tool_music_albums.png", "album"),
            ("tool_music_genres.png", "tag"), ("tool_music_artists.png", "person"),
            ("act_getmedia.png", "card"), ("act_import.png", "import"), ("act_edit.png", "pencil"),
            ("act_slideshow.png", "slideshow"), ("act_print.png", "print"), ("act_email.png", "mail"),
            ("act_geotag.png", "geotag"), ("act_orderprints.png", "cart"), ("act_burn.png", "burn"),
            ("act_copytodevice.png", "usb"), ("act_properties.png", "info"),
            ("act_lookup.png", "magnifier"), ("act_snapshot.png", "camera"),
            ("act_moviemaker.png", "clapper"), ("act_fixtags.png", "wand"), ("act_rip.png", "rip"),
            ("act_cdinfo.png", "cdinfo"), ("act_burn_audio.png", "disc_audio"),
            ("act_burn_data.png", "disc_data")):
        tool_button(name, glyph)
    tool_button("tool_prev.png", "chevron_left", weight=2.4)
    tool_button("tool_next.png", "chevron_right", weight=2.4)

    # Album buttons under the tree.
    tool_button("tree_btn_add.png", "plus", TREE_TOOL, w=32, h=28, icon_size=18, weight=2.2)
    tool_button("tree_btn_remove.png", "minus", TREE_TOOL, w=32, h=28, icon_size=18, weight=2.2)
    # Stop button of the progress panels under the tree.
    tool_button("treeprogr_btn_stop.png", "close", TREE_TOOL, w=24, h=24, icon_size=14, weight=2.2)

    # Mode tools of the top bar: icon left, caption drawn from x 42.
    for name, glyph in (("mode_home.png", "home"), ("mode_library.png", "library"),
                        ("mode_share.png", "share"), ("mode_workshop.png", "palette"),
                        ("mode_web.png", "globe")):
        strip(name, 112, 40, CHROME, state_frames(112, 40, CHROME_TOOL, glyph, 20, (24, 20)))

    # Media-type tools above the tree: icon on top, caption below (y 38).
    media = scheme(SIDEBAR, TEXT2, SIDEBAR_HOVER, TEXT, ACCENT_LINE, WHITE, "#c3d3e8", ACCENT, DISABLED,
                   radius=8, inset=2)
    for name, glyph in (("media_photos.png", "picture"), ("media_videos.png", "film"),
                        ("media_music.png", "note")):
        strip(name, 80, 58, SIDEBAR, state_frames(80, 58, media, glyph, 24, (40, 22)))

    # Dialog buttons (caption only).
    dialog_looks = DIALOG_LOOKS
    boxed_button("dlg_btn_bottom.png", 100, 30, TOOLBAR, dialog_looks)
    boxed_button("wiz_btn_body_full.png", 190, 30, WHITE, dialog_looks)
    boxed_button("wiz_btn_body_half.png", 110, 30, WHITE, dialog_looks)
    boxed_button("wiz_btn_body_third.png", 80, 30, WHITE, dialog_looks)
    boxed_button("wiz_btn_bottom.png", 100, 30, TOOLBAR, dialog_looks)
    boxed_button("wiz_overlay_btn.png", 100, 30, "#000000",
                 [("#2c3238", "#5a6570", 1.0), ("#3a424a", "#7a8794", 1.0), ("#2c3238", WHITE, 1.6),
                  (ACCENT_DARK, ACCENT, 1.0), ("#24292e", "#3a4249", 1.0)])

    # Date bar buttons: a pill over the bar, the caption drawn by the control.
    for name, w in (("timeline_btn_all.png", 40), ("timeline_btn_day.png", 26),
                    ("timeline_btn_month.png", 40), ("timeline_btn_year.png", 48)):
        strip(name, w, 28, TOOLBAR, state_frames(w, 28, TIMELINE))

    # Clear button inside the search field.
    frames = []
    for fill, cross in ((GROOVE_LIGHT, WHITE), ("#9aa5b1", WHITE), (GROOVE_LIGHT, WHITE),
                        (ACCENT, WHITE), (WHITE, WHITE)):
        mvg = circle(10, 10, 7.5, fill=fill)
        if fill == GROOVE_LIGHT and len(frames) == 2:
            mvg += " " + circle(10, 10, 8.6, stroke=ACCENT, width=1.2)
        frames.append(mvg + " " + icon("close", cross, 10, 10, 14, 2.4))
    strip("search_clear.png", 20, 20, WHITE, frames)

    # Player bars.
    round_button("player_play.png", 40, CHROME, "play",
                 [ACCENT, ACCENT_LIGHT, ACCENT, ACCENT_DARK, "#3e4c59"],
                 [WHITE, WHITE, WHITE, WHITE, "#8b99a7"], WHITE, 18)
    round_button("player_pause.png", 40, CHROME, "pause",
                 [ACCENT, ACCENT_LIGHT, ACCENT, ACCENT_DARK, "#3e4c59"],
                 [WHITE, WHITE, WHITE, WHITE, "#8b99a7"], WHITE, 18)
    for name, glyph in (("player_fit.png", "fit"), ("player_actual.png", "actual"),
                        ("player_fullscreen.png", "expand")):
        strip(name, 32, 32, CHROME, state_frames(32, 32, CHROME_TOOL, glyph, 18))
    round_button("inline_play.png", 20, ACCENT_TINT2, "play",
                 [ACCENT, ACCENT_LIGHT, ACCENT, ACCENT_DARK, "#a9b7c6"],
                 [WHITE] * 5, ACCENT_DARK, 10)
    round_button("inline_pause.png", 20, ACCENT_TINT2, "pause",
                 [ACCENT, ACCENT_LIGHT, ACCENT, ACCENT_DARK, "#a9b7c6"],
                 [WHITE] * 5, ACCENT_DARK, 10)


def draw_sliders():
    # Thumbnail size and zoom: small and large picture at the ends.
    mvg = icon("picture", TEXT3, 9, 14, 14, 2.2) + " " + icon("picture", TEXT3, 139, 14, 20, 2.0) + \
        " " + rrect(22, 12.5, 128, 15.5, 1.5, fill=GROOVE_LIGHT)
    single("slider_zoom_track.png", 150, 28, TOOLBAR, mvg)
    knob("slider_zoom_thumb.png", 14, 28, TOOLBAR, GROOVE_LIGHT, GROOVE_LIGHT, 3, WHITE, "#8796a5", 6)

    # Player volume.
    mvg = icon("speaker", CHROME_TEXT, 8, 8, 14, 2.0) + " " + rrect(22, 6.5, 108, 9.5, 1.5, fill=GROOVE_DARK)
    single("player_volume_track.png", 110, 16, CHROME, mvg)
    knob("player_volume_thumb.png", 12, 16, CHROME, GROOVE_DARK, GROOVE_DARK, 3, WHITE, CHROME_TEXT, 5)

    # Player progress (three pieces, played part in the accent colour).
    three_piece_track("player_progress", 16, CHROME, GROOVE_DARK, 4)
    three_piece_track("player_progress_fill", 16, CHROME, ACCENT, 4)
    knob("player_progress_thumb.png", 14, 16, CHROME, ACCENT, GROOVE_DARK, 4, WHITE, ACCENT, 6)

    # The inline player over the current video tile.
    three_piece_track("inline_progress", 8, ACCENT_TINT2, ACCENT_LINE, 3, cap=4, mid=6)
    three_piece_track("inline_progress_fill", 8, ACCENT_TINT2, ACCENT, 3, cap=4, mid=6)
    knob("inline_progress_thumb.png", 8, 8, ACCENT_TINT2, ACCENT, ACCENT_LINE, 3, WHITE, ACCENT, 3.2)

    # Blank-CD capacity gauge (display only).
    three_piece_track("capacity", 10, TOOLBAR, GROOVE_LIGHT, 6, cap=4, mid=8)
    three_piece_track("capacity_fill", 10, TOOLBAR, ACCENT, 6, cap=4, mid=8)
    single("capacity_thumb.png", 2, 10, TOOLBAR, rect(0, 2, 2, 8, ACCENT_DARK))


def draw_bars_and_frames():
    bar("toolbar_top", 48, TOOLBAR, TOOLBAR_LINE, line_at_top=False)
    bar("toolbar_bottom", 46, TOOLBAR, TOOLBAR_LINE, line_at_top=True)
    single("statusbar_bg.png", 8, 24, TOOLBAR, line(0, 0.5, 8, 0.5, "#e4e7eb"))
    single("timeline_background.png", 8, 28, TOOLBAR, line(0, 27.5, 8, 27.5, "#e4e7eb"))

    # Player bar: a dark band with a shadow line on top, and its separator.
    for part, w in (("left", 8), ("mid", 8), ("right", 8)):
        single(f"player_bar_{part}.png", w, 60, CHROME, line(0, 0.5, w, 0.5, "#111820"))
    single("player_bar_separator.png", 2, 32, CHROME,
           line(0.5, 2, 0.5, 30, "#111820") + " " + line(1.5, 2, 1.5, 30, "#3a4753"))

    # Tree column: flat background tile, a line at its right edge, heading pieces.
    single("tree_background.png", 16, 16, SIDEBAR, "")
    single("tree_column_right.png", 1, 32, SIDEBAR_LINE, "")
    for part, w in (("left", 4), ("mid", 8), ("right", 4)):
        single(f"tree_heading_{part}.png", w, 24, SIDEBAR, "")

    # Thumbnail cards: normal, selected and current.
    frame_pieces("card", 8, VIEW_BG, WHITE, CARD_LINE, 6)
    frame_pieces("card_sel", 8, VIEW_BG, ACCENT_TINT, ACCENT_LINE, 6)
    frame_pieces("card_cur", 8, VIEW_BG, ACCENT_TINT2, ACCENT, 6, width=2.0)

    # The inner panel of dialogs and the search field.
    frame_pieces("panel", 8, TOOLBAR, WHITE, TOOLBAR_LINE, 6)
    mvg = rrect(0.5, 0.5, 43.5, 43.5, 7, fill=WHITE, stroke="#c3ccd6") + " " + \
        icon("magnifier", TEXT3, 15, 22, 15, 2.4)
    slices(44, 44, TOOLBAR, mvg, {
        "search_lt.png": (0, 0, 28, 8), "search_t.png": (28, 0, 8, 8), "search_rt.png": (36, 0, 8, 8),
        "search_l.png": (0, 8, 28, 28), "search_r.png": (36, 8, 8, 28),
        "search_lb.png": (0, 36, 28, 8), "search_b.png": (28, 36, 8, 8), "search_rb.png": (36, 36, 8, 8)})

    # Length bar of the video tiles (normal and selected cards).
    for prefix, surface in (("vbar", WHITE), ("vbar_sel", ACCENT_TINT)):
        mvg = rrect(0, 2, 56, 18, 8, fill="#3e4c59") + " " + icon("play", WHITE, 11, 10, 11)
        slices(56, 20, surface, mvg, {f"{prefix}_left.png": (0, 0, 40, 20),
                                      f"{prefix}_mid.png": (40, 0, 8, 20),
                                      f"{prefix}_right.png": (48, 0, 8, 20)})


def draw_tree():
    h = 34
    top, bottom = 1, h - 2

    def cap(x0, x1):
        return rrect(x0, top, x1, bottom, 7, fill=ACCENT)

    left = []
    for expanded, children in ((False, True), (True, True), (False, False)):
        for selected in (False, True):
            mvg = cap(0, 40) if selected else ""
            colour = WHITE if selected else TEXT3
            if children and expanded:
                mvg += f" push graphic-context fill '{colour}' polygon 8,15 16,15 12,20 pop graphic-context"
            elif children:
                mvg += f" push graphic-context fill '{colour}' polygon 10,13 15,17.5 10,22 pop graphic-context"
            left.append(mvg)
    strip("tree_node_left.png", 24, h, SIDEBAR, left)
    strip("tree_node_mid.png", 8, h, SIDEBAR, ["", rect(0, top, 8, bottom, ACCENT)])
    right = []
    for glyph, colour in (("tray", "#97a3b0"), ("sync", ACCENT), (None, None), ("lock", "#97a3b0")):
        for selected in (False, True):
            mvg = cap(-20, 27) if selected else ""
            if glyph:
                mvg += " " + icon(glyph, WHITE if selected else colour, 13, h / 2.0, 15, 2.2)
            right.append(mvg)
    strip("tree_node_right.png", 28, h, SIDEBAR, right)


def badge(colour, size=20):
    """A coloured disc with a thin white ring, which keeps node icons apart
    from the selected node's accent band."""
    c = size / 2.0
    return circle(c, c, c - 0.75, fill=colour, stroke=WHITE, width=1.0)


def monogram(name, colour, letters, size=20):
    c = size / 2.0
    mvg = badge(colour, size) + " " + \
        text(c, c + size * 0.19, letters, size * 0.55 if len(letters) == 1 else size * 0.42, WHITE)
    single(name, size, size, None, mvg, alpha=True)


SERVICES = [
    # node icon, upload logo, colour, monogram, name shown in the logo
    ("icon_facebook.png", "wiz_logo_facebook.png", "#4267b2", "f", "Facebook"),
    ("icon_flickr.png", "wiz_logo_flickr.png", "#e0267d", "fl", "Flickr"),
    ("icon_picasa.png", "wiz_logo_picasa.png", "#8e44ad", "P", "Picasa Web Albums"),
    ("icon_youtube.png", "wiz_logo_youtube.png", "#d93025", "Y", "YouTube"),
    ("icon_myspace.png", "wiz_logo_myspace.png", "#3b4856", "M", "MySpace"),
    ("icon_shutterfly.png", "wiz_logo_shutterfly.png", "#e8731e", "S", "Shutterfly"),
    ("icon_kodakgallery.png", "wiz_logo_kodakgallery.png", "#d9a300", "K", "Kodak Gallery"),
    ("icon_twitter.png", "wiz_logo_twitter.png", "#1d9bf0", "t", "Twitter"),
    ("icon_walmart.png", "wiz_logo_walmart.png", "#0071ce", "W", "Walmart Photo Center"),
    ("icon_tinypic.png", None, "#2e9e6a", "T", "TinyPic"),
    ("icon_itunes.png", None, "#d6336c", "iT", "iTunes"),
    ("icon_wmp.png", None, "#1f6fb5", "W", "Windows Media Player"),
    ("icon_twitgoo.png", None, "#17a2b8", "tg", "Twitgoo"),
]


def upload_logo(name, colour, letters, title):
    mvg = circle(28, 28, 20, fill=colour) + " " + \
        text(28, 28 + 8, letters, 22 if len(letters) == 1 else 17, WHITE) + " " + \
        text(58, 35, title, 17, TEXT, anchor="start")
    single(name, 240, 56, None, mvg, alpha=True)


def draw_icons():
    for name, glyph, colour in (("icon_pc.png", "monitor", "#46586b"), ("icon_usb.png", "usb", "#2e9e5b"),
                                ("icon_cd.png", "disc", "#7b61ff"), ("icon_dlna.png", "network", "#e8862a")):
        single(name, 20, 20, None, badge(colour) + " " + icon(glyph, WHITE, 10, 10, 13, 2.4), alpha=True)
    for node_icon, logo, colour, letters, title in SERVICES:
        monogram(node_icon, colour, letters)
        if logo:
            upload_logo(logo, colour, letters, title)
    # The offer to upload a camera's share-tagged files.
    single("logo_sendaro.png", 40, 40, None,
           circle(20, 20, 19, fill=ACCENT) + " " + icon("share", WHITE, 20, 20, 26, 2.2), alpha=True)
    upload_logo("wiz_logo_ordershtfly.png", "#e8731e", "S", "Shutterfly prints")
    upload_logo("wiz_logo_orderwalmart.png", "#0071ce", "W", "Walmart prints")

    # Placeholders of rows whose thumbnail is not loaded yet.
    single("icon_photo.png", 32, 32, None, icon("picture", "#a8b2be", 16, 16, 28, 1.8), alpha=True)
    single("icon_video.png", 32, 32, None, icon("film", "#a8b2be", 16, 16, 28, 1.8), alpha=True)

    # Map information window: previous and next marker.
    for name, glyph in (("zm_btn_prev.png", "chevron_left"), ("zm_btn_next.png", "chevron_right")):
        single(name, 24, 24, None, circle(12, 12, 11, fill=ACCENT) + " " + icon(glyph, WHITE, 12, 12, 18, 2.6),
               alpha=True)

    # Grid: check boxes, sort arrows, header separator, drag image.
    single("checkbox_unchecked.png", 16, 16, None,
           rrect(1.5, 1.5, 14.5, 14.5, 3, fill=WHITE, stroke="#9aa5b1"), alpha=True)
    single("checkbox_checked.png", 16, 16, None,
           rrect(1.5, 1.5, 14.5, 14.5, 3, fill=ACCENT, stroke=ACCENT_DARK) +
           f" push graphic-context fill none stroke '{WHITE}' stroke-width 1.8 stroke-linecap round "
           "stroke-linejoin round path 'M4.5,8.3 L7,10.8 L11.7,5.6' pop graphic-context", alpha=True)
    single("sort_up.png", 12, 28, None,
           f"push graphic-context fill '{TEXT2}' polygon 2.5,16 9.5,16 6,11.5 pop graphic-context", alpha=True)
    single("sort_down.png", 12, 28, None,
           f"push graphic-context fill '{TEXT2}' polygon 2.5,12 9.5,12 6,16.5 pop graphic-context", alpha=True)
    title = "gradient:#fbfcfd-#eef1f5"
    single("grid_title.png", 8, 28, title, line(0, 27.5, 8, 27.5, TOOLBAR_LINE))
    single("labelbar_separator.png", 2, 28, title,
           line(0.5, 6, 0.5, 22, "#cfd6de") + " " + line(1.5, 6, 1.5, 22, WHITE) + " " +
           line(0, 27.5, 2, 27.5, TOOLBAR_LINE))
    single("image_drag.png", 150, 28, None,
           rrect(0.5, 0.5, 149.5, 27.5, 4, fill=ACCENT_TINT, stroke=ACCENT), alpha=True)

    # Row backgrounds, 24 high for songs and 48 for rows with thumbnails.
    for h in (24, 48):
        for suffix, fill, edge in (("", WHITE, "#eef1f5"), ("_sel", ACCENT_TINT, "#c7dbf8"),
                                   ("_focus", ACCENT_TINT2, "#b5cff5"), ("_play", PLAYING_TINT, "#c6e7d3")):
            single(f"grid_row{suffix}_{h}.png", 8, h, fill, line(0, h - 0.5, 8, h - 0.5, edge))
    single("grid_thumb_bg.png", 60, 44, None,
           rrect(0.5, 0.5, 59.5, 43.5, 4, fill="#f3f5f8", stroke="#dde3ea"), alpha=True)
    single("grid_thumb_bg_small.png", 30, 22, None,
           rrect(0.5, 0.5, 29.5, 21.5, 3, fill="#f3f5f8", stroke="#dde3ea"), alpha=True)


def draw_animation():
    """The busy indicator: 16 frames of an arc turning round a faint ring."""
    frames = []
    for i in range(16):
        start = math.radians(i * 22.5 - 90)
        points = " ".join(f"{fmt(16 + 11 * math.cos(start + math.radians(a)))},"
                          f"{fmt(16 + 11 * math.sin(start + math.radians(a)))}" for a in range(0, 101, 5))
        frames.append(circle(16, 16, 11, stroke="#d6dde5", width=3.2) +
                      f" push graphic-context fill none stroke '{ACCENT}' stroke-width 3.2 "
                      f"stroke-linecap round stroke-linejoin round polyline {points} pop graphic-context")
    strip("animation_progress_16.png", 32, 32, None, frames, alpha=True, vertical=True)
    # The row in transfer: an arrow sliding down into a tray.
    frames = []
    for i in range(16):
        y = 2 + i * 0.5
        frames.append(line(8, y, 8, y + 7, ACCENT, 2.0) +
                      f" push graphic-context fill '{ACCENT}' stroke none "
                      f"polygon 4,{fmt(y + 6)} 12,{fmt(y + 6)} 8,{fmt(y + 10)} pop graphic-context " +
                      line(2.5, 14.5, 13.5, 14.5, "#8896a6", 1.6))
    strip("animation_transfer_16.png", 16, 16, None, frames, alpha=True, vertical=True)
    # The empty transfer window's hint: drop items here.
    hint = rrect(4, 4, 236, 116, 12, fill="none", stroke="#b8c4d0", width=2.0) + " " + \
        icon("library", ACCENT, 120, 44, 40, 1.8) + " " + \
        text(120, 96, "Drop photos, videos or music here", 13, "#52606d", FONT_REGULAR)
    single("TransferHere.png", 240, 120, WHITE, hint)


def draw_cursors():
    open_hand = ["roundrectangle 8,14 23,27 4.5,4.5", "roundrectangle 8,7 11.5,18 1.75,1.75",
                 "roundrectangle 11.5,4.5 15,17 1.75,1.75", "roundrectangle 15,5 18.5,17 1.75,1.75",
                 "roundrectangle 18.5,7.5 22,18 1.75,1.75", "polygon 8.5,19.5 3.5,14.2 5.6,12.3 10,16.4"]
    closed = ["roundrectangle 8,13 23,27 4.5,4.5", "roundrectangle 8,10.5 11.5,17 1.75,1.75",
              "roundrectangle 11.5,9.5 15,16 1.75,1.75", "roundrectangle 15,9.5 18.5,16 1.75,1.75",
              "roundrectangle 18.5,10.5 22,17 1.75,1.75", "polygon 8.5,19 6,16.5 7.5,15 10,17"]
    for name, shapes in (("cursor_grab", open_hand), ("cursor_grabbing", closed)):
        outline = " ".join(f"push graphic-context fill none stroke black stroke-width 2.2 {s} pop graphic-context"
                           for s in shapes)
        inside = " ".join(f"push graphic-context fill white stroke none {s} pop graphic-context" for s in shapes)
        single(f"{name}.png", 32, 32, WHITE, outline + " " + inside)
        solid = " ".join(f"push graphic-context fill black stroke black stroke-width 2.2 {s} pop graphic-context"
                         for s in shapes)
        single(f"{name}_mask.png", 32, 32, WHITE, solid)


# Genre pictures carry no caption: the group strip writes the group's name
# under each picture, and a genre that borrows another's picture (its row in
# the library's MusicGenre table) must not show the other genre's name.
GENRES = [
    # picture name, colour
    ("pop_rock", "#e0457b"), ("rap", "#7b61ff"), ("r & b", "#b8489b"), ("stage & screen", "#c0392b"),
    ("comedy_spoken", "#d68910"), ("electronic", "#16a5c9"), ("new age", "#48a999"), ("religious", "#8e6e53"),
    ("international", "#27ae60"), ("holiday", "#c0392b"), ("children's", "#f39c12"), ("classical", "#6d4c41"),
    ("avant-garde", "#5d6d7e"), ("country", "#b9770e"), ("folk", "#7d9d3a"), ("jazz", "#2e4053"),
    ("latin", "#e67e22"), ("reggae", "#229954"), ("blues", "#2f5f9e"), ("easy listening", "#5dade2"),
]


def tile(name, colour, glyph):
    """A square 128-pixel picture for the music area's group strip."""
    single(name, 128, 128, f"gradient:{colour}-{darker(colour)}", icon(glyph, "#ffffff", 64, 50, 58, 1.6))


def darker(colour):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * 0.62), int(g * 0.62), int(b * 0.62))


def draw_pictures():
    for image, colour in GENRES:
        tile(f"Genres/{image}.png", colour, "note")
    tile("genre_default.png", "#7b8794", "note")
    tile("blank_album.png", "#8896a6", "album")
    tile("blank_video_thumb.png", "#6f7f91", "film")
    tile("artist_default.png", "#7d8ea3", "person")

    # Application icon, top-bar logo and splash share one mark.
    mark = rrect(4, 4, 124, 124, 26, fill=ACCENT) + " " + icon("library", WHITE, 64, 64, 84, 1.9)
    single("app_icon.png", 128, 128, None, mark, alpha=True)
    logo = rrect(12, 11, 42, 41, 8, fill=ACCENT) + " " + icon("library", WHITE, 27, 26, 22, 2.0) + " " + \
        text(52, 33, "Content Zolt", 19, CHROME_TEXT, anchor="start")
    single("logo.png", 200, 52, CHROME, logo)
    splash = rrect(44, 92, 132, 180, 20, fill=ACCENT) + " " + icon("library", WHITE, 88, 136, 60, 1.9) + \
        " " + text(156, 138, "Content Zolt", 40, WHITE, anchor="start") + \
        " " + text(158, 168, "Photos, videos and music in one place", 15, CHROME_TEXT, FONT_REGULAR, "start") + \
        " " + text(44, 292, "Starting\u2026", 12, CHROME_DIM, FONT_REGULAR, "start") + \
        " " + rect(0, 316, 560, 320, ACCENT)
    single("splash.jpg", 560, 320, f"gradient:#26323f-{CHROME}", splash)


def draw_tag_panels():
    """The song and video properties windows: cover and copy buttons, the
    grow and shrink buttons of long fields, result navigation and the
    pictures shown for missing covers."""
    boxed_button("btn_changecover_small.png", 70, 24, WHITE, DIALOG_LOOKS)
    boxed_button("amg_fp_btn_body.png", 100, 24, WHITE, DIALOG_LOOKS)
    boxed_button("amg_fp_btn_applyall.png", 110, 28, WHITE, DIALOG_LOOKS)
    boxed_button("btn_search.png", 80, 26, WHITE, DIALOG_LOOKS)
    boxed_button("amg_fp_btn_apply.png", 80, 24, WHITE, DIALOG_LOOKS)
    boxed_button("amg_fp_btn_details.png", 80, 24, WHITE, DIALOG_LOOKS)
    field = scheme(WHITE, ICON, TOOLBAR_HOVER, TEXT, ACCENT_LINE, ACCENT_TINT, ACCENT_LINE, ACCENT_DARK, DISABLED)
    tool_button("btn_extend_field.png", "plus", field, w=20, h=20, icon_size=14, weight=2.2)
    tool_button("btn_collapse_field.png", "minus", field, w=20, h=20, icon_size=14, weight=2.2)
    tool_button("amg_fp_btn_previous.png", "chevron_left", field, w=24, h=24, icon_size=16, weight=2.4)
    tool_button("amg_fp_btn_next.png", "chevron_right", field, w=24, h=24, icon_size=16, weight=2.4)
    tile("blank_dlg_album.png", "#8896a6", "album")
    tile("blank_amg_album.png", "#7d8ea3", "album")
    tile("blank_amg_album_group.png", "#8896a6", "album")
    tool_button("btn_fp_expand.png", "chevron_right", field, w=24, h=24, icon_size=16, weight=2.4)
    for name, colour, glyph in (("blank_dlg_cover.png", "#6f7f91", "film"), ("blank_amg_cover.png", "#7d8ea3", "film"),
                                ("blank_amg_cover_group.png", "#8896a6", "film"),
                                ("loading_amg_cover_group.png", "#a3b1c2", "sync")):
        single(name, 92, 120, f"gradient:{colour}-{darker(colour)}", icon(glyph, WHITE, 46, 60, 44, 1.8))


def draw_thumbnail_strip():
    # The photo tools' strip: a row of cards between two tall scroll buttons,
    # an add cell after the last card, a tool bar above.
    for name, glyph in (("strip_scroll_left.png", "chevron_left"), ("strip_scroll_right.png", "chevron_right")):
        tool_button(name, glyph, w=24, h=104, weight=2.4)
    for name, glyph in (("tool_strip_album.png", "album"), ("tool_strip_add.png", "plus"),
                        ("tool_strip_remove.png", "minus"), ("tool_strip_clear.png", "close")):
        tool_button(name, glyph)
    w, h = 100, 104
    looks = (("strip_frame_normal.png", WHITE, CARD_LINE, 1.0), ("strip_frame_selected.png", ACCENT_TINT, ACCENT_LINE, 1.0),
             ("strip_frame_focused.png", ACCENT_TINT, ACCENT, 2.0))
    for name, fill, edge, width in looks:
        single(name, w, h, VIEW_BG, rrect(1.5, 1.5, w - 1.5, h - 1.5, 6, fill=fill, stroke=edge, width=width))
    # The strip writes under the plus what may be dropped on it.
    hint = rrect(1.5, 1.5, w - 1.5, h - 1.5, 6, fill=VIEW_BG, stroke=DISABLED, width=1.2) + \
        " " + icon("plus", ICON, w / 2.0, 40, 28, 2.4)
    single("strip_instruction.png", w, h, VIEW_BG, hint)
    for part, pw in (("left", 8), ("mid", 8), ("right", 8)):
        single(f"strip_bg_{part}.png", pw, 116, VIEW_BG, "")

    # The movie maker's strip: taller cards with a band for the play symbol.
    w, h = 120, 110
    for name, fill, edge in (("mm_strip_frame_normal.png", WHITE, CARD_LINE),
                             ("mm_strip_frame_selected.png", ACCENT_TINT, ACCENT)):
        single(name, w, h, VIEW_BG, rrect(1.5, 1.5, w - 1.5, h - 1.5, 6, fill=fill, stroke=edge, width=1.5))
    hint = rrect(1.5, 1.5, w - 1.5, h - 1.5, 6, fill=VIEW_BG, stroke=DISABLED, width=1.2) + \
        " " + icon("plus", ICON, w / 2.0, 42, 28, 2.4) + " " + text(w / 2.0, 84, "Drop photos", 11, ICON)
    single("mm_strip_instruction.png", w, h, VIEW_BG, hint)
    single("mm_strip_play.png", 20, 20, None, circle(10, 10, 9, fill=ACCENT) + " " + icon("play", WHITE, 10.5, 10, 10, 2.0),
           alpha=True)
    for part in ("left", "mid", "right"):
        single(f"mm_strip_bg_{part}.png", 8, 130, VIEW_BG, "")


def draw_print_tool():
    # The print tool: orientation toggles, page arrows, its slider and the
    # shadowed page frame; its separator and bottom buttons are the editor's
    # and the dialogs'.
    strip("btn_landscape.png", 32, 32, TOOLBAR, state_frames(32, 32, TIMELINE, "page_landscape", 20))
    strip("btn_portrait.png", 32, 32, TOOLBAR, state_frames(32, 32, TIMELINE, "page_portrait", 20))
    tool_button("btn_previous.png", "chevron_left", w=28, h=28, icon_size=16, weight=2.4)
    tool_button("btn_next.png", "chevron_right", w=28, h=28, icon_size=16, weight=2.4)
    single("slider_print_track.png", 150, 24, WHITE, rrect(8, 10.5, 142, 13.5, 1.5, fill=GROOVE_LIGHT))
    knob("slider_print_thumb.png", 14, 24, WHITE, ACCENT, GROOVE_LIGHT, 3, WHITE, ACCENT, 6)
    # A white page with a soft shadow to the right and below, 6 pixels a side.
    c = 6
    mvg = rect(2, 2, 3 * c, 3 * c, "#c3ccd6") + " " + rect(0, 0, 3 * c - 2, 3 * c - 2, "#e4e8ed") + " " + \
        rect(1, 1, 3 * c - 3, 3 * c - 3, WHITE)
    slices(3 * c, 3 * c, VIEW_BG, mvg, {
        "printpreview_top_left.png": (0, 0, c, c), "printpreview_top.png": (c, 0, c, c),
        "printpreview_top_right.png": (2 * c, 0, c, c), "printpreview_left.png": (0, c, c, c),
        "printpreview_right.png": (2 * c, c, c, c), "printpreview_bot_left.png": (0, 2 * c, c, c),
        "printpreview_bot.png": (c, 2 * c, c, c), "printpreview_bot_right.png": (2 * c, 2 * c, c, c)})


def draw_sticker_templates():
    # The label shapes laid over a sticker design, one a sheet of
    # StickerTemplates/Stickers.xml: clear inside, the cut line in grey.
    for name, w, h, radius in (("address30.png", 525, 200, 16), ("return80.png", 350, 100, 10),
                               ("shipping10.png", 400, 200, 16)):
        single(f"StickerTemplates/{name}", w, h, None,
               rrect(1, 1, w - 1, h - 1, radius, stroke="#9aa5b1", width=2), alpha=True)


def draw_sticker_editor():
    # The sticker editor: tabs with an icon and a caption, the panels'
    # captioned and text-tool buttons, the separator, the logo, and the
    # clip art offered in its categories.
    frames = state_frames(110, 36, TIMELINE)
    for name, glyph, caption in (("wiz_tab_projects.png", "library", "Projects"),
                                 ("wiz_tab_edit.png", "pencil", "Edit"),
                                 ("wiz_tab_clipart.png", "palette", "Clip Art"),
                                 ("wiz_tab_print.png", "print", "Print"),
                                 ("wiz_tab_design.png", "palette", "Design"),
                                 ("wiz_tab_layout.png", "grid", "Layout"),
                                 ("wiz_tab_frames.png", "picture", "Frames")):
        looks = []
        for frame, colour in zip(frames, (ICON, TEXT, ICON, WHITE, DISABLED)):
            looks.append(frame + " " + icon(glyph, colour, 20, 18, 18) + " " + text(66, 23, caption, 12, colour))
        strip(name, 110, 36, TOOLBAR, looks)
    # The story page list's thumbnails: a cover and a written page.
    single("book_cover.png", 32, 42, WHITE, rrect(1.5, 1.5, 30.5, 40.5, 3, fill=ACCENT, stroke=ACCENT_DARK,
                                                  width=1.0) + " " + icon("titles", WHITE, 16, 21, 18))
    single("book_page.png", 32, 42, WHITE, rrect(1.5, 1.5, 30.5, 40.5, 3, fill=WHITE, stroke=TOOLBAR_LINE,
                                                 width=1.0) + " " + icon("details", ICON, 16, 21, 18))
    boxed_button("act_btn_body_half.png", 110, 28, WHITE, DIALOG_LOOKS)
    boxed_button("act_btn_body_full.png", 190, 28, WHITE, DIALOG_LOOKS)
    panel_tool = scheme(WHITE, ICON, TOOLBAR_HOVER, TEXT, ACCENT_LINE, ACCENT, ACCENT, WHITE, DISABLED,
                        radius=5, inset=3)
    tool_button("wiz_btn_body_delete.png", "close", panel_tool, w=32, h=28, icon_size=14, weight=2.2)
    tool_button("btn_text_color.png", "palette", panel_tool, w=30, h=28, icon_size=18)
    for name, glyph, font, underline in (("btn_font_bold.png", "B", FONT_BOLD, False),
                                         ("btn_font_italic.png", "I", FONT_REGULAR, False),
                                         ("btn_font_underline.png", "U", FONT_REGULAR, True)):
        looks = []
        for frame, colour in zip(state_frames(28, 28, panel_tool), (ICON, TEXT, ICON, WHITE, DISABLED)):
            mvg = frame + " " + text(14, 19, glyph, 14, colour, font)
            if underline:
                mvg += " " + line(9, 21.5, 19, 21.5, colour, 1.4)
            looks.append(mvg)
        strip(name, 28, 28, WHITE, looks)
    # Font size steps: a small and a large letter.
    for name, size in (("btn_text_smaller.png", 10), ("btn_text_bigger.png", 17)):
        looks = [frame + " " + text(14, 20, "A", size, colour, FONT_BOLD)
                 for frame, colour in zip(state_frames(28, 28, panel_tool), (ICON, TEXT, ICON, WHITE, DISABLED))]
        strip(name, 28, 28, WHITE, looks)
    # Alignment: four lines, their ends flush left, centred or right.
    for name, align in (("btn_text_alignleft.png", 0.0), ("btn_text_aligncenter.png", 0.5),
                        ("btn_text_alignright.png", 1.0)):
        looks = []
        for frame, colour in zip(state_frames(28, 28, panel_tool), (ICON, TEXT, ICON, WHITE, DISABLED)):
            mvg = frame
            for i, w in enumerate((14, 8, 14, 8)):
                x0 = 7 + (14 - w) * align
                mvg += " " + line(x0, 8 + 4 * i, x0 + w, 8 + 4 * i, colour, 1.6)
            looks.append(mvg)
        strip(name, 28, 28, WHITE, looks)
    single("separator_activity.png", 220, 4, WHITE, line(8, 2, 212, 2, TOOLBAR_LINE))
    single("logo_stickers.png", 150, 36, TOOLBAR,
           circle(18, 18, 11, fill=ACCENT) + " " + icon("tag", WHITE, 18, 18, 14) + " " +
           text(36, 24, "Stickers", 16, TEXT, anchor="start"))
    star = "polygon " + " ".join(
        f"{fmt(50 + (44 if i % 2 == 0 else 18) * math.sin(i * math.pi / 5))},"
        f"{fmt(52 - (44 if i % 2 == 0 else 18) * math.cos(i * math.pi / 5))}" for i in range(10))
    for name, mvg in (
            ("Clipart/Shapes/star.png", f"push graphic-context fill '#f2b705' stroke '#b98900' stroke-width 2 {star} pop graphic-context"),
            ("Clipart/Shapes/heart.png",
             "push graphic-context fill '#e0245e' stroke none "
             "path 'M50,88 C20,64 8,48 8,32 C8,18 19,8 31,8 C40,8 46,13 50,20 C54,13 60,8 69,8 "
             "C81,8 92,18 92,32 C92,48 80,64 50,88 Z' pop graphic-context"),
            ("Clipart/Party/balloon.png",
             "push graphic-context fill '#3d7be0' stroke none ellipse 50,38 28,34 0,360 pop graphic-context " +
             line(50, 72, 46, 96, ICON, 1.5)),
            ("Clipart/Party/gift.png",
             rect(18, 40, 82, 92, "#2fa84f") + " " + rect(12, 28, 88, 42, "#38c25c") + " " +
             rect(45, 28, 55, 92, "#f2b705"))):
        single(name, 100, 100, None, mvg, alpha=True)


def draw_scrapbook_editor():
    # The scrapbook editor: its share tab (the design tab is the story
    # editor's), narrower captioned buttons, the logo, and the page frames
    # and background patterns it offers, each set with its "none" entry.
    frames = state_frames(110, 36, TIMELINE)
    for name, glyph, caption in (("wiz_tab_share.png", "share", "Share"),):
        looks = []
        for frame, colour in zip(frames, (ICON, TEXT, ICON, WHITE, DISABLED)):
            looks.append(frame + " " + icon(glyph, colour, 20, 18, 18) + " " + text(66, 23, caption, 12, colour))
        strip(name, 110, 36, TOOLBAR, looks)
    boxed_button("act_btn_body_third.png", 72, 28, WHITE, DIALOG_LOOKS)
    boxed_button("act_btn_body_quarter.png", 50, 28, WHITE, DIALOG_LOOKS)
    single("logo_scrapbook.png", 160, 36, TOOLBAR,
           circle(18, 18, 11, fill=ACCENT) + " " + icon("album", WHITE, 18, 18, 14) + " " +
           text(36, 24, "Scrapbook", 16, TEXT, anchor="start"))
    # A frame picture: its left half the corner piece, its right half the edge.
    single("SBFrames/A_noframe.png", 100, 100, WHITE,
           line(20, 20, 80, 80, DISABLED, 3) + " " + line(80, 20, 20, 80, DISABLED, 3))
    for name, outer, inner in (("SBFrames/gold.png", "#b98900", "#f2b705"),
                               ("SBFrames/navy.png", "#1d3557", "#457b9d")):
        single(name, 400, 200, WHITE,
               rect(0, 0, 200, 200, outer) + " " + rect(40, 40, 200, 200, inner) + " " +
               rect(200, 0, 400, 200, outer) + " " + rect(200, 40, 400, 200, inner))
    single("Patterns/A_nopattern.jpg", 100, 100, WHITE,
           line(20, 20, 80, 80, DISABLED, 3) + " " + line(80, 20, 20, 80, DISABLED, 3))
    single("Patterns/dots.jpg", 60, 60, "#fdf6e3",
           circle(15, 15, 6, fill="#e9c46a") + " " + circle(45, 45, 6, fill="#e9c46a"))
    single("Patterns/stripes.jpg", 60, 60, "#eaf4f4", rect(0, 0, 30, 60, "#cce3de"))


# The story editor's layouts as its layout tab offers them: per mode the
# templates of MyDiary/Templates.xml, covers in the first sub-folder and
# pages in the second (the tab lists the sub-folders sorted).
STORY_LAYOUTS = {
    "StoryTemplates": {"Covers": ["BookCover", "TitleCover"], "Pages": ["ChapterPage", "ChapterText"]},
    "DiaryTemplates": {"Covers": ["DiaryCover", "TitleCover"], "Pages": ["DiaryPage", "DiaryText"]},
}
STORY_PAGE = (402, 496)  # the page panel's size, in which the boxes are given
STORY_TEMPLATES = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "graphics", "MyDiary",
                               "Templates.xml")

# The page frames: a frame picture's left half is its top-left corner, its
# right half a piece of its top edge that is repeated along the sides; clear
# inside. (name, band, line)
STORY_FRAMES = [("classic", "#c9a227", "#8a6d1d"), ("navy", "#1d3557", "#a8dadc"),
                ("garden", "#2a9d8f", "#e9c46a")]


def story_boxes(template, margin_x, margin_y):
    """The boxes of a layout template as the editor places them:
    (type, field, x, y, width, height) in page pixels."""
    page_w, page_h = STORY_PAGE
    boxes = []
    for box in template.find("layout"):
        w, h = int(box.get("width")), int(box.get("height"))
        x, y = int(box.get("posX")), int(box.get("posY"))
        x = (page_w - w) // 2 if x == -1 else margin_x if x == -2 else x
        y = margin_y if y == -2 else y
        w = page_w - margin_x - x if w == -2 else page_w - 2 * x if w == -1 else w
        h = page_h - margin_y - y if h == -2 else page_h - 2 * y if h == -1 else h
        boxes.append((box.get("type"), box.get("src"), x, y, w, h))
    return boxes


def story_layout_mvg(boxes, scale):
    """A page in miniature: the picture box, and grey lines where text goes."""
    page_w, page_h = STORY_PAGE
    mvg = [rect(0, 0, page_w * scale, page_h * scale, WHITE),
           rrect(0.5, 0.5, page_w * scale - 0.5, page_h * scale - 0.5, 1, stroke=CARD_LINE)]
    for kind, field, x, y, w, h in boxes:
        x0, y0, x1, y1 = x * scale, y * scale, (x + w) * scale, (y + h) * scale
        if kind != "RichText":
            mvg.append(rect(x0, y0, x1, y1, ACCENT_TINT))
            mvg.append(icon("picture", ACCENT, (x0 + x1) / 2, (y0 + y1) / 2, min(x1 - x0, y1 - y0) * 0.6, 1.6))
            continue
        middle = (y0 + y1) / 2
        if field == "title":
            mvg.append(line(x0 + (x1 - x0) * 0.15, middle, x1 - (x1 - x0) * 0.15, middle, ICON, 4))
        elif field in ("author", "date"):
            share = 0.25 if field == "date" else 0.3
            mvg.append(line(x0 + (x1 - x0) * share, middle, x1 - (x1 - x0) * share, middle,
                            ACCENT if field == "date" else TEXT3, 2.5))
        else:
            rows = int((y1 - y0 - 4) // 6)
            for row in range(max(rows, 1)):
                at = y0 + 4 + row * 6
                end = x1 if row < rows - 1 else x0 + (x1 - x0) * 0.6
                mvg.append(line(x0, at, end, at, DISABLED, 2))
    return " ".join(mvg)


def story_frame_mvg(band, line_colour, name):
    """The two 100 x 100 halves of a frame picture: the corner, bands along
    its top and left, and the edge, the same band along its top."""
    mvg = [rect(8, 8, 100, 44, band), rect(8, 8, 44, 100, band),
           rect(56, 56, 100, 62, line_colour), rect(56, 56, 62, 100, line_colour),
           rect(100, 8, 200, 44, band), rect(100, 56, 200, 62, line_colour)]
    if name == "garden":
        # Blossoms along the band, one a piece, so they repeat evenly.
        for cx in (26, 150):
            mvg.append(circle(cx, 26, 10, fill=line_colour))
            mvg.append(circle(cx, 26, 4, fill=WHITE))
    else:
        mvg.append(circle(26, 26, 9, fill=line_colour))
    return " ".join(mvg)


def draw_story_maker():
    import xml.etree.ElementTree as ElementTree
    root = ElementTree.parse(STORY_TEMPLATES).getroot()
    margin_x, margin_y = int(root.get("MarginHoriz", "40")), int(root.get("MarginVert", "40"))
    sections = {"Covers": root.find("CoverTemplates"), "Pages": root.find("Templates")}
    scale = 1 / 3.0
    for folder, kinds in STORY_LAYOUTS.items():
        for kind, names in kinds.items():
            templates = {t.get("name"): t for t in sections[kind].findall("template")}
            for name in names:
                if name not in templates:
                    sys.exit(f"{STORY_TEMPLATES} has no {kind} template {name}")
                boxes = story_boxes(templates[name], margin_x, margin_y)
                single(f"{folder}/{kind}/{name}.png", round(STORY_PAGE[0] * scale), round(STORY_PAGE[1] * scale),
                       VIEW_BG, story_layout_mvg(boxes, scale))
    single("StoryFrames/A_noframe.png", 70, 70, WHITE,
           line(18, 18, 52, 52, DISABLED, 3) + " " + line(52, 18, 18, 52, DISABLED, 3))
    for name, band, line_colour in STORY_FRAMES:
        single(f"StoryFrames/{name}.png", 200, 100, None, story_frame_mvg(band, line_colour, name), alpha=True)


def gradient_groove(name, w, h, surface, left, right, groove_h=6, margin=24, steps=12):
    """A slider track whose groove runs from one colour to another."""
    def rgb(colour):
        return [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    a, b = rgb(left), rgb(right)
    y0 = (h - groove_h) / 2.0
    span = (w - 2 * margin) / steps
    parts = []
    for i in range(steps):
        t = i / (steps - 1)
        colour = "#" + "".join(f"{round(a[k] + (b[k] - a[k]) * t):02x}" for k in range(3))
        x0 = margin + i * span
        parts.append(rect(x0, y0, x0 + span + 0.5, y0 + groove_h, colour))
    parts.append(rrect(margin, y0, w - margin, y0 + groove_h, 2, stroke="#8796a5", width=0.8))
    single(name, w, h, surface, " ".join(parts))


def draw_editor():
    # The photo editor: tabs on the grey ground, captioned edit buttons with
    # an icon on the white page, the adjustment sliders, turn and flip
    # buttons, and the bottom bar's zoom and buttons.
    tab_looks = [(VIEW_BG, CARD_LINE, 1.0), (TOOLBAR_HOVER, CARD_LINE, 1.0), (VIEW_BG, ACCENT, 1.6),
                 (WHITE, CARD_LINE, 1.0), (VIEW_BG, TOOLBAR_LINE, 1.0)]
    for name in ("wiz_tab_one.png", "wiz_tab_three.png"):
        boxed_button(name, 110, 30, VIEW_BG, tab_looks)
    for name, glyph in (("wiz_btn_autoenhance.png", "wand"), ("wiz_btn_redeye.png", "eye"),
                        ("wiz_btn_crop.png", "crop"), ("wiz_btn_resize.png", "resize")):
        icon_caption_button(name, glyph, 124)
    single("separator_edit.png", 220, 4, WHITE, line(8, 2, 212, 2, TOOLBAR_LINE))
    for name, left, right in (("slider_brightness.png", "#2b2f33", "#f4f4f4"),
                              ("slider_contrast.png", "#9aa0a6", "#101418"),
                              ("slider_saturation.png", "#9a9a9a", "#e8412c"),
                              ("slider_temperature.png", "#3d7be0", "#f0a030"),
                              ("slider_tint.png", "#3fae4f", "#c944c0"),
                              ("slider_strighten.png", GROOVE_LIGHT, GROOVE_LIGHT),
                              ("slider_sharpen.png", "#c9d1da", "#46545f")):
        gradient_groove(name, 180, 24, WHITE, left, right)
    knob("slider_adjust_handle.png", 14, 24, WHITE, WHITE, WHITE, 0, WHITE, "#8796a5", 6)
    on_page = scheme(WHITE, ICON, TOOLBAR_HOVER, TEXT, ACCENT_LINE, ACCENT_TINT, ACCENT_LINE, ACCENT_DARK, DISABLED)
    for name, glyph in (("wiz_btn_rotateleft.png", "rotate_left"), ("wiz_btn_rotateright.png", "rotate_right"),
                        ("wiz_btn_flipV.png", "flip_v"), ("wiz_btn_flipH.png", "flip_h")):
        tool_button(name, glyph, on_page, w=40, h=36)
    mvg = icon("picture", TEXT3, 9, 14, 14, 2.2) + " " + icon("picture", TEXT3, 189, 14, 20, 2.0) + \
        " " + rrect(22, 12.5, 178, 15.5, 1.5, fill=GROOVE_LIGHT)
    single("slider_edit_zoom.png", 200, 28, TOOLBAR, mvg)
    knob("slider_edit_zoom_handle.png", 14, 28, TOOLBAR, GROOVE_LIGHT, GROOVE_LIGHT, 3, WHITE, "#8796a5", 6)


def draw_movie_maker():
    # The movie maker's tools, tabs and setting sliders.
    for name, glyph in (("btn_addlist.png", "plus"), ("btn_removelist.png", "minus"),
                        ("btn_rotate_left.png", "rotate_left"), ("btn_rotate_right.png", "rotate_right")):
        tool_button(name, glyph, w=32, h=32, icon_size=18)
    tabs = [(VIEW_BG, CARD_LINE, 1.0), (TOOLBAR_HOVER, CARD_LINE, 1.0), (VIEW_BG, ACCENT, 1.6),
            (WHITE, ACCENT, 1.6), (VIEW_BG, TOOLBAR_LINE, 1.0)]
    for name in ("fm_tab_one.png", "fm_tab_two.png", "fm_tab_three.png"):
        boxed_button(name, 96, 30, VIEW_BG, tabs)
    single("slider_view_zoom.png", 200, 24, WHITE, rrect(22, 10.5, 178, 13.5, 1.5, fill=GROOVE_LIGHT))
    # The share buttons, wide enough for their captions beside the icon.
    for name, glyph in (("mm_btn_save_movie.png", "film"), ("mm_btn_email_movie.png", "mail"),
                        ("mm_btn_upload_movie.png", "share")):
        icon_caption_button(name, glyph, 200)


# The frame maker's catalogue: per category folder a frame picture (PNG, its
# window clear) and beside it a preview of the same name (JPEG) for the list.
FRAMES = {
    "Classic": [
        ("gold", "#b98900", "#f2c94c", "rect"),
        ("walnut", "#5b3a1e", "#8a5a32", "rect"),
    ],
    "Fun": [
        ("party", "#e0245e", "#f7b2c8", "oval"),
        ("ocean", "#1d6fa5", "#8fd3f4", "rounded"),
    ],
}


def frame_mvg(w, h, outer, inner, window):
    """A frame of w x h whose window is cut out (even-odd fill)."""
    b = round(min(w, h) * 0.11)
    if window == "oval":
        hole = (f"M{fmt(w / 2 - (w / 2 - b))},{fmt(h / 2)} a{fmt(w / 2 - b)},{fmt(h / 2 - b)} 0 1,0 "
                f"{fmt(2 * (w / 2 - b))},0 a{fmt(w / 2 - b)},{fmt(h / 2 - b)} 0 1,0 {fmt(-2 * (w / 2 - b))},0 Z")
    elif window == "rounded":
        r = b
        hole = (f"M{b + r},{b} H{w - b - r} A{r},{r} 0 0,1 {w - b},{b + r} V{h - b - r} "
                f"A{r},{r} 0 0,1 {w - b - r},{h - b} H{b + r} A{r},{r} 0 0,1 {b},{h - b - r} "
                f"V{b + r} A{r},{r} 0 0,1 {b + r},{b} Z")
    else:
        hole = f"M{b},{b} H{w - b} V{h - b} H{b} Z"
    card = f"M0,0 H{w} V{h} H0 Z "
    mvg = (f"push graphic-context fill-rule evenodd fill '{outer}' stroke none path '{card}{hole}' "
           "pop graphic-context")
    # A lighter inner band, cut by the same window, gives the frame depth.
    m = round(b * 0.35)
    band = f"M{m},{m} H{w - m} V{h - m} H{m} Z "
    mvg += (f" push graphic-context fill-rule evenodd fill '{inner}' stroke none path '{band}{hole}' "
            "pop graphic-context")
    return mvg


def draw_frame_maker():
    for category, frames in FRAMES.items():
        for name, outer, inner, window in frames:
            single(f"FrameMaker/{category}/{name}.png", 640, 480, None,
                   frame_mvg(640, 480, outer, inner, window), alpha=True)
            single(f"FrameMaker/{category}/{name}.jpg", 160, 120, "#d9e2ec",
                   frame_mvg(160, 120, outer, inner, window))
    # The share page's upload buttons: the service's badge and its name.
    on_page = scheme(WHITE, ICON, TOOLBAR_HOVER, TEXT, ACCENT_LINE, ACCENT_TINT, ACCENT_LINE, ACCENT_DARK, DISABLED)
    for name, colour, letters, title in (("fm_btn_facebook.png", "#4267b2", "f", "Facebook"),
                                         ("fm_btn_flickr.png", "#e0267d", "fl", "Flickr"),
                                         ("fm_btn_picasa.png", "#8e44ad", "P", "Picasa"),
                                         ("fm_btn_myspace.png", "#3b4856", "M", "MySpace"),
                                         ("fm_btn_twitter.png", "#1d9bf0", "t", "Twitter"),
                                         ("fm_btn_walmart.png", "#0071ce", "W", "Walmart"),
                                         ("fm_btn_shutterfly.png", "#e8731e", "S", "Shutterfly"),
                                         ("fm_btn_kodakgallery.png", "#d9a300", "K", "Kodak Gallery")):
        looks = []
        for frame, text_colour, badge_colour in zip(state_frames(190, 30, on_page),
                                                    (TEXT, TEXT, TEXT, ACCENT_DARK, DISABLED),
                                                    (colour, colour, colour, colour, DISABLED)):
            looks.append(frame + " " + circle(20, 15, 10, fill=badge_colour) + " " +
                         text(20, 19.5, letters, 12 if len(letters) == 1 else 10, WHITE) + " " +
                         text(40, 20, title, 12, text_colour, anchor="start"))
        strip(name, 190, 30, WHITE, looks)


def draw_crop_dialog():
    # The open-and-crop window: its crop button, and the cut-out templates
    # the scrapbook offers, an opaque card with a clear window.
    on_page = scheme(WHITE, ICON, TOOLBAR_HOVER, TEXT, ACCENT_LINE, ACCENT_TINT, ACCENT_LINE, ACCENT_DARK, DISABLED)
    tool_button("act_btn_crop.png", "crop", on_page, w=40, h=36)
    card = "M0,0 H200 V200 H0 Z "
    for name, hole in (("oval.png", "M30,100 a70,88 0 1,0 140,0 a70,88 0 1,0 -140,0 Z"),
                       ("heart.png", "M100,172 C52,134 22,106 22,72 C22,46 42,28 64,28 C80,28 92,37 100,50 "
                                     "C108,37 120,28 136,28 C158,28 178,46 178,72 C178,106 148,134 100,172 Z"),
                       ("rounded.png", "M46,20 H154 A26,26 0 0,1 180,46 V154 A26,26 0 0,1 154,180 H46 "
                                       "A26,26 0 0,1 20,154 V46 A26,26 0 0,1 46,20 Z")):
        single(f"SBTemplates/{name}", 200, 200, None,
               f"push graphic-context fill-rule evenodd fill '#f4efe6' stroke none path '{card}{hole}' "
               "pop graphic-context", alpha=True)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_bitmaps.py <convert program> <graphics folder>")
    convert, folder = sys.argv[1], sys.argv[2]
    find_fonts()
    draw_buttons()
    draw_sliders()
    draw_bars_and_frames()
    draw_thumbnail_strip()
    draw_tag_panels()
    draw_print_tool()
    draw_sticker_templates()
    draw_sticker_editor()
    draw_scrapbook_editor()
    draw_story_maker()
    draw_editor()
    draw_movie_maker()
    draw_frame_maker()
    draw_crop_dialog()
    draw_tree()
    draw_icons()
    draw_animation()
    draw_cursors()
    draw_pictures()
    # The jobs run at once: two writing one file would race.
    written = [name for names, _ in JOBS for name in names]
    twice = sorted({name for name in written if written.count(name) > 1})
    if twice:
        sys.exit("drawn twice: " + ", ".join(twice))
    os.makedirs(folder, exist_ok=True)
    workers = os.cpu_count() or 2
    batches = [JOBS[i::workers] for i in range(workers)]
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers) as pool:
        for future in [pool.submit(run, convert, folder, batch) for batch in batches if batch]:
            future.result()


if __name__ == "__main__":
    main()
