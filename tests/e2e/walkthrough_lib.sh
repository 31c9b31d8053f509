# Helpers for the walk-through tests: the README's first use, step by step,
# one key at a time, as a user who watches the screen types: every key waits
# for the screen to show its result before the next one.
#
#   terminal TERM LOCALE             # the terminal and locale of the next start_program
#   key KEY TEXT [SECONDS]           # press KEY, wait until the pane shows TEXT
#   key_gone KEY TEXT [SECONDS]      # press KEY, wait until TEXT is gone
#   key_at KEY ROW [TEXT]            # press KEY, wait until the highlight is on ROW (on TEXT)
#   type_seen TEXT FORMAT            # type TEXT, each key seen as printf FORMAT of what is typed so far
#   frame TEXT                       # TEXT with the frame glyphs of the terminal ("║ 1 │" or "| 1 |")

# terminal TERM LOCALE: the box glyphs show only in a UTF-8 locale on a
# terminal with colours; elsewhere the frames are drawn with + - |.
terminal() {
    TERM_TYPE=$1 LANG=$2 LC_ALL=$2
    if [ "$1" = vt100 ] || [ "$2" = C ]; then GLYPHS=plain; else GLYPHS=box; fi
    WHERE="$1, $2"
}

# frame TEXT: ║ and │ as the terminal shows them.
frame() {
    if [ "$GLYPHS" = plain ]; then
        printf '%s' "$1" | sed 's/║/|/g; s/│/|/g; s/═/-/g; s/╔/+/g; s/╗/+/g; s/╚/+/g; s/╝/+/g
            s/╠/+/g; s/╣/+/g; s/╤/+/g; s/╧/+/g; s/╪/+/g; s/╬/+/g; s/╩/+/g; s/╦/+/g'
    else
        printf '%s' "$1"
    fi
}

send() { tmx send-keys -t main "$1"; }

key() { # key KEY TEXT [SECONDS]
    send "$1"
    wait_for "$2" "${3:-3}" || fail "$WHERE: after $1 the screen does not show '$2'"
}

key_gone() { # key_gone KEY TEXT [SECONDS]
    send "$1"
    wait_gone "$2" "${3:-3}" || fail "$WHERE: after $1 the screen still shows '$2'"
}

# The highlighted cell (black on white, or reverse video on a monochrome
# terminal) as ROW:TEXT, for each row above the status line that has one.
highlights() {
    tmx capture-pane -p -e -t main | sed '$d' |
        perl -ne 'print "$.:$1\n" if /\e\[(?:[0-9;]*;)?(?:7|47)(?:;[0-9;]*)?m([^\e]*)/'
}

key_at() { # key_at KEY ROW [TEXT]: the highlight on ROW (on the cell TEXT)
    local i want="$2:${3:-}"
    send "$1"
    for ((i = 0; i < 60; i++)); do
        if highlights | grep -q -F -x -- "$want" || { [ -z "${3:-}" ] && highlights | grep -q "^$2:"; }; then
            return 0
        fi
        sleep 0.05
    done
    fail "$WHERE: after $1 the highlight is not on row $2 ${3:+($3)}: $(highlights | tr '\n' ' ')"
}

type_seen() { # type_seen TEXT FORMAT
    local text=$1 format=$2 i
    for ((i = 0; i < ${#text}; i++)); do
        tmx send-keys -t main -l "${text:i:1}"
        # shellcheck disable=SC2059
        wait_for "$(printf "$format" "${text:0:i+1}")" 3 ||
            fail "$WHERE: typing '${text:0:i+1}' does not show"
    done
}
