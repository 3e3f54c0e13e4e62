#!/usr/bin/env bash
# Installs, from Debian's packages, exactly what the project needs and the machine lacks.
# Does nothing when everything is already there.
# clang-14 is there for the syntax check of the application layer that `make test` runs.
# python3-uno keeps one LibreOffice running for all the conversions of a test program
# (tests/support/LibreOffice.cpp); without it each conversion starts LibreOffice anew.
# With the argument "fuzz" it installs what `make fuzz` needs instead (clang and libFuzzer's
# runtime, which the build, the tests and the program do not need). With "bench-peers" it installs what
# `make bench-peers` and bench/peers/ compare with (R with coin and vegan, numpy), which nothing
# else needs either.
set -euo pipefail

PACKAGES=(
  g++ clang-14 cmake make ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-charts-dev libqt6opengl6-dev libxkbcommon-dev libgl-dev
  libjpeg-dev
  libgtest-dev libgmock-dev libbenchmark-dev librapidcheck-dev
  fonts-dejavu-core
  xvfb xauth
  python3 python3-olefile python3-xlrd poppler-utils
  libxml2-utils python3-lxml python3-html5lib xclip
  libreoffice-calc-nogui libreoffice-writer-nogui python3-uno xdotool x11-apps netpbm
  unixodbc-dev odbc-mdbtools libsqliteodbc
)
if [ "${1:-}" = fuzz ]; then
  PACKAGES=(clang-14 libclang-rt-14-dev)
elif [ "${1:-}" = bench-peers ]; then
  # numpy's peers run on a serial optimised BLAS, as a user's numpy would (the reference BLAS
  # Debian falls back to is several times slower at their products).
  PACKAGES=(r-base-core r-cran-coin r-cran-vegan python3-numpy libopenblas0-serial)
fi

# One query for all of them: a second `make test` should not wait on the package database.
installed=" $(dpkg-query -W -f='${db:Status-Abbrev}|${Package}\n' "${PACKAGES[@]}" 2>/dev/null |
  sed -n 's/^ii *|//p' | tr '\n' ' ' || true) "
missing=()
for p in "${PACKAGES[@]}"; do
  case "$installed" in
    *" $p "*) ;;
    *) missing+=("$p") ;;
  esac
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
