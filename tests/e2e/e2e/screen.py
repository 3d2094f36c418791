# SPDX-License-Identifier: GPL-3.0-or-later
"""Screen pictures as plain RGB pixel arrays, and what the suite measures on them."""
import subprocess


class Image:
    def __init__(self, width, height, rgb):
        self.width, self.height, self.rgb = width, height, rgb

    @classmethod
    def from_ppm(cls, data):
        # P6 header: magic, width, height, maxval, each after whitespace.
        fields, pos = [], 0
        while len(fields) < 4:
            while data[pos:pos + 1].isspace():
                pos += 1
            if data[pos:pos + 1] == b"#":
                pos = data.index(b"\n", pos) + 1
                continue
            start = pos
            while not data[pos:pos + 1].isspace():
                pos += 1
            fields.append(data[start:pos])
        if fields[0] != b"P6" or fields[3] != b"255":
            raise ValueError("not an 8-bit binary PPM")
        w, h = int(fields[1]), int(fields[2])
        return cls(w, h, data[pos + 1:pos + 1 + w * h * 3])

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def row(self, y, x0, x1):
        return [self.pixel(x, y) for x in range(x0, x1)]

    def crop(self, x, y, w, h):
        rows = [self.rgb[((y + j) * self.width + x) * 3:((y + j) * self.width + x + w) * 3]
                for j in range(h)]
        return Image(w, h, b"".join(rows))

    def save_png(self, path):
        header = f"P6\n{self.width} {self.height}\n255\n".encode()
        subprocess.run(["convert", "ppm:-", path], input=header + self.rgb,
                       capture_output=True, timeout=30, check=True)

    # -- measurements ------------------------------------------------------
    def colours(self):
        """Distinct colours with their pixel counts."""
        counts = {}
        rgb = self.rgb
        for i in range(0, len(rgb), 3):
            c = rgb[i:i + 3]
            counts[c] = counts.get(c, 0) + 1
        return {tuple(k): v for k, v in counts.items()}

    def dominant(self):
        counts = self.colours()
        return max(counts, key=counts.get)

    def mean(self):
        n = self.width * self.height
        return tuple(sum(self.rgb[c::3]) / n for c in range(3))

    def differs(self, other, tolerance=8):
        """Share of pixels whose colour differs by more than tolerance in a channel."""
        assert (self.width, self.height) == (other.width, other.height)
        a, b = self.rgb, other.rgb
        diff = 0
        for i in range(0, len(a), 3):
            if (abs(a[i] - b[i]) > tolerance or abs(a[i + 1] - b[i + 1]) > tolerance
                    or abs(a[i + 2] - b[i + 2]) > tolerance):
                diff += 1
        return diff / (self.width * self.height)


def close(c1, c2, tolerance):
    return all(abs(a - b) <= tolerance for a, b in zip(c1, c2))


def runs(flags, merge_gap=0):
    """[start, end) runs of True in a list of booleans; gaps of merge_gap or
    fewer False entries between two runs join them."""
    out = []
    for i, f in enumerate(flags):
        if not f:
            continue
        if out and i - out[-1][1] <= merge_gap:
            out[-1][1] = i + 1
        else:
            out.append([i, i + 1])
    return [tuple(r) for r in out]
