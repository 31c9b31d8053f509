#!/usr/bin/env bash
# Saves never follow a link that another user put in a shared directory (a
# world-writable sticky one, as /tmp is): every mode that saves, the link
# trace and the full screen refuse it in words and leave what it points to
# as it was, as the kernel's fs.protected_symlinks would; a link of this
# user's or of the directory's owner is followed. A name that exists as a
# link that leads nowhere is an existing file for --read. As root and as an
# unprivileged user, with fs.protected_symlinks 0 and 1 where it may be set.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/clone_lib.sh"

if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "SKIP: the links of another user need root and setpriv to be made; nothing was tried"
    exit 0
fi
chmod 755 "$WORK"
SHARED="$WORK/shared"         # as /tmp: everyone writes, the sticky bit
THEIRS="$WORK/daemons-shared" # a shared directory that daemon owns
ROOTONLY="$WORK/rootonly"     # only root may write here
NOBODYS="$WORK/nobodys"       # only nobody may write here
mkdir -m 1777 "$SHARED" "$THEIRS"
chown daemon "$THEIRS"
mkdir -m 755 "$ROOTONLY" "$NOBODYS"
chown nobody "$NOBODYS"
cp "$BUILD/Air_usa.INI" "$WORK/plan.RVX"
chmod 644 "$WORK/plan.RVX"
printf 'channel,frequency,comment\r\n2,121.500,TWR-ONE\r\n' >"$WORK/list.csv"
chmod 644 "$WORK/list.csv"

as() { # as USER COMMAND...: the command as that user, in no group of root's
    local user=$1
    shift
    setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups -- "$@"
}
# plant USER LINK TARGET: USER's symbolic link LINK to TARGET.
plant() { rm -f "$2" && as "$1" ln -s "$3" "$2"; }
secret() { # secret FILE OWNER: a file of OWNER's that only OWNER may read
    printf 'secret\n' >"$1"
    chown "$2" "$1"
    chmod 600 "$1"
}
intact() { [ "$(cat "$1")" = secret ]; }
refused_words() { err_has "$1 is a link owned by another user in a shared directory: not followed"; }

start_radio r0 --image "$IMAGE_A"

# Every mode that saves, as USER, through LINK (planted by PLANTER) to a
# file only USER may write: refused in words, the file as it was.
saves_refused() { # saves_refused LABEL USER PLANTER TARGETDIR
    local label=$1 user=$2 planter=$3 dir=$4 link
    secret "$dir/victim" "$user"
    for mode in export import sort card; do
        link="$SHARED/out-$mode"
        # A card's name without an extension gets .pdf: the link has it.
        [ "$mode" = card ] && link="$link.pdf"
        plant "$planter" "$link" "$dir/victim"
        case $mode in
            export) run_as "$user" --export "$WORK/plan.RVX" --output "$link" ;;
            import) run_as "$user" --import "$WORK/list.csv" --into "$WORK/plan.RVX" --output "$link" ;;
            sort) run_as "$user" --sort frequency "$WORK/plan.RVX" --output "$link" ;;
            card) run_as "$user" --card "$WORK/plan.RVX" --output "$link" ;;
        esac
        check "$label --$mode --output: refused (exit 1)" rc_is 1
        check "$label --$mode --output: said in words" refused_words "$link"
        check "$label --$mode --output: the file it points to as it was" intact "$dir/victim"
    done
}
run_as() { # run_as USER ARGS...: run, as USER
    local user=$1
    shift
    if [ "$user" = root ]; then run "$@"; else
        as "$user" "$BIN" "$@" >"$WORK/out" 2>"$WORK/err"
        echo $? >"$WORK/rc"
    fi
}

# The links a save may follow: this user's own, and the directory owner's.
saves_followed() { # saves_followed LABEL USER DIR (one USER may write)
    local label=$1 user=$2 target="$3/followed.csv"
    rm -f "$target"
    plant "$user" "$SHARED/mine.csv" "$target"
    run_as "$user" --export "$WORK/plan.RVX" --output "$SHARED/mine.csv"
    check "$label: its own link in a shared directory is followed" \
        sh -c "[ \$(cat '$WORK/rc') = 0 ] && grep -q '^channel,' '$target'"
    rm -f "$target"
    plant daemon "$THEIRS/owners.csv" "$target"
    run_as "$user" --export "$WORK/plan.RVX" --output "$THEIRS/owners.csv"
    check "$label: the directory owner's link is followed" \
        sh -c "[ \$(cat '$WORK/rc') = 0 ] && grep -q '^channel,' '$target'"
}

# The modes that talk to the radio, as root: --read --force, --read without
# it onto a link that leads nowhere, the fleet's --read DIR, --report, the
# link trace.
radio_saves() { # radio_saves LABEL
    local label=$1 link="$SHARED/radio.RVX"
    secret "$ROOTONLY/victim" root
    plant nobody "$link" "$ROOTONLY/victim"
    run --read "$link" --port "$WORK/r0" --force --quiet
    check "$label --read --force: refused (exit 1)" rc_is 1
    check "$label --read --force: said in words" refused_words "$link"
    check "$label --read --force: the file as it was" intact "$ROOTONLY/victim"

    plant nobody "$link" "$ROOTONLY/new.RVX"
    run --read "$link" --port "$WORK/r0" --quiet
    check "$label --read onto a link that leads nowhere: refused" rc_is 1
    check "$label ... as an existing file" err_has "$link exists: nothing read (--force replaces it)"
    check "$label ... and nothing made where it points" test ! -e "$ROOTONLY/new.RVX"
    run --read "$link" --port "$WORK/r0" --quiet --force
    check "$label ... with --force: refused in words" refused_words "$link"
    check "$label ... and still nothing made" test ! -e "$ROOTONLY/new.RVX"

    local into="$SHARED/fleet"
    rm -rf "$into" && mkdir -m 1777 "$into"
    plant nobody "$into/r0.RVX" "$ROOTONLY/r0.RVX"
    run --read "$into" --port "$WORK/r0" --port "$WORK/r0b" --quiet
    check "$label fleet --read DIR onto a link that leads nowhere: said" \
        err_has "$into/r0.RVX exists: nothing"
    check "$label ... and nothing made where it points" test ! -e "$ROOTONLY/r0.RVX"
    run --read "$into" --port "$WORK/r0" --port "$WORK/r0b" --quiet --force
    check "$label ... with --force: refused in words" refused_words "$into/r0.RVX"
    check "$label ... and still nothing made" test ! -e "$ROOTONLY/r0.RVX"

    plant nobody "$SHARED/report.csv" "$ROOTONLY/victim"
    run --write "$WORK/plan.RVX" --port "$WORK/r0" --port "$WORK/r0b" --quiet \
        --report "$SHARED/report.csv"
    check "$label --report: refused in words" refused_words "$SHARED/report.csv"
    check "$label --report: the file as it was" intact "$ROOTONLY/victim"

    plant nobody "$SHARED/trace" "$ROOTONLY/victim"
    rm -f "$WORK/read.RVX"
    KT4820_TRACE="$SHARED/trace" run --read "$WORK/read.RVX" --port "$WORK/r0" --quiet
    check "$label link trace: the read goes on" rc_is 0
    check "$label link trace: no trace, said in words" \
        err_has "No link trace, $SHARED/trace is a link owned by another user in a shared directory: not followed"
    check "$label link trace: the file as it was" intact "$ROOTONLY/victim"
}

# The full screen: Save and the CSV export through another user's link.
screen_saves() { # screen_saves LABEL
    local label=$1 name
    secret "$ROOTONLY/victim" root
    for name in screen.RVX screen.CSV; do
        plant nobody "$SHARED/$name" "$ROOTONLY/victim"
        start_program 80 24 "plan.RVX"
        expect_screen "plan.RVX"
        step Escape "TOP MENU" && step f "│ Save" && step s "FILE:"
        press C-a C-k
        type_text "shared/$name"
        check "$label Save as $name: the name typed" wait_for "shared/$name"
        step Enter "Replace shared/$name? (Y/N)"
        press y
        check "$label Save as $name: refused" wait_for "ERROR: Path/File access error"
        check "$label Save as $name: said in words" \
            wait_for "shared/$name is a link owned by another user in a shared directory: not"
        check "$label Save as $name: the file as it was" intact "$ROOTONLY/victim"
        press x
        press Escape f q
        check "$label Save as $name: the program ends" wait_for "EXIT=0"
    done
}

# r0b: a second radio for the modes of several radios.
start_radio r0b --image "$IMAGE_A"

SYSCTL=/proc/sys/fs/protected_symlinks
before=$(cat "$SYSCTL" 2>/dev/null)
restore() { [ -n "$before" ] && echo "$before" >"$SYSCTL" 2>/dev/null; }
at_exit restore
for setting in 0 1; do
    if [ "$(cat "$SYSCTL" 2>/dev/null)" != "$setting" ] && ! echo "$setting" >"$SYSCTL" 2>/dev/null; then
        echo "SKIP: fs.protected_symlinks cannot be set to $setting here: those cases not run"
        continue
    fi
    label="[protected_symlinks=$setting] root"
    saves_refused "$label" root nobody "$ROOTONLY"
    saves_followed "$label" root "$ROOTONLY"
    radio_saves "$label"
    label="[protected_symlinks=$setting] nobody"
    saves_refused "$label" nobody daemon "$NOBODYS"
    saves_followed "$label" nobody "$NOBODYS"
done
restore
screen_saves "[protected_symlinks=$before] root"
finish
