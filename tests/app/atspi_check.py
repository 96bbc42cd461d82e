#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a screen reader sees it through AT-SPI, the Linux
# desktop's accessibility bus: the board by name with a description that
# follows the picture and tells of a running search from its start, the count
# read once with its caption, the title panel by name, no control nobody
# sees, no bevel listed as a frame, no dialog that is not shown.
# Each change of the board's description reaches AT-SPI once; the menu bar
# and its menus have names; the About box reads every line.
# With --orca, a screen reader (Orca, its speech written to its debug log)
# runs against the program driven by real keys, and the spoken lines are
# looked for: a piece chosen, fixed by Space, a search starting, its progress
# and its end.
# Run under an X server and a D-Bus session of its own:
#   on_desktop.sh 1024x768 dbus-run-session -- atspi_check.py [--orca] PROGRAM
# Exits 77 (skipped) where the AT-SPI bindings for Python are not installed,
# and with --orca where Orca is not installed or does not start.
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError):
    print("python3-pyatspi is not installed: AT-SPI is not checked")
    sys.exit(77)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def pump():
    """Delivers the AT-SPI events that have come in."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(test, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        found = test()
        if found:
            return found
        time.sleep(0.1)
    pump()
    return test()


def nodes(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from nodes(child)


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


orca_mode = sys.argv[1] == "--orca"
program = sys.argv[-1]
orca = None
orca_log = None
if orca_mode:
    if not shutil.which("orca"):
        print("orca is not installed: nothing is spoken")
        sys.exit(77)
    # Orca with a home of its own (its settings start from its defaults), its
    # speech written to its debug log whether or not a speech server runs.
    home = tempfile.mkdtemp(prefix="kavelo-orca-")
    orca_log = os.path.join(home, "orca.log")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    orca_env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, "config"),
                    XDG_DATA_HOME=os.path.join(home, "data"), XDG_RUNTIME_DIR=runtime)
    # Orca writes its debug log through a buffer of 8 KiB; opened line by
    # line instead, each utterance is in the log as it is spoken.
    lined = ("import builtins, runpy, sys\n"
             "_open = builtins.open\n"
             "def lined(f, mode='r', *a, **k):\n"
             "    if mode == 'w' and not a and 'buffering' not in k:\n"
             "        k['buffering'] = 1\n"
             "    return _open(f, mode, *a, **k)\n"
             "builtins.open = lined\n"
             "sys.argv = sys.argv[1:]\n"
             "runpy.run_path(sys.argv[0], run_name='__main__')\n")
    orca = subprocess.Popen([sys.executable, "-c", lined, shutil.which("orca"),
                             "--debug-file=" + orca_log], env=orca_env,
                            stdout=subprocess.DEVNULL,
                            stderr=open(os.path.join(home, "orca.err"), "w"))


def spoken():
    """What Orca has spoken so far, one utterance a line."""
    if not orca_log:
        return []
    try:
        with open(orca_log, encoding="utf-8", errors="replace") as f:
            # SPEECH OUTPUT: 'the words' {the voice}
            return re.findall(r"SPEECH OUTPUT: '(.*)'\s*(?:\{.*)?$", f.read(), re.MULTILINE)
    except OSError:
        return []


def stop_orca():
    if orca is not None and orca.poll() is None:
        orca.terminate()
        try:
            orca.wait(10)
        except subprocess.TimeoutExpired:
            orca.kill()


if orca_mode:
    wait_for(lambda: "Screen reader on." in spoken() or orca.poll() is not None, 60)
    if orca.poll() is not None or "Screen reader on." not in spoken():
        stop_orca()
        print("Orca did not start here (status %s): nothing is spoken" % orca.poll())
        sys.exit(77)

# Every change of a description the program sends, by the object's name.
described = []
listener = Atspi.EventListener.new(
    lambda e: described.append(e.source.get_name() if e.source else None))
listener.register("object:property-change:accessible-description")


def key(keysym):
    Atspi.generate_keyboard_event(keysym, None,
                                  Atspi.KeySynthType.PRESSRELEASE | Atspi.KeySynthType.SYM)


def heard(pattern, after, seconds=30):
    """The first line Orca speaks after the first `after` lines that matches."""
    def found():
        for line in spoken()[after:]:
            if re.search(pattern, line):
                return line
        return None
    line = wait_for(found, seconds)
    if not line:
        fail("Orca did not say /%s/; it said %s" % (pattern, spoken()[after:]))
    print("heard: " + line)
    return line


# Qt speaks to AT-SPI only when asked for, or when a screen reader runs.
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
proc = subprocess.Popen([program], env=env)
try:
    app = wait_for(lambda: application(proc.pid) or proc.poll() is not None)
    if proc.poll() is not None:
        fail("the program ended with status %d" % proc.returncode)
    if app is None:
        fail("the program does not show up on the accessibility bus")
    # The window is there once the count is.
    if not wait_for(lambda: [n for n in nodes(app) if n.get_name() == "AnswerNo. 1"]):
        fail("no label 'AnswerNo. 1': " + str([n.get_name() for n in nodes(app)]))

    everything = list(nodes(app))
    names = [n.get_name() for n in everything]
    for unseen in ("showData", "initKavState"):
        if unseen in names:
            fail("the invisible button '%s' is in the tree" % unseen)
    if names.count("Kavelo") != 2:  # the application and the title, not its shadow
        fail("'Kavelo' is in the tree %d times, not twice" % names.count("Kavelo"))
    # The count is read once, with its caption.
    if "AnswerNo." in names or names.count("AnswerNo. 1") != 1:
        fail("the count and its caption are read as %s"
             % [n for n in names if n.startswith("AnswerNo.")])
    panels = [n for n in everything if n.get_role() == Atspi.Role.PANEL]
    if [p.get_name() for p in panels] != ["Title"]:
        fail("the panels are %s, not one named 'Title'" % [p.get_name() for p in panels])
    # A frame is a window of the program, never a line drawn in one.
    for n in everything:
        if n.get_role() == Atspi.Role.FRAME and n.get_parent() != app:
            fail("'%s' under '%s' is a frame" % (n.get_name(), n.get_parent().get_name()))

    boards = [n for n in everything if n.get_role() == Atspi.Role.CANVAS]
    if len(boards) != 1 or boards[0].get_name() != "Board":
        fail("no one canvas named 'Board': " + str([b.get_name() for b in boards]))
    board = boards[0]
    first = "Tiling 1 is shown. No piece is fixed on the board."
    if board.get_description() != first:
        fail("the board's description is '%s'" % board.get_description())

    # Solve pressed as a screen reader presses it: the description follows.
    solve = [n for n in everything
             if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == "Solve"]
    if len(solve) != 1:
        fail("no one button 'Solve'")
    if orca_mode:
        # Real keys, as a person without a mouse uses the program.
        said = len(spoken())
        key(0xff09)  # Tab: the board
        heard(r"Board", said)
        said = len(spoken())
        key(0x78)  # x
        heard(r"Piece X is chosen; it is free", said)
        said = len(spoken())
        key(0x20)  # Space, a double-click on X
        heard(r"Piece X is chosen; it is fixed", said)
        key(0xff09)  # Tab: back to Solve
        if not wait_for(lambda: solve[0].get_state_set().contains(Atspi.StateType.FOCUSED)):
            fail("Tab did not take the keyboard back to Solve")
    wait_for(lambda: "chosen" not in board.get_description())
    time.sleep(0.5)  # the events of what went before, delivered
    pump()
    described.clear()
    solve[0].do_action(0)
    # (With Orca, X is fixed now, and the search starts afresh around it.)
    second = ("Tiling 1 is shown. 1 piece is fixed on the board." if orca_mode
              else "Tiling 2 is shown. No piece is fixed on the board.")
    if not wait_for(lambda: board.get_description() == second):
        fail("after Solve the board's description is '%s'" % board.get_description())
    # Each change reaches AT-SPI once: two changes, to "Searching: ..." as
    # the search starts and to the tiling it found.
    time.sleep(0.5)
    pump()
    if described.count("Board") != 2:
        fail("two changes of the board's description were sent as %d events"
             % described.count("Board"))
    if not orca_mode and not wait_for(lambda: [n for n in nodes(app)
                                               if n.get_name() == "AnswerNo. 2"]):
        fail("after Solve no label 'AnswerNo. 2'")

    # The menu bar and its menus by name.
    bars = [n for n in nodes(app) if n.get_role() == Atspi.Role.MENU_BAR]
    if [b.get_name() for b in bars] != ["Menu bar"]:
        fail("the menu bars are named %s" % [b.get_name() for b in bars])
    menus = [n.get_name() for n in nodes(bars[0]) if n.get_role() == Atspi.Role.POPUP_MENU]
    if menus != ["About", "File", "Puzzle"]:
        fail("the menus are named %s" % menus)

    # Animation on, through the options dialog as a screen reader works it.
    def named(role, name):
        found = [n for n in nodes(app) if n.get_role() == role and n.get_name() == name]
        return found[0] if len(found) == 1 else None

    def dialogs():
        return [n.get_name() for n in nodes(app) if n.get_role() == Atspi.Role.DIALOG]

    if dialogs():
        fail("dialogs that are not shown are in the tree: %s" % dialogs())
    named(Atspi.Role.MENU_ITEM, "Option...").do_action(0)
    if not wait_for(lambda: named(Atspi.Role.CHECK_BOX, "Animation")):
        fail("the options dialog did not show: %s" % dialogs())
    named(Atspi.Role.CHECK_BOX, "Animation").do_action(0)
    if orca_mode:  # Pause off too: the search runs on until it is stopped
        named(Atspi.Role.CHECK_BOX, "Pause").do_action(0)
    named(Atspi.Role.PUSH_BUTTON, "OK").do_action(0)
    if not wait_for(lambda: not dialogs()):
        fail("the closed options dialog is still in the tree: %s" % dialogs())

    # An animated search, a second's wait after every placement, started by
    # Enter (pressing the button through AT-SPI would wait for the search):
    # within a second it is described as running.
    said = len(spoken())
    key(0xff0d)
    started = time.monotonic()
    if not wait_for(lambda: board.get_description().startswith("Searching: "), 1):
        fail("a second after Enter the board's description is '%s'"
             % board.get_description())
    print("described as searching after %.2f s" % (time.monotonic() - started))
    if orca_mode:
        heard(r"^notification Searching: ", said)
        # How far it has come, a few seconds later, unasked.
        said = len(spoken())
        heard(r"^notification Searching: ", said)
        said = len(spoken())
    named(Atspi.Role.MENU_ITEM, "Break").do_action(0)
    if not wait_for(lambda: board.get_description().startswith("The search was stopped")):
        fail("after Break the board's description is '%s'" % board.get_description())
    if orca_mode:
        heard(r"The search was stopped", said)

    # The About box reads every line: the name with the version, the notice
    # and the contact lines.
    named(Atspi.Role.MENU_ITEM, "Kavelo...").do_action(0)
    about = wait_for(lambda: named(Atspi.Role.DIALOG, "About Kavelo"))
    if not about:
        fail("the About box did not show: %s" % dialogs())
    lines = [n.get_name() for n in nodes(about) if n.get_role() == Atspi.Role.LABEL]
    if "Kavelo version 0.1.0" not in lines or len(lines) != 3:
        fail("the About box reads %s" % lines)
finally:
    proc.terminate()
    proc.wait(10)
    stop_orca()


def client_rect(pid):
    """The X window of the program's main window, in the screen's pixels."""
    out = subprocess.run(["xwininfo", "-name", "Kavelo version 0.1.0"], capture_output=True,
                         text=True).stdout
    values = dict(re.findall(r"^\s*(Absolute upper-left [XY]|Width|Height):\s*(-?\d+)", out,
                             re.MULTILINE))
    if len(values) != 4:
        return None
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


# Scaled by 1.25, the board's place reaches AT-SPI in the screen's pixels:
# it lies at the window's left edge, ends at its bottom, and is 626 pixels wide.
if not orca_mode and shutil.which("xwininfo"):
    scaled = subprocess.Popen([program], env=dict(env, QT_SCALE_FACTOR="1.25"))
    try:
        app = wait_for(lambda: application(scaled.pid))
        board = app and wait_for(lambda: [n for n in nodes(app)
                                          if n.get_role() == Atspi.Role.CANVAS])
        if not board:
            fail("scaled, the program shows no board on the accessibility bus")
        window = wait_for(lambda: client_rect(scaled.pid))
        time.sleep(0.5)  # placed by the window manager
        window = client_rect(scaled.pid)
        box = board[0].get_extents(Atspi.CoordType.SCREEN)
        print("scaled 1.25: the window at %s, the board at %d,%d size %dx%d"
              % (window, box.x, box.y, box.width, box.height))
        x, y, w, h = window
        if abs(box.x - x) > 1 or abs(box.y + box.height - (y + h)) > 1 \
                or not 625 <= box.width <= 628:
            fail("scaled by 1.25, the board is at %d,%d size %dx%d in a window at %s"
                 % (box.x, box.y, box.width, box.height, window))
    finally:
        scaled.terminate()
        scaled.wait(10)
print("ok: AT-SPI" + (" with Orca" if orca_mode else ""))
