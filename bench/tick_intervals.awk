# Reads the tick trace of a benchmark build: "on", "tick" and "off" lines, each with the
# steady clock and the process's CPU time in microseconds. Prints, in microseconds:
#   "interval N" for each tick: the time since the previous tick (the first of a match counts
#                from switching on);
#   "lateness N" for each tick: how long after its due time it came, ticks being due every
#                15625 us from switching on (a tick a whole period late drops one);
#   last "running T C": the time the 1 ms timer was on and the CPU time used meanwhile.
$1 == "on" { on = 1; since = $2; cpu_since = $3; last = $2; next }
$1 == "tick" && on {
  print "interval", $2 - last
  print "lateness", ($2 - since) % 15625
  last = $2
  next
}
$1 == "off" && on { on = 0; running += $2 - since; cpu += $3 - cpu_since; next }
END { print "running", running + 0, cpu + 0 }
