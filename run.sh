#!/usr/bin/env bash
# Builds the game and runs it; every argument goes to the game executable:
#   bash run.sh -windowed -ResX=1280 -ResY=720
#   bash run.sh -nullrhi -UseFixedTimeStep -FPS=60 -ExitAfter=5 -DumpState=state.json
# Without arguments: in a window when a display is there; otherwise the shipped demo
# (fly to the forearm and land) rendered offscreen, with screenshots and the end state
# written to Saved/.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/scripts/build.sh" "$here/build" -DVIMBEL_BUILD_TESTS=OFF -DVIMBEL_BUILD_BENCHMARKS=OFF >&2
game="$here/build/Binaries/VimbelSimulator"
if [ $# -gt 0 ]; then
    exec "$game" "$@"
fi
if [ -n "${DISPLAY:-}" ]; then
    exec "$game" -windowed -ResX=1280 -ResY=720
fi
saved="$here/Saved"
mkdir -p "$saved"
"$game" -RenderOffscreen -UseFixedTimeStep -FPS=60 -ExitAfter=9 -ResX=1280 -ResY=720 \
    -InputScript="$here/Content/Demo/LandOnArm.txt" \
    -Screenshot="$saved/demo-flight.png@3" -Screenshot="$saved/demo-landed.png@8.5" \
    -DumpState="$saved/DemoState.json"
echo "No display: played the demo offscreen. Screenshots (when this machine can render) and the end state are in $saved/" >&2
