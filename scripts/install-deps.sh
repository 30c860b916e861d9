#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the interoperability checks need.
# The lists live in scripts/packages/*.txt, one file per component. Safe to run again:
# it installs only what is missing, as root directly or else through sudo.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
mapfile -t wanted < <(sed -e 's/#.*//' "$here"/packages/*.txt | tr -s ' \t' '\n' | sed '/^$/d' | sort -u)
# One query for all of them: a query per package made a start take seconds.
mapfile -t installed < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
                         awk '$2 == "install" && $3 == "ok" && $4 == "installed" { sub(/:.*/, "", $1); print $1 }')
missing=()
for p in "${wanted[@]}"; do
    found=0
    for q in "${installed[@]}"; do [ "$q" = "$p" ] && { found=1; break; }; done
    [ $found -eq 1 ] || missing+=("$p")
done
sudo=
[ "$(id -u)" -eq 0 ] || sudo=sudo
if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#wanted[@]} packages present"
else
    export DEBIAN_FRONTEND=noninteractive
    echo "install-deps: installing ${missing[*]}"
    $sudo apt-get update -qq
    $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi
# The national-format tests read the Brazilian locale, which Debian ships only as a source.
if ! locale -a 2>/dev/null | grep -qix 'pt_BR.utf8'; then
    echo "install-deps: generating the locale pt_BR.UTF-8"
    $sudo localedef -i pt_BR -c -f UTF-8 -A /usr/share/locale/locale.alias pt_BR.UTF-8
fi
