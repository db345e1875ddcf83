"""An FTP server on 127.0.0.1 for the exchange tests.

Usage: ftp_server.py <root folder> [cut=<bytes>] [hostile=<behaviour>]
Serves the folder to the user "quib" (password "senha-ftp", every right) on a free
port, in passive and active mode, and prints one JSON line with the port once it
listens. With cut=<bytes> the server drops the data connection of every upload after
that many bytes, keeps what came and still answers that the transfer is complete.
With hostile= it misbehaves toward the client:
  endless-list  a listing (NLST) of names that never ends, as fast as it can;
  endless-file  every file (RETR) sent without end, as fast as it can, its size (SIZE)
                never told;
  trickle       every listing and file sent without end at about one byte a second.
The server stops when standard input closes.

Run with Debian's /usr/bin/python3 (python3-pyftpdlib).
"""
import json
import logging
import sys
import threading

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


def make_hostile(handler, behaviour):
    def endless_nlst(self, path):
        self.push_dtp_data(Endless(ENDLESS_NAMES), isproducer=True, cmd="NLST")
        return path

    def endless_retr(self, file):
        self.push_dtp_data(Endless(ENDLESS_BYTES), isproducer=True, cmd="RETR")
        return file

    def no_size(self, path):
        self.respond("502 Command not implemented.")

    if behaviour in ("endless-list", "trickle"):
        handler.ftp_NLST = endless_nlst
    if behaviour in ("endless-file", "trickle"):
        handler.ftp_RETR = endless_retr
        handler.ftp_SIZE = no_size
    if behaviour == "trickle":
        handler.dtp_handler = type("Trickle", (ThrottledDTPHandler,), {"write_limit": 2})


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
        make_hostile(handler, options["hostile"])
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
