"""What the catching games of the initials share: a step in world units at the scene's root with
the drawn meadow behind, the mascot and her voice on a canvas above, a pointing hand that goes
along with what it points at, insects on the layer "chongzi" that wiggle while they wait, and the
narration that asks first.

World units are 100 px; the view is 19.2 x 10.8 around the origin, so a UI point is 100 x a world one.
"""
import steps
from steps import curve, enter, idle_check, said, sway
from vowel_common import animator, call, canvas, prompt_components, ref, state
from games.world import backdrop, sprite  # noqa: F401 (the games take them from here)

TAP_SOUND = "framwork/Sound_effect/pinyin_tap"
SPRAY_SOUND = "framwork/Sound_effect/pinyin_page"   # a soft hiss
INSECT_SIZE = 1.4       # an insect's collider, world units (its picture is 1.5 x 128 px = 192 px)
INSECT_SCALE = 1.5


def insect(ctx, i, name, picture, x, y, comps=()):
    """An insect on the layer "chongzi": its picture wiggles; the root falls when it is caught."""
    look = sprite("look", ctx.picture(picture, i), scale=INSECT_SCALE, order=5)
    look["components"].append(animator([state("wiggle", 1.6, curves=sway(1.6, 8), loop=True)]))
    return {"name": name, "transform": {"position": [x, y, 0]}, "components": [
        {"type": "BoxCollider2D", "size": [INSECT_SIZE, INSECT_SIZE], "layer": "chongzi"}, *comps],
        "children": [look]}


def aim(name, x, y):
    """An empty point: where the play-through puts the tool for an insect."""
    return {"name": name, "transform": {"position": [round(x, 3), round(y, 3), 0]}}


def insects_and_aims(ctx, i, step, default, spots, offset, container="chongzi_All"):
    """The step's insects ("insects", two to as many as there are spots) at their spots, and for
    each the point `offset` from it where the tool stands to reach it. Returns (pictures, the
    insect container, the aims)."""
    pictures = step.get("insects", default)
    if not 2 <= len(pictures) <= len(spots):
        ctx.lesson.fail('"insects": two to {} insect pictures'.format(len(spots)), step=i)
    insects, aims = [], []
    for pic, (x, y) in zip(pictures, spots):
        insects.append(insect(ctx, i, pic, pic, x, y))
        aims.append(aim("aim_" + pic, x + offset[0], y + offset[1]))
    return pictures, {"name": container, "children": insects}, {"name": "aims", "children": aims}


def overlay():
    """The canvas above the world: the mascot and her voice, in UI pixels."""
    return {"name": "ui", "rect": steps.full(), "components": [canvas(1)], "children": [
        steps.mascot(-780, -330, 300), steps.voice()]}


def world_hint(ctx, step, x, y, pulse_path, left=False, down=False):
    """The pointing hand in the world, put under what it points at so that it goes along: shown
    once the step waits; while it shows, the instruction (the last "say" line) is said again
    after a quiet spell, pulse_path pulsing. It points right, left or down."""
    ask = ctx.clip(steps.lines_of(step, "say")[-1])
    hand = sprite("hint", "art/emoji/pointer", x, y, 1.1, order=20, flip=left, active=False)
    if down:
        hand["transform"]["rotation"] = [0, 0, -90]
    axis, at, d = ("position.y", y, -0.25) if down else ("position.x", x, -0.25 if left else 0.25)
    hand["components"] += [animator([state("point", 0.8, loop=True, curves=[
        curve("", axis, (0, at), (0.4, at + d), (0.8, at))])]), *prompt_components(ask, pulse_path)]
    return hand


def world_step(ctx, i, step, name, next_path, first, kids, hint_path, entering, on_wait=()):
    """The step object: the lines asked (the mascot talking), the things entering while she
    talks, then the pointing hand (at hint_path, a world_hint) and whatever the game enables
    (on_wait calls)."""
    path = name
    lines = steps.lines_of(step, "say")
    if not lines:
        ctx.lesson.fail('a catching game says what to do: "say"', step=i)
    tracks, stop = said(ctx, path + "/ui", i, lines)
    for k, target in enumerate(entering):
        tracks.append(enter(path + "/" + target, 0.1 + 0.15 * k))
    signals = [(stop, [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", ref(hint_path)),
                       *on_wait])]
    obj = {"name": name, "components": [
        {"type": "Timeline", "duration": round(stop + 0.2, 3), "playOnAwake": True,
         "signals": [{"time": round(t, 3), "calls": cs} for t, cs in signals], "tracks": tracks},
        {"type": "_Timeline", "TgameObject": ref(next_path), "FgameObject": ref(path)}],
        "children": [backdrop(), *kids, overlay()]}
    if not first:
        obj["active"] = False
    return obj


def waiting(ctx, hint_path):
    """Script lines: the step has asked and waits with the hand shown."""
    return ["until active {} 120".format(hint_path)] + idle_check(ctx, hint_path[:-len("/hint")])


__all__ = ["curve", "sprite", "backdrop", "insect", "aim", "overlay", "world_hint", "world_step", "waiting",
           "animator", "state", "call", "ref"]
