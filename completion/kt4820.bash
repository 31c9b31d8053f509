# bash completion for kt4820: the modes, their options and the "/" switches;
# clone files (*.RVX, *.INI) for the modes' file arguments, channel lists
# (*.csv) after --import, --output, --report and --list, PDF files after
# --output of --card, devices (and usb) for --port, the orders after --sort,
# the papers after --paper and the usual services after --service (one after
# each comma), update after --airports; nothing after --plan (airport idents)
# and --corridor.
_kt4820_files() { # _kt4820_files WORD PATTERN...: files matching a PATTERN, and directories
    local word=$1 pattern
    shift
    compopt -o filenames 2>/dev/null
    COMPREPLY=()
    for pattern in "$@"; do COMPREPLY+=($(compgen -f -X "!$pattern" -- "$word")); done
    COMPREPLY+=($(compgen -d -- "$word"))
}
_kt4820() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --port)
            local devices=() d
            for d in /dev/serial/by-id/* /dev/ttyUSB* /dev/ttyACM* /dev/ttyS* /dev/cu.*; do
                [ -e "$d" ] && devices+=("$d")
            done
            COMPREPLY=($(compgen -W "1 2 usb ${devices[*]}" -- "$cur"))
            return ;;
        --report|--list)
            _kt4820_files "$cur" '*.[Cc][Ss][Vv]'
            return ;;
        --table)
            COMPREPLY=($(compgen -W "memory wx common" -- "$cur"))
            return ;;
        --airport|--title|--plan|--corridor)
            return ;;
        --airports)
            COMPREPLY=($(compgen -W "update" -- "$cur"))
            return ;;
        --sort)
            COMPREPLY=($(compgen -W "frequency comment" -- "$cur"))
            return ;;
        --service)
            local chosen=""
            [[ $cur == *,* ]] && chosen=${cur%,*},
            COMPREPLY=($(compgen -P "$chosen" -W "TWR GND ATIS CLD APP DEP CTAF UNIC" -- "${cur##*,}"))
            compopt -o nospace 2>/dev/null
            return ;;
        --paper)
            COMPREPLY=($(compgen -W "a5 a4 letter kneeboard" -- "$cur"))
            return ;;
        --import)
            _kt4820_files "$cur" '*.[Cc][Ss][Vv]'
            return ;;
        --output)
            if [[ " ${COMP_WORDS[*]} " == *" --card "* ]]; then
                _kt4820_files "$cur" '*.[Pp][Dd][Ff]'
            else
                _kt4820_files "$cur" '*.[Cc][Ss][Vv]' '*.[Rr][Vv][Xx]'
            fi
            return ;;
    esac
    case $cur in
        --*)
            COMPREPLY=($(compgen -W "--read --write --show --check --diff --export --import
                                     --sort --card --plan --airports --ports --help --version
                                     --port --force --quiet --table --into --output --airport
                                     --service --replace --corridor --paper --title --list
                                     --verify --report" -- "$cur"))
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
