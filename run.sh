#!/usr/bin/env bash
# Builds the game and runs it; every argument goes to the game executable.
#   bash run.sh -nullrhi -UseFixedTimeStep -FPS=60 -ExitAfter=5
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
bash "$here/scripts/build.sh" "$here/build" -DVIMBEL_BUILD_TESTS=OFF >&2
exec "$here/build/VimbelSimulator" "$@"
