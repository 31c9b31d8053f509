# bash completion for kt4820-radio, the simulated radio: its options, clone
# files (*.RVX, *.INI) after --image and --store, the usual line rates after
# --baud, and the faults after --fault (those that take a number with the
# "=" typed, for the number to follow). The words after --demo go to kt4820
# and complete as kt4820's own, when its completion is loaded. A test keeps
# the options and the faults the same as those kt4820-radio --help lists.
_kt4820_radio() {
    local cur prev i
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    for ((i = 1; i < COMP_CWORD; i++)); do
        [[ ${COMP_WORDS[i]} == --demo ]] || continue
        if declare -F _kt4820 >/dev/null; then
            COMP_WORDS=(kt4820 "${COMP_WORDS[@]:i+1}")
            COMP_CWORD=$((COMP_CWORD - i))
            _kt4820
        else
            COMPREPLY=()
        fi
        return
    done
    case $prev in
        --image | --store)
            # One name a line, so that a name with blanks stays one.
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -X '!*.[RrIi][VvNn][XxIi]' -- "$cur"; compgen -d -- "$cur")
            return ;;
        --link)
            compopt -o filenames 2>/dev/null
            mapfile -t COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        --baud)
            COMPREPLY=($(compgen -W "1200 2400 4800 9600 19200" -- "$cur"))
            return ;;
        --gap)
            COMPREPLY=()
            return ;;
        --fault)
            COMPREPLY=($(compgen -W "silent no-echo bad-checksum= out-of-order= wrong-length=
                lower-case early-end= split= together noise drop= stall= bad-echo= bad-digit=
                bad-store=" -- "$cur"))
            [[ ${COMPREPLY[0]-} == *= ]] && compopt -o nospace 2>/dev/null
            return ;;
    esac
    COMPREPLY=($(compgen -W "--image --store --link --pace --baud --gap --once --quiet --fault
        --demo --help" -- "$cur"))
}
complete -F _kt4820_radio kt4820-radio
