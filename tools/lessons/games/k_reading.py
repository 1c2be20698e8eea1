"""Lesson k's read-aloud (pinyin.shenmu.k16.SoundRecording): the frog hops in and settles
(sm_k_pindu_qingwa Enter), the line asks, then the recorder shows and asks the read-aloud check;
praise or try-again, and the lesson moves on once it has played."""
import steps
from steps import L, enter, fit, said, text, timeline_step, COLORS
from vowel_common import animator, call, image, ref, state

WORLD = False
G = "pinyin.shenmu.k16."


def build(ctx, i, step, name, next_path, first):
    path = L + "/" + name
    lines = steps.lines_of(step, "say")
    if not lines:
        ctx.lesson.fail('the read-aloud says what to do: "say"', step=i)
    tracks, stop = said(ctx, path, i, lines)
    shown = step.get("show", ctx.letter)
    hop = [steps.curve("", "position.y", (0, -160), (0.25, 40), (0.5, -160), (0.75, -60), (1.0, -160))]
    sit = [steps.curve("", "scale.y", (0, 1), (0.8, 1.05), (1.6, 1))]
    a = animator([state("hop", 1.0, curves=hop, loop=True), state("idle", 1.6, curves=sit, loop=True)])
    a["transitions"] = [{"from": "hop", "to": "idle", "trigger": "idle"}]
    frog = image("qingwa", ctx.picture("frog", i), 650, -160, 380, 380, raycast=False,
                 comps=[a, {"type": G + "sm_k_pindu_qingwa"}])
    kids = [text("letter", shown, 60, 80, 700, 560, fit(420, 700, shown), COLORS["letter"], letters=True), frog,
            image("micro", "art/emoji/speaker", 60, -330, 160, 160, raycast=False),
            {"name": "recorder", "active": False, "components": [
                {"type": G + "SoundRecording", "FgameObject": ref(path), "TgameObject": ref(next_path)}]}]
    tracks += [enter(path + "/letter", 0.1), enter(path + "/micro", 0.3)]
    signals = [(1.0, [call(path + "/qingwa", "Enter")]),
               (stop, [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", ref(path + "/recorder"))])]
    obj = timeline_step(name, first, stop + 0.5, signals, tracks, kids, next_path)
    script = ["until log 开始录音 120", "expect hostcall androidRecorderStart mySdk"]
    script += ["host level {}".format(v) for v in (75, 82, 88, 80, 76)]
    script += ["until active {} 120".format(next_path)]
    return steps.Step(name, path, obj, script, counts=(1, 1, 1))
