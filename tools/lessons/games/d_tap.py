"""Lesson d's tap game: the lamp (灯, dēng) waits dark; one tap lights it, a star, and the lesson
moves on 1.5 s later (pinyin.shenmu.d11.dianji, a child of the step)."""
import steps
from games.gkd_world import (animator, box, call, curve, enter, overlay, ref, say_lines, show, sprite, state, thing,
                       world_step)

WORLD = True
G = "pinyin.shenmu.d11."
LAMP = (1.5, 0.4)   # world units
LAMP_PX = 420


def lamp(ctx, i, next_path, good_clip):
    glow = sprite("glow", ctx.picture("sun", i), 0, 0.5, 5.2, order=3, active=False)
    dark = [curve("pop/pic", "alpha", (0, 0.55), (1, 0.55))]
    lit = [curve("pop/glow", "active", (0, 1), (1.2, 1)), curve("pop/pic", "alpha", (0, 1), (1.2, 1)),
           curve("pop/glow", "rotation.z", (0, 0), (1.2, 40)),
           curve("pop", "scale.x", (0, 1), (0.2, 1.15), (0.4, 1)), curve("pop", "scale.y", (0, 1), (0.2, 1.15), (0.4, 1))]
    for c in lit[:1]:
        c["mode"] = "constant"
    obj = thing("deng", ctx.picture("light_bulb", i), LAMP[0], LAMP[1], LAMP_PX, collider=box(3.0), extra=[glow], comps=[
        {"type": G + "dianji", "TgameObject": ref(next_path)},
        animator([state("dark", 1, curves=dark, loop=True), state("lit", 1.2, curves=lit, loop=True)],
                 parameters={"dianji": False}),
        {"type": "AudioSource", "clip": good_clip, "playOnAwake": False}])
    obj["components"][2]["transitions"] = [{"from": "dark", "to": "lit", "bool": "dianji", "value": True}]
    return obj


def build(ctx, i, step, name, next_path, first):
    path = name
    lines = steps.lines_of(step, "say")
    good = steps.lines_of(step, "say_right")
    if not lines or len(good) != 1:
        ctx.lesson.fail('the lamp game says what to do ("say") and one praise ("say_right")', step=i)
    ask_tracks, stop = say_lines(ctx, path, i, lines, 0.3)
    tracks = [enter(path + "/deng/pop", 0.1)] + ask_tracks
    lx, ly = LAMP[0] * 100, LAMP[1] * 100
    ui = overlay(ctx, [("hint", lx - 330, ly - 120, lines[-1], path + "/deng/pop")])
    signals = [(0.5, [call(path + "/deng", "StartOn")]),
               (stop, [call(path, "TimelineStop"), show(path, path + "/ui/hint")])]
    kids = [lamp(ctx, i, next_path, ctx.clip(good[0]))]
    obj = world_step(name, first, stop + 0.2, signals, tracks, kids, ui, next_path)
    script = ["until active {}/ui/hint 120".format(path)] + steps.idle_check(ctx, path + "/ui") + [
        "expect visible {}/deng".format(path), "tap {}/deng".format(path), "until active {} 30".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(1, 0, 1))
