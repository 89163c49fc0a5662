#!/usr/bin/env python3
"""A stand-in of the recognition service on 127.0.0.1, speaking the kit's
wire format as platform/LassoKit.h documents it, and of its cover host.

Prints the port it listens on, then serves until its standard input closes.
Each connection carries one request: the server records it as one JSON line
in --log, answers and closes. A connection that starts with "GET " is an HTTP
request for a cover: its path is recorded ({"type": "HTTP", "path": ...}) and
the file --cover is sent as image/jpeg (--cover250 instead for a path
holding "cov250", when given).

The plan (--plan, JSON, read again for every request) maps a request type
("R", "X", "I", "C", "S", or "*" for any) to an answer:
  {"records": [record...], "chunk": bytes per send (all at once when absent),
   "mode": "answer" | "silent" | "cut" | "overlong" | "garbage" | "close" |
           "trickle" (a byte every 0.2 s until the client leaves) |
           "endless" (bytes as fast as the client takes them until it leaves),
   "by_id": {"<id hex>": answer}}   (id queries: chosen by the first id)
A list of answers is used in turn, its last one repeating.
Records:
  {"kind": 71, "device": "<32 hex>"}     {"kind": 69, "error": "text"}
  {"kind": 65, "album": {"id": hex, "title", "artist", "genre", "date",
      "number", "score", "image", "discs": [[track...]...]}}
  {"kind": 84, "track": {"id": hex, "title", "performers": [], "composers": [],
      "genre", "number"}}
  {"kind": 75, "album": {...as 65}, "matches": [{"track": hex, "number", "extra"}]}
  {"kind": 68, "video": {"id": hex, "title", "image", "number",
      "details": {"id": hex, "seconds", "mpaa", "year", "genres": [],
      "directors": [], "producers": [], "description", "preferred",
      "cast": [[name, role]...], "side1": [chapter...], "side2": [...]}}}
      chapter: {"number", "a", "title", "b"}
  {"kind": n, "raw": hex}                 a payload as given
Album track lists are sent only when the request's album switches have
position 10 on, as the real service does; a video's details beyond their id
only when its video switches have position 20 on.
"""
import argparse
import json
import socket
import struct
import sys
import threading
import time

NUMBER_TAGS = set("kKnlNfogxyB")
NUMBER_LIST_TAGS = set("LP")
TEXT_TAGS = set("trGpqeubw")
NESTED_TAGS = set("ADTQ")


def decode_fields(data):
    """Request fields as {tag: [values]}; raises ValueError when malformed."""
    fields = {}
    at = 0
    while at < len(data):
        if len(data) - at < 5:
            raise ValueError("cut field header")
        tag = chr(data[at])
        length = struct.unpack(">I", data[at + 1:at + 5])[0]
        payload = data[at + 5:at + 5 + length]
        if len(payload) != length:
            raise ValueError("cut field")
        at += 5 + length
        if tag in NUMBER_TAGS:
            value = struct.unpack(">i", payload)[0]
        elif tag in NUMBER_LIST_TAGS:
            value = [struct.unpack(">i", payload[i:i + 4])[0] for i in range(0, len(payload), 4)]
        elif tag in TEXT_TAGS:
            value = payload.decode("utf-8")
        elif tag in NESTED_TAGS:
            value = decode_fields(payload)
        else:
            value = payload.hex()
        fields.setdefault(tag, []).append(value)
    return fields


def field(tag, payload):
    return tag.encode() + struct.pack(">I", len(payload)) + payload


def text(tag, value):
    return field(tag, value.encode("utf-8"))


def number(tag, value):
    return field(tag, struct.pack(">i", value))


def encode_track(track):
    out = field("i", bytes.fromhex(track.get("id", "")))
    out += text("t", track.get("title", ""))
    for name in track.get("performers", []):
        out += text("p", name)
    for name in track.get("composers", []):
        out += text("q", name)
    out += text("G", track.get("genre", ""))
    out += number("x", track.get("number", 0))
    return out


def encode_album(album, with_tracks):
    out = field("i", bytes.fromhex(album.get("id", "")))
    out += text("t", album.get("title", ""))
    out += text("r", album.get("artist", ""))
    out += text("G", album.get("genre", ""))
    out += text("y", album.get("date", ""))
    out += number("x", album.get("number", 0))
    out += number("s", album.get("score", 0))
    out += text("h", album.get("image", ""))
    if with_tracks:
        for disc in album.get("discs", []):
            out += field("D", b"".join(field("T", encode_track(t)) for t in disc))
    return out


def encode_chapter(chapter):
    return (number("x", chapter.get("number", 0)) + number("a", chapter.get("a", 0)) +
            text("t", chapter.get("title", "")) + number("b", chapter.get("b", 0)))


def encode_video(video, full):
    out = field("i", bytes.fromhex(video.get("id", "")))
    out += text("t", video.get("title", ""))
    out += text("h", video.get("image", ""))
    out += number("x", video.get("number", 0))
    details = video.get("details")
    if details is None:
        return out
    inner = field("i", bytes.fromhex(details.get("id", "")))
    if full:
        inner += number("u", details.get("seconds", 0))
        inner += text("M", details.get("mpaa", ""))
        inner += text("y", details.get("year", ""))
        for tag, key in (("G", "genres"), ("w", "directors"), ("o", "producers")):
            for name in details.get(key, []):
                inner += text(tag, name)
        inner += text("d", details.get("description", ""))
        inner += text("e", details.get("preferred", ""))
        for name, role in details.get("cast", []):
            inner += field("c", text("n", name) + text("r", role))
        for tag, key in (("1", "side1"), ("2", "side2")):
            for chapter in details.get(key, []):
                inner += field(tag, encode_chapter(chapter))
    return out + field("V", inner)


def encode_record(record, with_tracks, full_video=False):
    kind = record["kind"]
    if "raw" in record:
        payload = bytes.fromhex(record["raw"])
    elif kind == 71:
        payload = field("d", bytes.fromhex(record["device"]))
    elif kind == 69:
        payload = text("e", record.get("error", ""))
    elif kind == 65:
        payload = encode_album(record["album"], with_tracks)
    elif kind == 84:
        payload = encode_track(record["track"])
    elif kind == 75:
        payload = field("A", encode_album(record["album"], False))
        for match in record.get("matches", []):
            payload += field("M", field("i", bytes.fromhex(match.get("track", ""))) +
                             number("x", match.get("number", 0)) + number("y", match.get("extra", 0)))
    elif kind == 68:
        payload = encode_video(record["video"], full_video)
    else:
        payload = b""
    return bytes([kind]) + struct.pack(">I", len(payload)) + payload


class Server:
    def __init__(self, plan, log, cover, cover250=""):
        self.plan_path = plan
        self.log_path = log
        self.cover = cover
        self.cover250 = cover250
        self.lock = threading.Lock()
        self.turns = {}

    def record(self, entry):
        with self.lock:
            with open(self.log_path, "a") as log:
                log.write(json.dumps(entry) + "\n")

    def choose(self, kind, fields):
        with open(self.plan_path) as f:
            plan = json.load(f)
        answer = plan.get(kind, plan.get("*", {}))
        if isinstance(answer, list):
            with self.lock:
                turn = self.turns.get(kind, 0)
                self.turns[kind] = turn + 1
            answer = answer[min(turn, len(answer) - 1)] if answer else {}
        if "by_id" in answer:
            ids = fields.get("i", [])
            answer = answer["by_id"].get(ids[0] if ids else "", {})
        return answer

    def read_request(self, conn):
        data = b""

        def need(n):
            nonlocal data
            while len(data) < n:
                chunk = conn.recv(65536)
                if not chunk:
                    raise ValueError("closed")
                data += chunk

        need(4)
        if data.startswith(b"GET "):
            while b"\r\n\r\n" not in data:
                chunk = conn.recv(65536)
                if not chunk:
                    break
                data += chunk
            return "HTTP", data
        at = 1
        while True:
            need(at + 5)
            length = struct.unpack(">I", data[at + 1:at + 5])[0]
            tag = data[at]
            need(at + 5 + length)
            at += 5 + length
            if tag == 0:
                return chr(data[0]), data[1:at]

    def serve_cover(self, conn, request):
        path = request.split(b" ")[1].decode()
        self.record({"type": "HTTP", "path": path})
        cover = self.cover250 if self.cover250 and "cov250" in path else self.cover
        with open(cover, "rb") as f:
            body = f.read()
        head = "HTTP/1.1 200 OK\r\nContent-Type: image/jpeg\r\nContent-Length: %d\r\nConnection: close\r\n\r\n"
        conn.sendall((head % len(body)).encode() + body)

    def handle(self, conn):
        try:
            kind, body = self.read_request(conn)
            if kind == "HTTP":
                self.serve_cover(conn, body)
                return
            fields = decode_fields(body)
            self.record({"type": kind, "fields": fields})
            answer = self.choose(kind, fields)
            mode = answer.get("mode", "answer")
            if mode == "close":
                return
            if mode == "silent":
                conn.settimeout(600)
                while conn.recv(4096):
                    pass
                return
            if mode in ("trickle", "endless"):
                chunk = b"\x00" if mode == "trickle" else b"\x00" * 65536
                while True:
                    conn.sendall(chunk)
                    if mode == "trickle":
                        time.sleep(0.2)
            switches = fields.get("a", [""])[0]
            with_tracks = len(switches) >= 22 and switches[20:22] == "01"
            video_switches = fields.get("v", [""])[0]
            full_video = len(video_switches) >= 42 and video_switches[40:42] == "01"
            out = b"".join(encode_record(r, with_tracks, full_video) for r in answer.get("records", []))
            if mode == "cut":
                out = out[:-3]
            elif mode == "overlong":
                out = out + bytes([65]) + struct.pack(">I", 1000) + b"short"
            elif mode == "garbage":
                out = b"\xff\xfe garbage that is no record \x00\x01"
            chunk = answer.get("chunk", len(out) or 1)
            for at in range(0, len(out), chunk):
                conn.sendall(out[at:at + chunk])
        except (OSError, ValueError):
            pass
        finally:
            try:
                conn.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            conn.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plan", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--cover", default="")
    parser.add_argument("--cover250", default="")
    args = parser.parse_args()
    server = Server(args.plan, args.log, args.cover, args.cover250)
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)

    def accept():
        while True:
            conn, _ = listener.accept()
            conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            threading.Thread(target=server.handle, args=(conn,), daemon=True).start()

    threading.Thread(target=accept, daemon=True).start()
    print(listener.getsockname()[1], flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
