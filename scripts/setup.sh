#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing zadoravo needs.
# Idempotent: when every package is present it prints nothing and exits 0.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache lld mold pkg-config git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev fonts-dejavu-core
  libboost-dev libboost-iostreams-dev libboost-python-dev
  libsqlite3-dev sqlite3
  libcrypto++-dev rapidjson-dev libpugixml-dev libcurl4-openssl-dev
  python3-dev python3-numpy python3-scipy python3-matplotlib
  libpam0g-dev libpam-wrapper libnss-wrapper
  gdb binutils poppler-utils libxml2-utils xvfb xauth locales
  libgsf-1-dev python3-xlrd python3-olefile libreoffice-calc-nogui
)

# Locales the tests use for collation and number formats.
LOCALES=(en_US de_DE)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
missing_locales=()
for l in "${LOCALES[@]}"; do
  locale -a 2>/dev/null | grep -qi "^${l}\.utf-\?8$" || missing_locales+=("$l")
done
[ ${#missing[@]} -eq 0 ] && [ ${#missing_locales[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages: ${missing[*]}" >&2
  echo "setup: run as root (or install them) and try again" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  for p in "${missing[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
      { echo "setup: package $p could not be installed" >&2; exit 1; }
  done
fi
for l in "${missing_locales[@]}"; do
  echo "setup: generating locale $l.UTF-8"
  localedef -i "$l" -f UTF-8 "$l.UTF-8"
done
