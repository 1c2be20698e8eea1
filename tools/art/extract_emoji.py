#!/usr/bin/env python3
"""Extracts the pictures named in tools/art/pictures.json from Fluent Emoji Flat into assets/art/emoji/.

Fluent Emoji Flat (MIT, Microsoft Corporation) ships as the npm package
@iconify-json/fluent-emoji-flat: one JSON file holding every picture's SVG body on a 32x32 grid.
The package is installed into a temporary folder for this run only; the written SVG files and
assets/art/manifest.json are committed, so building the app needs no npm.

  tools/art/extract_emoji.py [--repo DIR] [--version VERSION] [--package-dir DIR]

--package-dir reads an already installed package folder instead of installing one.
Pictures no longer named in pictures.json are removed from assets/art/emoji/.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

PACKAGE = "@iconify-json/fluent-emoji-flat"
DEFAULT_VERSION = "1.2.6"
SIDE = 128  # natural size in pixels; the engine rasterises at the size drawn


def install(version, into):
    subprocess.run(["npm", "install", "--no-save", "--no-audit", "--no-fund", "--prefix", into,
                    "{}@{}".format(PACKAGE, version)], check=True, stdout=subprocess.DEVNULL)
    return os.path.join(into, "node_modules", *PACKAGE.split("/"))


def resolve(icons, name):
    """The SVG body, its grid size and whether it is mirrored, following aliases."""
    flip = False
    seen = set()
    while name not in icons["icons"]:
        alias = icons.get("aliases", {}).get(name)
        if alias is None or name in seen:
            raise KeyError(name)
        seen.add(name)
        flip ^= bool(alias.get("hFlip"))
        name = alias["parent"]
    icon = icons["icons"][name]
    flip ^= bool(icon.get("hFlip"))
    w = icon.get("width", icons.get("width", 16))
    h = icon.get("height", icons.get("height", 16))
    return icon["body"], w, h, flip


def svg_document(body, w, h, flip):
    if flip:
        body = '<g transform="translate({} 0) scale(-1 1)">{}</g>'.format(w, body)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="{s}" height="{s}" viewBox="0 0 {w} {h}">'
            "{b}</svg>\n").format(s=SIDE, w=w, h=h, b=body)


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    ap.add_argument("--repo", default=os.path.dirname(os.path.dirname(here)))
    ap.add_argument("--version", default=DEFAULT_VERSION)
    ap.add_argument("--package-dir")
    args = ap.parse_args()

    with open(os.path.join(here, "pictures.json"), encoding="utf-8") as f:
        wanted = json.load(f)
    with tempfile.TemporaryDirectory(prefix="pinyin-art-") as tmp:
        pkg = args.package_dir or install(args.version, tmp)
        with open(os.path.join(pkg, "icons.json"), encoding="utf-8") as f:
            icons = json.load(f)
        with open(os.path.join(pkg, "package.json"), encoding="utf-8") as f:
            version = json.load(f)["version"]

    out = os.path.join(args.repo, "assets", "art", "emoji")
    os.makedirs(out, exist_ok=True)
    missing = []
    written = {}
    for ours, emoji in wanted["pictures"].items():
        try:
            doc = svg_document(*resolve(icons, emoji))
        except KeyError:
            missing.append(emoji)
            continue
        path = os.path.join(out, ours + ".svg")
        with open(path, "w", encoding="utf-8") as f:
            f.write(doc)
        written[ours] = emoji
    if missing:
        sys.exit("extract_emoji: not in {} {}: {}".format(PACKAGE, version, ", ".join(missing)))
    for fn in os.listdir(out):
        if fn.endswith(".svg") and fn[:-4] not in written:
            os.remove(os.path.join(out, fn))

    letters = {}
    for letter, (picture, word) in wanted["letters"].items():
        if picture not in written:
            sys.exit("extract_emoji: letter {} names the picture {}, which is not extracted".format(letter, picture))
        letters[letter] = {"picture": "art/emoji/" + picture, "word": word}
    manifest = {
        "source": {"name": "Fluent Emoji Flat", "package": PACKAGE, "version": version,
                   "licence": "MIT", "copyright": "Copyright (c) Microsoft Corporation."},
        "pictures": {ours: {"file": "emoji/{}.svg".format(ours), "emoji": emoji} for ours, emoji in written.items()},
        "letters": letters,
    }
    with open(os.path.join(args.repo, "assets", "art", "manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print("extract_emoji: {} pictures from {} {} into {}".format(len(written), PACKAGE, version, out))


if __name__ == "__main__":
    main()
