# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads the X clipboard with plain Xlib calls through ctypes.

Message boxes copy their title, text and buttons to the clipboard on Ctrl+C;
reading it back is how the suite checks what a box says.
"""
import ctypes
import ctypes.util
import time

_SELECTION_NOTIFY = 31


class _SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("selection", _SelectionEvent),
                ("pad", ctypes.c_long * 24)]


def _xlib():
    path = ctypes.util.find_library("X11") or "libX11.so.6"
    x = ctypes.CDLL(path)
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XCreateSimpleWindow.restype = ctypes.c_ulong
    x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                      ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                      ctypes.c_uint, ctypes.c_ulong, ctypes.c_ulong]
    x.XInternAtom.restype = ctypes.c_ulong
    x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x.XConvertSelection.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]
    x.XCheckTypedWindowEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                         ctypes.POINTER(_Event)]
    x.XGetWindowProperty.argtypes = [
        ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long, ctypes.c_long,
        ctypes.c_int, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_ulong),
        ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_void_p)]
    x.XFree.argtypes = [ctypes.c_void_p]
    x.XFlush.argtypes = [ctypes.c_void_p]
    x.XDestroyWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return x


def read_clipboard(display, timeout=3.0):
    """The CLIPBOARD text as UTF-8, or None when nobody offers one in time."""
    x = _xlib()
    dpy = x.XOpenDisplay(display.encode())
    if not dpy:
        raise RuntimeError(f"cannot open display {display}")
    try:
        win = x.XCreateSimpleWindow(dpy, x.XDefaultRootWindow(dpy), 0, 0, 1, 1, 0, 0, 0)
        clip = x.XInternAtom(dpy, b"CLIPBOARD", 0)
        utf8 = x.XInternAtom(dpy, b"UTF8_STRING", 0)
        prop = x.XInternAtom(dpy, b"E2E_CLIPBOARD", 0)
        x.XConvertSelection(dpy, clip, utf8, prop, win, 0)
        x.XFlush(dpy)
        ev = _Event()
        end = time.monotonic() + timeout
        while not x.XCheckTypedWindowEvent(dpy, win, _SELECTION_NOTIFY, ctypes.byref(ev)):
            if time.monotonic() > end:
                return None
            time.sleep(0.02)
        if ev.selection.property == 0:
            return None
        actual_type, actual_format = ctypes.c_ulong(), ctypes.c_int()
        nitems, after, data = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_void_p()
        x.XGetWindowProperty(dpy, win, prop, 0, 1 << 20, 1, 0, ctypes.byref(actual_type),
                             ctypes.byref(actual_format), ctypes.byref(nitems),
                             ctypes.byref(after), ctypes.byref(data))
        if not data.value:
            return None
        text = ctypes.string_at(data.value, nitems.value).decode("utf-8", errors="replace")
        x.XFree(data)
        x.XDestroyWindow(dpy, win)
        return text
    finally:
        x.XCloseDisplay(dpy)
