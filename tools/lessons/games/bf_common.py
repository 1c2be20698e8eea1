"""What the world-space games of lessons b and f share: a drawn scene of sprites, the overlay
holding the mascot, the title and the step's voice, world sprites, and their entering motion.

World units are 100 reference pixels; the view spans x -9.6..9.6 and y -5.4..5.4. The overlay
draws over the world, so the mascot and the title keep to the corners and the top.
"""
import steps
from vowel_common import animator, canvas, full, ref, state, text

EMOJI = 1.28  # world units an emoji picture spans at scale 1
RUNNER = 1.7  # the bar's runner: 218 px
GOAL = 2.0    # the bar's end: 256 px


def sprite(name, picture, x, y, scale=1.0, order=0, comps=(), active=True, children=(), z=0):
    o = {"name": name, "transform": {"position": [round(x, 3), round(y, 3), z], "scale": [scale, scale, 1]},
         "components": [{"type": "SpriteRenderer", "sprite": picture, "sortingOrder": order}, *comps]}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


def scenery():
    """Sky, far hills and near grass behind everything."""
    return {"name": "scene", "children": [
        sprite("sky", "art/scenes/sky", 0, 0, order=-100, z=1),
        sprite("hills", "art/scenes/hills", 0, -2.4 - 0.6, order=-99, z=1),
        sprite("grass", "art/scenes/grass", 0, -3.6, order=-98, z=1)]}


def overlay(title, extra=()):
    """The overlay: the mascot in the lower left corner, the title on top, the step's voice."""
    return {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": [
        steps.mascot(-790, -370, 280),
        text("title", title, 0, 455, 1400, 130, 76, steps.COLORS["ink"]),
        *extra,
        steps.sparkles(-790, -250),
        steps.voice()]}


def world_enter(target, start, scale):
    """A world element pops in to its scale."""
    keys = ((0, 0.3 * scale), (steps.ENTER * 0.7, 1.08 * scale), (steps.ENTER, scale))
    return steps.anim_track(target, start, steps.ENTER, [steps.curve("", p, *keys) for p in ("scale.x", "scale.y")])


def wiggle(degrees=8, period=0.8, loop_name="crawl"):
    """A crawling insect's wiggle (rotation only: code moves and scales it)."""
    return animator([state(loop_name, period, loop=True, curves=[steps.curve(
        "", "rotation.z", (0, 0), (period / 4, degrees), (3 * period / 4, -degrees), (period, 0))])])


def pulse_state(name, period, scale, amount, axis=("scale.x", "scale.y"), loop=True, events=()):
    """Scale pulsing on the axes named; the other axis is held at scale (a clip writes both)."""
    curves = [steps.curve("", p, (0, scale), (period / 2, scale * (1 + amount)), (period, scale)) for p in axis]
    curves += [steps.curve("", p, (0, scale), (period, scale)) for p in ("scale.x", "scale.y") if p not in axis]
    return state(name, period, loop=loop, events=events, curves=curves)


def hand(x, y, ask_clip, target_path, active=False, scale=1.1):
    """The pointing hand as a world sprite (the overlay would cover the world), bobbing beside
    what to touch, with the idle re-prompt while it shows."""
    o = sprite("hint", "art/emoji/pointer", x, y, scale, order=30, active=active, comps=[
        animator([state("point", 0.8, loop=True, curves=[steps.curve("", "position.y", (0, y), (0.4, y + 0.3 / scale),
                                                                      (0.8, y))])]),
        *steps.prompt_components(ask_clip, target_path)])
    return o


def bird_at_home(x, y, scale):
    """The bird resting at home, bobbing."""
    return sprite("bird", "art/emoji/bird", x, y, scale, order=10, comps=[
        animator([pulse_state("idle", 1.2, scale, 0.06)])])


def world_step(name, first, timeline, next_path, children):
    comps = [timeline, {"type": "_Timeline", "TgameObject": ref(next_path), "FgameObject": ref(name)}]
    obj = {"name": name, "components": comps, "children": [scenery(), *children]}
    if not first:
        obj["active"] = False
    return obj


def timeline(duration, signals, tracks, play=True):
    return {"type": "Timeline", "duration": round(duration, 3), "playOnAwake": play,
            "signals": [{"time": round(t, 3), "calls": cs} for t, cs in sorted(signals, key=lambda s: s[0])],
            "tracks": tracks}


def track_bar(left, right, y, marks, runner, goal):
    """The three-stage bar: a road from left to right, a star at each third, the runner (the
    moving mask) at the left and the goal (the bar's end) at the right."""
    third = (right - left) / 3
    road = sprite("road", "art/scenes/button_round", (left + right) / 2, y, order=1)
    road["transform"]["scale"] = [round((right - left) + 0.6, 3), 0.4, 1]
    road["components"][0]["color"] = "#FFE9A8"
    stars = [sprite("star{}".format(k + 1), "art/emoji/star", left + third * (k + 1), y, 0.7, order=2)
             for k in range(marks)]
    return [road, *stars,
            # The goal pops in and then bobs the whole time, so the world is never still under the
            # overlay's moving mascot.
            sprite("JinDuTiao", goal, right, y + 0.9, GOAL, order=3, comps=[animator([
                dict(state("enter", 0.35, curves=[steps.curve("", p, (0, 0.3 * GOAL), (0.25, 1.1 * GOAL), (0.35, GOAL))
                                                  for p in ("scale.x", "scale.y")]), next="idle"),
                pulse_state("idle", 1.4, GOAL, 0.05)])]),
            sprite("Mask", runner, left, y + 0.85, RUNNER, order=5)]
