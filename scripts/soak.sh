#!/usr/bin/env bash
# Random-click soak of the real window under the sanitizers: builds
# out/asan/app/korvane with AddressSanitizer and UndefinedBehaviorSanitizer,
# opens it on a virtual X server (Xvfb) and drives it with xdotool for a
# bounded number of random actions: clicks on the buttons, the star boxes and
# anywhere, keys, right-clicks (the About box through the context menu), F1,
# and attempts to resize the window. Message boxes are closed as they come.
# Then it closes the window and prints the actions done, the peak resident
# memory and the sanitizer reports; exits 1 when the window died, exited
# with a failure or any sanitizer report was written.
#
#   bash scripts/soak.sh [ACTIONS] [SEED]      (defaults: 1000, 1)
set -euo pipefail
cd "$(dirname "$0")/.."

actions="${1:-1000}"
RANDOM="${2:-1}"
max_seconds=600
work="out/soak"

bash scripts/setup.sh
cmake --preset asan >/dev/null
cmake --build --preset asan --target korvane
rm -rf "${work}"
mkdir -p "${work}"

display=99
while [ -e "/tmp/.X${display}-lock" ]; do display=$((display + 1)); done
Xvfb ":${display}" -screen 0 1280x900x24 -nolisten tcp >"${work}/xvfb.log" 2>&1 &
xvfb_pid=$!
app_pid=""
cleanup() {
  [ -n "${app_pid}" ] && kill "${app_pid}" 2>/dev/null || true
  kill "${xvfb_pid}" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":${display}"
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

ASAN_OPTIONS="log_path=${PWD}/${work}/asan:detect_leaks=1" \
UBSAN_OPTIONS="log_path=${PWD}/${work}/ubsan:print_stacktrace=1" \
LSAN_OPTIONS="suppressions=${PWD}/scripts/lsan.supp:print_suppressions=0" \
  out/asan/app/korvane >"${work}/app.log" 2>&1 &
app_pid=$!
main_window="$(timeout 120 xdotool search --sync --onlyvisible --pid "${app_pid}" | head -1)"

# The controls in dialog units (x, y, width, height); a unit is 7/4 px across, 15/8 px down.
controls=("368 38 76 38" "368 79 76 36" "368 118 76 35" "374 280 74 30" "366 206 93 23")
counts_click=0 counts_tick=0 counts_key=0 counts_menu=0 counts_resize=0 counts_closed=0
keys=(space Return Tab shift+Tab Up Down F1 a 1)

alive() { kill -0 "${app_pid}" 2>/dev/null; }

# Closes every window of the program but the main one (message boxes, the
# About box, the context menu) with Return, which each of them takes as OK.
close_others() {
  local w
  for w in $(xdotool search --onlyvisible --pid "${app_pid}" 2>/dev/null); do
    [ "${w}" = "${main_window}" ] && continue
    xdotool windowfocus --sync "${w}" key Return 2>/dev/null || true
    counts_closed=$((counts_closed + 1))
  done
}

click_at() { xdotool mousemove --window "${main_window}" "$1" "$2" click "${3:-1}"; }

one_action() {
  local roll=$((RANDOM % 100))
  if [ "${roll}" -lt 45 ]; then
    read -r x y w h <<<"${controls[RANDOM % ${#controls[@]}]}"
    click_at $(((x + RANDOM % w) * 7 / 4)) $(((y + RANDOM % h) * 15 / 8))
    counts_click=$((counts_click + 1))
  elif [ "${roll}" -lt 70 ]; then
    click_at $((310 + RANDOM % 20)) $((60 + RANDOM % 600))
    counts_tick=$((counts_tick + 1))
  elif [ "${roll}" -lt 80 ]; then
    click_at $((RANDOM % 849)) $((RANDOM % 671))
    counts_click=$((counts_click + 1))
  elif [ "${roll}" -lt 92 ]; then
    xdotool windowfocus --sync "${main_window}" key "${keys[RANDOM % ${#keys[@]}]}"
    counts_key=$((counts_key + 1))
  elif [ "${roll}" -lt 96 ]; then
    click_at $((RANDOM % 849)) $((RANDOM % 671)) 3
    sleep 0.2
    xdotool key Down Return
    counts_menu=$((counts_menu + 1))
  else
    xdotool windowsize "${main_window}" $((200 + RANDOM % 1000)) $((150 + RANDOM % 700))
    counts_resize=$((counts_resize + 1))
  fi
}

peak_kb=0
start=$(date +%s)
done_actions=0
while [ "${done_actions}" -lt "${actions}" ] && alive; do
  [ $(($(date +%s) - start)) -ge "${max_seconds}" ] && break
  one_action || true
  done_actions=$((done_actions + 1))
  sleep 0.05
  close_others
  kb="$(awk '/^VmHWM/ {print $2}' "/proc/${app_pid}/status" 2>/dev/null || echo 0)"
  [ "${kb:-0}" -gt "${peak_kb}" ] && peak_kb="${kb}"
done
elapsed=$(($(date +%s) - start))
geometry="$(xdotool getwindowgeometry "${main_window}" 2>/dev/null | sed -n 's/.*Geometry: //p')"

died=0
if alive; then
  close_others
  xdotool windowfocus --sync "${main_window}" key Escape 2>/dev/null || true
  for _ in $(seq 100); do alive || break; sleep 0.1; done
else
  died=1
fi
status=0
wait "${app_pid}" || status=$?
app_pid=""
report_files() { grep -l -e 'ERROR: ' -e 'runtime error' "${work}"/asan.* "${work}"/ubsan.* 2>/dev/null || true; }
reports="$(report_files | wc -l)"

echo "soak: ${done_actions} actions in ${elapsed} s (${counts_click} clicks, ${counts_tick}" \
  "star-box clicks, ${counts_key} keys, ${counts_menu} context menus, ${counts_resize}" \
  "resize attempts, ${counts_closed} message or About boxes closed)"
echo "soak: window ${geometry:-gone} after the resize attempts; peak RSS $((peak_kb / 1024)) MiB"
echo "soak: exit status ${status}, died early: ${died}, sanitizer reports: ${reports}"
if [ "${died}" -ne 0 ] || [ "${status}" -ne 0 ] || [ "${reports}" -ne 0 ]; then
  report_files | head -3 | xargs -r cat >&2
  tail -20 "${work}/app.log" >&2
  exit 1
fi
