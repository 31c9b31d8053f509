#!/usr/bin/env bash
# The Debian package: built from a copy of the checkout (into the test's own
# directory, without the build's unit tests, which make test runs anyway),
# lintian-clean, holding what it should, one version throughout, and the
# unpacked program and simulated radio working from their installed places,
# also when started through a symbolic link.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/../e2e/clone_lib.sh"

SOURCE_DIR=$(cd "$(dirname "$0")/../.." && pwd)
if ! command -v dpkg-buildpackage >/dev/null 2>&1; then
    skip "no dpkg-buildpackage (not a Debian system)"
fi

# What lies beside the checkout before, to see that the build adds nothing.
beside() { ls -a "$SOURCE_DIR/.." | grep -E '^kt4820[-_].*\.(deb|ddeb|buildinfo|changes)$'; }
beside_before=$(beside)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
DEB="$WORK/out/kt4820_${version}_${arch}.deb"
check "the CMake project has a version" test -n "$version"

if JOBS=${PACKAGE_JOBS:-4} "$SOURCE_DIR/scripts/package.sh" --nocheck "$WORK/out" >"$WORK/build.log" 2>&1; then
    pass "the package is built"
else
    tail -40 "$WORK/build.log"
    fail "the package is built"
    finish
fi
check "the package file is named kt4820_${version}_${arch}.deb" test -f "$DEB"
check "the copy the package was built from is gone" test ! -e "$WORK/out/package"

# lintian: no error and no warning (the overrides in debian/ say why).
lintian --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1
status=$?
grep -v 'running with root privileges' "$WORK/lintian.log"
check "lintian: no error and no warning" test "$status" -eq 0

check "the control file names the version" test "$(dpkg-deb -f "$DEB" Version)" = "$version"
check "Depends come from the libraries linked (ncursesw, libserialport, cairo)" \
    bash -c "dpkg-deb -f '$DEB' Depends | grep -q libncursesw && dpkg-deb -f '$DEB' Depends | grep -q libserialport &&
             dpkg-deb -f '$DEB' Depends | grep -q libcairo"
check "the card's font is a dependency" bash -c "dpkg-deb -f '$DEB' Depends | grep -q fonts-dejavu-core"
check "libcurl, loaded by the first download rather than linked, is a dependency" \
    bash -c "dpkg-deb -f '$DEB' Depends | grep -q libcurl4"

# Its files, and nothing else (the directories aside).
expected="./usr/bin/kt4820
./usr/bin/kt4820-radio
./usr/share/bash-completion/completions/kt4820
./usr/share/bash-completion/completions/kt4820-radio
./usr/share/doc/kt4820/changelog.Debian.gz
./usr/share/doc/kt4820/changelog.gz
./usr/share/doc/kt4820/copyright
./usr/share/kt4820/Air_othr.INI
./usr/share/kt4820/Air_usa.INI
./usr/share/kt4820/Sample.RVX
./usr/share/man/man1/kt4820-radio.1.gz
./usr/share/man/man1/kt4820.1.gz
./usr/share/man/man5/kt4820.conf.5.gz"
files=$(dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ { print $6 }' | sort)
check "the package holds exactly its files" test "$files" = "$expected"
[ "$files" = "$expected" ] || diff <(echo "$expected") <(echo "$files")

ROOT="$WORK/root"
dpkg-deb -x "$DEB" "$ROOT"
DOC="$ROOT/usr/share/doc/kt4820"
check "copyright in the machine-readable format" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$DOC/copyright"

# One version: the CMake project's, everywhere.
check "kt4820 --version names it" test "$("$ROOT/usr/bin/kt4820" --version)" = "kt4820 $version"
for page in man1/kt4820.1 man1/kt4820-radio.1 man5/kt4820.conf.5; do
    check "the header of $page names it" \
        bash -c "zcat '$ROOT/usr/share/man/$page.gz' | head -1 | grep -q '^\.TH .* \"kt4820 $version\" '"
done
check "changelog.Debian's newest entry is it" \
    bash -c "zcat '$DOC/changelog.Debian.gz' | head -1 | grep -q '^kt4820 ($version) '"
check "debian/changelog's newest entry is it" \
    test "$(dpkg-parsechangelog -l "$SOURCE_DIR/debian/changelog" -S Version)" = "$version"
check "CHANGELOG.md's newest release is it, and the package's changelog is CHANGELOG.md" \
    bash -c "grep -m1 '^## ' '$SOURCE_DIR/CHANGELOG.md' | grep -q '^## $version ' &&
             zcat '$DOC/changelog.gz' | cmp -s - '$SOURCE_DIR/CHANGELOG.md'"
check "README's Install section names the package file" \
    grep -qF "./build/kt4820_${version}_amd64.deb" "$SOURCE_DIR/README.md"

# The unpacked program on its shipped images.
out=$("$ROOT/usr/bin/kt4820" --check "$ROOT/usr/share/kt4820/Air_usa.INI" 2>&1)
status=$?
check "--check of the shipped Air_usa.INI: no problem, exit 0" test "$status" -eq 0 -a -z "$out"
out=$("$ROOT/usr/bin/kt4820" --check "$ROOT/usr/share/kt4820/Air_othr.INI" 2>&1)
status=$?
check "--check of the shipped Air_othr.INI: no problem, exit 0" test "$status" -eq 0 -a -z "$out"
"$ROOT/usr/bin/kt4820" --show "$ROOT/usr/share/kt4820/Air_usa.INI" >"$WORK/show.txt" 2>&1
status=$?
check "--show: exit 0" test "$status" -eq 0
check "--show: the MEMORY table's frame" grep -q '^+\[MEMORY ch\]-' "$WORK/show.txt"
check "--show: channel 1 at 118.000 MHz, channel 50 inhibited" \
    bash -c "grep -q '^|  1 | 118.000 |' '$WORK/show.txt' && grep -q '^| 50 | INHIBIT |' '$WORK/show.txt'"
"$ROOT/usr/bin/kt4820" --show "$ROOT/usr/share/kt4820/Air_othr.INI" --table common >"$WORK/common.txt" 2>&1
check "--show of Air_othr.INI: its receive edges from 108.000 MHz" \
    grep -q '^| RxEDGE L|U \[MHz\]| \[108.000\]  | \[136.975\]  |' "$WORK/common.txt"

# Started through symbolic links elsewhere, as from /usr/local/bin: the
# radio holds the installed Air_usa.INI, and the program reads it.
mkdir -p "$WORK/links" "$WORK/locks"
ln -s "$ROOT/usr/bin/kt4820" "$WORK/links/kt4820"
ln -s "$ROOT/usr/bin/kt4820-radio" "$WORK/links/kt4820-radio"
RADIO="$WORK/links/kt4820-radio"
start_radio line --once
check "the radio started through a link finds its image" test -L "$WORK/line"
KT4820_LOCK_DIR="$WORK/locks" "$WORK/links/kt4820" --read "$WORK/read.RVX" --port "$WORK/line" --quiet
check "--read from that radio: exit 0" test "$?" -eq 0
check "... the radio's image is the shipped Air_usa.INI" \
    "$ROOT/usr/bin/kt4820" --diff "$ROOT/usr/share/kt4820/Air_usa.INI" "$WORK/read.RVX"
wait "${RADIO_PID[line]}"
check "... and the radio ends after that one transfer" test "$?" -eq 0

BIN="$WORK/links/kt4820"
start_program 80 24 "/OTHER"
expect_screen "NONAME.RVX"
check "the full screen through a link: no FILE ERROR" sh -c "! tmux -L $SOCKET capture-pane -p -t main | grep -q 'FILE ERROR'"
press C-c
expect_screen "EXIT=0"
rm "$ROOT/usr/share/kt4820/Air_usa.INI"
start_program 80 24
expect_screen "EXIT=1"
check "a missing image: FILE ERROR names the path tried under usr/share/kt4820" \
    bash -c "tmux -L $SOCKET capture-pane -p -J -t main | grep -qF 'FILE ERROR:$ROOT/usr/share/kt4820/Air_usa.INI'"

# Nothing left in the checkout or beside it.
for left in debian/kt4820 debian/.debhelper debian/files debian/tmp debian/debhelper-build-stamp \
    debian/kt4820.substvars obj-"$(dpkg-architecture -qDEB_HOST_GNU_TYPE)"; do
    check "nothing left in the checkout: $left" test ! -e "$SOURCE_DIR/$left"
done
check "nothing left beside the checkout" test "$(beside)" = "$beside_before"

finish
