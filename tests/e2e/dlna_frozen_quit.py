#!/usr/bin/env python3
"""A quit while the program waits on media servers that took its requests
and never answer, in the network of dlna.py: the fake servers answer the
search, their descriptions and capabilities, then hold every Browse without
a word (as a server stopped with SIGSTOP does). The scans of their nodes,
which begin as the nodes come, wait on their first Browse, and the main
window is closed: the program ends within seconds instead of waiting out
the Browse's limit of 30 s, and ends cleanly."""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from dlna import dlna_session  # noqa: E402
from zmsession import expect, run_case  # noqa: E402

FAKE = "FakeServer2"
# A quit without a server takes a few seconds on a loaded machine; waiting
# out the Browse would take 30 more.
QUIT_SECONDS = 10


def held_browses():
    """The fake servers' log lines of Browse requests they hold."""
    path = os.environ["ZM_DLNA_BROWSES"]
    if not os.path.exists(path):
        return []
    with open(path) as log:
        return [line.split() for line in log if line.startswith("HELD ") and line.split()[2:] == ["Browse"]]


def dlna_frozen_quit(program):
    session = dlna_session(program, "dlna_frozen_quit")
    frozen = os.environ["ZM_DLNA_FROZEN"]
    with open(frozen, "w") as file:
        file.write("Browse\n")
    try:
        session.start()
        session.leave_home()
        session.wait_dump(lambda d: d.one(cls="ZoltTreeItem", label=FAKE, visible=True), 120,
                          "the node of %s in the tree" % FAKE)
        session.wait_for(lambda: any(line[1] == FAKE[-1] for line in held_browses()), 30,
                         "the server to hold its node's first Browse")
        session.screenshot("1-browses-held")
        session.check_alive()
        began = time.monotonic()
        session.quit()
        took = time.monotonic() - began
        print("quit took %.1f s with %d Browse requests held" % (took, len(held_browses())), flush=True)
        expect(took < QUIT_SECONDS, "the quit took %.1f s: it waited for the servers" % took)
    finally:
        os.remove(frozen)
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(dlna_frozen_quit, sys.argv[1], "dlna_frozen_quit"))
