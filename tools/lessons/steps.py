"""The step kinds of a lesson file, each turned into its scene objects and the lines of the
play-through script that finishes it.

Layout: UI rectangles in reference pixels around the screen centre (1920 x 1080); world objects
(the writing step) in units of 100 px. Every UI step is an object under "lesson" with a drawn
scene behind it, the mascot, its content entering with motion, and a Timeline that speaks its
lines (audio tracks on its "voice") and moves on through the lesson kit's _Timeline.
"""
import importlib
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "render"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from vowel_common import (animator, call, canvas, full, guide_file, guide_group, guide_line, image,  # noqa: E402
                          letter_lines, placed, point_names, prompt_components, rect, ref, state, stroke_obj, text)

L = "lesson"
GAP = 0.4          # breath between a line and what follows it
ENTER = 0.35       # seconds an element takes to enter
LETTER_PX = 300    # letters at least this high on a 1080-line screen
VIDEO_FPS = 15     # the lesson videos are slow, simple motion
COLORS = {"letter": "#D81B60", "ink": "#3A2A10", "tile": "#FFF3E0", "tone": "#1565C0"}


def fit(px, width, label):
    """A font size at most px that keeps label on one line in width (a letter is about 0.55 em)."""
    return max(24, min(px, int(width * 0.85 / (0.55 * max(1, len(label))))))


class Step:
    """What one step kind builds: the object, where it lives, the script that plays it, and what
    the play-through earns there (stars, spoken answers, interactions; None: the kind's own)."""

    def __init__(self, name, path, obj, script, counts=None):
        self.name, self.path, self.obj, self.script = name, path, obj, script
        self.counts = counts


class Context:
    """What the kinds share: the lesson, clip lengths, pictures, the video descriptions made."""

    def __init__(self, lesson, length_of, picture_exists):
        self.lesson = lesson
        self.key = lesson.key
        self.letter = lesson.data["letter"]
        self.length_of = length_of          # clip path -> seconds, or None when missing
        self.picture_exists = picture_exists
        self.videos = {}                    # name -> (description, scene)
        self.idle_checked = False           # the play-through has waited out one re-prompt

    def clip(self, line):
        return "narration/{}/{}".format(self.key, line)

    def seconds(self, line, step):
        length = self.length_of(self.clip(line))
        if length is None:
            self.lesson.fail("no clip for the line {!r} (is the media built?)".format(line), step=step)
        return length

    def letter_clip(self, name, step):
        clip = "letters/" + name
        if self.length_of(clip) is None:
            self.lesson.fail("no letter sound {!r}".format(clip), step=step)
        return clip

    def picture(self, name, step):
        sprite = name if name.startswith("art/") else "art/emoji/" + name
        if not self.picture_exists(sprite):
            self.lesson.fail("no picture {!r}".format(sprite), step=step)
        return sprite


# ---- pieces every step has ----

def backdrop(scene="meadow"):
    """A drawn scene: sky, far hills, near grass."""
    parts = [image("sky", "art/scenes/sky", 0, 0, 1920, 1080, raycast=False)]
    parts[0]["rect"] = full()
    parts[0]["components"][0]["preserveAspect"] = False
    if scene == "meadow":
        parts.append(image("hills", "art/scenes/hills", 0, -240, 1920, 400, raycast=False))
        parts.append(image("grass", "art/scenes/grass", 0, -360, 1920, 360, raycast=False))
    for p in parts:
        p["components"][0]["preserveAspect"] = False
    return {"name": "scene", "rect": full(), "children": parts}


def sway(period=2.4, degrees=3):
    return [{"path": "", "property": "rotation.z", "keys": [[0, 0], [period / 4, degrees], [3 * period / 4, -degrees],
                                                             [period, 0]]}]


def mascot(x=-700, y=-230, size=420):
    """The mascot whole: the body sways while idle; "body" bobs while she talks and cheers."""
    return {"name": "mascot", "rect": rect(x, y, size, size), "components": [
        animator([state("idle", 2.4, curves=sway(), loop=True)])],
        "children": [image("body", "art/emoji/mascot", 0, 0, size, size, raycast=False)]}


def curve(path, prop, *keys):
    return {"path": path, "property": prop, "keys": [[round(t, 3), v] for t, v in keys]}


def anim_track(target, start, length, curves):
    return {"type": "animation", "target": ref(target), "start": round(start, 3), "duration": round(length, 3),
            "clip": {"length": round(length, 3), "curves": curves}}


def enter(target, start, kind="pop", x=0, y=0):
    """An element enters: it pops (ease-out scale) or slides in from the side."""
    if kind == "slide":
        return anim_track(target, start, ENTER, [curve("", "position.x", (0, x - 500), (ENTER * 0.7, x + 20),
                                                       (ENTER, x))])
    return anim_track(target, start, ENTER, [curve("", p, (0, 0.3), (ENTER * 0.7, 1.08), (ENTER, 1))
                                             for p in ("scale.x", "scale.y")])


def talk(step_path, start, length):
    """The mascot's talking bob while a line plays."""
    keys, t, up = [(0, 0)], 0.0, True
    while t + 0.25 < length:
        t += 0.25
        keys.append((t, 14 if up else 0))
        up = not up
    keys.append((length, 0))
    return anim_track(step_path + "/mascot/body", start, length, [curve("", "position.y", *keys)])


def cheer(step_path, start):
    """A jump and sparkles on a right answer."""
    jump = [curve("", "position.y", (0, 0), (0.2, 60), (0.4, 0), (0.6, 30), (0.8, 0))]
    return [anim_track(step_path + "/mascot/body", start, 0.8, jump),
            {"type": "activation", "target": ref(step_path + "/sparkles"), "start": round(start, 3),
             "end": round(start + 1.2, 3)}]


def speak(step_path, line_clip, start):
    return {"type": "audio", "target": ref(step_path + "/voice"), "start": round(start, 3), "clip": line_clip}


def voice():
    return {"name": "voice", "components": [{"type": "AudioSource", "playOnAwake": False}]}


def sparkles(x, y):
    return image("sparkles", "art/emoji/sparkles", x, y, 360, 360, raycast=False, active=False)


def timeline_step(name, first, duration, signals, tracks, children, next_path):
    path = L + "/" + name
    comps = [canvas(),
             {"type": "Timeline", "duration": round(duration, 3), "playOnAwake": True,
              "signals": [{"time": round(t, 3), "calls": cs} for t, cs in sorted(signals, key=lambda s: s[0])],
              "tracks": tracks},
             {"type": "_Timeline", "TgameObject": ref(next_path), "FgameObject": ref(path)}]
    obj = {"name": name, "rect": full(), "components": comps,
           "children": [backdrop(), mascot(), *children, voice()]}
    if not first:
        obj["active"] = False
    return obj


def said(ctx, step, index, lines, start=0.3):
    """Tracks speaking lines one after another from start; returns (tracks, end time)."""
    tracks, t = [], start
    for line in lines:
        n = ctx.seconds(line, index)
        tracks += [speak(step, ctx.clip(line), t), talk(step, t, n)]
        t += n + GAP
    return tracks, t


def wait_then_praise(ctx, index, path, stop, praise):
    """The step waits for the child at stop with the hand shown; the answer hides the hand, the
    mascot cheers, the praise is said and the step moves on. Returns (signals, tracks, end)."""
    after = stop + 0.05
    tracks, end = said(ctx, path, index, praise, start=after + 0.2)
    signals = [(stop, [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", ref(path + "/hint"))]),
               (after, [call(path, "gameObjectSetAciveFalse", ref(path + "/hint"))]),
               (end, [call(path, "GameObjectNext")])]
    return signals, cheer(path, after) + tracks, end


def lines_of(step, member):
    v = step.get(member, [])
    return [v] if isinstance(v, str) else list(v)


def tile(name, label, x, y, size, calls, letters=True, color=COLORS["tile"], comps=()):
    """A tappable rounded tile holding a label, with a look that pulses and a shake state."""
    return {"name": name, "rect": rect(x, y, size, size), "components": [
        {"type": "Image", "sprite": "art/scenes/button_round", "color": color, "preserveAspect": False},
        {"type": "Button", "onClick": calls}, *comps],
        "children": [text("label", label, 0, 8, size, size, fit(round(size * 0.62), size, label), COLORS["letter"],
                          letters=letters)]}


def wrong_tile(step_path, obj, wrong_clip):
    """A distractor: a tap shakes it and says the try-again line (the kit's gentle sound without one)."""
    path = step_path + "/" + obj["name"]
    obj["components"].append({"type": "wrongAnswer", "clip": wrong_clip} if wrong_clip else {"type": "wrongAnswer"})
    obj["components"][1]["onClick"] = [call(path, "shake")]
    return obj


def hint(x, y, ask_clip, target_path):
    """The pointing hand, shown once the step waits for the child; while it shows, the step's
    instruction is said again after a quiet spell without a press, the thing to touch pulsing."""
    return {"name": "hint", "rect": rect(x, y, 150, 150), "active": False, "components": [
        {"type": "Image", "sprite": "art/emoji/pointer", "preserveAspect": True, "raycastTarget": False},
        animator([state("point", 0.8, curves=[curve("", "position.y", (0, y), (0.4, y + 30), (0.8, y))], loop=True)]),
        *prompt_components(ask_clip, target_path)]}


def idle_check(ctx, path):
    """The lesson's first wait also proves the re-prompt: the child does nothing, the voice asks again."""
    if ctx.idle_checked:
        return []
    ctx.idle_checked = True
    return ["until log 再说一遍：hint 20", "expect active {}/hint".format(path)]


# ---- the kinds ----

def build_intro(ctx, i, step, name, next_path, first):
    """A narrated introduction: the picture word, its letter, the mascot telling about them."""
    path = L + "/" + name
    lines = lines_of(step, "say")
    tracks, end = said(ctx, path, i, lines)
    kids = []
    if step.get("picture"):
        kids.append(image("picture", ctx.picture(step["picture"], i), 40, 80, 520, 520, raycast=False))
        tracks.append(enter(path + "/picture", 0.1))
    if step.get("word"):
        kids.append(text("word", step["word"], 40, -260, 800, 150, 96, COLORS["ink"]))
        tracks.append(enter(path + "/word", 0.4))
    shown = step.get("show", ctx.letter)
    kids.append(text("letter", shown, 600, 60, 600, 520, fit(400, 600, shown), COLORS["letter"], letters=True))
    tracks.append(enter(path + "/letter", 0.6))
    obj = timeline_step(name, first, end + 0.2, [(end, [call(path, "GameObjectNext")])], tracks, kids, next_path)
    return Step(name, path, obj, ["until active " + next_path + " 120"])


def choice_step(ctx, i, step, name, next_path, first, options, answer, letters):
    """Tap the right one among several: the right tile plays on (a star, a count, the praise),
    a wrong one shakes and says try again."""
    path = L + "/" + name
    tracks, stop = said(ctx, path, i, lines_of(step, "say"))
    praise = lines_of(step, "say_right")
    wrong = ctx.clip(step["say_wrong"]) if step.get("say_wrong") else None
    count = len(options)
    size = 360 if count > 1 else 420
    xs = [200 + (k - (count - 1) / 2) * (size + 80) for k in range(count)]
    kids = []
    for k, (label, x) in enumerate(zip(options, xs)):
        is_answer = k == answer
        t = tile("right" if is_answer else "wrong{}".format(k), label, x, 40, size,
                 [call(path, "TimelinePlay")] if is_answer else [], letters=letters)
        if is_answer:
            if letters:  # the letter flashes; a right picture must be found, not shown
                t["components"].append(animator([state("flash", 0.9, curves=[
                    curve("", p, (0, 1), (0.45, 1.12), (0.9, 1)) for p in ("scale.x", "scale.y")], loop=True)]))
        else:
            t = wrong_tile(path, t, wrong)
        if not letters:
            t["children"] = [image("picture", label, 0, 0, size - 60, size - 60, raycast=False)]
        kids.append(t)
        tracks.append(enter(path + "/" + t["name"], 0.15 * k))
    right_x = xs[answer]
    ask = ctx.clip(lines_of(step, "say")[-1]) if lines_of(step, "say") else None
    kids += [hint(right_x - size / 2, -size / 2 + 40, ask, path + "/right"), sparkles(right_x, 40)]
    signals, answered, t = wait_then_praise(ctx, i, path, stop, praise)
    tracks += answered
    obj = timeline_step(name, first, t + 0.2, signals, tracks, kids, next_path)
    script = ["until active {}/hint 120".format(path)] + idle_check(ctx, path)
    if count > 1:
        wrong_name = kids[1 if answer == 0 else 0]["name"]
        script += ["expect visible {}/{}".format(path, wrong_name), "tap {}/{}".format(path, wrong_name),
                   "expect log 再试一次：" + wrong_name, "expect active {}".format(path)]
    script += ["expect visible {}/right".format(path), "tap {}/right".format(path),
               "until active {} 120".format(next_path)]
    return Step(name, path, obj, script)


def build_tap_letter(ctx, i, step, name, next_path, first):
    options = list(step.get("options", [ctx.letter]))
    if ctx.letter not in options:
        options.insert(len(options) // 2, ctx.letter)
    return choice_step(ctx, i, step, name, next_path, first, options, options.index(ctx.letter), True)


def build_pick_picture(ctx, i, step, name, next_path, first):
    pictures = step.get("pictures")
    if not isinstance(pictures, list) or len(pictures) < 2:
        ctx.lesson.fail('a "pick_picture" step has "pictures": a list of two or three pictures', step=i)
    answer = step.get("answer", 0)
    if not isinstance(answer, int) or not 0 <= answer < len(pictures):
        ctx.lesson.fail('"answer" is the place of the right picture in "pictures"', step=i)
    sprites = [ctx.picture(p, i) for p in pictures]
    return choice_step(ctx, i, step, name, next_path, first, sprites, answer, False)


def build_read_aloud(ctx, i, step, name, next_path, first):
    """The read-aloud check: the line asks, the recorder listens, the answer plays on."""
    path = L + "/" + name
    tracks, stop = said(ctx, path, i, lines_of(step, "say"))
    shown = step.get("show", ctx.letter)
    kids = [text("letter", shown, 200, 80, 700, 560, fit(420, 700, shown), COLORS["letter"], letters=True),
            image("micro", "art/emoji/speaker", 200, -330, 160, 160, raycast=False)]
    tracks += [enter(path + "/letter", 0.1), enter(path + "/micro", 0.3)]
    signals = [(stop, [call(path, "TimelineStop"), call(path, "Sound")]), (stop + 0.5, [call(path, "GameObjectNext")])]
    obj = timeline_step(name, first, stop + 1, signals, tracks, kids, next_path)
    script = ["until log 开始录音 120", "expect hostcall androidRecorderStart mySdk"]
    script += ["host level {}".format(v) for v in (75, 82, 88, 80, 76)]
    script += ["until active {} 120".format(next_path)]
    return Step(name, path, obj, script)


def build_tones(ctx, i, step, name, next_path, first):
    """The four tones: each mark appears as its sound is heard."""
    path = L + "/" + name
    syllable = step.get("syllable", ctx.letter)
    marks = step.get("marks")
    if not isinstance(marks, list) or len(marks) != 4:
        ctx.lesson.fail('a "tones" step has "marks": the syllable written in the four tones', step=i)
    tracks, t = said(ctx, path, i, lines_of(step, "say"))
    kids = [text("syllable", syllable, 200, 300, 900, 300, 220, COLORS["letter"], letters=True)]
    tracks.append(enter(path + "/syllable", 0.1))
    for k, mark in enumerate(marks):
        clip = ctx.letter_clip("{}{}".format(syllable, k + 1), i)
        tone = text("tone{}".format(k + 1), mark, -540 + k * 400 + 200, -110, 380, 360, fit(200, 380, mark), COLORS["tone"],
                    letters=True, active=False)
        kids.append(tone)
        tracks += [{"type": "activation", "target": ref(path + "/" + tone["name"]), "start": round(t, 3)},
                   enter(path + "/" + tone["name"], t), speak(path, clip, t)]
        t += (ctx.length_of(clip) or 0.6) + 0.9
    tracks += cheer(path, t)
    kids.append(sparkles(200, 40))
    obj = timeline_step(name, first, t + 1.0, [(t + 0.9, [call(path, "GameObjectNext")])], tracks, kids, next_path)
    return Step(name, path, obj, ["until active {} 120".format(next_path)])


def build_drag(ctx, i, step, name, next_path, first):
    """Drag the letter into its box: the drop plays on (a star, a count, the praise)."""
    path = L + "/" + name
    tracks, stop = said(ctx, path, i, lines_of(step, "say"))
    praise = lines_of(step, "say_right")
    box_label = step.get("box", "")
    kids = [
        {"name": "box", "rect": rect(560, -40, 460, 460), "components": [
            {"type": "Image", "sprite": "art/scenes/button_round", "color": "#C8F0C0", "preserveAspect": False,
             "raycastTarget": False}],
         "children": [{"name": "TL", "rect": rect(-230, 230, 4, 4)}, {"name": "BR", "rect": rect(230, -230, 4, 4)},
                      text("label", box_label, 0, -170, 440, 110, 72, COLORS["ink"])]},
        # Where the finger goes to drop the letter in the box: the letter rides above the finger.
        {"name": "goal", "rect": rect(560, -40 - 320, 10, 10)},
        {"name": "letter", "rect": rect(-160, -40, 320, 320), "components": [
            {"type": "Image", "sprite": "art/scenes/button_round", "color": COLORS["tile"], "preserveAspect": False},
            {"type": "Button", "interactable": False, "onClick": [
                call("score", "createXing"), call("score", "Add_hudong"), call(path, "GoTime")]},
            {"type": "iTouch", "canvas": ref(L)}],
         "children": [{"name": "look", "rect": rect(0, 0, 320, 320), "components": [
             animator([state("idle", 1, curves=[curve("", p, (0, 1), (0.5, 1.06), (1, 1)) for p in
                                                 ("scale.x", "scale.y")], loop=True)])],
             "children": [text("t", ctx.letter, 0, 8, 320, 320, fit(200, 320, ctx.letter), COLORS["letter"],
                               letters=True)]}]},
        hint(-60, -180, ctx.clip(lines_of(step, "say")[-1]) if lines_of(step, "say") else None, path + "/letter"),
        sparkles(560, -40)]
    tracks += [enter(path + "/box", 0.1), enter(path + "/letter", 0.3)]
    signals, answered, t = wait_then_praise(ctx, i, path, stop, praise)
    tracks += answered
    obj = timeline_step(name, first, t + 0.2, signals, tracks, kids, next_path)
    obj["components"].append({"type": "touchControl", "TLObj": ref(path + "/box/TL"), "BRObj": ref(path + "/box/BR")})
    script = ["until active {}/hint 120".format(path)] + idle_check(ctx, path) + [
        "expect visible {}/letter".format(path),
        # Dropped beside the box, the letter says no and goes home; then into the box.
        "drag {p}/letter {p}/mascot".format(p=path), "until log 回到原位：letter 5", "expect visible {}/letter".format(path),
        "drag {p}/letter {p}/goal".format(p=path), "until active {} 120".format(next_path)]
    return Step(name, path, obj, script)


WRITE_UNIT = 3.2   # world units an x-height of the letters font spans


def letter_guides(word):
    """Each letter's guide file and where it sits, the word centred."""
    guides = [guide_file(ch) for ch in word]
    width = sum(g["width"] for g in guides) * WRITE_UNIT + 0.6 * (len(guides) - 1)
    x = -width / 2 + 1.2
    out = []
    for g in guides:
        out.append((g, (round(x, 3), -2.3)))
        x += g["width"] * WRITE_UNIT + 0.6
    return out


def start_dot(name, points):
    """A red dot where a stroke starts, a short tail showing which way it goes."""
    (x0, y0, _), (x1, y1, _) = points[0], points[min(1, len(points) - 1)]
    return {"name": name, "children": [
        {"name": "dot", "components": [{"type": "LineRenderer", "positions": [[x0, y0, 0], [x0 + 0.01, y0, 0]],
                                        "startWidth": 0.7, "endWidth": 0.7, "startColor": "#E53935",
                                        "endColor": "#E53935", "sortingOrder": 10}]},
        {"name": "way", "components": [{"type": "LineRenderer", "positions": [[x0, y0, 0], [x1, y1, 0]],
                                        "startWidth": 0.2, "endWidth": 0.04, "startColor": "#EF9A9A",
                                        "endColor": "#FFEBEE", "sortingOrder": 9}]}]}


def build_write(ctx, i, step, name, next_path, first):
    """Writing the letter stroke by stroke along its guides; each stroke's ink stays."""
    path = name  # a world step lives at the root, beside the lesson canvas
    word = step.get("write", ctx.letter)
    try:
        guides = letter_guides(word)
    except OSError:
        ctx.lesson.fail("no stroke guide for {!r} (assets/builtin/strokes)".format(word), step=i)
    strokes = [placed(g, k, origin, WRITE_UNIT) for g, origin in guides for k in range(len(g["strokes"]))]
    lines = lines_of(step, "say")
    say_len = sum(ctx.seconds(line, i) + GAP for line in lines)
    handlers = [[call(path, "nextBiHua")] for _ in strokes[:-1]] + [[call(path, "dianji_GameObjectNext", True)]]
    kids = [
        {"name": "paper", "transform": {"position": [0, 0, 1]}, "components": [
            {"type": "SpriteRenderer", "sprite": "art/scenes/sky", "sortingOrder": -100}]},
        {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": [
            text("title", "写一写 " + step.get("show", ctx.letter), 200, 430, 1200, 140, 80, COLORS["ink"]),
            mascot(-830, -380, 240)]},
        *[letter_lines("shape{}".format(n), g, origin, WRITE_UNIT) for n, (g, origin) in enumerate(guides)],
        {"name": "guides", "children": [guide_line("path{}".format(k + 1), p) for k, p in enumerate(strokes)]},
        {"name": "bihua_list", "children": [stroke_obj("bihua{}".format(k + 1), p, handlers[k])
                                            for k, p in enumerate(strokes)]},
        {"name": "position", "children": [guide_group(p, k == 0) for k, p in enumerate(strokes)]},
        {"name": "starts", "children": [start_dot("start{}".format(k + 1), p) for k, p in enumerate(strokes)]},
        {"name": "voice", "components": [{"type": "AudioSource", "playOnAwake": False}]},
    ]
    tracks, t = [], 0.3
    for line in lines:
        tracks.append({"type": "audio", "target": ref(path + "/voice"), "start": round(t, 3), "clip": ctx.clip(line)})
        t += ctx.seconds(line, i) + GAP
    obj = {"name": name, "components": [
        {"type": "Timeline", "duration": round(max(say_len, 0.5) + 0.3, 3), "playOnAwake": True,
         "signals": [{"time": 0.2, "calls": [call(path, "setDrawEnable")]}], "tracks": tracks},
        {"type": "_Timeline", "TgameObject": ref(next_path), "FgameObject": ref(path)},
        {"type": "drawController"}], "children": kids}
    if not first:
        obj["active"] = False
    script = []
    for k, pts in enumerate(strokes, start=1):
        names = point_names(len(pts))
        base = "{}/position/{}".format(path, k)
        script.append("until active {} 120".format(base))
        if len(pts) < 6:
            script.append("drag {b}/1 {b}/1".format(b=base))
            continue
        script.append("press {}/{}".format(base, names[0]))
        script += ["move {}/{}".format(base, n) for n in names[1:]]
        script.append("release")
    script.append("until active {} 120".format(next_path))
    return Step(name, path, obj, script)


def build_video(ctx, i, step, name, next_path, first):
    """A short animated video made from the lesson: the picture word acted out, the letter and its
    sound, the lines spoken over it; skippable with confirmation."""
    path = L + "/" + name
    lines = lines_of(step, "say")
    picture = ctx.picture(step["picture"], i) if step.get("picture") else None
    t, narration = 0.5, []
    for line in lines:
        narration.append({"clip": ctx.clip(line), "at": round(t, 2)})
        t += ctx.seconds(line, i) + GAP
    seconds = round(t + 0.6, 2)
    video_name = "intro"
    kids = [{"name": "Main Camera", "transform": {"position": [0, 0, -10]},
             "components": [{"type": "Camera", "background": "#BDE4F7"}]}]
    shows = [image("sky", "art/scenes/sky", 0, 0, 1920, 1080, raycast=False),
             image("hills", "art/scenes/hills", 0, -340, 1920, 400, raycast=False),
             image("mascot", "art/emoji/mascot", -640, -200, 440, 440, raycast=False)]
    curves = [curve("mascot", "position.y", *[(k * 0.5, -200 + (16 if k % 2 else 0)) for k in range(int(seconds * 2))])]
    if picture:
        shows.append(image("picture", picture, 120, 60, 520, 520, raycast=False))
        curves += [curve("picture", "position.x", (0, 1400), (1.2, 120)),
                   curve("picture", "rotation.z", (1.2, 0), (1.6, 6), (2.0, -6), (2.4, 0))]
    if step.get("word"):
        shows.append(text("word", step["word"], 120, -300, 800, 150, 96, COLORS["ink"]))
        curves.append(curve("word", "alpha", (0, 0), (1.4, 0), (1.8, 1)))
    half = seconds / 2
    shows.append(text("letter", ctx.letter, 620, 80, 600, 520, fit(380, 600, ctx.letter), COLORS["letter"], letters=True))
    curves += [curve("letter", "alpha", (0, 0), (half, 0), (half + 0.4, 1)),
               curve("letter", "scale.x", (half, 0.3), (half + 0.3, 1.1), (half + 0.5, 1)),
               curve("letter", "scale.y", (half, 0.3), (half + 0.3, 1.1), (half + 0.5, 1))]
    for s in shows:
        if s["components"][0]["type"] == "Image":
            s["components"][0]["preserveAspect"] = s["name"] not in ("sky", "hills")
    shows[0]["rect"] = full()
    kids.append({"name": "video", "rect": full(), "components": [
        {"type": "Canvas", "sortingOrder": 0},
        {"type": "Animator", "states": [{"name": "play", "length": seconds,
                                         "clip": {"length": seconds, "curves": curves}}]}], "children": shows})
    ctx.videos[video_name] = ({"scene": video_name + ".scene.json", "seconds": seconds, "fps": VIDEO_FPS,
                               "size": [960, 540], "narration": narration},
                              {"name": "video_{}_{}".format(ctx.key, video_name), "objects": kids})
    clip = "video/{}/{}".format(ctx.key, video_name)
    obj = {"name": name, "rect": full(), "components": [canvas()], "children": [
        backdrop(),
        {"name": "video", "rect": rect(0, 40, 1600, 900), "components": [
            {"type": "Image", "color": "#222244"},
            {"type": "_VideoPlayer", "TgameObject": ref(next_path)},
            {"type": "Button", "onClick": [call(path + "/video", "UI_Yes")], "interactable": False}],
         "children": [{"name": "screen", "rect": full(), "components": [{"type": "VideoPlayer", "clip": clip}]}]},
        {"name": "control2", "rect": rect(-780, -470, 300, 120), "children": [
            tile("pinyin_stop", "暂停", 0, 0, 120, [call(path + "/video", "Video_Stop")], letters=False),
            dict(tile("pinyin_play", "播放", 0, 0, 120, [call(path + "/video", "Video_Play")], letters=False),
                 active=False)]},
        dict(tile("skip", "跳过", 820, -470, 140, [call(path + "/video", "Skip")], letters=False))]}
    for t_ in (obj["children"][2]["children"] + [obj["children"][3]]):
        t_["children"][0]["components"][0]["fontSize"] = 40
    if not first:
        obj["active"] = False
    script = ["until active {} 180".format(next_path)]
    return Step(name, path, obj, script), seconds


def build_goodgame(ctx, i, step, name, next_path, first):
    path = L + "/goodgame"
    kids = [{"name": "narration", "components": [
        {"type": "AudioSource", "clip": ctx.clip(step["say"]), "playOnAwake": True}]}] if step.get("say") else []
    obj = {"name": "goodgame", "active": False, "children": kids}
    return Step("goodgame", path, obj, [])


def game_module(ctx_or_lesson, i, step):
    """The module of a named game (tools/lessons/games/NAME.py): WORLD (whether the step lives in
    world units at the scene's root) and build(ctx, i, step, name, next_path, first) -> Step."""
    lesson = getattr(ctx_or_lesson, "lesson", ctx_or_lesson)
    game = step.get("game")
    if not isinstance(game, str) or not game.isidentifier():
        lesson.fail('a "game" step names its game: "game": NAME (tools/lessons/games/NAME.py)', step=i)
    try:
        return importlib.import_module("games." + game)
    except ModuleNotFoundError:
        lesson.fail("no game {!r} (tools/lessons/games/{}.py)".format(game, game), step=i)


def build_game(ctx, i, step, name, next_path, first):
    return game_module(ctx, i, step).build(ctx, i, step, name, next_path, first)


def build_tone_round(ctx, i, step, name, next_path, first):
    import tone_round  # it builds on the pieces above
    return tone_round.build(ctx, i, step, name, next_path, first)


BUILDERS = {"game": build_game, "intro": build_intro, "tap_letter": build_tap_letter, "pick_picture": build_pick_picture,
            "read_aloud": build_read_aloud, "tones": build_tones, "write": build_write, "drag": build_drag,
            "tone_round": build_tone_round, "goodgame": build_goodgame}
