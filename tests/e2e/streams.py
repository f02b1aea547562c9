#!/usr/bin/env python3
"""Notes the sound server's playback streams as they change, for E2E_SOUND_TRACE.

streams.py SERVER T0_MS: every 0.1 s asks pactl (and under PipeWire pw-dump) for the sink
inputs, the null sink "e2e" and the stream nodes, and prints a line, headed by the
milliseconds since T0_MS, whenever what they say changes. Runs until it is stopped."""
import json
import subprocess
import sys
import time


def run(cmd):
    try:
        return subprocess.run(cmd, capture_output=True, text=True, timeout=5).stdout
    except (OSError, subprocess.TimeoutExpired):
        return ""


def sink_inputs():
    """One entry per sink input: index, corked, and the properties that name its client."""
    out, cur = [], None
    for line in run(["pactl", "list", "sink-inputs"]).splitlines():
        line = line.strip()
        if line.startswith("Sink Input #"):
            cur = {"#": line.split("#", 1)[1]}
            out.append(cur)
        elif cur is None:
            continue
        elif line.startswith("Corked:"):
            cur["corked"] = line.split(":", 1)[1].strip()
        elif line.startswith("Sample S") and ":" in line:  # the stream's sample format
            cur["format"] = line.split(":", 1)[1].strip()
        elif " = " in line:
            key, value = line.split(" = ", 1)
            if key in ("application.name", "application.id", "media.role", "media.name",
                       "application.process.binary", "node.name"):
                cur[key] = value.strip('"')
    return ["sink-input " + " ".join(f"{k}={v}" for k, v in e.items()) for e in out]


def sink_state():
    for line in run(["pactl", "list", "short", "sinks"]).splitlines():
        cols = line.split("\t")
        if len(cols) >= 5 and cols[1] == "e2e":
            return [f"sink e2e {cols[4]}"]
    return ["sink e2e absent"]


def nodes():
    try:
        objs = json.loads(run(["pw-dump"]) or "[]")
    except ValueError:
        return ["pw-dump unreadable"]
    out = []
    for o in objs:
        if o.get("type") != "PipeWire:Interface:Node":
            continue
        info = o.get("info") or {}
        props = info.get("props") or {}
        cls = props.get("media.class", "")
        if not (cls.startswith("Stream/") or props.get("node.name") == "e2e"):
            continue
        out.append(f"node {o.get('id')} {cls} state={info.get('state')} "
                   f"name={props.get('node.name', '')} app={props.get('application.name', '')} "
                   f"role={props.get('media.role', '')}"
                   + (f" error={info['error']}" if info.get("error") else ""))
    return out


def main(argv):
    server, t0 = argv[1], int(argv[2])
    last = None
    while True:
        now = sink_inputs() + sink_state() + (nodes() if server == "pipewire" else [])
        if now != last:
            stamp = int(time.time() * 1000) - t0
            print(f"{stamp} " + ("\n" + " " * (len(str(stamp)) + 1)).join(now or ["(none)"]), flush=True)
            last = now
        time.sleep(0.1)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
