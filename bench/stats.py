#!/usr/bin/env python3
"""The benchmarks' figures from their samples: one program for every bench's statistics.

Two uses, each reading stdin and printing "key value" lines, the form of the results' files:

  stats.py KEY=SERIES.FIGURE[:FORMAT] ...
      Samples as "SERIES VALUE" lines. Prints one line per argument, in their order: the FIGURE of
      the SERIES's values, formatted as printf's %FORMAT (default .3f; d cuts the fraction off).
      FIGURE is count, sum, mean, min, median or max, or two of them as A-B (median-min: the
      median measured from the quickest). Of no samples, the count is 0 and the rest n/a.

  stats.py offsets
      Times elapsed since a start, one a line, in ms -> their offsets from k x 60,000 ms: count,
      first and last k, min, max, largest |offset|, the least-squares slope over k (drift per tick),
      the first and the last offset, and the offsets themselves.

Sums run over the sorted values and the median of an even count is the mean of the two in the
middle, so that the figures are those the benches printed before this program.
"""

import statistics
import sys

FIGURES = {
    "count": len,
    "sum": sum,
    "mean": lambda values: sum(values) / len(values),
    "min": lambda values: values[0],
    "median": statistics.median,
    "max": lambda values: values[-1],
}


def figure(values, name):
    """values sorted; name one of FIGURES or A-B."""
    if "-" in name:
        first, second = name.split("-", 1)
        return figure(values, first) - figure(values, second)
    if name not in FIGURES:
        raise ValueError(f"no figure {name!r}: one of {', '.join(FIGURES)}, or A-B")
    return FIGURES[name](values)


def summary(lines, requests):
    """'SERIES VALUE' lines and KEY=SERIES.FIGURE[:FORMAT] requests -> 'KEY VALUE' lines."""
    series = {}
    for line in lines:
        fields = line.split()
        if not fields:
            continue
        if len(fields) != 2:
            raise ValueError(f"not 'SERIES VALUE': {line.strip()!r}")
        series.setdefault(fields[0], []).append(float(fields[1]))
    for values in series.values():
        values.sort()
    out = []
    for request in requests:
        key, _, what = request.partition("=")
        what, _, form = what.partition(":")
        name, _, fig = what.rpartition(".")
        if not key or not name or not fig:
            raise ValueError(f"not KEY=SERIES.FIGURE[:FORMAT]: {request!r}")
        values = series.get(name, [])
        if fig == "count":
            out.append(f"{key} {len(values)}")
        elif not values:
            out.append(f"{key} n/a")
        else:
            out.append(f"{key} {'%' + (form or '.3f')}" % figure(values, fig))
    return out


def offsets(lines):
    """Elapsed ms after a start -> the offsets' figures, as 'key value' lines."""
    ks, os = [], []
    for line in lines:
        if line.strip():
            elapsed = float(line)
            k = int(elapsed / 60000 + 0.5)
            ks.append(k)
            os.append(elapsed - k * 60000)
    n = len(os)
    if n == 0:
        return ["ticks 0"]
    sk, so = sum(ks), sum(os)
    skk = sum(k * k for k in ks)
    sko = sum(k * o for k, o in zip(ks, os))
    slope = (n * sko - sk * so) / (n * skk - sk * sk) if n > 1 and n * skk - sk * sk else 0
    return [
        f"ticks {n}", f"first_k {ks[0]}", f"last_k {ks[-1]}",
        f"min_ms {min(os):.3f}", f"max_ms {max(os):.3f}", f"max_abs_ms {max(abs(o) for o in os):.3f}",
        f"slope_ms_per_tick {slope:.4f}", f"first_ms {os[0]:.3f}", f"last_ms {os[-1]:.3f}",
        "offsets " + ",".join(f"{o:.1f}" for o in os),
    ]


def main(args):
    try:
        if args == ["offsets"]:
            out = offsets(sys.stdin)
        elif args:
            out = summary(sys.stdin, args)
        else:
            raise ValueError("usage: stats.py KEY=SERIES.FIGURE[:FORMAT] ... | stats.py offsets")
    except ValueError as error:
        print(f"stats.py: {error}", file=sys.stderr)
        return 2
    for line in out:
        print(line)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
