"""A quick top-down picture of the generated ground and shells, for people editing the
layout (not the game's map picture, which the renderer draws)."""
import math
import struct
import zlib



def write_png(path, width, height, rgb):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(rgb[y * width * 3:(y + 1) * width * 3])

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def ground_colour(h, slope):
    if h < 44.5:
        return (60, 90, 150)
    if slope > 1.0:
        return (120, 110, 100)
    if h > 80:
        return (140, 130, 120)
    t = max(0.0, min(1.0, (h - 44) / 30))
    return (int(70 + 60 * t), int(120 + 30 * t), int(60 + 20 * t))


def render(field, path, boxes=(), points=(), x0=0, z0=0, size=2000, pixels=1000, water=()):
    """`boxes`: (cx, cz, sx, sz, yaw, rgb) footprints; `points`: (x, z, rgb)."""
    scale = size / pixels
    img = bytearray(pixels * pixels * 3)
    for py in range(pixels):
        z = z0 + size - (py + 0.5) * scale
        for px in range(pixels):
            x = x0 + (px + 0.5) * scale
            h = field.at(x, z)
            dx = field.at(x + 2, z) - field.at(x - 2, z)
            dz = field.at(x, z + 2) - field.at(x, z - 2)
            slope = math.hypot(dx, dz) / 4
            shade = max(0.35, min(1.2, 0.85 + (dz - dx) * 0.08))
            r, g, b = ground_colour(h, slope)
            for wy, poly in water:
                if h < wy:
                    r, g, b = 50, 90, 170
                    break
            k = (py * pixels + px) * 3
            img[k], img[k + 1], img[k + 2] = (min(255, int(c * shade)) for c in (r, g, b))

    def plot(x, z, rgb):
        px = int((x - x0) / scale)
        py = int((z0 + size - z) / scale)
        if 0 <= px < pixels and 0 <= py < pixels:
            k = (py * pixels + px) * 3
            img[k], img[k + 1], img[k + 2] = rgb

    for cx, cz, sx, sz, yaw, rgb in boxes:
        c, s = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        step = scale * 0.7
        nu = max(1, int(sx / step))
        nv = max(1, int(sz / step))
        for a in range(nu + 1):
            for b in range(nv + 1):
                u = -sx / 2 + sx * a / nu
                v = -sz / 2 + sz * b / nv
                plot(cx + u * c + v * s, cz - u * s + v * c, rgb)
    for x, z, rgb in points:
        for d in range(-2, 3):
            plot(x + d * scale, z, rgb)
            plot(x, z + d * scale, rgb)
    write_png(path, pixels, pixels, img)
