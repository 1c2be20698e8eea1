#!/usr/bin/env python3
"""Draws the app's own flat SVG scenes into assets/art/scenes/: sky, grass, hills, panels, buttons,
lesson stones, the three map panels with the path between their stones, the loading and the star
screen backgrounds. Flat fills in the palette of the emoji pictures. Run from anywhere:

  tools/art/draw_scenes.py [--repo DIR]
"""
import argparse
import json
import math
import os
import re

EMOJI_DIR = None  # assets/art/emoji, set by main

W, H = 1920, 1080  # the reference screen the scenes are laid out on

SKY, SKY_LOW = "#8FD3F4", "#BDE8F7"
CLOUD, CLOUD_SHADE = "#FFFFFF", "#E1E8F0"
SUN, SUN_RING = "#FFC83D", "#FFB02E"
HILL_FAR, HILL_NEAR = "#A6E3A1", "#86D72F"
GRASS, GRASS_DARK = "#7ED321", "#44911B"
PATH, PATH_EDGE = "#F3D7A4", "#D3A86A"
CREAM, CREAM_EDGE, BROWN = "#FFF4D6", "#E8B86A", "#6D4534"
STONE_SHADE = "#B9AFA0"


def emoji(name, x, y, size, flip=False):
    """An extracted picture placed inline: its top left corner at x, y, size pixels wide."""
    with open(os.path.join(EMOJI_DIR, name + ".svg"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r'viewBox="0 0 ([0-9.]+) ([0-9.]+)">(.*)</svg>', text, re.S)
    grid, body = float(m.group(1)), m.group(3)
    s = size / grid
    if flip:
        return '<g transform="translate({:.1f} {:.1f}) scale({:.4f} {:.4f})">{}</g>'.format(x + size, y, -s, s, body)
    return '<g transform="translate({:.1f} {:.1f}) scale({:.4f})">{}</g>'.format(x, y, s, body)


def doc(w, h, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{b}\n</svg>\n'
            .format(w=w, h=h, b="\n".join(body)))


def cloud(x, y, s):
    parts = [(0, 0, 60), (55, -25, 50), (105, 5, 45), (-50, 10, 40)]
    out = ['<ellipse cx="{:.0f}" cy="{:.0f}" rx="{:.0f}" ry="{:.0f}" fill="{}"/>'.format(
        x + 25 * s, y + 38 * s, 130 * s, 22 * s, CLOUD_SHADE)]
    out += ['<circle cx="{:.0f}" cy="{:.0f}" r="{:.0f}" fill="{}"/>'.format(x + dx * s, y + dy * s, r * s, CLOUD)
            for dx, dy, r in parts]
    return out


def sun(x, y, r):
    rays = []
    for i in range(12):
        a = i * math.pi / 6
        rays.append('<circle cx="{:.0f}" cy="{:.0f}" r="{:.0f}" fill="{}"/>'.format(
            x + math.cos(a) * r * 1.25, y + math.sin(a) * r * 1.25, r * 0.22, SUN_RING))
    return rays + ['<circle cx="{}" cy="{}" r="{}" fill="{}"/>'.format(x, y, r, SUN)]


def sky(w=W, h=H):
    return ['<rect width="{}" height="{}" fill="{}"/>'.format(w, h, SKY),
            '<rect y="{}" width="{}" height="{}" fill="{}"/>'.format(h * 0.45, w, h * 0.55, SKY_LOW)]


def hills(w, top, colour, n, amp):
    step = w / n
    d = "M0 {:.0f}".format(top + amp)
    for i in range(n):
        x0 = i * step
        d += " Q{:.0f} {:.0f} {:.0f} {:.0f}".format(x0 + step / 2, top - amp if i % 2 == 0 else top, x0 + step,
                                                  top + amp * 0.6)
    d += " L{} {} L0 {} Z".format(w, H, H)
    return ['<path fill="{}" d="{}"/>'.format(colour, d)]


def grass(w, top):
    out = ['<rect y="{}" width="{}" height="{}" fill="{}"/>'.format(top, w, H - top, GRASS)]
    for i in range(0, w, 60):
        out.append('<path fill="{}" d="M{} {} l10 -26 l10 26 Z"/>'.format(GRASS_DARK, i + 20, top + 30 + (i * 7) % 40))
    return out


def flowers(xs, y):
    out = []
    for i, x in enumerate(xs):
        petal = ["#FF8257", "#F8312F", "#FFB02E", "#F70A8D"][i % 4]
        for k in range(5):
            a = k * 2 * math.pi / 5
            out.append('<circle cx="{:.0f}" cy="{:.0f}" r="11" fill="{}"/>'.format(
                x + math.cos(a) * 13, y + math.sin(a) * 13, petal))
        out.append('<circle cx="{}" cy="{}" r="9" fill="#FFF478"/>'.format(x, y))
    return out


def landscape(sun_at=(1650, 170), horizon=720):
    body = sky()
    body += sun(*sun_at, 80)
    body += cloud(260, 150, 1.0) + cloud(900, 110, 0.8) + cloud(1300, 260, 0.6)
    body += hills(W, horizon - 90, HILL_FAR, 5, 70)
    body += hills(W, horizon, HILL_NEAR, 4, 50)
    body += grass(W, horizon + 110)
    return body


def rounded_panel(w, h, fill, edge, radius, border):
    return doc(w, h, [
        '<rect x="{b}" y="{b2}" width="{w}" height="{h}" rx="{r}" fill="{e}"/>'.format(
            b=border / 2, b2=border * 1.5, w=w - border, h=h - border * 2, r=radius, e=edge),
        '<rect x="{b}" y="{b}" width="{w}" height="{h}" rx="{r}" fill="{e}"/>'.format(
            b=border / 2, w=w - border, h=h - border * 2, r=radius, e=edge),
        '<rect x="{b}" y="{b}" width="{w}" height="{h}" rx="{r}" fill="{f}"/>'.format(
            b=border * 1.5, w=w - border * 3, h=h - border * 4, r=max(radius - border, 4), f=fill)])


def button(w, h, fill, shade):
    r = h * 0.42
    return doc(w, h, [
        '<rect y="{}" width="{}" height="{}" rx="{}" fill="{}"/>'.format(h * 0.1, w, h * 0.9, r, shade),
        '<rect width="{}" height="{}" rx="{}" fill="{}"/>'.format(w, h * 0.88, r, fill),
        '<rect x="{}" y="{}" width="{}" height="{}" rx="{}" fill="#FFFFFF" fill-opacity="0.35"/>'.format(
            r * 0.6, h * 0.1, w - r * 1.2, h * 0.22, h * 0.11)])


# Lesson stones of a map panel, in lesson order: three rows of seven, the middle row right to
# left, so one path winds through them all (centre-origin coordinates, y up).
COLUMNS = [-720, -480, -240, 0, 240, 480, 720]
ROWS = [200, -20, -240]


def stone_positions():
    out = []
    for r, y in enumerate(ROWS):
        xs = COLUMNS if r % 2 == 0 else list(reversed(COLUMNS))
        out += [(x, y) for x in xs]
    return out


def map_panel(ground, accent, extra):
    body = sky()
    body += cloud(180, 90, 0.7) + cloud(1500, 70, 0.6)
    body += hills(W, 260, HILL_FAR, 6, 40)
    body += ['<rect y="300" width="{}" height="{}" fill="{}"/>'.format(W, H - 300, ground)]
    body += ['<path fill="{}" fill-opacity="0.5" d="M0 {} Q480 {} 960 {} T1920 {} L1920 1080 L0 1080 Z"/>'.format(
        accent, 900, 860, 920, 900)]
    pts = [(x + W / 2, H / 2 - y) for x, y in stone_positions()]
    # The path: straight along a row, a half loop past the end of the row down to the next.
    d = "M{:.0f} {:.0f}".format(pts[0][0] - 160, pts[0][1])
    for i, (x, y) in enumerate(pts):
        if i > 0 and pts[i - 1][1] != y:
            px, py = pts[i - 1]
            out = 170 if px > W / 2 else -170
            d += " C{:.0f} {:.0f} {:.0f} {:.0f} {:.0f} {:.0f}".format(px + out, py, x + out, y, x, y)
        else:
            d += " L{:.0f} {:.0f}".format(x, y)
    d += " L{:.0f} {:.0f}".format(pts[-1][0] + 160, pts[-1][1])
    body += ['<path d="{}" fill="none" stroke="{}" stroke-width="84" stroke-linecap="round" '
             'stroke-linejoin="round"/>'.format(d, PATH_EDGE),
             '<path d="{}" fill="none" stroke="{}" stroke-width="64" stroke-linecap="round" '
             'stroke-linejoin="round"/>'.format(d, PATH)]
    # Stepping stones on the path between lesson stones.
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if y0 == y1:
            for t in (0.38, 0.62):
                body.append('<ellipse cx="{:.0f}" cy="{:.0f}" rx="14" ry="9" fill="{}"/>'.format(
                    x0 + (x1 - x0) * t, y0 + 4, PATH_EDGE))
    body += extra
    return doc(W, H, body)


LESSONS = ("a o e i u v b p m f d l t n g k h j q x z c s zh ch sh r y w ai ei ui ao ou iu ie ve er an en in un "
           "vn ang eng ing ong zhi chi shi ri zi ci si yi wu yu ye yue yuan yin yun ying").split()
STONE_COLOURS = ["#FFB3BA", "#FFDFBA", "#FFFFBA", "#BAFFC9", "#BAE1FF", "#E0BAFF", "#FFC6E0"]


def lesson_stone(lesson, picture):
    """A lesson stone in its colour with its picture at the top; the letter is drawn over it as text."""
    colour = STONE_COLOURS[LESSONS.index(lesson) % 21 % 7]
    return doc(200, 200, [
        '<ellipse cx="100" cy="108" rx="96" ry="90" fill="{}"/>'.format(STONE_SHADE),
        '<ellipse cx="100" cy="98" rx="96" ry="90" fill="{}"/>'.format(colour),
        '<ellipse cx="100" cy="100" rx="80" ry="74" fill="#FFFFFF" fill-opacity="0.35"/>',
        emoji(picture, 58, 6, 84)])


def star_screen():
    body = ['<rect width="{}" height="{}" fill="#3F5FBF"/>'.format(W, H)]
    cx, cy = W / 2, H / 2
    colours = ["#5B7BE0", "#4A6AD0"]
    for i in range(16):
        a0, a1 = i * math.pi / 8, (i + 1) * math.pi / 8
        body.append('<path fill="{}" d="M{:.0f} {:.0f} L{:.0f} {:.0f} L{:.0f} {:.0f} Z"/>'.format(
            colours[i % 2], cx, cy, cx + math.cos(a0) * 2000, cy + math.sin(a0) * 2000, cx + math.cos(a1) * 2000,
            cy + math.sin(a1) * 2000))
    body.append('<circle cx="{}" cy="{}" r="360" fill="#FFF478" fill-opacity="0.25"/>'.format(cx, cy))
    for x, y, r in [(200, 160, 10), (1700, 220, 14), (320, 880, 12), (1600, 900, 9), (1000, 90, 8), (90, 540, 7),
                    (1820, 600, 11)]:
        body.append('<circle cx="{}" cy="{}" r="{}" fill="#FFF478"/>'.format(x, y, r))
    body += [emoji("glowing_star", 120, 300, 200), emoji("glowing_star", 1600, 380, 180), emoji("party", 180, 760, 190),
             emoji("party", 1560, 740, 190, flip=True)]
    return doc(W, H, body)


def star_box():
    """The star screen's box (1100 x 760): a trophy over the title, a picture over each count."""
    w, h = 1100, 760
    body = [
        '<rect x="7" y="21" width="1086" height="732" rx="56" fill="{}"/>'.format(CREAM_EDGE),
        '<rect x="7" y="7" width="1086" height="732" rx="56" fill="{}"/>'.format(CREAM_EDGE),
        '<rect x="21" y="21" width="1058" height="704" rx="44" fill="{}"/>'.format(CREAM),
        emoji("trophy", 60, 40, 150), emoji("trophy", 890, 40, 150)]
    for cx, pic in ((220, "star"), (550, "speaker"), (880, "thumbs_up")):
        body.append('<circle cx="{}" cy="320" r="140" fill="#FFE8A3"/>'.format(cx))
        body.append(emoji(pic, cx - 145, 224, 72))
    return doc(w, h, body)


def loading(guest=None):
    body = landscape(sun_at=(1700, 150), horizon=760)
    body += flowers([160, 420, 760, 1180, 1520, 1800], 960)
    if guest:
        body.append(emoji(guest, 1380, 700, 200))
    body += [emoji("tree", 40, 560, 260), emoji("tree", 1640, 580, 240), emoji("rabbit", 300, 800, 150),
             emoji("hedgehog", 1720, 870, 120), emoji("butterfly", 1300, 420, 90), emoji("bee", 560, 380, 80)]
    return doc(W, H, body)


def welcome():
    body = landscape()
    body += [emoji("tree", 20, 520, 300), emoji("tree", 1650, 500, 280)]
    body += flowers([120, 330, 600, 1350, 1620, 1840], 930)
    body += [emoji("rainbow", 40, 40, 260), emoji("mascot", 180, 420, 400), emoji("magician", 1360, 400, 420),
             emoji("duck", 560, 860, 150), emoji("goose", 1240, 840, 170, flip=True), emoji("chick", 700, 940, 100),
             emoji("butterfly", 1180, 300, 90), emoji("bird", 640, 120, 100)]
    return doc(W, H, body)


def settings_bg():
    body = sky()
    body += cloud(200, 120, 0.8) + cloud(1500, 90, 0.7)
    body += hills(W, 760, HILL_NEAR, 4, 40) + grass(W, 880)
    body += [emoji("books", 1700, 820, 160), emoji("palette", 40, 840, 150), emoji("pencil", 220, 880, 110)]
    return doc(W, H, body)


def timeout_bg():
    body = ['<rect width="{}" height="{}" fill="#2B3A55"/>'.format(W, H)]
    for x, y, r in [(160, 140, 6), (420, 80, 4), (1500, 120, 5), (1780, 300, 4), (300, 420, 3), (1650, 700, 5)]:
        body.append('<circle cx="{}" cy="{}" r="{}" fill="#FFF478"/>'.format(x, y, r))
    body += [emoji("moon", 1580, 60, 220), emoji("sleeping", 110, 760, 200), emoji("alarm_clock", 1620, 800, 200),
             hills(W, 1000, "#1F2B40", 4, 30)[0]]
    return doc(W, H, body)


def gate_box(w, h):
    """A parental gate's box: the panel with a lock in its corner."""
    return doc(w, h, [
        '<rect x="6" y="18" width="{}" height="{}" rx="44" fill="#D0D7E0"/>'.format(w - 12, h - 24),
        '<rect x="6" y="6" width="{}" height="{}" rx="44" fill="#D0D7E0"/>'.format(w - 12, h - 24),
        '<rect x="18" y="18" width="{}" height="{}" rx="34" fill="#FFFFFF"/>'.format(w - 36, h - 48),
        emoji("locked", 30, 26, 90), emoji("key", w - 120, h - 130, 80)])


# Score digits 0-9 (56 x 72), drawn as rounded strokes; they take the place of the built-in
# pictures of the same name (an SVG wins over a PNG under one path).
DIGITS_AT = "../../builtin/framwork/defen/number/"
LOADING_AT = "../../builtin/framwork/perfab/"
DIGITS = {
    "0": '<ellipse cx="28" cy="36" rx="16" ry="25" {s}/>',
    "1": '<path d="M18 20 L31 11 L31 62" {s}/>',
    "2": '<path d="M13 24 C13 6 45 6 43 26 C41 38 22 47 12 62 L45 62" {s}/>',
    "3": '<path d="M13 18 C22 4 46 8 42 24 C40 32 32 34 26 35 C50 36 46 64 26 63 C19 63 14 60 12 56" {s}/>',
    "4": '<path d="M37 62 L37 11 L10 46 L47 46" {s}/>',
    "5": '<path d="M43 11 L19 11 L16 33 C30 25 47 32 45 46 C43 64 21 66 12 57" {s}/>',
    "6": '<path d="M41 13 C21 9 12 29 13 45 C14 66 44 66 44 48 C44 32 20 30 14 44" {s}/>',
    "7": '<path d="M12 11 L45 11 L24 62" {s}/>',
    "8": '<circle cx="28" cy="23" r="12" {s}/><circle cx="28" cy="48" r="15" {s}/>',
    "9": '<path d="M42 28 C42 9 13 9 13 26 C14 41 40 42 42 28 C43 50 35 64 16 62" {s}/>',
}


def digit(d):
    under = 'fill="none" stroke="#FFFFFF" stroke-width="17" stroke-linecap="round" stroke-linejoin="round"'
    over = 'fill="none" stroke="#F76B1C" stroke-width="9" stroke-linecap="round" stroke-linejoin="round"'
    return doc(56, 72, [DIGITS[d].format(s=under), DIGITS[d].format(s=over)])


def scenes(letters):
    map_extra = [
        flowers([120, 1800], 1010) + [emoji("sun", 330, 14, 110)],
        flowers([960], 1030) + [emoji("rain", 330, 10, 120), emoji("rainbow", 1280, 150, 120)],
        [emoji("moon", 330, 14, 110), emoji("cloud", 1290, 150, 110)],
    ]
    out = {
        "sky": doc(W, H, sky() + cloud(260, 150, 1.0) + cloud(900, 110, 0.8) + cloud(1400, 240, 0.7)),
        "grass": doc(W, 360, ['<rect width="{}" height="360" fill="{}"/>'.format(W, GRASS)] +
                     ['<path fill="{}" d="M{} 40 l10 -26 l10 26 Z"/>'.format(GRASS_DARK, i) for i in range(20, W, 60)]),
        "hills": doc(W, 400, ['<path fill="{}" d="M0 400 L0 160 Q240 40 480 140 T960 120 T1440 150 T1920 110 '
                              'L1920 400 Z"/>'.format(HILL_FAR),
                              '<path fill="{}" d="M0 400 L0 260 Q320 160 640 240 T1280 230 T1920 250 L1920 400 Z"/>'
                              .format(HILL_NEAR)]),
        "welcome": welcome(),
        "loading": loading(),
        "settings": settings_bg(),
        "timeout": timeout_bg(),
        "star_screen": star_screen(),
        "star_box": star_box(),
        "gate_box": gate_box(1000, 700),
        "gate_box_time": gate_box(1000, 640),
        "button_round": button(100, 100, "#FFFFFF", "#C8C8C8"),
        "map1": map_panel("#C9EFA8", GRASS, map_extra[0]),
        "map2": map_panel("#BFE6F0", "#00A6ED", map_extra[1]),
        "map3": map_panel("#F5E1C0", "#FFB02E", map_extra[2]),
        # Neutral pieces, tinted by the colour of the object that shows them.
        "panel": rounded_panel(1000, 700, "#FFFFFF", "#D0D0D0", 48, 14),
        "panel_wide": rounded_panel(1800, 600, "#FFFFFF", "#D0D0D0", 48, 14),
        "button": button(480, 150, "#FFFFFF", "#C8C8C8"),
        "button_small": button(220, 100, "#FFFFFF", "#C8C8C8"),
        "goose_tapped": doc(128, 128, [emoji("goose", 8, 16, 112, flip=True), emoji("sparkles", 0, 0, 48),
                                       emoji("music", 84, 0, 44)]),
        "bee_flying": doc(128, 128, [emoji("bee", 16, 24, 96), emoji("sparkles", 0, 0, 44), emoji("sparkles", 88, 84, 40)]),
    }
    for lesson in LESSONS:
        out["stones/" + lesson] = lesson_stone(lesson, letters[lesson]["picture"].split("/")[-1])
    # The loading screen's pictures by the scene being loaded, and its chick.
    out[LOADING_AT + "dym_loading_bg/dym_loadingWelcome"] = loading()
    out[LOADING_AT + "dym_loading_bg/dym_loadingpinyin_map"] = loading("mascot")
    out[LOADING_AT + "dym_loading_bg/dym_loadinga"] = loading("aunt")
    out[LOADING_AT + "loading_img/loading_xiaoji"] = doc(128, 128, [emoji("chick", 0, 0, 128)])
    for d in DIGITS:
        out[DIGITS_AT + "defen" + d] = digit(d)
    return out


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--repo", default=os.path.dirname(os.path.dirname(here)))
    args = ap.parse_args()
    global EMOJI_DIR
    EMOJI_DIR = os.path.join(args.repo, "assets", "art", "emoji")
    with open(os.path.join(args.repo, "assets", "art", "manifest.json"), encoding="utf-8") as f:
        letters = json.load(f)["letters"]
    out = os.path.join(args.repo, "assets", "art", "scenes")
    all_scenes = scenes(letters)
    for name, text in all_scenes.items():
        path = os.path.join(out, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    print("draw_scenes: {} pictures drawn".format(len(all_scenes)))


if __name__ == "__main__":
    main()
