#!/usr/bin/env python3
"""Draws the stand-in sponsor logo: a red drop with the white letters SV.

Run once from the repository root; it writes Content/Art/Sponsor/T_SV_Logo.png
(256 x 256 RGBA, transparent around the drop). Only the standard library is used.
"""
import math
import struct
import zlib

SIZE = 256
SAMPLES = 4  # per axis, for anti-aliased edges
RED = (218, 0, 23)
WHITE = (255, 255, 255)
STROKE = 13.0

TIP = (128.0, 22.0)
CENTRE = (128.0, 162.0)
RADIUS = 78.0


def inside_drop(x, y):
    dx, dy = x - CENTRE[0], y - CENTRE[1]
    if dx * dx + dy * dy <= RADIUS * RADIUS:
        return True
    axis = CENTRE[1] - TIP[1]
    half_angle = math.asin(RADIUS / axis)
    along = y - TIP[1]
    if along <= 0.0 or along > axis * math.cos(half_angle) ** 2:
        return False
    return abs(x - TIP[0]) <= along * math.tan(half_angle)


def segment_distance(px, py, a, b):
    ax, ay = a
    bx, by = b
    vx, vy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy)))
    cx, cy = ax + t * vx, ay + t * vy
    return math.hypot(px - cx, py - cy)


def arc(cx, cy, r, start, end, steps=14):
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]


# Letter strokes as polylines in pixels; S on the left, V on the right.
S_TOP = arc(100.0, 136.0, 19.0, -20.0, -270.0)
S_BOTTOM = arc(100.0, 174.0, 19.0, -90.0, 160.0)
V = [(134.0, 116.0), (154.0, 194.0), (174.0, 116.0)]
STROKES = [S_TOP + S_BOTTOM[1:], V]


def on_letters(x, y):
    for line in STROKES:
        for a, b in zip(line, line[1:]):
            if segment_distance(x, y, a, b) <= STROKE * 0.5:
                return True
    return False


def pixel(ix, iy):
    drop = letters = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = ix + (sx + 0.5) / SAMPLES
            y = iy + (sy + 0.5) / SAMPLES
            if inside_drop(x, y):
                drop += 1
                if on_letters(x, y):
                    letters += 1
    total = SAMPLES * SAMPLES
    if drop == 0:
        return (0, 0, 0, 0)
    w = letters / drop
    rgb = tuple(round(r * (1.0 - w) + c * w) for r, c in zip(RED, WHITE))
    return rgb + (round(255 * drop / total),)


def write_png(path, rows):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


if __name__ == "__main__":
    write_png("Content/Art/Sponsor/T_SV_Logo.png", [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)])
