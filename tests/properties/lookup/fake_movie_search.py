#!/usr/bin/env python3
"""A stand-in of the movie-search web service on 127.0.0.1 over HTTPS.

Prints the port it listens on, then serves until its standard input closes.
Every GET is recorded as one JSON line in --log ({"path": the path with its
query as sent, "user": and "password": of its basic credentials, empty
without}) and answered with the file --answer as it stands: its first line
is the status, the rest the body.
"""
import argparse
import base64
import http.server
import json
import os
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, "common"))
from standin_server import serve  # noqa: E402


class Handler(http.server.BaseHTTPRequestHandler):
    log_path = ""
    answer_path = ""
    lock = threading.Lock()

    def log_message(self, *args):
        pass

    def do_GET(self):
        user = password = ""
        auth = self.headers.get("Authorization") or ""
        if auth.startswith("Basic "):
            user, _, password = base64.b64decode(auth[6:]).decode("utf-8").partition(":")
        with self.lock:
            with open(self.log_path, "a") as log:
                log.write(json.dumps({"path": self.path, "user": user, "password": password}) + "\n")
        with open(self.answer_path, "rb") as f:
            status, _, body = f.read().partition(b"\n")
        self.send_response(int(status))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--answer", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    args = parser.parse_args()
    Handler.log_path = args.log
    Handler.answer_path = args.answer
    serve(Handler, args.cert, args.key)


if __name__ == "__main__":
    main()
