# bash completion for calvox                                -*- shell-script -*-
# Subcommands, their options and the options' enumerated values; a date argument is
# offered today's date (month, year) to edit from.

_calvox()
{
    local cur prev words cword split
    _init_completion -s || return

    # The subcommand (and the dates action) typed so far; a window option's value is
    # not one.
    local i sub="" action=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            -platform | -display | -geometry | -style | -stylesheet) ((i++)) ;;
            --format | --lunar | --solar | --kind | --year | --remind | --note | --days | --terms | --ganzhi | --only | --vdir | --years | --source) ((i++)) ;;
            -*) ;;
            *)
                if [[ -z $sub ]]; then
                    sub=${words[i]}
                elif [[ ($sub == dates || $sub == holidays) && -z $action ]]; then
                    action=${words[i]}
                fi
                ;;
        esac
    done

    case $prev in
        -platform)
            COMPREPLY=($(compgen -W "xcb wayland offscreen" -- "$cur"))
            return
            ;;
        --format)
            COMPREPLY=($(compgen -W "{date} {weekday} {lunar} {year} {zodiac} {term} {festival} {holiday} {moon} {phase_time} {week} {fu} {jiu} {mei} {dates}" -- "$cur"))
            return
            ;;
        --terms)
            COMPREPLY=($(compgen -W "formula astronomical" -- "$cur"))
            return
            ;;
        --ganzhi)
            COMPREPLY=($(compgen -W "lunar jieqi" -- "$cur"))
            return
            ;;
        --kind)
            COMPREPLY=($(compgen -W "生日 纪念日 忌日 其他" -- "$cur"))
            return
            ;;
        --remind)
            COMPREPLY=($(compgen -W "0 1 3 7 none" -- "$cur"))
            return
            ;;
        --only)
            COMPREPLY=($(compgen -W "off work" -- "$cur"))
            return
            ;;
        --vdir)
            _filedir -d
            return
            ;;
        -display | -geometry | -style | -stylesheet | --lunar | --solar | --year | --note | --days | --years | --source)
            return
            ;;
    esac
    $split && return

    local opts="" values=""
    case $sub in
        "")
            if [[ $cur == -* ]]; then
                COMPREPLY=($(compgen -W "--help --version -platform" -- "$cur"))
            else
                COMPREPLY=($(compgen -W "month day dump ics holidays dates terms" -- "$cur"))
            fi
            return
            ;;
        month) opts="--json --terms --ganzhi" values=$(date +%Y-%m) ;;
        day) opts="--json --format --waybar --terms --ganzhi" values=$(date +%Y-%m-%d) ;;
        dump) opts="--terms --ganzhi" values=$(date +%Y-%m-%d) ;;
        ics) opts="--holidays --only --dates --almanac --terms --ganzhi" values=$(date +%Y) ;;
        holidays)
            if [[ $action == import ]]; then
                if [[ $cur == -* ]]; then
                    COMPREPLY=($(compgen -W "--dry-run --replace --source --help" -- "$cur"))
                else
                    _filedir
                fi
                return
            fi
            opts="--json" values="$(date +%Y)"
            [[ -z $action ]] && values+=" import"
            ;;
        terms) opts="--json" values=$(date +%Y) ;;
        dates)
            case $action in
                "")
                    [[ $cur == -* ]] || COMPREPLY=($(compgen -W "list add remove upcoming export" -- "$cur"))
                    [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--help" -- "$cur"))
                    return
                    ;;
                list) opts="--json" ;;
                add) opts="--lunar --solar --leap --kind --year --remind --note" ;;
                upcoming) opts="--days --json" ;;
                export) opts="--vdir --years" ;;
            esac
            ;;
        *) return ;;
    esac
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$opts --help" -- "$cur"))
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
    elif [[ -n $values ]]; then
        COMPREPLY=($(compgen -W "$values" -- "$cur"))
    fi
} &&
    complete -F _calvox calvox

# ex: filetype=sh
