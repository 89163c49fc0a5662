#!/usr/bin/env python3
"""HTTP(S) server on 127.0.0.1 for the tests that need a web peer.

Prints the port it listens on, then serves until its standard input closes.
Paths:
  /bytes/N      N bytes of a repeating pattern
  /empty        200 with an empty body
  /missing      404 with a body
  /redirect/P   302 to /P
  /auth         the Authorization header it received, or "none"
  /file/NAME    the file NAME of the folder given with --root (".html" ones as
                text/html), always whole: a Range asked for is ignored
  /slow/NAME    the same after 3.5 s, as a server busy with a scan sends it
  /goto/URL     302 to URL as it stands (any scheme)
  /trickle      200 without a length, one byte every 0.2 s until the client leaves
                (also after a POST, once the body is read)
  /endless      200 without a length, bytes as fast as the client takes them
                until it leaves
"""
import argparse
import http.server
import os
import time

from standin_server import serve


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def log_message(self, *args):
        pass

    def reply(self, status, body, content_type="application/octet-stream"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def stream(self, chunk, pause):
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.end_headers()
        try:
            while True:
                self.wfile.write(chunk)
                self.wfile.flush()
                if pause:
                    time.sleep(pause)
        except OSError:
            pass

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        while length > 0:
            chunk = self.rfile.read(min(65536, length))
            if not chunk:
                return
            length -= len(chunk)
        if self.path == "/trickle":
            self.stream(b"x", 0.2)
        else:
            self.reply(404, b"unknown")

    def do_GET(self):
        path = self.path
        if path.startswith("/bytes/"):
            n = int(path[len("/bytes/"):])
            pattern = bytes(range(256))
            self.reply(200, (pattern * (n // 256 + 1))[:n])
        elif path == "/empty":
            self.reply(200, b"")
        elif path == "/missing":
            self.reply(404, b"<html>not here</html>", "text/html")
        elif path.startswith("/redirect/"):
            self.send_response(302)
            self.send_header("Location", "/" + path[len("/redirect/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path.startswith("/goto/"):
            self.send_response(302)
            self.send_header("Location", path[len("/goto/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/trickle":
            self.stream(b"x", 0.2)
        elif path == "/endless":
            self.stream(b"x" * 65536, 0)
        elif path == "/auth":
            self.reply(200, (self.headers.get("Authorization") or "none").encode(), "text/plain")
        elif path.startswith("/file/") or path.startswith("/slow/"):
            if path.startswith("/slow/"):
                time.sleep(3.5)
            name = os.path.basename(path[len("/file/"):])
            kind = "text/html" if name.endswith(".html") else "application/octet-stream"
            with open(os.path.join(self.root, name), "rb") as f:
                body = f.read()
            try:
                self.reply(200, body, kind)
            except ConnectionError:
                pass  # a player that gave up, or took only the start
        else:
            self.reply(404, b"unknown")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    args = parser.parse_args()
    Handler.root = args.root
    serve(Handler, args.cert, args.key)


if __name__ == "__main__":
    main()
