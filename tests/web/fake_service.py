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
  /goto/URL         302 to URL as it stands, whatever the method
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
The same provider under /services/oauth/ (the access token also names the
user 12345678@N01), and a photo-sharing API on it (see fake_flickr.py): the REST
methods under /services/rest in their XML-RPC wrapping, uploads under
/services/upload/ (each also logged as one "UPLOAD" line with the form's
parts, the signature's check and the file's SHA-1), and pictures under
/farmN/ (the file "static.jpg" of --root). The OAuth 2 sign-in and the
video and photo-album APIs of fake_google.py under /o/oauth2/, /oauth2/,
/youtube/, /upload/ and /data/. The photo centre's SOAP services of
fake_walmart.py under /walmart/; the print service of fake_shutterfly.py
under its paths there.
"""
import argparse
import xml.etree.ElementTree as ElementTree
import email.parser
import email.policy
import hashlib
import http.server
import json
import os
import re
import ssl
import sys
import threading
import time
import urllib.parse

import fake_flickr
import fake_google
import fake_shutterfly
import fake_walmart

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "common"))
from standin_server import serve  # noqa: E402

try:
    from oauthlib.oauth1.rfc5849 import signature as oauth_signature
    from oauthlib.oauth1.rfc5849 import utils as oauth_utils
except ImportError:  # the provider paths answer 500 without it
    oauth_signature = None

CONSUMERS = {"CK": "CS", "DK": "DS"}
TOKENS = {"RT1": "RS1", "AT1": "AS1"}
# The uploads the mode "slow" reads at 160 KiB a second.
SLOW_UPLOADS = ("/1.1/media/upload.json", "/api/uploadAndPost", "/kodak/upload", "/roa/09/mediaitems/",
                "/sfupload/images", "/walmart/smart/uploadimage.suup")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go in separate writes: without this each answer
    # waits for the client's delayed acknowledgement.
    disable_nagle_algorithm = True
    root = "."
    log_path = None
    callback = "/callback/loginsuccessful.php"
    mode = "normal"
    media_items = 0
    log_lock = threading.Lock()
    uploads = {}
    upload_lock = threading.Lock()

    def log_message(self, *args):
        pass

    def form_parts(self, body):
        """The parts of a multipart/form-data body: name -> (file name, type, bytes)."""
        kind = self.headers.get("Content-Type") or ""
        if not kind.startswith("multipart/form-data"):
            return {}
        message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
            b"Content-Type: " + kind.encode("latin-1") + b"\r\n\r\n" + body)
        parts = {}
        for part in message.iter_parts():
            name = part.get_param("name", header="content-disposition")
            parts[name] = (part.get_filename(), part.get_content_type(), part.get_payload(decode=True) or b"")
        return parts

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
        parts = self.form_parts(body)
        if parts:
            entry["parts"] = {name: {"filename": p[0], "type": p[1], "sha1": hashlib.sha1(p[2]).hexdigest(),
                                     "text": p[2].decode("utf-8", "replace") if len(p[2]) < 4096 else ""}
                              for name, p in parts.items()}
        entry["sha1"] = hashlib.sha1(body).hexdigest()
        if "json" in (self.headers.get("Content-Type") or ""):
            try:
                entry["json"] = json.loads(body.decode("utf-8"))
            except ValueError:
                entry["json"] = None
        document = self.partner_document(parts)
        if document is not None:
            entry["xml"] = {child.tag: "".join(child.itertext()) for child in document}
            entry["action"] = document.get("action")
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

    def slow_upload(self, path):
        if path.endswith("/photos") and self.mode == "slow-photos":
            return True
        if self.mode == "slow" and path.startswith(SLOW_UPLOADS):
            return True
        return path == "/slow-upload" or (self.mode, self.command, path.split("/")[1:3]) in (
            ("flickr-slow-upload", "POST", ["services", "upload"]), ("yt-slow-put", "PUT", ["upload", "youtube"]),
            ("picasa-slow-upload", "POST", ["data", "feed"]))

    def do_PUT(self):
        self.do_POST()

    def do_POST(self):
        path = urllib.parse.urlsplit(self.path).path
        if self.slow_upload(path):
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

    def do_DELETE(self):
        body = self.read_body()
        self.record(body)
        self.answer(body)

    def record_extra(self, entry):
        if self.log_path:
            with self.log_lock, open(self.log_path, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

    def check_signature(self, body, fields=None):
        """The request's oauth parameters, or None when its signature is wrong.
        fields: the (name, value) pairs of a form that is no url-encoded body."""
        if oauth_signature is None:
            return None
        parsed = urllib.parse.urlsplit(self.path)
        headers = {k: v for k, v in self.headers.items()}
        form = body.decode("utf-8") if "x-www-form-urlencoded" in (self.headers.get("Content-Type") or "") else ""
        params = oauth_signature.collect_parameters(
            uri_query=parsed.query, body=form, headers=headers, exclude_oauth_signature=False)
        if fields:
            params = params + list(fields)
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
        if path in ("/oauth/authorize", "/oauth/authenticate"):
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
                self.reply(200, "oauth_token=AT1&oauth_token_secret=AS1&screen_name=tester"
                           "&user_nsid=12345678%40N01", "text/plain")
        elif path == "/api/echo":
            self.reply(200, json.dumps(params), "application/json")
        elif path == "/api/created":
            self.reply(201, "created", "text/plain")
        elif path.startswith("/1.1/"):
            self.twitter(path, body, params)
        else:
            self.reply(404, "unknown", "text/plain")

    def tweet(self, number, text, media):
        return {"id_str": str(number), "text": text, "created_at": "Wed Aug 27 13:08:45 +0000 2008",
                "entities": {"media": media} if media is not None else {}}

    def twitter(self, path, body, params):
        """Twitter's timeline, media upload and status update (signatures checked)."""
        if path == "/1.1/statuses/user_timeline.json":
            if params.get("screen_name") != "tester" or params.get("count") != "200":
                self.reply(400, "bad parameters", "text/plain")
            elif self.mode == "malformed-timeline":
                self.reply(200, '[{"text": "cut', "application/json")
            else:
                tweets = []
                for number in range(200):
                    media = None
                    if number % 40 == 7:
                        media = [{"type": "photo", "media_url": self.base() + "/file/tweet%d.jpg" % number}]
                    elif number == 8:
                        media = [{"type": "video", "media_url": self.base() + "/file/clip.jpg"},
                                 {"type": "photo", "media_url": self.base() + "/file/second.jpg"}]
                    tweets.append(self.tweet(number, "Tweet number %d" % number, media))
                self.reply(200, json.dumps(tweets), "application/json")
        elif path == "/1.1/media/upload.json":
            if self.mode == "upload-401":
                self.reply(401, json.dumps({"errors": [{"code": 32}]}), "application/json")
            elif "media" not in self.form_parts(body):
                self.reply(400, "no media", "text/plain")
            else:
                self.reply(200, json.dumps({"media_id": 710, "media_id_string": "710"}), "application/json")
        elif path == "/1.1/statuses/update.json":
            if self.mode == "update-fail":
                self.reply(403, json.dumps({"errors": [{"code": 187}]}), "application/json")
            else:
                media = [{"type": "photo", "media_url": self.base() + "/file/shared-%s.jpg" % params.get("media_ids")}]
                self.reply(200, json.dumps(self.tweet(900, params.get("status", ""), media)), "application/json")
        else:
            self.reply(404, "unknown", "text/plain")

    def twitgoo_page(self, page):
        """One page of the Twitgoo listing, as the mode asks."""
        def media(mid):
            return ("<media><mediaid>%s</mediaid><imageurl>%s/file/%s.jpg</imageurl>"
                    "<thumburl>%s/file/%s-t.jpg</thumburl><text>Picture %s</text>"
                    "<created_at>2010-05-02T10:00:00Z</created_at></media>" % (mid, self.base(), mid, self.base(),
                                                                               mid, mid))
        if self.mode == "goo-err":
            return 500, '<rsp status="fail"><err code="7" msg="Account suspended"/></rsp>'
        if self.mode == "goo-ignore-page":
            page = 1
        if self.mode == "goo-empty-page2" and page == 2:
            return 200, '<?xml version="1.0"?>\n<rsp status="ok"></rsp>'
        if self.mode == "goo-cut-page2" and page == 2:
            return 200, "<rsp status=\"ok\"><media><mediaid>g3</media"
        pages = {1: media("g1") + media("g2"), 2: media("g3"), 3: "<media/>" + media("g9")}
        return 200, '<?xml version="1.0"?>\n<rsp status="ok">%s</rsp>' % pages.get(page, "<media/>")

    def twitpic_feed(self):
        """The same feed for every page: the service repeats its pictures."""
        items = [
            ("https://twitpic.example/p1", 'tester: Beach day<br><img src="%s/show/thumb/p1">' % self.base(),
             "Sun, 02 May 10 10:00:00 +0000"),
            ("p2", '<img src="/show/thumb/p2">', "Mon, 03 May 2010 11:00:00 +0000"),
        ]
        body = "".join("<item><title>t</title><guid>%s</guid><description>%s</description>"
                       "<pubDate>%s</pubDate></item>" % (g, d.replace("&", "&amp;").replace("<", "&lt;"), p)
                       for g, d, p in items)
        return '<?xml version="1.0"?>\n<rss version="2.0"><channel><title>pics</title>%s</channel></rss>' % body

    def picture_upload(self, body):
        parts = self.form_parts(body)
        user = parts.get("username", (None, None, b""))[2].decode("utf-8")
        goo = "source" in parts
        if "media" not in parts or "password" not in parts:
            self.reply(400, "missing parts", "text/plain")
        elif user == "wrong":
            err = ('<err code="1" msg="Invalid Username or Password"/>' if goo
                   else '<err code="1001" msg="Invalid twitter username or password"/>')
            self.reply(200, '<rsp stat="fail">%s</rsp>' % err, "text/xml")
        elif user == "big":
            self.reply(200, '<rsp stat="fail"><err code="2" msg="Image too large"/></rsp>', "text/xml")
        elif goo:
            text = parts["message"][2].decode("utf-8") if "message" in parts else "Posted picture"
            self.reply(200, '<rsp status="ok"><mediaid>g77</mediaid><imageurl>%s/file/g77.jpg</imageurl>'
                       "<thumburl>%s/file/g77-t.jpg</thumburl><text>%s</text></rsp>" % (self.base(), self.base(), text),
                       "text/xml")
        else:
            self.reply(200, "<rsp><statusid>1</statusid><mediaid>7x9</mediaid></rsp>", "text/xml")

    @staticmethod
    def partner_document(parts):
        """The parsed "ofoto_xml" part of a partner request, or None."""
        if "ofoto_xml" not in parts:
            return None
        try:
            return ElementTree.fromstring(parts["ofoto_xml"][2])
        except ElementTree.ParseError:
            return None

    def partner(self, path, body):
        """The partner XML API: one document per request, dispatched on its action."""
        document = self.partner_document(self.form_parts(body))
        if document is None:
            self.reply(400, "no document", "text/plain")
            return
        action = document.get("action")
        field = {child.tag: "".join(child.itertext()) for child in document}
        ok = "<status>success</status>"
        fail = "<rsp><status>failure</status><message>%s</message></rsp>"
        base = self.base()
        if action == "ofoto_login":
            if field.get("userid") == "tester" and field.get("password") == "a<b&c":
                self.reply(200, "<rsp>%s<sessionid>S1</sessionid></rsp>" % ok, "text/xml")
            else:
                self.reply(200, fail % "Wrong password", "text/xml")
            return
        if field.get("sessionid") not in ("S1", "UK1"):
            self.reply(200, fail % "Not signed in", "text/xml")
        elif action == "get_num_albums":
            self.reply(200, "<rsp>%s<count>%d</count></rsp>" % (ok, 0 if self.mode == "kg-zero" else 3), "text/xml")
        elif action == "get_albums":
            third = "MY PHOTOS" if self.mode == "kg-myphotos" else "Family"
            self.reply(200, "<rsp>%s<count>3</count><albums>"
                       "<album><collectionid>C1</collectionid><title>Holidays</title><size>2</size></album>"
                       "<album><collectionid>C2</collectionid><title>Sample pics</title><size>4</size>"
                       "<sample>true</sample></album>"
                       "<album><collectionid>C3</collectionid><title>%s</title><size>1</size>"
                       "<sample>True</sample></album></albums></rsp>" % (ok, third), "text/xml")
        elif action == "get_photos":
            if self.mode == "kg-slow":
                time.sleep(5)
            photos = {"C1": [("101", "a.jpeg"), ("102", "b.png"), ("103", "c.jpg")], "C3": [("301", "d.gif")]}
            items = "".join("<photo><photoid>%s</photoid><thumb_url>%s/file/%s</thumb_url><caption>Photo %s</caption>"
                            "<photo_width>640</photo_width><photo_height>480</photo_height></photo>"
                            % (pid, base, name, pid, ) for pid, name in photos.get(field.get("collectionid"), []))
            self.reply(200, "<rsp>%s<count>%d</count><photos>%s</photos></rsp>" % (ok, len(items), items),
                       "text/xml")
        elif action == "get_photo":
            self.reply(200, "<rsp>%s<photo><caption>x</caption><thumb_url>%s/file/photo-%s.jpg</thumb_url></photo>"
                       "</rsp>" % (ok, base, field.get("photoid")), "text/xml")
        elif action == "create_album":
            if self.mode == "kg-create-fail":
                self.reply(200, fail % "Album not made", "text/xml")
            else:
                self.reply(200, "<rsp>%s<collectionid>C-NEW</collectionid></rsp>" % ok, "text/xml")
        elif action == "delete_album":
            self.reply(200, "<rsp>%s</rsp>" % ok, "text/xml")
        elif action == "upload_photo":
            if self.mode == "kg-upload-fail":
                self.reply(200, fail % "Quota exceeded", "text/xml")
            elif self.mode == "kg-upload-id":
                self.reply(200, "<rsp>%s<message>stored</message><photoid>777</photoid></rsp>" % ok, "text/xml")
            else:
                self.reply(200, "<rsp>%s<content><url>%s/file/up1.jpg</url><thumb>%s/file/up1-t.jpg</thumb>"
                           "</content><photoid>555</photoid></rsp>" % (ok, base, base), "text/xml")
        else:
            self.reply(200, fail % "Unknown action", "text/xml")

    def tinypic(self):
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        value = lambda name: query.get(name, [""])[0]
        expected = hashlib.md5(("userauth" + "TPK" + "TPS").encode()).hexdigest()
        if value("action") != "userauth" or value("tpid") != "TPK" or value("sig") != expected:
            self.reply(200, "<response><status>FAIL</status></response>", "text/xml")
        elif self.mode == "tp-emptykey":
            self.reply(200, "<response><status>OK</status><shuk></shuk></response>", "text/xml")
        elif value("email") == "me@example.com" and value("pass") == "p&ss word":
            self.reply(200, "<response><status>OK</status><shuk>UK1</shuk></response>", "text/xml")
        else:
            self.reply(200, "<response><status>FAIL</status></response>", "text/xml")

    def myspace(self, path, body):
        """The MySpace REST and OpenSocial hosts and the profile host; every request signed."""
        if path == "/authorize":
            self.reply(200, "<html><head><title>Allow</title></head><body>Allow access</body></html>", "text/html")
            return
        params = self.check_signature(body)
        if params is None:
            self.reply(401, "oauth_problem=signature_invalid", "text/plain")
            return
        base = self.base()
        host = self.headers.get("Host")
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        if path == "/request_token":
            self.reply(200, "oauth_token=RT1&oauth_token_secret=RS1", "text/plain")
        elif path == "/access_token":
            if params.get("oauth_token") != "RT1":
                self.reply(401, "oauth_problem=token_rejected", "text/plain")
                return
            subdomain = "evil.example" if self.mode == "ms-evil-subdomain" else host
            self.reply(200, "oauth_token=AT1&oauth_token_secret=AS1&username=tester&subdomain=" + subdomain,
                       "text/plain")
        elif path == "/v1/user":
            self.reply(200, "<user><userid>u42</userid><name>Tester</name></user>", "text/xml")
        elif path == "/v1/users/u42/albums":
            def album(aid, title, count):
                return ("<album><albumid>%s</albumid><title>%s</title><photos count=\"%d\"><photosuri>"
                        "%s/v1/users/u42/albums/%s/photos</photosuri></photos></album>" % (aid, title, count, base, aid))
            if self.mode == "ms-noalbums":
                self.reply(200, '<response><albums count="0"></albums></response>', "text/xml")
            elif query.get("page") == ["2"] and query.get("size") == ["1"]:
                if self.mode == "ms-cut-page2":
                    self.reply(200, '<response><albums count="3"><album><albumid>A2', "text/xml")
                else:
                    self.reply(200, '<response><albums count="3">%s</albums></response>' % album("A2", "Pets", 3),
                               "text/xml")
            else:
                self.reply(200, '<response><albums count="3">%s</albums><next>%s/v1/users/u42/albums?page=2&amp;'
                           "size=1</next></response>" % (album("A1", "Holidays", 3), base), "text/xml")
        elif path.startswith("/v1/users/u42/albums/") and path.endswith("/photos"):
            def photo(pid):
                return ("<photo><photoid>%s</photoid><imageuri>%s/file/m%s.jpg</imageuri><smallimageuri>"
                        "%s/file/m%s-t.jpg</smallimageuri><uploaddate>2009-06-01 10:00:00</uploaddate>"
                        "<caption>Photo %s</caption></photo>" % (pid, base, pid, base, pid, pid))
            aid = path.split("/")[5]
            if aid == "A1":
                photos = "".join(photo(str(n)) for n in range(11, 16))
            elif aid == "A2":
                photos = photo("21") + "<photo><caption>no id</caption></photo>" + photo("23")
            else:
                self.reply(200, "<response/>", "text/xml")
                return
            self.reply(200, '<response><album><title>t</title><photos count="3">%s</photos></album></response>'
                       % photos, "text/xml")
        elif path == "/roa/09/albums/u42/@self" and self.command == "POST":
            try:
                caption = json.loads(body.decode("utf-8"))["caption"]
            except (ValueError, KeyError):
                self.reply(400, "bad json", "text/plain")
                return
            self.reply(201, '{"album":{"id":"myspace.com.album.A%d","caption":%s}}' % (9 + len(caption),
                                                                                       json.dumps("x")),
                       "application/json")
        elif path.startswith("/roa/09/mediaitems/@me/@self/"):
            if params.get("xoauth_requestor_id") != "u42" or params.get("type") != "image":
                self.reply(400, "bad parameters", "text/plain")
            else:
                Handler.media_items += 1
                self.reply(201, '{"mediaItem":{"id":"myspace.com.mediaItem.image.P%d"}}' % (76 + Handler.media_items),
                           "application/json")
        elif path.startswith("/roa/09/mediaItems/@me/@self/"):
            pid = path.rsplit(".mediaItem.image.", 1)[-1]
            self.reply(200, "<mediaItem><url>%s/file/%s.jpg</url><thumbnailUrl>%s/file/%s-t.jpg</thumbnailUrl>"
                       "</mediaItem>" % (base, pid, base, pid), "text/xml")
        elif path.startswith("/album/") and self.command == "DELETE":
            if self.mode == "ms-refuse-delete":
                self.reply(500, "refused", "text/plain")
            else:
                self.reply(200, "deleted", "text/plain")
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
        if self.path.startswith("/goto/"):
            self.send_response(302)
            self.send_header("Location", self.path[len("/goto/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
        elif path.startswith("/v2.12/"):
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
        elif path.startswith("/services/oauth/"):
            self.oauth(path[len("/services"):], body)
        elif path.startswith(("/services/", "/farm")):
            fake_flickr.answer(self, path, body)
        elif path.startswith(("/o/oauth2/", "/oauth2/", "/youtube/", "/upload/", "/data/")):
            fake_google.answer(self, path, body)
        elif path.startswith("/api/user/timeline/"):
            page = int(urllib.parse.parse_qs(parsed.query).get("page", ["0"])[0])
            status, text = self.twitgoo_page(page)
            self.reply(status, text, "text/xml")
        elif path.startswith("/photos/") and path.endswith("/feed.rss"):
            if path == "/photos/nobody/feed.rss":
                self.reply(404, "no such user", "text/plain")
            else:
                self.reply(200, self.twitpic_feed(), "application/rss+xml")
        elif path == "/api/uploadAndPost":
            self.picture_upload(body)
        elif path in ("/request_token", "/authorize", "/access_token") or path.startswith(("/v1/", "/roa/", "/album/")):
            self.myspace(path, body)
        elif path in ("/kodak/secure", "/kodak/upload"):
            self.partner(path, body)
        elif path == "/tinypic/api.php":
            self.tinypic()
        elif path.startswith("/walmart/"):
            fake_walmart.answer(self, path, body)
        elif path.startswith(("/oauth/", "/api/", "/control/", "/signin", "/1.1/")):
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
        elif path.startswith(fake_shutterfly.PREFIXES):
            fake_shutterfly.answer(self, path, body)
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
    serve(Handler, args.cert, args.key)


if __name__ == "__main__":
    main()
