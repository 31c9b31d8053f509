#!/bin/sh
# Installs what a fresh Debian or Ubuntu machine lacks to build and test kt4820:
# cmake, a C++20 compiler, ncursesw, libserialport, GoogleTest, tmux, libcsv,
# CLI11, libinih, libcurl, cairo with the DejaVu fonts, poppler-utils
# (pdftotext, pdfinfo and pdftoppm, for the tests of the kneeboard card),
# mandoc (the man pages' lint), and on Debian and Ubuntu the packaging tools
# (dpkg-dev, build-essential, debhelper, lintian); with --fuzz also clang, its
# fuzzing runtime, clang-format and clang-tidy. Uses apt-get when it can (as
# root, or through sudo without a password); otherwise prints the exact
# command to run and stops.
set -eu
fuzz=${1:-}

missing=""
need() { # need <package> <test command...>
    pkg=$1; shift
    if ! "$@" >/dev/null 2>&1; then missing="$missing $pkg"; fi
}
have_header() { printf '#include <%s>\n' "$1" | ${CXX:-c++} -x c++ -E - >/dev/null 2>&1; }

need cmake command -v cmake
need g++ command -v ${CXX:-c++}
need make command -v make
need pkg-config command -v pkg-config
need libncurses-dev have_header ncursesw/curses.h
need libgtest-dev have_header gtest/gtest.h
need libgmock-dev have_header gmock/gmock.h
need libserialport-dev have_header libserialport.h
need tmux command -v tmux
need libcsv-dev have_header csv.h
need libcli11-dev have_header CLI/CLI.hpp
need libinih-dev have_header ini.h
need libcurl4-openssl-dev have_header curl/curl.h
need libcairo2-dev pkg-config --exists cairo
need fonts-dejavu-core test -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf
need poppler-utils command -v pdftotext
need mandoc command -v mandoc
# The Debian package (make package and its test), where dpkg manages the system.
if command -v dpkg >/dev/null 2>&1; then
    need dpkg-dev command -v dpkg-buildpackage
    need build-essential sh -c "dpkg-query -W -f='\${db:Status-Abbrev}' build-essential | grep -q '^ii'"
    need debhelper command -v dh
    need lintian command -v lintian
fi
if [ "$fuzz" = --fuzz ]; then
    need clang command -v clang++
    need clang-format command -v clang-format
    need clang-tidy sh -c 'command -v run-clang-tidy-14 || command -v run-clang-tidy'
    need libclang-rt-dev sh -c 'printf "extern \"C\" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }" |
        clang++ -x c++ -fsanitize=fuzzer - -o /dev/null'
fi

[ -z "$missing" ] && exit 0

cmd="apt-get install -y --no-install-recommends$missing"
if command -v apt-get >/dev/null 2>&1; then
    if [ "$(id -u)" = 0 ]; then
        echo "setup: installing$missing"
        DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
        DEBIAN_FRONTEND=noninteractive $cmd
        exit 0
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        echo "setup: installing$missing"
        sudo -n env DEBIAN_FRONTEND=noninteractive apt-get update -q >/dev/null
        sudo -n env DEBIAN_FRONTEND=noninteractive $cmd
        exit 0
    fi
fi
echo "setup: these packages are missing:$missing" >&2
echo "setup: install them with:  sudo apt-get update && sudo $cmd" >&2
exit 1
