"""Not a game: the pieces the world-space games of lessons g, k and d share. A step in world units
at the scene's root: the drawn meadow behind, the things to touch as pictures with colliders, and
a canvas above with the mascot, her voice, the sparkles and the pointing hands.

World units are 100 px; the view is 19.2 x 10.8 around the origin; a UI point is 100 x a world one.
A picture of 128 px at scale 1 is 1.28 units wide.
"""
import steps
from steps import GAP, cheer, curve, enter, hint, said, sparkles, sway
from vowel_common import animator, call, canvas, ref, state
from games.world import backdrop, sprite  # noqa: F401 (the games take them from here)

TAP_SOUND = "framwork/Sound_effect/pinyin_tap"
CHIME = "framwork/Sound_effect/pinyin_chime"
PICTURE_PX = 128


def thing(name, picture, x, y, px, comps=(), collider=None, root_scale=1.0, order=5, extra=()):
    """Something to touch: the root (at root_scale, with its collider and scripts) holds "pop"
    (what enters, scale 1) holding "pic", the picture px pixels wide."""
    pic = sprite("pic", picture, scale=round(px / PICTURE_PX / root_scale, 3), order=order)
    pop = {"name": "pop", "transform": {"position": [0, 0, 0]}, "children": [pic, *extra]}
    c = list(comps)
    if collider:
        c.insert(0, collider)
    return {"name": name, "transform": {"position": [x, y, 0], "scale": [root_scale, root_scale, 1]},
            "components": c, "children": [pop]}


def box(size, trigger=False):
    c = {"type": "BoxCollider2D", "size": [size, size]}
    if trigger:
        c["isTrigger"] = True
    return c


def ui_px(x, y):
    return round(x * 100), round(y * 100)


def overlay(ctx, hints, extra=(), mascot_at=(-780, -330, 300)):
    """The canvas above the world: the mascot, her voice, the sparkles and the hands
    (hints: [(name, x_px, y_px, ask line, pulse path)]), shown while the step waits."""
    kids = [steps.mascot(*mascot_at)]
    for name, x, y, line, pulse in hints:
        h = hint(x, y, ctx.clip(line), pulse)
        h["name"] = name
        kids.append(h)
    kids += [sparkles(0, 0), *extra, steps.voice()]
    return {"name": "ui", "rect": steps.full(), "components": [canvas(1)], "children": kids}


def say_lines(ctx, path, i, lines, start):
    """Tracks speaking lines from start, the mascot talking; returns (tracks, end)."""
    return said(ctx, path + "/ui", i, lines, start=start)


def praise(ctx, path, i, lines, at, sparkle_at=None):
    """The mascot cheers at `at` (sparkles moved to sparkle_at, UI px) and says the lines."""
    tracks = cheer(path + "/ui", at)
    if sparkle_at:
        tracks.append(steps.anim_track(path + "/ui/sparkles", at, 0.05, [
            curve("", "position.x", (0, sparkle_at[0]), (0.05, sparkle_at[0])),
            curve("", "position.y", (0, sparkle_at[1]), (0.05, sparkle_at[1]))]))
    more, end = say_lines(ctx, path, i, lines, at + 0.2)
    return tracks + more, end


def world_step(name, first, duration, signals, tracks, kids, ui, next_path, comps=()):
    obj = {"name": name, "components": [
        {"type": "Timeline", "duration": round(duration, 3), "playOnAwake": True,
         "signals": [{"time": round(t, 3), "calls": cs} for t, cs in sorted(signals, key=lambda s: s[0])],
         "tracks": tracks},
        {"type": "_Timeline", "TgameObject": ref(next_path), "FgameObject": ref(name)}, *comps],
        "children": [backdrop(), *kids, ui]}
    if not first:
        obj["active"] = False
    return obj


def wiggle(period=1.6, degrees=6):
    return animator([state("wiggle", period, curves=sway(period, degrees), loop=True)])


def show(path, target):
    return call(path, "gameObjectSetAciveTrue", ref(target))


def hide(path, target):
    return call(path, "gameObjectSetAciveFalse", ref(target))


__all__ = ["GAP", "TAP_SOUND", "CHIME", "sprite", "backdrop", "thing", "box", "ui_px", "overlay", "say_lines",
           "praise", "world_step", "wiggle", "show", "hide", "curve", "enter", "animator", "state", "call", "ref"]
