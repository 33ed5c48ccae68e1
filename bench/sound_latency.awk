# Pairs the hits a program asked for with the sounds heard on the server's monitor.
# Input: the program's lines ("hit NS", "end NS", "over NS") and the recorder's
# ("onset NS PEAK FULL_SCALE_US LENGTH_US"), in any order; -v full=US the length of a hit heard
# whole. Prints one line: "latencies MS,MS,... missed N extra N cut N box MS", where a hit is
# heard if a sound starts within 200 ms after it, cut if heard more than 2 ms shorter than whole,
# extra counts the sounds heard that no hit asked for, and box is the time from the end sound
# heard to the return of its call (negative: the box came first).
$1 == "hit" { hits[++nhits] = $2 }
$1 == "end" { endAsked = $2 }
$1 == "over" { over = $2 }
$1 == "onset" { onset[++nonsets] = $2; length_us[nonsets] = $5 }
END {
  # Onsets in time order.
  for (i = 1; i <= nonsets; i++)
    for (j = i + 1; j <= nonsets; j++)
      if (onset[j] < onset[i]) {
        t = onset[i]; onset[i] = onset[j]; onset[j] = t
        t = length_us[i]; length_us[i] = length_us[j]; length_us[j] = t
      }
  o = 1; missed = 0; cut = 0; used = 0; list = ""
  for (h = 1; h <= nhits; h++) {
    while (o <= nonsets && onset[o] < hits[h] - 2e6) o++
    if (o <= nonsets && onset[o] < hits[h] + 200e6 && (h == nhits || onset[o] < hits[h + 1])) {
      list = list (list == "" ? "" : ",") sprintf("%.1f", (onset[o] - hits[h]) / 1e6)
      if (full > 0 && length_us[o] < full - 2000) cut++
      used++; o++
    } else missed++
  }
  box = "-"
  if (over != "") {
    for (i = nonsets; i >= 1; i--) if (onset[i] >= endAsked - 2e6) { last = i; break }
    if (last) box = sprintf("%.1f", (over - (onset[last] + length_us[last] * 1000)) / 1e6)
    used++
  }
  printf "latencies %s missed %d extra %d cut %d box %s\n", (list == "" ? "-" : list), missed, nonsets - used, cut, box
}
