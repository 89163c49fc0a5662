"""The print service's stand-in for fake_service.py (application SFAPP, secret
SFSECRET, user token "a+b=", user "jo doe"). Every signature is recomputed
here with SHA-1 over the secret, the path and the signed query; a wrong one,
or a request without the user's token, is answered 401.

  GET  /oflyuser/createToken.sfly   302 to /sfbrand/callback/loginsuccessful.php
                                    with oflyUserAuthToken=a%2Bb%3D
  GET  /sfbrand/callback/...        the page the sign-in ends on
  GET  /openfly/user                the user entry
  GET  /openfly/user/jo%20doe/album the album list (ids on a foreign host)
  GET  /openfly/user/jo%20doe/album/A1, .../A2   the albums' photos
  POST /sfupload/images             the hand-built upload: logged once more as
                                    an "UPLOAD" line with its parts; answers
                                    the stored photo's pictures
  POST /openfly/go2ue               the print order's entry: logged as an
                                    "ORDER" line with its resources; answers
                                    the order page's link
  GET  /go2ue/start.sfly            the order page (its signature checked)

Modes (POST /control/MODE): sf-no-token (the callback without the token),
sf-cut-album (the second album's feed cut off), sf-large-only (an upload
answer without the small picture), sf-fail-second (the second upload from
then on fails), sf-fail-all, sf-no-alternate (the order answer without its
page link), sf-no-query (an order page address without a query); "slow"
reads uploads slowly. The order page's link names the host of the
environment's SF_PAGE_BASE when set (a browser may trust no test authority),
else this service.
"""
import email.parser
import email.policy
import hashlib
import os
import urllib.parse
import xml.etree.ElementTree as ElementTree

APP = "SFAPP"
SECRET = "SFSECRET"
TOKEN = "a+b="
USER = "jo doe"
PREFIXES = ("/oflyuser/", "/sfbrand/", "/openfly/", "/sfupload/", "/go2ue/")
ATOM = "http://www.w3.org/2005/Atom"
state = {"uploads": 0, "failing_from": 0}


def sign(text):
    return hashlib.sha1((SECRET + text).encode("utf-8")).hexdigest()


def signed_query(path, timestamp):
    return "%s?oflyAppId=%s&oflyHashMeth=SHA1&oflyTimestamp=%s" % (path, APP, timestamp)


def feed(entries):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<feed xmlns="%s" xmlns:media="http://search.yahoo.com/mrss/" '
            'xmlns:openfly="http://openfly.example/v1.0">%s</feed>' % (ATOM, "".join(entries)))


def media(url, width, height, kind="image/jpeg"):
    return '<media:content url="%s" width="%s" height="%s" type="%s"/>' % (url, width, height, kind)


def photo(title, summary, contents):
    return "<entry><title>%s</title><summary>%s</summary><media:group>%s</media:group></entry>" % (
        title, summary, "".join(contents))


def authorised(handler):
    return handler.headers.get("X-OPENFLY-Authorization") == "SFLY user-auth=" + TOKEN


def signature_ok(handler, path):
    timestamp = handler.headers.get("oflyTimestamp") or ""
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(handler.path).query)
    return (query.get("oflyAppId") == [APP] and handler.headers.get("oflyHashMeth") == "SHA1" and timestamp and
            handler.headers.get("oflyApiSig") == sign(signed_query(path, timestamp)))


def token_page(handler):
    query = dict(urllib.parse.parse_qsl(urllib.parse.urlsplit(handler.path).query))
    timestamp = query.get("oflyTimestamp", "")
    if (query.get("oflyAppId") != APP or query.get("oflyHashMeth") != "SHA1" or not timestamp or
            query.get("oflyApiSig") != sign(signed_query("/oflyuser/createToken.sfly", timestamp))):
        handler.reply(401, "<html><head><title>Refused</title></head><body>Bad signature</body></html>", "text/html")
        return
    target = "/sfbrand/callback/loginsuccessful.php"
    if handler.mode != "sf-no-token":
        target += "?oflyUserAuthToken=" + urllib.parse.quote(TOKEN, safe="")
    handler.send_response(302)
    handler.send_header("Location", target)
    handler.send_header("Content-Length", "0")
    handler.end_headers()


def albums(handler, path):
    base = handler.base()
    if path == "/openfly/user":
        handler.reply(200, feed(["<entry><title>%s</title><openfly:userid>u77</openfly:userid></entry>" % USER]),
                      "application/atom+xml")
    elif path == "/openfly/user/jo%20doe/album":
        handler.reply(200, feed(["<entry><title>Holidays</title><id>http://ws.elsewhere.example/user/jo%20doe/album/"
                                 "A1</id></entry>",
                                 "<entry><title>Pets</title><id>http://ws.elsewhere.example/user/jo%20doe/album/A2"
                                 "</id></entry>"]), "application/atom+xml")
    elif path == "/openfly/user/jo%20doe/album/A1":
        handler.reply(200, feed([
            photo("Beach", "Sunny", [media(base + "/file/beach.jpg", 100, 100), media(base + "/file/beach-t.jpg", 99, 100)]),
            photo("Hills", "Green", [media(base + "/file/hills-t.jpg", 100, 99), media(base + "/file/hills.jpg", 640, 480)]),
            photo("Bare", "", [])]), "application/atom+xml")
    elif path == "/openfly/user/jo%20doe/album/A2":
        if handler.mode == "sf-cut-album":
            handler.reply(200, "<feed><entry><title>Cat", "application/atom+xml")
        else:
            handler.reply(200, feed([photo("Cat", "Asleep", [media(base + "/file/cat.jpg", 640, 480, "image/png"),
                                                             media(base + "/file/cat-t.jpg", 64, 48, "image/png")])]),
                          "application/atom+xml")
    else:
        handler.reply(404, "unknown", "text/plain")


def upload(handler, body):
    kind = handler.headers.get("Content-Type") or ""
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + kind.encode("latin-1") + b"\r\n\r\n" + body)
    parts = []
    if kind.startswith("multipart/form-data") and message.is_multipart():
        for part in message.iter_parts():
            data = part.get_payload(decode=True) or b""
            parts.append({"name": part.get_param("name", header="content-disposition"),
                          "filename": part.get_filename(), "type": part.get_content_type()
                          if part.get("Content-Type") else None,
                          "sha1": hashlib.sha1(data).hexdigest(),
                          "text": data.decode("utf-8", "replace") if part.get_filename() is None else ""})
    boundary = message.get_boundary() or ""
    trailer = body.endswith(("\r\n--%s--" % boundary).encode("utf-8"))
    handler.write_log({"method": "UPLOAD", "path": "/sfupload/images", "content_type": kind, "parts": parts,
                       "boundary": boundary, "trailer": trailer,
                       "signature": bool(signature_ok(handler, "/images"))})
    fields = {p["name"]: p for p in parts}
    if state.get("mode") != handler.mode:
        # sf-fail-second counts the uploads from the change of mode.
        state["mode"] = handler.mode
        state["failing_from"] = state["uploads"]
    state["uploads"] += 1
    number = state["uploads"]
    failing = (handler.mode == "sf-fail-all" or
               (handler.mode == "sf-fail-second" and number == state["failing_from"] + 2))
    if not signature_ok(handler, "/images") or not trailer or fields.get("AuthenticationID", {}).get("text") != TOKEN:
        handler.reply(401, "refused", "text/plain")
    elif "Image.Data" not in fields or failing:
        handler.reply(500, "not stored", "text/plain")
    else:
        base = handler.base()
        contents = [media(base + "/file/up%d.jpg" % number, 640, 480)]
        if handler.mode != "sf-large-only":
            contents.append(media(base + "/file/up%d-t.jpg" % number, 96, 72))
        album = fields.get("Image.AlbumName", {}).get("text", "")
        handler.reply(200, '<?xml version="1.0" encoding="UTF-8"?>\n<feed xmlns="%s" '
                      'xmlns:media="http://search.yahoo.com/mrss/"><entry><title>%s</title><media:group>%s'
                      "</media:group></entry></feed>" % (ATOM, album.replace("&", "&amp;").replace("<", "&lt;"),
                                                         "".join(contents)), "application/atom+xml")


def order(handler, body):
    resources, target = [], None
    try:
        entry = ElementTree.fromstring(body)
        for element in entry.iter():
            if element.tag.endswith("}resource"):
                resources.append(element.get("href"))
            elif element.tag.endswith("}target"):
                target = element.text
        well_formed = entry.tag == "{%s}entry" % ATOM
    except ElementTree.ParseError:
        well_formed = False
    handler.write_log({"method": "ORDER", "path": "/openfly/go2ue", "resources": resources, "target": target,
                       "well_formed": well_formed, "signature": bool(signature_ok(handler, "/go2ue")),
                       "authorised": authorised(handler)})
    if not signature_ok(handler, "/go2ue") or not authorised(handler) or not well_formed:
        handler.reply(401, "refused", "text/plain")
        return
    page = (os.environ.get("SF_PAGE_BASE") or handler.base()) + "/go2ue/start.sfly"
    page += "" if handler.mode == "sf-no-query" else "?ref=ORD1&amp;step=2"
    links = '<link rel="self" href="%s/openfly/go2ue/ORD1"/>' % handler.base()
    if handler.mode != "sf-no-alternate":
        links += '<link href="%s" rel="alternate"/>' % page
    handler.reply(201, '<?xml version="1.0" encoding="UTF-8"?>\n<entry xmlns="%s"><id>ORD1</id>%s</entry>'
                  % (ATOM, links), "application/atom+xml")


def order_page(handler):
    raw = urllib.parse.urlsplit(handler.path).query
    query = dict(urllib.parse.parse_qsl(raw))
    # What the order answer put after its "?", as it stands.
    inner = "" if handler.mode == "sf-no-query" else "ref=ORD1&step=2"
    timestamp = query.get("oflyTimestamp", "")
    expected = sign("/go2ue/start.sfly?X-OPENFLY-Authorization=SFLY user-auth=%s&%s&oflyAppId=%s"
                    "&oflyHashMeth=SHA1&oflyTimestamp=%s" % (TOKEN, inner, APP, timestamp))
    ok = (query.get("X-OPENFLY-Authorization") == "SFLY user-auth=" + TOKEN and query.get("oflyAppId") == APP and
          query.get("oflyApiSig") == expected)
    handler.write_log({"method": "ORDER-PAGE", "path": "/go2ue/start.sfly", "signature": ok})
    if ok:
        handler.reply(200, "<html><head><title>Order prints</title></head><body><h1>Your print order</h1>"
                      "</body></html>", "text/html")
    else:
        handler.reply(401, "<html><head><title>Refused</title></head><body>Bad signature</body></html>", "text/html")


def answer(handler, path, body):
    if path == "/oflyuser/createToken.sfly":
        token_page(handler)
    elif path.startswith("/sfbrand/callback/"):
        handler.reply(200, "<html><head><title>Signed in</title></head><body>Signed in</body></html>", "text/html")
    elif path == "/sfupload/images" and handler.command == "POST":
        upload(handler, body)
    elif path == "/openfly/go2ue" and handler.command == "POST":
        order(handler, body)
    elif path == "/go2ue/start.sfly":
        order_page(handler)
    elif not authorised(handler):
        handler.reply(401, "no token", "text/plain")
    else:
        albums(handler, path)

