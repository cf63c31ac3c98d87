#!/bin/sh
# Installs the Debian 12 packages Tovarix needs to build, run and test.
set -eu
PACKAGES="build-essential cmake pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6printsupport6
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  libxlsxwriter-dev libfontconfig-dev libshp-dev liborcus-dev libfreexl-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core fonts-liberation2 poppler-utils python3-openpyxl procps iproute2 help2man lintian desktop-file-utils appstream cups cups-client printer-driver-cups-pdf qt6-translations-l10n zlib1g-dev python3-xlsxwriter python3-pandas libreoffice-calc-nogui libreoffice-base-drivers"
if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
