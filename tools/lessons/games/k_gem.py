"""Lesson k's gem game (pinyin.shenmu.k16.Baoshi, its phases opened by Timeline_way's signals):
a tap makes the gem shine, then it is dragged (home again when let go) into the furnace
"sm_k_luzi", flies in shrinking and the step goes on. zhaoK shows a second hand at the furnace
after 10 s of waiting."""
import steps
from games.gkd_world import (animator, box, call, curve, enter, hide, overlay, praise, ref, say_lines, show, sprite, state,
                       thing, world_step)

WORLD = True
G = "pinyin.shenmu.k16."
GEM = (-3.4, -0.4)
FURNACE = (4.4, -0.6)
GEM_SCALE = 1.2       # the gem's own scale, which shrinks by 1 a second on the way in


def build(ctx, i, step, name, next_path, first):
    path = name
    ask, drag_lines, good = (steps.lines_of(step, k) for k in ("say", "say_drag", "say_right"))
    if not (ask and drag_lines and good):
        ctx.lesson.fail('the gem game says "say" (tap the gem), "say_drag" and "say_right"', step=i)
    glow = sprite("glow", ctx.picture("sparkles", i), 0, 0, 2.6, order=4, active=False)
    gem = thing("baoshi", ctx.picture("gem", i), GEM[0], GEM[1], 300, collider=box(1.0), root_scale=GEM_SCALE,
                extra=[glow], comps=[
                    {"type": G + "Baoshi", "PlayableDirector": ref(path), "luzi": ref(path + "/sm_k_luzi")}])
    shine = [curve("pop/glow", "active", (0, 1), (1, 1)), curve("pop/glow", "rotation.z", (0, 0), (1, 30))]
    shine[0]["mode"] = "constant"
    a = animator([state("idle", 1.6, curves=[curve("pop", "rotation.z", (0, 0), (0.8, 5), (1.6, 0))], loop=True),
                  state("shine", 1, curves=shine, loop=True)], parameters={"dianji": False})
    a["transitions"] = [{"from": "idle", "to": "shine", "bool": "dianji", "value": True}]
    gem["components"].append(a)
    furnace = thing("sm_k_luzi", ctx.picture("furnace", i), FURNACE[0], FURNACE[1], 440, collider=box(1.2, True))
    tracks, stop1 = say_lines(ctx, path, i, ask, 0.3)
    tracks += [enter(path + "/sm_k_luzi/pop", 0.1), enter(path + "/baoshi/pop", 0.3)]
    gx, gy = GEM[0] * 100, GEM[1] * 100
    fx, fy = FURNACE[0] * 100, FURNACE[1] * 100
    tapped = stop1 + 0.05
    more, stop2 = praise(ctx, path, i, drag_lines, tapped, (gx, gy))
    tracks += more
    arrived = stop2 + 0.05
    more, end = praise(ctx, path, i, good, arrived, (fx, fy + 100))
    tracks += more
    tracks.append(steps.anim_track(path + "/sm_k_luzi/pop", arrived, 0.8, [
        curve("", p, (0, 1), (0.3, 1.15), (0.6, 0.95), (0.8, 1)) for p in ("scale.x", "scale.y")]))
    hand_k = steps.image("handK", "art/emoji/pointer", fx - 300, fy + 60, 150, 150, raycast=False)
    ui = overlay(ctx, [("hint", gx - 60, gy - 260, ask[-1], path + "/baoshi/pop"),
                       ("hint2", gx + 260, gy - 40, drag_lines[-1], path + "/sm_k_luzi/pop")], extra=[hand_k])
    signals = [(stop1, [call(path, "Strat_Baoshi"), call(path, "TimelineStop"), show(path, path + "/ui/hint")]),
               (tapped, [hide(path, path + "/ui/hint")]),
               (stop2, [call(path, "StartTuoDong"), call(path, "Start_Luzi"), call(path, "TimelineStop"),
                        show(path, path + "/ui/hint2")]),
               (arrived, [hide(path, path + "/ui/hint2"), hide(path, path + "/ui/handK")]),
               (end, [call(path, "GameObjectNext")])]
    obj = world_step(name, first, end + 0.2, signals, tracks, [furnace, gem], ui, next_path, comps=[
        {"type": G + "Timeline_way"}, {"type": G + "zhaoK", "gameObjectK": ref(path + "/ui/handK")}])
    script = ["until active {}/ui/hint 120".format(path)] + steps.idle_check(ctx, path + "/ui") + [
        "expect visible {}/baoshi".format(path), "tap {}/baoshi".format(path),
        "until active {}/ui/hint2 60".format(path), "expect visible {}/baoshi".format(path),
        "expect visible {}/sm_k_luzi".format(path), "drag {p}/baoshi {p}/sm_k_luzi".format(p=path),
        "until active {} 60".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(2, 0, 2))
