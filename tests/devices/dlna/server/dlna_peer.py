#!/usr/bin/env python3
"""Peers of the DLNA server test, run inside its network namespace.

fake-servers ADDRESS COUNT   answers every search for media servers as COUNT
                             servers (each answer sent three times), with a
                             description and a ContentDirectory that has no
                             content
fake-ids COUNT               prints the fake servers' ids, comma-separated
wait-line FILE TEXT SECONDS  waits until a line of FILE holds TEXT
wait-browse URL ID TOTAL SECONDS
                             browses ID at the control URL until the server
                             reports TOTAL children; fails after SECONDS
"""
import http.server
import re
import socket
import struct
import sys
import threading
import time
import urllib.request
from xml.sax.saxutils import escape

SSDP_GROUP = "239.255.255.250"
SSDP_PORT = 1900
MEDIA_SERVER = "urn:schemas-upnp-org:device:MediaServer:1"
CONTENT_DIRECTORY = "urn:schemas-upnp-org:service:ContentDirectory:1"
REPEATS = 3


def fake_id(n):
    return "00000000-fa4e-4000-8000-%012d" % n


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
        match = re.fullmatch(r"/(\d+)/description.xml", self.path)
        if not match:
            return self.reply(404, "")
        n = int(match.group(1))
        self.reply(200, f"""<?xml version="1.0"?>
<root xmlns="urn:schemas-upnp-org:device-1-0"><specVersion><major>1</major><minor>0</minor></specVersion>
<device><deviceType>{MEDIA_SERVER}</deviceType><friendlyName>FakeServer{n}</friendlyName>
<UDN>uuid:{fake_id(n)}</UDN><serviceList><service><serviceType>{CONTENT_DIRECTORY}</serviceType>
<serviceId>urn:upnp-org:serviceId:ContentDirectory</serviceId><controlURL>/{n}/control</controlURL>
<eventSubURL>/{n}/events</eventSubURL><SCPDURL>/{n}/scpd.xml</SCPDURL></service></serviceList></device></root>""")

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        body = self.rfile.read(length).decode(errors="replace")
        action = re.search(r"<u:(\w+)", body)
        answers = {"GetSearchCapabilities": ("SearchCaps", "dc:title"),
                   "GetSortCapabilities": ("SortCaps", "dc:title")}
        if not action or action.group(1) not in answers:
            return self.reply(500, "")
        name, value = answers[action.group(1)]
        self.reply(200, f"""<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
<s:Body><u:{action.group(1)}Response xmlns:u="{CONTENT_DIRECTORY}"><{name}>{escape(value)}</{name}>
</u:{action.group(1)}Response></s:Body></s:Envelope>""")


def fake_servers(address, count):
    web = http.server.ThreadingHTTPServer((address, 0), Handler)
    threading.Thread(target=web.serve_forever, daemon=True).start()
    port = web.server_address[1]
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


def wait_browse(url, object_id, total, seconds):
    envelope = f"""<?xml version="1.0"?>
<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" s:encodingStyle="http://schemas.xmlsoap.org/soap/encoding/">
<s:Body><u:Browse xmlns:u="{CONTENT_DIRECTORY}"><ObjectID>{escape(object_id)}</ObjectID>
<BrowseFlag>BrowseDirectChildren</BrowseFlag><Filter>*</Filter><StartingIndex>0</StartingIndex>
<RequestedCount>1</RequestedCount><SortCriteria></SortCriteria></u:Browse></s:Body></s:Envelope>"""
    deadline = time.monotonic() + seconds
    seen = None
    while time.monotonic() < deadline:
        request = urllib.request.Request(url, data=envelope.encode(), headers={
            "Content-Type": 'text/xml; charset="utf-8"',
            "SOAPACTION": f'"{CONTENT_DIRECTORY}#Browse"'})
        try:
            with urllib.request.urlopen(request, timeout=5) as response:
                match = re.search(r"<TotalMatches>(\d+)</TotalMatches>", response.read().decode())
                seen = int(match.group(1)) if match else None
                if seen == total:
                    return 0
        except OSError as error:
            seen = error
        time.sleep(0.2)
    print(f"{url} never listed {total} children of {object_id} (last: {seen})", file=sys.stderr)
    return 1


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
        fake_servers(argv[2], int(argv[3]))
    elif argv[1:2] == ["fake-ids"]:
        print(",".join(fake_id(n) for n in range(1, int(argv[2]) + 1)))
    elif argv[1:2] == ["wait-line"]:
        return wait_line(argv[2], argv[3], float(argv[4]))
    elif argv[1:2] == ["wait-browse"]:
        return wait_browse(argv[2], argv[3], int(argv[4]), float(argv[5]))
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
