#!/usr/bin/env bash
# Installs the Debian packages RepQuib needs, only those missing.
# Usage: install-deps.sh run|test
#        install-deps.sh --list run|test   (prints the packages, installs nothing)
set -euo pipefail

# fonts-wqy-microhei: the smallest font package with Chinese, Japanese and Korean characters, for names
# typed or imported in those scripts.
# ca-certificates: the authorities that TLS to the application server and to the mail server trusts.
build=(
  qt6-base-dev libqt6opengl6-dev qt6-charts-dev libqt6sql6-ibase qt6-translations-l10n
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  libcurl4-openssl-dev libarchive-dev libxlsxwriter-dev
  libsodium-dev cmake ninja-build g++ lld make pkg-config fonts-dejavu-core fonts-liberation2 fonts-wine fonts-wqy-microhei xvfb xauth xdg-utils
  cups-client ca-certificates
)
# libboost-dev: the benchmarks' raw engine twins use the engine's message macros, written with Boost's
# preprocessor library. python3-openpyxl, python3-xlsxwriter, python3-xlwt: the reader tests read workbooks those
# writers made. fontconfig: its fc-list tells which fonts the tests' font configuration offers.
testing=(libgtest-dev libgmock-dev libbenchmark-dev libboost-dev poppler-utils python3-aiosmtpd python3-openssl openssl python3-xlwt xdotool
  python3-pyftpdlib firebird3.0-server python3-openpyxl python3-xlsxwriter fontconfig)

list_only=false
if [ "${1:-}" = --list ]; then list_only=true; shift; fi

wanted=("${build[@]}")
if [ "${1:-run}" = test ]; then wanted+=("${testing[@]}"); fi
if $list_only; then printf '%s\n' "${wanted[@]}"; exit 0; fi

missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
