#!/usr/bin/env python3
"""Makes bench/run's Markdown table from the benchmarks' JSON output.

Arguments: the folder of <mode>.<program>.json files (mode "all" or "two"),
the core count, the load average before and after, and the minutes taken.
Every benchmark that reports ours_ms, peer_ms and ratio becomes a row with
its goal; a few others are derived here (SFML's sprites against ours,
resident memory, the home scene's frame)."""
import json
import os
import re
import sys

raw, cores, load_before, load_after, minutes = sys.argv[1:6]
MODES = ("all", "two")


def load(mode, program):
    path = os.path.join(raw, f"{mode}.{program}.json")
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data.get("benchmarks", []):
        name = re.sub(r"/iterations:\d+", "", b["name"])
        runs[name] = b
    return runs


def fmt(x, digits=2):
    if x is None:
        return "–"
    if abs(x) >= 100:
        return f"{x:.0f}"
    return f"{x:.{digits}f}"


def pretty(name):
    return name.replace("BM_", "").replace("/", " ")


programs = sorted({f.split(".")[1] for f in os.listdir(raw) if f.endswith(".json")})
rows = []  # (what, peer, goal text, [cells per mode], met per mode)


def met_text(flags):
    known = [f for f in flags if f is not None]
    if not known:
        return "–"
    return "yes" if all(known) else ("no" if not any(known) else "at " + ", ".join(
        m for m, f in zip(("all cores", "2 cores"), flags) if f))


for program in programs:
    if program in ("SpriteSfmlBench", "ResidentMemoryBench"):
        continue
    per_mode = [load(m, program) for m in MODES]
    names = list(dict.fromkeys(n for runs in per_mode for n in runs))
    for name in names:
        cells, flags = [], []
        label, goal_text = "", ""
        for runs in per_mode:
            b = runs.get(name)
            if b is None or b.get("error_occurred"):
                cells.append("skipped" if b else "–")
                flags.append(None)
                continue
            label = b.get("label", "")
            if "ratio" in b:
                ours, peer, ratio = b["ours_ms"], b["peer_ms"], b["ratio"]
                if "goal_ms" in b:
                    goal_text = f"ours ≤ {fmt(b['goal_ms'], 0)} ms"
                    flags.append(ours <= b["goal_ms"])
                elif b.get("goal", 0) > 0:
                    goal_text = f"ratio ≤ {fmt(b['goal'])}"
                    flags.append(ratio <= b["goal"])
                else:
                    goal_text = "(scale)"
                    flags.append(None)
                extra = " (same picture)" if b.get("same_picture") == 1 else (
                    " (pictures differ)" if "same_picture" in b else "")
                cells.append(f"{fmt(ours)} / {fmt(peer)} ms = **{fmt(ratio)}**{extra}")
            elif "blended_screens" in b:
                # The design scene's goal: at most 3 full screens blended a frame.
                design = "Design" in name
                goal_text = "≤ 3 screens blended" if design else "(frame, blended fill)"
                cells.append(f"{fmt(b['median_ms'])} ms, {fmt(b['blended_screens'])} screens blended, "
                             f"{fmt(b['draw_calls'], 1)} draws")
                flags.append(b["blended_screens"] <= 3 if design else None)
            elif "ms_per_move" in b:
                goal_text = "(per move, of 16.7 ms)"
                cells.append(f"{fmt(b['ms_per_move'] * 1000, 1)} µs")
                flags.append(None)
            else:
                continue
        if cells and any(c != "–" for c in cells):
            peer = label.replace("peer: ", "") if label else ""
            rows.append((f"{program}: {pretty(name)}", peer, goal_text, cells, met_text(flags)))

# SFML's sprites against ours from the sprite benchmark (separate processes, run back to back).
sfml = [load(m, "SpriteSfmlBench") for m in MODES]
ours_sprites = [load(m, "SpriteBatchBench") for m in MODES]
for name in dict.fromkeys(n for runs in sfml for n in runs):
    cells, flags = [], []
    for runs, mine in zip(sfml, ours_sprites):
        b = runs.get(name)
        match = re.search(r"side:(\d+)/sprites:(\d+)", name)
        o = mine.get(f"BM_Sprites/side:{match.group(1)}/sprites:{match.group(2)}/per_sprite:0") if match else None
        if not b or b.get("error_occurred") or not o or o.get("error_occurred"):
            cells.append("skipped")
            flags.append(None)
            continue
        ratio = o["ours_ms"] / b["sfml_ms"]
        cells.append(f"{fmt(o['ours_ms'])} / {fmt(b['sfml_ms'])} ms = **{fmt(ratio)}**")
        flags.append(ratio <= 1.0)
    rows.append((f"SpriteSfmlBench: {pretty(name)}", "SFML sprites (separate process, back to back)",
                 "ratio ≤ 1.00", cells, met_text(flags)))

memory = load("all", "ResidentMemoryBench")
for name, b in memory.items():
    if b.get("error_occurred"):
        rows.append((f"ResidentMemoryBench: {pretty(name)}", "", "", ["skipped", "–"], "–"))
        continue
    ok = b["growth"] <= 1.10 and b["MB_20000"] <= 250
    rows.append((f"ResidentMemoryBench: {b.get('label', pretty(name))}", "600 frames against 20,000",
                 "growth ≤ 1.10, ≤ 250 MB",
                 [f"{fmt(b['MB_600'], 0)} → {fmt(b['MB_20000'], 0)} MB = **{fmt(b['growth'])}**", "(once)"],
                 "yes" if ok else "no"))

print(f"Benchmarks of one `bench/run`: {cores} cores; load average {load_before} before, "
      f"{load_after} after; {minutes} min. Ratios are ours / the peer's, medians of per-round "
      f"ratios with the rounds interleaved in one program (below 1: faster than the peer).")
print()
print("| Measurement | Peer | Goal | All cores: ours / peer | 2 cores: ours / peer | Met |")
print("|---|---|---|---|---|---|")
for what, peer, goal, cells, met in rows:
    print(f"| {what} | {peer} | {goal} | {cells[0]} | {cells[1] if len(cells) > 1 else '–'} | {met} |")
