"""Drags with the mouse on the X display named by DISPLAY through the XTest extension, from
one long-running process, so that no process start lies between the moment chosen for the
release and the release itself.

Reads one line from stdin: X1 Y1 X2 Y2 RELEASE_MS (screen pixels, wall clock in ms). Presses
at once at the first point, moves to the second in a few steps, releases there at RELEASE_MS
(or at once when that has passed) and prints "play correct WALL_MS", the wall clock just after
the X server has taken the release."""
import ctypes
import ctypes.util
import sys
import time

x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xtst = ctypes.CDLL(ctypes.util.find_library("Xtst") or "libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

display = x11.XOpenDisplay(None)
if not display:
    sys.exit("drag_at.py: cannot open the display")


def move(x, y):
    xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
    x11.XSync(display, 0)


def button(down):
    xtst.XTestFakeButtonEvent(display, 1, 1 if down else 0, 0)
    x11.XSync(display, 0)


x1, y1, x2, y2, release = (int(v) for v in sys.stdin.readline().split())
move(x1, y1)
time.sleep(0.02)
button(True)
for i in range(1, 9):
    time.sleep(0.01)
    move(x1 + (x2 - x1) * i // 8, y1 + (y2 - y1) * i // 8)
time.sleep(max(0.0, release / 1000 - time.time()))
button(False)
print("play correct %d" % (time.time() * 1000), flush=True)
