#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program as a screen reader sees it through AT-SPI, the Linux
# desktop's accessibility bus: the board by name with a description that
# follows the picture and tells of a running search from its start, the count
# read once with its caption, the title panel by name, no control nobody
# sees, no bevel listed as a frame, no dialog that is not shown.
# Run under an X server and a D-Bus session of its own:
#   on_desktop.sh 1024x768 dbus-run-session -- atspi_check.py PROGRAM
# Exits 77 (skipped) where the AT-SPI bindings for Python are not installed.
import os
import subprocess
import sys
import time

try:
    import gi
    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi
except (ImportError, ValueError):
    print("python3-pyatspi is not installed: AT-SPI is not checked")
    sys.exit(77)


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(test, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = test()
        if found:
            return found
        time.sleep(0.1)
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


program = sys.argv[1]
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
    solve[0].do_action(0)
    second = "Tiling 2 is shown. No piece is fixed on the board."
    if not wait_for(lambda: board.get_description() == second):
        fail("after Solve the board's description is '%s'" % board.get_description())
    if not wait_for(lambda: [n for n in nodes(app) if n.get_name() == "AnswerNo. 2"]):
        fail("after Solve no label 'AnswerNo. 2'")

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
    named(Atspi.Role.PUSH_BUTTON, "OK").do_action(0)
    if not wait_for(lambda: not dialogs()):
        fail("the closed options dialog is still in the tree: %s" % dialogs())

    # An animated search, a second's wait after every placement, started by
    # Enter (pressing the button through AT-SPI would wait for the search):
    # within a second it is described as running.
    Atspi.generate_keyboard_event(0xff0d, None, Atspi.KeySynthType.PRESSRELEASE
                                  | Atspi.KeySynthType.SYM)
    started = time.monotonic()
    if not wait_for(lambda: board.get_description().startswith("Searching: "), 1):
        fail("a second after Enter the board's description is '%s'"
             % board.get_description())
    print("described as searching after %.2f s" % (time.monotonic() - started))
    named(Atspi.Role.MENU_ITEM, "Break").do_action(0)
    if not wait_for(lambda: board.get_description().startswith("The search was stopped")):
        fail("after Break the board's description is '%s'" % board.get_description())
finally:
    proc.terminate()
    proc.wait(10)
print("ok: AT-SPI")
