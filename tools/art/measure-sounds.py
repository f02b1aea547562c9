#!/usr/bin/python3
"""Prints what the game's media stack makes of each sound: every file is decoded by GStreamer
(the decoder the program plays through) and measured: duration, peak and RMS level, and the
level of the first and last millisecond, which must be near silence for a click-free sound.

Usage: measure-sounds.py SOUNDS_DIR
"""

import subprocess
import sys
import tempfile
import wave
from pathlib import Path

import numpy

folder = Path(sys.argv[1])
failed = False
print("sounds (decoded by GStreamer):")
for path in sorted(folder.glob("*.wma")):
    with tempfile.TemporaryDirectory() as tmp:
        decoded = Path(tmp) / "decoded.wav"
        subprocess.run(["gst-launch-1.0", "-q", "filesrc", f"location={path}", "!", "decodebin",
                        "!", "audioconvert", "!", "audio/x-raw,format=S16LE", "!", "wavenc",
                        "!", "filesink", f"location={decoded}"], check=True)
        with wave.open(str(decoded)) as w:
            rate, channels = w.getframerate(), w.getnchannels()
            samples = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    samples = samples.reshape(-1, channels).astype(float) / 32768
    duration = len(samples) / rate
    peak = numpy.abs(samples).max()
    rms = numpy.sqrt((samples ** 2).mean())
    edge = rate // 1000
    first, last = numpy.abs(samples[:edge]).max(), numpy.abs(samples[-edge:]).max()
    db = lambda v: 20 * numpy.log10(max(v, 1e-9))  # noqa: E731
    clean = first < 0.01 and last < 0.01
    failed |= not clean
    print(f"  {path.name:14s} {duration:5.3f} s  {rate} Hz x{channels}  peak {db(peak):6.1f} dBFS"
          f"  RMS {db(rms):6.1f} dBFS  first/last ms {db(first):6.1f}/{db(last):6.1f} dBFS"
          f"  {'clean edges' if clean else 'CLICK AT AN EDGE'}")
sys.exit(1 if failed else 0)
