#!/usr/bin/env python3
"""Draws the sample media of the local project server: an icon and an interstitial picture per
promoted game (PNG, written with the standard library alone) and one short promo video, encoded by
ffmpeg from frames drawn the same way. Run it from anywhere; it rewrites media/ beside itself.

    python3 tools/project-server/sample/generate_media.py
"""

import math
import os
import shutil
import struct
import subprocess
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
MEDIA = os.path.join(HERE, "media")

# Each game's two colours: sky and accent.
GAMES = {
    101: ((18, 60, 120), (250, 150, 40)),   # Harbor Drift: evening sea, orange car
    102: ((110, 170, 230), (235, 235, 240)),  # Sky Tower Builder: day sky, white tower
    103: ((170, 80, 40), (250, 210, 120)),  # Canyon Runner: red rock, sand
}


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b); rows are stored unfiltered, which every decoder reads."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", header))
        out.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scene(width, height, sky, accent, phase=0.0):
    """A gradient sky, a skyline of blocks and a disc that moves with `phase` (0..1)."""
    ground = mix(sky, (20, 20, 20), 0.7)
    cx = width * (0.2 + 0.6 * phase)
    cy = height * 0.35
    radius = min(width, height) * 0.12

    def pixel(x, y):
        if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
            return accent
        block = (x * 7 // max(width, 1)) % 7
        roof = height * (0.55 + 0.05 * math.sin(block * 1.7))
        if y > roof:
            return ground if (x // max(width // 28, 1) + y // max(height // 18, 1)) % 5 else accent
        return mix(sky, (255, 255, 255), y / height * 0.6)

    return pixel


def icon(sky, accent):
    base = scene(128, 128, sky, accent, 0.5)

    def pixel(x, y):
        if x < 6 or y < 6 or x >= 122 or y >= 122:
            return accent
        return base(x, y)

    return pixel


def main():
    if os.path.isdir(MEDIA):
        shutil.rmtree(MEDIA)
    for project, (sky, accent) in GAMES.items():
        folder = os.path.join(MEDIA, str(project))
        os.makedirs(folder)
        write_png(os.path.join(folder, "icon.png"), 128, 128, icon(sky, accent))
        if project != 103:  # Canyon Runner ships an icon only: the game must drop it as incomplete
            write_png(os.path.join(folder, "interstitial.png"), 480, 270, scene(480, 270, sky, accent, 0.3))

    sky, accent = GAMES[101]
    with tempfile.TemporaryDirectory() as frames:
        count = 24
        for i in range(count):
            write_png(os.path.join(frames, "frame%03d.png" % i), 192, 108, scene(192, 108, sky, accent, i / (count - 1)))
        subprocess.run(
            ["ffmpeg", "-loglevel", "error", "-y", "-framerate", "12", "-i", os.path.join(frames, "frame%03d.png"),
             "-c:v", "libx264", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
             os.path.join(MEDIA, "101", "video.mp4")],
            check=True)


if __name__ == "__main__":
    main()
