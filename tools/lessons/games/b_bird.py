"""Lesson b's bird game: the child taps an insect, the bird flies to it and brings it home; once
the insects are gone the mascot cheers and the step moves on with a star.

Lesson file: {"kind": "game", "game": "b_bird", "say": ASK, "say_right": PRAISE,
"insects": [PICTURE, ...]} (two to four insects).
"""
import steps
from games.bf_common import bird_at_home, hand, overlay, pulse_state, sprite, timeline, wiggle, world_enter, world_step
from vowel_common import animator, call, ref

WORLD = True
NS = "pinyin.shenmu.b07."
HOME = (-5.4, 1.6)
BIRD = 2.0      # 256 px
INSECT = 1.8    # 230 px
PLACES = [(1.2, -2.7), (3.9, 0.9), (6.6, -2.4), (6.3, 3.0)]


def bird(path):
    states = [state_pop("enter", BIRD), pulse_state("idle", 1.6, BIRD, 0.05, loop=True),
              pulse_state("fei", 0.3, BIRD, -0.25, axis=("scale.y",), loop=True)]
    a = animator(states, {"idle": True, "fei": False})
    a["transitions"] = [{"from": "enter", "to": "idle", "exitTime": 1},
                        {"from": "idle", "to": "fei", "bool": "fei", "value": True},
                        {"from": "enter", "to": "fei", "bool": "fei", "value": True},
                        {"from": "fei", "to": "idle", "bool": "idle", "value": True}]
    return sprite("niao", "art/emoji/bird", HOME[0], HOME[1], BIRD, order=10, active=False, comps=[
        a, {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": True},
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": NS + "Niao", "FgameObject": ref(path + "/play"), "TgameObject": ref(path + "/done"),
         "chongzi_All": ref(path + "/play/chongzi_All"), "anim": ref(path + "/play/niao")}])


def state_pop(name, scale):
    from vowel_common import state
    keys = ((0, 0.3 * scale), (0.25, 1.1 * scale), (0.35, scale))
    return state(name, 0.35, curves=[steps.curve("", p, *keys) for p in ("scale.x", "scale.y")])


def build(ctx, i, step, name, next_path, first):
    path = name
    ui = path + "/ui"
    insects = step.get("insects", ["bug", "ant", "ladybird"])
    if not 2 <= len(insects) <= len(PLACES):
        ctx.lesson.fail('a "b_bird" game has two to four "insects"', step=i)
    ask = steps.lines_of(step, "say")
    tracks, stop = steps.said(ctx, ui, i, ask)
    kids = []
    for k, pic in enumerate(insects):
        x, y = PLACES[k]
        kids.append(sprite(pic, ctx.picture(pic, i), x, y, INSECT, order=8, comps=[
            wiggle(), {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": True, "layer": "chongzi"},
            {"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_chime", "playOnAwake": False},
            {"type": NS + "ChongZi", "niao": ref(path + "/play/niao")}]))
        tracks.append(world_enter(path + "/play/chongzi_All/" + pic, 0.3 + 0.2 * k, INSECT))
    # The hand points at the first insect and goes with it.
    first_insect = path + "/play/chongzi_All/" + insects[0]
    hint = first_insect + "/hint"
    kids[0]["children"] = [hand(0.6, -0.65, ctx.clip(ask[-1]) if ask else None, first_insect, scale=1.1 / INSECT)]
    play = {"name": "play", "children": [{"name": "chongzi_All", "children": kids}, bird(path)]}
    praise, end = steps.said(ctx, ui, i, steps.lines_of(step, "say_right"), start=0.3)
    done_tl = timeline(end + 0.3, [(end, [call(path + "/done", "GameObjectNext")])], steps.cheer(ui, 0.1) + praise)
    done = {"name": "done", "active": False, "components": [
        done_tl, {"type": NS + "sm_b_Tong", "FgameObject": ref(path), "TgameObject": ref(next_path)}],
        "children": [bird_at_home(HOME[0] + 4, HOME[1] - 0.6, BIRD * 1.3)]}
    signals = [(stop, [call(path, "gameObjectSetAciveTrue", ref(path + "/play/niao")),
                       call(path, "gameObjectSetAciveTrue", ref(hint))])]
    obj = world_step(name, first, timeline(stop + 0.2, signals, tracks), next_path,
                     [overlay("点虫子，小鸟去抓"), play, done])
    script = ["until active {} 120".format(hint)]
    for k, pic in enumerate(insects):
        target = "{}/play/chongzi_All/{}".format(path, pic)
        script += ["expect visible " + target, "tap " + target, "until log 销毁虫子 20"]
        if k + 1 < len(insects):  # the last one ends the game before the bird is home
            script.append("until log 小鸟回到家 20")
    script += ["until active {} 120".format(next_path)]
    n = len(insects)
    return steps.Step(name, path, obj, script, counts=(n + 1, 0, n + 1))
