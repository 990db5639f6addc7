#!/bin/sh
# Installs what the build and the tests need on a Debian 12 machine.
# Does nothing when everything is already present.
set -e

PACKAGES="g++ cmake make qtbase5-dev qtbase5-dev-tools qtscript5-dev qttools5-dev-tools \
libqt5svg5-dev zlib1g-dev fonts-ipafont-gothic xvfb xauth poppler-utils"

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    echo "install-deps: missing packages:$missing (run as root or install sudo)" >&2
    exit 1
fi

echo "install-deps: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
