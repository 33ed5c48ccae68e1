# Reads the tick trace of a benchmark build: "on", "tick" and "off" lines, each with the
# steady clock and the process's CPU time in microseconds. Prints the interval before each
# tick in microseconds, one a line, and last "running MICROSECONDS CPU_MICROSECONDS": the time
# the 1 ms timer was on, and the CPU time used meanwhile. Only running time counts; the first
# interval of a match runs from switching on to its first tick.
$1 == "on" { on = 1; since = $2; cpu_since = $3; last = $2; next }
$1 == "tick" && on { print $2 - last; last = $2; next }
$1 == "off" && on { on = 0; running += $2 - since; cpu += $3 - cpu_since; next }
END { print "running", running + 0, cpu + 0 }
