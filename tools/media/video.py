"""Lesson videos made by FFmpeg from pictures and a narration clip.

assets/video/SET.json describes the videos of one set; each becomes video/SET/NAME.webm:
  {"videos": {"story": {"size": [640, 360], "frameRate": 25, "audio": "narration/sample/step_video",
                        "shots": [{"picture": "art/emoji/mascot", "background": "#FFE27A", "seconds": 2},
                                  ...]}}}
Each shot shows its picture (an SVG or PNG of the repository, path without extension) centred
on its background colour, at "height" (default 0.8) of the frame's height. The last shot is held
until the audio has ended. The audio is a narration clip (recorded in the repository or rendered
in this run); without it the video is silent. VP9 and Opus in WebM.
"""
import glob
import json
import os
import re
import subprocess

_NAME = re.compile(r"^[A-Za-z0-9_-]+$")
_COLOUR = re.compile(r"^#[0-9A-Fa-f]{6}$")
PICTURE_EXTS = (".svg", ".png")


class VideoError(Exception):
    pass


def _picture(assets, path):
    for ext in PICTURE_EXTS:
        if os.path.isfile(os.path.join(assets, path + ext)):
            return os.path.join(assets, path + ext)
    raise VideoError("no picture {!r} in {}".format(path, assets))


def load_videos(assets):
    """{clip path: definition} of every video set; pictures resolved to files."""
    videos = {}
    for path in sorted(glob.glob(os.path.join(assets, "video", "*.json"))):
        set_name = os.path.splitext(os.path.basename(path))[0]
        try:
            with open(path, encoding="utf-8") as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            raise VideoError("{}: {}".format(path, e))
        if not isinstance(data.get("videos"), dict):
            raise VideoError(path + ': no "videos" object')
        for name, v in data["videos"].items():
            where = "{}: video {!r}".format(path, name)
            if not _NAME.match(name) or not isinstance(v, dict):
                raise VideoError(where + ": bad name or definition")
            size = v.get("size", [640, 360])
            rate = v.get("frameRate", 25)
            shots = v.get("shots")
            if (not isinstance(size, list) or len(size) != 2 or any(not isinstance(n, int) or n < 16 or n % 2
                                                                    for n in size)):
                raise VideoError(where + ': "size" must be two even whole numbers of 16 or more')
            if not isinstance(rate, int) or not 1 <= rate <= 60:
                raise VideoError(where + ': "frameRate" must be 1 to 60')
            if not isinstance(shots, list) or not shots:
                raise VideoError(where + ': no "shots"')
            resolved = []
            for s in shots:
                if (not isinstance(s, dict) or not isinstance(s.get("picture"), str) or
                        not _COLOUR.match(str(s.get("background", ""))) or
                        not isinstance(s.get("seconds"), (int, float)) or s["seconds"] <= 0):
                    raise VideoError(where + ": a shot needs a picture, a background #RRGGBB and seconds > 0")
                height = s.get("height", 0.8)
                if not isinstance(height, (int, float)) or not 0 < height <= 1:
                    raise VideoError(where + ': a shot\'s "height" is a share of the frame, above 0 up to 1')
                resolved.append({"picture": _picture(assets, s["picture"]), "background": s["background"].upper(),
                                 "seconds": float(s["seconds"]), "height": float(height)})
            audio = v.get("audio")
            if audio is not None and not isinstance(audio, str):
                raise VideoError(where + ': "audio" is a narration clip path')
            videos["video/{}/{}".format(set_name, name)] = {"size": size, "frameRate": rate, "shots": resolved,
                                                             "audio": audio}
    return videos


def _file_digest(path):
    import hashlib
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def video_recipe(definition, audio_file, versions):
    """What shapes the encoded bytes: the definition, the inputs' bytes and the tool versions."""
    return {"kind": "video", "size": definition["size"], "frameRate": definition["frameRate"],
            "shots": [dict(s, picture=_file_digest(s["picture"])) for s in definition["shots"]],
            "audio": _file_digest(audio_file) if audio_file else None, "ffmpeg": versions.get("ffmpeg", "")}


def _duration(path):
    out = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path],
                         capture_output=True, text=True)
    try:
        return float(out.stdout.strip())
    except ValueError:
        raise VideoError("cannot read the length of " + path)


def render_video(definition, audio_file, tmp):
    """Encodes the video into tmp; returns its path."""
    w, h = definition["size"]
    rate = definition["frameRate"]
    shots = [dict(s) for s in definition["shots"]]
    if audio_file:
        # Hold the last shot until the narration has ended, with a short rest after it.
        needed = _duration(audio_file) + 0.5 - sum(s["seconds"] for s in shots[:-1])
        shots[-1]["seconds"] = max(shots[-1]["seconds"], needed)
    args = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y"]
    filters = []
    for i, s in enumerate(shots):
        side = int(h * s["height"]) // 2 * 2
        args += ["-f", "lavfi", "-i", "color=c={}:s={}x{}:r={}:d={:.3f}".format(s["background"], w, h, rate,
                                                                                 s["seconds"])]
        if s["picture"].endswith(".svg"):
            args += ["-width", str(side), "-height", str(side)]
        args += ["-loop", "1", "-i", s["picture"]]
        bg, pic = 2 * i, 2 * i + 1
        filters.append("[{}:v]scale={}:{}:force_original_aspect_ratio=decrease[p{}]".format(pic, side, side, i))
        filters.append("[{}:v][p{}]overlay=(W-w)/2:(H-h)/2:shortest=1:format=auto,format=yuv420p[s{}]".format(
            bg, i, i))
    total = sum(s["seconds"] for s in shots)
    filters.append("".join("[s{}]".format(i) for i in range(len(shots))) +
                   "concat=n={}:v=1:a=0[v]".format(len(shots)))
    out = os.path.join(tmp, "video.webm")
    maps = ["-map", "[v]"]
    if audio_file:
        args += ["-i", audio_file]
        filters.append("[{}:a]apad,atrim=0:{:.3f}[a]".format(2 * len(shots), total))
        maps += ["-map", "[a]", "-c:a", "libopus", "-b:a", "48k"]
    args += ["-filter_complex", ";".join(filters)] + maps
    args += ["-c:v", "libvpx-vp9", "-pix_fmt", "yuv420p", "-crf", "34", "-b:v", "0", "-g", str(rate),
             "-deadline", "good", "-cpu-used", "4", "-row-mt", "1", "-threads", "2", "-t", "{:.3f}".format(total),
             out]
    r = subprocess.run(args, capture_output=True, text=True)
    if r.returncode != 0:
        raise VideoError("ffmpeg failed for a video: " + r.stderr.strip()[-400:])
    return out
