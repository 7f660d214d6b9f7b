#!/usr/bin/python3
"""Times earcut (Debian's python3-mapbox-earcut, its compiled core) on the holed outlines of
mesh_tessellate_bench, so that it can be set beside our tessellator and CGAL's on the same
inputs:

    build/bench/mesh_tessellate_bench --write_inputs=/tmp/tess
    taskset -c 3 bench/mesh_tessellate_earcut.py /tmp/tess

Each input is checked once (n + 2h - 2 triangles covering the outline's area less the holes')
before it is timed; the check is not timed. Prints the median of 5 runs per input (CPU time of
the triangulation call alone: the arrays are built beforehand); an input that takes earcut
more than 30 s is timed once."""

import glob
import os
import statistics
import sys
import time

import mapbox_earcut
import numpy


def read_input(path):
    """The points (n x 2, float64) and the ring ends earcut takes, and the ring sizes."""
    data = open(path, "rb").read()
    count = int(numpy.frombuffer(data, dtype="<u4", count=1)[0])
    sizes = numpy.frombuffer(data, dtype="<u4", count=count, offset=4).astype(numpy.int64)
    points = numpy.frombuffer(data, dtype="<f4", offset=4 * (1 + count)).reshape(-1, 2)
    return points.astype(numpy.float64), numpy.cumsum(sizes).astype(numpy.uint32), sizes


def ring_area(points):
    x, y = points[:, 0], points[:, 1]
    return abs(numpy.dot(x, numpy.roll(y, -1)) - numpy.dot(numpy.roll(x, -1), y)) / 2


def check(points, ends, sizes, triangles):
    expected = int(sizes.sum()) + 2 * (len(sizes) - 1) - 2
    if len(triangles) != 3 * expected:
        return "%d triangles, not %d" % (len(triangles) // 3, expected)
    starts = numpy.concatenate(([0], ends[:-1]))
    covered = ring_area(points[starts[0]:ends[0]])
    for s, e in zip(starts[1:], ends[1:]):
        covered -= ring_area(points[s:e])
    t = points[triangles.reshape(-1, 3)]
    area = numpy.abs((t[:, 1, 0] - t[:, 0, 0]) * (t[:, 2, 1] - t[:, 0, 1]) -
                     (t[:, 1, 1] - t[:, 0, 1]) * (t[:, 2, 0] - t[:, 0, 0])).sum() / 2
    if abs(area - covered) > 1e-6 * covered:
        return "area %.9g, not %.9g" % (area, covered)
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    paths = glob.glob(os.path.join(sys.argv[1], "*.bin"))
    if not paths:
        print("no inputs in %s" % sys.argv[1], file=sys.stderr)
        return 1
    paths.sort(key=lambda p: (os.path.basename(p).split("-")[0],
                              int(os.path.basename(p).split("-")[1].split(".")[0])))
    failed = False
    for path in paths:
        name = os.path.basename(path)[:-4].replace("-", "/earcut/")
        points, ends, sizes = read_input(path)
        start = time.process_time()
        triangles = mapbox_earcut.triangulate_float64(points, ends)
        first = time.process_time() - start
        fault = check(points, ends, sizes, triangles)
        if fault:
            print("%-28s wrong answer: %s" % (name, fault))
            failed = True
            continue
        # A run of minutes is timed once more only.
        runs = 5 if first < 30 else 1
        times = []
        for _ in range(runs):
            start = time.process_time()
            mapbox_earcut.triangulate_float64(points, ends)
            times.append(time.process_time() - start)
        print("%-28s %10.3f ms (median of %d, CPU)" % (name, 1e3 * statistics.median(times), runs))
        sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
