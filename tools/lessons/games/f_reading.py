"""Lesson f's read-aloud, three readings on one bar: the child taps the microphone and reads;
each answer, passed or not, flies the airplane a third of the way, and the step's line for the
next reading follows.

Lesson file: {"kind": "game", "game": "f_reading", "say": [ASK, AGAIN, LAST], "say_right": PRAISE,
"runner": PICTURE, "goal": PICTURE}.
"""
import steps
from games.bf_common import RUNNER, hand, overlay, timeline, track_bar, world_enter, world_step
from vowel_common import call, ref, text

WORLD = True
LEFT, RIGHT, BAR_Y = -3.2, 3.4, -0.7
MICRO = (560, -330)  # the microphone button, reference pixels


def build(ctx, i, step, name, next_path, first):
    path = name
    ui = path + "/ui"
    bar = path + "/bar"
    lines = steps.lines_of(step, "say")
    if len(lines) != 3:
        ctx.lesson.fail('a "f_reading" game says three lines: the ask and the two agains', step=i)
    runner = ctx.picture(step.get("runner", "airplane"), i)
    goal = ctx.picture(step.get("goal", "rainbow"), i)
    hint_path = ui + "/hint"
    micro = steps.tile("micro", "", MICRO[0], MICRO[1], 200, [
        call(bar, "Sound"), call(path, "gameObjectSetAciveFalse", ref(hint_path))], letters=False)
    micro["children"] = [{"name": "picture", "rect": {"position": [0, 0], "size": [150, 150]}, "components": [
        {"type": "Image", "sprite": "art/emoji/speaker", "preserveAspect": True, "raycastTarget": False}]}]
    letter = text("letter", ctx.letter, 0, 250, 420, 300, 250, steps.COLORS["letter"], letters=True)
    ask_hint = steps.hint(MICRO[0] + 60, MICRO[1] - 150, ctx.clip(lines[0]), ui + "/micro")
    tracks, signals, t = [], [], 0.3
    tracks += [world_enter(bar + "/Mask", 0.2, RUNNER),
               steps.enter(ui + "/letter", 0.1), steps.enter(ui + "/micro", 0.5)]
    for line in lines:
        said, t = steps.said(ctx, ui, i, [line], start=t)
        tracks += said
        # The timeline waits here for a reading; the bar's stage end plays it on.
        signals.append((t, [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", ref(hint_path))]))
        t += 0.1
    praise, end = steps.said(ctx, ui, i, steps.lines_of(step, "say_right"), start=t + 0.2)
    tracks += steps.cheer(ui, t) + praise
    signals.append((end, [call(path, "GameObjectNext")]))
    reading = {"name": "bar", "components": [{"type": "pinyin.shenmu.f10.SoundRecording", "Mask": ref(bar + "/Mask"),
                                              "JinDuTiao": ref(bar + "/JinDuTiao"), "PlayableDirector": ref(path)}],
               "children": track_bar(LEFT, RIGHT, BAR_Y, 3, runner, goal)}
    obj = world_step(name, first, timeline(end + 0.2, signals, tracks), next_path,
                     [overlay("点话筒，读一读", [letter, micro, ask_hint]), reading])
    script = []
    # The second reading is silent: a failed reading flies the airplane on too.
    for loud in (True, False, True):
        script += ["until active {} 120".format(hint_path), "expect visible {}/micro".format(ui),
                   "tap {}/micro".format(ui), "until log 开始录音 30", "expect hostcall androidRecorderStart mySdk"]
        if loud:
            script += ["host level {}".format(v) for v in (75, 82, 88, 80, 76)]
    script += ["until active {} 120".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(2, 2, 2))
