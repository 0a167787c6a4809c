#!/usr/bin/python3
"""The FTP server of the tests: pyftpdlib on 127.0.0.1, on a port the system chooses.

Prints "port N" once it listens, then reads commands from standard input, one a line, and
answers each with "ok" (or "error TEXT") on standard output:
  user NAME PASSWORD HOME   adds a user with every right whose root is the folder HOME
  banner TEXT               the greeting of later connections
  listing FOLDER FILE       LIST of the folder FOLDER answers with the bytes of FILE, whatever
                            the folder holds (names no real server would send)
  rights NAME PERM          the user's rights become PERM (pyftpdlib's letters; "elr" reads only)
  throttle NAME BYTES       the user's uploads are read at about BYTES a second
  throttle-downloads NAME BYTES
                            the user's downloads are sent at about BYTES a second
  cuts NAME PERCENT         the user's downloads send that part of each file (in ASCII mode with
                            every LF sent as CR LF, as the server's own ASCII transfers send it),
                            then "226 Transfer complete" (no SIZE is asked, and 150 names no count)
It exits when standard input closes.
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class DataHandler(ThrottledDTPHandler):
    # User name to the bytes a second their uploads are read at, and their downloads sent at;
    # the others are not throttled.
    upload_limits = {}
    download_limits = {}
    # A data connection the client has already closed is closed again while it is being made,
    # before the throttled handler has set this.
    _throttler = None

    @property
    def read_limit(self):
        return DataHandler.upload_limits.get(self.cmd_channel.username, 0)

    @property
    def write_limit(self):
        return DataHandler.download_limits.get(self.cmd_channel.username, 0)


class Handler(FTPHandler):
    dtp_handler = DataHandler
    # File names are bytes: undecodable ones travel as lone surrogates and back.
    unicode_errors = "surrogateescape"
    # A wrong password is answered at once, not after the usual pause.
    auth_failed_timeout = 0
    # Real folder path to the canned bytes of its listing.
    canned_listings = {}
    # User name to the part of each file, in percent, that their downloads send.
    cutting_users = {}

    def ftp_LIST(self, path):
        canned = Handler.canned_listings.get(os.path.realpath(path))
        if canned is None:
            return super().ftp_LIST(path)
        self.push_dtp_data(canned, cmd="LIST")
        return path

    def ftp_RETR(self, file):
        percent = Handler.cutting_users.get(self.username)
        if percent is None:
            return super().ftp_RETR(file)
        try:
            with open(file, "rb") as source:
                content = source.read()
        except OSError as error:
            self.respond("550 %s." % error.strerror)
            return None
        content = content[: len(content) * percent // 100]
        if self._current_type == "a":
            content = content.replace(b"\n", b"\r\n")
        self.push_dtp_data(content, cmd="RETR")
        return file


def serve_commands(authorizer):
    for line in sys.stdin:
        command, _, rest = line.rstrip("\n").partition(" ")
        try:
            if command == "user":
                name, password, home = rest.split(" ", 2)
                authorizer.add_user(name, password, home, perm="elradfmwMT")
            elif command == "rights":
                name, perm = rest.split(" ", 1)
                authorizer.user_table[name]["perm"] = perm
            elif command == "throttle":
                name, limit = rest.split(" ", 1)
                DataHandler.upload_limits[name] = int(limit)
            elif command == "throttle-downloads":
                name, limit = rest.split(" ", 1)
                DataHandler.download_limits[name] = int(limit)
            elif command == "cuts":
                name, percent = rest.split(" ", 1)
                Handler.cutting_users[name] = int(percent)
            elif command == "banner":
                Handler.banner = rest
            elif command == "listing":
                folder, listing = rest.split(" ", 1)
                with open(listing, "rb") as file:
                    Handler.canned_listings[os.path.realpath(folder)] = file.read()
            else:
                raise ValueError("unknown command " + command)
            print("ok", flush=True)
        except Exception as error:  # the test reads the reason
            print("error", error, flush=True)
    os._exit(0)


def main():
    logger = logging.getLogger("pyftpdlib")
    logger.addHandler(logging.StreamHandler(sys.stderr))
    logger.setLevel(logging.WARNING)
    authorizer = DummyAuthorizer()
    Handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), Handler)
    print("port", server.socket.getsockname()[1], flush=True)
    threading.Thread(target=serve_commands, args=(authorizer,), daemon=True).start()
    server.serve_forever(handle_exit=False)


if __name__ == "__main__":
    main()
