"""The benchmarks' statistics: samples in, the figures the tables print out."""

import io
import unittest
from contextlib import redirect_stderr, redirect_stdout
from unittest import mock

import stats

ALL = ["n=s.count", "min=s.min", "median=s.median:.1f", "max=s.max", "sum=s.sum", "mean=s.mean"]


class Summary(unittest.TestCase):
    def test_figures_of_a_series(self):
        cases = [  # (samples of series s, in the order they came), then n, min, median, max, sum, mean
            ("one sample", [99.5], "1 99.500 99.5 99.500 99.500 99.500"),
            ("odd count, unsorted", [3, 1, 2], "3 1.000 2.0 3.000 6.000 2.000"),
            ("even count: the mean of the two in the middle", [4, 1, 3, 2], "4 1.000 2.5 4.000 10.000 2.500"),
            ("ties", [100, 101, 100, 100], "4 100.000 100.0 101.000 401.000 100.250"),
            ("ties across the middle", [7, 5, 7, 9, 7, 1], "6 1.000 7.0 9.000 36.000 6.000"),
            ("negative values", [-0.809, -0.22, -0.38], "3 -0.809 -0.4 -0.220 -1.409 -0.470"),
            ("no samples", [], "0 n/a n/a n/a n/a n/a"),
        ]
        for what, values, expected in cases:
            with self.subTest(what):
                lines = [f"s {v}" for v in values] + ["other 1000"]
                got = stats.summary(lines, ALL)
                self.assertEqual([f"{k.split('=')[0]} {v}" for k, v in zip(ALL, expected.split())], got)

    def test_formats_round_as_printf_and_d_cuts_the_fraction_off(self):
        cases = [  # (values, request, expected line)
            ([0.1235, 0.1245], "m=s.median:.3f", "m 0.124"),  # 0.124 exactly is not a double: printf's rounding
            ([2.5], "m=s.min:.0f", "m 2"),                    # to even, as printf
            ([3.5], "m=s.min:.0f", "m 4"),
            ([153.9, 200], "m=s.min:d", "m 153"),
            ([-0.5, 3], "m=s.min:d", "m 0"),
            ([1, 2], "m=s.median:d", "m 1"),
            ([0.1311], "m=s.max:.4f", "m 0.1311"),
            ([599.7], "m=s.max", "m 599.700"),               # .3f unless told
        ]
        for values, request, expected in cases:
            with self.subTest(request=request, values=values):
                self.assertEqual([expected], stats.summary([f"s {v}" for v in values], [request]))

    def test_a_difference_of_two_figures_is_taken_after_both(self):
        # Three receipts late by 0.5, 0.7 and 1.9 ms: beyond the quickest, median 0.2 and max 1.4.
        lines = ["lag 0.7", "lag 1.9", "lag 0.5"]
        self.assertEqual(["d 0.200", "e 1.400"], stats.summary(lines, ["d=lag.median-min", "e=lag.max-min"]))

    def test_each_key_reads_its_own_series_in_the_order_asked(self):
        lines = ["program 150", "trivial 120", "program 140", "trivial 125", "program 160"]
        self.assertEqual(
            ["trivial_median_ms 122.5", "program_median_ms 150.0", "program_runs 3", "missing_runs 0"],
            stats.summary(lines, ["trivial_median_ms=trivial.median:.1f", "program_median_ms=program.median:.1f",
                                  "program_runs=program.count", "missing_runs=missing.count"]))

    def test_a_series_name_may_hold_dots(self):
        self.assertEqual(["k 2.000"], stats.summary(["a.b 2"], ["k=a.b.max"]))

    def test_wrong_input_or_requests_are_refused(self):
        for lines, request in [(["s 1 2"], "k=s.min"), (["s x"], "k=s.min"), (["s 1"], "k=s.mode"),
                               (["s 1"], "k=s"), (["s 1"], "=s.min"), (["s 1"], "k=s.min-mode")]:
            with self.subTest(lines=lines, request=request), self.assertRaises(ValueError):
                stats.summary(lines, [request])


class Offsets(unittest.TestCase):
    def figures(self, elapsed):
        return dict(line.split(" ", 1) for line in stats.offsets([f"{e}\n" for e in elapsed]))

    def test_offsets_from_whole_minutes(self):
        cases = [  # (elapsed ms, then the figures expected)
            ("one tick", [60002.4],
             dict(ticks="1", first_k="1", last_k="1", min_ms="2.400", max_ms="2.400", max_abs_ms="2.400",
                  slope_ms_per_tick="0.0000", first_ms="2.400", last_ms="2.400", offsets="2.4")),
            ("early and late, a drift of 1 ms a tick", [59999.0, 120000.0, 180001.0],
             dict(ticks="3", first_k="1", last_k="3", min_ms="-1.000", max_ms="1.000", max_abs_ms="1.000",
                  slope_ms_per_tick="1.0000", first_ms="-1.000", last_ms="1.000", offsets="-1.0,0.0,1.0")),
            ("a missed minute: k from the time, not the count", [60001.5, 180000.5, 240003.0],
             dict(ticks="3", first_k="1", last_k="4", min_ms="0.500", max_ms="3.000", max_abs_ms="3.000",
                  slope_ms_per_tick="0.3571", first_ms="1.500", last_ms="3.000", offsets="1.5,0.5,3.0")),
            ("the largest offset is an early one", [60000.2, 119996.9],
             dict(ticks="2", first_k="1", last_k="2", min_ms="-3.100", max_ms="0.200", max_abs_ms="3.100",
                  slope_ms_per_tick="-3.3000", first_ms="0.200", last_ms="-3.100", offsets="0.2,-3.1")),
        ]
        for what, elapsed, expected in cases:
            with self.subTest(what):
                self.assertEqual(expected, self.figures(elapsed))

    def test_no_ticks(self):
        self.assertEqual(["ticks 0"], stats.offsets([]))


class CommandLine(unittest.TestCase):
    def run_main(self, args, stdin):
        out, err = io.StringIO(), io.StringIO()
        with mock.patch("sys.stdin", io.StringIO(stdin)), redirect_stdout(out), redirect_stderr(err):
            status = stats.main(args)
        return status, out.getvalue(), err.getvalue()

    def test_reads_stdin_and_prints_a_line_per_figure(self):
        self.assertEqual((0, "a 1.0\nn 2\n", ""), self.run_main(["a=s.min:.1f", "n=s.count"], "s 2\ns 1\n"))
        self.assertEqual(0, self.run_main(["offsets"], "60000\n")[0])

    def test_a_wrong_request_says_so_and_prints_no_figures(self):
        status, out, err = self.run_main(["a=s.mode"], "s 1\n")
        self.assertEqual((2, ""), (status, out))
        self.assertIn("mode", err)


if __name__ == "__main__":
    unittest.main()
