#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""Reads a CTest JUnit report (ctest --output-junit) and writes the output of each test that
failed or did not run into a log of its own, DIR/<test>.log; prints one line per such test:
its name, why, the log's path, and the session folder a failed end-to-end group kept (its logs
and failure.png). Prints nothing when every test passed."""

import re
import sys
import xml.etree.ElementTree as ET


def main(report, folder):
    for case in ET.parse(report).getroot().iter("testcase"):
        failure = case.find("failure")
        status = case.get("status", "")
        if status not in ("fail", "notrun") and failure is None:
            continue
        name = case.get("name", "?")
        out = case.findtext("system-out") or ""
        why = (failure.get("message") if failure is not None else None) or status
        log = f"{folder}/{re.sub(r'[^A-Za-z0-9_.-]', '_', name)}.log"
        with open(log, "w", encoding="utf-8") as f:
            f.write(out)
        line = f"  {name} ({'failed' if why == 'fail' else why.lower()}): {log}"
        kept = re.findall(r"logs kept in (\S+)", out)
        if kept:
            line += " (session kept in " + ", ".join(kept) + ")"
        print(line)


if __name__ == "__main__":
    main(*sys.argv[1:])
