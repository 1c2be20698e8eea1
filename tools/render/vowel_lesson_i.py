#!/usr/bin/env python3
"""Writes lesson i's package sources (assets/packages/04i) and narration (assets/narration/04i.json).

Run from the repository root: python3 tools/render/vowel_lesson_i.py [MEDIA_DIR] [--script]
With MEDIA_DIR (a build's media folder) the steps wait for the spoken lines' real lengths.
--script prints the writing moves for the lesson's end-to-end script.
"""
import json, sys
sys.dont_write_bytecode = True
sys.path.insert(0, __import__("os").path.dirname(__file__))
from vowel_common import *  # noqa

PKG, SET = "assets/packages/04i", "04i"
G = "pinyin.pinyinIndex.danyunmu.i."
H = "pinyin.danyunmu.i04."

NARRATION = {
    # clip fields
    "dym_o_huayihua": "好啦，我们接着学。听一听 i 的四个声调吧。",
    "mofashi_tuo_i": "魔法师要带 i 回家。用手指按住 i，把它拖到魔法师那里吧！",
    "dym_i_yifu_xuanze": "对啦！衣服的衣，就是 i。帮朵朵穿上衣服吧：把每件衣服拖到朵朵身上。",
    "dym_i_wuya_xuanze": "这是乌鸦，乌鸦的乌不是 i。再找一找，点一点衣服吧。",
    "dym_i_shouyifu_wancheng": "衣服都收进篮子里啦，你真能干！",
    "dym_i_nilaizaochu_i": "看，到处都是 i！用手指点一点每一个 i。",
    "dym_i_duyidu": "衣服的衣，i，i，i。嘴巴扁扁的，牙齿对齐。",
    "dym_i_nilaiduyidu": "你来读一读：i！对着话筒大声说。如果不能说话，就点右下角的小手。",
    "dym_i_shengdiao": "i 有四个声调：一声 ī，二声 í，三声 ǐ，四声 ì。仔细听哦。",
    "dym_i_mofashi_gohome": "i 的小点点藏在图里了。找到所有的 i，点一点它们。",
    "i_bihua": "我们来写 i。先写一条竖，再点一个点。从红点开始，跟着线写一写。",
    "i_mofashi_gohome": "太棒了，i 回家啦！",
    "pinyin_dianji": "点对啦！",
    "i_shengdiao1": "一声写好啦，平平的，真棒！",
    "i_shengdiao2": "二声写好啦，像上坡，真棒！",
    "i_shengdiao3": "三声写好啦，拐个弯，真棒！",
    "i_shengdiao4": "四声也写好啦，像下坡，你真厉害！",
    "dym_i_shengdiao_huayihua": "从圆点开始，写一声。",
    "i_bihua_1": "竖写好啦！再点一个点。",
    "i_bihua_2": "i 写好啦，你真棒！",
    "goodgame": "你真棒！今天学会了 i！下一课我们学 u。",
    "mcir__good": "读得真响亮，你真棒！",
    "micro_no": "声音再大一点，我们再读一次：i！",
    # lines of the steps
    "i02_ask": "朵朵要穿什么？衣服的衣是 i。点一点：是衣服，还是乌鸦？",
    "i04_ask": "下雨啦！用手指把衣服一件一件拖进篮子里。",
    "i04_say": "轮到你啦，大声读：i！",
    "touch_good1": "太棒了，i 回家啦！",
    "touch_good2": "真厉害，你帮 i 回家啦！",
    "touch_good3": "谢谢你帮 i 回家！",
}
CLIPS = [k for k in NARRATION if not k.startswith(("i01_", "i02_", "i04_", "touch_good"))]
N = {}


def nar(k):
    return f"narration/{SET}/{k}"


def anim():
    return {"type": G + "anim"}


def step_video():
    return video_step(G, "i01_video", "i", rendered_video("04i"), [], None, None)


# Where each garment shows once it is on (k, centre y, size), drawn in this order.
WORN = [(3, -360, 300), (1, -190, 340), (2, -60, 220)]


def step_clothes():
    # Choose the clothes, then dress the mascot: each garment dragged onto her goes on.
    s = f"{L}/i02_clothes"
    after = N["dym_i_yifu_xuanze"]
    garments = [("shirt", -700, 250), ("scarf", -700, -20), ("dress", -700, -290)]
    kids = [bg("#FFF3E0"),
            text("title", "哪个是衣服？点一点", 0, 440, 1400, 120, 72),
            {"name": "choose", "rect": full(), "children": [
                image("dym_duoduo_xuanze_up", "art/emoji/mascot", 0, 40, 420, 420, raycast=False),
                image("dym_i_yifu", "art/emoji/shirt", -480, 0, 320, 320,
                      [anim(), button([call(f"{s}/choose/dym_i_yifu", "dym_i_yifu_xuanze")])]),
                image("dym_i_wuya", "art/emoji/crow", 480, 0, 320, 320,
                      [anim(), button([call(f"{s}/choose/dym_i_wuya", "dym_i_wuya_xuanze")])]),
                image("dym_i_yifu_xuanze", "art/emoji/thumbs_up", -480, 260, 160, 160, raycast=False, active=False),
                image("dym_i_wuya_xuanze", "pictures/cross", 480, 260, 160, 160, raycast=False, active=False),
                idle_prompt(nar("i02_ask"), f"{s}/choose/dym_i_yifu")]},
            {"name": "dress", "rect": full(), "active": False, "children": [
                image("duoduo", "art/emoji/mascot", 500, 200, 380, 380, raycast=False),
                # Worn on her: the dress from the waist down, the shirt over it, the scarf at the neck.
                *[image(f"dym_i_yifu{k}_z", f"art/emoji/{garments[k - 1][0]}", 500, y, size, size, raycast=False,
                        active=False) for k, y, size in WORN],
                {"name": "box", "rect": rect(500, -40, 560, 960), "children": [
                    {"name": "TL", "rect": rect(-280, 480, 4, 4)}, {"name": "BR", "rect": rect(280, -480, 4, 4)}]},
                *[image(f"dym_e_bg_yifu{k}", f"art/emoji/{g}", x, y, 220, 220,
                        [button([call(s, "touchComp", k)]), {"type": "iTouch", "canvas": ref(s)}],
                        children=[{"name": "look", "rect": rect(0, 0, 10, 10), "components": [
                            animator([state("idle", 1, loop=True)])]}])
                  for k, (g, x, y) in enumerate(garments, start=1)],
                idle_prompt(nar("dym_i_yifu_xuanze"), f"{s}/dress/dym_e_bg_yifu1")]}]
    # The animation waits (i02Main stops it) until the clothes are chosen; then the choice's
    # narration ends, the clothes go away and the dressing game shows.
    hide = [{"path": "choose", "property": "active", "mode": "constant", "keys": [[0, 1], [after, 0]]},
            {"path": "title", "property": "active", "mode": "constant", "keys": [[0, 1], [after, 0]]}]
    return {"name": "i02_clothes", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "i02Main"},
        animator([state("choose", after + 0.5, curves=[*hide, appear("dress", after)])]),
        {"type": G + "i02.touchCallback", "clothList": [ref(f"{s}/dress/dym_e_bg_yifu{k}") for k in (1, 2, 3)]},
        {"type": "touchControl", "TLObj": ref(f"{s}/dress/box/TL"), "BRObj": ref(f"{s}/dress/box/BR")},
        timeline(1, [(0.2, [say_call(L, nar("i02_ask"))])])], "children": kids}


def step_letters():
    # Four letters to tap, shown when the animation stops.
    s = f"{L}/i03_letters"
    spots = [(-600, 150), (-200, -200), (250, 180), (650, -150)]
    ask = N["dym_i_nilaizaochu_i"]
    kids = [bg("#F1F8E9"), text("title", "点一点所有的 i", 0, 440, 1200, 120, 72)]
    for k, (x, y) in enumerate(spots, start=1):
        kids.append({"name": f"i{k}", "rect": rect(x, y, 260, 260), "active": False, "components": [
            {"type": "Image", "color": "#C5E1A5"}, {"type": G + "iClick"}],
            "children": [{"name": "look", "rect": rect(0, 0, 260, 260), "components": [
                animator([state("hop", 1, curves=pulse("", 1, 0.1), loop=True)])],
                "children": [text("t", "i", 0, 10, 260, 260, 200, letters=True)]}]})
    kids.append(idle_prompt(nar("dym_i_nilaizaochu_i"), f"{s}/i1"))
    return {"name": "i03_letters", "active": False, "rect": full(), "components": [
        canvas(), {"type": G + "I03Main", "IList": [ref(f"{s}/i{k}") for k in (1, 2, 3, 4)]},
        animator([state("ask", ask + 0.4, events=[(0.2, "dym_i_nilaizaochu_i"), (0.5, "animStop")])]), anim()],
        "children": kids}


def step_read():
    s = f"{L}/i_read"
    return {"name": "i_read", "active": False, "rect": full(), "components": [
        canvas(), animator([state("ask", 1, events=[(0.3, "dym_i_nilaiduyidu")])]), anim()], "children": [
        bg("#E8F5E9"),
        image("duoduo", "art/emoji/mascot", -600, -80, 480, 480, raycast=False),
        text("say", "大声读：i", 200, 340, 1000, 160, 90),
        # Above the recording panel, which shows below the middle while it listens.
        text("i", "i", 200, 50, 500, 380, 300, letters=True),
        image("micro", "art/emoji/speaker", 600, 60, 140, 140, raycast=False),
        image("nextBtn", "art/emoji/pointer", 820, -420, 180, 150,
              [{"type": G + "nextBtn"}, button([call(f"{s}/nextBtn", "nextBtnClick")])])]}


TONE_UNIT, TONE_BASE = 1.6, -1.6


def tone_strokes():
    gi = guide_file("i")
    out = []
    for k in range(4):
        gm = guide_file(f"tone{k + 1}")
        ox = -6.0 + k * 4.0
        cx = ox + gi["width"] * TONE_UNIT / 2
        out.append(placed(gm, 0, (cx - gm["width"] * TONE_UNIT / 2, TONE_BASE), TONE_UNIT))
    return out


def step_tonemarks():
    s = f"{L}/i05_tonemarks"
    gi = guide_file("i")
    ui = [text("title", "给 i 戴上声调帽子", 0, 440, 1200, 120, 72)]
    under = [letter_lines(f"i{k + 1}", gi, (-6.0 + k * 4.0, TONE_BASE), TONE_UNIT, [0]) for k in range(4)]
    return {"name": "i05_tonemarks", "active": False, "components": [
        {"type": G + "scense05Main"}, {"type": G + "i05.bihuaCallBack"}, {"type": "drawController"}],
        "children": writing_children(tone_strokes(), ["shendiao1", "shendiao2", "shendiao3", "shendiao4"], s, ui,
                                     "#FFF8E1", under)}


LETTER_UNIT, LETTER_ORIGIN = 3.0, (-0.8, -2.2)


def letter_strokes():
    g = guide_file("i")
    return [placed(g, k, LETTER_ORIGIN, LETTER_UNIT) for k in range(len(g["strokes"]))]


def step_write():
    s = f"{L}/i08_write"
    g = guide_file("i")
    ui = [text("title", "写一写 i", 0, 440, 1200, 120, 72)]
    return {"name": "i08_write", "active": False, "components": [
        {"type": G + "i08main"}, {"type": G + "i08.bihuaCallBack"}, {"type": "drawController"},
        animator([state("ask", 1, events=[(0.1, "i_bihua")])]), anim()],
        "children": writing_children(letter_strokes(), ["shendiao1", "shendiao2"], s, ui, "#F3E5F5")}


def step_basket():
    # Clothes into the basket before the rain, the letters hidden in the picture, then saying i.
    s = f"{L}/i04_basket"
    t_ask = N["i04_ask"]
    t_done = N["dym_i_shouyifu_wancheng"]
    t_find = N["dym_i_mofashi_gohome"]
    garments = [("shirt", -6.5, 2.0), ("scarf", -6.5, -0.6), ("dress", -3.5, 0.8)]
    yifu = [{"name": f"slot{k}", "children": [{"name": "yifu", "transform": {"position": [x, y, 0], "scale": [1.6, 1.6, 1]},
                                                "components": [{"type": "SpriteRenderer", "sprite": f"art/emoji/{g}"},
                                                               {"type": "BoxCollider2D", "size": [1.1, 1.1]},
                                                               {"type": H + "yifu"}]}]}
            for k, (g, x, y) in enumerate(garments)]
    basket = {"name": "lanzi", "transform": {"position": [5.0, -1.5, 0]}, "components": [
        {"type": "SpriteRenderer", "sprite": "pictures/basket"},
        {"type": "BoxCollider2D", "size": [2.6, 2.6], "isTrigger": True},
        {"type": H + "lanzi", "PlayableDirector": ref(s)}],
        "children": [{"name": f"in{k}", "transform": {"position": [-0.8 + k * 0.8, 1.6, 0], "scale": [0.7, 0.7, 1]},
                      "components": [{"type": "SpriteRenderer", "sprite": f"art/emoji/{g}"}]}
                     for k, (g, _, _) in enumerate(garments)]}
    spots = [(-640, 260), (-160, -300), (300, 280), (700, -220)]
    letters = [{"name": f"i{k}", "rect": rect(x, y, 200, 200), "components": [
        {"type": "Image", "color": "#FFFFFF00"}, {"type": H + "i", "PlayableDirector": ref(s)}],
        "children": [image("found", None, 0, 0, 200, 200, raycast=False, color="#FFD54F"),
                     text("t", "i", 0, 10, 200, 200, 150, "#6D4C41", letters=True)]}
        for k, (x, y) in enumerate(spots, start=1)]
    t0 = 0.3
    t_resume = t0 + 0.2  # the basket plays the timeline on from here
    t_pic = t_resume + t_done
    t_resume2 = t_pic + 0.2
    t_say = t_resume2 + 0.5
    return {"name": "i04_basket", "active": False, "components": [
        timeline(t_say + 1.0, [
            (0.1, [say_call(L, nar("i04_ask"))] + [call(f"{s}/game/clothes/slot{k}/yifu", "startTuoDong")
                                                           for k in range(3)]),
            (t0, [call(s, "TimelineStop")]),
            (t_resume, [say_call(L, nar("dym_i_shouyifu_wancheng"))]),
            (t_pic, [call(s, "gameObjectSetAciveTrue", ref(f"{s}/ui/picture")),
                     call(s, "gameObjectSetAciveFalse", ref(f"{s}/game")),
                     say_call(L, nar("dym_i_mofashi_gohome")), call(s, "TimelineStop")]),
            (t_resume2, [say_call(L, nar("i04_say"))]),
            # The say screen replaces the picture and its title.
            (t_say, [call(s, "gameObjectSetAciveFalse", ref(f"{s}/ui/picture")),
                     call(s, "gameObjectSetAciveFalse", ref(f"{s}/ui/title")),
                     call(s, "gameObjectSetAciveFalse", ref(f"{s}/ui/rain")),
                     call(s, "gameObjectSetAciveTrue", ref(f"{s}/ui/say"))])]),
        {"type": "_Timeline", "TgameObject": ref(f"{L}/i09_drag"), "FgameObject": ref(s)}],
        "children": [
            world_bg("#E1F5FE"),
            {"name": "ui", "rect": full(), "components": [canvas(-1)], "children": [
                text("title", "把衣服拖进篮子里", 0, 440, 1400, 120, 72),
                image("rain", "art/emoji/rain", 0, 300, 300, 200, raycast=False),
                {"name": "picture", "rect": full(), "active": False, "children": [
                    image("tree", "art/emoji/tree", -300, 0, 500, 500, raycast=False),
                    image("house", "art/emoji/house_garden", 300, -40, 500, 500, raycast=False),
                    {"name": "letters", "rect": full(), "children": letters}]},
                {"name": "say", "rect": full(), "active": False, "components": [
                    {"type": G + "microCallback"}], "children": [
                    image("duoduo", "art/emoji/mascot", -500, -80, 420, 420, raycast=False),
                    text("t", "大声读：i", 200, 340, 900, 160, 90),
                    text("letter", "i", 200, 90, 400, 300, 240, "#D81B60", letters=True),
                    image("track", None, 200, -150, 600, 60, raycast=False, color="#CFD8DC"),  # the meter's empty bar
                    {"name": "map", "rect": rect(200, -150, 600, 60), "components": [
                        {"type": "Image", "color": "#66BB6A", "raycastTarget": False},
                        animator([state("level", 1, curves=[{"path": "", "property": "scale.x",
                                                             "keys": [[0, 0.05], [1, 1]], "mode": "linear"}])])]},
                    listening(200, -330)]}]},
            {"name": "game", "children": [{"name": "clothes", "children": yifu}, basket]},
        ]}


def step_drag():
    return drag_step(G, "i09_drag", "i", G + "i08.touchCallback", "i", None,
                     extra_kids=[image("mofashi", "art/emoji/magician", 560, -60, 440, 600, raycast=False)])


def step_goodgame():
    return {"name": "goodgame", "active": False, "rect": full(), "components": [canvas(), {"type": G + "goodgame"}],
            "children": [text("next", "下一课：u", 0, -460, 900, 120, 64)]}


def svg(w, h, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n'


PICTURES = {
    "basket": svg(260, 220, '<path d="M20 80 L240 80 L210 210 L50 210 Z" fill="#C68642" stroke="#8D5524" stroke-width="8"/>'
                  '<path d="M60 80 Q130 -20 200 80" fill="none" stroke="#8D5524" stroke-width="12"/>'
                  '<path d="M40 130 L225 130 M50 170 L215 170" stroke="#8D5524" stroke-width="6"/>'),
    "cross": svg(160, 160, '<circle cx="80" cy="80" r="74" fill="#EF5350"/>'
                 '<path d="M50 50 L110 110 M110 50 L50 110" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round"/>'),
}


def scene():
    main = {"type": G + "main", **{k: nar(k) for k in CLIPS},
            "touchComp": [nar("touch_good1"), nar("touch_good2"), nar("touch_good3")]}
    steps = [step_video(), step_clothes(), step_letters(), step_read(),
             tones_step(G, "i_tones", "i", ["ī", "í", "ǐ", "ì"], "dym_i_shengdiao", N["dym_i_shengdiao"], "i",
                        delay=N["dym_o_huayihua"], ask_text=NARRATION["dym_i_shengdiao"]),
             step_tonemarks(), step_write(), step_basket(), step_drag(), step_goodgame()]
    # the tones step waits for the read-aloud's closing line first
    return {"name": SET, "objects": [
        {"name": "Main Camera", "transform": {"position": [0, 0, -10]}, "components": [{"type": "Camera"}]},
        {"name": L, "components": [main, {"type": "AudioSource", "playOnAwake": False}], "children": steps},
        *framework_objects()]}


def main():
    media = next((a for a in sys.argv[1:] if not a.startswith("--")), None)
    N.update({k: seconds(media, SET, k, v) for k, v in NARRATION.items()})
    if "--script" in sys.argv:
        print("\n".join(stroke_script(f"{L}/i05_tonemarks", tone_strokes())))
        print("\n".join(stroke_script(f"{L}/i08_write", letter_strokes())))
        return
    write(f"{PKG}/{SET}.scene.json", json.dumps(scene(), ensure_ascii=False, indent=1) + "\n")
    for k, v in {**PICTURES, **PAPERS}.items():
        write(f"{PKG}/pictures/{k}.svg", v)
    write(f"assets/narration/{SET}.json", json.dumps({"lines": NARRATION}, ensure_ascii=False, indent=1) + "\n")


if __name__ == "__main__":
    main()
