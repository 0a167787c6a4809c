#!/usr/bin/env bash
# The program's main window beside a bare Qt window of the same shape (bench/bare_window.cpp: what
# any window of this shape costs on Qt) and gFTP, in the same runs, each in turn: the time from
# start to the window mapped and the resident memory after start while idle, each round's and
# their medians, with the ratios to the bare window (goals: mapped within 1.15x its time, idle
# memory within 1.1x its own). Then a listing of 100,000 files on
# pyftpdlib, connected at start, listed and shown: peak resident memory and CPU time of the process
# (a widely used client needed 149 MiB and 1.17 s on this kind of machine; goal at most half of each).
# Runs on a virtual X server with openbox, on the plain (not sanitized) build. Each figure is
# taken Runs times (default 3) and printed with the load average, as the machine may be shared;
# with SHOT set to a file name, a screenshot of the last listing shown is kept there.
# Usage: bench/main_window.sh <plain build folder> [runs]
set -euo pipefail
build=$(realpath "$1")
runs=${2:-3}
shot=${SHOT:+$(realpath "$SHOT")}
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/ftp/big" "$work/local"
/usr/bin/python3 - "$work/ftp/big" <<'PY'
import os, sys
for i in range(100000):
    open(os.path.join(sys.argv[1], "file%06d.txt" % i), "w").close()
PY
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# With --debug the server logs its replies, the 226 after each listing among them.
/usr/bin/python3 -m pyftpdlib --debug -i 127.0.0.1 -p "$port" -u anna -P secret -d "$work/ftp/big" >"$work/ftp.log" 2>&1 &

export XDG_DATA_HOME="$work/data" HOME="$work/local" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/runtime"
# Two registries: one idle (no connection at start), one that connects at start.
for kind in idle connect; do
    XDG_CONFIG_HOME="$work/$kind" "$build/main_window_seed" 127.0.0.1 "$port" anna secret
done
sed -i 's/"ConnectAtStart"="1"/"ConnectAtStart"="0"/' "$work/idle/tarnwick-halyard/registry.reg"

# Waits until the process Pid has spent no CPU time for half a second, then prints its CPU
# seconds, its resident memory and its peak resident memory (MiB).
cat > "$work/idle.py" <<'PY'
import os, sys, time
pid = int(sys.argv[1])
tick = os.sysconf("SC_CLK_TCK")
def cpu():
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / tick
last = cpu()
while True:
    time.sleep(0.5)
    now = cpu()
    if now == last:
        break
    last = now
status = {l.split(":")[0]: l.split()[1] for l in open("/proc/%d/status" % pid) if l.startswith("Vm")}
print(now, int(status["VmRSS"]) / 1024, int(status["VmHWM"]) / 1024)
PY

cat > "$work/run.sh" <<INNER
#!/usr/bin/env bash
set -u
openbox >/dev/null 2>&1 &
sleep 0.5
cd "$work/local"
# (1) and (2): start to the first window mapped (the frame the window manager maps for the main
# window, as the X server reports it), then the resident memory once the process is idle; the
# program, the bare Qt window and gFTP, each with its own settings, in a turning order (the one that
# follows another's exit meets an X server still cleaning up after it). Each round's figures, then
# the medians with the ratios to the bare window (goals: mapped within 1.15x its time, idle memory
# within 1.1x its own) and to gFTP.
/usr/bin/python3 - "$build/halyard-ftp" "$work/idle" "$work/idle.py" "$work/gftp" "$runs" \
    "$build/bench/bench_bare_window" <<'PY'
import os, statistics, subprocess, sys, time
program, config, idle, gftp_home, runs, bare = sys.argv[1:]
def measure(command, env):
    xev = subprocess.Popen(["xev", "-root", "-event", "substructure"], stdout=subprocess.PIPE, text=True)
    time.sleep(0.5)
    start = time.monotonic()
    app = subprocess.Popen(command, env=dict(os.environ, **env), stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
    for line in xev.stdout:
        if line.startswith("MapNotify"):
            mapped = time.monotonic() - start
            break
    xev.kill()
    xev.wait()
    cpu, rss, peak = map(float, subprocess.run([sys.executable, idle, str(app.pid)], capture_output=True,
                                               text=True).stdout.split())
    app.kill()
    app.wait()
    return mapped, rss
programs = {
    "ours": lambda: measure([program], {"XDG_CONFIG_HOME": config}),
    "bare": lambda: measure([bare], {}),
    "gFTP": lambda: measure(["gftp-gtk"], {"HOME": gftp_home, "XDG_CONFIG_HOME": gftp_home + "/.config"}),
}
names = list(programs)
figures = {name: [] for name in names}
for run in range(int(runs)):
    load = open("/proc/loadavg").read().split()[:3]
    for name in names[run % 3:] + names[:run % 3]:
        figures[name].append(programs[name]())
    print("load %s: start to window mapped %s; resident memory idle %s" % (
        " ".join(load), ", ".join("%s %.3f s" % (n, figures[n][-1][0]) for n in names),
        ", ".join("%s %.1f MiB" % (n, figures[n][-1][1]) for n in names)), flush=True)
median = {n: [statistics.median(f[i] for f in figures[n]) for i in (0, 1)] for n in names}
print("medians of %s rounds: start to window mapped %.3f s, %.2fx the bare Qt window's %.3f s (goal 1.15x), "
      "gFTP %.3f s (gFTP's time over ours %.2f); resident memory idle %.1f MiB, %.2fx the bare window's "
      "%.1f MiB (goal 1.1x), gFTP %.1f MiB" % (
          runs, median["ours"][0], median["ours"][0] / median["bare"][0], median["bare"][0], median["gFTP"][0],
          median["gFTP"][0] / median["ours"][0], median["ours"][1], median["ours"][1] / median["bare"][1],
          median["bare"][1], median["gFTP"][1]))
PY
for run in \$(seq $runs); do
    # (3): the listing of 100,000 files, connected at start; measured once the server has sent it
    # and the process has gone idle.
    listed=\$(grep -c -- "-> 226" "$work/ftp.log" || true)
    XDG_CONFIG_HOME="$work/connect" "$build/halyard-ftp" &
    app=\$!
    # The site manager comes up at start: Return connects.
    xdotool search --sync --name "^Connect to Server\$" >/dev/null && sleep 0.5 && xdotool key Return
    until [ "\$(grep -c -- "-> 226" "$work/ftp.log")" -gt "\$listed" ]; do sleep 0.1; done
    read -r cpu rss peak < <(/usr/bin/python3 "$work/idle.py" \$app)
    /usr/bin/python3 -c "import sys; peak, cpu = float(sys.argv[1]), float(sys.argv[2]); print('load %s: 100,000 files listed and shown: peak %.1f MiB (goal 74.5 MiB, ratio %.2f), CPU %.2f s (goal 0.585 s, ratio %.2f)' % (sys.argv[3], peak, peak / 74.5, cpu, cpu / 0.585))" \$peak \$cpu "\$(cut -d' ' -f1-3 /proc/loadavg)"
    if [ -n "$shot" ] && [ "\$run" = "$runs" ]; then import -window root "$shot"; fi
    kill \$app
    wait \$app 2>/dev/null
done
INNER
chmod +x "$work/run.sh"
# gFTP keeps its settings in the home folder of the user's password entry, whatever HOME says: the
# runs take place in a mount namespace of their own in which a throw-away folder covers that home.
mkdir -m 700 "$work/gftp"
namespace=(--mount)
[[ $(id -u) -eq 0 ]] || namespace=(--map-root-user --mount)
unshare "${namespace[@]}" bash -c 'mount --bind "$1" "$(getent passwd "$(id -u)" | cut -d: -f6)" && exec "$2" -a -s "-screen 0 1280x900x24" "$3"' \
    - "$work/gftp" "$(command -v xvfb-run)" "$work/run.sh"
