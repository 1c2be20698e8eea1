"""Lesson k's frog game: a tapped insect is eaten by the frog, whose tongue reaches out to it and
brings it back (pinyin.shenmu.k16: kMain on the step, sm_k_qingwa the frog, sm_k_chongzi the
insects). When no insect is left the lesson moves on."""
import math

import steps
from games.gkd_world import (animator, box, call, curve, enter, overlay, ref, say_lines, show, sprite, state, thing,
                       world_step)

WORLD = True
G = "pinyin.shenmu.k16."
FROG = (-5.6, -1.9)
MOUTH = (1.0, 0.5)                     # from the frog's position
INSECTS = [("chongzi1", "bug", 0.2, -1.6), ("chongzi2", "ladybird", 2.8, 1.6), ("chongzi3", "beetle", 5.8, -0.9)]
OUT, HOLD, BACK = 0.35, 0.1, 0.45      # the tongue's way out, its grip, the way back
TONGUE = "#F06292"
TONGUE_PX = 100                         # the round picture the tongue is drawn with


def eat_state(k, x, y):
    """The tongue reaching the insect at (x, y) (world) and coming back; Idlet at the end."""
    mx, my = FROG[0] + MOUTH[0], FROG[1] + MOUTH[1]
    dx, dy = x - mx, y - my
    reach = math.hypot(dx, dy)
    angle = math.degrees(math.atan2(dy, dx))
    a, b, c = OUT, OUT + HOLD, OUT + HOLD + BACK
    lx, ly = MOUTH[0] + dx, MOUTH[1] + dy
    curves = [curve("bar", "rotation.z", (0, angle), (c, angle)),
              curve("bar", "scale.x", (0, 0.01), (a, reach), (b, reach), (c, 0.01)),
              curve("shetou", "position.x", (0, MOUTH[0]), (a, lx), (b, lx), (c, MOUTH[0])),
              curve("shetou", "position.y", (0, MOUTH[1]), (a, ly), (b, ly), (c, MOUTH[1])),
              curve("body", "scale.y", (0, 3.2), (a, 3.0), (c, 3.2))]
    for cv in curves:
        cv["mode"] = "linear"
    chi = "chi{}".format(k)
    s = state("eat{}".format(k), c + 0.05, curves=curves)
    s["events"] = [{"time": c, "method": "Idlet", "arg": chi}]
    return s, chi


def frog(ctx, i, path, next_path):
    eats = [eat_state(k + 1, x, y) for k, (_, _, x, y) in enumerate(INSECTS)]
    idle = [curve("body", "scale.y", (0, 3.2), (0.8, 3.35), (1.6, 3.2))]
    a = animator([state("idle", 1.6, curves=idle, loop=True), *[s for s, _ in eats]],
                 parameters={"idle": True, **{chi: False for _, chi in eats}})
    a["transitions"] = [t for k, (_, chi) in enumerate(eats) for t in (
        {"from": "idle", "to": "eat{}".format(k + 1), "bool": chi, "value": True},
        {"from": "eat{}".format(k + 1), "to": "idle", "bool": "idle", "value": True})]
    bar = {"name": "bar", "transform": {"position": [MOUTH[0], MOUTH[1], 0], "scale": [0.01, 1, 1]}, "children": [
        {"name": "pink", "transform": {"position": [0.5, 0, 0], "scale": [1.0 / (TONGUE_PX / 100), 0.28, 1]},
         "components": [{"type": "SpriteRenderer", "sprite": "art/scenes/button_round", "color": TONGUE,
                         "sortingOrder": 8}]}]}
    tip = {"name": "shetou", "transform": {"position": [MOUTH[0], MOUTH[1], 0]}, "components": [
        {"type": "SpriteRenderer", "sprite": "art/scenes/button_round", "color": TONGUE, "sortingOrder": 9},
        {"type": "CircleCollider2D", "radius": 0.25, "isTrigger": True}]}
    tip["transform"]["scale"] = [0.5, 0.5, 1]
    tip["components"][1]["radius"] = 0.5
    body = sprite("body", ctx.picture("frog", i), 0, 0, 3.2, order=6)
    return {"name": "qingwa", "transform": {"position": [FROG[0], FROG[1], 0]}, "components": [
        a, {"type": G + "sm_k_qingwa", "shetou": ref(path + "/qingwa/shetou"), "chongzi_All": ref(path + "/chongzi_All"),
            "FgameObject": ref(path), "TgameObject": ref(next_path), "anim": ref(path + "/qingwa")}],
        "children": [body, bar, tip]}


def build(ctx, i, step, name, next_path, first):
    path = name
    lines = steps.lines_of(step, "say")
    if not lines:
        ctx.lesson.fail('the frog game says what to do: "say"', step=i)
    bugs = []
    for n, picture, x, y in INSECTS:
        b = thing(n, ctx.picture(picture, i), x, y, 210, collider=box(1.8), comps=[
            {"type": G + "sm_k_chongzi", "chi": "chi{}".format(len(bugs) + 1), "qingwa": ref(path + "/qingwa")},
            {"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_tap", "playOnAwake": False}])
        b["children"][0]["components"] = [animator([state("wiggle", 1.4, curves=steps.sway(1.4, 10), loop=True)])]
        bugs.append(b)
    container = {"name": "chongzi_All", "children": bugs}
    tracks, stop = say_lines(ctx, path, i, lines, 0.3)
    tracks += [enter(path + "/chongzi_All/{}/pop".format(n), 0.2 + 0.2 * k) for k, (n, _, _, _) in enumerate(INSECTS)]
    x2, y2 = INSECTS[1][2] * 100, INSECTS[1][3] * 100
    ui = overlay(ctx, [("hint", x2 - 250, y2 - 180, lines[-1], path + "/chongzi_All")], mascot_at=(-780, 180, 280))
    signals = [(stop, [call(path, "TimelineStop"), show(path, path + "/ui/hint"), call(path + "/qingwa", "Startdianji")])]
    obj = world_step(name, first, stop + 0.2, signals, tracks, [frog(ctx, i, path, next_path), container], ui,
                     next_path, comps=[{"type": G + "kMain"}])
    script = ["until active {}/ui/hint 120".format(path)] + steps.idle_check(ctx, path + "/ui")
    for n, _, _, _ in INSECTS:
        script += ["expect visible {}/chongzi_All/{}".format(path, n), "tap {}/chongzi_All/{}".format(path, n),
                   "until log 吃掉了{} 10".format(n)]
    script.append("until active {} 10".format(next_path))
    return steps.Step(name, path, obj, script, counts=(len(INSECTS), 0, len(INSECTS)))
