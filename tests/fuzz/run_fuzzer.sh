#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one libFuzzer target with clang and runs it for a bounded time,
# starting from the corpus kept in the tree (which it leaves as it is; what
# it finds goes to a corpus of its own in the build folder). Any crash, leak,
# undefined behaviour or hang is a failure, and its input is kept there too.
# Usage: run_fuzzer.sh SOURCE_DIR BUILD_DIR TARGET CORPUS SECONDS
set -euo pipefail
src=$1 out=$2 target=$3 corpus=$4 seconds=$5
command -v clang++ >/dev/null || {
  echo "clang++ is not installed: skipped"
  exit 77
}
mkdir -p "$out/$target-corpus"
bin=$out/$target
case $target in
pieces_file_fuzz) sources=("$src/cli/pieces_file.cpp" "$src/cli/piece_sets.cpp" "$src/cli/shown.cpp") ;;
*)
  # The whole command line but its main.
  sources=("$src"/core/*.cpp)
  for f in "$src"/cli/*.cpp; do [ "${f##*/}" = main.cpp ] || sources+=("$f"); done
  ;;
esac
if [ ! -x "$bin" ] ||
  [ -n "$(find "$src/core" "$src/cli" "$src/tests/fuzz" -newer "$bin" -name '*.[ch]*' -print -quit)" ]; then
  echo "building $target with clang"
  # The catalogue's tables are worked out at compile time, past clang's
  # default limit on the steps of one constant expression.
  clang++ -std=c++20 -O1 -g -fconstexpr-steps=100000000 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" -DKAVELO_VERSION='"fuzz"' "${sources[@]}" "$src/tests/fuzz/$target.cpp" -o "$bin" -pthread
fi
# A crash found exits 1, not libFuzzer's 77, which ctest would take for a skip.
"$bin" -max_total_time="$seconds" -error_exitcode=1 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$out/$target-" "$out/$target-corpus" "$src/tests/fuzz/corpus/$corpus"
