#!/usr/bin/env python3
# Splits the one output of an Xvfb screen into RandR monitors NAME:X:Y:W:H (the first takes
# the output), then holds its connection: Xvfb resets, and forgets the monitors, when its last
# client goes. Usage: split_monitors.py NAME:X:Y:W:H ... (HOLD_SECONDS, default 3600). Needs
# libX11 and libXrandr (x11-xserver-utils brings it). split_monitors.py --delete NAME removes
# one monitor again (as unplugging a screen would) and ends.
import ctypes, os, sys, time
x11 = ctypes.CDLL("libX11.so.6"); xr = ctypes.CDLL("libXrandr.so.2")
class Mon(ctypes.Structure):
    _fields_ = [("name", ctypes.c_ulong), ("primary", ctypes.c_int), ("automatic", ctypes.c_int),
                ("noutput", ctypes.c_int), ("x", ctypes.c_int), ("y", ctypes.c_int),
                ("width", ctypes.c_int), ("height", ctypes.c_int), ("mwidth", ctypes.c_int),
                ("mheight", ctypes.c_int), ("outputs", ctypes.POINTER(ctypes.c_ulong))]
class Res(ctypes.Structure):
    _fields_ = [("timestamp", ctypes.c_ulong), ("configTimestamp", ctypes.c_ulong),
                ("ncrtc", ctypes.c_int), ("crtcs", ctypes.POINTER(ctypes.c_ulong)),
                ("noutput", ctypes.c_int), ("outputs", ctypes.POINTER(ctypes.c_ulong))]
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XDefaultRootWindow.restype = ctypes.c_ulong; x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XInternAtom.restype = ctypes.c_ulong
x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
xr.XRRAllocateMonitor.restype = ctypes.POINTER(Mon)
xr.XRRAllocateMonitor.argtypes = [ctypes.c_void_p, ctypes.c_int]
xr.XRRSetMonitor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Mon)]
xr.XRRGetScreenResources.restype = ctypes.POINTER(Res)
xr.XRRGetScreenResources.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
d = x11.XOpenDisplay(None)
if not d:
    sys.exit("no display")
root = x11.XDefaultRootWindow(d)
xr.XRRDeleteMonitor.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]
if sys.argv[1] == "--delete":
    xr.XRRDeleteMonitor(d, root, x11.XInternAtom(d, sys.argv[2].encode(), 0))
    x11.XSync(d, 0)
    sys.exit(0)
output = xr.XRRGetScreenResources(d, root).contents.outputs[0]
# A monitor of the same name is replaced; deleting one that is not there is not an error here.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda *_: 0)
x11.XSetErrorHandler(ERROR_HANDLER)
for k, monitor in enumerate(sys.argv[1:]):
    name, x, y, w, h = monitor.split(":")
    xr.XRRDeleteMonitor(d, root, x11.XInternAtom(d, name.encode(), 0))
    x11.XSync(d, 0)
    m = xr.XRRAllocateMonitor(d, 1 if k == 0 else 0)
    m.contents.name = x11.XInternAtom(d, name.encode(), 0)
    m.contents.primary = 1 if k == 0 else 0
    if k == 0:
        m.contents.outputs[0] = output
    m.contents.x, m.contents.y, m.contents.width, m.contents.height = int(x), int(y), int(w), int(h)
    m.contents.mwidth, m.contents.mheight = int(w) * 254 // 960, int(h) * 254 // 960
    xr.XRRSetMonitor(d, root, m)
x11.XSync(d, 0)
print("monitors set", flush=True)
time.sleep(float(os.environ.get("HOLD_SECONDS", "3600")))
