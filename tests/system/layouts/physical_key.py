#!/usr/bin/python3
"""Presses or lets go of a physical key by its X key code, as a keyboard does (XTEST), whatever
the layout: xdotool names keys by the symbols of the layout in force.

Usage: physical_key.py down|up KEYCODE
"""
import ctypes
import sys


def main(arguments):
    if len(arguments) != 2 or arguments[0] not in ("down", "up"):
        print(__doc__, file=sys.stderr)
        return 2
    xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
    xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                        ctypes.c_ulong]
    display = xlib.XOpenDisplay(None)
    if not display:
        print("no X display", file=sys.stderr)
        return 1
    xtest.XTestFakeKeyEvent(display, int(arguments[1]), arguments[0] == "down", 0)
    xlib.XFlush(display)
    xlib.XCloseDisplay(display)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
