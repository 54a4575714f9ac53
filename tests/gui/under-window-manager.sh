#!/usr/bin/env bash
# Runs a command on a display of its own with a window manager (openbox), as a desktop
# has one: keyboard focus then follows the active window, not the pointer.
# Usage: under-window-manager.sh COMMAND [ARGUMENTS...]
set -euo pipefail
command -v Xvfb >/dev/null && command -v openbox >/dev/null || {
  echo "Xvfb and openbox are needed (scripts/setup installs them)" >&2
  exit 1
}
display=""
for n in $(seq 140 199); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free display" >&2; exit 1; }
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY="$display" GDK_BACKEND=x11 LIBGL_ALWAYS_SOFTWARE=1
openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$@"
