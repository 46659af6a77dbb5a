#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, every library instrumented, and runs each for a
# bounded time (HT_FUZZ_SECONDS, 60 by default) on its corpus under tests/fuzz/corpus/. A
# crash, a hang or a sanitizer report fails, and the input that found it is kept in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${HT_FUZZ_SECONDS:-60}
jobs=${HT_JOBS:-$(nproc)}

cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DHT_BUILD_FUZZ=ON -DHT_BUILD_TESTS=OFF -DHT_BUILD_BENCH=OFF \
  >/dev/null
cmake --build build/fuzz -j "$jobs" --target stored_files_fuzz script_fuzz

for target in stored_files_fuzz script_fuzz; do
  name=${target%_fuzz}
  # New inputs go to a scratch folder; the corpus in the repository is only read.
  scratch=build/fuzz/corpus/$name
  mkdir -p "$scratch"
  log=build/fuzz/$name.log
  echo "fuzzing $name for ${seconds}s"
  if ! "build/fuzz/tests/fuzz/$target" "$scratch" "tests/fuzz/corpus/$name" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/$name-" >"$log" 2>&1; then
    cat "$log"
    echo "fuzz: $name failed; the input is in build/fuzz/$name-*" >&2
    exit 1
  fi
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb)|cov: " "$log" | tail -n 3
done
