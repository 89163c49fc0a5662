"""The web services' stand-in (tests/web/fake_service.py) for a case: the
pictures it serves, the service started on 127.0.0.1 and its request log."""
import json
import os
import subprocess

import media

SERVICE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "fake_service.py")


def make_pictures(root, names):
    """Each picture of names ("beach.jpg") in root at 640x480, with its
    thumbnail ("beach-t.jpg") at 160x120."""
    for name in names:
        stem, extension = os.path.splitext(name)
        for suffix, size in (("", "640x480"), ("-t", "160x120")):
            path = os.path.join(root, stem + suffix + extension)
            subprocess.run(["convert", "-size", size, *media.DARK_PLASMA, path], check=True)


def start(root, log, options=(), env=None):
    """The service serving the files of root and writing its log: the
    process, which ends when its input closes, and its port."""
    process = subprocess.Popen(["/usr/bin/python3", SERVICE, "--root", root, "--log", log, *options],
                               stdin=subprocess.PIPE, stdout=subprocess.PIPE, env=env)
    return process, int(process.stdout.readline())


def stop(process):
    process.stdin.close()
    process.wait()


def read_log(log, method=None):
    """The entries of the log, those of one method when it is given."""
    if not os.path.exists(log):
        return []
    # The service may be writing its last line: only whole lines count.
    with open(log) as file:
        found = [json.loads(line) for line in file if line.endswith("\n") and line.strip()]
    return [entry for entry in found if method is None or entry["method"] == method]


class Service:
    """The service over plain http, with its request log."""

    def __init__(self, root):
        self.log = os.path.join(root, "requests.log")
        self.process, port = start(root, self.log)
        self.base = "http://127.0.0.1:%d" % port

    def entries(self):
        return read_log(self.log)

    def paths(self):
        """The paths of the requests."""
        return [entry["path"] for entry in self.entries() if entry["method"] != "UPLOAD"]

    def uploads(self):
        """The uploads the service parsed: path and parts."""
        return read_log(self.log, "UPLOAD")

    def actions(self):
        """The actions of the XML interfaces' requests."""
        return [entry.get("action") for entry in self.entries()]

    def stop(self):
        stop(self.process)
