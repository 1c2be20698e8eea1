"""Lesson j's chick (pinyin.shenmu.j18.ji and .chongzi): the child taps an insect; while the
chick stands ready it hops over, pecks, and the insect falls away; then it hops home. Taps while
it is away change nothing. The step moves on once no insect is left.

Step members: "say" (the instruction, its last line also the re-prompt), "insects" (pictures,
two to four; default bug, ant, ladybird).
"""
from . import catch_world as cw
from steps import Step

WORLD = True
HOME = (-4.5, -2.6)
SPOTS = [(-1.2, -2.9), (2.2, -1.9), (5.6, -3.0), (6.8, -0.6)]
HOP = 0.5    # seconds to hop over, and again back
PECK = 0.4


def chick(ctx, i, path, next_path, insects):
    x, y = HOME
    states = [cw.state("xiaoji_6", 1.2, loop=True, curves=[
        cw.curve("look", "rotation.z", (0, 0), (0.3, 5), (0.9, -5), (1.2, 0))])]
    transitions = []
    for name, (ix, iy) in insects:
        tx, ty = ix - 1.3, iy + 0.1   # beside the insect, facing it
        t1, t2, t3 = HOP, HOP + PECK, 2 * HOP + PECK
        s = cw.state("peck_" + name, t3, events=[(t1 + 0.25, "DestroyChongzi")], curves=[
            cw.curve("", "position.x", (0, x), (t1, tx), (t2, tx), (t3, x)),
            cw.curve("", "position.y", (0, y), (t1 / 2, max(y, ty) + 1.2), (t1, ty), (t2, ty),
                     (t2 + HOP / 2, max(y, ty) + 1.2), (t3, y)),
            cw.curve("look", "rotation.z", (0, 0), (t1, 0), (t1 + 0.15, -30), (t1 + 0.3, 0), (t3, 0))])
        s["next"] = "xiaoji_6"
        states.append(s)
        transitions.append({"from": "xiaoji_6", "to": "peck_" + name, "trigger": name})
    anim = cw.animator(states)
    anim["transitions"] = transitions
    return {"name": "ji", "transform": {"position": [x, y, 0]}, "components": [
        {"type": "AudioSource", "clip": cw.TAP_SOUND, "playOnAwake": False},
        anim,
        {"type": "pinyin.shenmu.j18.ji", "FgameObject": cw.ref(path), "TgameObject": cw.ref(next_path),
         "chongzi_All": cw.ref(path + "/chongzi_All")}],
        "children": [cw.sprite("look", ctx.picture("chick", i), 0, 0, 1.9, order=10, flip=True)]}


def build(ctx, i, step, name, next_path, first):
    path = name
    pictures = step.get("insects", ["bug", "ant", "ladybird"])
    if not 2 <= len(pictures) <= len(SPOTS):
        ctx.lesson.fail('"insects": two to four insect pictures', step=i)
    placed = list(zip(pictures, SPOTS))
    insects = [cw.insect(ctx, i, pic, pic, x, y, comps=[{"type": "pinyin.shenmu.j18.chongzi",
                                                          "ji": cw.ref(path + "/ji")}])
               for pic, (x, y) in placed]
    first_insect = "{}/chongzi_All/{}".format(path, pictures[0])
    insects[0]["children"].append(cw.world_hint(ctx, step, 0, 1.4, first_insect, down=True))  # falls with it
    kids = [{"name": "chongzi_All", "children": insects}, chick(ctx, i, path, next_path, placed)]
    entering = ["ji"] + ["chongzi_All/" + p for p in pictures]
    obj = cw.world_step(ctx, i, step, name, next_path, first, kids, first_insect + "/hint", entering)
    script = cw.waiting(ctx, first_insect + "/hint")
    for k, pic in enumerate(pictures):
        p = "{}/chongzi_All/{}".format(path, pic)
        script += ["expect visible " + p, "tap " + p]
        if k + 1 < len(pictures):  # while the chick is away, another insect's tap changes nothing
            script += ["expect visible {}/chongzi_All/{}".format(path, pictures[k + 1]),
                       "tap {}/chongzi_All/{}".format(path, pictures[k + 1])]
        script += ["until log 虫子落下了：" + pic + " 10"]
    script.append("until active {} 30".format(next_path))
    return Step(name, path, obj, script, counts=(len(pictures), 0, len(pictures)))
