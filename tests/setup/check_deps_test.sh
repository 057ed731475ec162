#!/bin/sh
# tools/check-deps on a machine that lacks packages, played by stand-ins on
# PATH: dpkg has every package installed but those of a list of missing ones,
# apt-get records what it is asked and as whom (and takes what it installs off
# that list), id -u says who
# we are, sudo -n runs its command as root or refuses for want of a password.
# Nothing on the machine is asked or changed.
#
# check_deps_test.sh SOURCE-DIR WORK-DIR
set -eu
check_deps=$1/tools/check-deps
work=$2
stand_ins=$work/bin
rm -rf "$work"
mkdir -p "$stand_ins"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

cat >"$stand_ins/dpkg" <<'EOF'
#!/bin/sh
[ "$1" = -s ] && ! grep -qx "$2" "$STAND_IN/missing" || {
    echo "dpkg-query: package '$2' is not installed" >&2
    exit 1
}
printf 'Package: %s\nStatus: install ok installed\n' "$2"
EOF
cat >"$stand_ins/apt-get" <<'EOF'
#!/bin/sh
echo "uid $STAND_IN_UID frontend ${DEBIAN_FRONTEND:-none}: apt-get $*" >>"$STAND_IN/log"
[ "$STAND_IN_UID" = 0 ] || { echo "E: permission denied" >&2; exit 100; }
[ "$1" = install ] || exit 0
[ -z "${STAND_IN_FAILS:-}" ] || { echo "E: unable to locate package" >&2; exit 100; }
shift
for word in "$@"; do
    grep -vx -e "$word" "$STAND_IN/missing" >"$STAND_IN/left" || true
    mv "$STAND_IN/left" "$STAND_IN/missing"
done
EOF
cat >"$stand_ins/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && echo "$STAND_IN_UID"
EOF
cat >"$stand_ins/sudo" <<'EOF'
#!/bin/sh
echo "sudo $*" >>"$STAND_IN/log"
[ "$1" = -n ] && [ -n "${STAND_IN_SUDO:-}" ] || { echo "sudo: a password is required" >&2; exit 1; }
shift
STAND_IN_UID=0 exec "$@"
EOF
chmod +x "$stand_ins"/*

# run NAME UID SUDO FAILS TARGET MISSING...: check-deps TARGET with every
# package installed but MISSING, as UID, sudo -n allowed when SUDO
# is "yes", apt-get install failing when FAILS is "yes".
run() {
    name=$1 uid=$2 sudo=$3 fails=$4 target=$5
    shift 5
    case_dir=$work/$name
    mkdir -p "$case_dir"
    : >"$case_dir/log"
    printf '%s\n' "$@" >"$case_dir/missing"
    status=0
    STAND_IN=$case_dir STAND_IN_UID=$uid STAND_IN_SUDO=$([ "$sudo" = yes ] && echo 1 || true) \
        STAND_IN_FAILS=$([ "$fails" = yes ] && echo 1 || true) PATH="$stand_ins:$PATH" \
        env -u DEBIAN_FRONTEND \
        sh "$check_deps" "$target" >"$case_dir/out" 2>"$case_dir/err" || status=$?
}

expect() { # file expected-text
    [ "$(cat "$case_dir/$1")" = "$2" ] ||
        fail "$name: $1 is
$(cat "$case_dir/$1")
not
$2"
}

# Root: says what it installs, updates once, installs exactly the missing ones.
run root 0 no no check tmux libgtest-dev
[ $status -eq 0 ] || fail "root: exit status $status; $(cat "$case_dir/err")"
expect out "vfedit: make check installs the Debian packages it needs: libgtest-dev tmux"
expect log "uid 0 frontend none: apt-get update -qq
uid 0 frontend noninteractive: apt-get install -y -qq libgtest-dev tmux"
expect err ""

# A user whom sudo -n lets in: the same through sudo -n.
run sudo 1000 yes no build cmake
[ $status -eq 0 ] || fail "sudo: exit status $status; $(cat "$case_dir/err")"
expect out "vfedit: make build installs the Debian packages it needs: cmake"
expect log "sudo -n true
sudo -n apt-get update -qq
uid 0 frontend none: apt-get update -qq
sudo -n env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq cmake
uid 0 frontend noninteractive: apt-get install -y -qq cmake"

# A user whom sudo asks for a password: nothing installed, the one command.
run user 1000 no no check lintian jlha-utils
[ $status -eq 1 ] || fail "user: exit status $status"
expect out ""
expect log "sudo -n true"
expect err "vfedit: make check needs Debian packages that are not installed: jlha-utils lintian
Install them with:
    sudo apt-get update && sudo apt-get install -y jlha-utils lintian"

# Root whose install fails: apt-get's own word, then the command without
# sudo, and exit status 1.
run failing 0 no yes fuzz clang
[ $status -eq 1 ] || fail "failing: exit status $status"
expect out "vfedit: make fuzz installs the Debian packages it needs: clang"
expect err "E: unable to locate package
vfedit: make fuzz needs Debian packages that are not installed: clang
Install them with:
    apt-get update && apt-get install -y clang"

# Nothing missing: nothing said, nothing asked of apt-get or sudo.
for target in build check deb bench fuzz; do
    run "complete-$target" 1000 no no "$target"
    [ $status -eq 0 ] || fail "$name: exit status $status; $(cat "$case_dir/err")"
    expect out ""
    expect err ""
    expect log ""
done
echo "passed"
