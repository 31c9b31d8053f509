# bash completion for kt4820: the modes, their options and the "/" switches;
# clone files (*.RVX, *.INI) for the modes' file arguments, devices for --port.
_kt4820() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
        --port)
            COMPREPLY=($(compgen -W "1 2" -- "$cur") $(compgen -G "/dev/ttyUSB*" -- "$cur")
                       $(compgen -G "/dev/ttyS*" -- "$cur") $(compgen -G "/dev/cu.*" -- "$cur"))
            return ;;
        --table)
            COMPREPLY=($(compgen -W "memory wx common" -- "$cur"))
            return ;;
    esac
    case $cur in
        --*)
            COMPREPLY=($(compgen -W "--read --write --show --check --diff --help --version
                                     --port --force --quiet --table" -- "$cur"))
            return ;;
        /[A-Za-z]*)
            if [[ $cur != */*/* ]]; then
                COMPREPLY=($(compgen -W "/V30 /V40 /EXPERT /USA /OTHER" -- "$cur"))
                [ ${#COMPREPLY[@]} -gt 0 ] && return
            fi ;;
    esac
    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -X '!*.[RrIi][VvNn][XxIi]' -- "$cur") $(compgen -d -- "$cur"))
}
complete -F _kt4820 kt4820
