#!/usr/bin/env python3
"""Writes tessary.svg: the game's icon, a small square maze seen in perspective."""
import math

# A 4 x 4 maze on a grid of posts (even, even), walls (one even) and cells (odd, odd).
# '#' solid, '.' open; the entrance is in the top border, the exit in the bottom border.
MAZE = [
    "#.#####",
    "#...#.#",
    "###.#.#",
    "#...#.#",
    "#.###.#",
    "#.....#",
    "#####.#",
]
ROUTE = [(1, 0), (1, 1), (3, 1), (3, 3), (1, 3), (1, 5), (3, 5)]
WALL, CELL, HEIGHT = 0.3, 0.7, 0.5
TILT = math.radians(52)
VIEW = 8.0
SIZE = 256


def edge(i):
    """Maze-space start of grid position i along one axis."""
    return (i // 2) * (WALL + CELL) + (WALL if i % 2 else 0.0)


def extent(i):
    return WALL if i % 2 == 0 else CELL


N = len(MAZE)
SPAN = edge(N - 1) + WALL
CX = CY = SPAN / 2


def project(x, y, z):
    # Camera above the near edge, looking at the centre at the tilt angle.
    px, py = x - CX, y - CY
    depth = VIEW - (py * math.cos(TILT) + z * math.sin(TILT))
    up = -py * math.sin(TILT) + z * math.cos(TILT)
    f = VIEW * 0.80
    return (SIZE / 2 + px * f / depth * SIZE / SPAN, SIZE * 0.54 - up * f / depth * SIZE / SPAN)


def polygon(points, fill):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return (f'  <polygon points="{pts}" fill="{fill}" stroke="#3b3b3b" '
            f'stroke-width="{SIZE / 160:.1f}" stroke-linejoin="round"/>')


def grey(g):
    return f"#{g:02x}{g:02x}{g:02x}"


out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" '
       f'viewBox="0 0 {SIZE} {SIZE}">']
# The floor.
out.append(polygon([project(0, 0, 0), project(SPAN, 0, 0), project(SPAN, SPAN, 0),
                    project(0, SPAN, 0)], grey(118)))
# The route walked so far, on the floor, under the walls.
pts = []
for c, r in ROUTE:
    pts.append(project(edge(c) + extent(c) / 2, edge(r) + extent(r) / 2, 0.02))
out.append('  <polyline points="' + " ".join(f"{x:.2f},{y:.2f}" for x, y in pts) +
           f'" fill="none" stroke="#00ff00" stroke-width="{SIZE / 40:.1f}" '
           'stroke-linecap="round" stroke-linejoin="round"/>')
# Wall blocks, far rows first; in a row, from the sides towards the middle.
for r in range(N):
    cols = sorted(range(N), key=lambda c: -abs(edge(c) + extent(c) / 2 - CX))
    for c in cols:
        if MAZE[r][c] != "#":
            continue
        x0, y0 = edge(c), edge(r)
        x1, y1 = x0 + extent(c), y0 + extent(r)
        if x1 <= CX:  # the right side face shows
            out.append(polygon([project(x1, y0, 0), project(x1, y1, 0), project(x1, y1, HEIGHT),
                                project(x1, y0, HEIGHT)], grey(157)))
        if x0 >= CX:  # the left side face shows
            out.append(polygon([project(x0, y0, 0), project(x0, y1, 0), project(x0, y1, HEIGHT),
                                project(x0, y0, HEIGHT)], grey(157)))
        out.append(polygon([project(x0, y1, 0), project(x1, y1, 0), project(x1, y1, HEIGHT),
                            project(x0, y1, HEIGHT)], grey(196)))
        out.append(polygon([project(x0, y0, HEIGHT), project(x1, y0, HEIGHT),
                            project(x1, y1, HEIGHT), project(x0, y1, HEIGHT)], grey(236)))
out.append("</svg>")
open("tessary.svg", "w").write("\n".join(out) + "\n")
