#!/usr/bin/env python3
"""The include graph of src/: which piece includes which, the circles in it, and the rules of
the rooms. A piece is a .h with its .cpp. Exit status 1 when a rule is broken.

    tools/include_graph.py [--circles]

Rules: the frame loop (shell/main_loop) is on no circle; nothing in the game's rooms includes
play/, terminal/, program/ or save/; only program/ includes program/; only display/ includes SDL.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
SRC = ROOT / "src"
GAME_ROOMS = {"foundation", "display", "shell", "world", "creatures", "items", "magic", "levelgen", "ui", "script"}
OUR_ROOMS = {"play", "terminal", "program", "save"}
LOOP = "shell/main_loop"


def pieces():
    graph = {}
    sdl = set()
    for path in sorted(SRC.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        name = str(path.relative_to(SRC).with_suffix(""))
        deps = graph.setdefault(name, set())
        text = path.read_text(errors="replace")
        for inc in re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M):
            dep = str(Path(inc).with_suffix(""))
            if dep != name and (SRC / inc).exists():
                deps.add(dep)
        if re.search(r'^\s*#\s*include\s*[<"]SDL', text, re.M):
            sdl.add(name)
    return graph, sdl


def circles(graph):
    """Strongly connected components with more than one piece (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            comp = []
            while True:
                w = stack.pop()
                on.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                out.append(sorted(comp))

    sys.setrecursionlimit(10000)
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return out


def main():
    graph, sdl = pieces()
    broken = []
    comps = circles(graph)
    for comp in comps:
        if LOOP in comp:
            broken.append("the frame loop is on a circle: " + " ".join(comp))
    for name, deps in sorted(graph.items()):
        room = name.split("/")[0]
        for dep in sorted(deps):
            dep_room = dep.split("/")[0]
            if room in GAME_ROOMS and dep_room in OUR_ROOMS:
                broken.append(f"{name} (a game room) includes {dep}")
            if dep_room == "program" and room != "program":
                broken.append(f"{name} includes the program's {dep}")
        if name in sdl and room != "display":
            broken.append(f"{name} includes SDL outside display/")
    if "--circles" in sys.argv:
        for comp in comps:
            print("circle:", " ".join(comp))
    if LOOP not in graph:
        broken.append(f"{LOOP} is missing")
    for line in broken:
        print(line)
    print(f"{len(graph)} pieces, {len(comps)} circles, {len(broken)} broken rules")
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
