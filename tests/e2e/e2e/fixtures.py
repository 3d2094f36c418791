# SPDX-License-Identifier: GPL-3.0-or-later
"""Sample sheets, pictures and the stand-in companion program."""
import os
import stat
import subprocess
import time

from .screen import close

# A sheet as typed by a user: accents, apostrophes, a question mark, and line
# breaks in the four multi-line fields (CR LF, as the file keeps them).
ETOILE = {
    "orvenne_nom": "L'Étoile du berger",
    "orvenne_autrenom": "Vénus",
    "orvenne_type": "Planète",
    "orvenne_date": None,      # the date field's own value
    "orvene_heure": "21:45:00",
    "orvenne_lieu": "Col de l'Iseran, Savoie",
    "orvenne_infoscomp": "Ciel dégagé\r\nPas de lune",
    "orvenne_atmospherique": "Humidité 60 %\r\nVent léger d'ouest\r\nSeeing 3/5",
    "orvenne_instruments": "Lunette 80/600",
    "orvenne_equipements": "Oculaire 25 mm\r\nFiltre UHC-S",
    "orvenne_detailsobserv": "Croissant très fin, phase 20 %.\r\nEst-ce bien ça ? Oui : à l'œil nu aussi.",
}

M31 = {
    "orvenne_nom": "M31", "orvenne_autrenom": "Galaxie d'Andromède",
    "orvenne_type": "Galaxie spirale", "orvenne_date": "05/11/2021",
    "orvene_heure": "22:10:00", "orvenne_lieu": "Plateau de Calern",
    "orvenne_infoscomp": "Nouvelle lune\r\nTempérature 4 °C",
    "orvenne_atmospherique": "Transparence excellente\r\nPas de vent",
    "orvenne_instruments": "Dobson 254/1200",
    "orvenne_equipements": "Oculaire 32 mm\r\nChercheur coudé",
    "orvenne_detailsobserv": "Noyau brillant, bras à peine visibles.\r\nM32 et M110 bien vues.",
}

M42 = {
    "orvenne_nom": "M42", "orvenne_autrenom": "Grande nébuleuse d'Orion",
    "orvenne_type": "Nébuleuse", "orvenne_date": "12/01/2022",
    "orvene_heure": "20:30:00", "orvenne_lieu": "Jardin",
    "orvenne_infoscomp": "-", "orvenne_atmospherique": "Voilé\r\nHumide",
    "orvenne_instruments": "Lunette 80/600", "orvenne_equipements": "Filtre OIII",
    "orvenne_detailsobserv": "Trapèze résolu en 4 étoiles.",
}

SATURNE = {
    "orvenne_nom": "Saturne", "orvenne_autrenom": "-", "orvenne_type": "Planète",
    "orvenne_date": "28/08/2023", "orvene_heure": "23:05:00", "orvenne_lieu": "Terrasse",
    "orvenne_infoscomp": "Opposition", "orvenne_atmospherique": "Calme",
    "orvenne_instruments": "Mak 127", "orvenne_equipements": "Barlow 2x\r\nADC",
    "orvenne_detailsobserv": "Division de Cassini nette.\r\nTitan au nord.",
}

# The four quadrants of the test photo, and where they land in a 315 x 290 preview.
QUADRANTS = {"top left": (220, 30, 30), "top right": (30, 170, 40),
             "bottom left": (30, 40, 210), "bottom right": (230, 210, 30)}
_QUADRANT_SPOTS = {"top left": (79, 72), "top right": (236, 72),
                   "bottom left": (79, 217), "bottom right": (236, 217)}


def make_quadrant_jpeg(path, width=400, height=300):
    """A JPEG of four flat colours, one per quadrant, so that a preview shows
    whether it is upright and scaled to the whole area."""
    def block(rgb):
        return ["-size", f"{width // 2}x{height // 2}", f"xc:rgb{rgb}"]
    q = QUADRANTS
    subprocess.run(["convert", "(", *block(q["top left"]), *block(q["top right"]), "+append", ")",
                    "(", *block(q["bottom left"]), *block(q["bottom right"]), "+append", ")",
                    "-append", "-quality", "92", path], check=True, timeout=30)
    return path


def make_galaxy_jpeg(path):
    """A presentable picture: a tilted galaxy over a field of stars."""
    subprocess.run([
        "convert", "-size", "630x580", "xc:gray", "-seed", "42", "+noise", "Random",
        "-channel", "R", "-separate", "+channel", "-threshold", "99.6%",
        "(", "-size", "630x580", "xc:black", "-fill", "white",
        "-draw", "translate 315,290 rotate -28 ellipse 0,0 210,50 0,360", "-blur", "0x28",
        "-colorspace", "sRGB", "-type", "TrueColor", "+level-colors", "black,#d0c0ff", ")",
        "-compose", "screen", "-composite",
        "(", "-size", "630x580", "xc:black", "-fill", "#fff6e0",
        "-draw", "circle 315,290 328,290", "-blur", "0x10", ")",
        "-compose", "screen", "-composite", "-quality", "90", path], check=True, timeout=60)
    return path


def showcase_database(sc, work):
    """The documentation pictures' sheets in work's Orvenne.sqlite: M31 with
    a galaxy photo, M42 and Saturne."""
    db = sc.db(os.path.join(work, "Orvenne.sqlite"))
    db.create_table()
    db.insert(M31, photo_path=make_galaxy_jpeg(os.path.join(sc.workdir("pictures"), "m31.jpg")))
    db.insert(M42)
    db.insert(SATURNE)
    return db


def quadrant_mismatches(preview):
    """Quadrants of a 315 x 290 preview whose colour is not the test photo's."""
    wrong = []
    for name, (x, y) in _QUADRANT_SPOTS.items():
        got = preview.crop(x - 10, y - 10, 20, 20).mean()
        if not close(got, QUADRANTS[name], 40):
            wrong.append(f"{name}: {tuple(round(c) for c in got)} instead of {QUADRANTS[name]}")
    return wrong


def switch_look(image):
    """'on' when the switch shows its green check in its right half, 'off'
    when it shows its red cross in its left half, else a description. In the
    night look (red alone) the same by the side of the bright mark."""
    half = image.width // 2

    def count(x0, x1, test):
        return sum(1 for y in range(image.height) for x in range(x0, x1)
                   if test(*image.pixel(x, y)))
    def green(r, g, b):
        return g > r + 50 and g > b + 50
    def red(r, g, b):
        return r > g + 80 and r > b + 80
    if all(g == 0 and b == 0 for _, g, b in (image.pixel(x, y) for y in range(image.height)
                                              for x in range(image.width))):
        # The night look: in red alone, both glyphs are the bright marks and
        # only their side tells them apart.
        # Frame and knob edges are drawn as brightly: only the inside of
        # each half counts.
        def marks(x0, x1):
            return sum(1 for y in range(3, image.height - 3) for x in range(x0 + 3, x1 - 3)
                       if image.pixel(x, y)[0] >= 120)
        looks = {"mark right": marks(half, image.width), "mark left": marks(0, half)}
        if looks["mark right"] >= 10 and looks["mark left"] == 0:
            return "on"
        if looks["mark left"] >= 10 and looks["mark right"] == 0:
            return "off"
        return f"neither on nor off at night (pixel counts {looks})"
    looks = {"green right": count(half, image.width, green), "red left": count(0, half, red),
             "green left": count(0, half, green), "red right": count(half, image.width, red)}
    if looks["green right"] >= 10 and looks["red left"] + looks["red right"] == 0:
        return "on"
    if looks["red left"] >= 10 and looks["green left"] + looks["green right"] == 0:
        return "off"
    return f"neither on nor off (pixel counts {looks})"


def field_shows_text(image):
    """True when a form field shows text: its cyan letters on dark blue."""
    return sum(1 for y in range(image.height) for x in range(image.width)
               if (lambda r, g, b: g > 150 and b > 150 and r < 120)(*image.pixel(x, y))) >= 8


def is_uniform(image, share=0.995):
    counts = image.colours()
    return max(counts.values()) >= share * image.width * image.height


COMPANION = """#!/bin/sh
# Stand-in for a companion program: says that it ran, then waits to be ended.
here=$(cd "$(dirname "$0")" && pwd)
name=$(basename "$0")
echo "started $$ args=$#" >> "$here/$name.log"
echo $$ > "$here/$name.pid.tmp" && mv "$here/$name.pid.tmp" "$here/$name.pid"
trap 'echo terminated >> "$here/$name.log"; exit 0' TERM
n=0
while [ $n -lt 1500 ]; do
  # Never outlive the test that placed it here.
  if [ -n "$ORVENNE_E2E_HARNESS" ] && ! kill -0 "$ORVENNE_E2E_HARNESS" 2>/dev/null; then
    echo orphaned >> "$here/$name.log"; exit 0
  fi
  sleep 0.2 &
  wait $!
  n=$((n + 1))
done
echo "gave up waiting" >> "$here/$name.log"
"""


def install_companion(folder, name):
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(COMPANION)
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR | stat.S_IXGRP | stat.S_IXOTH)
    return path


def companion_pid(folder, name):
    try:
        with open(os.path.join(folder, name + ".pid")) as f:
            return int(f.read().strip())
    except (OSError, ValueError):
        return None


def companion_log(folder, name):
    try:
        with open(os.path.join(folder, name + ".log")) as f:
            return f.read()
    except OSError:
        return ""


def today():
    return time.strftime("%d/%m/%Y")
