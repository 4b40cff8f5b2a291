# medians.awk: reads lines "<old|new> <benchmark> <value> [<unit>]", one a
# measurement, and prints for each benchmark the median of each side's
# values and the ratio new / old, sorted by name; -v digits=N sets the
# decimals shown (1 when not given).
{ v[$1 " " $2] = v[$1 " " $2] " " $3; names[$2] = 1; unit[$2] = $4 }
function median(list,   a, n, i, j, t) {
  n = split(list, a, " ")
  for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] + 0 < a[i] + 0) { t = a[i]; a[i] = a[j]; a[j] = t }
  return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
}
END {
  if (digits == "") digits = 1
  format = "%-24s %12." digits "f %-2s %12." digits "f %-2s %7.2fx\n"
  for (b in names) {
    o = median(v["old " b]); n = median(v["new " b])
    printf format, b, o, unit[b], n, unit[b], n / o | "sort"
  }
}
