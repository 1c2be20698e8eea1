"""Lesson x's game: a watermelon hides under one of three big leaves. Pressed, a leaf lifts and
shows what lies under it; the leaf over the watermelon is the right one (the watermelon's
collider lies at the point the leaf tests, its "xigua"); under the others the ground is empty."""
import steps
import games.qxw_world as W
from vowel_common import ref

WORLD = True
G = "pinyin.shenmu.x20."
LEAVES = [-2.0, 1.6, 5.2]   # x of each leaf
LEAF_Y = -0.6
RIGHT = 2                   # the leaf over the watermelon
CHANG = (-5.6, 1.2)


def leaf(k, x, path, wrong_clip):
    return {"name": "leaf{}".format(k), "transform": {"position": [x, LEAF_Y, -1]}, "components": [
        {"type": G + "chooseX", "PlayableDirector": ref(path)},
        {"type": "BoxCollider2D", "size": [2.6, 2.4]},
        {"type": "AudioSource", "playOnAwake": False, "clip": wrong_clip}],
        "children": [
            {"name": "look", "transform": {"scale": [2.6, 2.6, 1]},
             "components": [{"type": "SpriteRenderer", "sprite": "art/emoji/leaf", "sortingOrder": 4}]},
            # The point the leaf tests, just below its own collider, where a watermelon under it lies.
            {"name": "xigua", "transform": {"position": [0, -1.4, 0]}}]}


def melon(x):
    return W.sprite("watermelon", "art/emoji/watermelon", x, LEAF_Y - 0.55, 200, order=1, comps=[
        {"type": "CircleCollider2D", "radius": 0.95}])


def chang():
    no = steps.state("no", 0.5, loop=True, curves=[
        steps.curve("look", "rotation.z", (0, 0), (0.12, 14), (0.37, -14), (0.5, 0))])
    a = steps.animator([W.bob("look", 0.12, 1.8), no], parameters={"no": False})
    a["transitions"] = [{"from": "*", "to": "no", "bool": "no", "value": True},
                        {"from": "no", "to": "idle", "bool": "no", "value": False}]
    return W.sprite("chang", "art/emoji/monkey", CHANG[0], CHANG[1], 260, order=2, comps=[a])


def build(ctx, i, step, name, next_path, first):
    path = name
    lines = steps.lines_of(step, "say")
    tracks, stop = W.said(ctx, i, path, lines)
    wrong = ctx.clip(step["say_wrong"]) if step.get("say_wrong") else None
    kids = [chang(), melon(LEAVES[RIGHT]),
            {"name": "leaves", "children": [leaf(k, x, path, wrong) for k, x in enumerate(LEAVES)]}]
    ui = W.overlay(W.hand_near(LEAVES[0], LEAF_Y, ctx.clip(lines[-1]) if lines else None, path + "/leaves/leaf0"))
    tracks += [steps.enter(path + "/chang", 0.1)]
    tracks += [steps.enter(path + "/leaves/leaf{}".format(k), 0.3 + 0.15 * k) for k in range(len(LEAVES))]
    signals, answered, end = W.praise_after(ctx, i, path, stop, steps.lines_of(step, "say_right"))
    signals.append((stop, W.wait_calls(path)))
    obj = W.world_step(name, first, end + 0.2, signals, tracks + answered, kids, next_path, ui)
    leaf_path = "{}/leaves/leaf{}".format(path, "{}")
    wrong_leaf = leaf_path.format(0 if RIGHT else 1)
    script = ["until active {}/ui/hint 120".format(path)] + steps.idle_check(ctx, path + "/ui") + [
        "expect visible " + wrong_leaf, "tap " + wrong_leaf, "expect log 选错了：" + wrong_leaf.rsplit("/", 1)[1],
        "expect active {}/leaves".format(path), "until log 可以再选 10",
        "expect visible " + leaf_path.format(RIGHT), "tap " + leaf_path.format(RIGHT),
        "expect inactive {}/leaves".format(path), "until active {} 120".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(1, 0, 1))
