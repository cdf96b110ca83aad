# Shared by the Windows and the Linux tick benchmarks (scripts/bench, scripts/lib/bench-linux.sh).
# Sourced, not run.
# shellcheck shell=bash

# Elapsed times after a start -> offsets from k x 60,000 ms: count, min, max, largest |offset|,
# least-squares slope over k (drift per tick) and the offsets themselves.
offsets() {
  awk '{
      k = int($1 / 60000 + 0.5); o = $1 - k * 60000
      n++; ks[n] = k; os[n] = o; sk += k; so += o; skk += k * k; sko += k * o
      if (n == 1 || o < mn) mn = o; if (n == 1 || o > mx) mx = o
      a = o < 0 ? -o : o; if (a > mabs) mabs = a
      list = list sprintf("%s%.1f", n > 1 ? "," : "", o)
    }
    END {
      slope = (n > 1 && n * skk - sk * sk) ? (n * sko - sk * so) / (n * skk - sk * sk) : 0
      printf "ticks %d\nfirst_k %d\nlast_k %d\nmin_ms %.3f\nmax_ms %.3f\nmax_abs_ms %.3f\nslope_ms_per_tick %.4f\nfirst_ms %.3f\nlast_ms %.3f\noffsets %s\n",
        n, ks[1], ks[n], mn, mx, mabs, slope, os[1], os[n], list
    }'
}

# The one median of the benchmarks, for their awk programs: awk "$awk_median"'...'. Of the K
# sorted values A[1..K]: the middle one, or the mean of the two in the middle.
# shellcheck disable=SC2034  # read by the benchmarks that source this file
awk_median='function median(a, k) { return k % 2 ? a[(k + 1) / 2] : (a[k / 2] + a[k / 2 + 1]) / 2 }
'
