#!/usr/bin/python3
"""SMTP server on a loopback address for the mail tests.

Prints the port it listens on, then serves until it is killed. Each event is
one JSON line in the --log file:
  {"event": "auth", "mechanism": ..., "login": ..., "password": ..., "ok": ...}
  {"event": "mail", "from": ..., "rcpt": [...], "headers": {...}, "parts": [...]}
The message is read back with Python's own e-mail parser: headers decoded,
text parts as text, attachments by file name and SHA-256 of their bytes.
Options:
  --host H               address to listen on (127.0.0.1)
  --port N               port (a free one when 0)
  --cert C --key K       offer STARTTLS with this certificate
  --implicit             TLS from the first byte instead of STARTTLS
  --login L --password P accept this login; AUTH is offered but not required
  --delay S              answer a message's data only after S seconds
"""
import argparse
import asyncio
import email
import email.policy
import hashlib
import json
import socket
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port(host):
    with socket.socket() as s:
        s.bind((host, 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--implicit", action="store_true")
    parser.add_argument("--login")
    parser.add_argument("--password")
    parser.add_argument("--delay", type=float, default=0)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()

    def record(entry):
        with open(args.log, "a") as log:
            log.write(json.dumps(entry) + "\n")

    class Handler:
        async def handle_DATA(self, server, session, envelope):
            data = envelope.original_content or envelope.content
            message = email.message_from_bytes(data, policy=email.policy.default)
            headers = {name: str(message[name]) for name in ("From", "Reply-To", "To", "Subject")
                       if message[name] is not None}
            headers["RawSubject"] = str(email.message_from_bytes(data)["Subject"])
            parts = []
            for part in message.walk():
                if part.is_multipart():
                    continue
                payload = part.get_payload(decode=True) or b""
                if part.get_filename():
                    parts.append({"file": part.get_filename(), "sha256": hashlib.sha256(payload).hexdigest()})
                else:
                    parts.append({"type": part.get_content_type(), "text": part.get_content()})
            record({"event": "mail", "from": envelope.mail_from, "rcpt": envelope.rcpt_tos,
                    "headers": headers, "parts": parts})
            await asyncio.sleep(args.delay)
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        login = password = ""
        if isinstance(auth_data, LoginPassword):
            login = auth_data.login.decode()
            password = auth_data.password.decode()
        ok = login == args.login and password == args.password
        record({"event": "auth", "mechanism": mechanism, "login": login, "password": password, "ok": ok})
        return AuthResult(success=ok, handled=False)

    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)

    smtp_options = {}
    if args.login:
        # AUTH is offered in the clear too, so a client that would log in
        # without TLS shows up in the log.
        smtp_options.update(authenticator=authenticator, auth_require_tls=False)
    if context and not args.implicit:
        smtp_options["tls_context"] = context
    port = args.port or free_port(args.host)
    if args.implicit:
        controller = Controller(Handler(), hostname=args.host, port=port, ssl_context=context, **smtp_options)
    else:
        controller = Controller(Handler(), hostname=args.host, port=port, **smtp_options)
    controller.start()
    print(port, flush=True)
    try:
        while True:
            time.sleep(3600)
    finally:
        controller.stop()


if __name__ == "__main__":
    sys.exit(main())
