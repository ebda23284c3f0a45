#!/usr/bin/env python3
"""Writes the card windows' art under Cards/: the card widget's frame, the ten
effect pictures, the grade borders, the type marks, the battle slot and its
summary backgrounds. Uses the drawing helpers of make_art.py; run it after
changing a drawing: `python3 content/art/make_card_art.py`.
"""
from make_art import svg, lin, rad, star_points, coin, GOLD, INK

GRADES = {"Bronze": "#c07a3a", "Silver": "#b9c0c8", "Gold": "#e6b422"}
OFFENCE = "#b3302a"
DEFENCE = "#2f5fb8"


def sword(x, y, angle, colour="#e4e7ec"):
    return (f'<g transform="rotate({angle} {x} {y})"><rect x="{x - 3}" y="{y - 22}" width="6" height="30" fill="{colour}" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="{x - 9}" y="{y + 7}" width="18" height="4" fill="#6b4a2e"/><rect x="{x - 2}" y="{y + 10}" width="4" height="9" fill="#6b4a2e"/></g>')


def spear(x, y, angle):
    return (f'<g transform="rotate({angle} {x} {y})"><rect x="{x - 1.5}" y="{y - 24}" width="3" height="48" fill="#8a5a2a"/>'
            f'<path d="M{x},{y - 32} L{x + 5},{y - 22} L{x - 5},{y - 22} Z" fill="#d9dde3" stroke="{INK}" stroke-width="1"/></g>')


def effects():
    crown = ('<path d="M12,44 L16,20 L25,32 L32,14 L39,32 L48,20 L52,44 Z" fill="url(#gold)" stroke="#8a6414" stroke-width="2.5"/>'
             '<rect x="12" y="43" width="40" height="7" fill="#d99a1e" stroke="#8a6414" stroke-width="2"/>')
    horse = ('<path d="M14,50 L18,30 Q22,18 34,16 L44,10 L46,18 Q52,22 50,30 L42,28 L38,50 Z" fill="#8a5a2a" stroke="#3a2416" stroke-width="2.5"/>'
             '<circle cx="41" cy="19" r="2" fill="#111"/>')
    bow = ('<path d="M22,8 Q50,32 22,56" fill="none" stroke="#8a5a2a" stroke-width="4"/>'
           '<line x1="22" y1="8" x2="22" y2="56" stroke="#ddd" stroke-width="1.5"/>'
           '<rect x="10" y="31" width="40" height="2.5" fill="#6b4a2e"/><path d="M54,32 L46,27 L46,37 Z" fill="#ccc"/>')
    bolt = ('<rect x="8" y="29" width="44" height="6" fill="#6b4a2e" stroke="#2a1a0a" stroke-width="1.5"/>'
            '<path d="M58,32 L46,22 L46,42 Z" fill="#c9ced6" stroke="#333" stroke-width="1.5"/>'
            '<path d="M8,24 L16,32 L8,40 Z" fill="#b3302a"/>')
    boulder = ('<circle cx="34" cy="36" r="17" fill="#8d8a86" stroke="#3a3a3a" stroke-width="3"/>'
               '<circle cx="28" cy="31" r="4" fill="#a9a6a2"/><path d="M8,16 Q16,8 24,14" stroke="#e0a020" stroke-width="3" fill="none"/>')
    hourglass = ('<path d="M18,8 L46,8 L46,14 Q46,26 34,32 Q46,38 46,50 L46,56 L18,56 L18,50 Q18,38 30,32 Q18,26 18,14 Z" '
                 'fill="#f3e3b0" stroke="#6b4a2e" stroke-width="3"/><path d="M24,50 L40,50 L32,40 Z" fill="#e0a020"/>')
    gate = ('<path d="M10,56 L10,24 Q32,4 54,24 L54,56 Z" fill="#8a5a2a" stroke="#3a2416" stroke-width="3"/>'
            + "".join(f'<rect x="{x}" y="20" width="3" height="36" fill="#3a2416"/>' for x in (20, 30, 40))
            + '<path d="M44,6 L50,6 L50,0" fill="none"/><rect x="26" y="36" width="12" height="4" fill="#c9ced6"/>')
    pictures = [
        crown,                                       # heroes' attack
        sword(32, 32, -35),                          # swordsmen
        spear(24, 32, 40) + spear(40, 32, 40),       # javelin throwers
        spear(32, 34, 0) + '<path d="M18,50 L46,50" stroke="#6b4a2e" stroke-width="3"/>',   # spearmen
        horse,                                       # cavalry
        bow,                                         # wall archers
        bolt,                                        # ballista
        boulder,                                     # catapult
        hourglass,                                   # powers' recharge
        gate,                                        # gate life
    ]
    for i, pic in enumerate(pictures):
        svg(f"Cards/Effect_{i}", 64, 64, '<circle cx="32" cy="32" r="30" fill="url(#bg)"/>' + pic,
            rad("bg", "#fff8e4", "#e6d6ae") + GOLD)


def frames():
    svg("Cards/Frame", 120, 80, '<rect x="2" y="2" width="116" height="76" rx="10" fill="url(#p)" stroke="#6b5a3e" stroke-width="3"/>',
        lin("p", "#3a3026", "#241d17"))
    for name, colour in GRADES.items():
        svg(f"Cards/Grade_{name}", 120, 80,
            f'<rect x="3" y="3" width="114" height="74" rx="10" fill="none" stroke="{colour}" stroke-width="6"/>'
            f'<rect x="8" y="8" width="104" height="64" rx="7" fill="{colour}" fill-opacity="0.18"/>')
        svg(f"Cards/Resume_{name}", 110, 130,
            f'<rect x="3" y="3" width="104" height="124" rx="12" fill="url(#r)" stroke="{colour}" stroke-width="5"/>',
            lin("r", "#3a3026", "#1d1812"))
    svg("Cards/Empty", 120, 80, '<rect x="4" y="4" width="112" height="72" rx="10" fill="#000" fill-opacity="0.25" '
        'stroke="#c9b88a" stroke-width="3" stroke-dasharray="8 6"/>')
    svg("Cards/Slot", 150, 210, '<rect x="4" y="4" width="142" height="202" rx="14" fill="#000" fill-opacity="0.3" '
        'stroke="#e8d9b0" stroke-width="4" stroke-dasharray="12 8"/>')
    svg("Cards/Highlight", 128, 88, '<rect x="3" y="3" width="122" height="82" rx="12" fill="none" stroke="#ffe37a" stroke-width="6"/>')
    svg("Cards/Click", 120, 80, '<rect x="0" y="0" width="120" height="80" rx="10" fill="#ffffff" fill-opacity="0.6"/>')
    svg("Cards/Star", 32, 32, f'<polygon points="{star_points(16, 16, 14)}" fill="url(#gold)" stroke="#8a6414" stroke-width="1.5"/>', GOLD)
    svg("Cards/UpgradeFlag", 32, 32, '<circle cx="16" cy="16" r="14" fill="#3da34a" stroke="#1b5a22" stroke-width="2"/>'
        '<path d="M16,6 L25,17 L19,17 L19,26 L13,26 L13,17 L7,17 Z" fill="#fff"/>')
    svg("Cards/Type_Offensive", 32, 32, f'<circle cx="16" cy="16" r="14" fill="{OFFENCE}" stroke="{INK}" stroke-width="2"/>'
        '<g transform="rotate(-35 16 16)"><rect x="14.5" y="5" width="3" height="15" fill="#e4e7ec"/>'
        '<rect x="11" y="19" width="10" height="2.5" fill="#6b4a2e"/><rect x="15" y="21" width="2" height="5" fill="#6b4a2e"/></g>')
    svg("Cards/Type_Defensive", 32, 32, f'<circle cx="16" cy="16" r="14" fill="{DEFENCE}" stroke="{INK}" stroke-width="2"/>'
        '<path d="M16,6 L25,10 Q25,22 16,27 Q7,22 7,10 Z" fill="#e9eef7" stroke="#223" stroke-width="1.5"/>')


if __name__ == "__main__":
    import make_art
    effects()
    frames()
    print(f"{len(make_art.written)} images written")
