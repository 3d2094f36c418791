#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Measures `orvenne --ciel` against PyEphem (XEphem's libastro, an independent
program) over random places (latitudes -70 to 70) and moments (1900 to 2100),
and prints the largest gaps: altitudes above 5°, azimuths, the Moon's lit part,
the Sun's and the Moon's events. Needs Debian's python3-ephem.

    /usr/bin/python3 tools/sky_reference.py build/app/orvenne [COUNT]
"""
import datetime
import math
import random
import subprocess
import sys

import ephem


def ours(orvenne, lat, lon, when):
    out = subprocess.run([orvenne, "--ciel", "--latitude", f"{lat:.4f}", "--longitude", f"{lon:.4f}",
                          "--fuseau", "UTC", "--date", when.strftime("%d/%m/%Y"), "--heure",
                          when.strftime("%H:%M:%S"), "--objet", "Saturne"],
                         capture_output=True, text=True, check=True).stdout
    return dict(line.split("=", 1) for line in out.splitlines())


def event(observer, body, start, end, horizon, rising, center=False):
    observer.date = start
    observer.horizon = horizon
    try:
        found = (observer.next_rising if rising else observer.next_setting)(body, use_center=center).datetime()
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return None
    return found if found < end else None


def main():
    orvenne = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 200
    rng = random.Random(2026)
    worst = {k: 0.0 for k in ("altitude", "azimuth", "lit", "sun_event", "moon_event", "planet")}
    missing = 0
    for _ in range(count):
        lat, lon = rng.uniform(-70, 70), rng.uniform(-180, 180)
        when = datetime.datetime(1900, 1, 1) + datetime.timedelta(seconds=rng.randrange(200 * 365 * 86400))
        got = ours(orvenne, lat, lon, when)
        o = ephem.Observer()
        o.lat, o.lon, o.elevation, o.temp, o.pressure, o.date = str(lat), str(lon), 0, 10, 1010, when
        for name, body in (("soleil", ephem.Sun(o)), ("lune", ephem.Moon(o)), ("objet", ephem.Saturn(o))):
            alt, az = math.degrees(body.alt), math.degrees(body.az)
            if alt > 5:
                gap_alt = abs(float(got[name + ".hauteur"]) - alt)
                if gap_alt > 0.015 and "-v" in sys.argv:
                    print(name, f"{lat:.2f} {lon:.2f} {when} alt {alt:.3f} gap {gap_alt:.4f}")
                # Planets are as good as ERFA's eraPlan94 (up to 1.5′ for Saturn).
                kind = "planet" if name == "objet" else "altitude"
                worst[kind] = max(worst[kind], gap_alt)
            gap = abs(float(got[name + ".azimut"]) - az) % 360
            if alt > -1:
                worst["azimuth"] = max(worst["azimuth"], min(gap, 360 - gap))
        worst["lit"] = max(worst["lit"], abs(float(got["lune.eclairee"]) - ephem.Moon(o).moon_phase * 100))
        day = when.date() - datetime.timedelta(days=1 if when.hour < 12 else 0)
        start = datetime.datetime(day.year, day.month, day.day, 12)
        end = start + datetime.timedelta(days=1)
        o.pressure = 0
        checks = [("soleil.coucher", ephem.Sun(), "-0:34", False, False, "sun_event"),
                  ("soleil.lever", ephem.Sun(), "-0:34", True, False, "sun_event"),
                  ("nuit.debut", ephem.Sun(), "-18", False, True, "sun_event"),
                  ("nuit.fin", ephem.Sun(), "-18", True, True, "sun_event"),
                  ("lune.lever", ephem.Moon(), "-0:34", True, False, "moon_event"),
                  ("lune.coucher", ephem.Moon(), "-0:34", False, False, "moon_event")]
        for key, body, horizon, rising, center, kind in checks:
            theirs = event(o, body, start, end, horizon, rising, center)
            mine = got[key]
            if theirs is None or mine == "aucun":
                missing += (theirs is None) != (mine == "aucun")
                continue
            mine_t = datetime.datetime.strptime(mine, "%Y-%m-%dT%H:%M:%SZ")
            worst[kind] = max(worst[kind], abs((mine_t - theirs).total_seconds()))
    print(f"{count} moments: largest gaps "
          f"altitude {worst['altitude']:.4f}° (Sun and Moon above 5°; Saturn {worst['planet']:.4f}°), azimuth {worst['azimuth']:.4f}°, "
          f"Moon lit {worst['lit']:.3f} %, Sun events {worst['sun_event']:.0f} s, "
          f"Moon events {worst['moon_event']:.0f} s, events found by one program only: {missing}")


if __name__ == "__main__":
    main()
