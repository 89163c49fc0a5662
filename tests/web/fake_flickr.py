"""The photo-sharing API of fake_service.py (OAuth 1.0a, consumer CK/CS,
access token AT1/AS1, user 12345678@N01).

REST methods (POST /services/rest, signed; the answer's payload is
entity-escaped inside an XML-RPC string, "fault" on a bad signature):
  flickr.photosets.getlist     S1 "Holidays" (P1 P2 V1 V2), S2 "Pets & co"
                               (P1 P3 E1); paged by page / per_page
  flickr.photosets.getPhotos   the set's photos
  flickr.photos.getNotInSet    P4 "Été & co" (placed), P5 (a png original)
  flickr.photos.getInfo        photos P*, B*, U-P; videos V1 (has its
                               "Video Original"), V2 (has none), U-V
                               (has it from the third getSizes on);
                               E1 has an empty "media"
  flickr.photos.getSizes
  flickr.photosets.addPhoto    recorded; answers ok
Uploads (POST /services/upload/): the form's signature is checked over its
fields; the answer names the photo id U-P (a photo) or U-V (a video).

Modes (POST /control/MODE): flickr-nosets (no photosets), flickr-bigset
(one set S3 "Big" of 1,200 photos), flickr-cut (S2's photos cut mid-XML),
flickr-slow (each getInfo takes 0.3 s), flickr-upload-err (an "err" answer),
flickr-upload-500 (status 500 with an "err" answer), flickr-slow-upload
(the upload's body is read slowly).
"""
import email.parser
import hashlib
import html
import threading
import os
import time

SETS = [("S1", "Holidays", ["P1", "P2", "V1", "V2"]), ("S2", "Pets & co", ["P1", "P3", "E1"])]
NOT_IN_SET = ["P4", "P5"]
BIG = ["B%04d" % i for i in range(1200)]
TITLES = {"P1": "Beach", "P2": "Hills", "P3": "Cat", "P4": "Été & co", "P5": "Drawing", "V1": "Lake",
          "V2": "Rain", "U-P": "Uploaded", "U-V": "Uploaded clip"}
size_calls = {}
size_lock = threading.Lock()


def wrap(payload):
    return ('<?xml version="1.0" encoding="utf-8" ?>\n<methodResponse>\n<params>\n<param>\n<value>\n'
            '<string>%s</string>\n</value>\n</param>\n</params>\n</methodResponse>\n' % html.escape(payload))


def fault(text):
    return ('<?xml version="1.0" encoding="utf-8" ?>\n<methodResponse><fault><value><struct><member>'
            '<name>faultString</name><value><string>%s</string></value></member></struct></value></fault>'
            '</methodResponse>\n' % html.escape(text))


def page_of(items, params):
    page = int(params.get("page", "1"))
    per_page = int(params.get("per_page", "100"))
    pages = max(1, (len(items) + per_page - 1) // per_page)
    return items[(page - 1) * per_page:page * per_page], page, pages, per_page


def photo_list(tag, items, params, extra=""):
    chunk, page, pages, per_page = page_of(items, params)
    rows = "".join('<photo id="%s" secret="x" server="65535" title="%s" isprimary="0"/>'
                   % (pid, html.escape(TITLES.get(pid, pid))) for pid in chunk)
    return '<%s%s page="%d" pages="%d" perpage="%d" total="%d">%s</%s>' % (
        tag, extra, page, pages, per_page, len(items), rows, tag)


def info(pid):
    if pid == "E1":
        return '<photo id="E1" media="" farm="5" server="65535" secret="s"/>'
    video = pid.startswith("V") or pid == "U-V"
    fmt = "png" if pid == "P5" else ("mov" if video else "jpg")
    children = "<title>%s</title><description>About %s</description>" % (
        html.escape(TITLES.get(pid, pid)), html.escape(pid))
    if pid == "P4":
        children += '<location latitude="-33.86" longitude="151.2" accuracy="16"/>'
    if pid == "P2":
        children += '<location latitude="north" longitude="2.35"/>'
    if video:
        children += '<video ready="1" duration="12" width="640" height="360"/>'
    return ('<photo id="%s" secret="s%s" server="65535" farm="5" originalsecret="o%s" originalformat="%s" '
            'media="%s">%s</photo>' % (pid, pid, pid, fmt, "video" if video else "photo", children))


def sizes(handler, pid):
    with size_lock:
        size_calls[pid] = size_calls.get(pid, 0) + 1
        calls = size_calls[pid]
    rows = '<size label="Small" width="240" height="135" source="%s/farm5/65535/%s_s.jpg" media="video"/>' % (
        handler.base(), pid)
    if pid == "V1" or (pid == "U-V" and calls >= 3):
        rows += ('<size label="Video Original" width="640" height="360" source="%s/file/%s.mov" '
                 'media="video"/>' % (handler.base(), pid))
    return '<sizes canblog="0" canprint="0" candownload="1">%s</sizes>' % rows


def rest(handler, body):
    params = handler.check_signature(body)
    if params is None:
        handler.reply(200, fault("Invalid signature"), "text/xml")
        return
    method = params.get("method", "")
    mode = handler.mode
    sets = [("S3", "Big", BIG)] if mode == "flickr-bigset" else ([] if mode == "flickr-nosets" else SETS)
    if method == "flickr.photosets.getlist":
        if params.get("user_id") != "12345678@N01":
            handler.reply(200, wrap('<err code="1" msg="User not found"/>'), "text/xml")
            return
        chunk, page, pages, per_page = page_of(sets, params)
        rows = "".join('<photoset id="%s" primary="1" secret="x" server="1" photos="%d"><title>%s</title>'
                       '<description/></photoset>' % (sid, len(items), html.escape(title))
                       for sid, title, items in chunk)
        payload = '<photosets page="%d" pages="%d" perpage="%d" total="%d">%s</photosets>' % (
            page, pages, per_page, len(sets), rows)
    elif method == "flickr.photosets.getPhotos":
        found = [s for s in sets if s[0] == params.get("photoset_id")]
        if not found:
            handler.reply(200, wrap('<err code="1" msg="Photoset not found"/>'), "text/xml")
            return
        payload = photo_list("photoset", found[0][2], params, ' id="%s"' % found[0][0])
        if mode == "flickr-cut" and found[0][0] == "S2":
            text = wrap(payload)
            handler.reply(200, text[:len(text) // 2], "text/xml")
            return
    elif method == "flickr.photos.getNotInSet":
        payload = photo_list("photos", [] if mode == "flickr-bigset" else NOT_IN_SET, params)
    elif method == "flickr.photos.getInfo":
        if mode == "flickr-slow":
            time.sleep(0.3)
        payload = info(params.get("photo_id", ""))
    elif method == "flickr.photos.getSizes":
        payload = sizes(handler, params.get("photo_id", ""))
    elif method == "flickr.photosets.addPhoto":
        payload = ""
    else:
        payload = '<err code="112" msg="Method &quot;%s&quot; not found"/>' % html.escape(method)
    handler.reply(200, wrap(payload), "text/xml")


def upload(handler, body):
    message = email.parser.BytesParser().parsebytes(
        b"Content-Type: " + handler.headers.get("Content-Type", "").encode("latin-1") + b"\r\n\r\n" + body)
    parts, fields, photo, photo_type = [], [], b"", ""
    for part in message.walk():
        if part.is_multipart():
            continue
        name = part.get_param("name", header="content-disposition")
        parts.append(name)
        data = part.get_payload(decode=True) or b""
        if name == "photo":
            photo, photo_type = data, part.get_content_type()
        else:
            fields.append((name, data.decode("utf-8")))
    signature_ok = handler.check_signature(b"", fields) is not None
    values = dict(fields)
    handler.record_extra({"method": "UPLOAD", "path": "/services/upload/", "parts": parts,
                          "signature_ok": signature_ok, "title": values.get("title", ""),
                          "description": values.get("description", ""), "type": photo_type,
                          "sha1": hashlib.sha1(photo).hexdigest()})
    if not signature_ok:
        handler.reply(200, '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="fail">'
                      '<err code="96" msg="Invalid signature"/></rsp>', "text/xml")
    elif handler.mode in ("flickr-upload-err", "flickr-upload-500"):
        handler.reply(500 if handler.mode == "flickr-upload-500" else 200,
                      '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="fail">'
                      '<err code="5" msg="Filetype was not recognised"/></rsp>', "text/xml")
    else:
        pid = "U-V" if photo_type.startswith("video/") else "U-P"
        handler.reply(200, '<?xml version="1.0" encoding="utf-8" ?>\n<rsp stat="ok">\n<photoid>%s</photoid>\n'
                      '</rsp>\n' % pid, "text/xml")


def answer(handler, path, body):
    if path == "/services/rest":
        rest(handler, body)
    elif path == "/services/upload/":
        upload(handler, body)
    elif path.startswith("/farm") and os.path.isfile(os.path.join(handler.root, "static.jpg")):
        with open(os.path.join(handler.root, "static.jpg"), "rb") as f:
            handler.reply(200, f.read(), "image/jpeg")
    else:
        handler.reply(404, "unknown", "text/plain")
