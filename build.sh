#!/usr/bin/env bash
# Sets up a Debian 12 machine (installs what is missing), builds Marquetrix, and then:
#   ./build.sh run     starts the program from the build tree
#   ./build.sh test    runs every test, also in the AddressSanitizer + UBSan configuration
#   ./build.sh build   only builds
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
mode=${1:-run}
jobs=${JOBS:-$(nproc)}

packages=(
    cmake ninja-build g++ pkg-config python3
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-image-formats-plugins libgl-dev
    libfreetype-dev libfontconfig-dev fonts-dejavu-core
    fonts-wqy-zenhei fonts-wqy-microhei
    libpng-dev libjpeg-dev libgtest-dev libgmock-dev zlib1g-dev
    figlet toilet-fonts
    xvfb xauth dpkg-dev file desktop-file-utils
    clang-format
    chafa jp2a python3-numpy python3-scipy python3-pil python3-skimage python-matplotlib-data
    qt6-tools-dev qt6-l10n-tools scdoc groff-base man-db appstream lintian
)

install_missing() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

configure_and_build() { # folder, extra cmake options...
    local dir=$1
    shift
    local launcher=()
    # A compiler cache, where the machine has one, makes rebuilds of several trees cheap.
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$top" -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

install_missing

case "$mode" in
run)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DMARQUETRIX_WERROR=OFF
    exec ./build/app/Marquetrix
    ;;
build)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DMARQUETRIX_WERROR=OFF
    ;;
test)
    export QT_QPA_PLATFORM=offscreen
    # The code is formatted as the committed .clang-format says.
    find src tests \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DMARQUETRIX_WERROR=ON
    ctest --test-dir build --output-on-failure -j "$jobs"
    configure_and_build build-asan -DCMAKE_BUILD_TYPE=Debug -DMARQUETRIX_WERROR=ON -DMARQUETRIX_SANITIZE=ON -DMARQUETRIX_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        LSAN_OPTIONS=suppressions="$top/tests/lsan.supp":print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE no-sanitizer
    ;;
*)
    echo "usage: ./build.sh [run|test|build]" >&2
    exit 2
    ;;
esac
