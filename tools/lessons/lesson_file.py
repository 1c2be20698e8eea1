"""Reading a lesson file (assets/lessons/KEY.json): its shape checked, every fault named with the
file and the line it is on."""
import json
import os
import re

KINDS = ("video", "intro", "tap_letter", "read_aloud", "tones", "write", "pick_picture", "drag", "game", "tone_round", "goodgame")
_KEY = re.compile(r"^\d\d[a-z]+$")
_LINE = re.compile(r"^[A-Za-z0-9_]+$")


class LessonError(Exception):
    pass


class LessonFile:
    """A lesson file's data and where its parts are written."""

    def __init__(self, path):
        self.path = path
        try:
            with open(path, encoding="utf-8") as f:
                self.source = f.read()
            self.data = json.loads(self.source)
        except OSError as e:
            raise LessonError("{}: {}".format(path, e))
        except ValueError as e:
            raise LessonError("{}:{}: {}".format(path, getattr(e, "lineno", 1), e))
        if not isinstance(self.data, dict):
            raise LessonError(path + ":1: a lesson file is an object")
        self.key = self.data.get("key")
        self.lines = self.data.get("lines", {})
        self.steps = self.data.get("steps", [])

    def line_of(self, step_index=None, member=None):
        """The line of a step (its n-th "kind") or of a member's first mention."""
        if step_index is not None:
            found = [m.start() for m in re.finditer(r'"kind"\s*:', self.source)]
            if step_index < len(found):
                return self.source.count("\n", 0, found[step_index]) + 1
        if member is not None:
            at = self.source.find('"{}"'.format(member))
            if at >= 0:
                return self.source.count("\n", 0, at) + 1
        return 1

    def fail(self, message, step=None, member=None):
        raise LessonError("{}:{}: {}".format(self.path, self.line_of(step, member), message))

    def check(self):
        name = os.path.splitext(os.path.basename(self.path))[0]
        if not isinstance(self.key, str) or not _KEY.match(self.key) or self.key != name:
            self.fail('"key" must be the file\'s name, a two-digit place and the letters ("12l")', member="key")
        for member in ("title", "letter"):
            if not isinstance(self.data.get(member), str) or not self.data[member]:
                self.fail('"{}" must be a text'.format(member), member=member)
        if not isinstance(self.lines, dict) or not self.lines:
            self.fail('"lines" must be an object of narration lines', member="lines")
        for line, text in self.lines.items():
            if not _LINE.match(line) or not isinstance(text, str) or not text.strip():
                self.fail("bad narration line {!r}".format(line), member=line)
        if not isinstance(self.steps, list) or not self.steps:
            self.fail('"steps" must be a list of steps', member="steps")
        for i, step in enumerate(self.steps):
            if not isinstance(step, dict) or step.get("kind") not in KINDS:
                self.fail("unknown step kind {!r} (kinds: {})".format(
                    step.get("kind") if isinstance(step, dict) else step, ", ".join(KINDS)), step=i)
            for member, value in step.items():
                if member.startswith("say") and isinstance(value, str) and value not in self.lines:
                    self.fail("step {} names the line {!r}, which \"lines\" does not hold".format(i + 1, value), step=i)
                if member.startswith("say") and isinstance(value, list):
                    for v in value:
                        if v not in self.lines:
                            self.fail("step {} names the line {!r}, which \"lines\" does not hold".format(
                                i + 1, v), step=i)
        said = {v for step in self.steps for m, value in step.items() if m.startswith("say")
                for v in ([value] if isinstance(value, str) else value)}
        for line in self.lines:
            if line not in said:
                self.fail("the line {!r} is said by no step".format(line), member=line)
        if self.steps[-1].get("kind") != "goodgame":
            self.fail('the last step is the closing rating, kind "goodgame"', step=len(self.steps) - 1)
        if any(s.get("kind") == "goodgame" for s in self.steps[:-1]):
            self.fail('only the last step may be "goodgame"')
        return self


def lesson_files(folder):
    """The lesson files of a folder, by name."""
    if not os.path.isdir(folder):
        return []
    return sorted(os.path.join(folder, f) for f in os.listdir(folder)
                  if f.endswith(".json") and not f.endswith(".spoken.json") and f != "versions.json")
