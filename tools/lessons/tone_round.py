"""The "tone_round" step: the tone game (games/pindu) inside a lesson. The child hears a syllable,
drags its letter tiles into the white box, presses the tone button that puts the mark where the
tone tables place it and presses 确定; two or three syllables one after the other.

The round is the tone game's own scene pieces (the answer box pindu_text "Text", the tiles
pindu_zimu, the tone buttons pindu_ShengDiao, the confirm and clear buttons pindu_yes and pindu_no)
on a world-space canvas at the scene's root, scaled so its reference pixels land on the lesson's
world units. Every syllable is checked against what the map has taught by this lesson, spelled
from the lesson's own sound and earlier letters (a whole syllable is one tile, never spelled), and
must be exactly what the tone buttons build from its tiles (pinyin-tonemark, --tonemark).
"""
import subprocess
import unicodedata

from steps import COLORS, Step, backdrop, cheer, curve, enter, idle_check, lines_of, mascot, said, sparkles, voice
from vowel_common import animator, call, image, prompt_components, rect, ref, state, text

INITIALS = ["zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "z", "c", "s",
            "r", "y", "w"]
WHOLE = ["zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu", "ye", "yue", "yuan", "yin", "yun", "ying"]
MARKS = {}
for _base, _toned in (("a", "āáǎà"), ("e", "ēéěè"), ("i", "īíǐì"), ("o", "ōóǒò"), ("u", "ūúǔù"), ("ü", "ǖǘǚǜ")):
    for _t, _c in enumerate(_toned, start=1):
        MARKS[_c] = (_base, _t)
TONE_CAPTIONS = ["ˉ", "ˊ", "ˇ", "ˋ"]
LETTER_FONT = 180      # 120 px on a 720-line screen
TILE_Y, TONE_Y, TOP_Y = -300, 20, 300
TONEMARK = {"tool": None}


def taught(lesson):
    """The map's sounds up to and including this lesson, ü written ü."""
    import build_lessons  # the map order; imported here, the builder imports the steps
    place = int(lesson.key[:2])
    return [k.replace("v", "ü") for k in build_lessons.MAP_ORDER[:place]]


def untoned(syllable, fail):
    """(letters without the mark, tone 1..4) of a written syllable."""
    s = unicodedata.normalize("NFC", syllable)
    marked = [(i, MARKS[c]) for i, c in enumerate(s) if c in MARKS]
    if len(marked) != 1:
        fail("write {!r} with one tone mark on its vowel".format(syllable))
    i, (base, tone) = marked[0]
    return s[:i] + base + s[i + 1:], tone


def tiles_of(letters, sounds, whole_lesson, fail, shown):
    """The tiles that spell letters with the sounds taught: a whole syllable is one tile; else an
    initial (or none) and one final, the u after j, q, x, y being the ü tile."""
    if whole_lesson:
        if letters not in sounds or letters not in WHOLE:
            fail("{!r} is not a whole syllable taught by lesson {}".format(shown, whole_lesson))
        return [letters]
    if letters in WHOLE:
        fail("{!r} is a whole syllable, read whole and never spelled".format(shown))
    initial = next((i for i in INITIALS if letters.startswith(i) and len(letters) > len(i)), "")
    final = letters[len(initial):]
    if initial in ("j", "q", "x", "y") and final.startswith("u"):
        final = "ü" + final[1:]
    if initial and initial not in sounds:
        fail("{!r} in {!r} is not taught by this lesson on the map".format(initial, shown))
    if final not in sounds:
        fail("{!r} in {!r} is not taught by this lesson on the map".format(final, shown))
    return [initial, final] if initial else [final]


def clip_name(tiles):
    """The letter sound of a syllable spelled by tiles: letters/KEY with v for ü ("qv4", "xve2")."""
    return "".join(tiles).replace("ü", "v")


def marked_by_tables(items, fail):
    """What the tone buttons show for each (stored letters, tone), by the game's own rule."""
    tool = TONEMARK["tool"]
    if not tool:
        fail('a "tone_round" step is checked with the tone buttons\' rule: build with --tonemark '
             'PINYIN_TONEMARK')
    out = subprocess.run([tool], input="".join("{} {}\n".format(s, t) for s, t in items), capture_output=True,
                         text=True, check=True).stdout.splitlines()
    return out


def distractors(used, sounds, whole_lesson, count=2):
    """Tiles that belong to none of the syllables: the nearest sounds taught before, of the same sort."""
    pool = [s for s in reversed(sounds) if s not in used and (s in WHOLE) == bool(whole_lesson)]
    if not whole_lesson:
        initials = [s for s in pool if s in INITIALS][:1]
        # A final of the same length as the round's longest, the nearest on the map first.
        longest = max(len(s) for s in used if s not in INITIALS)
        finals = sorted((s for s in pool if s not in INITIALS), key=lambda s: abs(len(s) - longest))
        finals = finals[:count - len(initials)]
        return initials + finals
    return pool[:count]


def tile_width(label):
    return max(220, 110 * len(label) + 50)


def button(name, x, y, w, h, colour, component, caption, size):
    """A button of the tone game, pressed through its 2D collider."""
    return {"name": name, "rect": rect(x, y, w, h), "components": [
        {"type": "Image", "sprite": "art/scenes/button_round", "color": colour, "preserveAspect": False,
         "raycastTarget": False},
        {"type": "BoxCollider2D", "size": [w, h]}, component],
        # A tone mark sits high in its line: set lower, it shows in the middle of the button.
        "children": [text("caption", caption, 0, 6, w, h, size, COLORS["ink"])] if size < 120 else [
            text("caption", caption, 0, -85, w, 3 * h, int(size * 1.7), COLORS["tone"], letters=True)]}


def build(ctx, i, step, name, next_path, first):
    lesson = ctx.lesson
    path = name
    game = path + "/game"

    def fail(message):
        lesson.fail(message, step=i)

    written = step.get("syllables")
    if not isinstance(written, list) or not 2 <= len(written) <= 3 or not all(isinstance(s, str) for s in written):
        fail('a "tone_round" step has "syllables": two or three syllables with their tone marks')
    sounds = taught(lesson)
    own = lesson.data["letter"]
    whole_lesson = lesson.key if own in WHOLE else None
    targets = []
    for s in written:
        letters, tone = untoned(s, fail)
        tiles = tiles_of(letters, sounds, whole_lesson, fail, s)
        if own not in tiles and not whole_lesson:
            fail("{!r} does not use the lesson's sound {!r}".format(s, own))
        targets.append((unicodedata.normalize("NFC", s), "".join(tiles), tone, tiles))
    if not any(own in t[3] for t in targets):
        fail("no syllable of the round uses the lesson's sound {!r}".format(own))
    for (s, stored, tone, _), label in zip(targets, marked_by_tables([(t[1], t[2]) for t in targets], fail)):
        if label != s:
            fail("the tone tables cannot mark {!r}: tone {} on {!r} shows {!r}".format(s, tone, stored, label))

    # Tiles: the syllables' own, then a look-alike or two taught before.
    used = list(dict.fromkeys(t for target in targets for t in target[3]))
    row = used + distractors(used, sounds[:-1], whole_lesson, 2 if len(used) < 5 else 1)
    row = sorted(row, key=lambda t: (t not in INITIALS, t))
    widths = [tile_width(t) for t in row]
    span = sum(widths) + 40 * (len(row) - 1)
    xs, x = [], -span / 2
    for w in widths:
        xs.append(x + w / 2)
        x += w + 40

    tracks, stop = said(ctx, path, i, lines_of(step, "say"))
    answer_label = {"ref": game + "/Canvas/label", "component": "Text"}
    zi = []
    for k, (s, stored, tone, tiles) in enumerate(targets):
        clip = ctx.letter_clip(clip_name(tiles) + str(tone), i)
        length = ctx.length_of(clip) or 0.6
        zpath = game + "/Zi/" + s
        zi.append({"name": s, "active": k == 0, "rect": rect(-640, TOP_Y, 260, 220), "components": [
            {"type": "Image", "sprite": "art/scenes/button_round", "color": "#FFE08A", "preserveAspect": False},
            {"type": "AudioSource", "clip": clip, "playOnAwake": False},
            {"type": "Button", "onClick": [call(zpath, "play")]}],
            "children": [image("speaker", "art/emoji/speaker", 0, 24, 140, 140, raycast=False),
                         text("caption", "听一听", 0, -76, 240, 60, 44, COLORS["ink"]),
                         # Each target is heard when shown (the first once the step has asked):
                         # "heard" shows when its sound is over, confirm being held meanwhile.
                         {"name": "cue", "components": [
                             {"type": "Timeline", "duration": round(length + 0.3, 3), "playOnAwake": k > 0,
                              "signals": [{"time": round(length + 0.2, 3), "calls": [
                                  call(path, "gameObjectSetAciveTrue", ref(zpath + "/heard"))]}],
                              "tracks": [{"type": "audio", "target": ref(zpath), "start": 0.1, "clip": clip}]}]},
                         {"name": "heard", "active": False, "rect": rect(0, 0, 4, 4)}]})
    holders = []
    for k, (t, x, w) in enumerate(zip(row, xs, widths)):
        holders.append({"name": "zimu{}".format(k), "rect": rect(x, TILE_Y, 10, 10), "children": [
            {"name": t, "rect": rect(0, 0, w, 220), "components": [
                {"type": "Image", "sprite": "art/scenes/button_round", "color": COLORS["tile"], "preserveAspect": False,
                 "raycastTarget": False},
                {"type": "BoxCollider2D", "size": [w, 220], "isTrigger": True},
                {"type": "Rigidbody2D", "gravityScale": 0},
                {"type": "pindu.pindu_zimu"}],
             "children": [text("label", t, 0, 8, w, 220, LETTER_FONT, COLORS["letter"], letters=True)]}]})
    tones = [button("shengdiao{}".format(k + 1), -200 + 240 * k, TONE_Y, 210, 190, "#C7F9CC",
                    {"type": "pindu.pindu_ShengDiao", "text": answer_label}, TONE_CAPTIONS[k], LETTER_FONT)
             for k in range(4)]
    confirm = button("yes", 480, TOP_Y, 230, 200, "#95D5B2",
                     {"type": "pindu.pindu_yes", "Zi": ref(game + "/Zi"), "ZiMu": ref(game + "/ZiMu"),
                      "text": answer_label, "Yes": ref(game + "/right"), "No": ref(game + "/wrong"),
                      "TgameObject": ref(path + "/done"), "FgameObject": ref(game)}, "确定", 64)
    confirm["children"] = [
        {"name": "rightSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_chime",
                                               "playOnAwake": False}]},
        {"name": "wrongSound", "components": [{"type": "AudioSource", "clip": "framwork/Sound_effect/pinyin_tryagain",
                                               "playOnAwake": False}]}] + confirm["children"]
    clear = button("clear", 750, TOP_Y, 210, 200, "#FFB4A2",
                   {"type": "pindu.pindu_no", "text": answer_label, "ZiMu": ref(game + "/ZiMu")}, "清除", 64)

    def feedback(obj_name, shown, colour, line):
        comps = [{"type": "Text", "text": shown, "fontSize": 96, "color": colour, "raycastTarget": False}]
        if line:
            comps.append({"type": "AudioSource", "clip": ctx.clip(line)})
        return {"name": obj_name, "active": False, "rect": rect(200, -140, 900, 110), "components": comps}

    right_line = lines_of(step, "say_right")
    wrong_line = lines_of(step, "say_wrong")
    for line in right_line + wrong_line:
        ctx.seconds(line, i)  # the clip is there
    game_obj = {"name": "game", "rect": rect(0, 0, 1920, 1080), "children": [
        {"name": "Text", "rect": rect(-30, TOP_Y, 700, 230), "components": [
            {"type": "Image", "sprite": "art/scenes/button_round", "color": "#FFFFFF", "preserveAspect": False,
             "raycastTarget": False},
            {"type": "BoxCollider2D", "size": [700, 230], "isTrigger": True}, {"type": "pindu_text"}]},
        {"name": "Canvas", "rect": rect(-30, TOP_Y, 10, 10), "children": [
            text("label", "", 0, 8, 680, 220, LETTER_FONT, COLORS["letter"], letters=True)]},
        {"name": "Zi", "rect": rect(0, 0, 1920, 1080), "children": zi},
        *tones,
        {"name": "controls", "rect": rect(0, 0, 1920, 1080), "children": [confirm]},
        clear,
        {"name": "ZiMu", "rect": rect(0, 0, 1920, 1080), "children": holders},
        feedback("right", "真棒！", "#2D6A4F", right_line[0] if right_line else None),
        feedback("wrong", "再试一次", "#C1121F", wrong_line[0] if wrong_line else None)]}
    for k in range(len(row)):
        tracks.append(enter(game + "/ZiMu/zimu{}".format(k), 0.3 + 0.1 * k))
    for part in ("Text", "shengdiao1", "shengdiao2", "shengdiao3", "shengdiao4", "controls/yes", "clear"):
        tracks.append(enter(game + "/" + part, 0.1))

    # When the last syllable is right the game hides itself and shows "done": the syllables made,
    # the mascot cheering, then the lesson moves on.
    made = [t[0] for t in targets]
    font = LETTER_FONT + 20
    while font > LETTER_FONT and sum(0.62 * font * len(m) + 60 for m in made) + 40 * (len(made) - 1) > 1560:
        font -= 10
    widths_made = [0.62 * font * len(m) + 60 for m in made]
    x, done_kids = 120 - (sum(widths_made) + 40 * (len(made) - 1)) / 2, []
    for k, (m, w) in enumerate(zip(made, widths_made)):
        done_kids.append(text("made{}".format(k), m, round(x + w / 2), 150, round(w), 300, font, COLORS["letter"],
                              letters=True))
        x += w + 40
    done = {"name": "done", "active": False, "rect": rect(0, 0, 1920, 1080), "components": [
        {"type": "Timeline", "duration": 0.3, "playOnAwake": True,
         "signals": [{"time": 0.05, "calls": [call(path, "TimelineGo")]}]}], "children": done_kids}
    first_tile = xs[0] - widths[0] / 2
    ask = ctx.clip(lines_of(step, "say")[-1]) if lines_of(step, "say") else None
    hand = {"name": "hint", "rect": rect(first_tile, TILE_Y + 120, 150, 150), "active": False, "components": [
        {"type": "Image", "sprite": "art/emoji/pointer", "preserveAspect": True, "raycastTarget": False},
        animator([state("point", 0.8, curves=[curve("", "position.y", (0, TILE_Y + 120), (0.4, TILE_Y + 150),
                                                     (0.8, TILE_Y + 120))], loop=True)]),
        *prompt_components(ask, game + "/ZiMu")]}

    after = stop + 0.05
    signals = [(stop, [call(path, "TimelineStop"), call(path, "gameObjectSetAciveTrue", ref(path + "/hint")),
                       call(game + "/Zi/" + targets[0][0] + "/cue", "play")]),
               (after, [call(path, "gameObjectSetAciveFalse", ref(path + "/hint"))]),
               (after + 1.6, [call(path, "GameObjectNext")])]
    tracks += cheer(path, after)
    tracks += [enter(path + "/done/made{}".format(k), after) for k in range(len(targets))]
    obj = {"name": name, "rect": rect(0, 0, 1920, 1080), "transform": {"scale": [0.01, 0.01, 1]},
           "components": [
               {"type": "Canvas", "renderMode": 2, "sortingOrder": 0},
               {"type": "Timeline", "duration": round(after + 1.8, 3), "playOnAwake": True,
                "signals": [{"time": round(t, 3), "calls": cs} for t, cs in sorted(signals, key=lambda s: s[0])],
                "tracks": tracks},
               {"type": "_Timeline", "TgameObject": ref(next_path), "FgameObject": ref(path)}],
           "children": [backdrop(), mascot(-720, TONE_Y, 300), game_obj, done, hand, sparkles(120, -220), voice()]}
    if not first:
        obj["active"] = False
    return Step(name, path, obj, play(ctx, path, targets, row, next_path), (len(targets), 0, len(targets) + 1))


def play(ctx, path, targets, row, next_path):
    """The play-through: the first syllable answered with a wrong tone first, then each one right,
    tile by tile, touching only what a child sees."""
    game = path + "/game"
    where = {t: "{}/ZiMu/zimu{}/{}".format(game, k, t) for k, t in enumerate(row)}
    out = ["until active {}/hint 120".format(path)] + idle_check(ctx, path)

    def spell(tiles, tone, label):
        lines = []
        for t in tiles:
            lines += ["until active " + where[t] + " 10", "expect visible " + where[t], "drag {} {}/Text".format(
                where[t], game)]
        lines += ["expect visible {}/shengdiao{}".format(game, tone), "tap {}/shengdiao{}".format(game, tone),
                  'expect text {}/Canvas/label "{}"'.format(game, label)]
        return lines

    for k, (s, stored, tone, tiles) in enumerate(targets):
        out.append("until active {}/Zi/{}/heard 30".format(game, s))
        if k == 0:
            wrong = tone % 4 + 1
            wrong_label = marked_by_tables([(stored, wrong)], None)[0]
            out += spell(tiles, wrong, wrong_label)
            out += ["expect visible {}/controls/yes".format(game), "tap {}/controls/yes".format(game),
                    "expect active {}/wrong".format(game), "expect visible {}/wrong".format(game),
                    "until active {} 10".format(where[tiles[0]]), "expect inactive {}/wrong".format(game)]
        out += spell(tiles, tone, s)
        out += ["expect visible {}/controls/yes".format(game), "tap {}/controls/yes".format(game),
                "expect active {}/right".format(game)]
    out += ["until active {}/done 10".format(path), "until active {} 120".format(next_path)]
    return out
