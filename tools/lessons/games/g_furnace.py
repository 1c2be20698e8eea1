"""Lesson g's furnace game: a tap on the gem sends the step on (pinyin.shenmu.g15.Baoshi
goTimeline), then the gem is dragged into the furnace "luzi"; it vanishes into the fire, the
furnace burns (trigger "1") and at the end of the burning (its event AnimatorNext,
pinyin.shenmu.g15.Luzi) glows (trigger "2") and the step goes on to the praise."""
import steps
from games.gkd_world import (animator, box, call, curve, enter, hide, overlay, praise, ref, say_lines, show, sprite, state,
                       thing, world_step)

WORLD = True
G = "pinyin.shenmu.g15."
GEM = (-3.6, -0.6)
FURNACE = (4.2, -0.6)
BURN = 1.4


def furnace(ctx, i, path):
    fire = sprite("fire", ctx.picture("sparkles", i), 0, 1.4, 3.0, order=7, active=False)
    burn = [curve("pop/fire", "active", (0, 1), (BURN, 1)), curve("pop/fire", "rotation.z", (0, 0), (BURN, 60)),
            *[curve("pop", p, (0, 1), (0.3, 1.15), (0.6, 0.95), (0.9, 1.12), (BURN, 1)) for p in ("scale.x", "scale.y")]]
    burn[0]["mode"] = "constant"
    glow = [curve("pop/fire", "active", (0, 1), (1, 1)), curve("pop/fire", "rotation.z", (0, 60), (2, 120)),
            *[curve("pop", p, (0, 1), (1, 1.05), (2, 1)) for p in ("scale.x", "scale.y")]]
    glow[0]["mode"] = "constant"
    a = animator([state("idle", 2.4, curves=steps.sway(2.4, 2), loop=True),
                  state("burn", BURN, events=[(BURN - 0.02, "AnimatorNext")], curves=burn),
                  state("glow", 2, curves=glow, loop=True)])
    a["transitions"] = [{"from": "idle", "to": "burn", "trigger": "1"}, {"from": "burn", "to": "glow", "trigger": "2"}]
    return thing("luzi", ctx.picture("furnace", i), FURNACE[0], FURNACE[1], 440, collider=box(2.0, trigger=True),
                 extra=[fire], comps=[a, {"type": G + "Luzi", "PlayableDirector": ref(path)}])


def build(ctx, i, step, name, next_path, first):
    path = name
    ask, drag_lines, good = (steps.lines_of(step, k) for k in ("say", "say_drag", "say_right"))
    if not (ask and drag_lines and good):
        ctx.lesson.fail('the furnace game says "say" (tap the gem), "say_drag" and "say_right"', step=i)
    gem = thing("baoshi", ctx.picture("gem", i), GEM[0], GEM[1], 300, collider=box(2.3),
                comps=[{"type": G + "Baoshi", "PlayableDirector": ref(path), "luzi": ref(path + "/luzi")}])
    gem["children"][0]["components"] = [animator([state("shine", 1.2, curves=steps.sway(1.2, 8), loop=True)])]
    tracks, stop1 = say_lines(ctx, path, i, ask, 0.3)
    tracks += [enter(path + "/luzi/pop", 0.1), enter(path + "/baoshi/pop", 0.3)]
    gx, gy = GEM[0] * 100, GEM[1] * 100
    fx, fy = FURNACE[0] * 100, FURNACE[1] * 100
    # The tap: the gem shines (sparkles on it), then the drag is asked.
    tapped = stop1 + 0.05
    more, t = praise(ctx, path, i, drag_lines, tapped, (gx, gy))
    tracks += more
    stop2 = t
    # The furnace has burned: the praise.
    burned = stop2 + 0.05
    more, end = praise(ctx, path, i, good, burned, (fx, fy + 100))
    tracks += more
    ui = overlay(ctx, [("hint", gx - 60, gy - 260, ask[-1], path + "/baoshi/pop"),
                       ("hint2", gx + 260, gy - 40, drag_lines[-1], path + "/luzi/pop")])
    signals = [(stop1, [call(path, "TimelineStop"), show(path, path + "/ui/hint")]),
               (tapped, [hide(path, path + "/ui/hint")]),
               (stop2, [call(path, "TimelineStop"), show(path, path + "/ui/hint2")]),
               (burned, [hide(path, path + "/ui/hint2")]),
               (end, [call(path, "GameObjectNext")])]
    obj = world_step(name, first, end + 0.2, signals, tracks, [furnace(ctx, i, path), gem], ui, next_path)
    script = ["until active {}/ui/hint 120".format(path)] + steps.idle_check(ctx, path + "/ui") + [
        "expect visible {}/baoshi".format(path), "tap {}/baoshi".format(path),
        "until active {}/ui/hint2 60".format(path), "expect visible {}/baoshi".format(path),
        "expect visible {}/luzi".format(path), "drag {p}/baoshi {p}/luzi".format(p=path),
        "until log 碰撞到物体 5", "until active {} 60".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(2, 0, 2))
