#!/usr/bin/env bash
# Installs what is missing, builds, and then either starts the reader on the
# generated sample content ("run") or runs the whole test suite ("test"): the
# suite of the normal build, then a second build with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer, its suite, and a bounded run
# of each fuzz target (READER_FUZZ_SECONDS=n for longer, randomised runs).
set -euo pipefail

cd "$(dirname "$0")"
top=$(pwd)
build="$top/build"

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools
    qt6-webengine-dev qt6-webengine-dev-tools qt6-webchannel-dev qt6-pdf-dev
    libgl-dev fonts-dejavu-core
    xvfb xauth xdotool
    xchm libchm-bin
    clang libclang-rt-14-dev
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

updated=
# Options for apt-get (starting with "-") come before the package names.
install_packages() {
    local options=() missing=()
    while [ $# -gt 0 ] && [ "${1#-}" != "$1" ]; do
        options+=("$1")
        shift
    done
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        [ -n "$updated" ] || as_root apt-get update -q
        updated=1
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${options[@]}" "${missing[@]}"
    fi
}

install_packages "${packages[@]}"
# chmcmd compiles the help file; the Pascal compiler it recommends is not needed.
install_packages --no-install-recommends fp-utils
command -v npm >/dev/null 2>&1 || install_packages nodejs npm

# The Flash player: pinned in package-lock.json, checked by its integrity hash.
if [ -f package-lock.json ]; then
    if [ ! -f node_modules/.package-lock.json ] || ! cmp -s package-lock.json node_modules/.ci-lock; then
        npm ci --no-audit --no-fund
        cp package-lock.json node_modules/.ci-lock
    fi
fi

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel

case "${1:-}" in
run)
    "$build/tools/samplegen/samplegen" "$build/sample"
    cd "$build/sample"
    exec "$build/src/textbook-reader"
    ;;
test)
    status=0
    (cd "$build" && ctest --output-on-failure --parallel "$(nproc)") || status=1

    sanitized="$top/build-asan"
    cmake -S "$top" -B "$sanitized" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DREADER_SANITIZE=ON
    cmake --build "$sanitized" --parallel
    (cd "$sanitized" && ctest --output-on-failure --parallel "$(nproc)" -LE fuzz) || status=1
    # The fuzz runs after the suite, so that neither slows the other's timing.
    rm -f "$sanitized"/tests/fuzz/*-run/summary
    (cd "$sanitized" && ctest --output-on-failure --parallel "$(nproc)" -L fuzz) || status=1
    cat "$sanitized"/tests/fuzz/*-run/summary 2>/dev/null || true
    exit $status
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
