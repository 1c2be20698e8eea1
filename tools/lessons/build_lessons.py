#!/usr/bin/env python3
"""Turns each lesson file (assets/lessons/KEY.json) into its content package source, its videos'
descriptions and its play-through script, in the build tree.

  build_lessons.py --lessons DIR --assets DIR --media DIR --out DIR [--tonemark PINYIN_TONEMARK]
      OUT/packages/KEY/  the scene and package.json (the version from DIR/versions.json)
      OUT/videos/KEY/    the descriptions and scenes of the lesson's videos
      OUT/e2e/KEY.1.steps, KEY.2.steps  the play-through, from the map to the star screen, and the
                         check that the server counts the lesson once
      A tone round's syllables are checked with the tone buttons' own rule, pinyin-tonemark.
  build_lessons.py --lessons DIR --check
      Fails naming every lesson whose inputs differ from versions.json.
  build_lessons.py --lessons DIR --bump
      Records the inputs of every changed lesson in DIR/versions.json under a new version, so
      apps holding the old package fetch it again.

A step's timing comes from its clips' real lengths in the media folder. A lesson whose inputs
differ from versions.json is built under the next version with a warning (and fails the test
that checks the record).
"""
import argparse
import hashlib
import json
import os
import re
import subprocess
import sys

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import lesson_file  # noqa: E402
import steps as kinds  # noqa: E402
import tone_round  # noqa: E402

# The lessons in map order; a lesson's key is its two-digit place and these letters.
MAP_ORDER = [
    "a", "o", "e", "i", "u", "v",
    "b", "p", "m", "f", "d", "l", "t", "n", "g", "k", "h", "j", "q", "x", "z", "c", "s",
    "zh", "ch", "sh", "r", "y", "w",
    "ai", "ei", "ui", "ao", "ou", "iu", "ie", "ve", "er", "an", "en", "in", "un", "vn",
    "ang", "eng", "ing", "ong",
    "zhi", "chi", "shi", "ri", "zi", "ci", "si", "yi", "wu", "yu", "ye", "yue", "yuan", "yin",
    "yun", "ying",
]
VERSIONS = "versions.json"
FIRST_VERSION = 2


_GAME_IMPORT = re.compile(r"^(?:from games\.(\w+) import|import games\.(\w+)|from \. import (\w+)|from \.(\w+) import)", re.M)


def games_used(path):
    """The game modules a lesson file's steps name, with the game modules they import."""
    try:
        with open(path, encoding="utf-8") as f:
            todo = [s.get("game") for s in json.load(f).get("steps", []) if isinstance(s, dict)]
    except (OSError, ValueError, AttributeError):
        return []
    seen = set()
    while todo:
        name = todo.pop()
        module = os.path.join(HERE, "games", "{}.py".format(name))
        if not isinstance(name, str) or name in seen or not os.path.exists(module):
            continue
        seen.add(name)
        with open(module, encoding="utf-8") as f:
            todo += ["".join(names) for names in _GAME_IMPORT.findall(f.read())]
    return sorted(os.path.join(HERE, "games", n + ".py") for n in seen)


def fingerprint(path):
    """The hash of what shapes a lesson's package: its file, its spoken forms, the builder and
    the games it plays."""
    h = hashlib.sha256()
    spoken = path[:-len(".json")] + ".spoken.json"
    builder = sorted(os.path.join(HERE, f) for f in os.listdir(HERE) if f.endswith(".py"))
    for p in [path, spoken] + builder + games_used(path):
        if os.path.exists(p):
            h.update(os.path.basename(p).encode() + b"\0")
            with open(p, "rb") as f:
                h.update(f.read())
    return h.hexdigest()


def load_versions(folder):
    path = os.path.join(folder, VERSIONS)
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def clip_lengths(media_roots):
    cache = {}

    def length(clip):
        if clip in cache:
            return cache[clip]
        found = None
        for root in media_roots:
            for ext in (".ogg", ".wav"):
                p = os.path.join(root, clip + ext)
                if os.path.isfile(p):
                    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                          "csv=p=0", p], capture_output=True, text=True).stdout
                    found = float(out.strip() or 0)
                    break
            if found is not None:
                break
        cache[clip] = found
        return found
    return length


def picture_finder(assets):
    def exists(sprite):
        return any(os.path.isfile(os.path.join(assets, sprite + ext)) for ext in (".svg", ".png"))
    return exists


def step_names(lesson):
    return ["goodgame" if s["kind"] == "goodgame" else "s{}_{}".format(i + 1, s["kind"])
            for i, s in enumerate(lesson.steps)]


def in_world(lesson, i, step):
    """Whether a step lives in world units at the scene's root rather than on the lesson canvas."""
    if step["kind"] == "game":
        return getattr(kinds.game_module(lesson, i, step), "WORLD", False)
    return step["kind"] in ("write", "tone_round")


def build(lesson, ctx):
    names = step_names(lesson)
    worldly = [in_world(lesson, i, s) for i, s in enumerate(lesson.steps)]
    paths = [n if w else kinds.L + "/" + n for n, w in zip(names, worldly)]
    ui, world, script, narration_seconds, counts = [], [], [], 0.0, [0, 0, 0]
    for i, step in enumerate(lesson.steps):
        next_path = paths[i + 1] if i + 1 < len(paths) else paths[i]
        kind = step["kind"]
        if kind == "video":
            built, seconds = kinds.build_video(ctx, i, step, names[i], next_path, i == 0)
        else:
            built = kinds.BUILDERS[kind](ctx, i, step, names[i], next_path, i == 0)
        (world if worldly[i] else ui).append(built.obj)
        for k, n in enumerate(built.counts if built.counts is not None else step_counts(step)):
            counts[k] += n
        script += ["# {} ({})".format(names[i], kind)] + built.script
        for member, value in step.items():
            if member.startswith("say"):
                for line in ([value] if isinstance(value, str) else value):
                    narration_seconds += ctx.length_of(ctx.clip(line)) or 0
    scene = {"name": lesson.key, "objects": [
        {"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": kinds.L, "rect": kinds.full(), "components": [kinds.canvas()], "children": ui},
        *world,
        {"name": "score", "template": "framwork/perfab/defen/score"},
        {"name": "xingxing", "template": "framwork/perfab/defen/xingxing"},
        {"name": "videoControl", "template": "framwork/perfab/defen/videoControl"}]}
    return scene, script, narration_seconds, tuple(counts)


def check_taught(lesson):
    """A letter tile shows the lesson's own letter or one taught before it on the map."""
    place = int(lesson.key[:2])
    taught = {k.replace("v", "ü") for k in MAP_ORDER[:place - 1]}
    for i, step in enumerate(lesson.steps):
        for option in step.get("options", []):
            if option != lesson.data["letter"] and option not in taught:
                lesson.fail("{!r} is not taught before lesson {} on the map".format(option, lesson.key), step=i)


def played_before(lesson):
    """The lessons before this one on the map: the script has them played, as the in-order rule asks."""
    return ["{:02d}{}".format(n + 1, k) for n, k in enumerate(MAP_ORDER[:int(lesson.key[:2]) - 1])]


MAP_PANELS = {}


def read_map(assets):
    """{letters: panel number} of the lesson buttons on the map's panels (pinyin_1map, ...)."""
    with open(os.path.join(assets, "scenes", "pinyin_map.json"), encoding="utf-8") as f:
        scene = json.load(f)

    def walk(o, panel):
        name = o.get("name", "")
        if name.startswith("pinyin_") and name.endswith("map") and name[7:-3].isdigit():
            panel = int(name[7:-3])
        if name.startswith("lesson_") and panel:
            MAP_PANELS[name[len("lesson_"):]] = panel
        for c in o.get("children", []):
            walk(c, panel)
    for o in scene.get("objects", []):
        walk(o, 0)


def map_turns(letters):
    """The taps that turn the map to the panel holding the lesson's button."""
    out = []
    for k in range(1, MAP_PANELS.get(letters, 1)):
        out += ["tap maps/pinyin_{}map/next".format(k), "wait 1"]  # the panels slide over a second
    return out


def play_script(lesson, body, result):
    """The play-through: signed in, every lesson open, from the map through each step to the star
    screen."""
    key = lesson.key
    letters = key.lstrip("0123456789")
    place = int(key[:2])
    if not 0 < place <= len(MAP_ORDER) or MAP_ORDER[place - 1] != letters:
        lesson.fail("{} is not a lesson of the map (place {} holds {})".format(
            key, place, MAP_ORDER[place - 1] if 0 < place <= len(MAP_ORDER) else "nothing"), member="key")
    earlier = ["call PlayNum AddPlayNnm " + k for k in played_before(lesson)]
    head = [
        "# Lesson {} from the map to the star screen, signed in, generated from {}.".format(
            key, os.path.basename(lesson.path)),
        "set store openid dev-wx-kid", "set store u_id 1", "wait 0.5",
        "tap Canvas/useragPanel/xieyi/agree", "until scene pinyin_map", "until log player数据上传成功",
        "call PlaySetting chooseDropdown 3", "call PlaySetting renderPlay", "until log player数据上传成功",
        *earlier, "until log player数据上传成功",
        "call TipNum tipRenew pinyin_map", "wait 2.1",
        *map_turns(letters), "tap lesson_{}/item/btn".format(letters),
        "until active loading/Panel/backGround/load_play 60", "tap loading/Panel/backGround/load_play",
        "until scene {} 60".format(key), "host permission grant"]
    tail = ["until active xingxing/panel 60", "expect active lesson/goodgame",
            "expect text xingxing/panel/box/stars/value {}".format(result[0]),
            "expect text xingxing/panel/box/kaikou/value {}".format(result[1]),
            "expect text xingxing/panel/box/hudong/value {}".format(result[2]),
            "until log player数据上传成功"]
    return "\n".join(head + body + tail) + "\n"


def check_script(lesson):
    return "\n".join([
        "# A fresh device signed in as the same user gets the record with lesson {} counted once.".format(lesson.key),
        "set store openid dev-wx-kid", "set store u_id 1", "until log 玩家数据下载成功",
        "expect log alreadyPlayscName&{}_".format("".join(played_before(lesson) + [lesson.key])),
        "expect nolog {0}{0}".format(lesson.key)]) + "\n"


ANSWERED = ("tap_letter", "pick_picture", "drag", "write", "read_aloud")


def step_counts(step):
    """What a step of a fixed kind earns in the play-through (stars, spoken answers, interactions):
    a star and an interaction for a right tap, pick, drop, written letter and passed read-aloud;
    a read-aloud also as a spoken answer. A game's step says its own."""
    answered = 1 if step["kind"] in ANSWERED else 0
    return answered, 1 if step["kind"] == "read_aloud" else 0, answered


def write_json(path, data):
    write_text(path, json.dumps(data, ensure_ascii=False, indent=1) + "\n")


def write_text(path, text):
    """Writes text unless the file already holds it, so an unchanged lesson rebuilds nothing."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def cmd_build(args):
    for a in ("lessons", "assets", "out"):
        setattr(args, a, os.path.abspath(getattr(args, a)))
    args.media = [os.path.abspath(m) for m in args.media]
    os.chdir(os.path.dirname(args.assets))  # the stroke guides are read from the repository root
    versions = load_versions(args.lessons)
    read_map(args.assets)
    lengths = clip_lengths(args.media)
    tone_round.TONEMARK["tool"] = args.tonemark
    built = []
    for path in lesson_file.lesson_files(args.lessons):
        lesson = lesson_file.LessonFile(path).check()
        if os.path.isdir(os.path.join(args.assets, "packages", lesson.key)):
            lesson.fail("assets/packages/{} is a package of the same name; a lesson is one or the other".format(
                lesson.key), member="key")
        check_taught(lesson)
        ctx = kinds.Context(lesson, lengths, picture_finder(args.assets))
        scene, body, seconds, result = build(lesson, ctx)
        record = versions.get(lesson.key, {})
        version = record.get("version", FIRST_VERSION)
        if record.get("inputs") != fingerprint(path):
            version += 1 if record else 0
            print("pinyin-lessons: warning: {} changed since versions.json; built as version {} "
                  "(run tools/lessons/build_lessons.py --lessons {} --bump)".format(lesson.key, version, args.lessons),
                  file=sys.stderr)
        pkg = os.path.join(args.out, "packages", lesson.key)
        write_json(os.path.join(pkg, lesson.key + ".scene.json"), scene)
        write_json(os.path.join(pkg, "package.json"), {"version": version})
        for name, (description, video_scene) in ctx.videos.items():
            write_json(os.path.join(args.out, "videos", lesson.key, name + ".json"), description)
            write_json(os.path.join(args.out, "videos", lesson.key, name + ".scene.json"), video_scene)
        write_text(os.path.join(args.out, "e2e", lesson.key + ".1.steps"), play_script(lesson, body, result))
        write_text(os.path.join(args.out, "e2e", lesson.key + ".2.steps"), check_script(lesson))
        built.append("{} ({} steps, {:.0f} s of narration)".format(lesson.key, len(lesson.steps), seconds))
    print("pinyin-lessons: {} lessons: {}".format(len(built), ", ".join(built) or "none"))


def cmd_check(args):
    """Fails naming every lesson whose inputs differ from versions.json."""
    versions = load_versions(args.lessons)
    changed = [lesson_file.LessonFile(p).check().key for p in lesson_file.lesson_files(args.lessons)
               if versions.get(os.path.splitext(os.path.basename(p))[0], {}).get("inputs") != fingerprint(p)]
    if changed:
        raise lesson_file.LessonError("changed since versions.json without a new version: {} (run {} --lessons {} "
                                      "--bump)".format(", ".join(changed), os.path.relpath(__file__), args.lessons))
    print("pinyin-lessons: every lesson is recorded under its current inputs")


def cmd_bump(args):
    versions = load_versions(args.lessons)
    changed = []
    for path in lesson_file.lesson_files(args.lessons):
        lesson = lesson_file.LessonFile(path).check()
        inputs = fingerprint(path)
        record = versions.get(lesson.key)
        if record and record.get("inputs") == inputs:
            continue
        # A new lesson takes the place of the card that shipped as version 1 under its name.
        versions[lesson.key] = {"version": record["version"] + 1 if record else FIRST_VERSION, "inputs": inputs}
        changed.append(lesson.key)
    write_json(os.path.join(args.lessons, VERSIONS), dict(sorted(versions.items())))
    print("pinyin-lessons: new versions for {}".format(", ".join(changed) or "no lesson"))


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--lessons", required=True)
    p.add_argument("--assets")
    p.add_argument("--media", action="append", default=[])
    p.add_argument("--out")
    p.add_argument("--tonemark", help="pinyin-tonemark, the tone buttons' rule (for tone_round steps)")
    p.add_argument("--bump", action="store_true")
    p.add_argument("--check", action="store_true")
    args = p.parse_args()
    try:
        if args.bump:
            cmd_bump(args)
        elif args.check:
            cmd_check(args)
        else:
            if not (args.assets and args.out):
                p.error("--assets and --out are needed to build")
            cmd_build(args)
    except lesson_file.LessonError as e:
        print("pinyin-lessons: error: {}".format(e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
