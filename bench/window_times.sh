#!/bin/bash
# Key press to window, as a user meets it: the program copied into each program folder given and
# started there under Xvfb; every menu window opened by its Alt key, the editors by a click on
# "Uprav", a PDF saved from "Výstupy", and the fixture list chosen there. Prints the median of
# each step in milliseconds, a column a folder, and each folder's ratio to the first.
#
#   cmake --build build-rel --target ligovka window_times_x11
#   LIGOVKA_ARCHIVE_KEEP=1 build-rel/bench_archive      # says where it left its folders
#   bench/window_times.sh build-rel /tmp/bench_archive-XXXX/demo /tmp/bench_archive-XXXX/archive
#
# WINDOW_TIMES_STEPS picks the groups of steps, out of "menus editors pdf rozpis" (all of them
# unless set); WINDOW_TIMES_REPEATS the number of times each is taken (7).
#
# Needs Xvfb and xdotool (scripts/deps.sh installs both). Times include starting xdotool (a few
# ms) and, for the editors, its mouse click (about 70 ms), alike on every folder. The program's
# windows are timed to their mapping; "rozpis" is the time to choose the fixture list and then
# open the PDF dialog, less the dialog alone.
set -euo pipefail

if [[ $# -lt 2 ]]; then
    sed -n '2,14p' "$0" >&2
    exit 2
fi
build=$(realpath "$1")
shift
program="$build/ligovka"
stopwatch="$build/window_times_x11"
for need in "$program" "$stopwatch"; do
    [[ -x $need ]] || { echo "missing $need: build it first" >&2; exit 1; }
done
repeats=${WINDOW_TIMES_REPEATS:-7}
steps=" ${WINDOW_TIMES_STEPS:-menus editors pdf rozpis} "
wanted() { [[ $steps == *" $1 "* ]]; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
home=$(mktemp -d)
trap 'pkill -9 -x ligovka 2>/dev/null; kill $xvfb 2>/dev/null; rm -rf "$home"' EXIT
export DISPLAY=$display
sleep 1

# Empty lines are tries that timed nothing.
median() { { grep -v '^$' || true; } | sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : "-" }'; }

# The first window that is not the main one.
otherWindow() {
    for w in $(xdotool search --onlyvisible --name .); do
        xdotool getwindowname "$w" | grep -q "Ligovka" || { echo "$w"; return; }
    done
}

start() {
    local folder=$1
    pkill -9 -x ligovka 2>/dev/null || true
    rm -f "$home"/*.pdf
    # The program opens the file of the folder it stands in.
    cp "$program" "$folder/ligovka"
    (cd "$folder" && HOME="$home" LANG=sk_SK.UTF-8 setsid -f ./ligovka >/dev/null 2>&1)
    # A large file opens in a few seconds; the main window takes keys once it is up.
    local main=""
    for _ in $(seq 60); do
        main=$(xdotool search --onlyvisible --name Ligovka 2>/dev/null | head -1) && [[ -n $main ]] && break
        sleep 0.5
    done
    sleep 3
    # With no window manager the keyboard may still point at the last program's window.
    xdotool windowfocus "$main"
    sleep 0.3
}

focusOther() {
    local w
    w=$(otherWindow)
    [[ -n $w ]] && xdotool windowfocus "$w"
    sleep 0.3
}

measure() {
    local folder=$1
    start "$folder"
    if wanted menus; then
        for key in s m z t k r v n; do
            echo "alt+$key $("$stopwatch" map "key alt+$key" "$repeats" "key Escape" | median)"
        done
    fi
    # The editors of the lists whose editor closes by Alt+K.
    wanted editors && for key in s m k; do
        xdotool key "alt+$key"
        sleep 1.5
        local w x y
        w=$(otherWindow)
        eval "$(xdotool getwindowgeometry --shell "$w")"
        x=$((X + 187))
        y=$((Y + 15))
        echo "editor-$key $("$stopwatch" map "mousemove $x $y click 1" "$repeats" "key alt+k" | median)"
        focusOther
        xdotool key Escape
        sleep 1
    done
    xdotool key alt+v
    sleep 2
    local pdf=()
    wanted pdf && for _ in $(seq "$repeats"); do
        rm -f "$home"/*.pdf
        focusOther
        xdotool key alt+u
        sleep 1.2
        pdf+=("$("$stopwatch" pdf "key Return" "$home")")
        sleep 0.8
    done
    wanted pdf && echo "pdf-table $(printf '%s\n' "${pdf[@]}" | median)"
    local both=() alone=()
    wanted rozpis || { pkill -9 -x ligovka 2>/dev/null || true; return; }
    for _ in $(seq "$repeats"); do
        focusOther
        both+=("$("$stopwatch" map "key --delay 0 alt+o r alt+u" 1 "key Escape")")
        sleep 1
        focusOther
        xdotool key alt+o Home
        sleep 1.5
        focusOther
        alone+=("$("$stopwatch" map "key --delay 0 alt+o alt+u" 1 "key Escape")")
        sleep 1
    done
    local b a
    b=$(printf '%s\n' "${both[@]}" | median)
    a=$(printf '%s\n' "${alone[@]}" | median)
    echo "rozpis $(awk -v b="$b" -v a="$a" 'BEGIN { printf "%.1f", b - a }')"
    pkill -9 -x ligovka 2>/dev/null || true
}

results=()
for folder in "$@"; do
    results+=("$(measure "$(realpath "$folder")")")
done

printf '%-10s' step
for folder in "$@"; do printf ' %12s' "$(basename "$folder")"; done
for folder in "${@:2}"; do printf ' %12s' "x $(basename "$1")"; done
echo
mapfile -t steps < <(echo "${results[0]}" | awk '{ print $1 }')
for i in "${!steps[@]}"; do
    printf '%-10s' "${steps[$i]}"
    values=()
    for r in "${results[@]}"; do
        v=$(echo "$r" | sed -n "$((i + 1))p" | awk '{ print $2 }')
        values+=("$v")
        printf ' %12s' "$v"
    done
    for v in "${values[@]:1}"; do
        printf ' %12s' "$(awk -v a="$v" -v b="${values[0]}" 'BEGIN { printf "%.2f", a / b }')"
    done
    echo
done
