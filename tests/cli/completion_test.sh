#!/usr/bin/env bash
# The shell completions, through each shell's own machinery: bash's completion function
# as bash-completion calls it, fish's `complete -C`, and for all three that they know every
# subcommand and option that `calvox --help` lists.
#   completion_test.sh CALVOX COMPLETION_DIR
set -uo pipefail
calvox=$1
dir=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1091
source "$dir/calvox.bash"

# What bash offers for a command line typed up to its end (a trailing blank starts a new word).
offers() {
    local line=$1
    read -ra COMP_WORDS <<<"$line"
    [[ $line == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _calvox calvox "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

expect() {
    local line=$1 want=$2 got
    got=$(offers "$line")
    [[ $got == "$want" ]] || fail "bash: '$line' offers '$got', expected '$want'"
}

# Lines and their completions, sorted.
expect "calvox " "dates day dump holidays ics month terms"
expect "calvox d" "dates day dump"
expect "calvox --" "--help --version"
expect "calvox -platform " "offscreen wayland xcb"
expect "calvox -platform offscreen m" "month"
expect "calvox day --" "--format --ganzhi --help --json --terms --waybar"
expect "calvox day --terms " "astronomical formula"
expect "calvox dump 2026-01-01 2026-01-31 --ganzhi " "jieqi lunar"
expect "calvox terms --" "--help --json"
expect "calvox day --format {l" "{lunar}"
expect "calvox day --format '{lunar}' --w" "--waybar"
expect "calvox month 2026-12 --" "--ganzhi --help --json --terms"
expect "calvox ics --" "--almanac --dates --ganzhi --help --holidays --only --terms"
expect "calvox ics 2026 --holidays --only " "off work"
expect "calvox ics 2026 --h" "--help --holidays"
expect "calvox holidays --" "--help --json"
expect "calvox dates " "add export list remove upcoming"
expect "calvox dates export --" "--help --vdir --years"
expect "calvox dates add --" "--help --kind --leap --lunar --note --remind --solar --year"
expect "calvox dates add 妈妈 --kind " "其他 忌日 生日 纪念日"
expect "calvox dates add 妈妈 --remind " "0 1 3 7 none"
expect "calvox dates add 妈妈 --kind=" "其他 忌日 生日 纪念日"
expect "calvox dates upcoming --" "--days --help --json"
expect "calvox dates add --note " ""
expect "calvox day " "$(date +%Y-%m-%d)"
expect "calvox month " "$(date +%Y-%m)"
expect "calvox holidays " "$(date +%Y) import"
expect "calvox holidays import --" "--dry-run --help --replace --source"
expect "calvox holidays import x.txt --source " ""
expect "calvox holidays 2026 --" "--help --json"

# Every subcommand and option of the program's own help, in every shell's completion.
listed() { sed -n "/^$1:/,/^\$/p" | sed -n 's/^  \([-a-z][^ ]*\).*/\1/p'; }
subcommands=$("$calvox" --help | listed Subcommands)
[[ -n $subcommands ]] || fail "calvox --help lists no subcommands"
for sub in $subcommands; do
    [[ " $(offers "calvox ") " == *" $sub "* ]] || fail "bash does not offer the subcommand $sub"
    paths=("$sub")
    for action in $("$calvox" "$sub" --help | listed Subcommands); do paths+=("$sub $action"); done
    for path in "${paths[@]}"; do
        # shellcheck disable=SC2086
        for option in $("$calvox" $path --help | listed Options | tr ',' '\n' | grep '^--'); do
            [[ " $(offers "calvox $path --") " == *" $option "* ]] || fail "bash does not offer $option after calvox $path"
            grep -q -- "${option#--}" "$dir/_calvox" || fail "zsh does not know $option of calvox $path"
            grep -q -- "-l ${option#--}" "$dir/calvox.fish" || fail "fish does not know $option of calvox $path"
        done
    done
    grep -q "'$sub:" "$dir/_calvox" || grep -q "'$sub:" "$dir/_calvox" || fail "zsh does not offer the subcommand $sub"
    grep -q -- "-a $sub " "$dir/calvox.fish" || fail "fish does not offer the subcommand $sub"
done

# fish itself, when it is there.
if command -v fish >/dev/null; then
    fish_offers() { fish --no-config -c "source '$dir/calvox.fish'; complete -C '$1'" | cut -f1 | sort | tr '\n' ' ' | sed 's/ $//'; }
    got=$(fish_offers "calvox day --")
    [[ $got == "--format --ganzhi --help --json --terms --waybar" ]] || fail "fish: 'calvox day --' offers '$got'"
    got=$(fish_offers "calvox dates add x --kind ")
    [[ $got == "其他 忌日 生日 纪念日" ]] || fail "fish: '--kind' offers '$got'"
    got=$(fish_offers "calvox ")
    [[ $got == "dates day dump holidays ics month terms" ]] || fail "fish: 'calvox ' offers '$got'"
fi
if command -v zsh >/dev/null; then zsh -n "$dir/_calvox" || fail "zsh cannot read _calvox"; fi

((failures == 0)) && echo "completion: all cases pass"
exit $((failures > 0))
