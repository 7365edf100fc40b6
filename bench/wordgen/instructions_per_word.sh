#!/bin/sh
# Instructions per word of halvane-words and of the floor beside it, counted by callgrind:
# the run of COUNT words less the run of none, so that start-up and exit cancel out.
#   instructions_per_word.sh TOOL FLOOR [COUNT] [SEED]
set -eu
tool=$1
floor=$2
count=${3:-100000}
seed=${4:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The instructions callgrind counted in one run of the program with the arguments.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/log"
    sed -n 's/^summary: *//p' "$work/out"
}

printf '%-9s %10s %10s %7s\n' style tool floor ratio
for style in canon extended lumai; do
    tool_words=$(($(instructions "$tool" "$style" -n "$count" -s "$seed") - $(instructions "$tool" "$style" -n 0 -s "$seed")))
    floor_words=$(($(instructions "$floor" "$style" -n "$count" -s "$seed") - $(instructions "$floor" "$style" -n 0 -s "$seed")))
    awk -v s="$style" -v t="$tool_words" -v f="$floor_words" -v n="$count" \
        'BEGIN { printf "%-9s %10.1f %10.1f %6.2fx\n", s, t / n, f / n, t / f }'
done
