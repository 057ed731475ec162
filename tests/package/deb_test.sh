#!/bin/sh
# The Debian package of `make deb`, tested without touching the machine's
# packages: built the Debian way (dpkg-buildpackage through make deb) twice,
# into two trees, and the two .deb files compared byte for byte; lintian
# --pedantic on the .deb, the .dsc and the .changes reports nothing but the
# overrides; the metadata and contents read with dpkg-deb, unpacked with
# dpkg-deb -x, the hardening of Debian's build flags seen in the unpacked
# programs with readelf, every library they need owned by a package the
# .deb depends on, the unpacked sample-board tool writing a board that the
# unpacked binary checks, and that binary run on the sample board in tmux by
# the e2e tests (nothing is installed or downloaded by the test itself). The
# install rules of make install are checked with DESTDIR and a prefix on
# the build tree that runs this test. Exit 77 (skipped) without the Debian
# tools, which make check installs.
#
# deb_test.sh SOURCE-DIR WORK-DIR E2E-TEST-BINARY BUILD-DIR
set -eu
source_dir=$1
work=$2
e2e=$3
build_dir=$4

for tool in dpkg-deb:dpkg dpkg-buildpackage:dpkg-dev dh:debhelper file:file \
    readelf:binutils lintian:lintian; do
    if ! command -v "${tool%%:*}" >/dev/null 2>&1; then
        echo "skipped: ${tool%%:*} is missing (Debian package ${tool#*:})"
        exit 77
    fi
done

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

rm -rf "$work"
mkdir -p "$work"
# Each a make of its own, not a part of the one that may run this test; the
# two at once, each with two jobs.
make_deb() {
    env -u MAKEFLAGS -u MAKELEVEL -u MFLAGS make --no-print-directory -C "$source_dir" deb \
        DEBBUILD="$work/$1" JOBS=2 >"$work/$1.log" 2>&1
}
make_deb one & first=$!
make_deb two & second=$!
wait $first || { cat "$work/one.log"; fail "make deb could not build the package"; }
wait $second || { cat "$work/two.log"; fail "make deb could not build the package again"; }
build=$work/one
deb=$(ls "$build"/vfedit_*_*.deb)
[ "$(tail -1 "$work/one.log")" = "$deb" ] || { cat "$work/one.log"; fail "make deb does not name $deb last"; }
echo "package: $deb"
cmp "$deb" "$work/two/${deb##*/}" || fail "two builds of one tree give different packages"
dsc=$(ls "$build"/vfedit_*.dsc)
changes=$(ls "$build"/vfedit_*_*.changes)
[ -f "$build/$(basename "$dsc" .dsc).tar.xz" ] || fail "no source tarball beside $dsc"

# Metadata.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vfedit ] || fail "Package is '$(field Package)'"
version=$(sed -n 's/^project(vfedit VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)" = "$version" ] ||
    fail "debian/changelog's last version is not the program's, $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is '$(field Architecture)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | head -1 | grep -q "Vantorix v1.40" || fail "Description: $(field Description)"
depends=$(field Depends)
# Whether Depends names the package (versions and alternatives aside).
depends_on() { echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -Fxq "$1"; }
# libarchive's runtime is libarchive13t64 from Debian 13 on.
for package in libc6 libncursesw6 libtinfo6 libstdc++6 libarchive13 libseccomp2; do
    depends_on "$package" || depends_on "${package}t64" || fail "Depends lacks $package: $depends"
done
# The Unarchiver only recommended: without it ARJ, ARC and ZOO go undescribed.
! depends_on unar || fail "Depends names unar: $depends"
[ "$(field Recommends)" = unar ] || fail "Recommends is '$(field Recommends)', not unar"

# Contents: the program, its man page, its documents compressed but for the
# copyright, and lintian's override, under /usr, nothing elsewhere.
contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
for path in ./usr/bin/vfedit ./usr/libexec/vfedit/vfedit-describe ./usr/libexec/vfedit/mkboard \
    ./usr/share/man/man1/vfedit.1.gz ./usr/share/doc/vfedit/copyright \
    ./usr/share/doc/vfedit/changelog.gz ./usr/share/doc/vfedit/README.md.gz \
    ./usr/share/lintian/overrides/vfedit ./usr/share/bash-completion/completions/vfedit \
    ./usr/share/vfedit/GNUstep.conf; do
    echo "$contents" | grep -qx "$path" || fail "$path is not in the package"
done
outside=$(echo "$contents" | grep -v '^\./usr/' | grep -vx '\./' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"

unpacked=$work/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked"
binary=$unpacked/usr/bin/vfedit
[ -x "$binary" ] || fail "no executable vfedit unpacked"
gzip -dc "$unpacked/usr/share/man/man1/vfedit.1.gz" | grep -q '^\.TH VFEDIT 1' ||
    fail "the man page does not unpack"
top=$(gzip -dc "$unpacked/usr/share/doc/vfedit/changelog.gz" | head -1)
[ "$top" = "vfedit ($version) unstable; urgency=medium" ] ||
    fail "the changelog's last entry is '$top', not version $version"

gzip -dc "$unpacked/usr/share/doc/vfedit/README.md.gz" | cmp -s - "$source_dir/README.md" ||
    fail "the README in the package is not the README"
# The licence, in Debian's machine-readable form.
copyright=$unpacked/usr/share/doc/vfedit/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in Debian's machine-readable format"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no MIT (Expat) licence"
grep -qx 'Copyright: 2026 The vfedit developers <vfedit-dev@example.org>' "$copyright" ||
    fail "the copyright file does not name the copyright holder"
# The notices of the code compiled in from headers, which their licences
# ask to travel with the binary, and each program the package holds.
for notice in 'Yann Collet (xxHash' 'Niels Lohmann (JSON for Modern C++' 'License: BSD-2-Clause' \
    'License: Expat and BSD-2-Clause' /usr/bin/vfedit /usr/libexec/vfedit/vfedit-describe \
    /usr/libexec/vfedit/mkboard; do
    grep -qF "$notice" "$copyright" || fail "the copyright file lacks '$notice'"
done
cmp -s "$copyright" "$source_dir/debian/copyright" || fail "the copyright file is not debian/copyright"

# Debian's build flags, seen in both programs, the editor and its
# description reader: bound at start with read-only relocations,
# position-independent, fortified functions and the stack protector called,
# no compiler notes.
reader=$unpacked/usr/libexec/vfedit/vfedit-describe
[ -x "$reader" ] || fail "no executable vfedit-describe unpacked"
mkboard=$unpacked/usr/libexec/vfedit/mkboard
for program in "$binary" "$reader" "$mkboard"; do
    name=${program##*/}
    readelf -d "$program" | grep -q '(FLAGS).*BIND_NOW' || fail "$name is not linked with -z now"
    readelf -lW "$program" | grep -q GNU_RELRO || fail "$name has no read-only relocations"
    readelf -h "$program" | grep -q 'Type:.*DYN' || fail "$name is not position-independent"
    symbols=$(readelf --dyn-syms -W "$program")
    echo "$symbols" | grep -Eq '__(f|sn|vsn|)printf_chk' || fail "no fortified function in $name"
    echo "$symbols" | grep -q __stack_chk_fail || fail "$name has no stack protector"
    ! readelf -S -W "$program" | grep -q ' \.comment ' || fail "$name keeps its .comment section"
done

# Debian's own checks of the package, its source and the upload, the
# pedantic ones too: nothing but the overrides, each given with its reason
# (lintian's note on running as root aside).
lintian --pedantic --display-info --show-overrides "$deb" "$dsc" "$changes" \
    >"$work/lintian.log" 2>"$work/lintian.err" ||
    { cat "$work/lintian.log" "$work/lintian.err"; fail "lintian failed"; }
[ "$(grep -v '^N: ' "$work/lintian.log")" = \
    "O: vfedit: spelling-error-in-binary Existance Existence [usr/bin/vfedit]" ] ||
    { cat "$work/lintian.log"; fail "lintian reports more than the overrides"; }
grep -q "^N: .*the board's own text" "$work/lintian.log" ||
    { cat "$work/lintian.log"; fail "the override gives no reason"; }

# Each library the binary asks for belongs to a package it depends on, so a
# fresh machine with only those packages can run it; the libraries those load
# in turn (libarchive's compressors) come with their packages' own Depends.
for program in "$binary" "$reader" "$mkboard"; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]$/\1/p')
    [ -n "$needed" ] || fail "readelf finds no library $program needs"
    for name in $needed; do
        lib=$(ldd "$program" | awk -v name="$name" '$1 == name && $2 == "=>" {print $3}')
        [ -n "$lib" ] || fail "$name is not found on this machine"
        owner=$(dpkg -S "$lib" 2>/dev/null || dpkg -S "$(readlink -f "$lib")" 2>/dev/null || true)
        owner=${owner%%:*}
        [ -n "$owner" ] || fail "$lib belongs to no package"
        depends_on "$owner" || fail "$lib is in $owner, not in Depends: $depends"
    done
done

# The unpacked reader gives the DIZ of an archive handed to it as descriptor 3.
printf 'From the package\r\n' >"$work/FILE_ID.DIZ"
rm -f "$work/upload.zip"
(cd "$work" && zip -q upload.zip FILE_ID.DIZ) || fail "zip could not write the reader's archive"
[ "$("$reader" 65536 4096 3<"$work/upload.zip")" = "$(printf 'From the package\r')" ] ||
    fail "the unpacked reader does not read a ZIP's DIZ"
# And of an ARC, through lsar and unar, given the GNUstep configuration it
# finds in ../../share/vfedit/ from it.
rm -f "$work/UPLOAD.ARC"
(cd "$work" && arc a UPLOAD.ARC FILE_ID.DIZ >/dev/null) || fail "arc could not write the reader's archive"
[ "$("$reader" 65536 4096 3<"$work/UPLOAD.ARC")" = "$(printf 'From the package\r')" ] ||
    fail "the unpacked reader does not read an ARC's DIZ"

# The unpacked program on the sample board, in a real terminal; F2 finds its
# reader in ../libexec/vfedit/ from it.
VFEDIT_BINARY=$binary "$e2e" \
    --gtest_filter='ConferenceMenuE2E.ChoosingAConferenceOfTheSampleBoardOpensItsAreaList:TermAndLocale/TerminalsE2E.*/xterm_256color_Utf8:OfflineFilesE2E.F2AndPgDnForEachTaggedFileStoreTheDescriptionsTheFilesCarry' \
    >"$work/e2e.log" 2>&1 || { cat "$work/e2e.log"; fail "the unpacked vfedit failed in tmux"; }
grep -q '\[  PASSED  \] 3 tests' "$work/e2e.log" || { cat "$work/e2e.log"; fail "the e2e tests did not run"; }

# The unpacked sample-board tool writes the demo board, which the unpacked
# program, started elsewhere, reads as the README's package section shows.
"$mkboard" "$work/demo-board" >/dev/null || fail "the unpacked mkboard wrote no board"
status=0
(cd / && "$binary" -C "$work/demo-board" check >"$work/check.txt" 2>&1) || status=$?
[ $status -eq 1 ] && grep -q '^Summary: 3 conferences, 25 areas' "$work/check.txt" ||
    { cat "$work/check.txt"; fail "vfedit check on the mkboard board: exit $status"; }

# The completion, loaded into bash as bash-completion loads it.
completion=$unpacked/usr/share/bash-completion/completions/vfedit
[ "$(bash -c ". '$completion' && complete -p vfedit")" = "complete -F _vfedit vfedit" ] ||
    fail "the completion does not complete vfedit"

# make install's rules: PREFIX and DESTDIR, the programs, the man page and
# the completion.
staged=$work/staged
rm -rf "$staged"
DESTDIR=$staged cmake --install "$build_dir" --prefix /opt/vfedit >/dev/null
for path in bin/vfedit libexec/vfedit/vfedit-describe libexec/vfedit/mkboard \
    share/man/man1/vfedit.1.gz share/bash-completion/completions/vfedit share/vfedit/GNUstep.conf; do
    [ -f "$staged/opt/vfedit/$path" ] || fail "make install put no $path under DESTDIR and the prefix"
done
echo "passed"
