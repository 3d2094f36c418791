# SPDX-License-Identifier: GPL-3.0-or-later
"""Puts the accented letters the scenarios type on spare keys of the display.

xdotool types a character that has no key by remapping a spare key for that
one press and mapping it back at once; a pointer click that follows within a
few tenths of a second is then lost by the program. With every character on a
key of its own from the start, typing never changes the keyboard mapping.
"""
import ctypes
import ctypes.util

# The letters and signs of French text that a US keyboard lacks.
EXTRA_CHARS = "àâäçéèêëîïôöùûüÿœæÀÂÄÇÉÈÊËÎÏÔÖÙÛÜŸŒÆ°«»€’–…"


def _keysym(ch):
    code = ord(ch)
    return code if 0x20 <= code <= 0xFF else 0x01000000 + code


def _media_key(sym):
    # Volume, browser and launcher keys: nothing here presses them.
    return 0x1008FF00 <= sym <= 0x1008FFFF


def add_keys(display, chars=EXTRA_CHARS):
    x = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDisplayKeycodes.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int),
                                   ctypes.POINTER(ctypes.c_int)]
    x.XGetKeyboardMapping.restype = ctypes.POINTER(ctypes.c_ulong)
    x.XGetKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int,
                                      ctypes.POINTER(ctypes.c_int)]
    x.XChangeKeyboardMapping.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                         ctypes.POINTER(ctypes.c_ulong), ctypes.c_int]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]

    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        lo, hi = ctypes.c_int(), ctypes.c_int()
        x.XDisplayKeycodes(dpy, ctypes.byref(lo), ctypes.byref(hi))
        per = ctypes.c_int()
        count = hi.value - lo.value + 1
        table = x.XGetKeyboardMapping(dpy, lo.value, count, ctypes.byref(per))
        mapped, spare = set(), []
        for i in range(count):
            syms = [table[i * per.value + j] for j in range(per.value)]
            if any(s and not _media_key(s) for s in syms):
                mapped.update(syms)
            else:
                spare.append(lo.value + i)
        x.XFree(table)
        wanted = [s for s in dict.fromkeys(_keysym(c) for c in chars) if s not in mapped]
        for code, sym in zip(spare, wanted):
            row = (ctypes.c_ulong * 2)(sym, sym)
            x.XChangeKeyboardMapping(dpy, code, 2, row, 1)
        x.XSync(dpy, 0)
        return len(wanted) <= len(spare)
    finally:
        x.XCloseDisplay(dpy)
