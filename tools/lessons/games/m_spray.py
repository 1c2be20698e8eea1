"""Lesson m's insect spray (pinyin.shenmu.m09.shachongji): the child drags the spray below an
insect and taps it; a cloud puffs up and to the right and the insect it reaches falls away. A
puff at nothing is just a puff. The spray stays where it is let go; the step moves on once no
insect is left.

Step members: "say" (the instruction, its last line also the re-prompt), "insects" (pictures,
two to four; default mosquito, fly, ladybird).
"""
from . import catch_world as cw
from steps import Step

WORLD = True
HOME = (-5.4, -2.6)
SPOTS = [(-0.6, 1.0), (2.8, -0.6), (6.0, 1.6), (4.6, -2.8)]
PUFF = 0.7  # seconds of the cloud


def spray(ctx, i, step, path, next_path):
    """The spray: its first child ("look") carries the picture, the cloud and the animation."""
    x, y = HOME
    cloud = cw.sprite("cloud", ctx.picture("cloud", i), 1.3, 0.95, 0.6, order=12, color="#B9F6CA", active=False)
    puff = [{"path": "cloud", "property": "active", "mode": "constant", "keys": [[0, 1], [PUFF, 0]]},
            cw.curve("cloud", "position.x", (0, 0.7), (PUFF, 2.0)),
            cw.curve("cloud", "position.y", (0, 0.9), (PUFF, 1.0)),
            cw.curve("cloud", "scale.x", (0, 0.6), (PUFF * 0.6, 1.8), (PUFF, 2.0)),
            cw.curve("cloud", "scale.y", (0, 0.6), (PUFF * 0.6, 1.8), (PUFF, 2.0)),
            cw.curve("cloud", "alpha", (0, 1), (PUFF * 0.7, 0.95), (PUFF, 0)),
            cw.curve("can", "rotation.z", (0, 0), (0.1, -8), (0.3, 0))]
    # A glint at the nozzle while the spray can puff again.
    ready = cw.sprite("ready", ctx.picture("sparkles", i), 0.55, 1.0, 0.45, order=11)
    puff.append({"path": "ready", "property": "active", "mode": "constant", "keys": [[0, 0]]})
    anim = cw.animator([cw.state("m_penwu1", 1.4, loop=True, curves=[
        cw.curve("can", "position.y", (0, 0), (0.7, 0.08), (1.4, 0)),
        {"path": "ready", "property": "active", "mode": "constant", "keys": [[0, 1]]}]),
        cw.state("m_penwu2", PUFF, curves=puff)])
    anim["states"][1]["next"] = "m_penwu1"
    anim["transitions"] = [{"from": "m_penwu1", "to": "m_penwu2", "trigger": "click"}]
    look = {"name": "look", "components": [anim], "children": [
        cw.sprite("can", ctx.picture("spray", i), 0, 0, 1.7, order=10), cloud, ready]}
    return {"name": "shachongji", "transform": {"position": [x, y, 0]}, "components": [
        {"type": "BoxCollider2D", "size": [1.8, 2.0]},
        {"type": "AudioSource", "clip": cw.SPRAY_SOUND, "playOnAwake": False},
        {"type": "pinyin.shenmu.m09.shachongji", "FgameObject": cw.ref(path), "TgameObject": cw.ref(next_path),
         "chongzi_All": cw.ref(path + "/chongzi_All")}],
        "children": [look, cw.world_hint(ctx, step, 1.5, -0.2, path + "/shachongji", left=True)]}


def build(ctx, i, step, name, next_path, first):
    path = name
    # The cloud's ray starts 0.4 right of and 0.9 above the spray and goes 1.8 to the right.
    pictures, insects, aims = cw.insects_and_aims(ctx, i, step, ["mosquito", "fly", "ladybird"], SPOTS, (-1.3, -0.9))
    kids = [insects, aims, spray(ctx, i, step, path, next_path)]
    entering = ["shachongji"] + ["chongzi_All/" + p for p in pictures]
    s = path + "/shachongji"
    obj = cw.world_step(ctx, i, step, name, next_path, first, kids, s + "/hint", entering)
    script = cw.waiting(ctx, s + "/hint") + ["expect visible " + s, "tap " + s, "until log 未捕捉到虫子 10"]
    for pic in pictures:
        script += ["until active {}/look/ready 5".format(s), "expect visible {}/chongzi_All/{}".format(path, pic),
                   "expect visible " + s,
                   # held longer than a tap: the spray only moves
                   "press " + s, "move {}/aims/aim_{}".format(path, pic), "move {}/aims/aim_{}".format(path, pic),
                   "release", "until active {}/look/ready 5".format(s), "expect visible " + s, "tap " + s, "until log 捕捉到虫子：" + pic + " 10",
                   "until log 虫子落下了：" + pic + " 10"]
    script.append("until active {} 30".format(next_path))
    return Step(name, path, obj, script, counts=(len(pictures), 0, len(pictures)))
