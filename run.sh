#!/usr/bin/env bash
# Installs what is missing, builds (Release), prepares the data folder and starts the program.
# Usage: ./run.sh [--data-dir DIR] [program arguments...]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release

data_dir="${SCHOOLRECEIPT_DATA_DIR:-$PWD/data}"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --data-dir) data_dir="$2"; shift 2 ;;
    --data-dir=*) data_dir="${1#--data-dir=}"; shift ;;
    *) args+=("$1"); shift ;;
  esac
done
./build/release/bin/schoolreceipt --prepare-data-dir --data-dir "$data_dir"
exec ./build/release/bin/schoolreceipt --data-dir "$data_dir" "${args[@]}"
