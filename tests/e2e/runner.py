# SPDX-FileCopyrightText: 2026 Velmo developers
# SPDX-License-Identifier: MIT

"""The command line of an end-to-end file: the groups named (all by default), each in an X
session of its own, each step a line `ok   <step>`, each group a line `PASS <group>` or
`FAIL <group>: <step>: <what was expected and what was seen>`; the status is 1 when any
group failed.

VELMO_SCREENSHOTS=dir also writes the pictures a group saves (Group.save) as PNG files into dir.
--keep keeps every group's session folder (the logs of the X server, the window manager and the
program, and failure.png: the screen when a check failed); VELMO_E2E_KEEP_FAILED=1 keeps those of
the groups that failed (scripts/test.sh sets it).
"""

import argparse
import os
import signal
import subprocess

from driver import Velmo
from xsession import ROOT_RGB, CheckFailed, Session

SHOTS = os.environ.get("VELMO_SCREENSHOTS")


class Group:
    def __init__(self, name, session, binary, start):
        self.name = name
        self.s = session
        self.app = Velmo(session, binary, start)

    def step(self, title, fn):
        try:
            result = fn()
        except CheckFailed as e:
            raise CheckFailed(f"{title}: {e}") from None
        print(f"  ok   {title}", flush=True)
        return result

    def save(self, img, geo, name):
        if not SHOTS:
            return
        os.makedirs(SHOTS, exist_ok=True)
        img.crop(geo.x, geo.y, geo.w, geo.h).write_png(os.path.join(SHOTS, name),
                                                       transparent=ROOT_RGB)



def run_group(name, fn, start, session, binary, keep=False, prepare=None):
    """Runs one group in its own session; returns None when it passes, else the failed check.
    `prepare` may add to the group what a file's groups need beyond the common ones."""
    print(f"{name}: velmo from {start} on a private X display", flush=True)
    try:
        session.start()
        print(f"  (display :{session.display}, {session.window_manager} running)", flush=True)
        group = Group(name, session, binary, start)
        if prepare:
            prepare(group)
        fn(group)
        return None
    except CheckFailed as e:
        keep = keep or os.environ.get("VELMO_E2E_KEEP_FAILED") == "1"
        if keep and session.display is not None:
            try:
                session.screenshot().write_png(os.path.join(session.dir, "failure.png"))
            except (CheckFailed, OSError, subprocess.SubprocessError):
                pass
        return str(e)
    finally:
        if keep:
            print(f"  logs kept in {session.dir}")
            session.own_dir = False
        session.stop()


def run_main(doc, groups, add_arguments=None, session_for=None, prepare=None):
    """The command line of an end-to-end file: runs the named groups, all by default, each
    in a session of its own. `groups` maps a name to (function, start instant, ...);
    `session_for(name, args)` makes a group's session (a Session under the window manager
    --window-manager names, openbox by default), and `prepare(group, args)` hands a group what
    the file's own options say."""
    ap = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    ap.add_argument("--velmo", required=True, help="the program to test")
    ap.add_argument("--keep", action="store_true", help="keep the session's logs")
    ap.add_argument("--window-manager", default="openbox",
                    help="openbox (the default), fluxbox, mutter or xfwm4")
    if add_arguments:
        add_arguments(ap)
    ap.add_argument("groups", nargs="*", help="groups to run (all by default): " +
                    ", ".join(groups))
    args = ap.parse_args()
    names = args.groups or list(groups)
    unknown = [n for n in names if n not in groups]
    if unknown:
        ap.error("unknown group: " + ", ".join(unknown))
    binary = os.path.abspath(args.velmo)
    if not os.access(binary, os.X_OK):
        print(f"FAIL: {binary} is not an executable program")
        return 1

    # A terminating signal (a test timeout) still stops everything that was started.
    def stop(signum, frame):
        raise SystemExit(128 + signum)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)

    failed = False
    for name in names:
        fn, start = groups[name][:2]
        session = (session_for(name, args) if session_for
                   else Session(window_manager=args.window_manager))
        reason = run_group(name, fn, start, session, binary, args.keep,
                           (lambda g: prepare(g, args)) if prepare else None)
        print(f"FAIL {name}: {reason}" if reason else f"PASS {name}", flush=True)
        failed = failed or bool(reason)
    return 1 if failed else 0

