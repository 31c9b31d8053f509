#!/bin/sh
# Builds the binary Debian package from this checkout:
#
#   scripts/package.sh [--nocheck] [--lintian] OUT
#
# leaves OUT/kt4820_VERSION_ARCH.deb (with the debug symbols' package, the
# .buildinfo and the .changes). dpkg-buildpackage writes into the source tree
# and its results beside it, so it runs on a copy of the checkout under
# OUT/package/, which is removed once the build succeeded; the checkout and
# the directory above it are left as they were. --nocheck skips the unit and
# screen tests of the build, --lintian runs lintian on the package and fails
# on any error or warning. JOBS sets the build's parallel jobs (all
# processors when unset).
set -eu

nocheck=
lintian=
while [ $# -gt 1 ]; do
    case $1 in
        --nocheck) nocheck=1 ;;
        --lintian) lintian=1 ;;
        *) break ;;
    esac
    shift
done
if [ $# -ne 1 ] || [ -z "$1" ] || [ "${1#-}" != "$1" ]; then
    echo "usage: scripts/package.sh [--nocheck] [--lintian] OUT" >&2
    exit 2
fi
source_dir=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
out=$(cd "$1" && pwd)

for tool in dpkg-buildpackage dpkg-parsechangelog dh ${lintian:+lintian}; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "package: $tool is missing (scripts/setup.sh installs it on Debian and Ubuntu)" >&2
        exit 1
    fi
done

# The version has one source, the CMake project; debian/changelog must have
# an entry for it.
version=$(sed -n 's/^project(kt4820 VERSION \([^ )]*\).*/\1/p' "$source_dir/CMakeLists.txt")
debian_version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
if [ -z "$version" ] || [ "$version" != "$debian_version" ]; then
    echo "package: CMakeLists.txt says version '$version' but debian/changelog '$debian_version';" >&2
    echo "package: add an entry for $version to debian/changelog first (dch -v $version)" >&2
    exit 1
fi

work="$out/package"
tree="$work/kt4820-$version"
rm -rf "$work"
mkdir -p "$tree"

# The copy: what git would commit (tracked files as they are now, and new
# files it does not ignore), so no build directory comes along; outside a
# git checkout, everything but the build directories.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
        xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done; true' sh |
        tar --null -T - -cf -) | tar -C "$tree" -xf -
else
    (cd "$source_dir" && tar --exclude=./build --exclude='./build-*' --exclude=./.git -cf - .) |
        tar -C "$tree" -xf -
fi

options="parallel=${JOBS:-$(nproc 2>/dev/null || echo 2)}"
profiles=
if [ -n "$nocheck" ]; then
    options="$options nocheck"
    profiles=-Pnocheck
fi
echo "package: building kt4820 $version in $tree"
if ! (cd "$tree" && DEB_BUILD_OPTIONS="$options" dpkg-buildpackage -b -us -uc $profiles); then
    echo "package: the build failed; its tree is left in $tree" >&2
    exit 1
fi

arch=$(dpkg-architecture -qDEB_HOST_ARCH)
deb="kt4820_${version}_${arch}.deb"
for f in "$work"/*.deb "$work"/*.ddeb "$work"/*.buildinfo "$work"/*.changes; do
    [ -e "$f" ] && mv -f "$f" "$out/"
done
rm -rf "$work"
if [ ! -f "$out/$deb" ]; then
    echo "package: the build made no $deb" >&2
    exit 1
fi
echo "package: $out/$deb"

if [ -n "$lintian" ]; then
    lintian --fail-on error,warning "$out/$deb"
    echo "package: lintian found no error and no warning"
fi
