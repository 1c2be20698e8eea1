"""Lesson f's axe game: insects nibble the tree; the child drags the axe onto each one and it
falls away. Once they are gone the axe swings happily, the mascot cheers and the step moves on.

Lesson file: {"kind": "game", "game": "f_axe", "say": ASK, "say_right": PRAISE,
"insects": [PICTURE, ...]} (two to four insects).
"""
import steps
from games.bf_common import hand, overlay, pulse_state, sprite, timeline, wiggle, world_enter, world_step
from vowel_common import animator, call, ref, state

WORLD = True
NS = "pindu.shenmu.f10."
HOME = (-5.0, 0.4)
AXE = 2.4      # 307 px
INSECT = 1.8   # 230 px
PLACES = [(2.2, 2.2), (4.8, -0.6), (1.6, -2.6), (6.6, 2.4)]


def swing(name, length, degrees, loop, events=()):
    return state(name, length, loop=loop, events=events, curves=[steps.curve(
        "", "rotation.z", (0, 0), (length * 0.4, degrees), (length * 0.8, -degrees / 2), (length, 0))])


def axe(path):
    a = animator([swing("idle", 1.6, 6, True), swing("move", 0.5, 12, True),
                  swing("back", 0.6, 50, False, events=[(0.55, "Back")])],
                 {"idle": True, "move": False, "back": False})
    a["transitions"] = [{"from": "idle", "to": "move", "bool": "move", "value": True},
                        {"from": "move", "to": "idle", "bool": "idle", "value": True},
                        {"from": "move", "to": "back", "bool": "back", "value": True},
                        {"from": "idle", "to": "back", "bool": "back", "value": True},
                        {"from": "back", "to": "move", "bool": "move", "value": True},
                        {"from": "back", "to": "idle", "bool": "idle", "value": True}]
    return sprite("sm_f_futou", "art/emoji/axe", HOME[0], HOME[1], AXE, order=20, active=False, comps=[
        a, {"type": "BoxCollider2D", "size": [0.7, 0.8], "isTrigger": True},
        {"type": "Rigidbody2D", "gravityScale": 0},
        {"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_tap", "playOnAwake": False},
        {"type": NS + "sm_f_futou", "FgameObject": ref(path + "/play"), "TgameObject": ref(path + "/done"),
         "chongzi_All": ref(path + "/play/chongzi_All"), "anim": ref(path + "/play/sm_f_futou"),
         "Audio": ref(path + "/play/sm_f_futou")}])


def build(ctx, i, step, name, next_path, first):
    path = name
    ui = path + "/ui"
    insects = step.get("insects", ["bug", "beetle", "ant"])
    if not 2 <= len(insects) <= len(PLACES):
        ctx.lesson.fail('a "f_axe" game has two to four "insects"', step=i)
    ask = steps.lines_of(step, "say")
    tracks, stop = steps.said(ctx, ui, i, ask)
    kids = []
    for k, pic in enumerate(insects):
        x, y = PLACES[k]
        kids.append(sprite(pic, ctx.picture(pic, i), x, y, INSECT, order=8, comps=[
            wiggle(10, 0.6), {"type": "CircleCollider2D", "radius": 0.45, "isTrigger": True, "layer": "chongzi"},
            {"type": NS + "sm_f_chongzi"}]))
        tracks.append(world_enter(path + "/play/chongzi_All/" + pic, 0.4 + 0.2 * k, INSECT))
    axe_path = path + "/play/sm_f_futou"
    hint_path = path + "/play/hint"
    play = {"name": "play", "children": [
        sprite("tree", "art/emoji/tree", 4.0, 0.2, 6.0, order=-10), {"name": "chongzi_All", "children": kids},
        axe(path), hand(HOME[0] + 1.5, HOME[1] - 1.6, ctx.clip(ask[-1]) if ask else None, axe_path)]}
    tracks.append(world_enter(path + "/play/tree", 0.1, 6.0))
    # The closing cheer: the axe pops in and swings, the mascot praises, the lesson goes on.
    pindu = sprite("sm_f_pindu_futou", "art/emoji/axe", -1.0, 0.6, AXE * 1.3, order=20, comps=[
        animator([state("enter", 0.4, curves=[steps.curve("", p, (0, 0.3 * AXE), (0.3, 1.5 * AXE), (0.4, 1.3 * AXE))
                                              for p in ("scale.x", "scale.y")], loop=False),
                  swing("idle", 1.0, 20, True)], {"idle": "trigger"}),
        {"type": NS + "sm_f_pindu_futou"}])
    pindu["components"][1]["transitions"] = [{"from": "enter", "to": "idle", "trigger": "idle"}]
    praise, end = steps.said(ctx, ui, i, steps.lines_of(step, "say_right"), start=0.5)
    done_tl = timeline(end + 0.3, [(0.45, [call(path + "/done/sm_f_pindu_futou", "Enter")]),
                                   (end, [call(path + "/done", "GameObjectNext")])], steps.cheer(ui, 0.5) + praise)
    done = {"name": "done", "active": False, "components": [
        done_tl, {"type": "_Timeline", "FgameObject": ref(path), "TgameObject": ref(next_path)}],
        "children": [sprite("tree", "art/emoji/tree", 4.0, 0.2, 6.0, order=-10), pindu]}
    signals = [(stop, [call(path, "gameObjectSetAciveTrue", ref(axe_path)),
                       call(path, "gameObjectSetAciveTrue", ref(hint_path))])]
    obj = world_step(name, first, timeline(stop + 0.2, signals, tracks), next_path,
                     [overlay("拖斧头，赶走虫子"), play, done])
    script = ["until active {} 120".format(hint_path)]
    for pic in insects:
        target = "{}/play/chongzi_All/{}".format(path, pic)
        script += ["expect visible " + axe_path, "expect visible " + target, "drag {} {}".format(axe_path, target),
                   "until log 斧头回到原处 20"]
    script += ["until active {} 120".format(next_path)]
    n = len(insects)
    return steps.Step(name, path, obj, script, counts=(n, 0, n))
