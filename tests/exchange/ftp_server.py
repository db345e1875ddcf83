"""An FTP server on 127.0.0.1 for the exchange tests.

Usage: ftp_server.py <root folder> [cut=<bytes>] [hostile=<behaviour>] [rate=<bytes a second>]
Serves the folder to the user "quib" (password "senha-ftp", every right) on a free
port, in passive and active mode, and prints one JSON line with the port once it
listens. With cut=<bytes> the server drops the data connection of every upload after
that many bytes, keeps what came and still answers that the transfer is complete.
With hostile= it misbehaves toward the client:
  endless-list  a listing (NLST) of names that never ends, as fast as it can;
  endless-file  every file (RETR) sent without end, as fast as it can, its size (SIZE)
                never told;
  trickle       every listing and file sent without end at about two bytes a second in
                bursts, or, with rate=, steadily at that many bytes a second;
  silent        every listing and file announced, its data connection open, and
                nothing sent on it;
  aborted       every file sent whole, then told aborted (426) in place of complete.
The server stops when standard input closes.

Run with Debian's /usr/bin/python3 (python3-pyftpdlib).
"""
import json
import logging
import sys
import threading
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

USER = "quib"
PASSWORD = "senha-ftp"


def cutting_dtp(limit):
    class CuttingDTP(DTPHandler):
        def handle_read(self):
            if not self.receive:
                return DTPHandler.handle_read(self)
            chunk = self.recv(self.ac_in_buffer_size)
            if not chunk:
                self.transfer_finished = True
                return
            room = limit - self.tot_bytes_received
            self.tot_bytes_received += len(chunk)
            if room > 0:
                self.file_obj.write(chunk[:room])
            if self.tot_bytes_received >= limit:
                self.handle_close()  # answers 226 and closes the data connection

        handle_read_event = handle_read

    return CuttingDTP


class Endless:
    """A producer whose data never ends."""

    def __init__(self, chunk):
        self.chunk = chunk

    def more(self):
        return self.chunk


ENDLESS_NAMES = b"".join(b"ArqEnv_%d.rar\r\n" % n for n in range(1000))
ENDLESS_BYTES = b"\0" * 65536


class Paced:
    """A producer whose data never ends, coming at `rate` bytes a second in steady steps. It
    holds the whole server up between its steps, which a test's single client does not mind."""

    def __init__(self, data, rate):
        self.data = data
        self.step = max(1, rate // 20)
        self.at = 0

    def more(self):
        time.sleep(0.05)
        piece = (self.data[self.at:] + self.data)[:self.step]
        self.at = (self.at + self.step) % len(self.data)
        return piece


class AbortedDTP(DTPHandler):
    """Sends what it is given, then answers that the transfer was aborted."""

    def close(self):
        if not self.receive and self._resp and self._resp[0].startswith("226"):
            self._resp = ("426 Connection closed; transfer aborted.", self._resp[1])
        DTPHandler.close(self)


def make_hostile(handler, behaviour, rate):
    def endless_nlst(self, path):
        names = Paced(ENDLESS_NAMES, rate) if rate else Endless(ENDLESS_NAMES)
        self.push_dtp_data(names, isproducer=True, cmd="NLST")
        return path

    def endless_retr(self, file):
        data = Paced(ENDLESS_BYTES, rate) if rate else Endless(ENDLESS_BYTES)
        self.push_dtp_data(data, isproducer=True, cmd="RETR")
        return file

    def no_size(self, path):
        self.respond("502 Command not implemented.")

    def silent(self, path):
        self.respond("150 File status okay. About to open data connection.")
        return path

    if behaviour in ("endless-list", "trickle"):
        handler.ftp_NLST = endless_nlst
    if behaviour in ("endless-file", "trickle"):
        handler.ftp_RETR = endless_retr
        handler.ftp_SIZE = no_size
    if behaviour == "trickle" and not rate:
        handler.dtp_handler = type("Trickle", (ThrottledDTPHandler,), {"write_limit": 2})
    if behaviour == "silent":
        handler.ftp_NLST = silent
        handler.ftp_RETR = silent
    if behaviour == "aborted":
        handler.dtp_handler = AbortedDTP


def main():
    logging.basicConfig(level=logging.CRITICAL)
    root = sys.argv[1]
    options = dict(arg.split("=", 1) for arg in sys.argv[2:])
    authorizer = DummyAuthorizer()
    authorizer.add_user(USER, PASSWORD, root, perm="elradfmwMT")
    handler = type("Handler", (FTPHandler,), {})
    handler.authorizer = authorizer
    handler.banner = "RepQuib test FTP"
    handler.auth_failed_timeout = 0  # refuse a wrong password at once
    if "cut" in options:
        handler.dtp_handler = cutting_dtp(int(options["cut"]))
    if "hostile" in options:
        make_hostile(handler, options["hostile"], int(options.get("rate", "0")))
    server = FTPServer(("127.0.0.1", 0), handler)
    print(json.dumps({"port": server.socket.getsockname()[1]}), flush=True)

    stop = threading.Event()

    def wait_for_end_of_input():
        sys.stdin.read()
        stop.set()

    threading.Thread(target=wait_for_end_of_input, daemon=True).start()
    while not stop.is_set():
        server.serve_forever(timeout=0.05, blocking=False)
    server.close_all()


if __name__ == "__main__":
    main()
