"""What the world-space touch games of lessons q, x and w share: the step object with its drawn
scene as sprites, the mascot and the pointing hand on a canvas over it, the narration spoken by
the step's own voice, and the wait for the child.

World units are 100 px of the 1920 x 1080 screen, the origin at its centre."""
import steps
from vowel_common import call, canvas, full, ref

EMOJI_PX = 128     # an emoji sprite's size at scale 1, in pixels
MASCOT = (-780, -360, 300)


def sprite(name, picture, x, y, size_px, order=0, z=0, comps=(), children=(), look=True):
    """A picture in the world, size_px across. With look, the picture is the child "look" (so an
    Animator on the object can move it), the object holding the components."""
    scale = round(size_px / EMOJI_PX, 3)
    renderer = {"type": "SpriteRenderer", "sprite": picture, "sortingOrder": order}
    if not look:
        return {"name": name, "transform": {"position": [x, y, z], "scale": [scale, scale, 1]},
                "components": [renderer, *comps], "children": list(children)}
    return {"name": name, "transform": {"position": [x, y, z]}, "components": list(comps),
            "children": [{"name": "look", "transform": {"scale": [scale, scale, 1]}, "components": [renderer]},
                         *children]}


def scenery():
    """The drawn meadow behind a world step, named "scene" like the UI steps' backdrop."""
    def part(name, picture, y, order):
        return {"name": name, "transform": {"position": [0, y, 1]},
                "components": [{"type": "SpriteRenderer", "sprite": picture, "sortingOrder": order}]}
    return {"name": "scene", "children": [part("sky", "art/scenes/sky", 0, -102),
                                          part("hills", "art/scenes/hills", -2.4, -101),
                                          part("grass", "art/scenes/grass", -3.6, -100)]}


def overlay(hint_obj):
    """The canvas over the world: the mascot in her corner, the hand, the sparkles."""
    x, y, size = MASCOT
    return {"name": "ui", "rect": full(), "components": [canvas()], "children": [
        steps.mascot(x, y, size), hint_obj, steps.sparkles(0, 0)]}


def bob(path, lift, period):
    """An idle bob of a child picture: up by lift and back, looping."""
    return steps.state("idle", period, loop=True, curves=[
        steps.curve(path, "position.y", (0, 0), (period / 2, lift), (period, 0))])


def said(ctx, index, path, lines, start=0.3):
    """The lines spoken one after another by the step's own voice (its root's AudioSource), the
    mascot talking; returns (tracks, end)."""
    tracks, t = [], start
    for line in lines:
        n = ctx.seconds(line, index)
        tracks += [{"type": "audio", "target": ref(path), "start": round(t, 3), "clip": ctx.clip(line)},
                   steps.talk(path + "/ui", t, n)]
        t += n + steps.GAP
    return tracks, t


def world_step(name, first, duration, signals, tracks, children, next_path, ui):
    path = name
    obj = {"name": name, "components": [
        {"type": "Timeline", "duration": round(duration, 3), "playOnAwake": True,
         "signals": [{"time": round(t, 3), "calls": cs} for t, cs in sorted(signals, key=lambda s: s[0])],
         "tracks": tracks},
        {"type": "_Timeline", "TgameObject": ref(next_path), "FgameObject": ref(path)},
        {"type": "AudioSource", "playOnAwake": False}],
        "children": [scenery(), *children, ui]}
    if not first:
        obj["active"] = False
    return obj


def wait_calls(path, extra=()):
    """At the wait: the timeline pauses, the hand shows, the game is allowed."""
    return [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", ref(path + "/ui/hint")), *extra]


def praise_after(ctx, index, path, stop, praise):
    """Once the game plays the timeline on from stop: the hand goes, the mascot cheers, the praise
    is said and the step moves on. Returns (signals, tracks, end)."""
    after = stop + 0.05
    tracks, end = said(ctx, index, path, praise, start=after + 0.2)
    signals = [(after, [call(path, "gameObjectSetAciveFalse", ref(path + "/ui/hint"))]),
               (end, [call(path, "GameObjectNext")])]
    return signals, steps.cheer(path + "/ui", after) + tracks, end


def hand_near(x, y, ask_clip, target_path):
    """The pointing hand below and left of a world point (so the point itself stays uncovered)."""
    return steps.hint(round(x * 100 - 130), round(y * 100 - 150), ask_clip, target_path)
