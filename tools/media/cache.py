"""Generated media cached by the hash of everything that shapes them.

A cache entry is one file named by the SHA-256 of its recipe: the text or notes, the options
and the versions of the tools that render it. An entry is written once, atomically, and never
changed, so an unchanged recipe is never rendered again.
"""
import hashlib
import json
import os
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

# The Debian packages whose versions shape the rendered sound.
TOOL_PACKAGES = ["espeak-ng", "espeak-ng-data", "ffmpeg", "fluidsynth", "fluid-soundfont-gm"]


def tool_versions():
    """Versions of the rendering tools, from dpkg when it knows them, else from the tools."""
    versions = {}
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f", "${Package} ${Version}\\n"] + TOOL_PACKAGES,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            name, _, version = line.partition(" ")
            if version:
                versions[name] = version
    except OSError:
        pass
    for tool, args in (("espeak-ng", ["--version"]), ("ffmpeg", ["-version"]), ("fluidsynth", ["--version"])):
        if tool not in versions and shutil.which(tool):
            out = subprocess.run([tool] + args, capture_output=True, text=True).stdout
            versions[tool] = out.splitlines()[0] if out else "unknown"
    return versions


def recipe_key(recipe):
    blob = json.dumps(recipe, sort_keys=True, ensure_ascii=False).encode("utf-8")
    return hashlib.sha256(blob).hexdigest()


class Cache:
    def __init__(self, root):
        self.root = root
        os.makedirs(root, exist_ok=True)

    def entry(self, key, ext):
        return os.path.join(self.root, key[:2], key + ext)

    def get(self, recipe, ext, render):
        """The cached file for recipe; render(tmpdir) -> path makes it when missing.

        Returns (path, made)."""
        path = self.entry(recipe_key(recipe), ext)
        if os.path.exists(path):
            return path, False
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with tempfile.TemporaryDirectory(dir=self.root, prefix=".work-") as tmp:
            made = render(tmp)
            os.replace(made, path)
        return path, True


def run_all(jobs, workers):
    """Runs the callables in parallel; returns their results in order, raising the first error."""
    if not jobs:
        return []
    with ThreadPoolExecutor(max_workers=max(1, workers)) as pool:
        futures = [pool.submit(job) for job in jobs]
        return [f.result() for f in futures]


def sync_file(src, dst):
    """Copies src to dst unless dst already has its bytes. Returns whether it wrote."""
    if os.path.exists(dst) and os.path.getsize(dst) == os.path.getsize(src):
        with open(src, "rb") as a, open(dst, "rb") as b:
            if a.read() == b.read():
                return False
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    tmp = dst + ".tmp"
    shutil.copyfile(src, tmp)
    os.replace(tmp, dst)
    return True
