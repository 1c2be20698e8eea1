#!/usr/bin/env python3
"""Writes lessons o and e: package sources (assets/packages/02o, 03e) and narration
(assets/narration/02o.json, 03e.json).

Run from the repository root: python3 tools/render/vowel_lesson_o_e.py [MEDIA_DIR] [--script]
With MEDIA_DIR (a build's media folder) the steps wait for the spoken lines' real lengths.
--script prints the writing moves for the end-to-end scripts. The explanatory videos are
rendered by the build from assets/videos/02o and 03e (tools/render/video_scenes.py).
"""
import json, os, sys
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(__file__))
from vowel_common import *  # noqa

N = {}
MEDIA = [None]


def nar(setname, k):
    return f"narration/{setname}/{k}"


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'


PICTURES = {
    "play": svg(110, 110, '<circle cx="55" cy="55" r="52" fill="#F5A623"/><path d="M40 28 L85 55 L40 82 Z" fill="#FFFFFF"/>'),
    "pause": svg(110, 110, '<circle cx="55" cy="55" r="52" fill="#F5A623"/>'
                 '<rect x="33" y="28" width="15" height="54" fill="#FFFFFF"/><rect x="62" y="28" width="15" height="54" fill="#FFFFFF"/>'),
    "river": svg(1920, 360, '<path d="M0 60 Q480 0 960 60 T1920 60 L1920 360 L0 360 Z" fill="#81D4FA"/>'
                 '<path d="M100 160 Q200 130 300 160 M900 230 Q1000 200 1100 230 M1500 140 Q1600 110 1700 140" '
                 'stroke="#E1F5FE" stroke-width="10" fill="none" stroke-linecap="round"/>'),
    "door": svg(300, 420, '<rect x="20" y="20" width="260" height="400" rx="30" fill="#8D6E63" stroke="#5D4037" stroke-width="12"/>'
                '<circle cx="230" cy="230" r="16" fill="#FFD54F"/>'),
    # The same doorway open: warm light inside, the door swung towards us on its left hinge.
    "door_open": svg(300, 420, '<rect x="20" y="20" width="260" height="400" rx="30" fill="#FFF59D" stroke="#5D4037" stroke-width="12"/>'
                     '<path d="M26 26 L110 60 L110 400 L26 414 Z" fill="#8D6E63" stroke="#5D4037" stroke-width="8"/>'
                     '<circle cx="92" cy="240" r="10" fill="#FFD54F"/>'),
}


def anim(G):
    return {"type": G + "anim"}


def pics(setname):
    for k, v in {**PICTURES, **PAPERS}.items():
        write(f"assets/packages/{setname}/pictures/{k}.svg", v)


# ---- steps both lessons share in shape ----

def video_step(G, setname, name, key, picture, word):
    """The explanatory video on "video/videoPlayer"; its pause button under "control2" and the
    skip arrow (the lesson's nextBtn) beside it."""
    s = f"{L}/{name}"
    return {"name": name, "rect": full(), "components": [canvas()], "children": [
        bg("#1E2233"),
        {"name": "video", "rect": full(), "components": [
            {"type": G + "videoControl"}, button([call(f"{s}/video", "openNextScense")])],
         "children": [{"name": "videoPlayer", "rect": rect(0, 40, 1600, 900), "components": [
             {"type": "Image", "color": "#FFFFFF", "raycastTarget": False},
             {"type": "VideoPlayer", "clip": f"video/{setname}/intro", "playOnAwake": True}]}]},
        {"name": "control2", "rect": rect(0, -470, 600, 120), "children": [
            image("pinyin_stop", "pictures/pause", -120, 0, 110, 110, [button([call(f"{s}/video", "videoPause")])]),
            image("nextBtn", "art/emoji/pointer", 820, 0, 140, 110,
                  [{"type": G + "nextBtn"}, button([call(f"{s}/control2/nextBtn", "nextBtnClick")])])]},
    ]}


def read_step(G, name, key, ask_events, timeline_calls=()):
    """A read-aloud through the recording panel; the arrow goes on when the child cannot speak."""
    s = f"{L}/{name}"
    comps = [canvas(), animator([state("ask", 1, events=ask_events)]), anim(G)]
    if timeline_calls:
        comps.append(timeline(1, timeline_calls))
    return {"name": name, "active": False, "rect": full(), "components": comps, "children": [
        bg("#E8F5E9"),
        image("duoduo", "art/emoji/mascot", -600, -80, 480, 480, raycast=False),
        text("say", f"大声读：{key}", 200, 340, 1000, 160, 90),
        # Above the recording panel, which shows below the middle while it listens.
        text(key, key, 200, 50, 500, 380, 300, letters=True),
        image("micro", "art/emoji/speaker", 600, 60, 140, 140, raycast=False),
        image("nextBtn", "art/emoji/pointer", 820, -420, 180, 150,
              [{"type": G + "nextBtn"}, button([call(f"{s}/nextBtn", "nextBtnClick")])])]}


def tones_step(G, name, key, marks, ask_clip, end_events, end_kids=()):
    """The four tones: each mark appears and is heard (the letter sound in that tone)."""
    kids = [bg("#E3F2FD"), text("title", f"{key} 的四个声调", 0, 400, 1200, 140, 80)]
    curves, signals = [], []
    first = 0.2 + N[ask_clip] + 0.3
    for i, m in enumerate(marks):
        at = first + i * 1.6
        kids.append(text(f"tone{i + 1}", m, -630 + i * 420, 40, 380, 420, 260, "#1565C0", letters=True, active=False))
        curves.append(appear(f"tone{i + 1}", named_at({**NAR_O, **NAR_E}[ask_clip], m, 0.2, N[ask_clip])))
        signals.append((at, [say_call(L, f"letters/{key}{i + 1}")]))
    end = first + 4 * 1.6 + 0.4
    evs = [(0.2, ask_clip)] + [(end + t, m) for t, m in end_events]
    length = max(t for t, _ in evs) + 0.2
    return {"name": name, "active": False, "rect": full(), "components": [
        canvas(), animator([state("tones", length, events=evs, curves=curves)]), anim(G), timeline(end, signals)],
        "children": kids + list(end_kids)}


TONE_UNIT, TONE_BASE = 1.6, -1.6


def tone_strokes(key):
    gk = guide_file(key)
    out = []
    for k in range(4):
        gm = guide_file(f"tone{k + 1}")
        ox = -7.0 + k * 3.6
        cx = ox + gk["width"] * TONE_UNIT / 2
        out.append(placed(gm, 0, (cx - gm["width"] * TONE_UNIT / 2, TONE_BASE + 0.1), TONE_UNIT))
    return out


def tonemarks_step(G, name, key, comps):
    s = f"{L}/{name}"
    gk = guide_file(key)
    ui = [text("title", f"给 {key} 戴上声调帽子", 0, 440, 1200, 120, 72)]
    under = [letter_lines(f"{key}{k + 1}", gk, (-7.0 + k * 3.6, TONE_BASE), TONE_UNIT) for k in range(4)]
    return {"name": name, "active": False, "components": [*comps, {"type": "drawController"}],
            "children": writing_children(tone_strokes(key), ["shendiao1", "shendiao2", "shendiao3", "shendiao4"], s,
                                         ui, "#FFF8E1", under)}


LETTER_UNIT, LETTER_ORIGIN = 3.4, (-1.9, -2.6)


def letter_strokes(key):
    g = guide_file(key)
    return [placed(g, k, LETTER_ORIGIN, LETTER_UNIT) for k in range(len(g["strokes"]))]


def write_step(G, name, key, handler, comps):
    s = f"{L}/{name}"
    g = guide_file(key)
    ui = [text("title", f"写一写 {key}", 0, 440, 1200, 120, 72)]
    under = [letter_lines("letter", g, LETTER_ORIGIN, LETTER_UNIT)]
    return {"name": name, "active": False, "components": [*comps, {"type": "drawController"}],
            "children": writing_children(letter_strokes(key), [handler], s, ui, "#F3E5F5", under)}


def say_step(G, name, key, ask_clip, picture):
    """Direct recording: the step listens itself; the bar ("map") shows how loud the child is."""
    return {"name": name, "active": False, "rect": full(), "components": [canvas(), {"type": G + "microCallback"}],
            "children": [
                bg("#FFF3E0"),
                image("mofashi", "art/emoji/magician", -620, -60, 420, 520, raycast=False),
                image("goal", picture, 620, -40, 360, 460, raycast=False),
                # Shown by a loud answer (the voice says the door opens).
                *([image("passed", "pictures/door_open", 620, -40, 360, 460, raycast=False, active=False)]
                  if picture == "pictures/door" else []),
                text("t", f"大声读：{key}", 0, 330, 1000, 160, 90),
                text(key, key, 0, 40, 400, 360, 280, letters=True),
                image("track", None, 0, -300, 700, 60, raycast=False, color="#CFD8DC"),  # the meter's empty bar
                {"name": "map", "rect": rect(0, -300, 700, 60), "components": [
                    {"type": "Image", "color": "#66BB6A", "raycastTarget": False},
                    animator([state("level", 1, curves=[{"path": "", "property": "scale.x",
                                                         "keys": [[0, 0.05], [1, 1]], "mode": "linear"}])])]},
                image("micro", "art/emoji/speaker", -420, -300, 120, 120, raycast=False),
                listening(520, -330),
                # The ask, spoken by an object of its own (the step itself takes the loudness reports).
                {"name": "voice", "rect": rect(0, 0, 10, 10), "components": [
                    animator([state("ask", 1, events=[(0.2, ask_clip)])]), anim(G)]}]}


def drag_step(G, name, key, script, extra_kids=()):
    """The final drag game: the letter dragged to the magician. Its arrival praises and, after the
    wait, opens the rating; the step's timeline hands over to "goodgame", which counts the lesson."""
    s = f"{L}/{name}"
    return {"name": name, "active": False, "rect": full(), "components": [
        canvas(),
        {"type": "touchControl", "TLObj": ref(f"{s}/box/TL"), "BRObj": ref(f"{s}/box/BR")},
        timeline(2, [(1.6, [call(s, "GameObjectNext")])], play=False),
        {"type": "_Timeline", "TgameObject": ref(f"{L}/goodgame"), "FgameObject": ref(s)}],
        "children": [
            bg("#E0F7FA"),
            text("title", f"把 {key} 送到魔法师那里", 0, 440, 1400, 120, 72),
            *extra_kids,
            image("mofashi", "art/emoji/magician", 560, -60, 440, 600, raycast=False),
            {"name": "box", "rect": rect(560, -60, 440, 600), "children": [
                {"name": "TL", "rect": rect(-220, 300, 4, 4)}, {"name": "BR", "rect": rect(220, -300, 4, 4)}]},
            {"name": "targetPosi", "rect": rect(560, 300, 10, 10)},
            # Where the finger ends so that the letter, riding above it, reaches the magician.
            {"name": "goal", "rect": rect(560, -360, 10, 10)},
            image("mofashi_juhe", "art/emoji/sparkles", 560, 380, 320, 320, raycast=False, active=False),
            {"name": "letter", "rect": rect(-560, -60, 300, 300), "components": [
                {"type": "Image", "color": "#FFE082"},
                button([call(f"{s}/letter", "touchComp"), call(s, "TimelineBegin")]),
                {"type": "iTouch", "canvas": ref(s)},
                {"type": script, "targetPosi": ref(f"{s}/targetPosi")}],
             "children": [{"name": "look", "rect": rect(0, 0, 10, 10), "components": [
                 animator([state("idle", 1, curves=pulse("", 1, 0.06), loop=True)])]},
                 text("key", key, 0, 10, 300, 300, 220, letters=True),
                 idle_prompt(nar(SETS[key], "mofashi_tuo_" + key), f"{s}/letter")]},
        ]}


SETS = {"o": "02o", "e": "03e"}


def goodgame_step(G, nxt):
    return {"name": "goodgame", "active": False, "rect": full(), "components": [canvas(), {"type": G + "goodgame"}],
            "children": [text("next", f"下一课：{nxt}", 0, -460, 900, 120, 64)]}


def scene(setname, G, narration, steps):
    clips = [k for k in narration if k in CLIP_FIELDS[setname] or k in ("mcir__good", "micro_no")]
    main = {"type": G + "main", **{k: nar(setname, k) for k in clips},
            "touchComp": [nar(setname, f"touch_good{i}") for i in (1, 2, 3)],
            "videoPlaySprite": "pictures/play", "videoPauseSprite": "pictures/pause"}
    return {"name": setname, "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": L, "components": [main, {"type": "AudioSource", "playOnAwake": False}], "children": steps},
        *framework_objects()]}


# ---- lesson o ----

G_O = "pinyin.pinyinIndex.danyunmu.o."
NAR_O = {
    "dym_o_huayihua": "从圆点开始，画一声。",
    "dym_o_duoduohi": "小朋友你好！我是朵朵。天亮啦，我们去看看大公鸡吧！",
    "dym_o_changjing": "大公鸡在唱歌：喔——喔——！喔喔的喔，就是 o。看，o 出来了，用手指点一点它！",
    "dym_o_changjing_a": "你点到啦！嘴巴圆圆的，像个小圆圈：o，o，o。",
    "o_xie_yanshi": "我们来写 o。从圆点开始，转一个大圆圈，用手指跟着线写一写。",
    "micro_nilaiduyibiankaishiduba": "你来读一遍，开始读吧：o！对着话筒大声说。如果不能说话，就点右下角的小手。",
    "dym_o_shengdiao": "o 有四个声调：一声 ō，二声 ó，三声 ǒ，四声 ò。仔细听。听完了，点一点小手。",
    "mofashi_gohome_stop": "魔法师回家的门关上啦！大声读 o，门就会打开。对着话筒说：o！",
    "pinyin_dianji": "点对啦！",
    "o_1sheng": "写得真好，你真棒！",
    "o_2sheng": "二声写好啦，像上坡，真棒！",
    "o_3sheng": "三声写好啦，拐个弯，真棒！",
    "o_4sheng": "四声也写好啦，像下坡，你真厉害！",
    "goodgame": "你真棒！今天学会了 o！下一课我们学 e。",
    "mofashi_tuo_o": "魔法师要带 o 回家。用手指按住 o，把它拖到魔法师那里吧！",
    "mcir__good": "读得真响亮，门打开啦！你真棒！",
    "micro_no": "声音再大一点，我们再读一次：o！",
    # lines of the steps
    "touch_good1": "太棒了，o 回家啦！",
    "touch_good2": "真厉害，你帮 o 回家啦！",
    "touch_good3": "谢谢你帮 o 回家！",
}


def o_intro():
    # The rooster crows; the animation stops on the letter (scense01AnimaStop shows "dym_o_btn"),
    # and pressing the letter plays it on to the praise and the next step.
    s = f"{L}/o02_intro"
    t1 = 0.2 + N["dym_o_duoduohi"] + 0.2
    t2 = t1 + N["dym_o_changjing"]
    t3 = t2 + N["pinyin_dianji"] + 0.1
    t4 = t3 + N["dym_o_changjing_a"] + 0.3
    curves = [appear("gongji", t1), *pulse("gongji", 0.8, 0.1), appear("wowo", t1 + 0.8)]
    return {"name": "o02_intro", "active": False, "rect": full(), "components": [
        canvas(), animator([state("story", t4 + 0.2, curves=curves, events=[
            (0.2, "dym_o_duoduohi"), (t1, "dym_o_changjing"), (t2, "scense01AnimaStop"),
            (t3, "dym_o_changjing_a"), (t4, "nextBtnClick")])]),
        anim(G_O), {"type": G_O + "nextBtn"}], "children": [
        bg("#FFF8E1"),
        image("sun", "art/emoji/sunrise", 0, 360, 300, 300, raycast=False),
        image("duoduo", "art/emoji/mascot", -620, -120, 460, 460, raycast=False),
        image("gongji", "art/emoji/rooster", 520, -80, 520, 520, raycast=False, active=False),
        text("wowo", "喔喔喔！", 520, 260, 600, 140, 90, "#E65100", active=False),
        {"name": "dym_o_btn", "rect": rect(-40, -60, 320, 320), "active": False, "components": [
            {"type": "Image", "color": "#FFE0B2"}, {"type": G_O + "oClick"}],
         "children": [text("o", "o", 0, 10, 320, 320, 260, "#D81B60", letters=True),
                      image("hand", "art/emoji/pointer", 120, -140, 120, 120, raycast=False),
                      idle_prompt(nar("02o", "dym_o_changjing"), f"{s}/dym_o_btn")]},
    ]}


def lesson_o():
    set_ = "02o"
    steps = [
        video_step(G_O, set_, "o01_video", "o", "rooster", "公鸡 喔喔"),
        o_intro(),
        read_step(G_O, "o03_read", "o", [(0.3, "micro_nilaiduyibiankaishiduba")]),
        tones_step(G_O, "o04_tones", "o", ["ō", "ó", "ǒ", "ò"], "dym_o_shengdiao", [(0, "scense01AnimaStop")],
                   [image("dym_o_btn", "art/emoji/pointer", 820, -420, 180, 150,
                          [button([call(f"{L}/o04_tones", "openNextScense")])], active=False,
                          children=[idle_prompt(None, f"{L}/o04_tones/dym_o_btn")])]),
        tonemarks_step(G_O, "o05_tonemarks", "o", [{"type": G_O + "o04.bihuaCallBack"}]),
        write_step(G_O, "o06_write", "o", "shengdiao1", [
            {"type": G_O + "o07main"}, {"type": G_O + "o07.bihuaCallBack"},
            animator([state("ask", 1, events=[(0.1, "o_xie_yanshi")])]), anim(G_O)]),
        say_step(G_O, "o07_say", "o", "mofashi_gohome_stop", "pictures/door"),
        drag_step(G_O, "o08_drag", "o", G_O + "o08.touchCallback"),
        goodgame_step(G_O, "e"),
    ]
    return scene(set_, G_O, NAR_O, steps)


# ---- lesson e ----

G_E = "pinyin.pinyinIndex.danyunmu.e."
NAR_E = {
    "e_jiangjie": "小朋友，看，河里有一只大白鹅，它会唱：鹅，鹅，鹅！大白鹅的鹅，读 e。嘴巴扁扁的，e——。我们一起来学 e 吧！",
    "dym_e_duoduo_xiangwenti": "咦，河边是谁在拍翅膀呀？用手指摸一摸它吧！",
    "dym_e_dabaie_huichibang_ehuitou": "是大白鹅！大白鹅回过头来看你啦。",
    "dym_e_dabaie_e_zimu_xuian": "看，大白鹅弯弯的脖子，像不像一个 e？",
    "dym_e_zimu": "这就是 e。用手指摸一摸 e 吧！",
    "dym_e_zimu_play": "大白鹅的鹅，e，e，e。",
    "dym_e_duoduo_du_e": "你摸到啦！跟朵朵一起读：e——。",
    "e_shengdiao": "e 有四个声调：一声 ē，二声 é，三声 ě，四声 è。仔细听哦。",
    "mofashi_gohome_stop2": "魔法师要过河回家，大声读 e，请大白鹅来帮忙！对着话筒说：e！",
    "e_xieyixie_yanshi": "听完啦！我们来给 e 戴上声调帽子，写一写吧。",
    "mofashi_gohome": "大白鹅来啦！魔法师坐上大白鹅，过河回家喽！",
    "dabaie_guohe": "大白鹅游呀游，过河啦！谢谢大白鹅！",
    "pinyin_dianji": "摸对啦！",
    "e_huayahua_e1": "写得真好，你真棒！",
    "e_huayihua_e2": "二声写好啦，像上坡，真棒！",
    "e_huayihua_e3": "三声写好啦，拐个弯，真棒！",
    "e_huayihua_e4": "四声也写好啦，像下坡，你真厉害！",
    "e_huayihua": "从圆点开始，用手指跟着线画一画。",
    "mofashi_tuo_e": "魔法师要带 e 回家。用手指按住 e，把它拖到魔法师那里吧！",
    "goodgame": "你真棒！今天学会了 e！下一课我们学 i。",
    "mcir__good": "读得真响亮，大白鹅听到啦！你真棒！",
    "micro_no": "声音再大一点，我们再读一次：e！",
    # lines of the steps
    "e03_read": "你来读一读：e！对着话筒大声说。如果不能说话，就点右下角的小手。",
    "touch_good1": "太棒了，e 回家啦！",
    "touch_good2": "真厉害，你帮 e 回家啦！",
    "touch_good3": "谢谢你帮 e 回家！",
}


def e_intro():
    # The goose flaps by the river; touching it turns it round, its neck shows the e, touching the
    # e lets the mascot read it, then the goose swims off. Each part's animation starts when the
    # object that carries it is shown.
    def part(events):
        return [animator([state("go", max(t for t, _ in events) + 0.2, events=events)]), anim(G_E)]
    t_line = 0.2 + N["dym_e_dabaie_huichibang_ehuitou"]
    t_e = t_line + N["dym_e_dabaie_e_zimu_xuian"] + 0.2
    return {"name": "e02_intro", "active": False, "rect": full(), "components": [
        canvas(), {"type": G_E + "scense02Main"},
        animator([state("start", 0.6, events=[(0.2, "openEPlay"), (0.3, "dym_e_duoduo_xiangwenti")])]), anim(G_E)],
        "children": [
            bg("#E8F5E9"),
            image("river", "pictures/river", 0, -360, 1920, 360, raycast=False),
            image("dym_e_duoduo_xiangwenti_up", "art/emoji/mascot", -640, -60, 440, 440, raycast=False),
            image("dym_e_duoduo_jiangjie3_up", "art/emoji/mascot", -640, -60, 440, 440, raycast=False, active=False,
                  children=[text("q", "？", 180, 200, 160, 160, 120, "#1565C0")]),
            image("dym_e_duoduo_du_e", "art/emoji/mascot", -640, -60, 440, 440, [], raycast=False, active=False,
                  children=[text("say", "e——", 0, 280, 400, 140, 100, "#D81B60", letters=True)]),
            image("dym_e_dabaie_huichibang_stop_up", "art/emoji/goose", 400, -80, 480, 480, raycast=False),
            {"name": "dym_e_dabaie_huichibang_play1_up", "rect": rect(400, -80, 480, 480), "active": False,
             "components": [{"type": "Image", "sprite": "art/emoji/goose", "preserveAspect": True},
                            {"type": G_E + "duckClick"},
                            animator([state("flap", 0.6, curves=pulse("", 0.6, 0.08), loop=True)])],
             "children": [image("hand", "art/emoji/pointer", -120, -200, 120, 120, raycast=False),
                          idle_prompt(nar("03e", "dym_e_duoduo_xiangwenti"),
                                      f"{L}/e02_intro/dym_e_dabaie_huichibang_play1_up")]},
            image("dym_e_dabaie_huichibang_ehuitou_up", "art/emoji/goose", 400, -80, 480, 480,
                  part([(0.1, "dym_e_dabaie_huichibang_ehuitou"), (t_line, "openLine"),
                        (t_line, "dym_e_dabaie_e_zimu_xuian"), (t_e, "setEShow")]), raycast=False, active=False),
            text("dym_e_dabaie_e_zimu_xuian_up", "e", 330, 60, 300, 300, 240, "#FF7043", letters=True, active=False),
            {"name": "dym_e_zimu_up", "rect": rect(0, 160, 300, 300), "active": False, "components": [
                {"type": "Image", "color": "#FFF9C4"}, {"type": G_E + "eClick"}], "children": [
                {"name": "glow", "rect": rect(0, 0, 300, 300), "components": [
                    {"type": "Image", "color": "#FFF59D", "raycastTarget": False},
                    animator([state("glow", 1, curves=pulse("", 1, 0.1), loop=True)])]},
                {"name": "hint", "rect": rect(110, -120, 120, 120), "components": [
                    {"type": "Image", "sprite": "art/emoji/pointer", "preserveAspect": True, "raycastTarget": False},
                    animator([state("tap", 1, curves=pulse("", 1, 0.2), loop=True)])]},
                text("e", "e", 0, 10, 300, 300, 240, "#D81B60", letters=True),
                idle_prompt(nar("03e", "dym_e_zimu"), f"{L}/e02_intro/dym_e_zimu_up")]},
            {"name": "dym_e_dabaie_huichibang_play2_up", "rect": rect(400, -80, 480, 480), "active": False,
             "components": [{"type": "Image", "sprite": "art/emoji/goose", "preserveAspect": True,
                             "raycastTarget": False},
                            animator([state("swim", 1.5, curves=[
                                {"path": "", "property": "position.x", "keys": [[0, 400], [1.5, 1300]]}])])]},
        ]}


def e_intro_fixup(step):
    # The mascot reading e carries the rest of the story: reading, the goose swimming off, on.
    t_play = 0.2 + N["dym_e_duoduo_du_e"]
    t_move = t_play + N["dym_e_zimu_play"] + 0.2
    evs = [(0.1, "dym_e_duoduo_du_e"), (t_play, "dym_e_zimu_play"), (t_move, "duckMove"),
           (t_move + 1.6, "openNextScense")]
    for c in step["children"]:
        if c["name"] == "dym_e_duoduo_du_e":
            c["components"] += [animator([state("go", t_move + 1.8, events=evs)]), anim(G_E)]
    return step


def e_river():
    # The goose carries the magician over the river (mofashiFlyChange swaps to the far bank).
    s = "e08_river"
    t_fly = 0.2 + N["mofashi_gohome"]
    t_next = 0.2 + N["dabaie_guohe"]
    return {"name": s, "active": False, "rect": full(), "components": [canvas()], "children": [
        bg("#E1F5FE"),
        image("river", "pictures/river", 0, -260, 1920, 360, raycast=False),
        image("house", "art/emoji/house", 700, 200, 320, 320, raycast=False),
        {"name": "ride", "rect": full(), "children": [
            {"name": "gooseRide", "rect": rect(-600, -200, 420, 420), "components": [
                {"type": "Image", "sprite": "art/emoji/goose", "preserveAspect": True, "raycastTarget": False},
                animator([state("swim", t_fly + 0.2, curves=[
                    {"path": "", "property": "position.x", "keys": [[0, -600], [t_fly, 500]]}],
                    events=[(0.2, "mofashi_gohome"), (t_fly, "mofashiFlyChange")])]), anim(G_E)],
             "children": [image("rider", "art/emoji/magician", 0, 200, 240, 300, raycast=False)]}]},
        {"name": "2mofashi", "rect": rect(620, -40, 320, 400), "active": False, "components": [
            {"type": "Image", "sprite": "art/emoji/magician", "preserveAspect": True, "raycastTarget": False},
            animator([state("home", t_next + 0.3, events=[(0.1, "dabaie_guohe"), (t_next, "openNextScense")])]),
            anim(G_E)]},
    ]}


def lesson_e():
    set_ = "03e"
    read_len = N["e03_read"]
    steps = [
        video_step(G_E, set_, "e01_video", "e", "goose", "大白鹅 é"),
        e_intro_fixup(e_intro()),
        read_step(G_E, "e03_read", "e", [(0.4 + read_len, "openMicro")],
                  [(0.2, [say_call(L, nar(set_, "e03_read"))])]),
        tones_step(G_E, "e04_tones", "e", ["ē", "é", "ě", "è"], "e_shengdiao",
                   [(0, "e_xieyixie_yanshi"), (N["e_xieyixie_yanshi"] + 0.2, "openNextScense")]),
        tonemarks_step(G_E, "e05_tonemarks", "e",
                       [{"type": G_E + "scense04Main"}, {"type": G_E + "e04.bihuaCallBack"}]),
        write_step(G_E, "e06_write", "e", "shendiao1",
                   [{"type": G_E + "e07.scense07Main"}, {"type": G_E + "e07.bihuaCallBack"}]),
        say_step(G_E, "e07_say", "e", "mofashi_gohome_stop2", "art/emoji/goose"),
        e_river(),
        drag_step(G_E, "e09_drag", "e", G_E + "e08.touchCallback"),
        goodgame_step(G_E, "i"),
    ]
    return scene(set_, G_E, NAR_E, steps)


CLIP_FIELDS = {
    "02o": [k for k in NAR_O if not k.startswith(("o01_", "touch_good"))],
    "03e": [k for k in NAR_E if not k.startswith(("e03_", "touch_good"))],
}


def main():
    media = next((a for a in sys.argv[1:] if not a.startswith("--")), None)
    MEDIA[0] = media
    if "--script" in sys.argv:
        for name, key in (("o05_tonemarks", "o"), ("e05_tonemarks", "e")):
            print("\n".join(stroke_script(f"{L}/{name}", tone_strokes(key))))
        for name, key in (("o06_write", "o"), ("e06_write", "e")):
            print("\n".join(stroke_script(f"{L}/{name}", letter_strokes(key))))
        return
    for setname, narration, build in (("02o", NAR_O, lesson_o), ("03e", NAR_E, lesson_e)):
        N.clear()
        N.update({k: seconds(media, setname, k, v) for k, v in narration.items()})
        PAPERS.clear()
        sc = build()
        write(f"assets/packages/{setname}/{setname}.scene.json", json.dumps(sc, ensure_ascii=False, indent=1) + "\n")
        pics(setname)
        write(f"assets/narration/{setname}.json", json.dumps({"lines": narration}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
