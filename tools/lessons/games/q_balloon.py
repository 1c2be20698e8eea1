"""Lesson q's game: the child taps an insect, the elf blows a balloon at it, the balloon wraps the
insect and it falls away; when every insect is gone the lesson goes on."""
import steps
import games.qxw_world as W
from vowel_common import call, ref

WORLD = True
G = "pinyin.shenmu.q19."
ELF = (-5.0, -1.2)
INSECTS = [("c1", "bug", 0.5, 2.2), ("c2", "ladybird", 5.5, 1.6), ("c3", "beetle", 3.2, -1.6)]
POP = "framwork/Sound_effect/pinyin_chime"
BLOW = "framwork/Sound_effect/pinyin_tap"


def tapped(states):
    """An Animator whose trigger "dianji" plays the state "dianji" from any state."""
    a = steps.animator(states, parameters={"dianji": "trigger"})
    a["transitions"] = [{"from": "*", "to": "dianji", "trigger": "dianji"}]
    return a


def elf(path, next_path):
    blow = steps.state("dianji", 0.6, events=[(0.3, "changeAnimation")], curves=[
        steps.curve("look", "position.y", (0, 0), (0.2, 0.4), (0.45, 0), (0.6, 0)),
        steps.curve("look", "rotation.z", (0, 0), (0.2, -12), (0.45, 0))])
    blow["next"] = "idle"
    return W.sprite("elf", "art/emoji/elf", ELF[0], ELF[1], 300, order=2, comps=[
        {"type": G + "jingling", "FgameObject": ref(path), "TgameObject": ref(next_path), "chongziAll": ref(path + "/chongzi"),
         "qiqiu": ref(path + "/qiqiu")},
        tapped([W.bob("look", 0.15, 1.6), blow]),
        {"type": "AudioSource", "playOnAwake": False, "clip": BLOW}])


def balloon():
    wrap = steps.state("dianji", 0.7, events=[(0.7, "changeAnimator")], curves=[
        steps.curve("look", p, (0, 1.56), (0.35, 1.9), (0.7, 1.3)) for p in ("scale.x", "scale.y")])
    return dict(W.sprite("qiqiu", "art/emoji/balloon", 0, 0, 200, order=5, comps=[
        {"type": G + "qiqiu"},
        {"type": "Rigidbody2D", "gravityScale": 0, "freezeRotation": True, "mass": 1.2},
        {"type": "CircleCollider2D", "radius": 0.7, "isTrigger": True},
        tapped([steps.state("fly", 1, loop=True), wrap]),
        {"type": "AudioSource", "playOnAwake": False, "clip": POP}]), active=False)


def insect(name, picture, x, y):
    wriggle = steps.state("dianji", 0.4, curves=[steps.curve("look", "rotation.z", (0, 0), (0.1, 15), (0.3, -15),
                                                               (0.4, 0))])
    wriggle["next"] = "idle"
    return W.sprite(name, "art/emoji/" + picture, x, y, 190, order=3, comps=[
        {"type": G + "chongzi"},
        {"type": "CircleCollider2D", "radius": 0.8, "isTrigger": True, "layer": "chongzi"},
        tapped([steps.state("idle", 2.0, loop=True, curves=[
            steps.curve("look", "position.x", (0, 0), (1.0, 0.25), (2.0, 0))]), wriggle])])


def build(ctx, i, step, name, next_path, first):
    path = name
    lines = steps.lines_of(step, "say")
    tracks, stop = W.said(ctx, i, path, lines)
    kids = [elf(path, next_path), balloon(), {"name": "chongzi", "children": [insect(*c) for c in INSECTS]}]
    last = INSECTS[-1]
    ui = W.overlay(W.hand_near(last[2], last[3], ctx.clip(lines[-1]) if lines else None,
                               path + "/chongzi/" + last[0]))
    tracks += [steps.enter(path + "/elf", 0.1)]
    tracks += [steps.enter(path + "/chongzi/" + c[0], 0.3 + 0.15 * k) for k, c in enumerate(INSECTS)]
    signals = [(stop, W.wait_calls(path))]
    obj = W.world_step(name, first, stop + 0.5, signals, tracks, kids, next_path, ui)
    script = ["until active {}/ui/hint 120".format(path)] + steps.idle_check(ctx, path + "/ui")
    for k, (c, _, _, _) in enumerate(INSECTS):
        target = "{}/chongzi/{}".format(path, c)
        script += ["expect visible " + target, "tap " + target]
        if k == 0:
            # A second insect tapped while the first is taken is not taken.
            other = "{}/chongzi/{}".format(path, INSECTS[1][0])
            script += ["expect visible " + other, "tap " + other]
        script += ["until log 捕捉到虫子：" + c + " 10", "until log 虫子掉走了：" + c + " 10"]
        if k == 0:
            script += ["expect nolog 捕捉到虫子：" + INSECTS[1][0]]
    script.append("until active {} 60".format(next_path))
    return steps.Step(name, path, obj, script, counts=(len(INSECTS), 0, len(INSECTS)))
