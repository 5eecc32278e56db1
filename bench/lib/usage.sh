# What a running process costs, read from /proc. Source it.
#
#   sample_usage PID SECONDS   sets usage_cpu (percent of one core over the
#                              window), usage_ctx (context switches a second,
#                              every thread, voluntary and not), usage_rss
#                              (MB resident at the end) and usage_threads;
#                              fails when the process ends before the end
#   memory_classes PID         one line "heap=<MB> program=<MB> libs=<MB>
#                              other=<MB>" of what is resident: heap, arenas,
#                              stacks and other anonymous memory; the
#                              program's own file; shared libraries; the rest
#                              (fonts, shared-memory images, locale files)
#   memory_libraries PID       "<kB> <path>" for each shared library resident

usage_ticks() {
  # utime + stime: fields 14 and 15 of stat, counted after the ")" that
  # closes the command name (which may hold blanks).
  local stat
  stat=$(<"/proc/$1/stat") || return 1
  stat=${stat##*) }
  read -r -a f <<<"$stat"
  echo $((f[11] + f[12]))
}

usage_switches() {
  local total=0 status
  for status in /proc/"$1"/task/*/status; do
    total=$((total + $(awk '/^(non)?voluntary_ctxt_switches:/ {s += $2} END {print s + 0}' "$status" 2>/dev/null || echo 0)))
  done
  echo "$total"
}

usage_status_field() {
  awk -v key="$2:" '$1 == key {print $2}' "/proc/$1/status"
}

sample_usage() {
  local pid=$1 seconds=$2 hz t0 t1 c0 c1 s0 s1 n0 n1
  hz=$(getconf CLK_TCK)
  t0=$(usage_ticks "$pid") || return 1
  s0=$(usage_switches "$pid")
  n0=$(date +%s%N)
  sleep "$seconds"
  t1=$(usage_ticks "$pid") || return 1
  s1=$(usage_switches "$pid")
  n1=$(date +%s%N)
  usage_rss=$(awk -v kb="$(usage_status_field "$pid" VmRSS)" 'BEGIN {printf "%.0f", kb / 1024}')
  usage_threads=$(usage_status_field "$pid" Threads)
  usage_cpu=$(awk -v d=$((t1 - t0)) -v hz="$hz" -v ns=$((n1 - n0)) 'BEGIN {printf "%.1f", d / hz / (ns / 1e9) * 100}')
  usage_ctx=$(awk -v d=$((s1 - s0)) -v ns=$((n1 - n0)) 'BEGIN {printf "%.0f", d / (ns / 1e9)}')
}

memory_classes() {
  local exe
  exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 1
  awk -v exe="$exe" '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : ""; next }
    $1 == "Rss:" {
      if (name == "" || name ~ /^\[(heap|stack|anon)/) heap += $2
      else if (name == exe) program += $2
      else if (name ~ /\.so(\.|$)/) libs += $2
      else other += $2
    }
    END { printf "heap=%.1f program=%.1f libs=%.1f other=%.1f\n", heap / 1024, program / 1024, libs / 1024, other / 1024 }
  ' "/proc/$1/smaps"
}

memory_libraries() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { name = (NF >= 6) ? $6 : ""; next }
    $1 == "Rss:" && name ~ /\.so(\.|$)/ { kb[name] += $2 }
    END { for (n in kb) print kb[n], n }
  ' "/proc/$1/smaps" | sort -k2
}
