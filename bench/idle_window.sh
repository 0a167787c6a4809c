#!/usr/bin/env bash
# The idle window: the whole program, its local pane showing a folder, while another process makes
# and removes 100 files a second in an ancestor of that folder (each file made is removed 10 ms
# later). Measured over 10 s: the processor time of the program (every thread, from the
# scheduler's own count in nanoseconds), beside the same 10 s with nothing changing; and whether
# the folder shown was opened (read) meanwhile, seen through a watch of its own on that folder.
# Goal: at most 1 ms of processor time a second, and no read of the folder shown.
# Each round's figures, their medians and the load average are printed. Every round checks that
# the other process made and removed each of its files (the ancestor holds what it held before)
# and that the program still runs; the script fails when a round did not come out whole.
# Runs on a virtual X server with openbox, on the plain (not sanitized) build. The folders are made
# in a fresh folder of /var/tmp (BASE names another), away from /tmp and the build folder, whose
# changes by other programs would be measured too.
# Usage: bench/idle_window.sh <plain build folder> [runs]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-3}
work=$(mktemp -d "${BASE:-/var/tmp}/idle-window-XXXXXX")
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

shown="$work/ancestor/middle/shown"
mkdir -p "$shown" "$work/config" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
for i in $(seq 100); do : > "$shown/file$i.txt"; done
# The user's registry without a connection at start; the local pane starts in the home folder.
XDG_CONFIG_HOME="$work/config" "$build/main_window_seed" 127.0.0.1 21 anna secret
sed -i 's/"ConnectAtStart"="1"/"ConnectAtStart"="0"/' "$work/config/tarnwick-halyard/registry.reg"

# Measures one round: prints "quiet_us_per_s churn_us_per_s opens made removed".
cat > "$work/round.py" <<'PY'
import ctypes, os, subprocess, sys, time
program, shown, ancestor = sys.argv[1:]
libc = ctypes.CDLL(None, use_errno=True)
IN_OPEN, IN_NONBLOCK = 0x20, 0o4000

def cpu_ns(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            total += int(open("/proc/%d/task/%s/schedstat" % (pid, task)).read().split()[0])
        except (OSError, ValueError):
            pass
    return total

app = subprocess.Popen([program], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
subprocess.run(["xdotool", "search", "--sync", "--name", "Tarnwick Halyard FTP"], stdout=subprocess.DEVNULL, check=True)
# Until the start-up work is over: less than 1 ms of processor time in a whole second (or 20 s
# passed: a window that is never idle is measured as it is).
last = cpu_ns(app.pid)
for second in range(20):
    time.sleep(1)
    now = cpu_ns(app.pid)
    if now - last < 1_000_000:
        break
    last = now
before = sorted(os.listdir(ancestor))
start = cpu_ns(app.pid)
time.sleep(10)
quiet = (cpu_ns(app.pid) - start) / 10 / 1000

watch = libc.inotify_init1(IN_NONBLOCK)
libc.inotify_add_watch(watch, shown.encode(), IN_OPEN)
made = removed = 0
start = cpu_ns(app.pid)
t0 = tick = time.monotonic()
previous = None
while tick - t0 < 10:
    name = os.path.join(ancestor, "churn%04d.tmp" % made)
    open(name, "w").close()
    made += 1
    if previous:
        os.unlink(previous)
        removed += 1
    previous = name
    tick += 0.01
    time.sleep(max(0, tick - time.monotonic()))
churn = (cpu_ns(app.pid) - start) / 10 / 1000
os.unlink(previous)
removed += 1
opens = 0
while True:
    try:
        events = os.read(watch, 65536)
    except BlockingIOError:
        break
    at = 0
    while at + 16 <= len(events):
        opens += 1
        at += 16 + int.from_bytes(events[at + 12:at + 16], "little")
after = sorted(os.listdir(ancestor))
alive = app.poll() is None
app.kill()
app.wait()
whole = made == removed and made >= 990 and before == after and alive
print("%.0f %.0f %d %d %d %s" % (quiet, churn, opens, made, removed, "whole" if whole else "NOT-WHOLE"))
PY

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
set -u
openbox >/dev/null 2>&1 &
sleep 0.5
export HOME="$shown" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
cd "$shown"
status=0
quiet=() churn=()
for run in \$(seq $runs); do
    load=\$(cut -d' ' -f1-3 /proc/loadavg)
    read -r q c opens made removed verdict < <(/usr/bin/python3 "$work/round.py" "$build/halyard-ftp" "$shown" "$work/ancestor")
    echo "load \$load: idle \$q us/s; with 100 files a second made and removed in an ancestor \$c us/s; reads of the folder shown: \$opens; files made \$made, removed \$removed: \$verdict"
    [ "\$verdict" = whole ] && [ "\$opens" = 0 ] || status=1
    quiet+=("\$q") churn+=("\$c")
done
median() { printf '%s\n' "\$@" | sort -n | awk '{a[NR]=\$1} END {print a[int((NR+1)/2)]}'; }
echo "medians of $runs rounds: idle \$(median "\${quiet[@]}") us/s; 100 changes a second in an ancestor \$(median "\${churn[@]}") us/s (goal at most 1000 us/s, no read of the folder shown); load \$(cut -d' ' -f1-3 /proc/loadavg)"
exit \$status
INNER
chmod +x "$work/run.sh"
xvfb-run -a -s "-screen 0 1280x900x24" "$work/run.sh"
