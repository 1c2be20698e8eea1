"""Lesson w's game: the little foot is cold; the child drags the socks (袜子, wà zi) onto it.
Let go anywhere else, the socks go back; on the foot they stay and the step plays on."""
import steps
import games.qxw_world as W
from vowel_common import call, ref

WORLD = True
G = "pinyin.shenmu.w29."
SOCKS = (-3.2, -0.8)
FOOT = (4.2, -0.6)


def build(ctx, i, step, name, next_path, first):
    path = name
    lines = steps.lines_of(step, "say")
    tracks, stop = W.said(ctx, i, path, lines)
    socks = W.sprite("wazi", "art/emoji/socks", SOCKS[0], SOCKS[1], 260, order=4, z=-1, comps=[
        {"type": G + "hp", "luzi": ref(path + "/jiao"), "PlayableDirector": ref(path)},
        {"type": "BoxCollider2D", "size": [1.8, 2.0]},
        steps.animator([W.bob("look", 0.12, 1.4)])])
    foot = W.sprite("jiao", "art/emoji/foot", FOOT[0], FOOT[1], 300, order=2, comps=[
        {"type": "BoxCollider2D", "size": [1.8, 2.2], "isTrigger": True}])
    # An empty spot of grass the play-through drops the socks on first.
    spot = {"name": "spot", "transform": {"position": [0.4, 2.4, 0]}}
    kids = [foot, socks, spot]
    ui = W.overlay(W.hand_near(SOCKS[0], SOCKS[1], ctx.clip(lines[-1]) if lines else None, path + "/wazi"))
    tracks += [steps.enter(path + "/jiao", 0.1), steps.enter(path + "/wazi", 0.3)]
    signals, answered, end = W.praise_after(ctx, i, path, stop, steps.lines_of(step, "say_right"))
    signals.append((stop, W.wait_calls(path, [call(path + "/wazi", "startTuoDong")])))
    obj = W.world_step(name, first, end + 0.2, signals, tracks + answered, kids, next_path, ui)
    script = ["until active {}/ui/hint 120".format(path)] + steps.idle_check(ctx, path + "/ui") + [
        "expect visible {}/wazi".format(path), "drag {p}/wazi {p}/spot".format(p=path),
        # Let go on the grass, the socks are back home at once; the voice asks again.
        "expect nolog 碰撞", "until log 再说一遍：hint 20", "expect visible {}/wazi".format(path),
        "drag {p}/wazi {p}/jiao".format(p=path), "until log 碰撞 5", "until active {} 120".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(1, 0, 1))
