"""Lesson p's hammer (pinyin.shenmu.p08.chuizi_chongzi): the child drags the hammer beside an
insect and taps it; the hammer swings down to the right and the insect it hits falls away. A tap
where no insect is under the head swings at nothing. The step moves on once no insect is left.

Step members: "say" (the instruction, its last line also the re-prompt), "insects" (pictures,
two to four; default bug, ant, beetle).
"""
from . import catch_world as cw
from steps import Step

WORLD = True
HOME = (-5.6, 0.4)                # the hammer's handle end, where it waits
SPOTS = [(-1.0, -2.7), (2.6, -3.3), (6.2, -2.6), (4.4, 1.6)]
SWING = 0.7                       # seconds of the swing; its end knocks


def hammer(ctx, i, step, path, next_path):
    """The hammer: its handle end is its point; "arm" turns for the swing, the head upper right."""
    x, y = HOME
    arm = {"name": "arm", "children": [cw.sprite("look", ctx.picture("hammer", i), 0.6, 0.6, 2.0, order=10,
                                                 flip=True)]}
    # raised, struck down to the right, held there for the knock
    swing = [cw.curve("arm", "rotation.z", (0, 0), (0.35, 30), (0.55, -75), (0.6, -68), (SWING, -72))]
    anim = cw.animator([cw.state("idle", 1.2, curves=[cw.curve("arm", "rotation.z", (0, 0), (0.6, 4), (1.2, 0))],
                                 loop=True),
                        cw.state("swing", SWING, events=[(SWING, "anmiBack")], curves=swing)],
                       parameters={"dianji": False})
    anim["transitions"] = [{"from": "idle", "to": "swing", "bool": "dianji", "value": True},
                           {"from": "swing", "to": "idle", "bool": "dianji", "value": False}]
    return {"name": "chuizi", "transform": {"position": [x, y, 0]}, "components": [
        {"type": "BoxCollider2D", "size": [2.4, 2.4], "offset": [0.6, 0.6]},
        {"type": "AudioSource", "clip": cw.TAP_SOUND, "playOnAwake": False},
        anim,
        {"type": "pinyin.shenmu.p08.chuizi_chongzi", "FgameObject": cw.ref(path), "TgameObject": cw.ref(next_path),
         "chongziAll": cw.ref(path + "/chongziAll")}],
        "children": [arm, cw.world_hint(ctx, step, -1.1, 0.1, path + "/chuizi")]}


def build(ctx, i, step, name, next_path, first):
    path = name
    # The rays start 0.9 to 0.5 below the handle end and go 2 to the right: the insect's middle
    # is hit from 1.2 to its left, 0.7 below.
    pictures, insects, aims = cw.insects_and_aims(ctx, i, step, ["bug", "ant", "beetle"], SPOTS, (-1.2, 0.7),
                                                  container="chongziAll")
    kids = [insects, aims, hammer(ctx, i, step, path, next_path)]
    entering = ["chuizi"] + ["chongziAll/" + p for p in pictures]
    h = path + "/chuizi"
    obj = cw.world_step(ctx, i, step, name, next_path, first, kids, h + "/hint", entering)
    script = cw.waiting(ctx, h + "/hint") + [
        # A tap where no insect is: the hammer swings at nothing.
        "expect visible " + h, "tap " + h, "until log 未捕捉到虫子 10"]
    for pic in pictures:
        script += ["expect visible {}/chongziAll/{}".format(path, pic), "expect visible " + h,
                   # held longer than a tap: the hammer only moves
                   "press " + h, "move {}/aims/aim_{}".format(path, pic), "move {}/aims/aim_{}".format(path, pic),
                   "release", "expect visible " + h, "tap " + h, "until log 捕捉到虫子：" + pic + " 10",
                   "until log 虫子落下了：" + pic + " 10"]
    script.append("until active {} 30".format(next_path))
    return Step(name, path, obj, script, counts=(0, 0, 0))
