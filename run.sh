#!/usr/bin/env bash
# Builds the game and runs it; every argument goes to the game executable:
#   bash run.sh -nullrhi -UseFixedTimeStep -FPS=60 -ExitAfter=5 -DumpState=state.json
# Without arguments it plays the shipped demo (fly to the forearm, land) headless and
# writes the end state to Saved/DemoState.json.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/scripts/build.sh" "$here/build" -DVIMBEL_BUILD_TESTS=OFF -DVIMBEL_BUILD_BENCHMARKS=OFF >&2
game="$here/build/Binaries/VimbelSimulator"
if [ $# -eq 0 ]; then
    mkdir -p "$here/Saved"
    "$game" -nullrhi -UseFixedTimeStep -FPS=60 -ExitAfter=9 \
        -InputScript="$here/Content/Demo/LandOnArm.txt" -DumpState="$here/Saved/DemoState.json"
    echo "Demo finished; the end state is in $here/Saved/DemoState.json" >&2
    exit 0
fi
exec "$game" "$@"
