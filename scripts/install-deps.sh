#!/bin/sh
# Installs what the build and the tests need on a Debian 12 machine.
# Does nothing when everything is already present.
set -e

PACKAGES="g++ cmake make qtbase5-dev qtbase5-dev-tools qtscript5-dev qttools5-dev-tools \
libqt5svg5-dev zlib1g-dev libpcre2-dev fonts-ipafont-gothic xvfb xauth poppler-utils"
# What the programs use when it is there and do without otherwise: Qt's
# own texts in Japanese, and the settings' default editor font, whose
# full-width glyphs are exactly two half-width cells.
OPTIONAL="qttranslations5-l10n fonts-ricty-diminished"

missing_of() {
    for p in $1; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            printf ' %s' "$p"
        fi
    done
}

missing=$(missing_of "$PACKAGES")
optional=$(missing_of "$OPTIONAL")

[ -z "$missing$optional" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
elif command -v sudo >/dev/null 2>&1; then
    SUDO="sudo"
else
    if [ -n "$missing" ]; then
        echo "install-deps: missing packages:$missing$optional (run as root or install sudo)" >&2
        exit 1
    fi
    echo "install-deps: not installed (optional):$optional" >&2
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
if [ -n "$missing" ]; then
    echo "install-deps: installing$missing"
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
if [ -n "$optional" ]; then
    echo "install-deps: installing$optional"
    $SUDO apt-get install -y -qq --no-install-recommends $optional \
        || echo "install-deps: could not install (optional):$optional" >&2
fi
