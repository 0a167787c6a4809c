#!/usr/bin/python3
"""The whole window moving many small files, beside lftp: the driver that window_transfers.sh runs
on a virtual X server with openbox.

Each case is done by the program as a person does it (the rows selected in the remote or the
local list with a click and Ctrl+A, then Commands > Download or Upload, or the Delete key and
Alt+Y to the question), timed from the command's key to the last file arriving whole on the
other side (for the delete, to the folder gone from the server); then by lftp from the same
server, in turns (lftp first in odd rounds), each round with folders of its own. Every run is
checked: each file's bytes on both sides, and the count; a run that is not whole fails the
bench. Printed: each run with the load average, then the medians and lftp's time over ours
(goals: 1.0 or more for transfers, 0.5 or more for the delete; the 2,500-file download at most
2.6x the 1,000-file one).

Usage: window_transfers.py <plain build folder> <work folder> <runs> <server> [case...]
  server: pyftpdlib or vsftpd; case: dl1000 dl2500 dlfolder up1000 up2500 upfolder del2500
  (default: all).
"""
import os
import shutil
import signal
import socket
import statistics
import subprocess
import sys
import time

BUILD, WORK, RUNS, SERVER = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
CASES = sys.argv[5:] or ["dl1000", "dl2500", "dlfolder", "up1000", "up2500", "upfolder", "del2500"]
PYTHON = "/usr/bin/python3"
# A run that has not finished by then has failed.
RUN_LIMIT = 600


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])


def file_bytes(index):
    """The bytes of file number Index: small (11 to 56 bytes) and each its own. The files are named
    .dat, which the program sends as binary, as lftp does."""
    return (b"file %05d " % index) * (1 + index % 5) + b"\n"[: index % 2]


def make_files(folder, count):
    os.makedirs(folder, exist_ok=True)
    for i in range(count):
        with open(os.path.join(folder, "file%05d.dat" % i), "wb") as f:
            f.write(file_bytes(i))


def check_files(folder, count):
    """'' when Folder holds exactly the Count files of make_files, byte for byte; else what is wrong."""
    if not os.path.isdir(folder):
        return "%s is missing" % folder
    names = sorted(os.listdir(folder))
    expected = ["file%05d.dat" % i for i in range(count)]
    if names != expected:
        missing = sorted(set(expected) - set(names))
        extra = sorted(set(names) - set(expected))
        return "%d files, %d missing (%s), %d not expected (%s)" % (
            len(names), len(missing), " ".join(missing[:3]), len(extra), " ".join(extra[:3]))
    for i, name in enumerate(names):
        with open(os.path.join(folder, name), "rb") as f:
            if f.read() != file_bytes(i):
                return "%s differs" % name
    return ""


def complete(folder, count):
    """The cheap test while waiting: Count entries whose sizes add up."""
    try:
        names = os.listdir(folder)
    except OSError:
        return False
    if len(names) != count:
        return False
    try:
        return sum(os.path.getsize(os.path.join(folder, n)) for n in names) == TOTAL_BYTES[count]
    except OSError:
        return False


TOTAL_BYTES = {n: sum(len(file_bytes(i)) for i in range(n)) for n in (1000, 2500)}


class Server:
    """The server: its files lie in Root, which the FTP client sees as Remote."""

    def __init__(self, kind):
        self.kind = kind
        self.port = free_port()
        base = os.path.join(WORK, "server")
        if kind == "pyftpdlib":
            self.root = base
            self.remote = "/"
            self.user, self.password = "anna", "secret"
            os.makedirs(self.root)
            self.process = subprocess.Popen(
                [PYTHON, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", str(self.port), "-u", self.user,
                 "-P", self.password, "-d", self.root, "-w"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        else:
            # Anonymous logins, rooted at anon, writing into anon/pub.
            self.root = os.path.join(base, "anon", "pub")
            self.remote = "/pub/"
            self.user, self.password = "anonymous", "bench@example.org"
            os.makedirs(self.root)
            os.makedirs(os.path.join(base, "empty"))
            config = os.path.join(base, "vsftpd.conf")
            with open(config, "w") as f:
                f.write("listen=YES\nlisten_address=127.0.0.1\nlisten_port=%d\nbackground=NO\n"
                        "listen_ipv6=NO\nanonymous_enable=YES\nlocal_enable=NO\nno_anon_password=YES\n"
                        "anon_root=%s\nftp_username=ftp\nwrite_enable=YES\nanon_upload_enable=YES\n"
                        "anon_mkdir_write_enable=YES\nanon_other_write_enable=YES\nanon_umask=022\n"
                        "file_open_mode=0666\nconnect_from_port_20=NO\npasv_enable=YES\nport_enable=YES\n"
                        "secure_chroot_dir=%s\nseccomp_sandbox=NO\nisolate=NO\nisolate_network=NO\n"
                        "xferlog_enable=NO\ndirmessage_enable=NO\nuse_localtime=NO\ncheck_shell=NO\n"
                        "max_per_ip=0\nmax_clients=0\n"
                        % (self.port, os.path.join(base, "anon"), os.path.join(base, "empty")))
            self.process = subprocess.Popen(["/usr/sbin/vsftpd", config], stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", self.port)).close()
                break
            except OSError:
                time.sleep(0.1)

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def remote_path(self, *parts):
        return self.remote + "/".join(parts)

    def make_writable(self, folder):
        # vsftpd writes as its ftp user.
        if self.kind == "vsftpd":
            subprocess.run(["chown", "-R", "ftp:ftp", folder], check=True)

    def stop(self):
        self.process.terminate()
        self.process.wait()


def cpu_seconds(pid):
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def wait_idle(pid, quiet=0.5, limit=60):
    """Waits until the process has spent no processor time for Quiet seconds."""
    end = time.monotonic() + limit
    last = cpu_seconds(pid)
    while time.monotonic() < end:
        time.sleep(quiet)
        now = cpu_seconds(pid)
        if now == last:
            return True
        last = now
    return False


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=60).stdout


class Program:
    """The program, started on a registry of its own whose profile connects at start to Server
    in the remote folder Remote, with the local pane in the folder Local."""

    def __init__(self, server, remote, local, answers):
        self.home = os.path.join(WORK, "config-%d" % time.monotonic_ns())
        env = dict(os.environ, XDG_CONFIG_HOME=self.home, HOME=local,
                   XDG_DATA_HOME=os.path.join(WORK, "data"), XDG_RUNTIME_DIR=os.path.join(WORK, "runtime"))
        subprocess.run([os.path.join(BUILD, "main_window_seed"), "127.0.0.1", str(server.port), server.user,
                        server.password, remote, *answers], env=env, check=True)
        self.process = subprocess.Popen([os.path.join(BUILD, "halyard-ftp")], env=env, cwd=local,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The site manager comes up at start: Return connects.
        subprocess.run(["xdotool", "search", "--sync", "--name", "^Connect to Server$"], capture_output=True,
                       timeout=60)
        time.sleep(0.3)
        xdotool("key", "Return")
        time.sleep(1)
        if not wait_idle(self.process.pid):
            raise RuntimeError("the program did not settle after connecting")
        window = xdotool("search", "--onlyvisible", "--name", "^Tarnwick Halyard FTP").split()
        if not window:
            raise RuntimeError("no main window")
        self.window = window[0]
        info = subprocess.run(["xwininfo", "-id", self.window], capture_output=True, text=True).stdout
        corner = dict(line.strip().split(":  ") for line in info.splitlines() if "Absolute upper-left" in line)
        self.x, self.y = int(corner["Absolute upper-left X"]), int(corner["Absolute upper-left Y"])

    def click(self, x, y):
        """Clicks at X, Y of the window's inside (as the seeded layout places the lists)."""
        xdotool("mousemove", str(self.x + x), str(self.y + y), "click", "1")
        time.sleep(0.3)

    # The first row below ".." in the remote list, and the first row of the local list.
    def click_remote_row(self):
        self.click(421, 289)

    def click_local_row(self):
        self.click(59, 271)

    def keys(self, *keys):
        xdotool("key", "--clearmodifiers", *keys)

    def timed(self, click, select, command, done, answer=None):
        """Clicks a row (Click), selects with the keys Select, then times the keys Command until Done
        holds (with Answer, the title of the question Command brings up and the keys that answer it,
        timed from the answer). The program ends with it."""
        try:
            click()
            if select:
                self.keys(*select)
            start = time.monotonic()
            self.keys(*command)
            if answer:
                subprocess.run(["xdotool", "search", "--sync", "--name", answer[0]], capture_output=True, timeout=60)
                time.sleep(0.3)
                start = time.monotonic()
                self.keys(*answer[1])
            wait_until(done, "ours")
            return time.monotonic() - start
        finally:
            self.stop()

    def stop(self):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def wait_until(condition, what):
    end = time.monotonic() + RUN_LIMIT
    while not condition():
        if time.monotonic() > end:
            raise RuntimeError("%s: not done after %d s" % (what, RUN_LIMIT))
        time.sleep(0.005)


def lftp(server, commands):
    script = ("set cmd:fail-exit yes; set net:max-retries 1; set ftp:prefer-epsv no; set ftp:passive-mode on; "
              "set xfer:clobber on; open -u %s,%s -p %d 127.0.0.1; %s" % (server.user, server.password, server.port,
                                                                          commands))
    start = time.monotonic()
    done = subprocess.run(["lftp", "-c", script], capture_output=True, text=True, timeout=RUN_LIMIT)
    took = time.monotonic() - start
    if done.returncode != 0:
        raise RuntimeError("lftp: " + done.stderr.strip())
    return took


class Case:
    """One case: Ours and Peer do it in folders of their own named by Tag, and check it."""
    answers = ()

    def __init__(self, server, count):
        self.server = server
        self.count = count

    def whole(self):
        return "all %d files whole on both sides" % self.count


class Download(Case):
    """Count files selected in the remote list (Folder: the one folder holding them) downloaded."""

    def __init__(self, server, count, folder):
        super().__init__(server, count)
        self.folder = folder
        self.source = server.path("dl%d" % count)
        make_files(self.source, count)
        if folder:
            # The folder alone in a remote folder of its own.
            self.parent = server.path("dlf%d" % count)
            os.makedirs(self.parent)
            os.rename(self.source, os.path.join(self.parent, "tree"))
            self.source = os.path.join(self.parent, "tree")
            self.answers = ("HideFTPRecurseDlg",)

    def name(self):
        return "download of a folder of %d files" % self.count if self.folder else \
            "download of %d files" % self.count

    def peer_name(self):
        return "lftp mirror" if self.folder else "lftp mget"

    def ours(self, tag):
        local = os.path.join(WORK, "local", tag)
        os.makedirs(local)
        remote = os.path.relpath(self.parent if self.folder else self.source, self.server.root)
        target = os.path.join(local, "tree") if self.folder else local
        program = Program(self.server, self.server.remote_path(remote), local, self.answers)
        took = program.timed(program.click_remote_row, () if self.folder else ("ctrl+a",), ("alt+c", "w"),
                             lambda: complete(target, self.count))
        return took, check_files(target, self.count)

    def peer(self, tag):
        local = os.path.join(WORK, "local", tag)
        os.makedirs(local)
        remote = os.path.relpath(self.source, self.server.root)
        if self.folder:
            took = lftp(self.server, "mirror %s %s/tree" % (self.server.remote_path(remote), local))
            target = os.path.join(local, "tree")
        else:
            took = lftp(self.server, "cd %s; mget -O %s *" % (self.server.remote_path(remote), local))
            target = local
        return took, check_files(target, self.count)


class Upload(Case):
    """Count files selected in the local list (Folder: the one folder holding them) uploaded."""

    def __init__(self, server, count, folder):
        super().__init__(server, count)
        self.folder = folder
        self.source = os.path.join(WORK, "up%d" % count)
        if folder:
            self.source = os.path.join(WORK, "upf%d" % count, "tree")
            self.answers = ("HideLocalRecurseDlg",)
        make_files(self.source, count)

    def name(self):
        return "upload of a folder of %d files" % self.count if self.folder else \
            "upload of %d files" % self.count

    def peer_name(self):
        return "lftp mirror -R" if self.folder else "lftp mput"

    def target(self, tag):
        target = self.server.path("up-" + tag)
        os.makedirs(target)
        self.server.make_writable(target)
        return target

    def ours(self, tag):
        target = self.target(tag)
        local = os.path.dirname(self.source) if self.folder else self.source
        done = os.path.join(target, "tree") if self.folder else target
        program = Program(self.server, self.server.remote_path("up-" + tag), local, self.answers)
        took = program.timed(program.click_local_row, ("ctrl+a",), ("alt+c", "l"), lambda: complete(done, self.count))
        return took, check_files(done, self.count)

    def peer(self, tag):
        target = self.target(tag)
        remote = self.server.remote_path("up-" + tag)
        if self.folder:
            took = lftp(self.server, "mirror -R %s %s/tree" % (self.source, remote))
            done = os.path.join(target, "tree")
        else:
            took = lftp(self.server, "cd %s; mput %s/*" % (remote, self.source))
            done = target
        return took, check_files(done, self.count)


class Delete(Case):
    """A folder of Count files selected in the remote list and deleted (Delete, then Yes)."""

    def name(self):
        return "delete of a folder of %d files" % self.count

    def peer_name(self):
        return "lftp rm -r"

    def whole(self):
        return "the folder and its %d files gone, nothing else" % self.count

    def prepare(self, tag):
        parent = self.server.path("del-" + tag)
        make_files(os.path.join(parent, "tree"), self.count)
        self.server.make_writable(parent)
        return parent

    def ours(self, tag):
        parent = self.prepare(tag)
        folder = os.path.join(parent, "tree")
        local = os.path.join(WORK, "local", tag)
        os.makedirs(local)
        program = Program(self.server, self.server.remote_path("del-" + tag), local, self.answers)
        # The question's Yes (No is its default button).
        took = program.timed(program.click_remote_row, (), ("Delete",), lambda: not os.path.exists(folder),
                             ("^Confirm File/Folder Delete$", ("alt+y",)))
        return took, self.left(parent)

    def peer(self, tag):
        parent = self.prepare(tag)
        took = lftp(self.server, "rm -r %s" % self.server.remote_path("del-" + tag, "tree"))
        return took, self.left(parent)

    @staticmethod
    def left(parent):
        """'' when the deleted folder is gone and nothing else of Parent with it."""
        return "" if os.listdir(parent) == [] else "left: %s" % os.listdir(parent)


def main():
    os.makedirs(os.path.join(WORK, "local"), exist_ok=True)
    os.makedirs(os.path.join(WORK, "runtime"), mode=0o700, exist_ok=True)
    server = Server(SERVER)
    makers = {
        "dl1000": lambda: Download(server, 1000, False),
        "dl2500": lambda: Download(server, 2500, False),
        "dlfolder": lambda: Download(server, 2500, True),
        "up1000": lambda: Upload(server, 1000, False),
        "up2500": lambda: Upload(server, 2500, False),
        "upfolder": lambda: Upload(server, 2500, True),
        "del2500": lambda: Delete(server, 2500),
    }
    medians = {}
    failed = False
    try:
        for key in CASES:
            case = makers[key]()
            times = {"ours": [], "peer": []}
            for run in range(RUNS):
                order = ["peer", "ours"] if run % 2 else ["ours", "peer"]
                said = []
                for who in order:
                    tag = "%s-%s-%d" % (key, who, run)
                    took, wrong = (case.ours if who == "ours" else case.peer)(tag)
                    if wrong:
                        failed = True
                        said.append("%s NOT WHOLE (%s)" % (who, wrong))
                    times[who].append(took)
                    said.append("%s %.3f s" % ("ours" if who == "ours" else case.peer_name(), took))
                print("%s, %s, run %d, load %s: %s; %s" % (
                    SERVER, case.name(), run + 1, load(), ", ".join(said),
                    case.whole() if not any("NOT" in s for s in said) else "INCOMPLETE"), flush=True)
            ours, peer = statistics.median(times["ours"]), statistics.median(times["peer"])
            medians[key] = ours
            goal = 0.5 if key == "del2500" else 1.0
            print("%s, %s, median of %d: ours %.3f s, %s %.3f s, %s's time over ours %.2f (goal %.1f or more)%s" % (
                SERVER, case.name(), RUNS, ours, case.peer_name(), peer, case.peer_name(), peer / ours, goal,
                "" if peer / ours >= goal else ": BELOW THE GOAL"), flush=True)
        if "dl1000" in medians and "dl2500" in medians:
            ratio = medians["dl2500"] / medians["dl1000"]
            print("%s, download of 2500 files over that of 1000: %.2f (goal 2.6 or less)%s" % (
                SERVER, ratio, "" if ratio <= 2.6 else ": ABOVE THE GOAL"))
        if "up1000" in medians and "up2500" in medians:
            print("%s, upload of 2500 files over that of 1000: %.2f" % (SERVER, medians["up2500"] / medians["up1000"]))
    finally:
        server.stop()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
