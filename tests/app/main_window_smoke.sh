#!/usr/bin/env bash
# The main window's smoke run, with pictures to check by eye: seeds a registry with a profile for a
# local pyftpdlib server, starts the program on a virtual X server with openbox, connects with the
# Connect button of "Connect to Server", saves a picture once the listing shows, opens the server's
# index.html in the editor (its row in the remote list, then the tool bar's Edit button), where the
# keys go at once, types into it, saves a second picture (<picture>-editor.png), saves the page
# back to the server, then ends the program with Alt+F4 and OK to the shut-down question, and
# prints the registry file it left.
# Rows, buttons and menu items are found by their text, as a screen reader finds them (through the
# accessibility service, tests/support/helpers/find_on_screen.py), not by places in the window. A
# step that did not happen (no listing, no RETR, the typed text not in the file the server got, the
# program still running) ends the run with its reason and exit code 1.
# Usage: tests/app/main_window_smoke.sh <build folder> <picture.png>
set -euo pipefail

die() {
    echo "smoke: $*" >&2
    exit 1
}

# Waits up to Seconds for a line matching Pattern in File.
wait_for_line() {
    local pattern=$1 file=$2 seconds=$3 i
    for ((i = 0; i < seconds * 10; i++)); do
        grep -q -- "$pattern" "$file" && return 0
        sleep 0.1
    done
    return 1
}

# The steps on the virtual X server, in a session bus of their own with the accessibility service.
if [[ "${1:-}" == "--inside" ]]; then
    # The accessibility bus and the window manager go with the run (the session bus ends by itself).
    trap 'kill $(jobs -p) 2>/dev/null || true' EXIT
    find_on_screen() { /usr/bin/python3 "$helpers/find_on_screen.py" --program tarnwick-halyard "$@"; }
    # Clicks the control of role $1 and text $2 (in the window titled $3, when given).
    click_on() {
        local at
        at=$(find_on_screen ${3:+--window "$3"} "$1" "$2") || die "no $1 \"$2\" to click"
        xdotool mousemove $at click 1 || die "xdotool could not click $1 \"$2\""
    }
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    openbox >/dev/null 2>&1 &
    cd "$work/local"
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$build/halyard-ftp" >"$work/program.log" 2>&1 &
    app=$!
    # The site manager comes up at start: its Connect button connects.
    timeout 30 xdotool search --sync --name "^Connect to Server\$" >/dev/null || die "no \"Connect to Server\" window"
    click_on "push button" Connect "Connect to Server"
    find_on_screen --seconds 30 "table cell" index.html >/dev/null || die "no listing with index.html"
    import -window root "$picture"

    # The page in the editor: its row in the remote list, then the main tool bar's Edit button.
    click_on "table cell" index.html
    click_on "push button" Edit
    wait_for_line "RETR .*index.html" "$work/ftp.log" 30 || die "no RETR of index.html seen"
    # The opened page has the keys, which the Edit menu follows: it is enabled only while the
    # editor has them.
    find_on_screen --seconds 30 --enabled "menu item" Edit >/dev/null 2>&1 ||
        die "the opened page did not get the keys (the Edit menu stayed disabled)"
    xdotool key ctrl+Home type "<h1>Hello</h1>"
    xdotool key Return
    import -window root "${picture%.png}-editor.png"
    xdotool key ctrl+s
    wait_for_line "STOR .*index.html" "$work/ftp.log" 30 || die "no STOR of index.html seen after saving"
    grep -q "<h1>Hello</h1>" "$work/ftp/index.html" || die "the typed text is not in the page the server got"

    # Alt+F4 (the window has the keys) asks what to do while connected: OK shuts down.
    xdotool key alt+F4
    timeout 30 xdotool search --sync --name "^Shut Down Tarnwick Halyard" >/dev/null || die "no shut-down question"
    click_on "push button" OK "Shut Down Tarnwick Halyard FTP 5.2"
    for ((i = 0; i < 300; i++)); do
        kill -0 $app 2>/dev/null || break
        sleep 0.1
    done
    kill -0 $app 2>/dev/null && die "the program is still running after Alt+F4"
    wait $app || die "the program ended with exit code $?"
    exit 0
fi

build=$(realpath "$1")
picture=$(realpath -m "$2")
helpers=$(realpath "$(dirname "$0")/../support/helpers")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

# The server's tree: folders and files mixed, as a listing interleaves them.
mkdir -p "$work/ftp/docs" "$work/ftp/images" "$work/local"
echo "hello" > "$work/ftp/readme.txt"
head -c 3000 /dev/zero > "$work/ftp/data.bin"
echo "<html></html>" > "$work/ftp/index.html"
echo "x" > "$work/ftp/docs/a.txt"
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$port" -u anna -P secret -d "$work/ftp" -w >"$work/ftp.log" 2>&1 &

export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" HOME="$work/local"
# A sanitizer build reports the desktop libraries' own leaks at exit: they are not the program's.
export LSAN_OPTIONS="suppressions=$(realpath "$(dirname "$0")/../support/lsan.supp"):print_suppressions=0"
"$build/main_window_seed" 127.0.0.1 "$port" anna secret

export build picture helpers work
status=0
xvfb-run -a -s "-screen 0 1280x900x24" dbus-run-session -- "$(realpath "$0")" --inside || status=$?
if [[ $status -ne 0 ]]; then
    echo "--- the program's output" >&2
    cat "$work/program.log" >&2
    echo "--- the server's log" >&2
    cat "$work/ftp.log" >&2
    exit $status
fi
echo "--- registry"
cat "$work/config/tarnwick-halyard/registry.reg"
