"""Scene-building helpers shared by the vowel lesson generators (lessons i, u and ü).

Coordinates: UI rectangles in reference pixels around the screen centre (1920 x 1080); world
objects in units of 100 px (the view is 19.2 x 10.8, camera at z = -10).
"""
import json, os, subprocess

L = "lesson"  # the lesson object


def ref(path):
    return {"ref": path}


def call(target, method, arg=None):
    c = {"target": ref(target), "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def say_call(target, clip):
    """A call that has the lesson speak a clip: the clip given as an asset, so the call carries
    the sound itself (a bare path would reach the asset-taking method as nothing)."""
    return {"target": ref(target), "method": "playAudios", "arg": {"asset": clip}}


def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def rect(x, y, w, h):
    return {"position": [x, y], "size": [w, h]}


def text(name, s, x, y, w, h, size=64, color="#3A2A10", letters=False, **extra):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "raycastTarget": False}
    if letters:
        t["font"] = "letters"
    o = {"name": name, "rect": rect(x, y, w, h), "components": [t]}
    o.update(extra)
    return o


def image(name, sprite, x, y, w, h, comps=(), raycast=True, color=None, **extra):
    c = {"type": "Image", "preserveAspect": True}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    o = {"name": name, "rect": rect(x, y, w, h), "components": [c, *comps]}
    o.update(extra)
    return o


def prompt_components(clip, pulse_path):
    """The lesson kit's idle re-prompt: while its object shows, the instruction (clip) is said
    again after a quiet spell without a press, at most three times, pulse_path pulsing."""
    c = {"type": "idlePrompt", "pulse": ref(pulse_path)}
    if clip:
        c["clip"] = clip
    return [c, {"type": "AudioSource", "playOnAwake": False}]


def idle_prompt(clip, pulse_path):
    """A child "prompt" carrying the idle re-prompt; put it under what shows while the step waits."""
    return {"name": "prompt", "components": prompt_components(clip, pulse_path)}


def bg(color):
    return {"name": "bg", "rect": full(), "components": [{"type": "Image", "color": color, "raycastTarget": False}]}


def button(calls):
    return {"type": "Button", "onClick": calls}


def canvas(order=0):
    return {"type": "Canvas", "sortingOrder": order}


def animator(states, parameters=None):
    a = {"type": "Animator", "states": states}
    if parameters:
        a["parameters"] = parameters
    return a


def state(name, length, events=(), curves=(), loop=False):
    s = {"name": name, "length": length}
    if loop:
        s["loop"] = True
    if curves:
        s["clip"] = {"length": length, "curves": list(curves)}
    if events:
        s["events"] = [{"time": round(t, 2), "method": m} for t, m in events]
    return s


def pulse(path="", period=1.0, amount=0.08):
    return [{"path": path, "property": p, "keys": [[0, 1], [period / 2, 1 + amount], [period, 1]]}
            for p in ("scale.x", "scale.y")]


def appear(path, at):
    return {"path": path, "property": "active", "mode": "constant", "keys": [[0, 0], [round(at, 2), 1]]}


def timeline(duration, signals, play=True):
    return {"type": "Timeline", "duration": round(duration, 2), "playOnAwake": play,
            "signals": [{"time": round(t, 2), "calls": cs} for t, cs in signals]}


def seconds(media, setname, name, text):
    path = os.path.join(media, "narration", setname, name + ".ogg") if media else None
    if path and os.path.isfile(path):
        out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                             capture_output=True, text=True, check=True).stdout
        return round(float(out) + 0.3, 2)
    return round(len(text) / 4.0 + 0.6, 2)  # about four characters a second, plus a breath


# ---- stroke guides ----

def guide_file(name):
    with open(f"assets/builtin/strokes/{name}.json", encoding="utf-8") as f:
        return json.load(f)


def placed(g, k, origin, unit):
    return [[round(origin[0] + x * unit, 3), round(origin[1] + y * unit, 3), 0] for x, y in g["strokes"][k]]


def point_names(n):
    # The writing controller renames each point to its progress value.
    vals = [i / (n - 1) for i in range(n)]
    return [("%d" % v if v == int(v) else repr(v)) if n >= 6 else "1" for v in vals]


def letter_text(name, s, g, origin, unit, color="#BCAAA4"):
    # The letter under its guide: letters font, em = emPerUnit x-heights.
    size = round(g["emPerUnit"] * unit * 100)
    cx = (origin[0] + g["width"] * unit / 2) * 100
    cy = (origin[1] + 0.544 * unit) * 100
    return text(name, s, round(cx), round(cy), round(g["width"] * unit * 100 + 200), round(size * 1.3), size, color,
                letters=True)


def stroke_obj(name, pts, calls, color="#E53935"):
    return {"name": name, "components": [
        {"type": "Animator", "states": [{"name": "draw", "length": 1}]},
        {"type": "Button", "onClick": calls},
        {"type": "LineRenderer", "positions": pts, "startWidth": 0.3, "endWidth": 0.3,
         "startColor": color, "endColor": color}]}


def guide_group(pts, shown):
    g = {"name": "g", "children": [
        {"name": "p", "transform": {"position": p}, "components": [
            {"type": "CircleCollider2D", "radius": 0.4}, {"type": "drawOnclick"}]} for p in pts]}
    if not shown:
        g["active"] = False
    return g


def guide_line(name, pts):
    return {"name": name, "components": [
        {"type": "LineRenderer", "positions": pts, "startWidth": 0.45, "endWidth": 0.45,
         "startColor": "#E0D6CC", "endColor": "#E0D6CC"}]}


def writing_children(strokes, handlers, step_path, ui_children, color="#FFF8E1", under=()):
    """strokes: list of point lists; handlers: completion method per stroke (on the step object)."""
    return [
        world_bg(color), *under,
        {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": ui_children},
        {"name": "guides", "children": [guide_line(f"path{i + 1}", p) for i, p in enumerate(strokes)]},
        {"name": "bihua_list", "children": [stroke_obj(f"bihua{i + 1}", p, [call(step_path, handlers[i])])
                                            for i, p in enumerate(strokes)]},
        {"name": "position", "children": [guide_group(p, i == 0) for i, p in enumerate(strokes)]},
    ]


def stroke_script(step_path, strokes):
    """e2e lines that write each stroke along its guide points (stroke k's group is named k)."""
    out = []
    for k, pts in enumerate(strokes, start=1):
        names = point_names(len(pts))
        base = f"{step_path}/position/{k}"
        out.append(f"until active {base}")
        if len(pts) < 6:
            out.append(f"drag {base}/1 {base}/1")
            continue
        out.append(f"press {base}/{names[0]}")
        for n in names[1:]:
            out.append(f"move {base}/{n}")
        out.append("release")
    return out


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(data)


def framework_objects():
    return [{"name": "score", "template": "framwork/perfab/defen/score"},
            {"name": "xingxing", "template": "framwork/perfab/defen/xingxing"},
            {"name": "videoControl", "template": "framwork/perfab/defen/videoControl"}]


# ---- steps every vowel lesson has ----

def video_step(G, name, key, clip, story, picture, word):
    """A video step: the video on "video/videoPlayer", its pause button under "control2", and the
    skip arrow (the nextBtn script). story: [(time, narration path)], spoken over the picture;
    without a picture the video is a rendered one (rendered_video) that shows and speaks it all."""
    s = f"{L}/{name}"
    length = clip_length(clip)
    return {"name": name, "rect": full(), "components": [
        canvas(), timeline(length, [(t, [say_call(L, p)]) for t, p in story])],
        "children": [
            bg("#1E2233"),
            {"name": "video", "rect": full(), "components": [
                {"type": G + "videoControl"}, button([call(f"{s}/video", "openNextScense")])],
             "children": [
                 {"name": "videoPlayer", "rect": rect(0, 40, 1600, 900), "components": [
                     {"type": "Image", "color": "#FFF8E1", "raycastTarget": False},
                     {"type": "VideoPlayer", "clip": clip, "playOnAwake": True}]},
                 *([] if picture is None else [{"name": "show", "rect": rect(0, 40, 1600, 900), "components": [
                     animator([state("story", length, curves=[
                         *pulse("mouth", 1.2, 0.12), appear("picture", length * 0.4), appear("word", length * 0.4)])])],
                  "children": [
                      image("mascot", "art/emoji/mascot", -520, 0, 420, 420, raycast=False),
                      text("mouth", key, -520, 300, 300, 200, 150, "#D81B60", letters=True),
                      image("picture", picture, 260, 60, 420, 420, raycast=False),
                      text("word", word, 260, -260, 900, 140, 90, "#3A2A10")]}])]},
            {"name": "control2", "rect": rect(0, -470, 600, 120), "children": [
                image("pinyin_stop", None, -120, 0, 110, 110,
                      [button([call(f"{s}/video", "videoPause")])], color="#F5A623"),
                image("nextBtn", "art/emoji/pointer", 820, 0, 140, 110,
                      [{"type": G + "nextBtn"}, button([call(f"{s}/control2/nextBtn", "nextBtnClick")])])]},
        ]}


CLIP_LENGTHS = {}


def rendered_video(setname, name="intro"):
    """The clip of the video the build renders from assets/videos/SET/NAME.json."""
    with open(f"assets/videos/{setname}/{name}.json", encoding="utf-8") as f:
        seconds = json.load(f)["seconds"]
    clip = f"video/{setname}/{name}"
    CLIP_LENGTHS[clip] = seconds
    return clip


def clip_length(clip):
    return CLIP_LENGTHS[clip]


def video_file(pkg, name, length):
    CLIP_LENGTHS[f"video/{name}"] = length
    write(f"{pkg}/video/{name}.video.json", json.dumps({"length": length, "frameRate": 25}) + "\n")


def named_at(line, word, start, length):
    """About when a line spoken from start for length seconds says word (by its place among
    the line's spoken characters), so a tone mark can appear as it is named."""
    said = [c for c in line if not c.isspace()]
    at = line.replace(" ", "").find(word)
    if at < 0 or not said:
        return start + length
    return round(start + length * at / len(said), 2)


def tones_step(G, name, key, marks, ask_clip, ask_len, letter, delay=0.0, ask_text=None):
    """The four tones: each mark appears and is heard (the letter sound in that tone); then the
    letter to go on (scense01AnimaStop shows "dym_o_btn")."""
    s = f"{L}/{name}"
    kids = [bg("#E3F2FD"), text("title", f"{key} 的四个声调", 0, 400, 1200, 140, 80)]
    curves, signals = [], []
    first = delay + ask_len + 0.3
    for i, m in enumerate(marks):
        at = first + i * 1.6
        kids.append(text(f"tone{i + 1}", m, -630 + i * 420, 40, 380, 420, 260, "#1565C0", letters=True,
                         active=False))
        # Each mark shows as the voice names it, and is heard again after the line.
        curves.append(appear(f"tone{i + 1}", named_at(ask_text, m, delay + 0.2, ask_len) if ask_text else at))
        signals.append((at, [say_call(L, f"letters/{letter}{i + 1}")]))
    end = first + 4 * 1.6 + 0.4
    kids.append(image("dym_o_btn", "art/emoji/pointer", 820, -420, 180, 150,
                      [button([call("score", "createXing"), call(L, "nextScense")])], active=False))
    return {"name": name, "active": False, "rect": full(), "components": [
        canvas(), animator([state("tones", end + 0.2, events=[(delay + 0.2, ask_clip), (end, "scense01AnimaStop")],
                                  curves=curves)]),
        {"type": G + "anim"}, timeline(end, signals)], "children": kids}


# The final drag game's instruction per lesson letter.
DRAG_ASK = {"i": "narration/04i/mofashi_tuo_i", "u": "narration/05u/mofashi_tuo_u", "ü": "narration/06v/mofashi_tuo_v"}


def drag_step(G, name, key, script, letter_sprite_text, praise_path, extra_kids=(), events=()):
    """The final drag game: the letter dragged to the magician; its arrival praises and opens the
    rating, and the step's timeline hands over to "goodgame" (the lesson is counted)."""
    s = f"{L}/{name}"
    comps = [canvas(),
             {"type": "touchControl", "TLObj": ref(f"{s}/box/TL"), "BRObj": ref(f"{s}/box/BR")},
             timeline(2, [(1.0, [call(s, "GameObjectNext")])], play=False),
             {"type": "_Timeline", "TgameObject": ref(f"{L}/goodgame"), "FgameObject": ref(s)}]
    if events:
        comps += [animator([state("go", 1, events=events)]), {"type": G + "anim"}]
    return {"name": name, "active": False, "rect": full(), "components": comps, "children": [
        bg("#E0F7FA"),
        text("title", f"把 {key} 送到魔法师那里", 0, 440, 1400, 120, 72),
        *extra_kids,
        {"name": "box", "rect": rect(560, -60, 440, 600), "children": [
            {"name": "TL", "rect": rect(-260, 420, 4, 4)}, {"name": "BR", "rect": rect(260, -300, 4, 4)},
            image("hand", "art/emoji/pointer", 0, -200, 120, 120, raycast=False)]},
        {"name": "targetPosi", "rect": rect(560, 300, 10, 10)},
        image("mofashi_juhe", "art/emoji/sparkles", 560, 380, 320, 320, raycast=False, active=False),
        {"name": "letter", "rect": rect(-560, -60, 300, 300), "components": [
            {"type": "Image", "color": "#FFB3BA"},
            button([call(f"{s}/letter", "touchComp"), call(s, "TimelineBegin")]),
            {"type": "iTouch", "canvas": ref(s)},
            {"type": script, "targetPosi": ref(f"{s}/targetPosi")}],
         "children": [{"name": "look", "rect": rect(0, 0, 10, 10), "components": [
             animator([state("idle", 1, curves=pulse("", 1, 0.06), loop=True)])]},
             text("key", letter_sprite_text, 0, 10, 300, 300, 220, letters=True),
             idle_prompt(DRAG_ASK.get(key), f"{s}/letter")]},
    ]}


PAPERS = {}


def world_bg(color):
    """A screen-size background drawn in the world, under the world's lines and sprites (a canvas
    would cover them)."""
    name = "paper_" + color.lstrip("#").lower()
    PAPERS[name] = ('<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080" viewBox="0 0 1920 1080">'
                    f'<rect width="1920" height="1080" fill="{color}"/></svg>\n')
    return {"name": "paper", "transform": {"position": [0, 0, 1]},
            "components": [{"type": "SpriteRenderer", "sprite": f"pictures/{name}", "sortingOrder": -100}]}


def letter_lines(name, g, origin, unit, strokes=None, color="#D7CCC8"):
    """The letter drawn by its guide strokes as wide light lines, under the strokes to write."""
    ks = range(len(g["strokes"])) if strokes is None else strokes
    return {"name": name, "children": [
        {"name": f"s{k}", "components": [{"type": "LineRenderer", "positions": placed(g, k, origin, unit),
                                           "startWidth": 0.55, "endWidth": 0.55, "startColor": color,
                                           "endColor": color, "sortingOrder": -50}]} for k in ks]}


def listening(x, y, window=5.0):
    """What a direct-recording step shows while its window is open (microCallback shows and hides
    it): an ear that beats and a bar that runs out with the window, so the child sees it listen."""
    return {"name": "listening", "rect": rect(x, y, 320, 200), "active": False, "components": [
        animator([state("listen", window, curves=[
            *[{"path": "ear", "property": p, "keys": [[k * 0.5, 1 + 0.12 * (k % 2)] for k in range(int(window * 2) + 1)]}
              for p in ("scale.x", "scale.y")],
            {"path": "time", "property": "scale.x", "keys": [[0, 1], [window, 0]], "mode": "linear"}])])],
        "children": [image("ear", "art/emoji/ear", 0, 30, 130, 130, raycast=False),
                     image("time", None, 0, -70, 300, 22, raycast=False, color="#4FC3F7")]}
