"""The photo centre of fake_service.py, under /walmart/.

  POST /walmart/main/services/WalmartHostedIntegrationService
       SOAPAction ".../authenticateCustomer": user "tester" with password
       "a<b&c" (parsed from the body) is customer C42
  POST /walmart/photo/externalapi/v2, by SOAPAction:
       WMLogin       needs C42 and the same login: auth code AC1, smarthost
                     this service's /walmart/smart
       GetAlbums     type 1: "total" 2 and three albums A1 "Holidays",
                     A2 "Uploaded by Calvorin", A3 "Extra"
       GetAlbumInfo  A1: pictures 11 and 12, A2: picture 21 (https
                     addresses of /file/), any other id: picture 91 whose
                     "srurl" names the file w1.jpg of --root by its path
  GET  /walmart/smart/startsession.suup   session SS1 into the album asked
                     for (A-NEW for a caption)
  POST /walmart/smart/uploadimage.suup    the part "filename"; a file whose
                     name holds "bad" fails (code E17), others get picture
                     ids 500, 501, ...
  GET  /walmart/hits/callback/hit.php     recorded only

Every SOAP request is logged once more as a "SOAP" line with its action and
the texts of its elements by local name. Modes (POST /control/MODE):
wm-empty-customer, wm-no-podhost, wm-empty-smarthost, wm-total-zero,
wm-albums-empty, wm-albums-plain (A2 is "Pets"), wm-upload-other (the
success list follows an empty "SuccessfulImageNames" under another name),
wm-upload-500 (the success list with status 500), wm-truncated (every SOAP
answer cut short), wm-500 (every SOAP request answered 500), wm-slow-scan
(GetAlbumInfo answers after 5 s).
"""
import itertools
import threading
import time
import urllib.parse
import xml.etree.ElementTree as ElementTree

ALBUMS = [("A1", "Holidays"), ("A2", "Uploaded by Calvorin"), ("A3", "Extra")]
PICTURES = {"A1": [("11", "w1"), ("12", "w2")], "A2": [("21", "w3")]}
picture_ids = itertools.count(500)
id_lock = threading.Lock()


def local(tag):
    return tag.rsplit("}", 1)[-1]


def fields(body):
    """The texts of the body's elements by local name, or None for no XML."""
    try:
        document = ElementTree.fromstring(body)
    except ElementTree.ParseError:
        return None
    return {local(element.tag): "".join(element.itertext()) for element in document.iter()}


def reply(handler, text, status=200):
    if handler.mode == "wm-truncated":
        text = text[:len(text) // 2]
    handler.reply(status, text, "text/xml; charset=utf-8")


def soap(payload):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<SOAP-ENV:Envelope '
            'xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/" xmlns:m="urn:photo">\n'
            '<SOAP-ENV:Body>\n%s\n</SOAP-ENV:Body>\n</SOAP-ENV:Envelope>' % payload)


def signed_in(values):
    return values.get("username") == "tester" and values.get("password") == "a<b&c"


def authenticate(handler, values):
    customer = "" if handler.mode == "wm-empty-customer" else "C42"
    if not signed_in(values):
        reply(handler, "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">"
                       "<soapenv:Body><soapenv:Fault><faultstring>Wrong login</faultstring></soapenv:Fault>"
                       "</soapenv:Body></soapenv:Envelope>", 500)
        return
    reply(handler, '<?xml version="1.0" encoding="utf-8"?>\n<soapenv:Envelope '
                   'xmlns:soapenv="http://schemas.xmlsoap.org/soap/envelope/">\n <soapenv:Body>\n'
                   '  <authenticateCustomerResponse><authenticateCustomerReturn><customer>'
                   '<walmartCustomerId>%s</walmartCustomerId><firstName>T</firstName></customer>'
                   '</authenticateCustomerReturn></authenticateCustomerResponse>\n </soapenv:Body>\n'
                   '</soapenv:Envelope>' % customer)


def wm_login(handler, values):
    if not signed_in(values) or values.get("wmcustomerid") != "C42" or values.get("fname") != "Vemdaro":
        reply(handler, soap("<m:WMLoginResponse><error>denied</error></m:WMLoginResponse>"))
        return
    smart = "" if handler.mode == "wm-empty-smarthost" else handler.base() + "/walmart/smart"
    hosts = "<podhost>pod1</podhost>" if handler.mode != "wm-no-podhost" else ""
    hosts += "<adhost>ad1</adhost><smarthost>%s</smarthost>" % smart
    reply(handler, soap("<m:WMLoginResponse><authcode>AC1</authcode>%s</m:WMLoginResponse>" % hosts))


def get_albums(handler, values):
    if values.get("authcode") != "AC1" or values.get("type") != "1":
        reply(handler, soap("<m:GetAlbumsResponse><error>denied</error></m:GetAlbumsResponse>"))
        return
    if handler.mode == "wm-albums-empty":
        reply(handler, soap("<m:GetAlbumsResponse><total>0</total><albums/></m:GetAlbumsResponse>"))
        return
    total = "0" if handler.mode == "wm-total-zero" else "2"
    albums = [(aid, "Pets" if handler.mode == "wm-albums-plain" and aid == "A2" else name) for aid, name in ALBUMS]
    listed = "".join("<album><id>%s</id><name>%s</name><acl>private</acl><firsttnurl>%s/file/%s-t.jpg</firsttnurl>"
                     "<numberImages>%d pictures</numberImages></album>"
                     % (aid, name, handler.base(), aid, len(PICTURES.get(aid, []))) for aid, name in albums)
    reply(handler, soap("<m:GetAlbumsResponse><total>%s</total><more>no</more><albums>%s</albums>"
                        "</m:GetAlbumsResponse>" % (total, listed)))


def get_album_info(handler, values):
    if values.get("authcode") != "AC1":
        reply(handler, soap("<m:GetAlbumInfoResponse><error>denied</error></m:GetAlbumInfoResponse>"))
        return
    if handler.mode == "wm-slow-scan":
        time.sleep(5)
    album = values.get("AlbumId")
    if album in PICTURES:
        pictures = [(pid, handler.base() + "/file/%s.jpg" % name, handler.base() + "/file/%s-t.jpg" % name)
                    for pid, name in PICTURES[album]]
    else:
        path = handler.root.rstrip("/") + "/w1.jpg"
        pictures = [("91", path, path)]
    listed = "".join("<picture><id>%s</id><tnurl>%s</tnurl><srurl>%s</srurl><caption>Picture %s</caption>"
                     "</picture>" % (pid, tn, sr, pid) for pid, sr, tn in pictures)
    reply(handler, soap("<m:GetAlbumInfoResponse><name>n</name><pictures>%s</pictures></m:GetAlbumInfoResponse>"
                        % listed))


def start_session(handler):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(handler.path).query)
    if query.get("authcode") != ["AC1"] or query.get("Src") != ["WXG"] or query.get("ExpectedImages") != ["1"]:
        handler.reply(403, "denied", "text/plain")
        return
    album = query.get("AlbumID", ["A-NEW"])[0]
    reply(handler, soap("<m:StartSessionResults><SessionParams><authcode>AC1</authcode><SessionId>SS1</SessionId>"
                        "<AlbumId>%s</AlbumId></SessionParams></m:StartSessionResults>" % album))


def upload_image(handler, body):
    query = urllib.parse.parse_qs(urllib.parse.urlsplit(handler.path).query)
    parts = handler.form_parts(body)
    if query.get("authcode") != ["AC1"] or query.get("SessionId") != ["SS1"] or "filename" not in parts:
        handler.reply(400, "bad upload", "text/plain")
        return
    name = parts["filename"][0] or ""
    if "bad" in name:
        result = ("<SuccessfulImageNames/><FailedImageNames><Name><caption>%s</caption><code>E17</code>"
                  "<description>Image too large</description></Name></FailedImageNames>" % name)
    else:
        with id_lock:
            pid = next(picture_ids)
        names = "<Name><caption>%s</caption><pictureid>%d</pictureid></Name>" % (name, pid)
        if handler.mode == "wm-upload-other":
            result = "<SuccessfulImageNames/><UploadedNames>%s</UploadedNames>" % names
        else:
            result = "<SuccessfulImageNames>%s</SuccessfulImageNames>" % names
    status = 500 if handler.mode == "wm-upload-500" else 200
    reply(handler, soap("<m:UploadImageResults><SessionParams><authcode>AC1</authcode>%s</SessionParams>"
                        "</m:UploadImageResults>" % result), status)


def answer(handler, path, body):
    if path == "/walmart/hits/callback/hit.php":
        handler.reply(200, "ok", "text/plain")
        return
    if path == "/walmart/smart/startsession.suup":
        start_session(handler)
        return
    if path == "/walmart/smart/uploadimage.suup":
        upload_image(handler, body)
        return
    action = (handler.headers.get("SOAPAction") or "").strip('"').rsplit("/", 1)[-1]
    values = fields(body) if handler.command == "POST" else None
    handler.write_log({"method": "SOAP", "path": path, "action": action, "fields": values})
    if values is None or handler.headers.get("Content-Type") != "text/xml":
        handler.reply(400, "no SOAP request", "text/plain")
    elif handler.mode == "wm-500":
        handler.reply(500, "down", "text/plain")
    elif path == "/walmart/main/services/WalmartHostedIntegrationService" and action == "authenticateCustomer":
        authenticate(handler, values)
    elif path != "/walmart/photo/externalapi/v2":
        handler.reply(404, "unknown", "text/plain")
    elif action == "WMLogin":
        wm_login(handler, values)
    elif action == "GetAlbums":
        get_albums(handler, values)
    elif action == "GetAlbumInfo":
        get_album_info(handler, values)
    else:
        handler.reply(404, "unknown action", "text/plain")
