#!/usr/bin/env python3
"""check-sound.py FILE...: the mixer's recordings (16-bit stereo, SDL's disk audio driver) hold
sound and no sample at full scale. Prints each file's peak and the count of full-scale samples."""
import array
import math
import sys

FULL_SCALE = 32767


def main(paths):
    status, loudest = 0, 0
    for path in paths:
        samples = array.array("h")
        with open(path, "rb") as f:
            samples.frombytes(f.read())
        peak = max((abs(s) for s in samples), default=0)
        clipped = sum(1 for s in samples if abs(s) >= FULL_SCALE)
        seconds = len(samples) / 2 / 44100
        db = 20 * math.log10(peak / 32768) if peak else float("-inf")
        print("{}: {:.1f} s, peak {:.2f} dBFS, {} samples at full scale".format(path, seconds, db, clipped))
        loudest = max(loudest, peak)
        if clipped:
            status = 1
    if loudest < 32768 * 10 ** (-30 / 20):
        print("no sound was recorded")
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
