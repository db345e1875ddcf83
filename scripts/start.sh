#!/usr/bin/env bash
# Starts RepQuib in its data folder; on the first start, creates fresh databases and ArqDir.txt there.
set -euo pipefail
build_dir=$(cd "${1:-build}" && pwd)
home=${REPQUIB_HOME:-$HOME/RepQuib}
mkdir -p "$home"
if [ ! -f "$home/ArqDir.txt" ]; then
  "$build_dir/app/repquib-newdb" "$home"
fi
cd "$home"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "No display found: starting under Xvfb." >&2
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$build_dir/app/repquib"
fi
exec "$build_dir/app/repquib"
