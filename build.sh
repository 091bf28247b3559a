#!/usr/bin/env bash
# Sets up a Debian 12 machine (installs what is missing), builds Marquetrix, and then:
#   ./build.sh run     starts the program from the build tree
#   ./build.sh test    runs every test, also in the AddressSanitizer + UBSan configuration
#   ./build.sh build   only builds
#   ./build.sh bench   builds and installs what the benchmarks compare with (bench/*/ run them)
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD
mode=${1:-run}
jobs=${JOBS:-$(nproc)}

# What building and running need.
packages=(
    cmake ninja-build g++ pkg-config scdoc
    qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite qt6-image-formats-plugins libqt6svg6 libgl-dev qt6-tools-dev qt6-l10n-tools
    libfreetype-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev
    fonts-wqy-zenhei fonts-wqy-microhei fonts-dejavu-core fonts-noto-core qt6-translations-l10n
    libpng-dev libjpeg-dev libdeflate-dev libgtest-dev libgmock-dev zlib1g-dev
    figlet toilet-fonts xdg-utils
)
# What the tests add: a display for the window, the package's and the manual's checkers, the formatter.
test_packages=(
    python3 xvfb xauth dpkg-dev file desktop-file-utils openbox xdotool imagemagick clang-format ccache
    groff-base man-db appstream lintian
)
# What the benchmarks add: the peers we measure against and the art scorer's Python packages.
bench_packages=(
    chafa jp2a caca-utils python3 python3-numpy python3-scipy python3-pil python3-skimage python-matplotlib-data
    python3-fonttools
)
case "$mode" in
test) packages+=("${test_packages[@]}") ;;
bench) packages+=("${test_packages[@]}" "${bench_packages[@]}") ;;
esac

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

configure_and_build() { # folder, extra cmake options... [--target TARGET...]
    local dir=$1
    shift
    local options=() targets=()
    while [ $# -gt 0 ] && [ "$1" != --target ]; do
        options+=("$1")
        shift
    done
    [ $# -gt 0 ] && targets=("$@")
    local launcher=()
    # A compiler cache, where the machine has one, makes rebuilds of several trees cheap.
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S "$top" -B "$dir" -G Ninja "${launcher[@]}" "${options[@]}" >/dev/null
    cmake --build "$dir" -j "$jobs" "${targets[@]}"
}

install_missing

case "$mode" in
run)
    configure_and_build build -DCMAKE_BUILD_TYPE=Release -DMARQUETRIX_WERROR=OFF
    exec ./build/app/Marquetrix
    ;;
build | bench)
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
    # The code that runs on several threads, under ThreadSanitizer.
    threaded=(test_core_art_TextArtTest test_core_art_ArtInGalleryTest test_forms_art_ArtPanelTest)
    configure_and_build build-tsan -DCMAKE_BUILD_TYPE=Debug -DMARQUETRIX_WERROR=ON -DMARQUETRIX_TSAN=ON \
        -DMARQUETRIX_BENCH=OFF --target "${threaded[@]}"
    TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions="$top/tests/tsan.supp" \
        ctest --test-dir build-tsan --output-on-failure -j "$jobs" -L threads
    ;;
*)
    echo "usage: ./build.sh [run|test|build|bench]" >&2
    exit 2
    ;;
esac
