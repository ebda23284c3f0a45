#!/usr/bin/env python3
"""Writes the art of the later windows and scenes: the heroes window and its
escorts, the arena's event cards and story pages, the store's packs and icons,
the bank and the victory track, and the archery scene's figures. Uses the
drawing helpers of make_art.py; run it after changing a drawing:
`python3 content/art/make_window_art.py`.

Pictures the game tints (frames, bars, banners, the archery scene's figures)
are drawn light and neutral so the tint gives them their colour.
"""
import math

from make_art import (FACTIONS, HEROES, SKIN_LOOKS, INK, SKIN, GOLD, coin, gem, lin, rad, star_points, mark, svg, portrait,
                      soldier_set, figure_melee, figure_spear, figure_ranged, figure_mounted, hero_draw, effects_weapon, level_look)

LIGHT = "#f4f0e6"
MID = "#c9c2b2"
SHADE = "#8f887a"


# --- the heroes window ---------------------------------------------------------------------
def heroes_window():
    for hero, (kind, fac, tunic, trim) in HEROES.items():
        portrait(f"Heroes/Portrait_{hero}", dict(FACTIONS[fac], tunic=tunic, trim=trim), hero=True, kind=kind)
    mercs = [("Gaul", "Melee"), ("Iberian", "Spear"), ("Carthaginian", "Ranged"), ("Egyptian", "Javelin"),
             ("Italian", "Mounted"), ("Gaul", "Spear"), ("Iberian", "Melee"), ("Carthaginian", "Mounted"), ("Egyptian", "Siege")]
    for i, (fac, kind) in enumerate(mercs):
        portrait(f"Mercenaries/Portrait_{i}", FACTIONS[fac], kind=kind, level=2, tier=6)
    # The escorts that walk beside a hero in the preview: the player's own soldiers by tier.
    for tier in range(6):
        # Each tier its own gear, trim and metal, as the battle's levels have.
        look = int(tier * 9 / 5 + 0.5)
        f = level_look(FACTIONS["Dravikan"], tier)
        soldier_set(f"Soldiers/Melee_{tier}", 80, 120, lambda p, l=look, f=f: figure_melee(f, l, p))
        soldier_set(f"Soldiers/Spear_{tier}", 80, 130, lambda p, l=look, f=f: figure_spear(f, l, p))
        soldier_set(f"Soldiers/Ranged_{tier}", 80, 120, lambda p, l=look, f=f: figure_ranged(f, l, p, archer=True))
        soldier_set(f"Soldiers/Mounted_{tier}", 140, 160, lambda p, l=look, f=f: figure_mounted(f, l, p))
    # Stand-ins shown until the window puts a hero in: a hooded outline on a frame.
    outline = ('<circle cx="64" cy="50" r="20" fill="#000" fill-opacity="0.35"/>'
               '<path d="M28,112 Q30,76 64,74 Q98,76 100,112 Z" fill="#000" fill-opacity="0.35"/>')
    for name in ("HeroPortrait", "SkinPortrait", "EmptyPortrait"):
        svg(name, 128, 128, '<rect x="3" y="3" width="122" height="122" rx="16" fill="url(#bg)" stroke="#6b5a3e" stroke-width="6"/>'
            + outline + ('<path d="M56,58 L72,58 M64,50 L64,66" stroke="#f4f0e6" stroke-width="5"/>' if name == "EmptyPortrait" else ""),
            lin("bg", "#e9e0c8", "#b8a780"))
    # The row frames: tinted by the window, the selected one with a bright edge.
    svg("FrameNormal", 96, 96, f'<rect x="2" y="2" width="92" height="92" rx="12" fill="url(#f)" stroke="{SHADE}" stroke-width="3"/>',
        lin("f", "#ffffff", "#d8d2c4"))
    svg("FrameSelected", 96, 96, '<rect x="3" y="3" width="90" height="90" rx="12" fill="url(#f)" stroke="#ffd84a" stroke-width="6"/>',
        lin("f", "#fff8dc", "#e8d8a8"))
    svg("AssignArrow", 64, 64, '<circle cx="32" cy="32" r="28" fill="#3da34a" stroke="#1b5a22" stroke-width="3"/>'
        '<path d="M32,50 L48,30 L38,30 L38,14 L26,14 L26,30 L16,30 Z" fill="#fff"/>')
    svg("AssignLock", 64, 64, '<circle cx="32" cy="32" r="28" fill="#4a4a52" stroke="#1d1d22" stroke-width="3"/>'
        '<path d="M23,30 L23,24 A9,9 0 0,1 41,24 L41,30" stroke="#c9ced6" stroke-width="5" fill="none"/>'
        '<rect x="17" y="29" width="30" height="22" rx="4" fill="#d6a640" stroke="#6b4a14" stroke-width="2"/>'
        '<rect x="30" y="35" width="4" height="9" fill="#3a2a10"/>')
    # Faction ribbons behind the hero's name.
    for fac in ("Dravikan", "Italian", "Gaul", "Iberian", "Carthaginian", "Egyptian"):
        c = FACTIONS[fac]
        svg(f"Ribbon_{fac}", 320, 40,
            '<path d="M0,6 L22,6 L14,20 L22,34 L0,34 Z" fill="#d8d2c4"/><path d="M320,6 L298,6 L306,20 L298,34 L320,34 Z" fill="#d8d2c4"/>'
            f'<rect x="18" y="2" width="284" height="36" rx="4" fill="{LIGHT}" stroke="{SHADE}" stroke-width="2"/>'
            + mark(c["mark"], 36, 20, 12, c["dark"]) + mark(c["mark"], 284, 20, 12, c["dark"]))
    # The ring under a hero, by look.
    for look, colour in (("Base", "#ffd84a"), ("Awaken", "#a98cf0"), ("Origin", "#f08a20")):
        svg(f"SkinRing_{look}", 64, 26, f'<ellipse cx="32" cy="13" rx="30" ry="11" fill="{colour}" fill-opacity="0.35" stroke="{colour}" stroke-width="3"/>')
    svg("ButtonStoreHeroes", 96, 64, '<rect x="2" y="2" width="92" height="60" rx="12" fill="#f3ead2" stroke="#4a3b26" stroke-width="4"/>'
        '<g transform="translate(24,4) scale(0.85)"><path d="M8,50 L14,18 L24,34 L32,12 L40,34 L50,18 L56,50 Z" fill="url(#gold)" stroke="#8a6414" stroke-width="3"/></g>', GOLD)
    svg("ButtonStoreMercenaries", 96, 64, '<rect x="2" y="2" width="92" height="60" rx="12" fill="#f3ead2" stroke="#4a3b26" stroke-width="4"/>'
        + coin(36, 34, 16) + f'<g transform="translate(30,2) scale(0.85)">{effects_weapon("sword")}</g>', GOLD)


# --- the arena -------------------------------------------------------------------------------
def arena_scene(hero, w, h, fighters=1, sky=("#f6c27a", "#e08a4a")):
    """A sand floor in an arena's round wall, the hero in front."""
    kind, fac, tunic, trim = HEROES[hero]
    f = dict(FACTIONS[fac], tunic=tunic, trim=trim)
    fw, fh, draw = hero_draw(kind, f)
    k = h * 0.62 / fh
    g = f'<rect width="{w}" height="{h}" fill="url(#sky)"/>'
    # The round wall with its arches.
    g += f'<path d="M0,{h * .62:.0f} Q{w / 2},{h * .38:.0f} {w},{h * .62:.0f} L{w},{h * .72:.0f} L0,{h * .72:.0f} Z" fill="#c9a97a" stroke="#6b4a2e" stroke-width="3"/>'
    for i in range(9):
        x = w * (i + 0.5) / 9
        y = h * .62 - math.sin(math.pi * (i + 0.5) / 9) * h * .2 + h * .04
        g += f'<path d="M{x - w * .025:.0f},{y + h * .06:.0f} L{x - w * .025:.0f},{y:.0f} A{w * .025:.0f},{w * .025:.0f} 0 0,1 {x + w * .025:.0f},{y:.0f} L{x + w * .025:.0f},{y + h * .06:.0f} Z" fill="#5a3c1e"/>'
    g += f'<rect x="0" y="{h * .72:.0f}" width="{w}" height="{h * .28 + 1:.0f}" fill="url(#sand)"/>'
    g += f'<ellipse cx="{w * .5:.0f}" cy="{h * .93:.0f}" rx="{w * .18:.0f}" ry="{h * .04:.0f}" fill="#000" opacity="0.2"/>'
    g += f'<g transform="translate({w * .5 - fw * k / 2:.1f},{h * .94 - fh * k:.1f}) scale({k:.3f})">{draw("Attack_1" if fighters > 1 else "")}</g>'
    if fighters > 1:
        foe = FACTIONS["Gaul"]
        for i, side in enumerate((0.18, 0.82)[:fighters - 1]):
            g += (f'<g transform="translate({w * side + (40 * k if side > .5 else -40 * k):.1f},{h * .94 - 120 * k:.1f}) scale({-k if side > .5 else k:.3f},{k:.3f})">'
                  f'{figure_melee(foe, 1, "Attack_0")}</g>')
    return g, lin("sky", *sky) + lin("sand", "#ecd29a", "#c9a468")


def arena():
    events = {"VestaTrial": ("Vesta", ("#f6c27a", "#e08a4a")), "ArcaniOrigins": ("Arcani", ("#9cc4e4", "#e8dcc0")),
              "RipperHunt": ("Ripper", ("#6a5a8a", "#e0906a"))}
    for event, (hero, sky) in events.items():
        body, defs = arena_scene(hero, 320, 260, 1, sky)
        svg(f"Sprites/Colliseum/Card_{event}", 320, 260, body + '<rect x="3" y="3" width="314" height="254" rx="14" fill="none" stroke="#c9a227" stroke-width="6"/>', defs)
    pages = {"VestaTrial_Story1_1": ("Vesta", 1), "VestaTrial_Story1_2": ("Vesta", 2), "VestaTrial_Story2_1": ("Vesta", 3),
             "ArcaniOrigins_Story1_1": ("Arcani", 1), "ArcaniOrigins_Story2_1": ("Arcani", 3),
             "RipperHunt_Story1_1": ("Ripper", 2), "RipperHunt_Story2_1": ("Ripper", 3)}
    for page, (hero, fighters) in pages.items():
        sky = events[next(e for e, v in events.items() if v[0] == hero)][1]
        body, defs = arena_scene(hero, 760, 380, fighters, sky)
        svg(f"Sprites/Colliseum/{page}", 760, 380, body + '<rect x="3" y="3" width="754" height="374" rx="14" fill="none" stroke="#6b4a2e" stroke-width="6"/>', defs)
    body, defs = arena_scene("Gladiator", 320, 260, 1)
    svg("EventPortrait", 320, 260, body, defs)
    body, defs = arena_scene("Gladiator", 760, 380, 3)
    svg("StoryPicture", 760, 380, body, defs)
    svg("Ticket", 64, 64,
        '<path d="M6,18 L58,18 L58,28 A4,4 0 0,0 58,36 L58,46 L6,46 L6,36 A4,4 0 0,0 6,28 Z" fill="#f0c64c" stroke="#8a6414" stroke-width="3"/>'
        '<line x1="20" y1="20" x2="20" y2="44" stroke="#8a6414" stroke-width="2" stroke-dasharray="3,3"/>'
        f'<polygon points="{star_points(39, 32, 9)}" fill="#c2394a"/>')
    svg("Exclamation", 64, 64, f'<circle cx="32" cy="32" r="28" fill="{LIGHT}" stroke="{INK}" stroke-width="3"/>'
        f'<rect x="27" y="12" width="10" height="28" rx="4" fill="{INK}"/><circle cx="32" cy="49" r="5.5" fill="{INK}"/>')


# --- the store, the rewards, the bank and the victory track ------------------------------------
def store_and_rewards():
    svg("IconGem", 64, 64, gem(32, 34, 24))
    svg("IconPotion", 64, 64,
        '<rect x="26" y="6" width="12" height="12" rx="2" fill="#8a6236"/>'
        '<path d="M26,16 L38,16 L38,24 Q54,32 52,46 Q50,60 32,60 Q14,60 12,46 Q10,32 26,24 Z" fill="#c2394a" stroke="#5a1622" stroke-width="3"/>'
        '<ellipse cx="24" cy="38" rx="5" ry="8" fill="#ffffff" opacity="0.4"/>')
    svg("IconCard", 64, 64, '<rect x="16" y="8" width="34" height="48" rx="5" fill="#d9c89a" stroke="#6b5a3e" stroke-width="2.5" transform="rotate(-12 33 32)"/>'
        '<rect x="16" y="8" width="34" height="48" rx="5" fill="url(#p)" stroke="#c9a227" stroke-width="3" transform="rotate(8 33 32)"/>'
        '<g transform="rotate(8 33 32)"><path d="M33,18 L42,32 L33,46 L24,32 Z" fill="#b3302a"/></g>', lin("p", "#fbf4e0", "#e6d6ae"))
    svg("IconSkillPoint", 64, 64, f'<circle cx="32" cy="32" r="28" fill="#2c4a8a" stroke="#c9a227" stroke-width="3"/>'
        f'<polygon points="{star_points(32, 32, 20, 0.5, 4)}" fill="url(#gold)" stroke="#8a6414" stroke-width="1.5"/>', GOLD)
    svg("IconVideo", 64, 64, '<rect x="6" y="14" width="40" height="36" rx="6" fill="#f3ead2" stroke="#2a1a0a" stroke-width="3"/>'
        '<path d="M46,26 L60,18 L60,46 L46,38 Z" fill="#f3ead2" stroke="#2a1a0a" stroke-width="3"/><path d="M20,24 L34,32 L20,40 Z" fill="#b3302a"/>')
    # A store tab: the button in the middle of its slot, a clear band above and below.
    svg("ButtonTab", 240, 110, '<rect x="3" y="27" width="234" height="56" rx="14" fill="url(#f)" stroke="#4a3b26" stroke-width="3"/>',
        lin("f", "#fbf6ea", "#e2d6bc"))
    svg("CardFront", 120, 170, '<rect x="3" y="3" width="114" height="164" rx="12" fill="url(#p)" stroke="#c9a227" stroke-width="5"/>'
        '<rect x="14" y="14" width="92" height="142" rx="8" fill="none" stroke="#6b5a3e" stroke-width="2"/>'
        '<path d="M60,44 L84,85 L60,126 L36,85 Z" fill="none" stroke="#c9a227" stroke-width="4"/>'
        f'<polygon points="{star_points(60, 85, 12)}" fill="#c9a227"/>', lin("p", "#fbf4e0", "#d9c89a"))
    # The card-pack box: its lid and its base, in wood and in gold.
    for name, (top, bottom, band) in (("Wood", ("#a87448", "#6b4424", "#3a2410")), ("Gold", ("#ffe37a", "#c8891a", "#7a5410"))):
        planks = "".join(f'<line x1="10" y1="{y}" x2="350" y2="{y}" stroke="{band}" stroke-width="2" opacity="0.5"/>' for y in (70, 120, 170))
        svg(f"{name}PackBack", 360, 240, f'<rect x="6" y="10" width="348" height="224" rx="12" fill="url(#w)" stroke="{band}" stroke-width="6"/>'
            + planks + f'<rect x="40" y="10" width="22" height="224" fill="{band}" opacity="0.6"/><rect x="298" y="10" width="22" height="224" fill="{band}" opacity="0.6"/>'
            f'<rect x="160" y="90" width="40" height="50" rx="6" fill="#f0c64c" stroke="{INK}" stroke-width="3"/><circle cx="180" cy="110" r="6" fill="{INK}"/>',
            lin("w", top, bottom))
        svg(f"{name}PackLit", 380, 100, f'<path d="M8,92 L8,40 Q190,-10 372,40 L372,92 Z" fill="url(#w)" stroke="{band}" stroke-width="6"/>'
            f'<rect x="8" y="78" width="364" height="14" fill="{band}" opacity="0.7"/>', lin("w", top, bottom))
    svg("RewardBanner", 320, 96, f'<path d="M0,20 L30,20 L20,48 L30,76 L0,76 Z M320,20 L290,20 L300,48 L290,76 L320,76 Z" fill="{MID}"/>'
        f'<rect x="24" y="8" width="272" height="80" rx="8" fill="url(#b)" stroke="{SHADE}" stroke-width="3"/>', lin("b", "#ffffff", "#d8d2c4"))
    svg("Tick", 64, 64, f'<path d="M8,34 L24,50 L56,14" stroke="{LIGHT}" stroke-width="10" fill="none" stroke-linecap="round" stroke-linejoin="round"/>')
    # The bank: a chest-like coffer, a ring filling round it, and its three states.
    svg("BankFillBackground", 96, 96, f'<circle cx="48" cy="48" r="44" fill="{LIGHT}" stroke="{SHADE}" stroke-width="4"/>')
    svg("BankFill", 96, 96, f'<circle cx="48" cy="48" r="40" fill="none" stroke="{LIGHT}" stroke-width="12"/><circle cx="48" cy="48" r="30" fill="{LIGHT}" opacity="0.35"/>')
    coffer = ('<path d="M10,30 Q10,14 32,14 Q54,14 54,30 Z" fill="#8a5a2a" stroke="#2a1a0a" stroke-width="2.5"/>'
              '<rect x="10" y="30" width="44" height="24" rx="3" fill="#a8703a" stroke="#2a1a0a" stroke-width="2.5"/>'
              '<rect x="28" y="27" width="8" height="12" rx="2" fill="#f0c64c" stroke="#2a1a0a" stroke-width="1.5"/>')
    svg("BankEmpty", 64, 64, coffer, GOLD)
    svg("BankCollect", 64, 64, coffer + coin(20, 14, 9) + coin(34, 9, 9) + coin(46, 16, 9), GOLD)
    svg("BankWaiting", 64, 64, coffer + '<circle cx="48" cy="16" r="12" fill="#f3ead2" stroke="#2a1a0a" stroke-width="2"/>'
        '<path d="M48,9 L48,16 L53,19" stroke="#2a1a0a" stroke-width="2.5" fill="none"/>')
    # The victory track: a strip, its slots and the marker of the wins so far.
    svg("VictoryTrack", 320, 90, f'<rect x="2" y="2" width="316" height="86" rx="20" fill="url(#t)" stroke="{SHADE}" stroke-width="3"/>',
        lin("t", "#ffffff", "#d8d2c4"))
    svg("VictorySlotOff", 64, 64, f'<polygon points="{star_points(32, 32, 28, 0.5)}" fill="{LIGHT}" fill-opacity="0.25" stroke="{LIGHT}" stroke-width="3"/>')
    svg("VictorySlotOn", 64, 64, f'<polygon points="{star_points(32, 32, 28, 0.5)}" fill="{LIGHT}" stroke="{INK}" stroke-width="2"/>')
    # The marker is the new win's star, already lit gold, so the slot it lands on reads as won.
    svg("VictoryMarker", 64, 64, f'<polygon points="{star_points(32, 32, 28, 0.5)}" fill="url(#gold)" stroke="{INK}" stroke-width="2"/>', GOLD)
    svg("Glow", 64, 64, '<circle cx="32" cy="32" r="30" fill="url(#g)"/>', rad("g", "#ffffff", "#ffffff", 0))
    # The card merge's flash: a warm core with sixteen rays of two lengths, so it reads as a burst, not a ring.
    rays = "".join(
        f'<polygon points="{128 + 6 * math.cos(math.radians(a + 90)):.1f},{128 + 6 * math.sin(math.radians(a + 90)):.1f} '
        f'{128 + (124 if i % 2 == 0 else 84) * math.cos(math.radians(a)):.1f},{128 + (124 if i % 2 == 0 else 84) * math.sin(math.radians(a)):.1f} '
        f'{128 + 6 * math.cos(math.radians(a - 90)):.1f},{128 + 6 * math.sin(math.radians(a - 90)):.1f}" fill="url(#ray)"/>'
        for i, a in enumerate(range(0, 360, 360 // 16)))
    svg("MergeBurst", 256, 256, rays + '<circle cx="128" cy="128" r="70" fill="url(#core)"/>',
        '<radialGradient id="core" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#ffffff"/>'
        '<stop offset="0.45" stop-color="#fff2b0" stop-opacity="0.85"/><stop offset="1" stop-color="#ffe28a" stop-opacity="0"/></radialGradient>'
        '<radialGradient id="ray" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#fff6c8"/>'
        '<stop offset="1" stop-color="#ffc83c" stop-opacity="0.3"/></radialGradient>')


# --- the archery scene ------------------------------------------------------------------------
def marcher(pose):
    """The archery scene's foot soldier, 40 x 120, facing left toward the archer; tinted by its kind."""
    a = {"Walk_0": 18, "Walk_1": -18}.get(pose, 0)
    leg = (f'<rect x="16" y="78" width="8" height="40" rx="3" fill="{SHADE}" stroke="{INK}" stroke-width="1.5"/>')
    g = f'<g transform="rotate({a} 20 78)">{leg}</g><g transform="rotate({-a} 20 78)">{leg}</g>'
    g += f'<path d="M10,40 L30,40 L33,84 L7,84 Z" fill="{LIGHT}" stroke="{INK}" stroke-width="2"/>'
    g += f'<rect x="8" y="62" width="24" height="5" fill="{SHADE}"/>'
    g += f'<circle cx="20" cy="28" r="10" fill="{SKIN}" stroke="{INK}" stroke-width="1.8"/>'
    g += f'<path d="M9,27 A11,11 0 0,1 31,27 Z" fill="{MID}" stroke="{INK}" stroke-width="1.5"/><circle cx="15" cy="29" r="1.6" fill="{INK}"/>'
    g += (f'<g transform="rotate(-20 20 46)"><rect x="18.5" y="0" width="3" height="80" fill="#7a5532" stroke="{INK}" stroke-width="0.6"/>'
          f'<path d="M20,-8 L24,4 L16,4 Z" fill="#e4e7ec" stroke="{INK}" stroke-width="1"/></g>')
    return g


def shade(colour, k):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02x%02x%02x" % (int(r * k), int(g * k), int(b * k))


def archer_looks():
    """The archer as the hero the player brings to the arena, in each of the hero's skins, drawn in
    the hero's own colours (not tinted): the bow arm and body, turned by the aim, over the legs."""
    for hero, (kind, fac, tunic, trim) in HEROES.items():
        metal = FACTIONS[fac]["metal"]
        for look, colours in SKIN_LOOKS.items():
            body, edge = (tunic, trim) if not colours else colours
            svg(f"ChallengeArcher/{hero}_{look}_Torso", 50, 70,
                f'<path d="M12,20 L38,20 L42,70 L8,70 Z" fill="{body}" stroke="{INK}" stroke-width="2"/>'
                # The hero's sash and belt in the trim colour.
                f'<path d="M13,22 L20,22 L40,62 L33,62 Z" fill="{edge}" stroke="{INK}" stroke-width="1"/>'
                f'<rect x="9" y="56" width="32" height="6" fill="{edge}" stroke="{INK}" stroke-width="1"/>'
                f'<circle cx="25" cy="11" r="10" fill="{SKIN}" stroke="{INK}" stroke-width="1.8"/>'
                # A helmet of the faction's metal with the hero's crest.
                f'<path d="M14,10 A11,11 0 0,1 36,10 Z" fill="{metal}" stroke="{INK}" stroke-width="1.5"/>'
                f'<path d="M16,2 Q25,-6 36,2 L34,5 Q25,-1 18,5 Z" fill="{edge}" stroke="{INK}" stroke-width="1"/>'
                f'<rect x="22" y="32" width="22" height="6" rx="3" fill="{SKIN}" stroke="{INK}" stroke-width="1"/>'
                '<path d="M42,4 Q54,35 42,66" stroke="#6b4a2e" stroke-width="4" fill="none"/>'
                '<path d="M42,4 L30,35 L42,66" stroke="#f1ead8" stroke-width="1.2" fill="none"/>')
            legs = shade(body, 0.6)
            svg(f"ChallengeArcher/{hero}_{look}_Legs", 50, 100,
                f'<rect x="14" y="0" width="9" height="96" rx="3" fill="{legs}" stroke="{INK}" stroke-width="1.5"/>'
                f'<rect x="27" y="0" width="9" height="96" rx="3" fill="{legs}" stroke="{INK}" stroke-width="1.5"/>'
                f'<rect x="12" y="0" width="26" height="22" rx="3" fill="{body}" stroke="{INK}" stroke-width="1.5"/>'
                '<rect x="12" y="90" width="14" height="8" rx="2" fill="#4a3322"/><rect x="25" y="90" width="14" height="8" rx="2" fill="#4a3322"/>')


def archery():
    archer_looks()
    soldier_set("ChallengeEnemy", 40, 120, marcher)
    svg("ChallengeShield", 20, 100, f'<rect x="2" y="2" width="16" height="96" rx="6" fill="{LIGHT}" stroke="{INK}" stroke-width="2.5"/>'
        f'<circle cx="10" cy="50" r="4" fill="{SHADE}"/>')
    svg("shieldAnimator", 20, 90, f'<path d="M2,2 L18,6 L14,40 L18,52 L16,88 L4,86 L6,50 L2,38 Z" fill="{LIGHT}" stroke="{INK}" stroke-width="2.5"/>'
        f'<path d="M4,40 L16,46" stroke="{INK}" stroke-width="2"/>')
    svg("ChallengeSiege", 120, 120, f'<rect x="20" y="8" width="80" height="86" fill="{LIGHT}" stroke="{INK}" stroke-width="3"/>'
        + "".join(f'<line x1="20" y1="{y}" x2="100" y2="{y}" stroke="{SHADE}" stroke-width="3"/>' for y in (26, 44, 62, 80))
        + f'<rect x="16" y="2" width="88" height="10" fill="{MID}" stroke="{INK}" stroke-width="2"/>'
        + "".join(f'<circle cx="{x}" cy="104" r="13" fill="{SHADE}" stroke="{INK}" stroke-width="3"/><circle cx="{x}" cy="104" r="3" fill="{INK}"/>' for x in (34, 86)))
    svg("ChallengeCriticalPoint", 32, 32, '<circle cx="16" cy="16" r="13" fill="#fff" stroke="#e03020" stroke-width="3"/>'
        '<circle cx="16" cy="16" r="6" fill="#e03020"/>')
    svg("healthBar", 80, 10, f'<rect x="0.5" y="0.5" width="79" height="9" rx="3" fill="{LIGHT}" stroke="{INK}" stroke-width="1"/>')
    # The archer on the wall: the bow arm and body over the legs, in the player's colours once tinted.
    svg("torsoObject", 50, 70, f'<path d="M12,20 L38,20 L42,70 L8,70 Z" fill="{LIGHT}" stroke="{INK}" stroke-width="2"/>'
        f'<circle cx="25" cy="11" r="10" fill="{SKIN}" stroke="{INK}" stroke-width="1.8"/>'
        f'<path d="M14,10 A11,11 0 0,1 36,10 Z" fill="{MID}" stroke="{INK}" stroke-width="1.5"/>'
        f'<rect x="22" y="32" width="22" height="6" rx="3" fill="{SKIN}" stroke="{INK}" stroke-width="1"/>'
        # The bow, held out at the aim; the string drawn back to the hand.
        '<path d="M42,4 Q54,35 42,66" stroke="#6b4a2e" stroke-width="4" fill="none"/>'
        '<path d="M42,4 L30,35 L42,66" stroke="#f1ead8" stroke-width="1.2" fill="none"/>')
    svg("ChallengeArcherLegs", 50, 100, f'<rect x="14" y="0" width="9" height="96" rx="3" fill="{MID}" stroke="{INK}" stroke-width="1.5"/>'
        f'<rect x="27" y="0" width="9" height="96" rx="3" fill="{MID}" stroke="{INK}" stroke-width="1.5"/>'
        '<rect x="12" y="90" width="14" height="8" rx="2" fill="#4a3322"/><rect x="25" y="90" width="14" height="8" rx="2" fill="#4a3322"/>')
    svg("ChallengeArrow", 60, 6, '<rect x="6" y="2" width="46" height="2" fill="#6b4a2e"/><path d="M60,3 L50,0 L50,6 Z" fill="#ccc"/><path d="M0,0 L8,3 L0,6 Z" fill="#c0392b"/>')
    svg("ChallengeBarrier", 30, 120, f'<rect x="4" y="10" width="22" height="110" fill="{LIGHT}" stroke="{INK}" stroke-width="2"/>'
        + "".join(f'<path d="M{x},12 L{x + 4},0 L{x + 8},12 Z" fill="{LIGHT}" stroke="{INK}" stroke-width="1.5"/>' for x in (3, 11, 19))
        + "".join(f'<line x1="4" y1="{y}" x2="26" y2="{y}" stroke="{SHADE}" stroke-width="2"/>' for y in (40, 70, 100)))
    tufts = "".join(f'<path d="M{x},8 L{x + 2},2 L{x + 4},8" stroke="{SHADE}" stroke-width="1" fill="none"/>' for x in range(5, 1600, 37))
    svg("ChallengeGround", 1600, 40, f'<rect width="1600" height="40" fill="url(#g)"/>' + tufts, lin("g", "#ffffff", "#cfc8b8"))
    # The scene's own display: lives, the pause button, the aiming hint, the defeat.
    svg("ChallengeLife", 64, 64, '<path d="M32,58 L8,32 A12,12 0 0,1 32,14 A12,12 0 0,1 56,32 Z" fill="#d8203a" stroke="#5a0a16" stroke-width="3"/>'
        '<ellipse cx="20" cy="28" rx="5" ry="7" fill="#fff" opacity="0.4"/>')
    svg("IconPause", 64, 64, '<circle cx="32" cy="32" r="29" fill="#2c3a4e" stroke="#c9a227" stroke-width="3"/>'
        '<rect x="20" y="18" width="9" height="28" rx="2" fill="#f3ead2"/><rect x="35" y="18" width="9" height="28" rx="2" fill="#f3ead2"/>')
    # The power bar's highlight: a glow centred on the fill's edge, brightest at the edge itself.
    glow = ('<linearGradient id="glow" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#fff6c8" stop-opacity="0"/>'
            '<stop offset="0.42" stop-color="#fff6c8" stop-opacity="0.6"/><stop offset="0.5" stop-color="#ffffff" stop-opacity="0.95"/>'
            '<stop offset="0.58" stop-color="#fff6c8" stop-opacity="0.6"/><stop offset="1" stop-color="#fff6c8" stop-opacity="0"/>'
            '</linearGradient>')
    svg("ChallengePowerGlow", 244, 36, '<rect width="244" height="36" fill="url(#glow)"/>'
        '<rect x="117" y="1" width="10" height="34" rx="4" fill="#ffffff" stroke="#f0c64c" stroke-width="1.5"/>', glow)
    svg("ChallengePowerArrow", 40, 60, '<path d="M20,2 L38,24 L27,24 L27,58 L13,58 L13,24 L2,24 Z" fill="#f0c64c" stroke="#6b4a14" stroke-width="2.5"/>')
    svg("ChallengeSkull", 64, 64, f'<path d="M32,6 Q56,6 56,30 Q56,42 46,46 L46,56 L18,56 L18,46 Q8,42 8,30 Q8,6 32,6 Z" fill="{LIGHT}" stroke="{INK}" stroke-width="3"/>'
        f'<circle cx="22" cy="30" r="7" fill="{INK}"/><circle cx="42" cy="30" r="7" fill="{INK}"/><path d="M32,38 L28,45 L36,45 Z" fill="{INK}"/>'
        + "".join(f'<line x1="{x}" y1="48" x2="{x}" y2="56" stroke="{INK}" stroke-width="2"/>' for x in (25, 32, 39)))
    svg("ChallengeBow", 64, 64, f'<g transform="rotate(-30 32 32)"><path d="M22,4 Q52,32 22,60" stroke="{LIGHT}" stroke-width="6" fill="none"/>'
        f'<path d="M22,4 L22,60" stroke="{INK}" stroke-width="1.5"/></g>'
        f'<path d="M10,54 L54,10" stroke="{INK}" stroke-width="5" stroke-linecap="round"/><path d="M10,10 L54,54" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>')
    # Hit sparks.
    burst = lambda c, n: (f'<polygon points="{star_points(32, 32, 28, 0.35, n)}" fill="{c}"/>'
                          f'<circle cx="32" cy="32" r="8" fill="#fff" opacity="0.8"/>')
    svg("HeadHitParticle", 64, 64, burst("#d0101a", 8))
    svg("ShieldHitParticle", 64, 64, burst("#c9b088", 6))
    svg("VDayHeartParticle", 64, 64, '<path d="M32,56 L10,32 A11,11 0 0,1 32,16 A11,11 0 0,1 54,32 Z" fill="#e0406a" stroke="#7a1030" stroke-width="2"/>')
    svg("VDayRoseParticle", 64, 64, '<rect x="30" y="30" width="4" height="30" fill="#3d8a3a"/>'
        '<circle cx="32" cy="24" r="14" fill="#c8203a" stroke="#6a0a1a" stroke-width="2"/><path d="M24,24 Q32,14 40,24 Q32,32 24,24" fill="none" stroke="#6a0a1a" stroke-width="2"/>')
    svg("VDayCrownParticle", 64, 64, '<path d="M8,50 L14,18 L24,34 L32,12 L40,34 L50,18 L56,50 Z" fill="url(#gold)" stroke="#8a6414" stroke-width="3"/>', GOLD)


# --- the daily rewards window and the weekly seals ------------------------------------------
def daily_rewards():
    svg("Coin", 64, 64, coin(32, 32, 24), GOLD)
    svg("GemStone", 64, 64, gem(32, 34, 24))
    potion = ('<path d="M26,8 L38,8 L38,20 Q54,28 52,42 Q50,58 32,58 Q14,58 12,42 Q10,28 26,20 Z" fill="#8a3fc0" '
              'stroke="#3a1454" stroke-width="3"/><rect x="24" y="4" width="16" height="6" rx="2" fill="#8a6a44"/>'
              '<ellipse cx="24" cy="38" rx="5" ry="9" fill="#fff" opacity="0.35"/>')
    svg("Potion", 64, 64, potion)
    card = ('<rect x="14" y="6" width="36" height="52" rx="6" fill="#d9c89a" stroke="#6b5a3e" stroke-width="3"/>'
            f'<polygon points="{star_points(32, 30, 11, 0.45)}" fill="#b3302a"/>')
    svg("Card", 64, 64, card)
    seal = lambda fill, ring, extra="": (f'<circle cx="55" cy="55" r="50" fill="{fill}" stroke="{ring}" stroke-width="5"/>'
                                         f'<circle cx="55" cy="55" r="38" fill="none" stroke="{ring}" stroke-width="2" stroke-dasharray="6 4"/>'
                                         + extra)
    svg("StampOff", 110, 110, seal("#e9e2cf", "#b0a68c") + f'<polygon points="{star_points(55, 55, 22, 0.45)}" fill="#cfc6ae"/>')
    svg("StampOn", 110, 110, seal("#b3302a", "#6a1410") + f'<polygon points="{star_points(55, 55, 22, 0.45)}" fill="#f0c64c"/>')
    box = lambda body, lid="#c0392b": (f'<rect x="10" y="28" width="76" height="56" rx="6" fill="{lid}" stroke="{INK}" stroke-width="3"/>'
                                       f'<rect x="6" y="20" width="84" height="16" rx="4" fill="{lid}" stroke="{INK}" stroke-width="3"/>'
                                       f'<rect x="42" y="20" width="12" height="64" fill="#f0c64c" stroke="{INK}" stroke-width="2"/>' + body)
    icons = [coin(48, 12, 10), gem(48, 12, 11), potion.replace("M26,8", "M26,8"), card, coin(36, 12, 9) + gem(60, 12, 9),
             f'<polygon points="{star_points(48, 12, 11, 0.45)}" fill="#f0c64c" stroke="{INK}" stroke-width="1.5"/>',
             coin(48, 12, 10), gem(48, 12, 11), card]
    for i in range(9):
        # A gift box with the kind of reward it holds floating above it.
        svg(f"Gift_{i}", 96, 96, box(f'<g transform="translate(0,-4) scale(1)">{icons[i] if i in (0, 1, 4, 5, 6, 7) else ""}</g>'), GOLD)
    # The stone step a gift stands on: drawn light, the window tints it gold once the gift is taken.
    svg("Pedestal", 164, 60, f'<path d="M18,14 L146,14 L158,50 L6,50 Z" fill="url(#p)" stroke="{SHADE}" stroke-width="3"/>'
        f'<rect x="2" y="48" width="160" height="10" rx="3" fill="{MID}" stroke="{SHADE}" stroke-width="2"/>'
        f'<path d="M24,22 L140,22" stroke="#ffffff" stroke-width="3" stroke-opacity="0.7"/>', lin("p", "#ffffff", "#d8d2c4"))
    svg("GiftMilestone", 96, 96, box(f'<polygon points="{star_points(48, 12, 12, 0.45)}" fill="#f0c64c" stroke="{INK}" stroke-width="1.5"/>', "#6c2f86"), GOLD)
    svg("GiftClaimed", 96, 96, box("", "#8f887a") + '<path d="M22,52 L40,70 L76,30" stroke="#3da34a" stroke-width="10" fill="none" stroke-linecap="round"/>')
    # A milestone taken: a red ink seal pressed over its box, a little askew as a hand stamps it.
    ink = "#c0281e"
    svg("MilestoneStamp", 120, 120,
        f'<g transform="rotate(-14 60 60)"><circle cx="60" cy="60" r="52" fill="#fff4e0" fill-opacity="0.6" stroke="{ink}" stroke-width="7"/>'
        f'<circle cx="60" cy="60" r="42" fill="none" stroke="{ink}" stroke-width="2.5"/>'
        f'<path d="M36,62 L53,79 L86,42" stroke="{ink}" stroke-width="11" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
        f'<polygon points="{star_points(60, 26, 7, 0.45)}" fill="{ink}"/><polygon points="{star_points(60, 96, 7, 0.45)}" fill="{ink}"/></g>')
    svg("GiftMissed", 96, 96, box("", "#5a5a62") + '<path d="M26,34 L70,78 M70,34 L26,78" stroke="#d0101a" stroke-width="8" stroke-linecap="round"/>')

# --- the home screen's side buttons and the map's strength mark ---------------------------------
def home_buttons():
    """The arena, gifts and wins buttons: a framed medallion with its picture in the upper part, a band
    below it for the word; and the crossed swords a city's strength stands beside."""
    def medallion(name, top, bottom, picture, defs=""):
        svg(name, 130, 130, f'<rect x="4" y="4" width="122" height="122" rx="20" fill="url(#m)" stroke="#2a1a0a" stroke-width="4"/>'
            f'<rect x="12" y="12" width="106" height="106" rx="14" fill="none" stroke="#f0c64c" stroke-width="2.5" opacity="0.8"/>'
            + picture + '<rect x="10" y="92" width="110" height="28" rx="8" fill="#1c120a" opacity="0.8"/>', lin("m", top, bottom) + defs)
    swords = ('<g stroke="#2a1a0a" stroke-width="2.5" stroke-linejoin="round">'
              '<path d="M30,20 L36,16 L84,64 L78,70 Z" fill="#e8e8ee"/><path d="M100,20 L94,16 L46,64 L52,70 Z" fill="#e8e8ee"/>'
              '<rect x="70" y="62" width="22" height="7" rx="2" fill="#c9a227" transform="rotate(45 81 65)"/>'
              '<rect x="38" y="62" width="22" height="7" rx="2" fill="#c9a227" transform="rotate(-45 49 65)"/>'
              '<rect x="84" y="72" width="8" height="14" rx="2" fill="#6b4424" transform="rotate(-45 88 79)"/>'
              '<rect x="38" y="72" width="8" height="14" rx="2" fill="#6b4424" transform="rotate(45 42 79)"/></g>')
    arch = ''.join(f'<path d="M{x},86 L{x},70 Q{x + 7},60 {x + 14},70 L{x + 14},86 Z" fill="#5a3a1a" opacity="0.55"/>' for x in (22, 44, 66, 88))
    medallion("ButtonHomeArena", "#c8643a", "#7a2a14", arch + swords)
    box = ('<rect x="34" y="46" width="62" height="42" rx="5" fill="#c0392b" stroke="#2a1a0a" stroke-width="3"/>'
           '<rect x="28" y="36" width="74" height="14" rx="4" fill="#d9483a" stroke="#2a1a0a" stroke-width="3"/>'
           '<rect x="58" y="36" width="14" height="52" fill="#f0c64c" stroke="#2a1a0a" stroke-width="2"/>'
           '<path d="M65,36 Q48,14 40,26 Q36,36 65,36 Q82,14 90,26 Q94,36 65,36 Z" fill="#f0c64c" stroke="#2a1a0a" stroke-width="2.5"/>')
    medallion("ButtonHomeGifts", "#4a8a4a", "#1e4a22", box)
    cup = ('<path d="M44,20 L86,20 L82,50 Q65,66 48,50 Z" fill="url(#gold)" stroke="#8a6414" stroke-width="3"/>'
           '<path d="M44,26 Q28,26 32,40 Q36,50 48,50 M86,26 Q102,26 98,40 Q94,50 82,50" stroke="#d99a1e" stroke-width="4" fill="none"/>'
           '<rect x="60" y="60" width="10" height="12" fill="#d99a1e"/><rect x="48" y="72" width="34" height="10" rx="3" fill="#d99a1e" stroke="#8a6414" stroke-width="2"/>'
           f'<polygon points="{star_points(65, 36, 9, 0.45)}" fill="#fff6c8"/>')
    medallion("ButtonHomeWins", "#3a5a9a", "#182a52", cup, GOLD)
    svg("IconStrength", 64, 64, swords.replace('<g stroke', '<g transform="translate(-20,-9) scale(0.8)" stroke'))



if __name__ == "__main__":
    import make_art
    heroes_window()
    arena()
    store_and_rewards()
    archery()
    daily_rewards()
    home_buttons()
    print(f"{len(make_art.written)} images written")
