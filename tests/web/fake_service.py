#!/usr/bin/python3
"""A stand-in web service on 127.0.0.1 for the web-node tests.

Prints the port it listens on, then serves until its standard input closes.
Every request is appended to the file given with --log as one JSON line
(method, path, query, headers, body as text) before it is answered.

Paths:
  /file/NAME        the file NAME of --root (type by extension)
  /empty            200 with an empty body
  /status/N         status N with a short body
  /slow-upload      reads a posted body slowly (0.1 s per 16 KiB), then 200
  /utf8-split       "é€" sent one byte per write, 50 ms apart
  /login            a page that sends the browser on to /callback?code=C1
  /callback         the page a sign-in ends on

A Graph API (token T1) with two album pages, their photos and two videos,
under /v2.12/, and its login pages: /dialog/oauth sends the browser to
/connect/login_success.html#access_token=T1&expires_in=5. The mode
"broken-page2" answers the second album page 500, "malformed-page2" with
broken JSON; with "login-page" /dialog/oauth is a page whose one link, over
the whole page, leads there.

Uploads to that Graph API: POST /ALBUM/photos (the node's own multipart
body) and POST /v2.3/me/videos (a form) are parsed, each logged once more as
an "UPLOAD" line with its parts (name, file name, type, SHA-1, text), stored,
and read back at /v2.12/ID; /upload/ID.jpg serves the stored bytes. GET
/v2.12/me/permissions grants "user_photos". Modes: "photos-declined",
"no-id" (an upload answer without id), "readback-not-object",
"readback-no-image", "video-500", "slow-photos" (photo bodies read slowly).

An OAuth 1.0a provider (consumer CK / CS) whose every request must carry a
signature that oauthlib computes alike, else 401:
  POST /oauth/request_token   oauth_token=RT1&oauth_token_secret=RS1...
  GET  /oauth/authorize       302 to --callback with RT1 and verifier V1
  POST /oauth/access_token    needs RT1 and V1: AT1 / AS1, screen_name
  GET|POST /api/echo          200 with the parameters it received (JSON)
  POST /api/created           201
  POST /control/MODE          changes what the sign-in pages answer:
                              normal, other-token, no-secret, encoded-callback
"""
import argparse
import http.server
import json
import hashlib
import os
import re
import ssl
import sys
import threading
import time
import urllib.parse

try:
    from oauthlib.oauth1.rfc5849 import signature as oauth_signature
    from oauthlib.oauth1.rfc5849 import utils as oauth_utils
except ImportError:  # the provider paths answer 500 without it
    oauth_signature = None

CONSUMERS = {"CK": "CS"}
TOKENS = {"RT1": "RS1", "AT1": "AS1"}


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    root = "."
    log_path = None
    callback = "/callback/loginsuccessful.php"
    mode = "normal"
    log_lock = threading.Lock()
    uploads = {}
    upload_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def record(self, body):
        if not self.log_path:
            return
        parsed = urllib.parse.urlsplit(self.path)
        entry = {
            "method": self.command,
            "path": parsed.path,
            "query": parsed.query,
            "headers": {k: v for k, v in self.headers.items()},
            "body": body.decode("utf-8", "replace"),
        }
        self.write_log(entry)

    def write_log(self, entry):
        if not self.log_path:
            return
        with self.log_lock, open(self.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")

    def reply(self, status, body, content_type="application/octet-stream"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def do_GET(self):
        self.record(b"")
        self.answer(b"")

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        if path == "/slow-upload" or (path.endswith("/photos") and self.mode == "slow-photos"):
            self.record(b"")
            length = int(self.headers.get("Content-Length") or 0)
            try:
                while length > 0:
                    chunk = self.rfile.read(min(16384, length))
                    if not chunk:
                        return
                    length -= len(chunk)
                    time.sleep(0.1)
            except OSError:
                return
            self.reply(200, "stored", "text/plain")
            return
        body = self.read_body()
        self.record(body)
        self.answer(body)

    def check_signature(self, body):
        """The request's oauth parameters, or None when its signature is wrong."""
        if oauth_signature is None:
            return None
        parsed = urllib.parse.urlsplit(self.path)
        headers = {k: v for k, v in self.headers.items()}
        form = body.decode("utf-8") if "x-www-form-urlencoded" in (self.headers.get("Content-Type") or "") else ""
        params = oauth_signature.collect_parameters(
            uri_query=parsed.query, body=form, headers=headers, exclude_oauth_signature=False)
        given = dict(params)
        if "oauth_signature" not in given or given.get("oauth_consumer_key") not in CONSUMERS:
            return None
        without = [(k, v) for k, v in params if k != "oauth_signature"]
        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        uri = "%s://%s%s" % (scheme, self.headers.get("Host"), self.path)
        base = oauth_signature.signature_base_string(
            self.command, oauth_signature.base_string_uri(uri), oauth_signature.normalize_parameters(without))
        token = given.get("oauth_token")
        secret = TOKENS.get(token, "") if token else ""
        if token and token not in TOKENS:
            return None
        expected = oauth_signature.sign_hmac_sha1(base, CONSUMERS[given["oauth_consumer_key"]], secret)
        return given if expected == given["oauth_signature"] else None

    def oauth(self, path, body):
        if path.startswith("/control/"):
            Handler.mode = path[len("/control/"):]
            self.reply(200, "mode " + Handler.mode, "text/plain")
            return
        if path == "/oauth/authorize":
            token = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query).get("oauth_token", [""])[0]
            if self.mode == "other-token":
                token = "RT9"
            target = "%s?oauth_token=%s&oauth_verifier=V1" % (self.callback, token)
            if self.mode == "encoded-callback":
                # A page of the service's own whose query names the callback.
                target = "/signin?next=" + urllib.parse.quote(target, safe="")
            self.send_response(302)
            self.send_header("Location", target)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path == "/signin":
            self.reply(200, "<html><head><title>Sign in</title></head><body>Sign in</body></html>", "text/html")
            return
        params = self.check_signature(body)
        if params is None:
            self.reply(401, "oauth_problem=signature_invalid", "text/plain")
            return
        if path == "/oauth/request_token":
            if params.get("oauth_token"):
                self.reply(401, "oauth_problem=token_rejected", "text/plain")
            else:
                self.reply(200, "oauth_token=RT1&oauth_token_secret=RS1&oauth_callback_confirmed=true",
                           "text/plain")
        elif path == "/oauth/access_token":
            if params.get("oauth_token") != "RT1" or params.get("oauth_verifier") != "V1":
                self.reply(401, "oauth_problem=verifier_invalid", "text/plain")
            elif self.mode == "no-secret":
                self.reply(200, "oauth_token=AT1&screen_name=tester", "text/plain")
            else:
                self.reply(200, "oauth_token=AT1&oauth_token_secret=AS1&screen_name=tester", "text/plain")
        elif path == "/api/echo":
            self.reply(200, json.dumps(params), "application/json")
        elif path == "/api/created":
            self.reply(201, "created", "text/plain")
        else:
            self.reply(404, "unknown", "text/plain")

    def base(self):
        scheme = "https" if isinstance(self.connection, ssl.SSLSocket) else "http"
        return "%s://%s" % (scheme, self.headers.get("Host"))

    def photo(self, pid, name, picture, source=True):
        entry = {"id": pid, "name": name, "width": 640, "height": 480,
                 "picture": self.base() + "/file/" + picture,
                 "created_time": "2026-12-12T08:30:00+0000"}
        image = self.base() + "/file/" + name + ".jpg"
        if source:
            entry["source"] = image
        else:
            entry["images"] = [{"source": image, "width": 640}]
        return entry

    def multipart(self, body):
        """The parts of a multipart body, or None when it is not well formed."""
        found = re.search(r'boundary="?([^";]+)"?', self.headers.get("Content-Type") or "")
        if not found:
            return None
        chunks = body.split(b"--" + found.group(1).encode())
        if len(chunks) < 3 or chunks[0] != b"" or chunks[-1] not in (b"--", b"--\r\n"):
            return None
        parts = []
        for chunk in chunks[1:-1]:
            if not chunk.startswith(b"\r\n") or not chunk.endswith(b"\r\n"):
                return None
            head, separator, data = chunk[2:-2].partition(b"\r\n\r\n")
            if not separator:
                return None
            fields = {}
            for line in head.decode("utf-8").split("\r\n"):
                key, _, value = line.partition(":")
                fields[key.strip().lower()] = value.strip()
            disposition = fields.get("content-disposition", "")
            name = re.search(r'; name="([^"]*)"', disposition)
            filename = re.search(r'; filename="([^"]*)"', disposition)
            parts.append({"name": name.group(1) if name else "", "filename": filename.group(1) if filename else None,
                          "type": fields.get("content-type"), "data": data})
        return parts

    def log_upload(self, path, body, parts):
        self.write_log({"method": "UPLOAD", "path": path, "content_type": self.headers.get("Content-Type"),
                        "expect": self.headers.get("Expect"), "length": len(body),
                        "parts": [{"name": p["name"], "filename": p["filename"], "type": p["type"],
                                   "sha1": hashlib.sha1(p["data"]).hexdigest(),
                                   "text": p["data"].decode("utf-8", "replace") if p["filename"] is None else ""}
                                  for p in parts or []]})

    def store(self, prefix, parts, album):
        data = {p["name"]: p["data"] for p in parts}
        with self.upload_lock:
            oid = "%s%d" % (prefix, len(self.uploads) + 1)
            title = (data.get("message") or data.get("title") or b"").decode("utf-8")
            self.uploads[oid] = {"bytes": data["source"], "title": title, "album": album}
        return oid

    def photo_upload(self, path, body):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        parts = self.multipart(body)
        self.log_upload(path, body, parts)
        if query.get("access_token") != ["T1"]:
            self.reply(400, json.dumps({"error": {"message": "no token"}}), "application/json")
        elif not parts or [p["name"] for p in parts] != ["message", "source"]:
            self.reply(400, json.dumps({"error": {"message": "bad body"}}), "application/json")
        elif self.mode == "no-id":
            self.reply(200, json.dumps({"success": True}), "application/json")
        else:
            oid = self.store("P", parts, path[1:-len("/photos")])
            self.reply(200, json.dumps({"id": oid}), "application/json")

    def video_upload(self, body):
        parts = self.multipart(body)
        self.log_upload("/v2.3/me/videos", body, parts)
        data = {p["name"]: p["data"] for p in parts or []}
        if data.get("access_token") != b"T1" or "source" not in data:
            self.reply(400, json.dumps({"error": {"message": "bad form"}}), "application/json")
        elif self.mode == "video-500":
            self.reply(500, json.dumps({"error": {"message": "down"}}), "application/json")
        else:
            self.reply(201, json.dumps({"id": self.store("V", parts, "")}), "application/json")

    def read_back(self, oid):
        stored = self.uploads[oid]
        if self.mode == "readback-not-object":
            self.reply(200, "[1]", "application/json")
        elif self.mode == "readback-no-image":
            self.reply(200, json.dumps({"id": oid}), "application/json")
        else:
            address = self.base() + "/upload/" + oid + ".jpg"
            self.reply(200, json.dumps({"id": oid, "name": stored["title"], "source": address, "picture": address,
                                        "width": 64, "height": 48, "created_time": "2026-12-14T08:30:00+0000"}),
                       "application/json")

    def graph(self, path, body):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if query.get("access_token") != ["T1"]:
            self.reply(400, json.dumps({"error": {"message": "no token"}}), "application/json")
            return
        if path == "/v2.12/me/permissions":
            photos = "declined" if self.mode == "photos-declined" else "granted"
            self.reply(200, json.dumps({"data": [{"permission": "user_photos", "status": photos},
                                                 {"permission": "publish_actions", "status": "granted"}]}),
                       "application/json")
        elif path[len("/v2.12/"):] in self.uploads:
            self.read_back(path[len("/v2.12/"):])
        elif path == "/v2.12/me/albums" and self.command == "POST":
            name = urllib.parse.parse_qs(body.decode("utf-8")).get("name", [""])[0]
            self.reply(200, json.dumps({"id": "A-" + name}), "application/json")
        elif path == "/v2.12/me/albums" and query.get("page") == ["2"]:
            if self.mode == "broken-page2":
                self.reply(500, "down", "text/plain")
            elif self.mode == "malformed-page2":
                self.reply(200, '{"data": [', "application/json")
            else:
                self.reply(200, json.dumps({"data": [{"id": "A2", "name": "Pets"}]}), "application/json")
        elif path == "/v2.12/me/albums":
            self.reply(200, json.dumps({
                "data": [{"id": "A1", "name": "Holidays"}],
                "paging": {"next": self.base() + "/v2.12/me/albums?page=2&access_token=T1"}}),
                "application/json")
        elif path == "/v2.12/A1/":
            self.reply(200, json.dumps({"id": "A1", "photos": {"data": [
                self.photo("10153000000000001", "beach", "beach-t.jpg"),
                self.photo("10153000000000002", "hills", "hills-t.jpg")]}}), "application/json")
        elif path == "/v2.12/A2/":
            self.reply(200, json.dumps({"id": "A2", "photos": {"data": [
                self.photo("10153000000000003", "cat", "cat-t.jpg", source=False), {"id": "9", "name": "none"}]}}),
                "application/json")
        elif path == "/v2.12/me/videos/uploaded":
            self.reply(200, json.dumps({"data": [
                {"id": "V1", "name": "", "description": "At the lake", "source": self.base() + "/file/lake.mp4",
                 "picture": self.base() + "/file/lake-t.jpg"},
                {"id": "V2", "name": "no source"}]}), "application/json")
        else:
            self.reply(404, json.dumps({"error": {"message": "unknown"}}), "application/json")

    def answer(self, body):
        parsed = urllib.parse.urlsplit(self.path)
        path = parsed.path
        if path.startswith("/v2.12/"):
            self.graph(path, body)
        elif path == "/v2.3/me/videos" and self.command == "POST":
            self.video_upload(body)
        elif path.endswith("/photos") and self.command == "POST":
            self.photo_upload(path, body)
        elif path.startswith("/upload/") and path[len("/upload/"):-len(".jpg")] in self.uploads:
            self.reply(200, self.uploads[path[len("/upload/"):-len(".jpg")]]["bytes"], "image/jpeg")
        elif path == "/dialog/oauth" and self.mode == "login-page":
            # A page the user signs in on: one link over the whole page.
            self.reply(200, "<html><head><title>Log in</title></head><body style=\"margin:0\">"
                       "<a id=\"login\" href=\"/connect/login_success.html#access_token=T1&amp;expires_in=5\" "
                       "style=\"display:block;height:100vh;background:#3b5998;color:white;font:32px sans-serif;"
                       "padding:40px\">Log in to the test service</a></body></html>", "text/html")
        elif path == "/dialog/oauth":
            self.send_response(302)
            self.send_header("Location", "/connect/login_success.html#access_token=T1&expires_in=5")
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path == "/connect/login_success.html":
            self.reply(200, "<html><head><title>Success</title></head><body>Success</body></html>", "text/html")
        elif path.startswith(("/oauth/", "/api/", "/control/", "/signin")):
            self.oauth(path, body)
        elif path.startswith("/file/"):
            name = os.path.basename(urllib.parse.unquote(path[len("/file/"):]))
            full = os.path.join(self.root, name)
            if not os.path.isfile(full):
                self.reply(404, "missing", "text/plain")
                return
            kind = {".html": "text/html", ".jpg": "image/jpeg", ".png": "image/png"}.get(
                os.path.splitext(name)[1], "application/octet-stream")
            with open(full, "rb") as f:
                self.reply(200, f.read(), kind)
        elif path == "/empty":
            self.reply(200, b"")
        elif path.startswith("/status/"):
            self.reply(int(path[len("/status/"):]), "status page", "text/plain")
        elif path == "/utf8-split":
            data = "é€".encode("utf-8")
            self.send_response(200)
            self.send_header("Content-Type", "text/plain; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            for i in range(len(data)):
                self.wfile.write(data[i:i + 1])
                self.wfile.flush()
                time.sleep(0.05)
        elif path == "/login":
            target = "/callback?code=C1"
            self.reply(200, "<html><head><title>Sign in</title>"
                       "<script>setTimeout(function(){location.href='%s';}, 300);</script>"
                       "</head><body>Signing in...</body></html>" % target, "text/html")
        elif path.startswith("/callback"):
            self.reply(200, "<html><head><title>Done</title></head><body>Signed in</body></html>",
                       "text/html")
        else:
            self.reply(404, "unknown", "text/plain")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--log")
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--callback", default="/callback/loginsuccessful.php")
    args = parser.parse_args()
    Handler.root = args.root
    Handler.callback = args.callback
    Handler.log_path = args.log
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    print(server.server_address[1], flush=True)
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
