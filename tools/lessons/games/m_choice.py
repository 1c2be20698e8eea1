"""Lesson m's yes-or-no question (pinyin.shenmu.m09.tong): the letter is shown and asked about;
the child taps "是" or "不是". The right answer gives a star, the mascot cheers and the praise
is said, and the step moves on 2 s later; the wrong one shakes, its line is said and the child
may answer again once it has been said.

Step members: "say" (the question, its last line also the re-prompt), "show" (what is shown;
default the lesson's letter), "answer" (true when the right answer is "是"; default true),
"say_right" (a short praise, said within the 2 s), "say_wrong".
"""
import steps
from steps import COLORS, L, Step, cheer, curve, enter, fit, hint, idle_check, said, sparkles, text, tile
from vowel_common import animator, call, ref, state

WORLD = False
SIZE = 300


def shaking(t, path):
    """A tile that shakes on the trigger "shake"."""
    a = animator([state("still", 1),
                  state("shake", 0.5, curves=[curve("", "rotation.z", (0, 0), (0.1, 12), (0.2, -12), (0.3, 8),
                                                    (0.4, -6), (0.5, 0))])])
    a["states"][1]["next"] = "still"
    a["transitions"] = [{"from": "still", "to": "shake", "trigger": "shake"}]
    t["components"].append(a)
    t["components"][1]["onClick"] = [call(path + "/tong", "No"), call(path + "/tong/" + t["name"], "setTrigger",
                                                                         "shake")]
    return t


def build(ctx, i, step, name, next_path, first):
    path = L + "/" + name
    shown = step.get("show", ctx.letter)
    yes_right = step.get("answer", True)
    for member in ("say", "say_right", "say_wrong"):
        if not steps.lines_of(step, member):
            ctx.lesson.fail('a yes-or-no step names "{}"'.format(member), step=i)
    tracks, stop = said(ctx, path, i, steps.lines_of(step, "say"))
    right_name, wrong_name = ("yes", "no") if yes_right else ("no", "yes")
    labels = {"yes": "是", "no": "不是"}
    xs = {"yes": -40, "no": 440}
    tiles = {}
    for key in ("yes", "no"):
        t = tile(key, labels[key], xs[key], -250, SIZE, [], letters=False, color="#FFF3E0")
        label = t["children"][0]["components"][0]
        label["color"], label["fontSize"] = COLORS["ink"], 100  # two characters fit on one line
        tiles[key] = t
    right = tiles[right_name]
    right["components"][1]["onClick"] = [call(path + "/tong", "Yes")]
    shaking(tiles[wrong_name], path)
    wrong_clip = ctx.clip(steps.lines_of(step, "say_wrong")[0])
    tong = {"name": "tong", "rect": steps.full(), "components": [
        {"type": "pinyin.shenmu.m09.tong", "FgameObject": ref(path), "TgameObject": ref(next_path),
         "Audio": ref(path + "/tong/no_voice"), "PlayableDirector": ref(path)}],
        "children": [tiles["yes"], tiles["no"],
                     {"name": "no_voice", "components": [{"type": "AudioSource", "clip": wrong_clip,
                                                          "playOnAwake": False}]}]}
    kids = [text("shown", shown, 200, 220, 600, 400, fit(330, 600, shown), COLORS["letter"], letters=True), tong,
            hint(xs[right_name] - SIZE / 2 - 40, -250 - SIZE / 2 + 40, ctx.clip(steps.lines_of(step, "say")[-1]),
                 path + "/tong/" + right_name),
            sparkles(xs[right_name], -250)]
    tracks += [enter(path + "/shown", 0.1), enter(path + "/tong/yes", 0.3), enter(path + "/tong/no", 0.45)]
    # After the right answer: the hand goes, the mascot cheers, the praise is said; the game moves on.
    after = stop + 0.05
    praise, end = said(ctx, path, i, steps.lines_of(step, "say_right"), start=after + 0.1)
    tracks += cheer(path, after) + praise
    signals = [(stop, [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", ref(path + "/hint"))]),
               (after, [call(path, "gameObjectSetAciveFalse", ref(path + "/hint"))])]
    obj = steps.timeline_step(name, first, end + 0.1, signals, tracks, kids, next_path)
    script = ["until active {}/hint 120".format(path)] + idle_check(ctx, path) + [
        "expect visible {}/tong/{}".format(path, wrong_name), "tap {}/tong/{}".format(path, wrong_name),
        "until log 答错了 5", "until log 可以再答了 10", "expect active " + path,
        "expect visible {}/tong/{}".format(path, right_name), "tap {}/tong/{}".format(path, right_name),
        "until log 答对了 5", "until active {} 30".format(next_path)]
    return Step(name, path, obj, script, counts=(1, 0, 2))
