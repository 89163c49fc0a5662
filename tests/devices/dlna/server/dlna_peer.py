#!/usr/bin/env python3
"""Peers of the DLNA server test, run inside its network namespace.

fake-servers ADDRESS COUNT [LAYOUT]
                             answers every search for media servers as COUNT
                             servers (each answer sent three times), with a
                             description and a ContentDirectory, on the port
                             $ZM_DLNA_FAKE_PORT (any when unset); server n
                             serves the tree LAYOUT (a JSON file) gives under
                             "n", else no content. Beside them:
                             /hostile/big.xml (a description of 300 KB),
                             /hostile/deep.xml (one nested 1000 deep),
                             /hostile/long.xml (one whose length says 1 GB)
                             and /hostile/slow.xml (one byte a second);
                             while the file $ZM_DLNA_FROZEN exists, every
                             request of a kind it names (words: "description"
                             or an action's name, "Browse") is held
                             unanswered, logged as "HELD <server> <kind>" to
                             $ZM_DLNA_BROWSES
fake-ids COUNT               prints the fake servers' ids, comma-separated
wait-line FILE TEXT SECONDS  waits until a line of FILE holds TEXT
wait-browse URL ID TOTAL SECONDS
                             browses ID at the control URL until the server
                             reports TOTAL children; fails after SECONDS
wait-titles URL SECONDS PATH=TOTAL...
                             browses at the control URL until each PATH of
                             container titles from the root ("Audio/All
                             Audio") holds TOTAL children; fails after SECONDS
"""
import http.server
import json
import os
import re
import socket
import struct
import sys
import threading
import time
import urllib.request
from xml.sax.saxutils import escape, quoteattr, unescape

SSDP_GROUP = "239.255.255.250"
SSDP_PORT = 1900
MEDIA_SERVER = "urn:schemas-upnp-org:device:MediaServer:1"
CONTENT_DIRECTORY = "urn:schemas-upnp-org:service:ContentDirectory:1"
REPEATS = 3


def fake_id(n):
    return "00000000-fa4e-4000-8000-%012d" % n


DIDL_OPEN = ('<DIDL-Lite xmlns="urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/" '
             'xmlns:dc="http://purl.org/dc/elements/1.1/" xmlns:upnp="urn:schemas-upnp-org:metadata-1-0/upnp/">')
ITEM_CLASSES = {"audio": "object.item.audioItem.musicTrack", "image": "object.item.imageItem.photo",
                "video": "object.item.videoItem"}


class Tree:
    """One fake server's objects by id. A layout is a list of entries, or
    {"tree": entries, "totals": "unknown", "description": "huge",
    "versions": [DEVICE, DIRECTORY]}: a server that answers every
    TotalMatches with 0, one whose description is 350 KB nested 50,000 deep,
    and one whose description gives its MediaServer and ContentDirectory
    those versions; "name" and "model" give the description's friendlyName
    and modelName. An entry is a container {"title", "children"} (with
    "outage": K, every Browse of its children from index K on fails until
    the file $ZM_DLNA_MENDED exists), an endless container {"title",
    "endless": TOTAL} that claims TOTAL children and answers every page in
    full, an item {"title",
    "mime", "class", "props", "res"} (class: its upnp:class, else one made
    from its MIME type; res: a list of {"url" or none, "mime", "pn" (the
    DLNA profile), "file" (the bytes served), "name" (a last piece of the
    URL), attributes...}), an item {"same": ID} whose resources are those
    of the object ID, a container's child {"self": true} that is the
    container itself, {"link": ID} that is the container ID, or a run of
    them: {"items": N, "title": "Song %d", "mime": ...} or {"containers":
    N, "title": ...}. A container with
    "whole": true ignores RequestedCount: it answers every Browse with all
    its children from StartingIndex on; one with "frozen": true takes every
    Browse and never answers it, one with "delay": S answers each after S
    seconds. An entry with "id" has that object id
    instead of one made from its place. Every Browse of children is logged
    as a line "BROWSE <server> <object> <start> <count>" to the file
    $ZM_DLNA_BROWSES, when set."""

    def __init__(self, layout, base):
        self.base = base
        options = layout if isinstance(layout, dict) else {"tree": layout}
        self.unknown_totals = options.get("totals") == "unknown"
        self.description = options.get("description")
        self.versions = options.get("versions", [1, 1])
        self.name = options.get("name")
        self.model = options.get("model", "FakeModel")
        self.objects = {"0": {"id": "0", "parent": "-1", "title": "root", "children": []}}
        self.add_children("0", options["tree"])

    def add_children(self, parent, entries):
        for entry in entries:
            if "items" in entry or "containers" in entry:
                count = entry.get("items", entry.get("containers"))
                for i in range(1, count + 1):
                    one = {k: v for k, v in entry.items() if k not in ("items", "containers")}
                    one["title"] = entry["title"] % i
                    if "containers" in entry:
                        one["children"] = []
                    self.add(parent, one)
            else:
                self.add(parent, entry)

    def add(self, parent, entry):
        siblings = self.objects[parent]["children"]
        if entry.get("self") or "link" in entry:
            siblings.append(parent if entry.get("self") else entry["link"])
            return
        oid = entry.get("id", "%s/%d" % (parent, len(siblings)))
        node = dict(entry, id=oid, parent=parent)
        self.objects[oid] = node
        siblings.append(oid)
        if "children" in entry or "endless" in entry:
            node["children"] = []
            self.add_children(oid, entry.get("children", []))

    def resources(self, node):
        if "children" in node:
            return []
        if "same" in node:
            return self.resources(self.objects[node["same"]])
        listed = node.get("res") or [{}]
        found = []
        for k, res in enumerate(listed):
            name = "/" + res["name"] if "name" in res else ""
            url = res.get("url", "%s/res/%s/%d%s" % (self.base, node["id"], k, name))
            mime = res.get("mime", node.get("mime", "application/octet-stream"))
            attributes = {key: str(value) for key, value in res.items()
                          if key not in ("url", "mime", "bytes", "slow", "short", "pn", "file", "name")}
            info = "http-get:*:%s:%s" % (mime, "DLNA.ORG_PN=" + res["pn"] if "pn" in res else "*")
            found.append((url, info, attributes))
        return found

    def didl(self, node):
        title = "<dc:title>%s</dc:title>" % escape(node["title"])
        head = 'id=%s parentID=%s restricted="1"' % (quoteattr(node["id"]), quoteattr(node["parent"]))
        if "children" in node:
            return ('<container %s childCount="%d">%s<upnp:class>object.container</upnp:class></container>'
                    % (head, len(node["children"]), title))
        kind = node.get("mime", "").split("/")[0]
        upnp_class = node.get("class", ITEM_CLASSES.get(kind, "object.item"))
        props = "".join("<%s>%s</%s>" % (name, escape(value), name) for name, value in node.get("props", {}).items())
        res = "".join('<res protocolInfo=%s%s>%s</res>' % (
            quoteattr(info), "".join(" %s=%s" % (key, quoteattr(value)) for key, value in attributes.items()),
            escape(url)) for url, info, attributes in self.resources(node))
        return "<item %s>%s<upnp:class>%s</upnp:class>%s%s</item>" % (head, title, upnp_class, props, res)

    def browse(self, oid, flag, start, count):
        node = self.objects.get(oid)
        if node is None:
            return None
        if flag == "BrowseMetadata":
            return DIDL_OPEN + self.didl(node) + "</DIDL-Lite>", 1, 1
        if "endless" in node:
            pages = [{"id": "%s/%d" % (oid, start + k), "parent": oid, "title": "Page %d" % (start + k),
                      "children": []} for k in range(count or 50)]
            return (DIDL_OPEN + "".join(self.didl(p) for p in pages) + "</DIDL-Lite>", len(pages),
                    node["endless"])
        children = node.get("children", [])
        if "outage" in node and start >= node["outage"] and not (MENDED and os.path.exists(MENDED)):
            return None
        chosen = children[start:] if count == 0 or node.get("whole") else children[start:start + count]
        return (DIDL_OPEN + "".join(self.didl(self.objects[c]) for c in chosen) + "</DIDL-Lite>",
                len(chosen), 0 if self.unknown_totals else len(children))

    def resource(self, oid, k):
        """The layout's resource k of the item, or None."""
        node = self.objects.get(oid)
        if node is None or "children" in node:
            return None
        if "same" in node:
            return self.resource(node["same"], k)
        listed = node.get("res") or [{}]
        return listed[k] if k < len(listed) else None


PATTERN = bytes((i * 7 + 3) % 251 for i in range(251))


def content(size):
    return (PATTERN * (size // len(PATTERN) + 1))[:size]


TREES = {}
# Where UpdateObject requests are recorded (one JSON line each), and the file
# whose existence lets a slow resource send its rest.
UPDATES = os.environ.get("ZM_DLNA_UPDATES")
BROWSES = os.environ.get("ZM_DLNA_BROWSES")
RELEASE = os.environ.get("ZM_DLNA_RELEASE")
MENDED = os.environ.get("ZM_DLNA_MENDED")
FROZEN = os.environ.get("ZM_DLNA_FROZEN")
SLOW_FIRST = 64 * 1024
XML_QUOTES = {"&quot;": '"', "&apos;": "'"}


def argument(body, name):
    match = re.search(r"<%s>(.*?)</%s>" % (name, name), body, re.S)
    return match.group(1) if match else ""


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def reply(self, status, body, kind="text/xml"):
        data = body.encode()
        self.send_response(status)
        self.send_header("Content-Type", kind + '; charset="utf-8"')
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        if self.path.startswith("/hostile/"):
            return self.hostile(self.path[len("/hostile/"):])
        wanted = re.fullmatch(r"/(\d+)/res/(.+)/(\d+)(?:/[^/]+)?", self.path)
        if wanted and int(wanted.group(1)) in TREES:
            res = TREES[int(wanted.group(1))].resource(wanted.group(2), int(wanted.group(3)))
            if res is None:
                return self.reply(404, "")
            if "file" in res:
                with open(os.path.join(os.environ["ZM_DLNA_MEDIA"], res["file"]), "rb") as file:
                    data = file.read()
            else:
                data = content(int(res.get("bytes", res.get("size", 1000))))
            self.send_response(200)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if res.get("short"):
                # Half the body, then the connection ends.
                self.wfile.write(data[:len(data) // 2])
                self.wfile.flush()
                self.close_connection = True
                return
            if res.get("slow"):
                self.wfile.write(data[:SLOW_FIRST])
                self.wfile.flush()
                deadline = time.monotonic() + 120
                while RELEASE and not os.path.exists(RELEASE) and time.monotonic() < deadline:
                    time.sleep(0.05)
                data = data[SLOW_FIRST:]
            self.wfile.write(data)
            return
        match = re.fullmatch(r"/(\d+)/description.xml", self.path)
        if not match:
            return self.reply(404, "")
        n = int(match.group(1))
        if self.held(n, "description"):
            return
        tree = TREES.get(n)
        self.reply(200, description(n, deep=50000 if tree and tree.description == "huge" else 0,
                                    versions=tree.versions if tree else [1, 1],
                                    name=tree.name if tree else None, model=tree.model if tree else "FakeModel"))

    def hostile(self, name):
        if name == "big.xml":
            return self.reply(200, description(9).replace("<device>", "<device>" + " " * 300 * 1024))
        if name == "deep.xml":
            return self.reply(200, description(9, deep=1000))
        if name == "long.xml":
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(1 << 30))
            self.end_headers()
            self.wfile.write(description(9).encode())
            return
        if name == "slow.xml":
            data = description(9).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/xml")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            deadline = time.monotonic() + 60
            for byte in data:
                if time.monotonic() > deadline:
                    break
                try:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                except OSError:
                    break
                time.sleep(1)
            self.close_connection = True
            return
        self.reply(404, "")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode(errors="replace")
        action = re.search(r"<u:(\w+)", body)
        server = re.match(r"/(\d+)/", self.path)
        if server and action and self.held(int(server.group(1)), action.group(1)):
            return
        tree = TREES.get(int(server.group(1))) if server else None
        if action and action.group(1) == "UpdateObject" and tree:
            return self.update(tree, body)
        if action and action.group(1) == "Browse" and tree:
            oid, flag = unescape(argument(body, "ObjectID"), XML_QUOTES), argument(body, "BrowseFlag")
            start, count = int(argument(body, "StartingIndex") or 0), int(argument(body, "RequestedCount") or 0)
            if BROWSES and flag == "BrowseDirectChildren":
                with open(BROWSES, "a") as file:
                    file.write("BROWSE %s %s %d %d\n" % (server.group(1), oid, start, count))
            if tree.objects.get(oid) is None:
                return self.fault(701, "No such object")
            if tree.objects[oid].get("frozen"):
                return self.freeze()
            time.sleep(tree.objects[oid].get("delay", 0))
            found = tree.browse(oid, flag, start, count)
            if found is None:
                return self.fault(501, "Action failed")
            result, returned, total = found
            return self.answer("Browse", {"Result": result, "NumberReturned": returned, "TotalMatches": total,
                                          "UpdateID": 1})
        answers = {"GetSearchCapabilities": ("SearchCaps", "dc:title"),
                   "GetSortCapabilities": ("SortCaps", "dc:title")}
        if not action or action.group(1) not in answers:
            return self.reply(500, "")
        name, value = answers[action.group(1)]
        self.answer(action.group(1), {name: value})

    def held(self, n, kind):
        """Whether the request of that kind to server n was held, as those
        of the kinds the file $ZM_DLNA_FROZEN names are."""
        try:
            with open(FROZEN or "") as file:
                if kind not in file.read().split():
                    return False
        except OSError:
            return False
        if BROWSES:
            with open(BROWSES, "a") as file:
                file.write("HELD %d %s\n" % (n, kind))
        self.freeze()
        return True

    def freeze(self):
        """Holds the connection without a word until the client leaves."""
        self.connection.settimeout(300)
        try:
            self.connection.recv(1)
        except OSError:
            pass
        self.close_connection = True

    def update(self, tree, body):
        started = time.monotonic()
        oid = argument(body, "ObjectID")
        # Long enough that two requests at once would overlap.
        time.sleep(0.2)
        node = tree.objects.get(oid)
        record = {"object": oid, "current": unescape(argument(body, "CurrentTagValue"), XML_QUOTES),
                  "new": unescape(argument(body, "NewTagValue"), XML_QUOTES), "start": started, "end": time.monotonic()}
        if UPDATES:
            with open(UPDATES, "a") as file:
                file.write(json.dumps(record) + "\n")
        if node is None or node.get("update") == "fault":
            return self.fault(712, "Bad metadata")
        return self.answer("UpdateObject", {})

    def answer(self, action, values):
        body = "".join("<%s>%s</%s>" % (name, escape(str(value)), name) for name, value in values.items())
        self.reply(200, f"""<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
<s:Body><u:{action}Response xmlns:u="{CONTENT_DIRECTORY}">{body}</u:{action}Response></s:Body></s:Envelope>""")

    def fault(self, code, text):
        self.reply(500, f"""<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
<s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>
<UPnPError xmlns="urn:schemas-upnp-org:control-1-0"><errorCode>{code}</errorCode>
<errorDescription>{escape(text)}</errorDescription></UPnPError></detail></s:Fault></s:Body></s:Envelope>""")


def description(n, deep=0, versions=(1, 1), name=None, model="FakeModel"):
    """Server n's description; deep: an element of the device nested so deep;
    versions: those of its MediaServer and its ContentDirectory; name and
    model: its friendly name (else FakeServer<n>) and model name."""
    junk = "<x>" * deep + "</x>" * deep
    name = escape(name or "FakeServer%d" % n)
    device = MEDIA_SERVER[:-1] + str(versions[0])
    directory = CONTENT_DIRECTORY[:-1] + str(versions[1])
    return f"""<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0"><specVersion><major>1</major><minor>0</minor></specVersion>
<device><deviceType>{device}</deviceType><friendlyName>{name}</friendlyName><modelName>{escape(model)}</modelName>
<UDN>uuid:{fake_id(n)}</UDN><serviceList><service><serviceType>{directory}</serviceType>
<serviceId>urn:upnp-org:serviceId:ContentDirectory</serviceId><controlURL>/{n}/control</controlURL>
<eventSubURL>/{n}/events</eventSubURL><SCPDURL>/{n}/scpd.xml</SCPDURL></service></serviceList>{junk}</device></root>"""


def fake_servers(address, count, layout_path=None):
    web = http.server.ThreadingHTTPServer((address, int(os.environ.get("ZM_DLNA_FAKE_PORT", "0"))), Handler)
    threading.Thread(target=web.serve_forever, daemon=True).start()
    port = web.server_address[1]
    layouts = {}
    if layout_path:
        with open(layout_path) as file:
            layouts = json.load(file)
    for n in range(1, count + 1):
        if str(n) in layouts:
            TREES[n] = Tree(layouts[str(n)], "http://%s:%d/%d" % (address, port, n))
    ssdp = socket.socket(socket.AF_INET, socket.SOCK_DGRAM, socket.IPPROTO_UDP)
    ssdp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    ssdp.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
    ssdp.bind((SSDP_GROUP, SSDP_PORT))
    membership = struct.pack("4s4s", socket.inet_aton(SSDP_GROUP), socket.inet_aton(address))
    ssdp.setsockopt(socket.IPPROTO_IP, socket.IP_ADD_MEMBERSHIP, membership)
    answer = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    answer.bind((address, 0))
    print("fake servers on port", port, flush=True)
    while True:
        data, sender = ssdp.recvfrom(4096)
        text = data.decode(errors="replace")
        if not text.startswith("M-SEARCH"):
            continue
        target = re.search(r"^ST:\s*(\S+)", text, re.M | re.I)
        if not target or target.group(1) not in ("ssdp:all", MEDIA_SERVER):
            continue
        for n in range(1, count + 1):
            reply = (f"HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=1800\r\nEXT:\r\n"
                     f"LOCATION: http://{address}:{port}/{n}/description.xml\r\n"
                     f"SERVER: Linux/6 UPnP/1.0 FakeServer/1.0\r\nST: {MEDIA_SERVER}\r\n"
                     f"USN: uuid:{fake_id(n)}::{MEDIA_SERVER}\r\n\r\n")
            for _ in range(REPEATS):
                answer.sendto(reply.encode(), sender)


def browse_children(url, object_id, count):
    """The answer to a Browse of up to count (0: all) children of the object."""
    envelope = f"""<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
<s:Body><u:Browse xmlns:u="{CONTENT_DIRECTORY}"><ObjectID>{escape(object_id)}</ObjectID>
<BrowseFlag>BrowseDirectChildren</BrowseFlag><Filter>*</Filter><StartingIndex>0</StartingIndex>
<RequestedCount>{count}</RequestedCount><SortCriteria></SortCriteria></u:Browse></s:Body></s:Envelope>"""
    request = urllib.request.Request(url, data=envelope.encode(), headers={
        "Content-Type": 'text/xml; charset="utf-8"',
        "SOAPACTION": f'"{CONTENT_DIRECTORY}#Browse"'})
    with urllib.request.urlopen(request, timeout=5) as response:
        return response.read().decode()


def total_of(answer):
    match = re.search(r"<TotalMatches>(\d+)</TotalMatches>", answer)
    return int(match.group(1)) if match else None


def wait_until(seconds, check):
    """Asks check() until it answers True; its last other answer is printed
    when seconds have passed."""
    deadline = time.monotonic() + seconds
    seen = None
    while time.monotonic() < deadline:
        try:
            seen = check()
            if seen is True:
                return 0
        except OSError as error:
            seen = error
        time.sleep(0.2)
    print(f"gave up waiting (last: {seen})", file=sys.stderr)
    return 1


def wait_browse(url, object_id, total, seconds):
    def check():
        seen = total_of(browse_children(url, object_id, 1))
        return True if seen == total else f"{url} listed {seen} children of {object_id}, not {total}"
    return wait_until(seconds, check)


def container_by_path(url, path):
    """The id of the container reached from the root by those titles, or None."""
    object_id = "0"
    for title in path.split("/"):
        didl = unescape(re.search(r"<Result>(.*)</Result>", browse_children(url, object_id, 0), re.S).group(1),
                        XML_QUOTES)
        # The id wherever a server puts it among the attributes.
        found = [c for c, t in re.findall(r'<container [^>]*?\bid="([^"]*)".*?<dc:title>(.*?)</dc:title>', didl, re.S)
                 if unescape(t, XML_QUOTES) == title]
        if not found:
            return None
        object_id = found[0]
    return object_id


def wait_titles(url, seconds, wanted):
    def check():
        for path, total in (one.rsplit("=", 1) for one in wanted):
            object_id = container_by_path(url, path)
            seen = total_of(browse_children(url, object_id, 1)) if object_id else None
            if seen != int(total):
                return f"{path} holds {seen} children, not {total}"
        return True
    return wait_until(seconds, check)


def wait_line(path, text, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        with open(path, errors="replace") as log:
            if any(text in line for line in log):
                return 0
        time.sleep(0.2)
    print(f"{path} never said {text!r}", file=sys.stderr)
    return 1


def main(argv):
    if argv[1:2] == ["fake-servers"]:
        fake_servers(argv[2], int(argv[3]), argv[4] if len(argv) > 4 else None)
    elif argv[1:2] == ["fake-ids"]:
        print(",".join(fake_id(n) for n in range(1, int(argv[2]) + 1)))
    elif argv[1:2] == ["wait-line"]:
        return wait_line(argv[2], argv[3], float(argv[4]))
    elif argv[1:2] == ["wait-browse"]:
        return wait_browse(argv[2], argv[3], int(argv[4]), float(argv[5]))
    elif argv[1:2] == ["wait-titles"]:
        return wait_titles(argv[2], float(argv[3]), argv[4:])
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
