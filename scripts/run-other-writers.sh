#!/usr/bin/env bash
# The full pass over workbooks as other writers write them (tests/xls/test_other_writers.cpp):
# every fixture's variants, and LibreOffice reading every file saved. `make test` runs a small
# part of it. Usage: scripts/run-other-writers.sh [BUILD]   (BUILD defaults to build)
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
cmake --build "$build" -j 2 --target xls_tests
ZORVAN_OTHER_WRITERS_FULL=1 QT_QPA_PLATFORM=offscreen \
  "$build/tests/xls_tests" --gtest_filter='OtherWriters.*'
