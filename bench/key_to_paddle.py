#!/usr/bin/python3
"""How soon a paddle key moves the paddle on the screen: presses Z and then Q as a keyboard does
(XTEST), each in a fresh match, and watches the column of pixels through the left paddle until
it changes. Prints one delay in milliseconds per press.

Usage: key_to_paddle.py MAIN_WINDOW_ID MATCHES
Each match: a click on "Start", Z held until the paddle moves, then Q, then a click on "Stop".
"""
import ctypes
import sys
import time

START = (733, 52)  # the buttons' middles in the main window
STOP = (732, 84)
COLUMN_X = 48  # through the left paddle (x 40 to 56)
FIELD_TOP, FIELD_HEIGHT = 32, 480
GIVE_UP_SECONDS = 1.0


class Screen:
    def __init__(self, window):
        self.xlib = ctypes.cdll.LoadLibrary("libX11.so.6")
        self.xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
        x = self.xlib
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                            ctypes.c_int, ctypes.c_int,
                                            ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_int),
                                            ctypes.POINTER(ctypes.c_ulong)]
        x.XGetImage.restype = ctypes.c_void_p
        x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        x.XGetPixel.restype = ctypes.c_ulong
        x.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        x.XDestroyImage.argtypes = [ctypes.c_void_p]
        x.XStringToKeysym.restype = ctypes.c_ulong
        x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        x.XKeysymToKeycode.restype = ctypes.c_ubyte
        x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                 ctypes.c_ulong]
        self.xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint,
                                                    ctypes.c_int, ctypes.c_ulong]
        self.xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                    ctypes.c_int, ctypes.c_ulong]
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SystemExit("no X display")
        self.root = x.XDefaultRootWindow(self.display)
        left, top, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        x.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(left),
                                ctypes.byref(top), ctypes.byref(child))
        self.origin = (left.value, top.value)

    def column(self):
        x = self.xlib
        image = x.XGetImage(self.display, self.root, self.origin[0] + COLUMN_X,
                            self.origin[1] + FIELD_TOP, 1, FIELD_HEIGHT, 0xFFFFFFFF, 2)
        pixels = [x.XGetPixel(image, 0, row) for row in range(FIELD_HEIGHT)]
        x.XDestroyImage(image)
        return pixels

    def click(self, place):
        self.xtest.XTestFakeMotionEvent(self.display, -1, self.origin[0] + place[0],
                                        self.origin[1] + place[1], 0)
        self.xtest.XTestFakeButtonEvent(self.display, 1, True, 0)
        self.xtest.XTestFakeButtonEvent(self.display, 1, False, 0)
        self.xlib.XFlush(self.display)

    def key(self, name, down):
        code = self.xlib.XKeysymToKeycode(self.display, self.xlib.XStringToKeysym(name))
        self.xtest.XTestFakeKeyEvent(self.display, code, down, 0)
        self.xlib.XFlush(self.display)

    def press_until_moved(self, name):
        """Milliseconds from the key's press to the first change of the column, or None."""
        before = self.column()
        self.key(name, True)
        pressed = time.monotonic()
        moved = None
        while time.monotonic() - pressed < GIVE_UP_SECONDS:
            if self.column() != before:
                moved = (time.monotonic() - pressed) * 1000
                break
        self.key(name, False)
        return moved


def main(arguments):
    if len(arguments) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    screen = Screen(int(arguments[0], 0))
    for _ in range(int(arguments[1])):
        screen.click(START)
        time.sleep(0.15)
        for name in (b"z", b"q"):
            delay = screen.press_until_moved(name)
            print("none" if delay is None else "%.1f" % delay, flush=True)
            time.sleep(0.1)
        screen.click(STOP)
        time.sleep(0.3)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
