"""Lesson b's read-aloud in three recordings on one bar: the bird flies home a third of the way
after each reading, passed or not.

Lesson file: {"kind": "game", "game": "b_reading", "say": [ASK, AGAIN, LAST], "say_right": PRAISE,
"runner": PICTURE, "goal": PICTURE}. ASK is said before the first recording; AGAIN and LAST
start the second and third recordings (each recording listens as it starts).
"""
import steps
from games.bf_common import RUNNER, overlay, timeline, track_bar, world_enter, world_step
from vowel_common import call, ref, text

WORLD = True
LEFT, RIGHT, BAR_Y = -3.2, 3.4, -0.7


def recording(kind, clip, extra):
    """A recording step, hidden until its turn; clip (its ask) plays as it shows."""
    comp = {"type": "pinyin.shenmu.b07." + kind}
    comp.update(extra)
    comps = [comp] + ([{"type": "AudioSource", "clip": clip, "playOnAwake": True}] if clip else [])
    return {"name": kind, "active": False, "components": comps}


def build(ctx, i, step, name, next_path, first):
    path = name
    ui = path + "/ui"
    lines = steps.lines_of(step, "say")
    if len(lines) != 3:
        ctx.lesson.fail('a "b_reading" game says three lines: the ask and the two agains', step=i)
    for line in lines:
        ctx.seconds(line, i)
    runner = ctx.picture(step.get("runner", "bird"), i)
    goal = ctx.picture(step.get("goal", "house"), i)
    tracks, stop = steps.said(ctx, ui, i, lines[:1])
    after = stop + 0.05
    praise, end = steps.said(ctx, ui, i, steps.lines_of(step, "say_right"), start=after + 0.2)
    bar = {"name": "bar", "components": [{"type": "pinyin.shenmu.b07.jingling_Jingdu",
                                          "Mask": ref(path + "/bar/Mask"), "JinDuTiao": ref(path + "/bar/JinDuTiao")}],
           "children": track_bar(LEFT, RIGHT, BAR_Y, 3, runner, goal)}
    recs = [recording("SoundRecording1", None, {"TgameObject": ref(path + "/SoundRecording2")}),
            recording("SoundRecording2", ctx.clip(lines[1]), {"TgameObject": ref(path + "/SoundRecording3")}),
            recording("SoundRecording3", ctx.clip(lines[2]), {"PlayableDirector": ref(path)})]
    letter = text("letter", ctx.letter, 0, 250, 420, 300, 250, steps.COLORS["letter"], letters=True)
    tracks += [world_enter(path + "/bar/Mask", 0.2, RUNNER),
               steps.enter(ui + "/letter", 0.1)]
    tracks += steps.cheer(ui, after) + praise
    first_rec = ref(path + "/SoundRecording1")
    signals = [(stop, [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", first_rec)]),
               (end, [call(path, "GameObjectNext")])]
    obj = world_step(name, first, timeline(end + 0.2, signals, tracks), next_path,
                     [overlay("读一读，小鸟飞回家", [letter]), bar, *recs])
    script = []
    # Each recording listens as it starts; the second gets no voice (a failed reading moves the
    # bird on too), the first and third a loud one.
    for k, loud in enumerate((True, False, True)):
        script += ["until active {}/SoundRecording{} 120".format(path, k + 1), "until log 开始录音 60",
                   "expect hostcall androidRecorderStart mySdk"]
        if loud:
            script += ["host level {}".format(v) for v in (75, 82, 88, 80, 76)]
    script += ["until active {} 120".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(2, 2, 2))
