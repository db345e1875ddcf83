"""Mail servers on 127.0.0.1 for the mail tests.

Makes a test CA and server certificates with openssl in the given folder, starts
four SMTP servers on free ports and prints one JSON line with their ports:
  plain     no TLS, no STARTTLS, AUTH offered
  starttls  STARTTLS required before MAIL and AUTH
  implicit  TLS from the first byte
  wrongname TLS from the first byte with a certificate for another host name
Every message received is written to <folder>/messages/<n>.json, decoded. A
recipient starting with "recusado@" is refused. The servers stop when standard
input closes.

Run with Debian's /usr/bin/python3 (python3-aiosmtpd).
"""
import asyncio
import email
import json
import logging
import os
import socket
import ssl
import subprocess
import sys
import warnings
from email import policy

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

USER = b"conta@teste.com.br"
PASSWORD = b"segredo"


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def make_certificates(folder):
    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    ca_key, ca = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    openssl("req", "-x509", *ec, "-keyout", ca_key, "-out", ca, "-days", "2",
            "-subj", "/CN=RepQuib Test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    made = {}
    for name, names in (("server", "IP:127.0.0.1,DNS:localhost"), ("wrongname", "DNS:wrong.example")):
        key, csr, cert = (os.path.join(folder, name + suffix) for suffix in (".key", ".csr", ".pem"))
        ext = os.path.join(folder, name + ".ext")
        with open(ext, "w") as f:
            f.write("subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n" % names)
        openssl("req", *ec, "-keyout", key, "-out", csr, "-subj", "/CN=" + name)
        openssl("x509", "-req", "-in", csr, "-CA", ca, "-CAkey", ca_key, "-CAcreateserial",
                "-out", cert, "-days", "2", "-extfile", ext)
        made[name] = (cert, key)
    return ca, made


class Recorder:
    def __init__(self, folder):
        self.folder = os.path.join(folder, "messages")
        os.makedirs(self.folder, exist_ok=True)
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("recusado@"):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        message = email.message_from_bytes(envelope.original_content, policy=policy.default)
        body = message.get_body(preferencelist=("plain",))
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "auth_user": session.auth_data.login.decode() if session.authenticated else "",
            "tls": server.transport.get_extra_info("ssl_object") is not None,
            "content_type": message.get_content_type(),
            "headers": {k.lower(): str(v) for k, v in message.items()},
            "body": body.get_content() if body is not None else "",
            "body_charset": body.get_content_charset() if body is not None else "",
            "attachments": [
                {"filename": part.get_filename(), "content_type": part.get_content_type(),
                 "data": part.get_payload(decode=True).hex()}
                for part in message.iter_attachments()
            ],
        }
        self.count += 1
        path = os.path.join(self.folder, "%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.replace(path + ".tmp", path)
        return "250 Message accepted"


def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword) and auth_data.login == USER and auth_data.password == PASSWORD:
        return AuthResult(success=True, auth_data=auth_data)
    # handled=False makes the server answer 535; the default would leave the client waiting.
    return AuthResult(success=False, handled=False)


def free_socket():
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind(("127.0.0.1", 0))
    sock.listen(16)
    sock.setblocking(False)
    return sock


def server_context(cert, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    return context


async def main(folder):
    ca, certs = make_certificates(folder)
    good = server_context(*certs["server"])
    wrong = server_context(*certs["wrongname"])
    recorder = Recorder(folder)
    loop = asyncio.get_running_loop()
    ports = {"ca": ca}

    async def serve(name, factory, context=None):
        sock = free_socket()
        ports[name] = sock.getsockname()[1]
        return await loop.create_server(factory, sock=sock, ssl=context)

    servers = [
        await serve("plain", lambda: SMTP(recorder, authenticator=authenticator, auth_require_tls=False)),
        await serve("starttls", lambda: SMTP(recorder, authenticator=authenticator, tls_context=good,
                                             require_starttls=True)),
        await serve("implicit", lambda: SMTP(recorder, authenticator=authenticator, auth_require_tls=False), good),
        await serve("wrongname", lambda: SMTP(recorder, authenticator=authenticator, auth_require_tls=False), wrong),
    ]
    print(json.dumps(ports), flush=True)
    await loop.run_in_executor(None, sys.stdin.read)
    for server in servers:
        server.close()


if __name__ == "__main__":
    # Refused handshakes are what some tests want; they need no trace on the test output.
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    warnings.filterwarnings("ignore", message="Session.login_data")
    asyncio.run(main(sys.argv[1]))
