"""The OAuth 2 sign-in, video-sharing and photo-album APIs of fake_service.py.

Sign-in (client CID / CSEC):
  GET  /o/oauth2/auth          checks its query, then 302 to the approval page,
                               handing on the request's state
  GET  /o/oauth2/approval      a page titled "Success state=<state>&code=4/abc"
                               ("Success code=4/abc" for a request without one)
  POST /oauth2/v3/token        code 4/abc -> access YA1, refresh R1;
                               refresh R1 -> access YA2
Every API request needs "GData-Version: 2" and a valid bearer token, else 401.

Videos: /youtube/v3/channels (two pages, upload playlists UU1 and UU2),
/youtube/v3/playlistItems (UU1: 25 videos in pages of 10, UU2: 2), the
resumable upload (its start answers a lower-case "location:" header; the
start's JSON and the PUT's SHA-1 are logged as YTSTART and YTPUT lines).

Albums under /data/feed/api/user/default: the feed of three albums (101
"Trip" of 25 photos, 102 "Family" of 2, 103 "Garden" of 1), each album's
feed, album creation (logged as PICASA-ALBUM with the parsed title) and
uploads (PICASA-UPLOAD with album, type, length, slug and SHA-1).

Modes (POST /control/MODE): google-lower (the approval title in lower case),
google-wrong-state (the approval title carries another state), google-elsewhere
(the auth page sends the browser to /o/oauth2/elsewhere instead, a page titled
as the approval page would be),
google-norefresh-once (the first token answer lacks its refresh token),
google-expire (YA1 is refused from now on), google-refuse-refresh,
yt-malformed (UU2's page is broken JSON), yt-slow (each playlist page takes
0.5 s), yt-start-500, yt-slow-put, picasa-empty (no albums), picasa-cut
(album 102's feed is cut mid-XML), picasa-slow (each album feed takes
0.5 s), picasa-500 (uploads fail), picasa-slow-upload.
"""
import hashlib
import json
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ElementTree

# The names the service publishes; NodePicasa.cpp holds the same.
ATOM = "http://www.w3.org/2005/Atom"
MEDIA = "http://search.yahoo.com/mrss/"
PHOTO = "http://schemas.google.com/photos/2007"
REDIRECT = "urn:ietf:wg:oauth:2.0:oob:auto"

state = {"valid": {"YA1", "YA2"}, "token_answers": 0}
state_lock = threading.Lock()


def form(body):
    return {k: v[0] for k, v in urllib.parse.parse_qs(body.decode("utf-8"), keep_blank_values=True).items()}


def json_reply(handler, status, value):
    handler.reply(status, json.dumps(value), "application/json")


def authorized(handler):
    bearer = handler.headers.get("Authorization", "")
    with state_lock:
        valid = bearer.startswith("Bearer ") and bearer[len("Bearer "):] in state["valid"]
    if handler.headers.get("GData-Version") != "2" or not valid:
        handler.reply(401, "Token invalid", "text/plain")
        return False
    return True


def token(handler, body):
    params = form(body)
    if params.get("client_id") != "CID" or params.get("client_secret") != "CSEC":
        json_reply(handler, 401, {"error": "invalid_client"})
    elif params.get("grant_type") == "authorization_code":
        if params.get("code") != "4/abc" or params.get("redirect_uri") != REDIRECT:
            json_reply(handler, 400, {"error": "invalid_grant"})
            return
        with state_lock:
            state["token_answers"] += 1
            first = state["token_answers"] == 1
        answer = {"access_token": "YA1", "refresh_token": "R1", "expires_in": 3600, "token_type": "Bearer"}
        if first and handler.mode == "google-norefresh-once":
            del answer["refresh_token"]
        json_reply(handler, 200, answer)
    elif params.get("grant_type") == "refresh_token":
        if params.get("refresh_token") != "R1" or handler.mode == "google-refuse-refresh":
            json_reply(handler, 400, {"error": "invalid_grant"})
        else:
            json_reply(handler, 200, {"access_token": "YA2", "expires_in": 3600, "token_type": "Bearer"})
    else:
        json_reply(handler, 400, {"error": "unsupported_grant_type"})


def video_entry(handler, playlist, index):
    thumbs = {"default": {"url": "%s/file/%s-%d-d.jpg" % (handler.base(), playlist, index)}}
    if index != 4:
        thumbs["medium"] = {"url": "%s/file/%s-%d-m.jpg" % (handler.base(), playlist, index)}
        thumbs["high"] = {"url": "%s/file/%s-%d-h.jpg" % (handler.base(), playlist, index)}
    snippet = {"title": "Video %s %d" % (playlist, index), "description": "About %d" % index,
               "thumbnails": thumbs}
    if index != 3:
        snippet["resourceId"] = {"kind": "youtube#video", "videoId": "%s-v%d" % (playlist, index)}
    return {"kind": "youtube#playlistItem", "snippet": snippet}


def youtube(handler, path, query, body):
    if path == "/youtube/v3/channels":
        if query.get("mine") != "true" or query.get("part") != "contentDetails":
            json_reply(handler, 400, {"error": "bad query"})
        elif query.get("pageToken") == "C2":
            json_reply(handler, 200, {"items": [{"contentDetails": {"relatedPlaylists": {"uploads": "UU2"}}},
                                                {"id": "no-details"}]})
        else:
            json_reply(handler, 200, {"nextPageToken": "C2", "items": [
                {"contentDetails": {"relatedPlaylists": {"uploads": "UU1"}}}]})
    elif path == "/youtube/v3/playlistItems":
        if handler.mode == "yt-slow":
            time.sleep(0.5)
        playlist = query.get("playlistId")
        if playlist == "UU2" and handler.mode == "yt-malformed":
            handler.reply(200, '{"items": [', "application/json")
            return
        count = 25 if playlist == "UU1" else 2
        page = int(query.get("pageToken", "P1")[1:])
        per_page = int(query.get("maxResults", "5"))
        first = (page - 1) * per_page
        answer = {"items": [video_entry(handler, playlist, i) for i in range(first, min(first + per_page, count))]}
        if first + per_page < count:
            answer["nextPageToken"] = "P%d" % (page + 1)
        json_reply(handler, 200, answer)
    elif path == "/upload/youtube/v3/videos" and handler.command == "POST":
        try:
            resource = json.loads(body.decode("utf-8"))
            title = resource["snippet"]["title"]
            ok = True
        except (ValueError, KeyError, TypeError):
            resource, title, ok = None, "", False
        handler.record_extra({"method": "YTSTART", "json_ok": ok, "title": title, "resource": resource,
                              "length": handler.headers.get("x-upload-content-length"),
                              "type": handler.headers.get("X-Upload-Content-Type")})
        if handler.mode == "yt-start-500":
            handler.reply(500, "backend error", "text/plain")
            return
        handler.send_response(200)
        handler.send_header("location", handler.base() + "/upload/youtube/v3/videos?upload_id=U1")
        handler.send_header("Content-Length", "0")
        handler.end_headers()
    elif path == "/upload/youtube/v3/videos" and handler.command == "PUT":
        handler.record_extra({"method": "YTPUT", "sha1": hashlib.sha1(body).hexdigest(),
                              "upload_id": query.get("upload_id")})
        json_reply(handler, 200, {"id": "NEWVID", "kind": "youtube#video"})
    else:
        handler.reply(404, "unknown", "text/plain")


def photo_entry(handler, album, index):
    positions = {0: "-33.86 151.2", 1: "48.85 2.35", 2: "abc", 3: "12.5"}
    where = ""
    if index in positions:
        where = ("<georss:where><gml:Point><gml:pos>%s</gml:pos></gml:Point></georss:where>" % positions[index])
    return ("<entry><id>%(base)s/data/entry/api/user/default/albumid/%(album)s/photoid/%(album)s%(i)02d</id>"
            "<title type='text'>p%(album)s-%(i)d.jpg</title><summary type='text'>Photo %(i)d</summary>"
            "<content type='image/jpeg' src='%(base)s/file/p%(album)s-%(i)d.jpg'/>"
            "<gphoto:id>%(album)s%(i)02d</gphoto:id><gphoto:timestamp>1300000000123</gphoto:timestamp>%(where)s"
            "<media:group><media:thumbnail url='%(base)s/file/t%(album)s-%(i)d-s.jpg' height='72' width='72'/>"
            "<media:thumbnail url='%(base)s/file/t%(album)s-%(i)d.jpg' height='144' width='144'/></media:group>"
            "</entry>" % {"base": handler.base(), "album": album, "i": index, "where": where})


FEED = ("<?xml version='1.0' encoding='UTF-8'?><feed xmlns='%s' xmlns:openSearch='http://a9.com/-/spec/opensearch/1.1/' "
        "xmlns:gphoto='%s' xmlns:media='%s' xmlns:georss='http://www.georss.org/georss' "
        "xmlns:gml='http://www.opengis.net/gml'><id>feed</id><title>feed</title>"
        "<openSearch:totalResults>%%d</openSearch:totalResults>%%s</feed>" % (ATOM, PHOTO, MEDIA))
ALBUMS = [("101", "Trip", 25), ("102", "Family", 2), ("103", "Garden", 1)]


def picasa(handler, path, query, body):
    base_path = "/data/feed/api/user/default"
    if path == base_path and handler.command == "GET":
        albums = [] if handler.mode == "picasa-empty" else ALBUMS
        entries = "".join("<entry><id>%s%s/albumid/%s</id><title type='text'>%s</title><summary>About</summary>"
                          "<gphoto:id>%s</gphoto:id><gphoto:numphotos>%d</gphoto:numphotos></entry>"
                          % (handler.base(), base_path, aid, title, aid, count) for aid, title, count in albums)
        handler.reply(200, FEED % (len(albums), entries), "application/atom+xml")
    elif path == base_path and handler.command == "POST":
        try:
            root = ElementTree.fromstring(body.decode("utf-8"))
            title = root.find("{%s}title" % ATOM).text or ""
            ok = root.tag == "{%s}entry" % ATOM and root.find("{%s}access" % PHOTO).text == "public"
        except (ElementTree.ParseError, AttributeError, UnicodeDecodeError):
            title, ok = "", False
        handler.record_extra({"method": "PICASA-ALBUM", "xml_ok": ok, "title": title})
        handler.reply(201, "<?xml version='1.0' encoding='UTF-8'?><entry xmlns='%s' xmlns:gphoto='%s'>"
                      "<title>%s</title><gphoto:id>201</gphoto:id></entry>" % (ATOM, PHOTO, "x"),
                      "application/atom+xml")
    elif path.startswith(base_path + "/albumid/") and handler.command == "GET":
        if handler.mode == "picasa-slow":
            time.sleep(0.5)
        album = path.rsplit("/", 1)[1]
        count = {aid: n for aid, _, n in ALBUMS}.get(album, 0)
        text = FEED % (count, "".join(photo_entry(handler, album, i) for i in range(count)))
        if handler.mode == "picasa-cut" and album == "102":
            text = text[:len(text) // 2]
        handler.reply(200, text, "application/atom+xml")
    elif path.startswith(base_path + "/albumid/") and handler.command == "POST":
        album = path.rsplit("/", 1)[1]
        slug = handler.headers.get("Slug", "")
        handler.record_extra({"method": "PICASA-UPLOAD", "album": album,
                              "type": handler.headers.get("Content-Type"),
                              "length": handler.headers.get("Content-Length"), "slug": slug,
                              "sha1": hashlib.sha1(body).hexdigest(), "size": len(body)})
        if handler.mode == "picasa-500":
            handler.reply(500, "<html><title>Error</title></html>", "text/html")
            return
        name = urllib.parse.quote(slug)
        handler.reply(201, "<?xml version='1.0' encoding='UTF-8'?><entry xmlns='%s' xmlns:media='%s'>"
                      "<media:group><media:content url='%s/file/up-%s' type='image/jpeg'/>"
                      "<media:thumbnail url='%s/file/up-t-%s'/></media:group></entry>"
                      % (ATOM, MEDIA, handler.base(), name, handler.base(), name), "application/atom+xml")
    else:
        handler.reply(404, "unknown", "text/plain")


def answer(handler, path, body):
    query = {k: v[0] for k, v in urllib.parse.parse_qs(urllib.parse.urlsplit(handler.path).query).items()}
    if path == "/o/oauth2/auth":
        if (query.get("redirect_uri") != REDIRECT or query.get("response_type") != "code"
                or query.get("client_id") != "CID" or not query.get("scope")):
            handler.reply(400, "bad request", "text/plain")
            return
        page = "/o/oauth2/elsewhere" if handler.mode == "google-elsewhere" else "/o/oauth2/approval"
        location = page + "?as=1"
        if "state" in query:
            location += "&" + urllib.parse.urlencode({"state": query["state"]})
        handler.send_response(302)
        handler.send_header("Location", location)
        handler.send_header("Content-Length", "0")
        handler.end_headers()
    elif path in ("/o/oauth2/approval", "/o/oauth2/elsewhere"):
        title = "Success code=4/abc"
        if "state" in query:
            echoed = query["state"] + "x" if handler.mode == "google-wrong-state" else query["state"]
            title = "Success state=%s&code=4/abc" % echoed
        if handler.mode == "google-lower":
            title = title.lower()
        handler.reply(200, "<html><head><title>%s</title></head><body>Approved</body></html>" % title, "text/html")
    elif path == "/oauth2/v3/token":
        token(handler, body)
    elif handler.mode == "google-expire" and handler.headers.get("Authorization") == "Bearer YA1":
        with state_lock:
            state["valid"].discard("YA1")
        handler.reply(401, "Token expired", "text/plain")
    elif not authorized(handler):
        return
    elif path.startswith(("/youtube/", "/upload/")):
        youtube(handler, path, query, body)
    elif path.startswith("/data/"):
        picasa(handler, path, query, body)
    else:
        handler.reply(404, "unknown", "text/plain")
