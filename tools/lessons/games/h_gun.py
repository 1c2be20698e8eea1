"""Lesson h's water gun (pinyin.shenmu.h17.qiang): once the mascot has asked, the child drags
the gun beside an insect and taps it; water shoots to the right and the insect it reaches falls
away when the shot ends. A shot at nothing is just water. The step moves on once no insect is
left.

Step members: "say" (the instruction, its last line also the re-prompt), "insects" (pictures,
two to four; default beetle, bug, ladybird).
"""
from . import catch_world as cw
from steps import Step

WORLD = True
HOME = (-5.2, -0.5)
SPOTS = [(-0.4, 1.2), (2.8, -2.6), (6.2, 0.4), (5.0, 2.6)]
SHOT = 0.75  # seconds of the water


def gun(ctx, i, step, path, next_path):
    """The gun: its muzzle 0.3 above its point; "water" flies right from it during the shot."""
    x, y = HOME
    water = {"name": "water", "active": False, "children": [
        cw.sprite("drop{}".format(k), ctx.picture("water", i), 0.6 + 0.45 * k, 0.3, 0.55, order=12) for k in range(4)]}
    shot = [{"path": "water", "property": "active", "mode": "constant", "keys": [[0, 1], [SHOT, 0]]},
            {"path": "ready", "property": "active", "mode": "constant", "keys": [[0, 0]]},
            cw.curve("water", "position.x", (0, -0.4), (SHOT, 0.8)),
            cw.curve("look", "rotation.z", (0, 0), (0.08, 10), (0.3, 0))]
    anim = cw.animator([
        cw.state("Chu", 1.6, loop=True, curves=[cw.curve("look", "rotation.z", (0, 0), (0.8, -3), (1.6, 0)),
                                                 {"path": "ready", "property": "active", "mode": "constant",
                                                  "keys": [[0, 1]]}]),
        cw.state("shot", SHOT, events=[(SHOT - 0.05, "DestroyChongzi"), (SHOT, "startTuoDong")], curves=shot)])
    anim["states"][1]["next"] = "Chu"
    anim["transitions"] = [{"from": "Chu", "to": "shot", "trigger": "dianji"}]
    # A drop at the muzzle while the gun can fire again.
    ready = cw.sprite("ready", ctx.picture("water", i), 0.75, 0.3, 0.3, order=11)
    return {"name": "qiang", "transform": {"position": [x, y, 0]}, "components": [
        {"type": "BoxCollider2D", "size": [2.0, 1.8]},
        {"type": "AudioSource", "clip": cw.SPRAY_SOUND, "playOnAwake": False},
        anim,
        {"type": "pinyin.shenmu.h17.qiang", "FgameObject": cw.ref(path), "TgameObject": cw.ref(next_path),
         "chongzi_All": cw.ref(path + "/chongzi_All")}],
        "children": [cw.sprite("look", ctx.picture("water_gun", i), 0, 0, 1.7, order=10, flip=True), water, ready,
                     cw.world_hint(ctx, step, 0.2, -1.3, path + "/qiang", left=True)]}


def build(ctx, i, step, name, next_path, first):
    path = name
    # The water's ray starts 0.3 above the gun's point and goes 2 to the right.
    pictures, insects, aims = cw.insects_and_aims(ctx, i, step, ["beetle", "bug", "ladybird"], SPOTS, (-1.9, -0.3))
    kids = [insects, aims, gun(ctx, i, step, path, next_path)]
    entering = ["qiang"] + ["chongzi_All/" + p for p in pictures]
    g = path + "/qiang"
    obj = cw.world_step(ctx, i, step, name, next_path, first, kids, g + "/hint", entering,
                        on_wait=[cw.call(g, "startTuoDong")])
    script = cw.waiting(ctx, g + "/hint") + ["expect visible " + g, "tap " + g, "until log 未捕捉到虫子 10"]
    for pic in pictures:
        script += ["until active {}/ready 5".format(g), "expect visible {}/chongzi_All/{}".format(path, pic),
                   "expect visible " + g,
                   # held longer than a tap: the gun only moves
                   "press " + g, "move {}/aims/aim_{}".format(path, pic), "move {}/aims/aim_{}".format(path, pic),
                   "release", "until active {}/ready 5".format(g), "expect visible " + g, "tap " + g,
                   "until log 捕捉到虫子：" + pic + " 10", "until log 虫子落下了：" + pic + " 10"]
    script.append("until active {} 30".format(next_path))
    return Step(name, path, obj, script, counts=(len(pictures), 0, len(pictures)))
