#!/usr/bin/env python3
"""Renders the lesson videos: scenes played by pinyin-render and encoded with their narration.

  build_videos.py --videos DIR --media DIR [--media DIR]... --render BIN --cache DIR --out DIR [--jobs N]

Each DIR/SET/NAME.json describes one video, written as OUT/video/SET/NAME.webm:
  {"scene": "NAME.scene.json", "seconds": 20, "fps": 25, "size": [960, 540],
   "narration": [{"clip": "narration/01a_video/hello", "at": 0.5}, ...]}
The scene is played by pinyin-render with its media resolved from its own folder, then the
--media folders (the repository's assets and the build's rendered media). Each narration clip
starts at "at" seconds; a clip that would run past the end of the video is an error. VP9 and
Opus in WebM. A video is cached by the hash of its inputs (the description, the scene, every
file the scene names, the clips, the tools' versions), so an unchanged build renders nothing.
OUT then holds exactly the videos described.
"""
import argparse
import glob
import hashlib
import json
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "media"))

import cache as cachemod  # noqa: E402

# Raised when the renderer or the encoding changes in a way that changes the frames.
RENDER_VERSION = 1
EXTS = ("clip.json", "video.json", "json", "svg", "png", "jpg", "wav", "ogg", "txt", "webm", "mp4")
AUDIO_EXTS = (".ogg", ".wav")
_NAME = re.compile(r"^[A-Za-z0-9_-]+$")


class VideoError(Exception):
    pass


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def strings(value, out):
    if isinstance(value, dict):
        for v in value.values():
            strings(v, out)
    elif isinstance(value, list):
        for v in value:
            strings(v, out)
    elif isinstance(value, str):
        out.append(value)


def resolve(roots, path, exts=EXTS):
    if ".." in path or path.startswith("/"):
        return None
    for root in roots:
        for ext in exts:
            f = os.path.join(root, path + "." + ext)
            if os.path.isfile(f):
                return f
    return None


def load(desc_path, media):
    """The video's definition with its files resolved."""
    where = desc_path
    try:
        with open(desc_path, encoding="utf-8") as f:
            d = json.load(f)
    except (OSError, ValueError) as e:
        raise VideoError("{}: {}".format(where, e))
    folder = os.path.dirname(desc_path)
    scene = os.path.join(folder, str(d.get("scene", "")))
    if not d.get("scene") or not os.path.isfile(scene):
        raise VideoError(where + ': "scene" must name a scene file beside it')
    seconds, fps, size = d.get("seconds"), d.get("fps", 25), d.get("size", [960, 540])
    if not isinstance(seconds, (int, float)) or not 0 < seconds <= 600:
        raise VideoError(where + ': "seconds" must be above 0 up to 600')
    if not isinstance(fps, int) or not 1 <= fps <= 60:
        raise VideoError(where + ': "fps" must be 1 to 60')
    if (not isinstance(size, list) or len(size) != 2 or
            any(not isinstance(n, int) or n < 16 or n % 2 for n in size)):
        raise VideoError(where + ': "size" must be two even whole numbers of 16 or more')
    roots = [folder] + media
    with open(scene, encoding="utf-8") as f:
        scene_json = json.load(f)
    found = []
    strings(scene_json, found)
    inputs = {}
    for s in sorted(set(found)):
        f = resolve(roots, s)
        if f:
            inputs[s] = digest(f)
    clips = []
    for n in d.get("narration", []):
        if not isinstance(n, dict) or not isinstance(n.get("clip"), str) or not isinstance(n.get("at"), (int, float)):
            raise VideoError(where + ': a narration entry is {"clip": PATH, "at": SECONDS}')
        f = resolve(media, n["clip"], tuple(e[1:] for e in AUDIO_EXTS))
        if not f:
            raise VideoError("{}: no narration clip {!r}".format(where, n["clip"]))
        length = duration(f)
        if n["at"] < 0 or n["at"] + length > seconds:
            raise VideoError("{}: clip {!r} ({:.2f} s from {} s) runs past the video's end at {} s".format(
                where, n["clip"], length, n["at"], seconds))
        clips.append({"file": f, "at": float(n["at"])})
    return {"scene": scene, "roots": roots, "seconds": float(seconds), "fps": fps, "size": size, "clips": clips,
            "recipe": {"kind": "scene-video", "version": RENDER_VERSION, "description": d,
                       "scene": digest(scene), "inputs": inputs,
                       "clips": [[digest(c["file"]), c["at"]] for c in clips]}}


def duration(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                         capture_output=True, text=True)
    try:
        return float(out.stdout.strip())
    except ValueError:
        raise VideoError("cannot read the length of " + path)


def render(v, render_bin, jobs, tmp):
    frames = os.path.join(tmp, "frames")
    w, h = v["size"]
    parts = max(1, min(jobs, 12))
    base = [render_bin, v["scene"], "--fps", str(v["fps"]), "--seconds", repr(v["seconds"]),
            "--size", "{}x{}".format(w, h), frames]
    for root in v["roots"][1:]:
        base += ["--media", root]
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    procs = [subprocess.Popen(base + ["--part", "{}/{}".format(k, parts)], env=env, stderr=subprocess.PIPE,
                              stdout=subprocess.DEVNULL, text=True) for k in range(parts)]
    errors = [p.communicate()[1] for p in procs]
    if any(p.returncode != 0 for p in procs):
        raise VideoError("pinyin-render failed for {}: {}".format(v["scene"], " ".join(errors).strip()[-400:]))
    args = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(v["fps"]),
            "-i", os.path.join(frames, "frame_%05d.png")]
    for c in v["clips"]:
        args += ["-i", c["file"]]
    out = os.path.join(tmp, "video.webm")
    maps = ["-map", "0:v"]
    if v["clips"]:
        chains = ["[{}:a]aresample=48000,adelay=delays={}:all=1[a{}]".format(i + 1, int(round(c["at"] * 1000)), i)
                  for i, c in enumerate(v["clips"])]
        mix = "".join("[a{}]".format(i) for i in range(len(v["clips"])))
        chains.append("{}amix=inputs={}:duration=longest:normalize=0,apad,atrim=0:{:.3f}[a]".format(
            mix, len(v["clips"]), v["seconds"]))
        args += ["-filter_complex", ";".join(chains)]
        maps += ["-map", "[a]", "-c:a", "libopus", "-b:a", "48k"]
    args += maps + ["-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-b:v", "500k", "-maxrate", "700k",
                    "-deadline", "realtime", "-cpu-used", "8", "-row-mt", "1", "-threads", "8",
                    "-g", str(v["fps"] * 2), "-t", "{:.3f}".format(v["seconds"]), out]
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        raise VideoError("ffmpeg failed for {}: {}".format(v["scene"], r.stderr.strip()[-400:]))
    return out


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--videos", action="append", required=True, help="a folder of video sets; may be repeated")
    p.add_argument("--media", action="append", default=[])
    p.add_argument("--render", required=True)
    p.add_argument("--cache", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    args = p.parse_args()
    started = time.monotonic()
    cache = cachemod.Cache(args.cache)
    versions = cachemod.tool_versions()
    produced = {}
    made = 0
    try:
        descs = [d for folder in args.videos for d in sorted(glob.glob(os.path.join(folder, "*", "*.json")))]
        for desc in descs:
            if desc.endswith(".scene.json"):
                continue
            set_name = os.path.basename(os.path.dirname(desc))
            name = os.path.splitext(os.path.basename(desc))[0]
            if not _NAME.match(set_name) or not _NAME.match(name):
                raise VideoError(desc + ": bad set or video name (letters, digits, '_', '-')")
            v = load(desc, args.media)
            recipe = dict(v["recipe"], ffmpeg=versions.get("ffmpeg", ""))
            file, fresh = cache.get(recipe, ".webm", lambda tmp, v=v: render(v, args.render, args.jobs, tmp))
            made += fresh
            produced["video/{}/{}.webm".format(set_name, name)] = file
    except VideoError as e:
        print("pinyin-videos: " + str(e), file=sys.stderr)
        return 1
    written = sum(cachemod.sync_file(f, os.path.join(args.out, rel)) for rel, f in produced.items())
    wanted = {os.path.normpath(os.path.join(args.out, rel)) for rel in produced}
    for root, _, files in os.walk(args.out):
        for f in files:
            if os.path.normpath(os.path.join(root, f)) not in wanted:
                os.remove(os.path.join(root, f))
    print("pinyin-videos: {} videos, {} rendered, {} files updated in {}, {:.2f} s".format(
        len(produced), made, written, args.out, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
