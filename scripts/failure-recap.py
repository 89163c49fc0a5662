#!/usr/bin/env python3
"""After a failed ctest run: the last lines each failed test printed, again,
at the end of the output, where a reader of a long log looks first."""
import os
import re
import sys

temporary = os.path.join(sys.argv[1], "Testing", "Temporary")
try:
    failed = [line.split(":", 1)[1].strip() for line in open(os.path.join(temporary, "LastTestsFailed.log"))]
    log = open(os.path.join(temporary, "LastTest.log"), encoding="utf-8", errors="replace").read()
except OSError:
    sys.exit(0)
for name in failed:
    match = re.search(r"\d+/\d+ Test: %s\n.*?Output:\n-+\n(.*?)<end of output>" % re.escape(name), log, re.S)
    lines = match.group(1).rstrip().splitlines() if match else ["(no output recorded)"]
    print("\n=== %s: the last of its output ===" % name)
    print("\n".join(lines[-60:]))
