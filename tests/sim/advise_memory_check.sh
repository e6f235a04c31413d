#!/usr/bin/env bash
# advise keeps no command's answer: its peak memory does not grow with the
# script. The script comes through a pipe, so the peak can be read while
# the program still runs, after a short and after a long part of it.
# Usage: advise_memory_check.sh KORVANE_SIM
set -euo pipefail
sim="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/script"
"$sim" advise --goal silver:1 --json "$dir/script" >"$dir/out.txt" 2>/dev/null &
pid=$!
exec 3>"$dir/script"

# Peak resident memory of the running program, in KiB.
peak() { awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status"; }

# N "state" commands; each answer is about a kilobyte and a half of JSON.
states() { seq "$1" | sed "s/.*/state/" >&3; }

echo "roll 1" >&3
states 10000
sleep 1
early=$(peak)
states 150000
sleep 1
late=$(peak)
exec 3>&-
wait "$pid"
grew=$((late - early))
echo "peak after 10,000 commands: ${early} KiB; after 160,000: ${late} KiB"
# Kept answers would take some 60 MB more; allow 30 MiB of noise.
[ "$grew" -lt 30720 ] || { echo "advise grew by ${grew} KiB over 150,000 commands" >&2; exit 1; }
grep -q '"action"' "$dir/out.txt" || { echo "no advice after the script" >&2; exit 1; }
