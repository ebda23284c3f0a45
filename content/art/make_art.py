#!/usr/bin/env python3
"""Writes the game's sprite art: one SVG per sprite name, next to this script.

The art is drawn here from shapes (no outside images). Run it after changing a
drawing: `python3 content/art/make_art.py`; the SVG files are committed.
Each soldier also gets its poses, NAME@Walk_0 .. NAME@Die_1, which the window
switches with the animator's clip.
"""
import math
import os

ROOT = os.path.dirname(os.path.abspath(__file__))
written = []


def svg(name, w, h, body, defs=""):
    path = os.path.join(ROOT, name + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">'
            + (f"<defs>{defs}</defs>" if defs else "") + body + "</svg>\n")
    with open(path, "w") as f:
        f.write(text)
    written.append(name)


def lin(id_, top, bottom, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    return (f'<linearGradient id="{id_}" x1="0" y1="0" x2="{x2}" y2="{y2}">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


def rad(id_, inner, outer, outer_opacity=1.0):
    # The rasteriser reads no alpha in an 8-digit colour, so the fade to clear goes in stop-opacity,
    # and it reads bare fractions as pixels, so the centre and radius are percentages.
    fade = "" if outer_opacity >= 1.0 else f' stop-opacity="{outer_opacity:g}"'
    return (f'<radialGradient id="{id_}" cx="50%" cy="45%" r="55%">'
            f'<stop offset="0" stop-color="{inner}"/><stop offset="1" stop-color="{outer}"{fade}/></radialGradient>')


def star_points(cx, cy, r, inner=0.45, n=5, start=-90):
    pts = []
    for i in range(2 * n):
        a = math.radians(start + i * 180 / n)
        rr = r if i % 2 == 0 else r * inner
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return " ".join(pts)


INK = "#1d1a16"

# --- factions: tunic, trim, shield face, shield mark, metal --------------------------------
FACTIONS = {
    "Dravikan": dict(tunic="#2f5fb8", dark="#1c3a78", trim="#e8d27a", shield="#4f7fd6", mark="star", markc="#f4f1e8",
                     metal="#c9ced6", horse="#6b4a2e"),
    "Italian": dict(tunic="#b3302a", dark="#72191a", trim="#e9c04a", shield="#b3302a", mark="laurel", markc="#f0c64c",
                    metal="#d8b35a", horse="#3a2a22"),
    # Each faction its own colour, none close to the grass's greens: the Gauls in ochre plaid, the Iberians in black.
    "Gaul": dict(tunic="#d07a1c", dark="#7a4108", trim="#3d2a14", shield="#8a4f12", mark="spiral", markc="#f3e4b8",
                 metal="#a7a08f", horse="#8a6a44"),
    "Iberian": dict(tunic="#2e2e36", dark="#101014", trim="#e6dfcf", shield="#e6dfcf", mark="sun", markc="#2e2e36",
                    metal="#9a9a9a", horse="#5a4030"),
    "Carthaginian": dict(tunic="#6c2f86", dark="#41184f", trim="#e0b84a", shield="#e0b84a", mark="crescent",
                         markc="#6c2f86", metal="#d1b060", horse="#2e241e"),
    "Egyptian": dict(tunic="#efe6cc", dark="#9a8a5e", trim="#2a8c8c", shield="#2a8c8c", mark="disk", markc="#e8c24a",
                     metal="#e3c25a", horse="#c8b089"),
}
SKIN = "#e2b48c"


def mark(kind, cx, cy, r, color):
    if kind == "star":
        return f'<polygon points="{star_points(cx, cy, r * 0.8)}" fill="{color}"/>'
    if kind == "laurel":
        return (f'<path d="M{cx - r * .6},{cy + r * .5} Q{cx - r * .9},{cy - r * .3} {cx - r * .1},{cy - r * .75}" '
                f'stroke="{color}" stroke-width="{r * .28:.1f}" fill="none"/>'
                f'<path d="M{cx + r * .6},{cy + r * .5} Q{cx + r * .9},{cy - r * .3} {cx + r * .1},{cy - r * .75}" '
                f'stroke="{color}" stroke-width="{r * .28:.1f}" fill="none"/>')
    if kind == "spiral":
        return (f'<path d="M{cx},{cy} m0,-{r * .2} a{r * .2},{r * .2} 0 1,1 -{r * .2},{r * .2} '
                f'a{r * .45},{r * .45} 0 1,1 {r * .45},{r * .45} a{r * .7},{r * .7} 0 1,1 -{r * .7},-{r * .7}" '
                f'stroke="{color}" stroke-width="{r * .18:.1f}" fill="none"/>')
    if kind == "sun":
        rays = "".join(
            f'<line x1="{cx}" y1="{cy}" x2="{cx + r * .85 * math.cos(math.radians(a)):.1f}" '
            f'y2="{cy + r * .85 * math.sin(math.radians(a)):.1f}" stroke="{color}" stroke-width="{r * .16:.1f}"/>'
            for a in range(0, 360, 45))
        return rays + f'<circle cx="{cx}" cy="{cy}" r="{r * .32:.1f}" fill="{color}"/>'
    if kind == "crescent":
        return (f'<path d="M{cx + r * .35},{cy - r * .7} A{r * .75},{r * .75} 0 1,0 {cx + r * .35},{cy + r * .7} '
                f'A{r * .55},{r * .55} 0 1,1 {cx + r * .35},{cy - r * .7} Z" fill="{color}"/>')
    return (f'<circle cx="{cx}" cy="{cy}" r="{r * .45:.1f}" fill="{color}"/>'
            f'<path d="M{cx - r * .8},{cy} L{cx - r * .45},{cy - r * .18} L{cx - r * .45},{cy + r * .18} Z '
            f'M{cx + r * .8},{cy} L{cx + r * .45},{cy - r * .18} L{cx + r * .45},{cy + r * .18} Z" fill="{color}"/>')


def rot(a, cx, cy, inner):
    return f'<g transform="rotate({a} {cx} {cy})">{inner}</g>' if a else inner


# --- foot soldiers (80 x 120 box, facing right, feet at the bottom) -----------------------
# A soldier reads at some twenty pixels tall in battle, so a people shows in its outline (the top of the
# helmet, the shield's shape, the blade) and a level in how much of it there is: a tier t from 0 (a levy
# in a tunic) to 9 (a veteran in plate with a tall crest, greaves and a cape).
STYLES = {
    "Dravikan": dict(helm="crest", guard="scutum", blade="gladius", body="plate"),
    "Italian": dict(helm="plume", guard="round", blade="sword", body="bronze"),
    "Gaul": dict(helm="horns", guard="long", blade="long", body="mail"),
    "Iberian": dict(helm="feather", guard="buckler", blade="falcata", body="leather"),
    "Carthaginian": dict(helm="cone", guard="oval", blade="sword", body="scale"),
    "Egyptian": dict(helm="nemes", guard="arch", blade="khopesh", body="linen"),
}
for _fac, _style in STYLES.items():
    FACTIONS[_fac].update(_style)

LEATHER = "#7a4f2a"
LINEN = "#efe6cc"
BLADE = "#e4e7ec"
HAIR = {"Gaul": "#d9a441", "Egyptian": "#1d1a16"}


def sk(w):
    return f'stroke="{INK}" stroke-width="{w}"'


def legs(f, pose, t=0, hip=(40, 84), length=32):
    a = {"Walk_0": 22, "Walk_1": -22}.get(pose, 6)
    hx, hy = hip
    trousers = f.get("body") == "mail"      # the Gauls' trousers, in their colour down to the ankle
    leg_colour = f["tunic"] if trousers else (SKIN if f.get("body") == "linen" and t < 6 else f["dark"])
    leg = f'<rect x="{hx - 4}" y="{hy}" width="8" height="{length}" rx="3" fill="{leg_colour}" {sk(1.5)}/>'
    if t >= 7:
        # Greaves: the shins in metal.
        leg += f'<rect x="{hx - 4.5}" y="{hy + length * 0.45:.1f}" width="9" height="{length * 0.45:.1f}" rx="2" fill="{f["metal"]}" {sk(1.2)}/>'
    boot = "#4a3322" if t >= 2 else "#6b5030"
    leg += f'<rect x="{hx - 5}" y="{hy + length - 5}" width="12" height="6" rx="2" fill="{boot}"/>'
    return rot(a, hx, hy, leg) + rot(-a, hx, hy, leg)


def cape(f, t, hero=False):
    if not (hero or t >= 8):
        return ""
    long = hero or t >= 9
    colour = f["trim"] if hero else f["dark"]
    return f'<path d="M32,46 L{12 if long else 18},{104 if long else 94} L42,{98 if long else 90} Z" fill="{colour}" {sk(1.5)}/>'


def torso(f, t, hero=False):
    body = f.get("body", "plate")
    bare = (body == "mail" and t < 3) or (body == "linen" and t < 3)
    g = cape(f, t, hero)
    # The tunic (or the kilt under a bare chest).
    g += f'<path d="M28,46 L52,46 L56,90 L24,90 Z" fill="{f["tunic"]}" {sk(2)}/>'
    if bare:
        g += f'<path d="M28,46 L52,46 L53,72 L27,72 Z" fill="{SKIN}" {sk(1.5)}/>'
    metal = f["metal"]
    if body == "plate":
        mats = [None, LEATHER, LEATHER, metal, metal] + [metal] * 5
    elif body == "bronze":
        mats = [None, LEATHER, LEATHER, LINEN, LINEN] + [metal] * 5
    elif body == "mail":
        mats = [None, None, None, metal, metal, metal, metal, metal, metal, metal]
    elif body == "leather":
        mats = [None] * 7 + [metal] * 3
    elif body == "scale":
        mats = [None, None, None] + [metal] * 7
    else:   # linen
        mats = [None, None, None, LINEN, LINEN, LINEN] + [metal] * 4
    m = mats[min(t, 9)]
    if m:
        # Armour covers the chest only: the people's colour stays on the skirt, the sleeves and the shield.
        low = 72
        g += f'<path d="M27,47 L53,47 L53,{low} L27,{low} Z" fill="{m}" {sk(1.4)}/>'
        if m == metal and body == "plate" and t >= 5:
            g += "".join(f'<line x1="28" y1="{y}" x2="52" y2="{y}" stroke="{INK}" stroke-width="1.2"/>' for y in (56, 63, 70))
        elif m == metal and body in ("mail", "scale"):
            g += "".join(f'<path d="M28,{y} Q33,{y + 3} 38,{y} Q43,{y + 3} 48,{y} Q51,{y + 2} 53,{y}" stroke="{INK}" stroke-width="0.8" fill="none"/>'
                         for y in range(52, low, 7))
        elif m == LINEN and body == "linen":
            g += "".join(f'<line x1="28" y1="{y}" x2="52" y2="{y}" stroke="{f["trim"]}" stroke-width="2"/>' for y in (54, 62, 70))
    if body == "leather" and t >= 4:
        # The Iberian chest disc, bright on the dark tunic.
        g += f'<circle cx="41" cy="58" r="{5 + (t >= 7) * 2}" fill="{metal}" {sk(1.2)}/>'
    if body in ("bronze", "plate") and t >= 6 or body == "scale" and t >= 6:
        # Strips hanging from the belt.
        g += "".join(f'<rect x="{x}" y="78" width="4" height="11" fill="{f["trim"]}" {sk(0.8)}/>' for x in range(28, 52, 6))
    if body == "linen" or body == "leather" and t < 7:
        # A broad collar.
        g += f'<path d="M29,46 Q40,58 51,46" stroke="{f["trim"]}" stroke-width="4" fill="none"/>'
    if body == "mail":
        # The torc at the neck.
        g += f'<path d="M33,45 Q40,52 47,45" stroke="#e0b84a" stroke-width="2.6" fill="none"/>'
    pauldrons = (t >= 5 and body in ("plate", "bronze")) or (t >= 6 and body in ("mail", "scale", "linen")) or t >= 8
    if pauldrons:
        r = 6 + (t >= 8) * 2
        for x in (29, 51):
            g += f'<ellipse cx="{x}" cy="49" rx="{r}" ry="{r * 0.75:.1f}" fill="{metal}" {sk(1.2)}/>'
    g += f'<rect x="27" y="74" width="26" height="5" fill="{f["trim"]}"/>'
    return g


def helmet(f, t, cx, cy):
    style = f.get("helm", "crest")
    metal, trim = f["metal"], f["trim"]
    dome = f'<path d="M{cx - 11},{cy - 1} A11,11 0 0,1 {cx + 11},{cy - 1} Z" fill="{{c}}" {sk(1.5)}/>'
    g = ""
    if style == "crest":
        g += dome.format(c=LEATHER if t < 1 else metal)
        if t >= 1:   # a neck guard at the back
            g += f'<path d="M{cx - 11},{cy - 2} L{cx - 15},{cy + 4} L{cx - 9},{cy + 3} Z" fill="{metal}" {sk(1.2)}/>'
        if t >= 3:   # cheek guards
            g += f'<rect x="{cx + 1}" y="{cy - 2}" width="5" height="9" rx="2" fill="{metal}" {sk(1)}/>'
        if t >= 4:   # the fan crest across the helmet, taller with each level
            h = 5 + (t - 4) * 2.6
            g += f'<path d="M{cx - 10},{cy - 8} A10,{h:.1f} 0 0,1 {cx + 10},{cy - 8} Z" fill="{trim}" {sk(1.2)}/>'
    elif style == "plume":
        if t < 1:
            g += f'<path d="M{cx - 10},{cy} A10,10 0 0,1 {cx + 8},{cy - 6} L{cx - 4},{cy - 2} Z" fill="#3a2418"/>'
        else:
            g += dome.format(c=metal)
            g += f'<rect x="{cx - 11}" y="{cy - 2}" width="7" height="8" fill="{metal}" {sk(1)}/>'
        if t >= 2:
            g += f'<rect x="{cx + 2}" y="{cy - 2}" width="5" height="10" rx="1" fill="{metal}" {sk(1)}/>'
        if t >= 3:   # the horsehair crest, from the brow back over the head to the nape
            h = 7 + (t - 3) * 2.2
            g += (f'<path d="M{cx + 7},{cy - 9} Q{cx + 2},{cy - 11 - h:.1f} {cx - 8},{cy - 9 - h * 0.7:.1f} '
                  f'Q{cx - 18},{cy - 4} {cx - 17},{cy + 8} L{cx - 10},{cy - 4} Z" fill="{trim}" {sk(1.2)}/>')
        if t >= 7:   # side feathers
            g += f'<path d="M{cx - 4},{cy - 10} L{cx - 7},{cy - 26} L{cx - 1},{cy - 11} Z" fill="#f4f1e8" {sk(0.8)}/>'
    elif style == "horns":
        hair = HAIR["Gaul"]
        # Long hair down the back and a moustache.
        g += f'<path d="M{cx - 8},{cy - 8} Q{cx - 20},{cy} {cx - 14},{cy + 16} L{cx - 4},{cy + 8} Z" fill="{hair}" {sk(1)}/>'
        g += f'<path d="M{cx + 3},{cy + 5} Q{cx + 8},{cy + 4} {cx + 10},{cy + 10}" stroke="{hair}" stroke-width="2.4" fill="none"/>'
        if t < 2:
            g += f'<path d="M{cx - 11},{cy - 1} Q{cx - 12},{cy - 15} {cx},{cy - 13} Q{cx + 12},{cy - 13} {cx + 10},{cy - 3} Z" fill="{hair}" {sk(1)}/>'
        else:
            g += dome.format(c=metal)
            g += f'<circle cx="{cx}" cy="{cy - 11}" r="2.2" fill="{trim}" {sk(0.8)}/>'
        if t >= 3:   # horns, longer with each level, ivory at the tips
            L = 7 + (t - 3) * 2.0
            for s in (-1, 1):
                x0 = cx + s * 8
                g += (f'<path d="M{x0 - 2.5},{cy - 5} Q{x0 + s * L * 0.9:.1f},{cy - 6} {x0 + s * L * 0.7:.1f},{cy - 8 - L:.1f} '
                      f'Q{x0 + s * L * 0.3:.1f},{cy - 10} {x0 + 2.5},{cy - 7} Z" fill="#efe6cc" {sk(1.2)}/>')
    elif style == "feather":
        if t < 2:   # a dark sinew hood down to the neck
            g += f'<path d="M{cx - 11},{cy + 6} L{cx - 11},{cy - 2} A11,11 0 0,1 {cx + 10},{cy - 4} L{cx + 2},{cy - 2} L{cx - 3},{cy + 8} Z" fill="#2a2420" {sk(1.2)}/>'
        else:
            g += dome.format(c=metal)
            g += f'<path d="M{cx - 11},{cy - 2} L{cx - 13},{cy + 8} L{cx - 7},{cy + 2} Z" fill="{metal}" {sk(1)}/>'
        if t >= 3:   # the tall plume straight up; three of them on a veteran
            h = 9 + (t - 3) * 2.4
            for dx in ((0,) if t < 6 else (-5, 0, 5)):
                g += f'<path d="M{cx + dx - 2},{cy - 10} L{cx + dx},{cy - 10 - h:.1f} L{cx + dx + 2},{cy - 10} Z" fill="#c0392b" {sk(0.9)}/>'
    elif style == "cone":
        if t < 2:   # a soft cap, its tip falling forward
            g += f'<path d="M{cx - 11},{cy - 1} Q{cx - 8},{cy - 18} {cx + 6},{cy - 16} Q{cx + 12},{cy - 14} {cx + 9},{cy - 7} L{cx + 11},{cy - 1} Z" fill="{f["dark"]}" {sk(1.2)}/>'
        else:   # the pointed helmet, taller with each level
            h = 12 + (t - 2) * 2.2
            g += f'<path d="M{cx - 11},{cy - 1} L{cx},{cy - 1 - h:.1f} L{cx + 11},{cy - 1} Z" fill="{metal}" {sk(1.5)}/>'
            g += f'<rect x="{cx - 12}" y="{cy - 3}" width="24" height="3" fill="{trim}" {sk(0.8)}/>'
            if t >= 5:   # a horsehair tail from the tip
                g += f'<path d="M{cx},{cy - 1 - h:.1f} Q{cx - 14},{cy - h * 0.6:.1f} {cx - 16},{cy + 10} L{cx - 11},{cy + 2} Z" fill="{trim}" {sk(1)}/>'
            if t >= 7:
                g += f'<rect x="{cx + 1}" y="{cy - 2}" width="5" height="9" rx="2" fill="{metal}" {sk(1)}/>'
    else:   # nemes: a striped head cloth with lappets to the shoulders; a war crown on the veterans
        g += (f'<path d="M{cx - 10},{cy - 6} L{cx - 15},{cy + 14} L{cx - 3},{cy + 14} L{cx - 2},{cy + 2} Z" fill="{LINEN}" {sk(1.2)}/>'
              f'<line x1="{cx - 11}" y1="{cy + 2}" x2="{cx - 3}" y2="{cy + 2}" stroke="{trim}" stroke-width="2"/>'
              f'<line x1="{cx - 13}" y1="{cy + 8}" x2="{cx - 3}" y2="{cy + 8}" stroke="{trim}" stroke-width="2"/>')
        if t < 5:
            g += f'<path d="M{cx - 11},{cy} A11,11 0 0,1 {cx + 11},{cy - 1} L{cx + 4},{cy - 3} Z" fill="{LINEN}" {sk(1.2)}/>'
            if t >= 3:
                g += f'<rect x="{cx - 11}" y="{cy - 4}" width="22" height="3" fill="{metal}" {sk(0.8)}/>'
        else:   # the tall blue crown, swelling up and back
            h = 14 + (t - 5) * 2.4
            g += (f'<path d="M{cx - 10},{cy} Q{cx - 16},{cy - h:.1f} {cx - 2},{cy - h - 2:.1f} Q{cx + 10},{cy - h + 2:.1f} {cx + 10},{cy - 2} Z" '
                  f'fill="#2c4fa0" {sk(1.5)}/>')
            g += "".join(f'<circle cx="{cx - 4 + (i % 3) * 5}" cy="{cy - 5 - (i // 3) * 5}" r="1.1" fill="#e8c24a"/>' for i in range(6))
            if t >= 8:
                g += f'<path d="M{cx + 9},{cy - 4} Q{cx + 14},{cy - 10} {cx + 10},{cy - 12}" stroke="#e8c24a" stroke-width="2.4" fill="none"/>'
    return g


def head(f, t, cx=40, cy=34, crest=True):
    h = f'<circle cx="{cx}" cy="{cy}" r="10" fill="{SKIN}" {sk(1.8)}/>'
    # An archer's lighter headgear still carries the people's crest, horns or plume.
    h += helmet(f, t if crest else max(3, min(t, 5)), cx, cy)
    h += f'<circle cx="{cx + 5}" cy="{cy + 1}" r="1.6" fill="{INK}"/>'
    return h


def arm(angle, inner, shoulder=(44, 50), colour=SKIN):
    sx, sy = shoulder
    a = f'<rect x="{sx - 3.5}" y="{sy}" width="7" height="22" rx="3" fill="{colour}" {sk(1.2)}/>' + inner
    return rot(angle, sx, sy, a)


def shield(f, t, cx, cy, scale=1.0, hero=False):
    """The people's shield, larger with each level; rimmed in metal from the middle levels."""
    style = f.get("guard", "round")
    k = (0.72 + 0.04 * min(t, 9) + (0.06 if hero else 0)) * scale
    face, trim, markc = f["shield"], f["trim"], f["markc"]
    rim = f["metal"] if t >= 5 or hero else INK
    rw = 2.0
    if style == "scutum":
        w, h = 24 * k, 50 * k
        g = (f'<rect x="{cx - w / 2:.1f}" y="{cy - h / 2:.1f}" width="{w:.1f}" height="{h:.1f}" rx="{3 * k:.1f}" fill="{face}" stroke="{rim}" stroke-width="{rw}"/>'
             f'<rect x="{cx - w / 2 + 2.5:.1f}" y="{cy - h / 2 + 2.5:.1f}" width="{w - 5:.1f}" height="{h - 5:.1f}" rx="2" fill="none" stroke="{f["tunic"]}" stroke-width="1.6"/>'
             + mark(f["mark"], cx, cy - h * 0.25, 6 * k, markc) + mark(f["mark"], cx, cy + h * 0.25, 6 * k, markc)
             + f'<circle cx="{cx}" cy="{cy}" r="{4 * k:.1f}" fill="{f["metal"]}" {sk(1)}/>')
    elif style == "round":
        r = 17 * k
        g = (f'<circle cx="{cx}" cy="{cy}" r="{r:.1f}" fill="{face}" stroke="{rim}" stroke-width="{rw + 0.6}"/>'
             f'<circle cx="{cx}" cy="{cy}" r="{r - 3.2:.1f}" fill="none" stroke="{trim}" stroke-width="1.8"/>'
             + mark(f["mark"], cx, cy, r * 0.62, markc))
    elif style == "long":
        w, h = 18 * k, 54 * k
        g = (f'<path d="M{cx},{cy - h / 2:.1f} L{cx + w / 2:.1f},{cy - h / 3:.1f} L{cx + w / 2:.1f},{cy + h / 3:.1f} L{cx},{cy + h / 2:.1f} '
             f'L{cx - w / 2:.1f},{cy + h / 3:.1f} L{cx - w / 2:.1f},{cy - h / 3:.1f} Z" fill="{face}" stroke="{rim}" stroke-width="{rw}"/>'
             f'<line x1="{cx}" y1="{cy - h / 2 + 3:.1f}" x2="{cx}" y2="{cy + h / 2 - 3:.1f}" stroke="{markc}" stroke-width="2.4"/>'
             f'<ellipse cx="{cx}" cy="{cy}" rx="{4.5 * k:.1f}" ry="{6 * k:.1f}" fill="{f["metal"]}" {sk(1)}/>')
    elif style == "buckler":
        r = 7 + 0.5 * min(t, 9) + (1 if hero else 0)
        g = (f'<circle cx="{cx}" cy="{cy}" r="{r:.1f}" fill="{face}" stroke="{rim}" stroke-width="{rw}"/>'
             + mark(f["mark"], cx, cy, r * 0.8, markc)
             + f'<circle cx="{cx}" cy="{cy}" r="{r * 0.3:.1f}" fill="{f["metal"]}" {sk(0.8)}/>')
        if t >= 6:   # a spiked boss
            g += f'<path d="M{cx + r * 0.2:.1f},{cy - 2} L{cx + r + 4:.1f},{cy} L{cx + r * 0.2:.1f},{cy + 2} Z" fill="{f["metal"]}" {sk(0.8)}/>'
    elif style == "oval":
        rx, ry = 14 * k, 21 * k
        g = (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx:.1f}" ry="{ry:.1f}" fill="{face}" stroke="{rim}" stroke-width="{rw}"/>'
             f'<ellipse cx="{cx}" cy="{cy}" rx="{rx - 3:.1f}" ry="{ry - 3:.1f}" fill="none" stroke="{f["tunic"]}" stroke-width="1.8"/>'
             + mark(f["mark"], cx, cy, rx * 0.7, markc))
    else:   # arch: flat foot, round head, a hide face
        w, h = 20 * k, 44 * k
        x0, y0 = cx - w / 2, cy - h / 2
        g = (f'<path d="M{x0:.1f},{y0 + w / 2:.1f} A{w / 2:.1f},{w / 2:.1f} 0 0,1 {x0 + w:.1f},{y0 + w / 2:.1f} L{x0 + w:.1f},{y0 + h:.1f} '
             f'L{x0:.1f},{y0 + h:.1f} Z" fill="{LINEN}" stroke="{rim if t >= 5 else face}" stroke-width="{rw + 0.8}"/>'
             + "".join(f'<ellipse cx="{cx + dx * w:.1f}" cy="{y0 + dy * h:.1f}" rx="{2.6 * k:.1f}" ry="{3.4 * k:.1f}" fill="#5a3a22"/>'
                       for dx, dy in ((-0.2, 0.35), (0.18, 0.55), (-0.15, 0.78), (0.2, 0.25)))
             + f'<circle cx="{cx}" cy="{y0 + w / 2:.1f}" r="{3 * k:.1f}" fill="{markc}"/>')
    return g


def blade(f, t, hero=False):
    """The side arm, held in the hand at (44, 70) and pointing down the arm; a club for a levy."""
    style = "club" if t == 0 and not hero and f.get("blade") in ("gladius", "sword") else f.get("blade", "sword")
    if style == "long" and t < 3 and not hero:
        style = "axe"
    L = 22 + 1.3 * min(t, 9) + (4 if hero else 0)
    hilt = "#e0b84a" if t >= 8 or hero else "#6b4a2e"
    guard = f'<rect x="37" y="68" width="14" height="4" rx="1" fill="{hilt}" {sk(0.8)}/>'
    if style == "club":
        return f'<path d="M42,70 L46,70 L48,{70 + L:.1f} L40,{70 + L:.1f} Z" fill="#8a5a2e" {sk(1)}/>'
    if style == "axe":
        return (f'<rect x="42.5" y="66" width="3" height="{L + 4:.1f}" fill="#7a5532" {sk(0.8)}/>'
                f'<path d="M45,{60 + L:.1f} Q56,{62 + L:.1f} 55,{72 + L:.1f} L45,{70 + L:.1f} Z" fill="{BLADE}" {sk(1)}/>')
    if style == "gladius":
        L *= 0.85
        return (f'<path d="M41.5,72 L46.5,72 L46.5,{66 + L:.1f} L44,{72 + L:.1f} L41.5,{66 + L:.1f} Z" fill="{BLADE}" {sk(0.9)}/>' + guard)
    if style == "long":
        L *= 1.25
        return (f'<path d="M42.5,72 L45.5,72 L45.5,{68 + L:.1f} L44,{72 + L:.1f} L42.5,{68 + L:.1f} Z" fill="{BLADE}" {sk(0.8)}/>' + guard)
    if style == "falcata":
        return (f'<path d="M42,72 L46,72 Q50,{70 + L * 0.6:.1f} 44,{72 + L:.1f} Q47,{70 + L * 0.5:.1f} 42,72 Z" fill="{BLADE}" {sk(0.9)}/>'
                f'<path d="M42,72 Q38,{76 + L * 0.45:.1f} 44,{72 + L:.1f} Q48,{70 + L * 0.6:.1f} 46,72 Z" fill="{BLADE}" {sk(0.9)}/>' + guard)
    if style == "khopesh":
        return (f'<rect x="42.5" y="72" width="3" height="{L * 0.45:.1f}" fill="{BLADE}" {sk(0.8)}/>'
                f'<path d="M44,{70 + L * 0.45:.1f} Q56,{74 + L * 0.7:.1f} 46,{72 + L:.1f} Q50,{72 + L * 0.7:.1f} 42,{72 + L * 0.6:.1f} Z" fill="{BLADE}" {sk(1)}/>' + guard)
    return (f'<path d="M42,72 L46,72 L46,{68 + L:.1f} L44,{72 + L:.1f} L42,{68 + L:.1f} Z" fill="{BLADE}" {sk(0.9)}/>' + guard)


def sword(length=30):
    return (f'<rect x="42.5" y="70" width="3" height="{length}" fill="{BLADE}" stroke="{INK}" stroke-width="0.8"/>'
            f'<rect x="38" y="68" width="12" height="3" fill="#6b4a2e"/>')


def sleeve(f, t):
    # From the middle levels the arm is covered (mail, linen or a bracer), a levy's bare.
    return f["metal"] if t >= 7 else (f["tunic"] if t >= 4 else SKIN)


def figure_melee(f, t, pose, hero=False):
    swing = {"Attack_0": 150, "Attack_1": -100}.get(pose, 20)
    body = legs(f, pose, t) + torso(f, t, hero) + head(f, t)
    body += arm(swing, rot(180, 44, 70, blade(f, t, hero)), colour=sleeve(f, t))
    body += shield(f, t, 55, 66, hero=hero)
    return body


def spear_shaft(f, t, hero=False):
    # Longer, with a larger head, a butt spike and at last a pennant in the level's trim.
    head_len = 12 + min(t, 9) * 0.8
    top = head_len - 8      # the tip stays inside the picture
    g = (f'<rect x="42.5" y="{top:.1f}" width="3" height="{96 - top:.1f}" fill="#7a5532" {sk(0.8)}/>'
         f'<path d="M44,{top - head_len:.1f} L{49 + t * 0.2:.1f},{top + 3:.1f} L44,{top + 6:.1f} L{39 - t * 0.2:.1f},{top + 3:.1f} Z" fill="{BLADE}" {sk(1)}/>')
    if t >= 4 or hero:
        g += f'<path d="M45.5,{top + 8:.1f} L{60 + t:.1f},{top + 12:.1f} L45.5,{top + 17:.1f} Z" fill="{f["trim"]}" {sk(0.8)}/>'
    if t >= 6:
        g += f'<path d="M42.5,88 L44,96 L45.5,88 Z" fill="{f["metal"]}" {sk(0.8)}/>'
    return g


def figure_spear(f, t, pose, hero=False):
    # 80 x 130: the spear reaches above the head, or forward in a thrust.
    thrust = {"Attack_0": 60, "Attack_1": 100}.get(pose, 5)
    body = '<g transform="translate(0,10)">' + legs(f, pose, t) + torso(f, t, hero) + head(f, t)
    body += rot(-thrust, 44, 52, spear_shaft(f, t, hero)) + shield(f, t, 52, 66, hero=hero) + "</g>"
    return body


def figure_ranged(f, t, pose, archer=True, hero=False):
    draw = {"Throw_0": -150, "Throw_1": -60}.get(pose, -20)
    body = legs(f, pose, t) + torso(f, max(0, t - 2), hero)
    if archer:
        # The quiver fuller with each level, the bow longer and, on a veteran, recurved.
        arrows = "".join(f'<line x1="{24 + i * 2}" y1="40" x2="{22 + i * 2}" y2="34" stroke="#f1ead8" stroke-width="1.6"/>'
                         for i in range(1 + min(t, 9) // 3))
        body += f'<rect x="22" y="40" width="8" height="30" rx="3" fill="{LEATHER}" {sk(1)}/>' + arrows
        body += head(f, t, crest=False)
        pulled = pose == "Throw_0"
        span = 24 + min(t, 9) * 1.6
        top, bottom = 64 - span, 64 + span
        bow = (f'<path d="M62,{top:.1f} Q{76 + t:.1f},64 62,{bottom:.1f}" stroke="#6b4a2e" stroke-width="{4 + (t >= 5)}" fill="none"/>'
               f'<path d="M62,{top:.1f} L{54 if pulled else 62},64 L62,{bottom:.1f}" stroke="#f1ead8" stroke-width="1.2" fill="none"/>')
        if t >= 6:
            bow += (f'<path d="M62,{top:.1f} q-5,-2 -4,-7 M62,{bottom:.1f} q-5,2 -4,7" stroke="#6b4a2e" stroke-width="3" fill="none"/>')
        body += bow + f'<rect x="44" y="58" width="18" height="6" rx="3" fill="{sleeve(f, t - 2)}" {sk(1)}/>'
        if pose != "Throw_1":
            body += f'<rect x="{40 if pulled else 46}" y="62" width="24" height="2" fill="#5a3e24"/>'
    else:
        body += head(f, t)
        held = pose != "Throw_1"
        jav = (f'<rect x="42.5" y="40" width="2.5" height="56" fill="#7a5532"/>'
               f'<path d="M43.7,{34 - t * 0.6:.1f} L47,42 L40.5,42 Z" fill="{BLADE}" {sk(0.6)}/>') if held else ""
        body += arm(draw, rot(160, 44, 70, jav), colour=sleeve(f, t - 2))
        # Spare javelins behind the shield, more of them with each level.
        spares = "".join(f'<g transform="rotate({-12 + i * 6} 30 90)"><rect x="29" y="{30 - i}" width="2" height="62" fill="#7a5532"/>'
                         f'<path d="M30,{24 - i} L32.5,{31 - i} L27.5,{31 - i} Z" fill="{BLADE}"/></g>' for i in range(min(t, 9) // 3))
        body += spares + shield(f, t, 30, 68, 0.72, hero=hero)
    return body


def horse(f, pose, x=0, y=0, colour=None, t=0):
    c = colour or f["horse"]
    a = {"Walk_0": 25, "Walk_1": -25, "Attack_0": 10, "Attack_1": -10}.get(pose, 5)
    leg = lambda lx: (rot(a if lx % 2 else -a, lx, 110,
                          f'<rect x="{lx - 4}" y="108" width="8" height="44" rx="3" fill="{c}" {sk(1.5)}/>'))
    g = "".join(leg(lx) for lx in (34, 48, 92, 106))
    g += f'<ellipse cx="70" cy="100" rx="46" ry="22" fill="{c}" {sk(2)}/>'
    g += f'<path d="M104,92 L122,56 L136,60 L132,72 L118,98 Z" fill="{c}" {sk(2)}/>'
    g += f'<path d="M110,86 L124,56" stroke="{INK}" stroke-width="4"/>'
    g += f'<circle cx="128" cy="62" r="1.8" fill="{INK}"/>'
    style = f.get("helm")
    # Each people dresses its horses its own way: the tail, the mane, a plume on the head.
    if style == "plume":
        g += f'<path d="M24,94 Q12,96 10,108 Q16,104 22,104" stroke="{INK}" stroke-width="6" fill="none"/>'
    else:
        g += f'<path d="M24,94 Q8,104 {14 if style != "horns" else 6},{128 if style != "horns" else 138}" stroke="{INK}" stroke-width="{5 if style != "horns" else 8}" fill="none"/>'
    if style == "horns":
        g += "".join(f'<path d="M{112 + i * 4},{84 - i * 7} L{104 + i * 4},{76 - i * 7} L{116 + i * 4},{80 - i * 7} Z" fill="{INK}"/>' for i in range(4))
    elif style == "feather":
        g += f'<path d="M126,70 L128,84 L122,80 Z" fill="#c0392b" {sk(1)}/><rect x="116" y="50" width="8" height="8" fill="{INK}"/>'
    elif style == "cone":
        g += f'<path d="M124,58 Q118,38 128,34 Q130,46 128,58 Z" fill="{f["trim"]}" {sk(1.2)}/>'
    elif style == "nemes":
        g += (f'<path d="M124,58 L120,30 L126,56 Z M127,58 L128,28 L130,58 Z" fill="#f4f1e8" {sk(1)}/>'
              f'<path d="M104,92 L118,62 L122,66 L110,96 Z" fill="{f["trim"]}"/>')
    if t >= 6:
        # A caparison in the people's colour down the flanks, deeper for a veteran, trimmed at its hem.
        hem = 112 + (t - 6) * 4
        g += (f'<path d="M30,88 Q70,74 110,86 L112,{hem} Q70,{hem + 8} 28,{hem} Z" fill="{f["tunic"]}" {sk(1.6)}/>'
              f'<path d="M29,{hem - 3} Q70,{hem + 5} 111,{hem - 3}" stroke="{f["trim"]}" stroke-width="3" fill="none"/>'
              + mark(f["mark"], 70, hem - 14, 8, f["trim"]))
    elif t >= 3:
        g += f'<rect x="48" y="80" width="44" height="22" rx="4" fill="{f["tunic"]}" {sk(1.5)}/>'
        g += f'<rect x="48" y="97" width="44" height="4" fill="{f["trim"]}"/>'
    else:
        g += f'<rect x="52" y="80" width="36" height="12" rx="3" fill="{f["tunic"]}" {sk(1.5)}/>'
    if t >= 5:
        # A metal plate over the horse's face.
        g += f'<path d="M120,58 L134,61 L131,70 L122,66 Z" fill="{f["metal"]}" {sk(1.2)}/>'
    if t >= 8:
        g += f'<path d="M123,57 L127,44 L129,58 Z" fill="{f["trim"]}" {sk(0.8)}/>'
    return f'<g transform="translate({x},{y})">{g}</g>'


def rider(f, t, pose, hero=False, lance=None):
    swing = {"Attack_0": 140, "Attack_1": -110, "Throw_0": 150, "Throw_1": -40}.get(pose, -60)
    r = torso(f, t, hero) + head(f, t)
    lance_art = (f'<rect x="42.5" y="70" width="3" height="{60 + t * 2}" fill="#7a5532"/>'
                 f'<path d="M44,{136 + t * 2} L48,{124 + t * 2} L40,{124 + t * 2} Z" fill="{BLADE}"/>')
    if t >= 4:
        lance_art += f'<path d="M45.5,{112 + t * 2} L58,{116 + t * 2} L45.5,{122 + t * 2} Z" fill="{f["trim"]}" {sk(0.6)}/>'
    use_lance = lance if lance is not None else t % 2 == 0
    r += arm(swing, rot(180, 44, 70, lance_art if use_lance else blade(f, t, hero)), colour=sleeve(f, t))
    r += shield(f, t, 36, 66, 0.85, hero=hero)
    return r


def figure_mounted(f, t, pose, hero=False, lance=None):
    # 140 x 160: the horse, a rider on its back.
    return horse(f, pose, t=t) + f'<g transform="translate(30,10)">{rider(f, t, pose, hero, lance)}</g>'


def elephant(f, pose, archers=True, level=0):
    # 260 x 180, a war elephant with a tower; each level more armour: a head plate, capped tusks, a blanket.
    a = {"Walk_0": 14, "Walk_1": -14}.get(pose, 4)
    grey = "#8d8a86"
    leg = lambda lx, s: rot(s * a, lx, 120, f'<rect x="{lx - 12}" y="116" width="24" height="60" rx="6" fill="{grey}" {sk(2)}/>'
                            + (f'<rect x="{lx - 13}" y="150" width="26" height="10" fill="{f["metal"]}" {sk(1.5)}/>' if level >= 3 else ""))
    g = leg(70, 1) + leg(110, -1) + leg(170, 1) + leg(200, -1)
    g += f'<ellipse cx="135" cy="110" rx="92" ry="52" fill="{grey}" {sk(2.5)}/>'
    if level >= 2:
        g += (f'<path d="M62,70 Q135,50 206,70 L200,{140 + level * 4} Q135,{156 + level * 4} 70,{140 + level * 4} Z" fill="{f["tunic"]}" {sk(2)}/>'
              f'<path d="M70,{134 + level * 4} Q135,{150 + level * 4} 200,{134 + level * 4}" stroke="{f["trim"]}" stroke-width="6" fill="none"/>')
    trunk = {"Attack_0": -40, "Attack_1": 25}.get(pose, 0)
    g += rot(trunk, 222, 100, f'<path d="M214,82 Q262,96 250,150 L238,150 Q246,112 214,112 Z" fill="{grey}" {sk(2)}/>')
    tusk = 10 + level * 4
    g += f'<path d="M222,118 Q246,124 {250 + level},{110 - level * 3}" stroke="#f4efe2" stroke-width="6" fill="none"/>'
    if level >= 1:
        g += f'<circle cx="{250 + level}" cy="{110 - level * 3}" r="{3 + level * 0.7:.1f}" fill="{f["metal"]}" {sk(1)}/>'
    g += f'<ellipse cx="196" cy="88" rx="20" ry="28" fill="#7a7672" {sk(2)}/>'
    if level >= 1:
        g += f'<path d="M206,60 L238,72 L232,{92 + tusk // 2} L210,88 Z" fill="{f["metal"]}" {sk(2)}/>'
    g += f'<circle cx="224" cy="84" r="3" fill="{INK}"/>'
    # The tower widens with each level (its riders stand where they did), battlemented at the corners.
    tower_h, x0, w = 30, 90 - level * 8, 80 + level * 16
    g += f'<rect x="{x0}" y="{66 - tower_h}" width="{w}" height="{tower_h}" fill="{f["tunic"]}" {sk(2)}/>'
    g += f'<rect x="{x0 - 4}" y="{56 - tower_h}" width="{w + 8}" height="12" fill="{f["trim"]}" {sk(1.5)}/>'
    if level:
        g += "".join(f'<rect x="{x}" y="{44 - tower_h}" width="12" height="14" fill="{f["trim"]}" {sk(1.2)}/>' for x in (x0 - 4, x0 + w - 8))
    g += mark(f["mark"], 130, 66 - tower_h / 2, 11, f["trim"])
    if archers:
        for hx in (104, 130, 156):
            g += f'<circle cx="{hx}" cy="{48 - tower_h}" r="8" fill="{SKIN}" {sk(1.5)}/>'
            g += f'<path d="M{hx - 9},{47 - tower_h} L{hx},{33 - tower_h} L{hx + 9},{47 - tower_h} Z" fill="{f["metal"]}"/>'
    return g


def siege_engine(f, level, pose):
    # 260 x 180: a covered ram (levels 0, 1) or a siege tower (2, 3) on wheels, under the people's flag.
    wood, dark = "#8a6236", "#5a3c1e"
    swing = {"Attack_0": -18, "Attack_1": 16}.get(pose, 0)
    g = ""
    flag = lambda x, y: (f'<rect x="{x}" y="{y + 2}" width="4" height="38" fill="{dark}"/>'
                         f'<path d="M{x + 4},{y + 2} L{x + 40},{y + 8} L{x + 4},{y + 22} Z" fill="{f["tunic"]}" {sk(1.5)}/>'
                         + mark(f["mark"], x + 16, y + 11, 7, f["trim"]))
    style = f.get("helm")

    def roof(x0, x1, y, colour):
        # The top of a ram's shed or a tower, in each people's own shape.
        m = (x0 + x1) / 2
        if x1 - x0 < 100:
            k = (x1 - x0) / 140
            return f'<g transform="translate({m},{y}) scale({k:.3f}) translate({-70},0)">{roof(0, 140, 0, colour)}</g>'
        if style == "plume":      # a gable with a finial
            return (f'<path d="M{x0},{y} L{m},{y - 30} L{x1},{y} Z" fill="{colour}" {sk(2.5)}/>'
                    f'<rect x="{m - 2}" y="{y - 38}" width="4" height="10" fill="{dark}"/><circle cx="{m}" cy="{y - 37}" r="3.5" fill="{f["trim"]}" {sk(1.2)}/>')
        if style == "horns":      # a round roof of hides, overhanging
            return f'<path d="M{x0 - 14},{y + 4} Q{m},{y - 56} {x1 + 14},{y + 4} Z" fill="#8a6a44" {sk(2.5)}/>'
        if style == "feather":    # a palisade of sharpened stakes
            n = 7
            w = (x1 - x0) / n
            return "".join(f'<path d="M{x0 + i * w:.1f},{y} L{x0 + i * w:.1f},{y - 18} L{x0 + (i + 0.5) * w:.1f},{y - 32} '
                           f'L{x0 + (i + 1) * w:.1f},{y - 18} L{x0 + (i + 1) * w:.1f},{y} Z" fill="#b89a52" {sk(2)}/>' for i in range(n))
        if style == "cone":       # a round tent's dome under a tall spike
            return (f'<rect x="{m - 2.5}" y="{y - 66}" width="5" height="40" fill="{f["trim"]}" {sk(1.2)}/>'
                    f'<path d="M{x0},{y} Q{x0 + 6},{y - 36} {m},{y - 38} Q{x1 - 6},{y - 36} {x1},{y} Z" fill="{colour}" {sk(2.5)}/>')
        if style == "nemes":      # stepped, as a temple's pylon
            return (f'<path d="M{x0 + 6},{y} L{x0 + 6},{y - 12} L{x0 + 22},{y - 12} L{x0 + 22},{y - 24} L{x1 - 22},{y - 24} '
                    f'L{x1 - 22},{y - 12} L{x1 - 6},{y - 12} L{x1 - 6},{y} Z" fill="{LINEN}" {sk(2.5)}/>')
        return ""                 # flat
    if level < 2:
        head = (f'<path d="M236,90 L258,104 L236,118 Z" fill="{f["metal"]}" {sk(2)}/>' if level == 0 else
                f'<path d="M232,84 L256,96 L249,104 L256,112 L232,124 Z" fill="{f["metal"]}" {sk(2)}/>')
        ram = f'<rect x="40" y="96" width="200" height="16" rx="6" fill="#6b4a2e" {sk(2)}/>' + head
        g += f'<g transform="translate({swing},0)">{ram}</g>'
        g += roof(60, 200, 42, f["tunic"])
        g += f'<path d="M30,110 L60,40 L200,40 L230,110 Z" fill="{f["dark"] if level else wood}" {sk(3)}/>'
        if level:
            # Spikes along the roof's foot against those who climb it.
            g += "".join(f'<path d="M{x},110 L{x + 5},122 L{x + 10},110 Z" fill="{f["metal"]}" {sk(1.2)}/>' for x in range(34, 222, 18))
        for x in range(70, 200, 26):
            g += f'<line x1="{x}" y1="44" x2="{x - 14}" y2="108" stroke="{dark}" stroke-width="3"/>'
        if level:
            # Iron plates riveted over the roof.
            g += "".join(f'<rect x="{x}" y="54" width="22" height="16" fill="{f["metal"]}" {sk(1.5)}/>' for x in range(64, 190, 32))
        g += f'<rect x="60" y="30" width="140" height="12" fill="{f["trim"]}" {sk(2)}/>'
        g += flag(124, 0)
    else:
        # The higher level is the taller tower, battlemented, a hut on its top.
        top = 66 if level == 2 else 40
        g += f'<rect x="70" y="{top}" width="120" height="{140 - top}" fill="{wood}" {sk(3)}/>'
        for y in range(top + 20, 140, 24):
            g += f'<line x1="70" y1="{y}" x2="190" y2="{y}" stroke="{dark}" stroke-width="3"/>'
        g += roof(66, 194, top - 10, f["tunic"]) if level == 2 else ""
        g += f'<rect x="66" y="{top - 10}" width="128" height="14" fill="{f["tunic"]}" {sk(2)}/>'
        if level >= 3:
            g += "".join(f'<rect x="{x}" y="{top - 20}" width="14" height="12" fill="{f["tunic"]}" {sk(1.5)}/>' for x in range(66, 194, 28))
            g += roof(90, 170, top - 16, f["tunic"])
            g += "".join(f'<rect x="{x}" y="{top + 26}" width="24" height="18" fill="{f["metal"]}" {sk(1.5)}/>' for x in (78, 118, 158))
        g += mark(f["mark"], 130, (top + 140) / 2, 22 if level == 3 else 18, f["trim"])
        g += rot(swing * 2, 190, 60, f'<rect x="186" y="40" width="60" height="10" fill="{dark}" {sk(2)}/>')
    spin = {"Walk_0": 0, "Walk_1": 45}.get(pose, 0)
    for wx in (62, 130, 198):
        wheel = (f'<circle cx="{wx}" cy="150" r="24" fill="{dark}" {sk(3)}/>'
                 f'<line x1="{wx - 22}" y1="150" x2="{wx + 22}" y2="150" stroke="{wood}" stroke-width="4"/>'
                 f'<line x1="{wx}" y1="128" x2="{wx}" y2="172" stroke="{wood}" stroke-width="4"/>')
        g += rot(spin, wx, 150, wheel)
    return g


def turned_to_fit(inner, w, h, angle, px, py):
    # The figure turned about (px, py), then shrunk until its turned box fits the canvas, standing on its floor.
    a = math.radians(angle)
    c, s = math.cos(a), math.sin(a)
    pts = [(px + (x - px) * c - (y - py) * s, py + (x - px) * s + (y - py) * c) for x, y in ((0, 0), (w, 0), (0, h), (w, h))]
    x0, x1 = min(p[0] for p in pts), max(p[0] for p in pts)
    y0, y1 = min(p[1] for p in pts), max(p[1] for p in pts)
    k = min(1.0, w / (x1 - x0), h / (y1 - y0))
    tx, ty = (w - k * (x1 - x0)) / 2 - k * x0, h - k * y1
    return f'<g transform="translate({tx:.1f},{ty:.1f}) scale({k:.3f}) rotate({angle} {px:.1f} {py:.1f})">{inner}</g>'


def dying(inner, w, h, pose):
    if pose == "Die_0":
        # Falling: tipped back about the heels.
        return turned_to_fit(inner, w, h, -35, w * 0.3, h)
    if pose == "Die_1":
        # Fallen on its back: the figure laid flat along the ground.
        return turned_to_fit(inner, w, h, -90, w * 0.5, h)
    return inner


# A pose the figure has no drawing of (a swordsman's throw) still looks its own: a lean back, then forward.
LEANS = {"Walk_0": -4, "Walk_1": 4, "Attack_0": -8, "Attack_1": 10, "Throw_0": -12, "Throw_1": 12}


POSES = ["", "Walk_0", "Walk_1", "Attack_0", "Attack_1", "Throw_0", "Throw_1", "Die_0", "Die_1"]


def soldier_set(name, w, h, draw):
    idle = draw("")
    for pose in POSES:
        body = draw(pose)
        if pose.startswith("Die"):
            body = dying(idle, w, h, pose)
        elif pose and body == idle:
            body = turned_to_fit(idle, w, h, LEANS[pose], w * 0.5, h)
        svg(name + ("@" + pose if pose else ""), w, h, body)


# Each technology level its own trim (belt, crest, cape) and metal, so two levels never share a look.
LEVEL_TRIMS = ["#e8d27a", "#f2f2f2", "#d23b2a", "#ff9f1c", "#8fd14f", "#41c7c7", "#c77dff", "#ff5fa2", "#ffe14d", "#7ab8ff"]
LEVEL_METALS = ["#c9ced6", "#b08d57", "#d8dde6", "#8e969f", "#e0c070", "#a9b4c2", "#c0c8d0", "#d4af37", "#9fa8b3", "#f0f3f7"]


def level_look(f, lvl):
    return dict(f, trim=LEVEL_TRIMS[lvl % len(LEVEL_TRIMS)], metal=LEVEL_METALS[lvl % len(LEVEL_METALS)]) if lvl else f


def tier_of(fac, lvl, n):
    """A line's level as a tier of gear 0..9: the player's lines climb the whole way, an enemy
    people's two levels are its levy and its veterans."""
    if fac == "Dravikan":
        return int(lvl * 9 / max(1, n - 1) + 0.5)
    return (2, 6)[min(lvl, 1)]


def soldiers():
    counts = {"Dravikan": dict(Melee=10, Spear=7, Ranged=5, Mounted=4, Siege=4)}
    for fac in FACTIONS:
        c = counts.get(fac, dict(Melee=2, Spear=2, Ranged=2, Mounted=2, Siege=4))
        for kind, n in c.items():
            for lvl in range(n):
                name = f"Soldiers/Units/{fac}/{kind}/{kind}_{lvl}"
                t = tier_of(fac, lvl, n)
                # The player's long lines also change trim and metal with each level; an enemy people keeps its
                # own colours, its two levels told apart by their gear.
                f = level_look(FACTIONS[fac], lvl) if fac == "Dravikan" else FACTIONS[fac]
                if kind == "Melee":
                    soldier_set(name, 80, 120, lambda p, f=f, t=t: figure_melee(f, t, p))
                elif kind == "Spear":
                    soldier_set(name, 80, 130, lambda p, f=f, t=t: figure_spear(f, t, p))
                elif kind == "Ranged":
                    soldier_set(name, 80, 120, lambda p, f=f, t=t, a=lvl % 2 == 0: figure_ranged(f, t, p, archer=a))
                elif kind == "Mounted":
                    soldier_set(name, 140, 160, lambda p, f=f, t=t: figure_mounted(f, t, p))
                elif kind == "Siege":
                    soldier_set(name, 260, 180, lambda p, f=f, l=lvl: siege_engine(f, l, p))
        # The war elephants have figures of their own: the siege records of their two levels name them, the
        # higher levels' records the people's rams and towers.
        if fac == "Carthaginian":
            for lvl in range(2):
                soldier_set(f"Soldiers/Units/{fac}/Elephant/Elephant_{lvl}", 260, 180,
                            lambda p, f=FACTIONS[fac], l=lvl: elephant(f, p, level=l))


HEROES = {
    # name: (kind, faction look, tunic override, trim override)
    "Arcani": ("Javelin", "Egyptian", "#1f6f8b", "#f0c64c"),
    "BarbarianCommander": ("MountedHero", "Gaul", "#7a3b1c", "#e9c04a"),
    "DravikanCommander": ("Melee", "Dravikan", "#2449a0", "#f0d25a"),
    "Gladiator": ("Melee", "Italian", "#8c1f1f", "#f4d070"),
    "Gladiatrix": ("Spear", "Italian", "#a8326e", "#f4d070"),
    "Ripper": ("Melee", "Iberian", "#3b3b3b", "#c0392b"),
    "Vesta": ("Javelin", "Carthaginian", "#e07a2e", "#fff1b8"),
}
SKIN_LOOKS = {"Base": None, "Awaken": ("#d6d6e8", "#8a5cf0"), "Origin": ("#2a2a2a", "#f0c64c")}


HERO_TIER = 8


def hero_draw(kind, f):
    if kind == "Melee":
        return (120, 150, lambda p: f'<g transform="translate(20,15) scale(1) ">{aura(f)}{figure_melee(f, HERO_TIER, p, hero=True)}</g>')
    if kind == "Spear":
        return (120, 160, lambda p: f'<g transform="translate(20,15)">{aura(f)}{figure_spear(f, HERO_TIER, p, hero=True)}</g>')
    if kind == "Javelin":
        return (120, 150, lambda p: f'<g transform="translate(20,15)">{aura(f)}{figure_ranged(f, HERO_TIER, p, archer=False, hero=True)}</g>')
    return (140, 170, lambda p: f'<g transform="translate(30,20)">{rider(f, HERO_TIER, p, hero=True)}</g>')


def aura(f):
    return f'<ellipse cx="40" cy="70" rx="38" ry="56" fill="{f["trim"]}" opacity="0.25"/>'


def heroes():
    for hero, (kind, fac, tunic, trim) in HEROES.items():
        f = dict(FACTIONS[fac], tunic=tunic, trim=trim)
        w, h, draw = hero_draw(kind, f)
        soldier_set(f"Soldiers/Heroes/Hero_{hero}", w, h, draw)
        if kind == "MountedHero":
            soldier_set(f"Soldiers/Heroes/Hero_{hero}_Horse", 140, 170,
                        lambda p, f=f: f'<g transform="translate(0,10)">{horse(f, p, colour="#3b2a20")}</g>')
        for look, colours in SKIN_LOOKS.items():
            g = dict(f) if not colours else dict(f, tunic=colours[0], trim=colours[1])
            w2, h2, draw2 = hero_draw(kind, g)
            soldier_set(f"Skins/{hero}_{look}", w2, h2, draw2)
        # The hero's portrait for the windows.
        portrait(f"Sprites/Units/Hero_{list(HEROES).index(hero)}", f, hero=True, kind=kind)


# --- portraits and icons -------------------------------------------------------------------
def frame_bg(grade_colour="#6b5a3e", inner="#f3ead2"):
    defs = lin("bg", inner, "#cbb98e")
    return defs, (f'<rect x="3" y="3" width="122" height="122" rx="16" fill="url(#bg)" stroke="{grade_colour}" stroke-width="6"/>')


def unit_figure(f, kind, t, hero=False):
    # A unit's figure and the box it is drawn in.
    inner = {
        "Melee": lambda: figure_melee(f, t, "", hero=hero),
        "Spear": lambda: figure_spear(f, t, "", hero=hero),
        "Ranged": lambda: figure_ranged(f, t, "", archer=True, hero=hero),
        "Javelin": lambda: figure_ranged(f, t, "", archer=False, hero=hero),
        "Mounted": lambda: figure_mounted(f, t, ""),
        "MountedHero": lambda: figure_mounted(f, HERO_TIER, "", hero=True),
        "Siege": lambda: siege_engine(f, min(t, 3), ""),
    }[kind]()
    box = {"Mounted": (140, 160), "MountedHero": (140, 160), "Siege": (260, 180), "Spear": (80, 130)}.get(kind, (80, 120))
    return inner, box


def portrait(name, f, hero=False, kind="Melee", level=0, tier=None):
    # level: the stars under the figure (and the siege engine's build); tier: the figure's gear.
    defs, bg = frame_bg("#c9a227" if hero else "#6b5a3e")
    t = (HERO_TIER if hero else 2 * level) if tier is None else tier
    inner, box = unit_figure(f, kind, level if kind == "Siege" else t, hero)
    k = min(104 / box[0], 104 / box[1])
    ox, oy = 64 - box[0] * k / 2, 64 - box[1] * k / 2
    stars = "".join(f'<polygon points="{star_points(20 + i * 14, 112, 6)}" fill="#f0c64c" stroke="{INK}" stroke-width="0.8"/>'
                    for i in range(min(level, 9) // 2 + (1 if hero else 0)))
    svg(name, 128, 128, bg + f'<g transform="translate({ox:.1f},{oy:.1f}) scale({k:.3f})">{inner}</g>' + stars, defs)


def portraits():
    lines = dict(Melee=10, Spear=7, Ranged=5, Mounted=4, Siege=4)
    f = FACTIONS["Dravikan"]
    for kind, n in lines.items():
        # Each level's portrait shows the soldier the battle draws for it.
        for lvl in range(n):
            look = min(3, lvl * 3 // max(1, n - 1))
            k = kind if not (kind == "Ranged" and lvl % 2) else "Javelin"
            portrait(f"UnitPortrait_{kind}_{lvl}", level_look(f, lvl), kind=k, level=look, tier=tier_of("Dravikan", lvl, n))
        for lvl in range(10):
            look = min(3, lvl * 3 // 9)
            k = kind if not (kind == "Ranged" and lvl % 2) else "Javelin"
            portrait(f"Sprites/Units/Dravikan_{kind}_{lvl}", level_look(f, lvl), kind=k, level=look, tier=lvl)
    mercs = [("Gaul", "Melee"), ("Iberian", "Spear"), ("Carthaginian", "Ranged"), ("Egyptian", "Javelin"),
             ("Italian", "Mounted"), ("Gaul", "Spear"), ("Iberian", "Melee"), ("Carthaginian", "Mounted"), ("Egyptian", "Siege")]
    for i, (fac, kind) in enumerate(mercs):
        portrait(f"Sprites/Units/Mercenary_{i}", FACTIONS[fac], kind=kind, level=2, tier=6)


def coin(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#gold)" stroke="#8a6414" stroke-width="{r * .12:.1f}"/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * .72:.1f}" fill="none" stroke="#b8860b" stroke-width="{r * .08:.1f}"/>'
            f'<polygon points="{star_points(cx, cy, r * .45)}" fill="#b8860b"/>')


GOLD = lin("gold", "#ffe37a", "#d99a1e")


def gem(cx, cy, r, colour="#38c6e8", dark="#1a6f9a"):
    return (f'<polygon points="{cx - r},{cy - r * .35} {cx - r * .5},{cy - r * .85} {cx + r * .5},{cy - r * .85} {cx + r},{cy - r * .35} {cx},{cy + r}" '
            f'fill="{colour}" stroke="{dark}" stroke-width="{r * .1:.1f}"/>'
            f'<polygon points="{cx - r * .5},{cy - r * .35} {cx},{cy - r * .85} {cx + r * .5},{cy - r * .35} {cx},{cy + r * .6}" fill="#ffffff" opacity="0.35"/>')


POWER_PICS = {
        "WarCry": '<path d="M14,24 L30,24 L46,10 L46,54 L30,40 L14,40 Z" fill="#e0a020" stroke="#5a3a0a" stroke-width="3"/>'
                  '<path d="M52,20 Q60,32 52,44" stroke="#fff" stroke-width="3" fill="none"/>',
        "Arrows": "".join(f'<g transform="rotate(35 {x} 32)"><rect x="{x - 1.5}" y="8" width="3" height="44" fill="#6b4a2e"/>'
                          f'<path d="M{x},4 L{x + 5},14 L{x - 5},14 Z" fill="#ccc"/></g>' for x in (20, 32, 44)),
        "Boulder": '<circle cx="32" cy="36" r="20" fill="#8d8a86" stroke="#3a3a3a" stroke-width="3"/>'
                   '<path d="M10,14 L20,22 M16,8 L24,18 M26,6 L30,16" stroke="#e0a020" stroke-width="3"/>',
        "Heal": '<rect x="26" y="10" width="12" height="44" rx="3" fill="#3da34a"/><rect x="10" y="26" width="44" height="12" rx="3" fill="#3da34a"/>',
    }


def icons():
    # Status icons over a soldier's health bar: a dark round badge that reads on any ground.
    svg("StatusBleed", 64, 64, '<circle cx="32" cy="32" r="29" fill="#2a0c0c" stroke="#f3ead2" stroke-width="4"/>'
        '<path d="M32,9 Q47,31 47,40 A15,15 0 0,1 17,40 Q17,31 32,9 Z" fill="#d8141e" stroke="#ffb0a8" stroke-width="1.5"/>'
        '<ellipse cx="26" cy="39" rx="3.5" ry="6" fill="#ffffff" opacity="0.5"/>')
    svg("Sprites/UI/Gold", 64, 64, coin(26, 38, 20) + coin(40, 26, 20), GOLD)
    svg("IconGold", 64, 64, coin(32, 32, 26), GOLD)
    svg("Sprites/UI/Gem", 64, 64, gem(32, 34, 24))
    svg("IconGems", 64, 64, gem(32, 34, 24))
    svg("Sprites/UI/Potion", 64, 64,
        '<rect x="26" y="6" width="12" height="12" rx="2" fill="#8a6236"/>'
        '<path d="M26,16 L38,16 L38,24 Q54,32 52,46 Q50,60 32,60 Q14,60 12,46 Q10,32 26,24 Z" fill="#c2394a" stroke="#5a1622" stroke-width="3"/>'
        '<ellipse cx="24" cy="38" rx="5" ry="8" fill="#ffffff" opacity="0.4"/>')
    svg("Sprites/UI/Ticket", 64, 64,
        '<path d="M6,18 L58,18 L58,28 A4,4 0 0,0 58,36 L58,46 L6,46 L6,36 A4,4 0 0,0 6,28 Z" fill="#f0c64c" stroke="#8a6414" stroke-width="3"/>'
        '<line x1="20" y1="20" x2="20" y2="44" stroke="#8a6414" stroke-width="2" stroke-dasharray="3,3"/>'
        f'<polygon points="{star_points(39, 32, 9)}" fill="#c2394a"/>')
    svg("Sprites/UI/Lock", 64, 64,
        '<path d="M20,30 L20,20 A12,12 0 0,1 44,20 L44,30" stroke="#5b5f66" stroke-width="6" fill="none"/>'
        '<rect x="12" y="28" width="40" height="30" rx="5" fill="#d6a640" stroke="#6b4a14" stroke-width="3"/>'
        '<circle cx="32" cy="40" r="4" fill="#3a2a10"/><rect x="30" y="42" width="4" height="9" fill="#3a2a10"/>')
    svg("Lock", 64, 64,
        '<path d="M20,30 L20,20 A12,12 0 0,1 44,20 L44,30" stroke="#5b5f66" stroke-width="6" fill="none"/>'
        '<rect x="12" y="28" width="40" height="30" rx="5" fill="#d6a640" stroke="#6b4a14" stroke-width="3"/>'
        '<circle cx="32" cy="40" r="4" fill="#3a2a10"/><rect x="30" y="42" width="4" height="9" fill="#3a2a10"/>')
    plus = ('<circle cx="32" cy="32" r="28" fill="#3da34a" stroke="#1d5a24" stroke-width="4"/>'
            '<rect x="28" y="14" width="8" height="36" rx="2" fill="#fff"/><rect x="14" y="28" width="36" height="8" rx="2" fill="#fff"/>')
    svg("Sprites/UI/Plus", 64, 64, plus)
    svg("Sprites/Map/Plus", 64, 64, plus)
    cross = ('<circle cx="32" cy="32" r="28" fill="#c0392b" stroke="#5a1610" stroke-width="4"/>'
             '<g transform="rotate(45 32 32)"><rect x="28" y="12" width="8" height="40" rx="2" fill="#fff"/>'
             '<rect x="12" y="28" width="40" height="8" rx="2" fill="#fff"/></g>')
    svg("Sprites/UI/Close", 64, 64, cross)
    svg("Sprites/UI/CountBadge", 64, 64, '<circle cx="32" cy="32" r="28" fill="#c0392b" stroke="#f4e9d0" stroke-width="4"/>')
    # A halo round a button: the sprite is laid over the button with a margin of 30 all round,
    # so it is clear in the middle (the frame and words read) and fades outwards from the frame.
    halo = "".join(
        f'<rect x="{d + 0.5}" y="{d + 0.5}" width="{127 - 2 * d}" height="{59 - 2 * d}" rx="{18 - d}" fill="none" '
        f'stroke="#ffe070" stroke-width="1.2" stroke-opacity="{0.08 + 0.72 * (d / 11) ** 1.5:.3f}"/>' for d in range(12))
    svg("Sprites/UI/Glow", 128, 60, halo)
    svg("Sprites/UI/Hero", 64, 64,
        '<path d="M8,50 L14,18 L24,34 L32,12 L40,34 L50,18 L56,50 Z" fill="url(#gold)" stroke="#8a6414" stroke-width="3"/>'
        '<rect x="8" y="48" width="48" height="8" fill="#d99a1e" stroke="#8a6414" stroke-width="2"/>'
        + gem(32, 40, 5, "#c2394a", "#5a1622"), GOLD)
    svg("Sprites/UI/Mercenary", 64, 64,
        coin(20, 44, 14) + '<g transform="rotate(-35 38 30)"><rect x="35" y="4" width="6" height="40" fill="#e4e7ec" stroke="#333" stroke-width="1.5"/>'
        '<rect x="28" y="40" width="20" height="5" fill="#6b4a2e"/><rect x="35" y="44" width="6" height="12" fill="#6b4a2e"/></g>', GOLD)
    # Cards by effect and grade, chests by grade, powers.
    grades = ["#9a8f7d", "#4f8fd6", "#a35bd6", "#e0a020"]
    effects = {
        "Attack": '<g transform="rotate(-40 32 34)"><rect x="29" y="8" width="6" height="40" fill="#e4e7ec" stroke="#333" stroke-width="1.5"/><rect x="22" y="44" width="20" height="5" fill="#6b4a2e"/></g>',
        "Defence": '<path d="M32,10 L50,18 Q50,44 32,56 Q14,44 14,18 Z" fill="#5b7fb8" stroke="#223" stroke-width="3"/>',
        "Health": '<path d="M32,54 L12,32 A10,10 0 0,1 32,18 A10,10 0 0,1 52,32 Z" fill="#d23b4a" stroke="#5a1622" stroke-width="3"/>',
        "Speed": '<path d="M36,8 L16,36 L30,36 L26,58 L48,28 L34,28 Z" fill="#f0c64c" stroke="#8a6414" stroke-width="2.5"/>',
        "Gold": coin(32, 34, 18),
    }
    for effect, pic in effects.items():
        for g, colour in enumerate(grades):
            svg(f"Sprites/Cards/Card_{effect}_{g}", 96, 128,
                f'<rect x="3" y="3" width="90" height="122" rx="10" fill="url(#p)" stroke="{colour}" stroke-width="6"/>'
                f'<g transform="translate(16,24)">{pic}</g>'
                + "".join(f'<polygon points="{star_points(48 - g * 8 + i * 16, 108, 7)}" fill="{colour}" stroke="#222" stroke-width="1"/>'
                          for i in range(g + 1)),
                lin("p", "#fbf4e0", "#d9c89a") + GOLD)
    for g, colour in enumerate(grades):
        svg(f"Sprites/Chests/Chest_{g}", 96, 80,
            f'<path d="M10,34 Q10,10 48,10 Q86,10 86,34 Z" fill="{colour}" stroke="#2a1a0a" stroke-width="3"/>'
            f'<rect x="10" y="34" width="76" height="40" rx="4" fill="#8a5a2a" stroke="#2a1a0a" stroke-width="3"/>'
            f'<rect x="10" y="30" width="76" height="8" fill="{colour}" stroke="#2a1a0a" stroke-width="2"/>'
            f'<rect x="42" y="30" width="12" height="18" rx="2" fill="#f0c64c" stroke="#2a1a0a" stroke-width="2"/>'
            + "".join(f'<rect x="{x}" y="34" width="5" height="40" fill="{colour}"/>' for x in (22, 69)))
    # The weekly missions' chests, one a faction, banded in the faction's colours.
    for name, key in (("Iberian", "Iberian"), ("Carthaginian", "Carthaginian"), ("Egyptian", "Egyptian"),
                      ("Italian", "Italian"), ("Gallic", "Gaul")):
        f = FACTIONS[key]
        svg(f"Chest{name}", 96, 80,
            f'<path d="M10,34 Q10,10 48,10 Q86,10 86,34 Z" fill="{f["tunic"]}" stroke="#2a1a0a" stroke-width="3"/>'
            f'<rect x="10" y="34" width="76" height="40" rx="4" fill="#8a5a2a" stroke="#2a1a0a" stroke-width="3"/>'
            f'<rect x="10" y="30" width="76" height="8" fill="{f["trim"]}" stroke="#2a1a0a" stroke-width="2"/>'
            f'<rect x="42" y="30" width="12" height="18" rx="2" fill="#f0c64c" stroke="#2a1a0a" stroke-width="2"/>'
            + "".join(f'<rect x="{x}" y="34" width="5" height="40" fill="{f["dark"]}"/>' for x in (22, 69)))
    powers = POWER_PICS
    for power, pic in powers.items():
        svg(f"Sprites/Powers/Power_{power}", 64, 64,
            '<circle cx="32" cy="32" r="30" fill="#2c3a4e" stroke="#c9a227" stroke-width="3"/>' + pic)


def result_banners():
    # The battle's result banners: a plaque in the side's colour with a gold rim, laurels at its ends,
    # the crossed swords behind the victory and a skull and a broken bow beside the defeat.
    def plaque(name, top, bottom, rim, leaf):
        laurel = "".join(
            f'<ellipse cx="{x}" cy="{110 + dy}" rx="14" ry="6" fill="{leaf}" stroke="#1d2a12" stroke-width="1.5" '
            f'transform="rotate({a} {x} {110 + dy})"/>'
            for side in (1, -1) for i in range(5)
            for x, dy, a in [(380 + side * (330 - i * 4), (i - 2) * 30, side * (40 + i * 12))])
        svg(name, 760, 220,
            f'<path d="M40,14 L720,14 L748,110 L720,206 L40,206 L12,110 Z" fill="url(#p)" stroke="{rim}" stroke-width="8"/>'
            f'<path d="M60,30 L700,30 L722,110 L700,190 L60,190 L38,110 Z" fill="none" stroke="{rim}" stroke-width="2.5" opacity="0.8"/>'
            + laurel, lin("p", top, bottom))
    plaque("BannerVictory", "#2f7d3a", "#15451c", "#e8b92e", "#8fcf5a")
    plaque("BannerDefeat", "#8a1f1f", "#3e0a0a", "#a8a49a", "#6a6a5e")
    svg("SwordBlade", 44, 380,
        '<path d="M22,2 L40,40 L40,380 L4,380 L4,40 Z" fill="url(#b)" stroke="#2b2f36" stroke-width="3"/>'
        '<path d="M22,30 L22,372" stroke="#8e98a6" stroke-width="5"/>', lin("b", "#f4f6f9", "#aab3bf", vertical=False))
    svg("SwordHilt", 110, 140,
        '<rect x="2" y="2" width="106" height="22" rx="8" fill="url(#gold)" stroke="#6b4a10" stroke-width="3"/>'
        '<rect x="40" y="24" width="30" height="86" rx="6" fill="#6b3f1e" stroke="#2e1a0a" stroke-width="3"/>'
        + "".join(f'<line x1="41" y1="{y}" x2="69" y2="{y + 8}" stroke="#3e2410" stroke-width="3"/>' for y in range(32, 102, 14))
        + '<circle cx="55" cy="122" r="16" fill="url(#gold)" stroke="#6b4a10" stroke-width="3"/>', GOLD)
    svg("DefeatSkull", 120, 120,
        '<path d="M60,6 C26,6 10,30 12,56 C13,72 22,80 30,84 L30,104 L90,104 L90,84 C98,80 107,72 108,56 C110,30 94,6 60,6 Z" '
        'fill="#ece6d6" stroke="#2a2620" stroke-width="4"/>'
        '<ellipse cx="40" cy="58" rx="13" ry="15" fill="#2a2620"/><ellipse cx="80" cy="58" rx="13" ry="15" fill="#2a2620"/>'
        '<path d="M60,70 L52,86 L68,86 Z" fill="#2a2620"/>'
        + "".join(f'<rect x="{x}" y="92" width="8" height="14" fill="#2a2620"/>' for x in (40, 56, 72)))
    svg("BrokenBow", 80, 200,
        '<path d="M14,8 Q70,40 58,92" stroke="#7a4f28" stroke-width="9" fill="none" stroke-linecap="round"/>'
        '<path d="M50,112 Q70,160 14,192" stroke="#7a4f28" stroke-width="9" fill="none" stroke-linecap="round"/>'
        '<path d="M58,92 L66,98 L52,104 L60,110" stroke="#3a2410" stroke-width="3" fill="none"/>'
        '<path d="M14,8 L24,70 M14,192 L30,140" stroke="#e8e2d0" stroke-width="2" fill="none"/>')


def ui():
    result_banners()
    # Frames are tinted by the game (dark windows, coloured buttons): drawn light and neutral.
    def frame(name, radius=12, border="#6b5a3e", fill_top="#fbf6ea", fill_bottom="#e2d6bc", width=3):
        svg(name, 96, 96, f'<rect x="{width / 2}" y="{width / 2}" width="{96 - width}" height="{96 - width}" rx="{radius}" '
                          f'fill="url(#f)" stroke="{border}" stroke-width="{width}"/>',
            lin("f", fill_top, fill_bottom))
    for n in ("WindowFrame", "DialogFrame", "TutorialPanel", "PanelRow"):
        frame(n, 12, "#8a7a5e")
    for n in ("Button", "ButtonWindow", "ButtonDialog", "ButtonLanguage", "ButtonBuy", "SelectorLanguage",
              "Sprites/Map/Banner_Attack", "Sprites/Map/Banner_Defend", "Sprites/Map/Label", "Sprites/Map/Slot"):
        frame(n, 14, "#4a3b26")
    svg("Sprites/Map/Card", 96, 128, '<rect x="3" y="3" width="90" height="122" rx="10" fill="url(#p)" stroke="#6b5a3e" stroke-width="5"/>'
        '<path d="M48,30 L70,64 L48,98 L26,64 Z" fill="none" stroke="#c9a227" stroke-width="4"/>', lin("p", "#fbf4e0", "#d9c89a"))
    for n in ("SelectorPower", "SelectorUpgrade", "BannerSelected"):
        svg(n, 96, 96, '<rect x="4" y="4" width="88" height="88" rx="14" fill="none" stroke="#ffd84a" stroke-width="8"/>')
    svg("TutorialGlow", 96, 96, '<rect x="4" y="4" width="88" height="88" rx="20" fill="none" stroke="#fff3a0" stroke-width="8" stroke-opacity="0.9"/>')
    svg("TutorialCircle", 64, 64, '<circle cx="32" cy="32" r="27" fill="none" stroke="#fff3a0" stroke-width="6"/>')
    svg("TutorialHand", 64, 84,
        f'<path d="M24,80 L20,44 Q18,36 24,36 L26,36 L26,8 Q26,2 32,2 Q38,2 38,8 L38,34 L52,36 Q60,38 58,48 L54,80 Z" '
        f'fill="#f3d2b0" stroke="{INK}" stroke-width="3"/>')
    svg("ButtonClose", 64, 64, '<circle cx="32" cy="32" r="28" fill="#c0392b" stroke="#5a1610" stroke-width="4"/>')
    svg("ButtonInfo", 64, 64, '<circle cx="32" cy="32" r="28" fill="#2f7fc0" stroke="#10365a" stroke-width="4"/>')
    svg("LevelBadge", 64, 64, '<polygon points="' + star_points(32, 32, 30, 0.72, 8) + '" fill="url(#gold)" stroke="#8a6414" stroke-width="2"/>', GOLD)
    svg("UpgradeLevelPip", 32, 32, '<circle cx="16" cy="16" r="12" fill="url(#gold)" stroke="#8a6414" stroke-width="2.5"/>', GOLD)
    for n, on in (("MiniWaveCurrent", True), ("MiniWaveComing", False)):
        svg(n, 32, 32, f'<path d="M16,3 L29,10 L29,22 L16,29 L3,22 L3,10 Z" fill="{"#e0a020" if on else "#7a6a50"}" stroke="#2a1a0a" stroke-width="2.5"/>')
    # Banners by faction (the wave bar), the flags.
    for fac, key in (("Italian", "Italian"), ("Gallic", "Gaul"), ("Iberian", "Iberian"), ("Carthaginian", "Carthaginian"),
                     ("Egyptian", "Egyptian")):
        f = FACTIONS[key]
        svg(f"Banner{fac}", 64, 96, f'<rect x="6" y="2" width="4" height="92" fill="#6b4a2e"/>'
            f'<path d="M10,8 L58,8 L58,70 L34,82 L10,70 Z" fill="{f["tunic"]}" stroke="{INK}" stroke-width="2.5"/>'
            + mark(f["mark"], 34, 42, 16, f["trim"]))
    # The switches of the pause window and the links.
    def speaker(muted):
        s = '<path d="M10,24 L22,24 L36,10 L36,54 L22,40 L10,40 Z" fill="#f3ead2" stroke="#2a1a0a" stroke-width="3"/>'
        if muted:
            return s + '<path d="M42,22 L56,42 M56,22 L42,42" stroke="#c0392b" stroke-width="5"/>'
        return s + '<path d="M42,22 Q48,32 42,42 M48,16 Q58,32 48,48" stroke="#f3ead2" stroke-width="3.5" fill="none"/>'

    def note(muted):
        s = ('<path d="M24,46 L24,12 L50,6 L50,40" stroke="#f3ead2" stroke-width="4" fill="none"/>'
             '<ellipse cx="19" cy="46" rx="7" ry="5" fill="#f3ead2"/><ellipse cx="45" cy="40" rx="7" ry="5" fill="#f3ead2"/>')
        return s + ('<path d="M10,10 L56,56" stroke="#c0392b" stroke-width="5"/>' if muted else "")

    def badge(inner, colour="#2c4a6e"):
        return f'<circle cx="32" cy="32" r="30" fill="{colour}" stroke="#111" stroke-width="2"/>' + inner

    svg("IconSfxOn", 64, 64, badge(speaker(False)))
    svg("IconSfxOff", 64, 64, badge(speaker(True), "#5a5a5a"))
    svg("IconMusicOn", 64, 64, badge(note(False)))
    svg("IconMusicOff", 64, 64, badge(note(True), "#5a5a5a"))
    pad = ('<rect x="12" y="22" width="40" height="22" rx="11" fill="#f3ead2"/>'
           '<circle cx="24" cy="33" r="4" fill="#2c4a6e"/><circle cx="42" cy="30" r="3" fill="#c0392b"/><circle cx="46" cy="36" r="3" fill="#3da34a"/>')
    svg("IconGameServicesOn", 64, 64, badge(pad, "#2e7d4a"))
    svg("IconGameServicesOff", 64, 64, badge(pad + '<path d="M10,10 L56,56" stroke="#c0392b" stroke-width="5"/>', "#5a5a5a"))
    svg("IconAchievements", 64, 64, badge('<path d="M20,12 L44,12 L42,30 Q32,40 22,30 Z" fill="url(#gold)"/><rect x="29" y="36" width="6" height="10" fill="#d99a1e"/><rect x="20" y="46" width="24" height="6" fill="#d99a1e"/>', "#6e2c4a"), GOLD)
    svg("IconLeaderboard", 64, 64, badge('<rect x="12" y="30" width="12" height="22" fill="#f3ead2"/><rect x="26" y="16" width="12" height="36" fill="#f0c64c"/><rect x="40" y="36" width="12" height="16" fill="#f3ead2"/>', "#4a3a6e"))
    svg("IconCloud", 64, 64, badge('<path d="M16,44 A10,10 0 0,1 18,26 A14,14 0 0,1 44,22 A11,11 0 0,1 48,44 Z" fill="#f3ead2"/>', "#2c6e8a"))
    svg("IconPrivacy", 64, 64, badge('<path d="M32,10 L50,18 Q50,42 32,54 Q14,42 14,18 Z" fill="#f3ead2"/><path d="M24,32 L30,38 L42,24" stroke="#2c4a6e" stroke-width="4" fill="none"/>'))
    svg("IconShare", 64, 64, badge('<circle cx="20" cy="32" r="6" fill="#f3ead2"/><circle cx="44" cy="18" r="6" fill="#f3ead2"/><circle cx="44" cy="46" r="6" fill="#f3ead2"/><path d="M20,32 L44,18 M20,32 L44,46" stroke="#f3ead2" stroke-width="3"/>', "#3a6e2c"))
    svg("IconMoreGames", 64, 64, badge('<rect x="14" y="14" width="15" height="15" rx="3" fill="#f3ead2"/><rect x="35" y="14" width="15" height="15" rx="3" fill="#f0c64c"/><rect x="14" y="35" width="15" height="15" rx="3" fill="#f0c64c"/><rect x="35" y="35" width="15" height="15" rx="3" fill="#f3ead2"/>', "#6e4a2c"))
    # The community links, as plain marks of our own: a chat bubble, a page, a camera, a play sign.
    svg("IconDiscord", 64, 64, badge('<path d="M14,18 L50,18 L50,40 L30,40 L20,50 L22,40 L14,40 Z" fill="#f3ead2"/><circle cx="26" cy="29" r="3" fill="#4a4a8a"/><circle cx="38" cy="29" r="3" fill="#4a4a8a"/>', "#4a4a8a"))
    svg("IconFacebook", 64, 64, badge('<rect x="16" y="12" width="32" height="40" rx="3" fill="#f3ead2"/><path d="M22,22 L42,22 M22,30 L42,30 M22,38 L36,38" stroke="#2c4a8a" stroke-width="3"/>', "#2c4a8a"))
    svg("IconInstagram", 64, 64, badge('<rect x="14" y="18" width="36" height="28" rx="6" fill="#f3ead2"/><circle cx="32" cy="32" r="8" fill="#8a2c6e"/><rect x="20" y="14" width="10" height="6" fill="#f3ead2"/>', "#8a2c6e"))
    svg("IconYoutube", 64, 64, badge('<rect x="12" y="18" width="40" height="28" rx="8" fill="#f3ead2"/><path d="M28,24 L40,32 L28,40 Z" fill="#a02c2c"/>', "#a02c2c"))
    # The speed switch, the ammunition.
    # The speed switch carries its caption in the middle: the arrows sit at its right end.
    svg("SpeedNormal", 96, 48, '<rect x="2" y="2" width="92" height="44" rx="12" fill="#f3ead2" stroke="#4a3b26" stroke-width="4"/><path d="M80,18 L88,24 L80,30 Z" fill="#4a3b26"/>')
    svg("SpeedFast", 96, 48, '<rect x="2" y="2" width="92" height="44" rx="12" fill="#f0c64c" stroke="#4a3b26" stroke-width="4"/><path d="M74,18 L82,24 L74,30 Z M82,18 L90,24 L82,30 Z" fill="#4a3b26"/>')
    bolt = lambda k: f'<g transform="rotate(-35 32 32) scale({k}) translate({(1 - k) * 40:.1f},{(1 - k) * 40:.1f})"><rect x="30" y="10" width="5" height="44" fill="#6b4a2e"/><path d="M32.5,2 L40,14 L25,14 Z" fill="#cfd4da" stroke="#333" stroke-width="1.5"/><path d="M30,50 L24,58 M35,50 L41,58" stroke="#c0392b" stroke-width="3"/></g>'
    svg("TowerAmmoBig", 64, 64, badge(bolt(1.0), "#2c3a4e"))
    svg("TowerAmmoSmall", 64, 64, badge(bolt(0.7), "#2c3a4e"))
    svg("CatapultAmmoBig", 64, 64, badge('<circle cx="32" cy="34" r="20" fill="#8d8a86" stroke="#333" stroke-width="3"/>', "#2c3a4e"))
    svg("CatapultAmmoSmall", 64, 64, badge('<circle cx="24" cy="38" r="9" fill="#8d8a86" stroke="#333" stroke-width="2"/><circle cx="40" cy="38" r="9" fill="#8d8a86" stroke="#333" stroke-width="2"/><circle cx="32" cy="24" r="9" fill="#8d8a86" stroke="#333" stroke-width="2"/>', "#2c3a4e"))
    svg("CatapultButtonBig", 64, 64, '<circle cx="32" cy="34" r="22" fill="#8d8a86" stroke="#333" stroke-width="3"/>')
    svg("CatapultButtonSmall", 64, 64, '<circle cx="24" cy="38" r="10" fill="#8d8a86" stroke="#333" stroke-width="2"/><circle cx="40" cy="38" r="10" fill="#8d8a86" stroke="#333" stroke-width="2"/><circle cx="32" cy="22" r="10" fill="#8d8a86" stroke="#333" stroke-width="2"/>')
    # The deploy cards of the battle, one per unit of a line: the unit the line deploys now,
    # as its portrait draws it, on a card whose border is the unit's grade.
    grades = ["#9a8f7d", "#4f8fd6", "#e0a020", "#b0283a"]
    for kind, n in dict(Melee=10, Spear=7, Ranged=5, Mounted=4).items():
        for lvl in range(n):
            look = min(3, lvl * 3 // max(1, n - 1))
            fig = kind if not (kind == "Ranged" and lvl % 2) else "Javelin"
            inner, box = unit_figure(level_look(FACTIONS["Dravikan"], lvl), fig, tier_of("Dravikan", lvl, n))
            k = min(84 / box[0], 54 / box[1])
            ox, oy = 48 - box[0] * k / 2, 33 - box[1] * k / 2
            stars = "".join(f'<polygon points="{star_points(14, 14 + i * 12, 5)}" fill="#f0c64c" stroke="{INK}" stroke-width="0.8"/>'
                            for i in range(look + 1))
            svg(f"Card{kind}_{lvl}", 96, 64, f'<rect x="3" y="3" width="90" height="58" rx="10" fill="url(#p)" stroke="{grades[look]}" stroke-width="5"/>'
                f'<g transform="translate({ox:.1f},{oy:.1f}) scale({k:.3f})">{inner}</g>' + stars, lin("p", "#fbf4e0", "#d9c89a"))
    # Wave icons: a faction's shield with the kind's weapon.
    for fac in ("Italian", "Gaul", "Iberian", "Carthaginian", ""):
        f = FACTIONS[fac or "Dravikan"]
        for k in ("Melee", "Spear", "Ranged", "Mounted", "Siege") + (("Elephant",) if fac == "Carthaginian" else ()):
            pic = effects_weapon({"Melee": "sword", "Spear": "spear", "Ranged": "bow", "Mounted": "horse", "Siege": "ram",
                                  "Elephant": "elephant"}[k])
            svg(f"WaveIcon_{fac + '_' if fac else ''}{k}", 64, 64,
                f'<circle cx="32" cy="32" r="30" fill="{f["tunic"]}" stroke="{INK}" stroke-width="3"/>'
                f'<g transform="translate(6,4) scale(0.82)">{pic}</g>')
    # The general's skills, the bank's row pictures.
    for group, colour, n in (("SkillArmy", "#8a2c2c", 8), ("SkillBase", "#2c4a8a", 8), ("SkillPower", "#8a6a1c", 3)):
        pics = [effects_weapon(w) for w in ("sword", "spear", "bow", "horse", "ram", "shield", "heart", "bolt")]
        if group == "SkillPower":
            pics = [POWER_PICS[p] for p in ("WarCry", "Arrows", "Boulder")]
        elif group == "SkillBase":
            pics = [effects_weapon(w) for w in ("shield", "bolt", "ram", "heart", "shield", "bolt", "ram", "heart")]
        for i in range(n):
            svg(f"{group}_{i}", 64, 64, f'<rect x="2" y="2" width="60" height="60" rx="12" fill="{colour}" stroke="#c9a227" stroke-width="3"/>'
                f'<g transform="translate(6,6) scale(0.82)">{pics[i % len(pics)]}</g>')
    for i in range(20):
        svg(f"bank_{i}", 64, 64, "".join(coin(18 + (j % 3) * 14, 44 - (j // 3) * 10, 12) for j in range(1 + i // 3)), GOLD)
    svg("Logo", 256, 256, '<circle cx="128" cy="128" r="120" fill="#2c3a4e" stroke="#c9a227" stroke-width="10"/>'
        '<path d="M60,190 L60,100 L80,100 L80,80 L100,80 L100,100 L156,100 L156,80 L176,80 L176,100 L196,100 L196,190 Z" fill="#cbbf9f" stroke="#222" stroke-width="4"/>'
        '<path d="M108,190 L108,144 A20,20 0 0,1 148,144 L148,190 Z" fill="#5a3c1e"/>'
        '<rect x="125" y="30" width="5" height="52" fill="#6b4a2e"/><path d="M130,32 L170,42 L130,54 Z" fill="#b3302a"/>')
    svg("LogoText", 320, 60, '<rect x="4" y="8" width="312" height="44" rx="10" fill="#2c3a4e" stroke="#c9a227" stroke-width="4"/>'
        + "".join(f'<rect x="{30 + i * 38}" y="20" width="22" height="20" rx="4" fill="#c9a227"/>' for i in range(7)))


def effects_weapon(kind):
    if kind == "sword":
        return '<g transform="rotate(-40 32 34)"><rect x="29" y="6" width="6" height="42" fill="#e4e7ec" stroke="#333" stroke-width="1.5"/><rect x="22" y="44" width="20" height="5" fill="#6b4a2e"/><rect x="29" y="48" width="6" height="10" fill="#6b4a2e"/></g>'
    if kind == "spear":
        return '<g transform="rotate(35 32 32)"><rect x="30" y="8" width="4" height="54" fill="#7a5532"/><path d="M32,0 L38,12 L26,12 Z" fill="#e4e7ec" stroke="#333" stroke-width="1.5"/></g>'
    if kind == "bow":
        return '<path d="M20,6 Q52,32 20,58" stroke="#6b4a2e" stroke-width="5" fill="none"/><path d="M20,6 L20,58" stroke="#eee" stroke-width="1.5"/><rect x="14" y="30" width="36" height="3" fill="#5a3e24"/><path d="M52,31.5 L44,26 L44,37 Z" fill="#ccc"/>'
    if kind == "horse":
        return '<path d="M10,50 L14,30 Q20,22 34,24 L44,10 L52,12 L54,22 L46,28 L48,50 L42,50 L40,36 L22,38 L18,50 Z" fill="#6b4a2e" stroke="#222" stroke-width="2"/>'
    if kind == "ram":
        return '<path d="M6,40 L18,14 L46,14 L58,40 Z" fill="#8a6236" stroke="#222" stroke-width="2.5"/><circle cx="16" cy="48" r="8" fill="#5a3c1e"/><circle cx="48" cy="48" r="8" fill="#5a3c1e"/>'
    if kind == "elephant":
        return '<ellipse cx="28" cy="34" rx="22" ry="16" fill="#8d8a86" stroke="#222" stroke-width="2"/><path d="M46,26 Q60,32 56,54 L51,54 Q54,38 44,36 Z" fill="#8d8a86" stroke="#222" stroke-width="2"/><rect x="12" y="44" width="8" height="14" fill="#8d8a86"/><rect x="32" y="44" width="8" height="14" fill="#8d8a86"/>'
    if kind == "shield":
        return '<path d="M32,6 L54,14 Q54,44 32,58 Q10,44 10,14 Z" fill="#5b7fb8" stroke="#fff" stroke-width="3"/>'
    if kind == "heart":
        return '<path d="M32,56 L10,32 A11,11 0 0,1 32,16 A11,11 0 0,1 54,32 Z" fill="#d23b4a" stroke="#fff" stroke-width="2"/>'
    return '<path d="M36,4 L14,36 L30,36 L26,60 L50,26 L34,26 Z" fill="#f0c64c" stroke="#fff" stroke-width="2"/>'


# --- the battlefield and the city ------------------------------------------------------------
def battlefield():
    # Pale, so each scenario's colour tints it (grass, sand, snow).
    defs = lin("grass", "#ffffff", "#e6ebe2") + lin("road", "#f2dcc0", "#e0c6a4")
    tufts = "".join(f'<ellipse cx="{(53 * i) % 1000}" cy="{30 + (97 * i) % 340}" rx="9" ry="3" fill="#c8d4c0"/>'
                    for i in range(90))
    stones = "".join(f'<ellipse cx="{(131 * i) % 1000}" cy="{20 + (71 * i) % 360}" rx="3" ry="2" fill="#b8b4a8"/>'
                     for i in range(40))
    svg("Ground", 1000, 400, f'<rect width="1000" height="400" fill="url(#grass)"/>'
        f'<path d="M0,170 Q250,150 500,185 T1000,175 L1000,235 Q750,250 500,228 T0,232 Z" fill="url(#road)" opacity="0.75"/>'
        + tufts + stones, defs)
    stone = lin("stone", "#d8cfbd", "#a49a86", vertical=False)
    # The wall seen from above: a long stone band with its walk and merlons.
    merlons = "".join(f'<rect x="2" y="{y}" width="10" height="12" fill="#bfb5a0" stroke="#5e5648" stroke-width="1.5"/>' for y in range(4, 600, 22))
    svg("WallBand", 40, 600, f'<rect x="1" y="0" width="38" height="600" fill="url(#stone)" stroke="#5e5648" stroke-width="2"/>'
        + "".join(f'<line x1="1" y1="{y}" x2="39" y2="{y}" stroke="#8a8070" stroke-width="1"/>' for y in range(0, 600, 16))
        + merlons, stone)
    door = lambda flip: (f'<rect x="1" y="1" width="22" height="78" fill="#7a4f2a" stroke="#2a1a0a" stroke-width="2"/>'
                         + "".join(f'<line x1="1" y1="{y}" x2="23" y2="{y}" stroke="#3a2410" stroke-width="3"/>' for y in (16, 40, 64))
                         + f'<circle cx="{6 if flip else 18}" cy="40" r="2.5" fill="#d8c070"/>')
    svg("GateLeft", 24, 80, door(False))
    svg("GateRight", 24, 80, door(True))
    svg("DoorPiece", 24, 96, '<path d="M2,2 L22,6 L20,40 L23,60 L18,94 L3,90 L6,56 L1,30 Z" fill="#6a4322" stroke="#2a1a0a" stroke-width="2"/>'
        '<line x1="3" y1="30" x2="21" y2="34" stroke="#3a2410" stroke-width="3"/><line x1="5" y1="66" x2="21" y2="70" stroke="#3a2410" stroke-width="3"/>')

    def tower(name, f=None, level=0):
        roof = f["tunic"] if f else ["#8a3a2a", "#6e6e7e", "#2c4a8a", "#c9a227"][level % 4]
        g = (f'<rect x="6" y="14" width="52" height="66" fill="url(#stone)" stroke="#4e463a" stroke-width="3"/>'
             + "".join(f'<rect x="{x}" y="4" width="10" height="12" fill="#bfb5a0" stroke="#4e463a" stroke-width="2"/>' for x in (6, 21, 36, 48))
             + f'<rect x="27" y="40" width="10" height="18" rx="5" fill="#2a1a0a"/>'
             + f'<rect x="4" y="74" width="56" height="6" fill="{roof}"/>')
        for i in range(level):
            g += f'<rect x="{10 + i * 8}" y="20" width="5" height="5" fill="{roof}"/>'
        if f:
            g += mark(f["mark"], 32, 30, 7, roof)
        svg(name, 64, 84, g, stone)
    for i in range(4):
        tower(f"Tower_{i}", level=i)
        for fac in ("Carthaginian", "Egyptian", "Gaul", "Iberian", "Italian"):
            tower(f"Tower_{fac}_{i}", FACTIONS[fac], i)
    for i in range(7):
        tower(f"TowerUpgrade_{i}", level=min(i, 6))
    svg("Ballista", 48, 96, '<rect x="20" y="8" width="8" height="84" fill="#7a5532" stroke="#2a1a0a" stroke-width="2"/>'
        '<path d="M4,40 Q24,20 44,40" stroke="#5a3c1e" stroke-width="6" fill="none"/><path d="M4,40 L24,60 L44,40" stroke="#eee" stroke-width="1.5" fill="none"/>'
        '<path d="M24,0 L30,12 L18,12 Z" fill="#cfd4da"/>')
    svg("Catapult_0", 96, 96, '<rect x="10" y="50" width="76" height="22" fill="#8a6236" stroke="#2a1a0a" stroke-width="3"/>'
        '<circle cx="22" cy="78" r="12" fill="#5a3c1e" stroke="#2a1a0a" stroke-width="2"/><circle cx="74" cy="78" r="12" fill="#5a3c1e" stroke="#2a1a0a" stroke-width="2"/>'
        '<path d="M40,50 L48,26 L56,50" fill="none" stroke="#5a3c1e" stroke-width="6"/>')
    svg("CatapultArm", 24, 96, '<rect x="9" y="10" width="6" height="84" fill="#7a5532" stroke="#2a1a0a" stroke-width="1.5"/>'
        '<path d="M2,4 Q12,18 22,4 Z" fill="#5a3c1e" stroke="#2a1a0a" stroke-width="2"/>')
    for i in range(4):
        svg(f"CatapultUpgrade_{i}", 64, 64, '<rect x="2" y="2" width="60" height="60" rx="10" fill="#2c3a4e" stroke="#c9a227" stroke-width="3"/>'
            '<rect x="10" y="34" width="44" height="12" fill="#8a6236"/><circle cx="18" cy="48" r="7" fill="#5a3c1e"/><circle cx="46" cy="48" r="7" fill="#5a3c1e"/>'
            f'<g transform="rotate({-30 - i * 8} 32 34)"><rect x="30" y="10" width="4" height="26" fill="#7a5532"/></g>'
            + "".join(f'<polygon points="{star_points(12 + j * 12, 12, 5)}" fill="#f0c64c"/>' for j in range(i + 1)))
    f = FACTIONS["Dravikan"]
    svg("WallArcherFigure", 40, 80, f'<g transform="scale(0.5) translate(0,40)">{figure_ranged(f, 3, "")}</g>')
    svg("GeneralFigure", 56, 100, f'<g transform="translate(-12,-10) scale(0.95)">{aura(f)}{figure_melee(dict(f, trim="#f0c64c"), HERO_TIER, "", hero=True)}</g>')
    svg("ElephantArcher", 40, 60, f'<g transform="scale(0.5)">{figure_ranged(FACTIONS["Carthaginian"], 3, "")}</g>')
    svg("Tavern", 120, 100, '<rect x="12" y="40" width="96" height="56" fill="#c9a77a" stroke="#3a2410" stroke-width="3"/>'
        '<path d="M4,44 L60,6 L116,44 Z" fill="#8a3a2a" stroke="#3a2410" stroke-width="3"/>'
        '<rect x="50" y="62" width="20" height="34" fill="#5a3c1e"/><rect x="22" y="54" width="16" height="14" fill="#f0d080" stroke="#3a2410" stroke-width="2"/>'
        '<rect x="82" y="54" width="16" height="14" fill="#f0d080" stroke="#3a2410" stroke-width="2"/>'
        '<path d="M96,30 L110,30 L110,20" stroke="#3a2410" stroke-width="2" fill="none"/><ellipse cx="106" cy="36" rx="6" ry="5" fill="#d99a1e"/>')
    for i, c in enumerate(("#2f5fb8", "#b3302a", "#c9a227")):
        svg(f"Flag_{i}", 40, 64, f'<rect x="4" y="2" width="4" height="60" fill="#5a3c1e"/>'
            f'<path d="M8,4 Q22,0 36,8 Q24,14 36,24 Q22,28 8,24 Z" fill="{c}" stroke="{INK}" stroke-width="1.5"/>')
    for i in range(2):
        svg(f"Torch_{i}", 24, 64, '<rect x="9" y="24" width="6" height="38" fill="#6b4a2e"/>'
            f'<path d="M12,{2 + i * 3} Q22,16 16,26 L8,26 Q2,16 12,{2 + i * 3} Z" fill="#f08a20"/><path d="M12,12 Q16,20 13,26 L11,26 Q8,20 12,12 Z" fill="#ffe070"/>')
    for i in range(3):
        svg(f"Stake_{i}", 32, 64, "".join(f'<path d="M{6 + j * 10},62 L{6 + j * 10},{14 + j * 4} L{10 + j * 10},{4 + j * 4} L{14 + j * 10},{14 + j * 4} L{14 + j * 10},62 Z" fill="#8a6236" stroke="#2a1a0a" stroke-width="1.5"/>' for j in range(min(3, i + 1))))
    trench = ('<rect x="1" y="1" width="158" height="22" rx="8" fill="#6b5030" stroke="#3a2a18" stroke-width="2"/>'
              '<rect x="8" y="6" width="144" height="12" rx="5" fill="#4a3820"/>'
              + "".join(f'<path d="M{x},4 L{x + 4},-2 L{x + 8},4" fill="#8a6236"/>' for x in range(10, 150, 16)))
    for i in range(3):
        svg(f"Trench_{i}", 160, 24, trench)
        for j in range(5):
            svg(f"Trench_{i}_Inverted_{j}", 160, 24, trench)
    bridge = ('<rect x="0" y="2" width="80" height="36" fill="#9a7044" stroke="#3a2410" stroke-width="2"/>'
              + "".join(f'<line x1="{x}" y1="2" x2="{x}" y2="38" stroke="#5a3c1e" stroke-width="2"/>' for x in range(8, 80, 10)))
    for n in ("Bridge_0", "Bridge_1", "Bridge_2", "Egyptian_Bridge_0", "Gaul_Bridge_0", "Iberian_Bridge_1", "Italian_Bridge_0", "Italian_Bridge_1"):
        svg(n, 80, 40, bridge)
        svg(n + "_Complement", 80, 40, '<rect x="0" y="4" width="80" height="32" fill="#8a8070" stroke="#4e463a" stroke-width="2"/>')
    # Projectiles and effects.
    # Arrows and javelins are drawn a few pixels thick: a dark outline round a light shaft, so they read over grass and stone.
    svg("Javaline", 90, 14, '<rect x="1" y="5" width="76" height="4" rx="1.5" fill="#d9b27a" stroke="#2a1a0c" stroke-width="1.5"/>'
        '<path d="M89,7 L72,1 L72,13 Z" fill="#f2f4f7" stroke="#1c1c1c" stroke-width="1.5"/>')
    svg("ArrowRight", 60, 6, '<rect x="6" y="2" width="46" height="2" fill="#6b4a2e"/><path d="M60,3 L50,0 L50,6 Z" fill="#ccc"/><path d="M0,0 L8,3 L0,6 Z" fill="#c0392b"/>')
    svg("WallArrow", 60, 14, '<rect x="8" y="5" width="42" height="4" rx="1.5" fill="#e0bb84" stroke="#2a1a0c" stroke-width="1.4"/>'
        '<path d="M59,7 L47,1 L47,13 Z" fill="#f2f4f7" stroke="#1c1c1c" stroke-width="1.4"/>'
        '<path d="M1,1 L13,7 L1,13 L5,7 Z" fill="#e8412f" stroke="#5a1208" stroke-width="1.2"/>')
    svg("PowerArrow", 12, 80, '<rect x="4" y="10" width="4" height="60" rx="1.5" fill="#e0bb84" stroke="#2a1a0c" stroke-width="1.4"/>'
        '<path d="M6,1 L11,13 L1,13 Z" fill="#f2f4f7" stroke="#1c1c1c" stroke-width="1.4"/>'
        '<path d="M1,79 L6,67 L11,79 L6,75 Z" fill="#e8412f" stroke="#5a1208" stroke-width="1.2"/>')
    for n, k in (("VoltBig", 1.0), ("VoltSmall", 0.75)):
        svg(n, 80, 12, f'<rect x="0" y="4" width="{66 * k:.0f}" height="4" fill="#5a3c1e"/><path d="M80,6 L{80 - 16 * k:.0f},0 L{80 - 16 * k:.0f},12 Z" fill="#dfe3e8" stroke="#333" stroke-width="1"/>'
            '<path d="M0,0 L10,6 L0,12 Z" fill="#c0392b"/>')
    boulder = lambda: ('<circle cx="32" cy="32" r="28" fill="url(#rock)" stroke="#3a3a3a" stroke-width="3"/>'
                       '<path d="M18,24 Q24,20 28,26 M36,40 Q42,36 46,42" stroke="#5a5a5a" stroke-width="2.5" fill="none"/>')
    rock = rad("rock", "#b0aca6", "#6e6a66")
    for n in ("BoulderBig", "BoulderSmall", "PowerBoulder"):
        svg(n, 64, 64, boulder(), rock)
    svg("BoulderTrail", 64, 64, '<circle cx="32" cy="32" r="26" fill="url(#t)"/>', rad("t", "#d8d0c0", "#d8d0c0", 0))
    svg("Explosion", 64, 64, f'<polygon points="{star_points(32, 32, 30, 0.5, 9)}" fill="#f08a20"/><polygon points="{star_points(32, 32, 18, 0.55, 7)}" fill="#ffe070"/>')
    svg("Shadow", 64, 16, '<ellipse cx="32" cy="8" rx="30" ry="7" fill="#ffffff" opacity="0.85"/>')
    svg("TargetMarker", 64, 64, '<circle cx="32" cy="32" r="26" fill="none" stroke="#e03020" stroke-width="5"/><circle cx="32" cy="32" r="12" fill="none" stroke="#e03020" stroke-width="4"/>'
        '<path d="M32,0 L32,14 M32,50 L32,64 M0,32 L14,32 M50,32 L64,32" stroke="#e03020" stroke-width="4"/>')
    sparks = lambda c: "".join(f'<circle cx="{32 + 20 * math.cos(a):.1f}" cy="{32 + 20 * math.sin(a):.1f}" r="5" fill="{c}"/>' for a in [i * 0.9 for i in range(7)])
    for n, c in (("ParticlesBleed", "#c0101a"), ("ParticlesCriticalHit", "#ffd040"), ("ParticlesSurrender", "#ffffff"),
                 ("ParticlesWarCry", "#ffb040"), ("ParticlesWarCryEffect", "#ffe080")):
        svg(n, 64, 64, sparks(c))
    for i in range(7):
        svg(f"ParticlesHero_{i}", 64, 64, f'<polygon points="{star_points(32, 32, 26, 0.4, 6)}" fill="#fff3a0" opacity="0.9"/>')
    svg("HeroRing", 64, 26, '<ellipse cx="32" cy="13" rx="30" ry="11" fill="none" stroke="#ffd84a" stroke-width="3"/>')
    svg("HeroAura", 64, 26, '<ellipse cx="32" cy="13" rx="30" ry="11" fill="#ffd84a" opacity="0.55"/>')


# --- the world map -------------------------------------------------------------------------
def world_map():
    def city(walls, roof, size=1.0, banner=None):
        s = size
        g = (f'<g transform="translate({32 - 32 * s:.1f},{32 - 32 * s:.1f}) scale({s})">'
             f'<path d="M8,56 L8,26 L16,26 L16,20 L24,20 L24,26 L40,26 L40,20 L48,20 L48,26 L56,26 L56,56 Z" fill="{walls}" stroke="#2a2018" stroke-width="2.5"/>'
             f'<path d="M22,26 L32,10 L42,26 Z" fill="{roof}" stroke="#2a2018" stroke-width="2"/>'
             f'<path d="M26,56 L26,42 A6,6 0 0,1 38,42 L38,56 Z" fill="#4a3020"/>')
        if banner:
            g += f'<rect x="31" y="0" width="2" height="12" fill="#3a2a18"/><path d="M33,1 L44,4 L33,8 Z" fill="{banner}"/>'
        return g + "</g>"
    svg("Sprites/Map/City_Home", 64, 64, '<circle cx="32" cy="34" r="30" fill="#f0c64c" opacity="0.35"/>' + city("#e8dcc0", "#2f5fb8", 1.0, "#2f5fb8"))
    svg("Sprites/Map/City_Enemy", 64, 64, city("#cbbf9f", "#b3302a", 0.9, "#b3302a"))
    for fac, key in (("Italian", "Italian"), ("Gallic", "Gaul"), ("Iberian", "Iberian"), ("Carthaginian", "Carthaginian"),
                     ("Egyptian", "Egyptian")):
        f = FACTIONS[key]
        svg(f"Sprites/Map/City_{fac}", 64, 64, city("#cbbf9f", f["tunic"], 0.9, f["tunic"])
            + f'<path d="M44,36 L60,40 Q60,54 52,60 Q44,54 44,40 Z" fill="{f["shield"]}" stroke="{INK}" stroke-width="2"/>'
            + mark(f["mark"], 52, 47, 6, f["markc"]))
    for lvl in range(5):
        svg(f"Sprites/Map/Colony_{lvl}", 64, 64, city("#e8dcc0", "#2f5fb8", 0.75 + lvl * 0.06, "#2f5fb8")
            + "".join(f'<rect x="{10 + i * 10}" y="58" width="7" height="5" fill="#f0c64c" stroke="#2a2018" stroke-width="1"/>' for i in range(lvl)))
    svg("Sprites/Map/Colony_Defence", 64, 64, city("#e8dcc0", "#2f5fb8", 0.9, "#2f5fb8")
        + '<path d="M44,34 L60,38 Q60,54 52,60 Q44,54 44,38 Z" fill="#2f7fc0" stroke="#10365a" stroke-width="2"/>')
    for s in range(4):
        svg(f"Sprites/Map/Stars_{s}", 96, 32, "".join(
            f'<polygon points="{star_points(16 + i * 32, 16, 14)}" fill="{"#f0c64c" if i < s else "#5a5a5a"}" stroke="#2a2018" stroke-width="2"/>' for i in range(3)))
    for i, fac in enumerate(("Italian", "Gaul", "Iberian", "Carthaginian", "Egyptian")):
        f = FACTIONS[fac]
        svg(f"Sprites/Map/Faction_{i + 1}", 64, 64, f'<path d="M32,4 L58,14 Q58,44 32,60 Q6,44 6,14 Z" fill="{f["tunic"]}" stroke="{INK}" stroke-width="3"/>'
            + mark(f["mark"], 32, 30, 15, f["trim"]))
    for tab, pic in (("Soldiers", effects_weapon("sword")), ("Mercenaries", coin(32, 32, 20)), ("Heroes",
                     '<path d="M8,50 L14,18 L24,34 L32,12 L40,34 L50,18 L56,50 Z" fill="url(#gold)" stroke="#8a6414" stroke-width="3"/>')):
        for on in (True, False):
            svg(f"Sprites/Map/Tab{tab}{'On' if on else 'Off'}", 96, 64,
                f'<rect x="2" y="2" width="92" height="60" rx="12" fill="{"#f3ead2" if on else "#8a806e"}" stroke="#4a3b26" stroke-width="4"/>'
                f'<g transform="translate(22,2) scale(0.9)">{pic}</g>', GOLD)
    # The loading screens: the army marching out, the colony's walls manned.
    land = lin("sky", "#9cc4e4", "#e8dcc0") + lin("hill", "#6fa552", "#3f7a2e")
    hills = '<path d="M0,200 Q120,150 240,190 T480,180 T720,190 L720,300 L0,300 Z" fill="url(#hill)"/>'
    marchers = "".join(f'<g transform="translate({60 + i * 70},150) scale(0.6)">{figure_spear(FACTIONS["Dravikan"], 3, "Walk_" + str(i % 2))}</g>' for i in range(8))
    svg("Sprites/Map/AttackScreen_wide", 720, 300, '<rect width="720" height="300" fill="url(#sky)"/>' + hills + marchers, land)
    walls = ('<path d="M0,150 L0,110 L40,110 L40,96 L80,96 L80,110 L640,110 L640,96 L680,96 L680,110 L720,110 L720,150 Z" fill="#cbbf9f" stroke="#4e463a" stroke-width="3"/>'
             + "".join(f'<rect x="{x}" y="98" width="20" height="14" fill="#cbbf9f" stroke="#4e463a" stroke-width="2"/>' for x in range(100, 640, 40)))
    svg("Sprites/Map/DefenceScreen_wide", 720, 300, '<rect width="720" height="300" fill="url(#sky)"/>' + hills + walls
        + "".join(f'<g transform="translate({110 + i * 80},52) scale(0.5)">{figure_ranged(FACTIONS["Dravikan"], 3, "")}</g>' for i in range(7)), land)
    # The two regions as land under the cities: a coast round every city, roads along the links.
    import json
    with open(os.path.join(ROOT, "..", "data", "Map", "MapLayout.json")) as f:
        layout = json.load(f)
    k, x0, y1 = 16, -26, 17      # pixels a unit; the picture's left and top in map units (66 x 43 units)
    px = lambda c: ((c["x"] - x0) * k, (y1 - c["y"]) * k)
    cities = layout["cities"]
    sea = lin("sea", "#3a6f9a", "#24496e")
    sand = "".join(f'<circle cx="{px(c)[0]:.0f}" cy="{px(c)[1]:.0f}" r="{3.4 * k:.0f}" fill="#e8dcb0"/>' for c in cities)
    desert = {"Egyptian", "Carthaginian"}
    grass = "".join(f'<circle cx="{px(c)[0]:.0f}" cy="{px(c)[1]:.0f}" r="{3.0 * k:.0f}" fill="{"#d8c48a" if c["faction"] in desert else "#8fb46a"}"/>'
                    for c in cities)
    roads = "".join(f'<line x1="{px(c)[0]:.0f}" y1="{px(c)[1]:.0f}" x2="{px(cities[l])[0]:.0f}" y2="{px(cities[l])[1]:.0f}" '
                    f'stroke="#c9a878" stroke-width="3" stroke-linecap="round"/>'
                    for c in cities for l in c.get("links", []) if l < len(cities))
    trees = "".join(f'<circle cx="{px(c)[0] + 40 * math.cos(i * 2.1):.0f}" cy="{px(c)[1] + 40 * math.sin(i * 2.1):.0f}" r="4" '
                    f'fill="{"#b8a060" if c["faction"] in desert else "#5f8a44"}"/>'
                    for i, c in enumerate(cities))
    svg("Sprites/Map/World", 66 * k, 43 * k, f'<rect width="{66 * k}" height="{43 * k}" fill="url(#sea)"/>' + sand + grass + roads + trees, sea)

if __name__ == "__main__":
    soldiers()
    heroes()
    portraits()
    icons()
    ui()
    battlefield()
    world_map()
    print(f"{len(written)} images written under {ROOT}")
