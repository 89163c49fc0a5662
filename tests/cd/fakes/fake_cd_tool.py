"""Stand-in for the disc tools (wodim, icedax, genisoimage) in tests.

Each call appends one record to the file named by ZM_FAKE_CD_LOG:
    tool NUL pid NUL parent-pid NUL argument-count NUL (argument NUL)...
then replays the transcript named by ZM_FAKE_CD_SCENARIO, one directive a
line ("#" starts a comment line):
    out TEXT / err TEXT            TEXT and LF on standard output / error
    out-cr, out-crlf, err-cr, ...  the same ended by CR or CR LF
    out-raw ESC / err-raw ESC      bytes with \\r \\n \\t \\\\ \\xHH escapes, no end
    when WORD                      the lines up to the next "when" apply only
                                   when WORD is one of the arguments ("*": always)
    keep FLAG PATH                 copies the file named by the argument after
                                   FLAG to PATH (an image the caller removes)
    pause MS                       sleeps
    exit CODE                      ends with that code (the default is 0)
    wav SECTORS[,SECTORS...] [chunk=BYTES] [header=one|each] [lead=BYTES,...]
        a WAV stream on standard output: a 44-byte header (for all tracks,
        or one before each track), then per track SECTORS x 2352 bytes of
        the test sine, written in pieces of BYTES (default 65536); the lead
        pieces go first, each followed by a pause of 50 ms so that a reader
        most likely gets them apart
Without a scenario the tool prints nothing and exits 0.
"""

import math
import os
import shutil
import struct
import sys
import time

SECTOR_BYTES = 2352
SAMPLE_RATE = 44100


def sine_sample(track, index):
    """Sample `index` (counted from the track's start) of track `track` (from
    1): 441 Hz times the track number, both channels alike."""
    value = 12000 * math.sin(2 * math.pi * 441 * track * index / SAMPLE_RATE)
    return int(math.copysign(math.floor(abs(value) + 0.5), value))  # as C's lround


def wav_header(data_bytes):
    return (b"RIFF" + struct.pack("<I", 36 + data_bytes) + b"WAVE"
            + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 2, SAMPLE_RATE, SAMPLE_RATE * 4, 4, 16)
            + b"data" + struct.pack("<I", data_bytes))


def track_pcm(track, sectors):
    frames = sectors * SECTOR_BYTES // 4
    samples = [sine_sample(track, i) for i in range(frames)]
    return struct.pack("<%dh" % (2 * frames), *[s for s in samples for _ in (0, 1)])


def write_all(fd, data):
    while data:
        data = data[os.write(fd, data):]


def write_wav(words):
    sectors = [int(s) for s in words[0].split(",")]
    chunk = 65536
    per_track = False
    lead = []
    for word in words[1:]:
        key, _, value = word.partition("=")
        if key == "chunk":
            chunk = int(value)
        elif key == "lead":
            lead = [int(size) for size in value.split(",")]
        elif key == "header":
            per_track = value == "each"
    stream = b"" if per_track else wav_header(sum(sectors) * SECTOR_BYTES)
    for number, count in enumerate(sectors, 1):
        if per_track:
            stream += wav_header(count * SECTOR_BYTES)
        stream += track_pcm(number, count)
    for size in lead:
        write_all(1, stream[:size])
        stream = stream[size:]
        time.sleep(0.05)
    for start in range(0, len(stream), chunk):
        write_all(1, stream[start:start + chunk])


def unescape(text):
    out = bytearray()
    data = text.encode("utf-8")
    i = 0
    while i < len(data):
        c = data[i]
        if c == 0x5C and i + 1 < len(data):
            n = chr(data[i + 1])
            if n == "x":
                out.append(int(data[i + 2:i + 4], 16))
                i += 4
                continue
            out += {"r": b"\r", "n": b"\n", "t": b"\t", "\\": b"\\"}.get(n, bytes([c, data[i + 1]]))
            i += 2
            continue
        out.append(c)
        i += 1
    return bytes(out)


ENDINGS = {"": b"\n", "-cr": b"\r", "-crlf": b"\r\n"}


def replay(path):
    with open(path, encoding="utf-8") as scenario:
        lines = scenario.read().split("\n")
    applies = True
    for line in lines:
        if not line or line.startswith("#"):
            continue
        verb, _, rest = line.partition(" ")
        if verb == "when":
            applies = rest == "*" or rest in sys.argv[1:]
            continue
        if not applies:
            continue
        stream, _, ending = verb.partition("-")
        ending = "-" + ending if ending else ""
        if stream in ("out", "err"):
            fd = 1 if stream == "out" else 2
            if ending == "-raw":
                write_all(fd, unescape(rest))
            else:
                write_all(fd, rest.encode("utf-8") + ENDINGS[ending])
        elif verb == "pause":
            time.sleep(int(rest) / 1000.0)
        elif verb == "keep":
            flag, _, target = rest.partition(" ")
            args = sys.argv[1:]
            if flag in args[:-1]:
                shutil.copyfile(args[args.index(flag) + 1], target)
        elif verb == "exit":
            return int(rest)
        elif verb == "wav":
            write_wav(rest.split())
        else:
            raise SystemExit("fake %s: unknown directive %r" % (os.path.basename(sys.argv[0]), line))
    return 0


def main(tool):
    log = os.environ.get("ZM_FAKE_CD_LOG")
    if log:
        args = [os.fsencode(a) for a in sys.argv[1:]]
        fields = [tool.encode(), str(os.getpid()).encode(), str(os.getppid()).encode(),
                  str(len(args)).encode()] + args
        with open(log, "ab") as out:
            out.write(b"".join(f + b"\0" for f in fields))
    scenario = os.environ.get("ZM_FAKE_CD_SCENARIO")
    code = replay(scenario) if scenario else 0
    sys.exit(code)
