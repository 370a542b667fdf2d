#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Quiet when everything is already there; uses sudo when not root.
set -euo pipefail

PKGS=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-charts-dev libqt6opengl6-dev qt6-image-formats-plugins libgl-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  libgtest-dev libgmock-dev
  libcurl4-openssl-dev
  python3-aiosmtpd openssl
  fonts-dejavu-core fonts-liberation
  poppler-utils
  libssl-dev libofx-dev qt6-translations-l10n dpkg-dev file
)
if [ "${1:-}" = "--gui-check" ]; then
  PKGS+=(xvfb xauth openbox xdotool imagemagick poppler-utils)
fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Instalando pacotes: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "Faltam pacotes (${missing[*]}) e não há sudo: instale-os como root." >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
# the server package would start its own service on 3050 where systemd runs; we never rely on it
$SUDO apt-get update -qq
${SUDO:+$SUDO -E} apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
