#!/usr/bin/env python3
"""Draws the app's plain UI pictures (no outside tools): the loading backgrounds and the map's
rabbit pointer. Run from the repository root; writes into assets/builtin."""
import math
import struct
import zlib

ROOT = "assets/builtin/framwork/"


def write_png(path, w, h, pixel):
    """pixel(x, y) -> (r, g, b, a) with 0..255 ints."""
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            row.extend(pixel(x, y))
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(len(a)))


def inside_polygon(px, py, pts):
    inside = False
    for i in range(len(pts)):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % len(pts)]
        if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
            inside = not inside
    return inside


def pointer():
    # A thick arrow pointing down, 4x4 samples a pixel for smooth edges.
    size = 96
    pts = [(48, 90), (12, 46), (32, 46), (32, 6), (64, 6), (64, 46), (84, 46)]
    fill, edge = (255, 138, 61), (184, 90, 30)

    def px(x, y):
        hits = 0
        border = 0
        for sy in range(4):
            for sx in range(4):
                fx, fy = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                if inside_polygon(fx, fy, pts):
                    hits += 1
                    near = any(not inside_polygon(fx + dx, fy + dy, pts) for dx, dy in ((4, 0), (-4, 0), (0, 4), (0, -4)))
                    border += near
        if not hits:
            return (0, 0, 0, 0)
        c = mix(fill, edge, border / hits)
        return c + (round(255 * hits / 16),)

    write_png(ROOT + "pinyin_map/pinyin_1map/xtzPointer.png", size, size, px)


def background(path, sky_top, sky_bottom, hill_near, hill_far, sun):
    w, h = 1280, 720

    def px(x, y):
        t = y / (h - 1)
        c = mix(sky_top, sky_bottom, t)
        # The sun, upper right, with a soft rim.
        d = math.hypot(x - 1040, y - 150)
        if d < 90:
            c = mix(c, sun, min(1.0, (90 - d) / 3))
        far = 520 - 60 * math.sin(x / 210.0 + 1.2) - 25 * math.sin(x / 77.0)
        near = 600 - 45 * math.sin(x / 260.0 + 0.3) - 15 * math.sin(x / 53.0 + 2)
        if y > far:
            c = mix(c, hill_far, min(1.0, y - far))
        if y > near:
            c = mix(c, hill_near, min(1.0, y - near))
        return c + (255,)

    write_png(path, w, h, px)


if __name__ == "__main__":
    pointer()
    bg = ROOT + "perfab/dym_loading_bg/dym_loading"
    background(bg + "a.png", (126, 200, 242), (222, 243, 252), (120, 190, 80), (168, 214, 120), (255, 214, 90))
    # Switches to the map and to the welcome scene, the most frequent ones.
    background(bg + "pinyin_map.png", (255, 214, 150), (255, 240, 214), (110, 180, 90), (160, 210, 120),
               (255, 160, 80))
    background(bg + "Welcome.png", (170, 160, 240), (232, 228, 252), (120, 196, 120), (176, 222, 150),
               (255, 236, 140))
