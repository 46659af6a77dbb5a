#!/usr/bin/env bash
# Builds the game and the floor program in Release, then prints the game's costs as ratios
# against the floor's, measured side by side in one run (takes a few minutes under valgrind).
# Pass --quick for fewer repeats. Its last output is kept in bench/README.md.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup-debian.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHT_BUILD_TESTS=OFF -DHT_WERROR=ON \
  -DHT_BUILD_BENCH=ON >/dev/null
cmake --build build/release -j "${HT_JOBS:-6}" --target horror-trivia frame_floor stats_bench \
  >/dev/null
exec python3 bench/frame_cost.py build/release/horror-trivia build/release/bench/frame_floor \
  assets/sprites/menubg.png "$@"
