#!/usr/bin/env bash
# Installs the Debian packages that building, testing and the demo need.
# Only packages that are absent are installed; apt-get update runs once, and only then.
set -euo pipefail

JXCORE_PACKAGES=(
  build-essential cmake pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev libqt5sql5-sqlite qttools5-dev-tools
  libsqlite3-dev sqlite3 libquazip1-qt5-dev zlib1g-dev
  libtorrent-rasterbar-dev libboost-dev libssl-dev
  libgtest-dev libgmock-dev googletest
  libx11-dev xvfb xauth dbus
  libexiv2-dev libjpeg-dev exiv2 imagemagick libvips-tools qt5-image-formats-plugins poppler-utils
  python3 python3-clang-14 clang nginx-light iso-codes locales openssl
  aria2 opentracker mktorrent python3-libtorrent
  curl wget
)

missing=()
for p in "${JXCORE_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
