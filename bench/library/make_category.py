#!/usr/bin/env python3
"""Writes a large category file for the reading benchmark: PICTURES pictures of generated line art, CR LF line
ends, about TARGET_MB megabytes. Deterministic: the same arguments give the same bytes."""
import random
import sys

SEPARATOR = b"/**********/**********/**********/"


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: make_category.py OUT [PICTURES] [TARGET_MB]")
    out = sys.argv[1]
    pictures = int(sys.argv[2]) if len(sys.argv) > 2 else 100_000
    target = (float(sys.argv[3]) if len(sys.argv) > 3 else 50.0) * 1024 * 1024
    per_picture = target / pictures
    rng = random.Random(20261212)
    strokes = b" .:-=+*#%@/\\|_()<>^ov"
    chunks = [b"generated pictures for the reading benchmark\r\n"]
    size = len(chunks[0])
    for k in range(1, pictures + 1):
        chunks.append(SEPARATOR + b"\r\n")
        size += len(SEPARATOR) + 2
        budget = per_picture * k - size
        while budget > 4:
            width = min(int(budget) - 2, rng.randint(20, 60))
            line = bytes(rng.choice(strokes) for _ in range(max(width, 1))).rstrip() or b"."
            chunks.append(line + b"\r\n")
            size += len(line) + 2
            budget = per_picture * k - size
    with open(out, "wb") as f:
        f.write(b"".join(chunks))


if __name__ == "__main__":
    main()
