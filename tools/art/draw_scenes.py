#!/usr/bin/env python3
"""Draws the app's own flat SVG scenes into assets/art/scenes/: sky, grass, hills, panels, buttons,
lesson stones, the three map panels with the path between their stones, the loading and the star
screen backgrounds. Flat fills in the palette of the emoji pictures. Run from anywhere:

  tools/art/draw_scenes.py [--repo DIR]
"""
import argparse
import math
import os

W, H = 1920, 1080  # the reference screen the scenes are laid out on

SKY, SKY_LOW = "#8FD3F4", "#BDE8F7"
CLOUD, CLOUD_SHADE = "#FFFFFF", "#E1E8F0"
SUN, SUN_RING = "#FFC83D", "#FFB02E"
HILL_FAR, HILL_NEAR = "#A6E3A1", "#86D72F"
GRASS, GRASS_DARK = "#7ED321", "#44911B"
PATH, PATH_EDGE = "#F3D7A4", "#D3A86A"
CREAM, CREAM_EDGE, BROWN = "#FFF4D6", "#E8B86A", "#6D4534"
STONE, STONE_SHADE, STONE_TOP = "#E9E4DA", "#B9AFA0", "#FFFFFF"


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


def stone(fill=STONE, shade=STONE_SHADE):
    s = 200
    return doc(s, s, [
        '<ellipse cx="100" cy="112" rx="94" ry="86" fill="{}"/>'.format(shade),
        '<ellipse cx="100" cy="100" rx="94" ry="86" fill="{}"/>'.format(fill),
        '<ellipse cx="70" cy="52" rx="34" ry="14" fill="{}" fill-opacity="0.7"/>'.format(STONE_TOP)])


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
    return doc(W, H, body)


def loading():
    body = landscape(sun_at=(1700, 150), horizon=760)
    body += flowers([160, 420, 760, 1180, 1520, 1800], 960)
    return doc(W, H, body)


def welcome():
    body = landscape()
    body += flowers([120, 330, 600, 1350, 1620, 1840], 930)
    return doc(W, H, body)


def scenes():
    map_extra = [
        flowers([120, 1800], 1010),
        flowers([960], 1030),
        [],
    ]
    return {
        "sky": doc(W, H, sky() + cloud(260, 150, 1.0) + cloud(900, 110, 0.8) + cloud(1400, 240, 0.7)),
        "grass": doc(W, 360, ['<rect width="{}" height="360" fill="{}"/>'.format(W, GRASS)] +
                     ['<path fill="{}" d="M{} 40 l10 -26 l10 26 Z"/>'.format(GRASS_DARK, i) for i in range(20, W, 60)]),
        "hills": doc(W, 400, ['<path fill="{}" d="M0 400 L0 160 Q240 40 480 140 T960 120 T1440 150 T1920 110 '
                              'L1920 400 Z"/>'.format(HILL_FAR),
                              '<path fill="{}" d="M0 400 L0 260 Q320 160 640 240 T1280 230 T1920 250 L1920 400 Z"/>'
                              .format(HILL_NEAR)]),
        "welcome": welcome(),
        "loading": loading(),
        "star_screen": star_screen(),
        "map1": map_panel("#C9EFA8", GRASS, map_extra[0]),
        "map2": map_panel("#BFE6F0", "#00A6ED", map_extra[1]),
        "map3": map_panel("#F5E1C0", "#FFB02E", map_extra[2]),
        "panel": rounded_panel(1000, 700, CREAM, CREAM_EDGE, 48, 14),
        "panel_wide": rounded_panel(1800, 600, CREAM, CREAM_EDGE, 48, 14),
        "stone": stone(),
        "stone_played": stone("#FFE8A3", "#E8B86A"),
        "button_orange": button(480, 150, "#FFB02E", "#D9822B"),
        "button_green": button(480, 150, "#7ED321", "#44911B"),
        "button_blue": button(480, 150, "#00A6ED", "#0074BA"),
        "button_pink": button(480, 150, "#FF8DB0", "#D9597F"),
        "button_small": button(220, 100, "#8FD3F4", "#4FA3D0"),
    }


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--repo", default=os.path.dirname(os.path.dirname(here)))
    args = ap.parse_args()
    out = os.path.join(args.repo, "assets", "art", "scenes")
    os.makedirs(out, exist_ok=True)
    all_scenes = scenes()
    for name, text in all_scenes.items():
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
    print("draw_scenes: {} scenes into {}".format(len(all_scenes), out))


if __name__ == "__main__":
    main()
