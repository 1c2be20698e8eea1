#!/usr/bin/env python3
"""Writes lesson ü's package sources (assets/packages/06v) and narration (assets/narration/06v.json).

Run from the repository root: python3 tools/render/vowel_lesson_v.py [MEDIA_DIR] [--script]
With MEDIA_DIR (a build's media folder) the steps wait for the spoken lines' real lengths.
--script prints the writing moves for the lesson's end-to-end script.
"""
import json, math, sys
sys.dont_write_bytecode = True
sys.path.insert(0, __import__("os").path.dirname(__file__))
from vowel_common import *  # noqa

PKG, SET, KEY = "assets/packages/06v", "06v", "v"
G = "pinyin.pinyinIndex.danyunmu.v."

NARRATION = {
    # clip fields
    "dym_v_zhaoyizhao": "小鱼的鱼，读 ü。小鱼游过来啦，快用手指点一点小鱼！",
    "mofashi_tuo_v": "用手指按住 ü，把它送到魔法师那里吧！",
    "v_mofashi_gohome": "魔法师带着 ü 回家啦！",
    "v_xieyixie_yanshi": "看好啦，ü 先写一个 u，再在上面点两个点。",
    "e_huayihua": "从圆点开始，跟着线写。",
    "v_game_over": "你真棒！六个单韵母，你全都学会啦！",
    "v_zhaomofashi": "魔法师就在右边，快去找她吧！",
    "v_bihua_1": "第一笔写好啦，真棒！",
    "v_bihua_2": "第二笔写好啦，真棒！",
    "v_bihua_3": "第三笔写好啦，真棒！",
    "v_bihua_4": "全写好啦，你真厉害！",
    "mcir__good": "读得真响亮，你真棒！",
    "micro_no": "声音再大一点，我们再读一次：ü！",
    # lines of the steps
    "v04_listen": "听一听：ü，ü，ü。嘴唇圆圆的，往前噘。",
    "v06_say": "轮到你啦，大声读：ü！如果不能说话，就点右下角的小手。",
    "v05_tones": "ü 有四个声调：一声 ǖ，二声 ǘ，三声 ǚ，四声 ǜ。仔细听哦。",
    "touch_good1": "太棒了，ü 回家啦！",
    "touch_good2": "真厉害，你帮 ü 回家啦！",
    "touch_good3": "谢谢你帮 ü 回家！",
}
CLIPS = [k for k in NARRATION if not k.startswith(("v01_", "v04_", "v05_", "v06_", "touch_good"))]
N = {}


def nar(k):
    return f"narration/{SET}/{k}"


def anim():
    return {"type": G + "anim"}


def step_video():
    return video_step(G, "v01_video", "ü", rendered_video("06v"), [], None, None)


def step_fish():
    s = f"{L}/v02_fish"
    ask = N["dym_v_zhaoyizhao"]
    return {"name": "v02_fish", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "v02.scense02Main"},
        animator([state("swim", 6, loop=True, events=[(0.2, "dym_v_zhaoyizhao"), (0.3, "changeIsClick")], curves=[
            {"path": "fish", "property": "position.x", "keys": [[0, -500], [3, 500], [6, -500]]},
            {"path": "fish", "property": "position.y", "keys": [[0, -120], [1.5, -60], [3, -120], [4.5, -180],
                                                                [6, -120]]}])]), anim()],
        "children": [bg("#E1F5FE"),
                     text("title", "小鱼的鱼：ü", 0, 440, 1200, 120, 72),
                     image("water", None, 0, -300, 1920, 480, raycast=False, color="#81D4FA"),
                     {"name": "fish", "rect": rect(-500, -120, 340, 340), "components": [
                         {"type": "Image", "sprite": "art/emoji/tropical_fish", "preserveAspect": True},
                         button([call(s, "fishClick")])],
                      "children": [text("v", "ü", 0, 170, 200, 200, 150, "#0277BD", letters=True)]},
                     idle_prompt(nar("dym_v_zhaoyizhao"), f"{s}/fish")]}


def step_listen():
    video_file(PKG, "v04", 8)
    return {"name": "v04_listen", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "videoWait"},
        timeline(8, [(0.3, [say_call(L, nar("v04_listen"))]),
                     (0.4 + N["v04_listen"], [say_call(L, "letters/v")])])], "children": [
        bg("#FFF8E1"),
        {"name": "video", "rect": full(), "children": [
            {"name": "videoPlayer", "rect": rect(0, 0, 10, 10), "components": [
                {"type": "VideoPlayer", "clip": "video/v04", "playOnAwake": True}]}]},
        image("duoduo", "art/emoji/mascot", -420, -40, 480, 480, raycast=False),
        {"name": "letter", "rect": rect(360, 0, 500, 500), "components": [
            animator([state("say", 1.2, loop=True, curves=pulse("", 1.2, 0.1))])],
         "children": [text("v", "ü", 0, 0, 500, 500, 360, "#D81B60", letters=True)]}]}


def step_say():
    s = f"{L}/v06_say"
    return {"name": "v06_say", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "microCallback"}, {"type": G + "v06.scense06Main"},
        timeline(1, [(0.1, [say_call(L, nar("v06_say"))])])], "children": [
        bg("#E0F2F1"),
        image("duoduo", "art/emoji/mascot", -500, -80, 420, 420, raycast=False),
        text("t", "大声读：ü", 200, 250, 900, 160, 90, letters=False),
        text("letter", "ü", 200, 50, 400, 260, 220, "#D81B60", letters=True),
        image("track", None, 200, -150, 600, 60, raycast=False, color="#CFD8DC"),  # the meter's empty bar
        {"name": "map", "rect": rect(200, -150, 600, 60), "components": [
            {"type": "Image", "color": "#26A69A", "raycastTarget": False},
            animator([state("level", 1, curves=[{"path": "", "property": "scale.x",
                                                 "keys": [[0, 0.05], [1, 1]], "mode": "linear"}])])]},
        listening(200, -330),
        image("skip", "art/emoji/pointer", 820, -420, 180, 150, [button([call(s, "stopVoice")])])]}


def step_tones():
    video_file(PKG, "v05", 14)
    marks = ["ǖ", "ǘ", "ǚ", "ǜ"]
    first = N["v05_tones"] + 0.4
    kids = [bg("#E3F2FD"), text("title", "ü 的四个声调", 0, 400, 1200, 140, 80),
            {"name": "video", "rect": full(), "children": [
                {"name": "videoPlayer", "rect": rect(0, 0, 10, 10), "components": [
                    {"type": "VideoPlayer", "clip": "video/v05", "playOnAwake": True}]}]}]
    curves, signals = [], [(0.3, [say_call(L, nar("v05_tones"))])]
    for i, m in enumerate(marks):
        at = first + i * 1.8
        kids.append(text(f"tone{i + 1}", m, -630 + i * 420, 40, 380, 420, 260, "#1565C0", letters=True,
                         active=False))
        curves.append(appear(f"tone{i + 1}", named_at(NARRATION["v05_tones"], m, 0.3, N["v05_tones"])))
        signals.append((at, [say_call(L, f"letters/v{i + 1}")]))
    return {"name": "v05_tones", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "videoWait"}, animator([state("tones", 14, curves=curves)]), timeline(14, signals)],
        "children": kids}


TONE_UNIT, TONE_BASE = 1.6, -1.6


def tone_origin(k):
    return (-6.4 + k * 4.0, TONE_BASE)


def tone_strokes():
    gl = guide_file(KEY)
    out = []
    for k in range(4):
        gm = guide_file(f"tone{k + 1}")
        ox, oy = tone_origin(k)
        cx = ox + gl["width"] * TONE_UNIT / 2
        # ü's two dots stand where the mark goes: the mark sits a little higher
        out.append(placed(gm, 0, (cx - gm["width"] * TONE_UNIT / 2, oy + 0.35), TONE_UNIT))
    return out


def step_tonemarks():
    s = f"{L}/v_tonemarks"
    gl = guide_file(KEY)
    ui = [text("title", "给 ü 戴上声调帽子", 0, 440, 1200, 120, 72)]
    under = [letter_lines(f"v{k + 1}", gl, tone_origin(k), TONE_UNIT) for k in range(4)]
    return {"name": "v_tonemarks", "active": False, "components": [
        {"type": G + "v10.scense10Main"}, {"type": G + "v10.bihuaCallBack"}, {"type": "drawController"}],
        "children": writing_children(tone_strokes(), ["shengdiao1", "shnegdiao2", "shnegdiao3", "shnegdiao4"], s, ui,
                                     "#FFF8E1", under)}


def stroke_times(strokes, begin, speed=2.2, gap=0.4, dot=0.35):
    """When each stroke of the demonstration is drawn: (start, end) at speed units a second, a dot
    in `dot` seconds, `gap` seconds between strokes."""
    out, t = [], begin
    for pts in strokes:
        n = sum(math.dist(a[:2], b[:2]) for a, b in zip(pts, pts[1:]))
        d = max(dot, round(n / speed, 2))
        out.append((round(t, 2), round(t + d, 2)))
        t += d + gap
    return out


def pen_keys(strokes, times, axis):
    # The pencil's tip on the point being drawn: along each stroke by its length, gliding between.
    tip = (0.74, 0.02)  # from its tip to the picture's centre
    keys = []
    for pts, (t0, t1) in zip(strokes, times):
        lengths = [0.0]
        for a, b in zip(pts, pts[1:]):
            lengths.append(lengths[-1] + math.dist(a[:2], b[:2]))
        total = lengths[-1] or 1.0
        for p, at in zip(pts, lengths):
            keys.append([round(t0 + (t1 - t0) * at / total, 3), round(p[axis] + tip[axis], 3)])
    return [[0, keys[0][1]]] + keys


def step_demo():
    # How ü is written: each stroke drawn in order along its guide, a pencil at its tip, before
    # the child writes it. A video step (pause, skip with confirmation), timed by its clip.
    s = f"{L}/v03_video"
    g = guide_file(KEY)
    strokes = letter_strokes()
    ask = N["v_xieyixie_yanshi"]
    times = stroke_times(strokes, 0.8)
    length = round(max(ask + 0.8, times[-1][1] + 1.5), 2)
    video_file(PKG, "v03", length)
    curves = []
    for k, (t0, t1) in enumerate(times, start=1):
        curves.append({"path": f"demo/s{k}", "property": "LineRenderer.reveal", "mode": "linear",
                       "keys": [[0, 0], [t0, 0], [t1, 1]]})
    curves += [{"path": "pen", "property": f"position.{a}", "mode": "linear", "keys": pen_keys(strokes, times, i)}
               for i, a in enumerate("xy")]
    return {"name": "v03_video", "active": False, "components": [
        timeline(length, [(0.3, [say_call(L, nar("v_xieyixie_yanshi"))])]),
        animator([state("demo", length, curves=curves)])],
        "children": [
            world_bg("#FFF8E1"),
            {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": [
                text("title", "看一看：ü 怎么写", 0, 440, 1200, 120, 72),
                {"name": "video", "rect": full(), "components": [
                    {"type": G + "videoControl"}, button([call(f"{s}/ui/video", "openNextScense")])],
                 "children": [{"name": "videoPlayer", "rect": rect(0, 0, 10, 10), "components": [
                     {"type": "VideoPlayer", "clip": "video/v03", "playOnAwake": True}]}]},
                {"name": "control2", "rect": rect(0, -470, 600, 120), "children": [
                    image("pinyin_stop", None, -120, 0, 110, 110,
                          [button([call(f"{s}/ui/video", "videoPause")])], color="#F5A623"),
                    image("skip", "art/emoji/pointer", 820, 0, 140, 110, [
                        button([call(f"{s}/ui/video", "openControl")])])]}]},
            letter_lines("guide", g, LETTER_ORIGIN, LETTER_UNIT),
            {"name": "demo", "children": [
                {"name": f"s{k}", "components": [{"type": "LineRenderer", "positions": pts, "reveal": 0,
                                                   "startWidth": 0.3, "endWidth": 0.3, "startColor": "#E53935",
                                                   "endColor": "#E53935"}]}
                for k, pts in enumerate(strokes, start=1)]},
            {"name": "pen", "transform": {"position": [*pen_keys(strokes, times, 0)[0][1:],
                                                        pen_keys(strokes, times, 1)[0][1], 0],
                                          "scale": [1.3, 1.3, 1]},
             "components": [{"type": "SpriteRenderer", "sprite": "art/emoji/pencil", "sortingOrder": 5}]},
        ]}


LETTER_UNIT, LETTER_ORIGIN = 3.0, (-1.75, -2.4)


def letter_strokes():
    g = guide_file(KEY)
    return [placed(g, k, LETTER_ORIGIN, LETTER_UNIT) for k in range(len(g["strokes"]))]


def step_write():
    s = f"{L}/v10_write"
    ui = [text("title", "写一写 ü", 0, 440, 1200, 120, 72)]
    return {"name": "v10_write", "active": False, "components": [
        {"type": G + "v10.scense10Main"}, {"type": G + "v10.bihuaCallBack"}, {"type": "drawController"}],
        "children": writing_children(letter_strokes(), ["shengdiao1", "shnegdiao2", "shnegdiao3", "shnegdiao4"], s,
                                     ui, "#F3E5F5")}


def step_drag():
    st = drag_step(G, "v11_drag", "ü", G + "v11.touchCallback", "ü", None, extra_kids=[
        image("u_mofashi_gohome1", "art/emoji/sleeping", 560, -60, 440, 440, raycast=False),
        image("u_mofashi_gohome2", "art/emoji/magician", 560, -60, 440, 600, raycast=False, active=False)],
        events=[(N["mofashi_tuo_v"] + 0.3, "v_zhaomofashi")])
    # This game advances to "goodgame" by itself (v11), and goodgame counts the lesson: no timeline here.
    st["components"] = [c for c in st["components"] if c["type"] not in ("Timeline", "_Timeline")]
    for c in st["children"]:
        if c["name"] == "letter":
            c["components"][1] = button([call(f"{L}/v11_drag/letter", "touchComp")])
        if c["name"] == "u_mofashi_gohome1":
            c["components"] += [animator([state("wake", 1, events=[(0.5, "gohomeExchange")])]), anim()]
    return st


def step_goodgame():
    s = f"{L}/goodgame"
    bye = N["v_mofashi_gohome"]
    return {"name": "goodgame", "active": False, "rect": full(), "components": [
        canvas(), animator([state("bye", bye + 1, events=[(0.2, "v_mofashi_gohome"), (bye + 0.4, "v_game_over")])]),
        anim(),
        # the lesson ends here: the star screen opens and the lesson is counted
        timeline(1, [(0.3, [call(s, "GameObjectNext")])]),
        {"type": "_Timeline", "TgameObject": ref(s), "FgameObject": ref(s)}],
        "children": [image("mofashi", "art/emoji/magician", 0, 0, 500, 600, raycast=False),
                     text("done", "a o e i u ü", 0, -460, 1200, 120, 80, letters=True)]}


def scene():
    main = {"type": G + "main", **{k: nar(k) for k in CLIPS},
            "touchComp": [nar("touch_good1"), nar("touch_good2"), nar("touch_good3")]}
    steps = [step_video(), step_fish(), step_listen(), step_say(), step_tones(), step_tonemarks(), step_demo(),
             step_write(), step_drag(), step_goodgame()]
    return {"name": SET, "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": L, "components": [main, {"type": "AudioSource", "playOnAwake": False}], "children": steps},
        *framework_objects()]}


def main():
    media = next((a for a in sys.argv[1:] if not a.startswith("--")), None)
    N.update({k: seconds(media, SET, k, v) for k, v in NARRATION.items()})
    if "--script" in sys.argv:
        print("\n".join(stroke_script(f"{L}/v_tonemarks", tone_strokes())))
        print("\n".join(stroke_script(f"{L}/v10_write", letter_strokes())))
        return
    sc = scene()
    write(f"{PKG}/{SET}.scene.json", json.dumps(sc, ensure_ascii=False, indent=1) + "\n")
    for k, v in PAPERS.items():
        write(f"{PKG}/pictures/{k}.svg", v)
    write(f"assets/narration/{SET}.json", json.dumps({"lines": NARRATION}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
