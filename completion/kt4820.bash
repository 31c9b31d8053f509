# bash completion for kt4820: the modes, their options and the "/" switches;
# clone files (*.RVX, *.INI) for the modes' file arguments and what each
# option's value is (a channel list, a PDF file, a device or usb, one of its
# words, the usual services one after each comma).
#
# This file, as it stands in the source tree, is the template of the script:
# the build puts in the words of the modes and the options, and what
# completes each value, from the command line's own tables
# (src/KT4820/cli/Modes.cpp and Options.cpp), and installs the result.
_kt4820_files() { # _kt4820_files WORD PATTERN...: files matching a PATTERN, and directories
    local word=$1 pattern
    shift
    compopt -o filenames 2>/dev/null
    COMPREPLY=()
    for pattern in "$@"; do COMPREPLY+=($(compgen -f -X "!$pattern" -- "$word")); done
    COMPREPLY+=($(compgen -d -- "$word"))
}
_kt4820_devices() { # _kt4820_devices WORD: 1, 2, usb and the serial devices
    local devices=() d
    for d in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/cu.*; do
        [ -e "$d" ] && devices+=("$d")
    done
    COMPREPLY=($(compgen -W "1 2 usb ${devices[*]}" -- "$1"))
}
_kt4820_list() { # _kt4820_list WORD WORDS: one of WORDS after each comma
    local chosen=""
    [[ $1 == *,* ]] && chosen=${1%,*},
    COMPREPLY=($(compgen -P "$chosen" -W "$2" -- "${1##*,}"))
    compopt -o nospace 2>/dev/null
}
_kt4820_given() { # _kt4820_given OPTION: the option is on the line
    [[ " ${COMP_WORDS[*]} " == *" $1 "* ]]
}
_kt4820() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        # @VALUES@: a branch for each option's value, put in by the build
    esac
    case $cur in
        --*)
            COMPREPLY=($(compgen -W "@WORDS@" -- "$cur"))
            return ;;
        /[A-Za-z]*)
            if [[ $cur != */*/* ]]; then
                COMPREPLY=($(compgen -W "/V30 /V40 /EXPERT /USA /OTHER" -- "$cur"))
                [ ${#COMPREPLY[@]} -gt 0 ] && return
            fi ;;
    esac
    _kt4820_files "$cur" '*.[RrIi][VvNn][XxIi]'
}
complete -F _kt4820 kt4820
