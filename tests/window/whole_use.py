#!/usr/bin/python3
"""A whole use of the program, driven through its real window as a person would.

Runs inside a virtual display with an accessibility bus (see scripts/test.d/60-window-use.sh):
the window's controls are found by their accessible names over AT-SPI, and every gesture is a
real pointer or key event sent with xdotool. The user opens the demo Flashpod, drags two packages
onto the contents tree and a game package onto Game Mode list 2, drags one entry to the trash,
writes and confirms. Afterwards what the window shows must be what `tailwright-cli info` reads
from the Flashpod.

Usage: whole_use.py BUILD_BIN SCREENSHOT.png (TW_SCALE: the display's scale factor)
"""
import json
import os
import subprocess
import sys
import time

import pyatspi

BIN, SHOT = sys.argv[1], sys.argv[2]
# The display's pixels per pixel of the window's own coordinates.
SCALE = int(os.environ.get("TW_SCALE", "1"))


def fail(why):
    print("whole use: " + why, file=sys.stderr)
    sys.exit(1)


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def name_of(node):
    try:
        return node.name or ""
    except Exception:
        return ""


def role_of(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def find_all(node, test, limit=2000):
    found, queue = [], [node]
    while queue and limit:
        limit -= 1
        current = queue.pop(0)
        if current is None:
            continue
        if test(current):
            found.append(current)
        queue.extend(children(current))
    return found


def wait_for(what, get, seconds=20):
    end = time.time() + seconds
    while time.time() < end:
        value = get()
        if value:
            return value
        time.sleep(0.25)
    fail("gave up waiting for " + what)


def program():
    def get():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and "tailwright" in name_of(app):
                return app
        return None
    return wait_for("the program on the accessibility bus", get)


def control(role, name, seconds=20):
    return wait_for(f"{role} '{name}'", lambda: next(
        iter(find_all(program(), lambda n: role_of(n) == role and name_of(n) == name and extents(n)[2] > 0)), None),
        seconds)


def extents(node):
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return e.x, e.y, e.width, e.height
    except Exception:
        return 0, 0, 0, 0


def centre(node):
    x, y, w, h = extents(node)
    return (x + w // 2) * SCALE, (y + h // 2) * SCALE


def xdotool(*words):
    subprocess.run(["xdotool", *map(str, words)], check=True)


def settle(seconds=0.6):
    time.sleep(seconds)


def click(node):
    x, y = centre(node)
    xdotool("mousemove", x, y, "click", "1")
    settle()


def drag(node, target):
    (x, y), (tx, ty) = centre(node), centre(target)
    xdotool("mousemove", x, y)
    settle(0.2)
    xdotool("mousedown", "1")
    settle(0.2)
    # Past the distance that starts a drag, then over to the target in a few steps.
    for step in range(1, 6):
        xdotool("mousemove", x + (tx - x) * step // 5, y + 12 * SCALE + (ty - y - 12 * SCALE) * step // 5)
        settle(0.15)
    xdotool("mousemove", tx, ty)
    settle(0.3)
    xdotool("mouseup", "1")
    settle(1.0)


def cell(list_name, text):
    listing = control("tree", list_name)
    return wait_for(f"'{text}' in {list_name}", lambda: next(iter(find_all(
        listing, lambda n: name_of(n) == text and extents(n)[2] > 0)), None))


def shown_texts(list_name):
    listing = control("tree", list_name)
    return sorted({name_of(n) for n in find_all(listing, lambda n: role_of(n) in ("table cell", "tree item", "list item"))
                   if name_of(n)})


def answer_box(button):
    box = wait_for("a question", lambda: next(iter(find_all(
        program(), lambda n: role_of(n) in ("dialog", "alert") and extents(n)[2] > 0)), None))
    click(wait_for(f"its {button} button", lambda: next(iter(find_all(
        box, lambda n: role_of(n) == "push button" and name_of(n) == button)), None)))


def main():
    program()
    # The drive button, then the demo Flashpod in the chooser.
    click(control("push button", "Specify the Flashpod drive path."))
    click(control("list item", "Demo Flashpod"))
    xdotool("key", "Return")
    wait_for("the demo Flashpod open", lambda: "(Demo)" in " ".join(
        name_of(n) for n in find_all(program(), lambda n: role_of(n) == "label")))

    tree = control("tree", "Flashpod Contents")
    drag(cell("Custom Data List", "Sample Boot"), tree)
    drag(cell("Custom Data List", "Sample Dance"), tree)
    drag(cell("Custom Data List", "Sample Game"), control("tree", "Game Mode 2"))
    # The boot animation goes again, dragged to the trash.
    drag(cell("Flashpod Contents", "Sample Boot"), control("push button", "Trash"))

    shown = {name: shown_texts(name) for name in ("Flashpod Contents", "Game Mode 1", "Game Mode 2", "Game Mode 3")}
    print("the window shows:", json.dumps(shown))

    click(control("push button", "Write"))
    answer_box("OK")
    wait_for("the end of the write", lambda: not control("push button", "Write").getState().contains(
        pyatspi.STATE_ENABLED) and control("push button", "Specify the Flashpod drive path.").getState().contains(
        pyatspi.STATE_ENABLED), seconds=60)
    settle(1.5)
    subprocess.run(["import", "-window", "root", SHOT], check=True)
    after = {name: shown_texts(name) for name in shown}
    if after != shown:
        fail(f"the window changed in the write: {after}")

    info = json.loads(subprocess.run([os.path.join(BIN, "tailwright-cli"), "info", "--demo", "--json"],
                                     check=True, capture_output=True, text=True).stdout)
    print("the Flashpod holds:", json.dumps([e["nameOther"] for e in info["entries"]]))
    games = {1: [], 2: [], 3: []}
    contents = set()
    for entry in info["entries"]:
        if entry["typeName"].startswith("PLAYMODE"):
            games[int(entry["typeName"][-1])].append(entry["nameOther"])
        else:
            contents.update((entry["typeLabelOther"], entry["nameOther"]))
    expected = {"Flashpod Contents": sorted(contents)}
    for mode, names in games.items():
        expected[f"Game Mode {mode}"] = sorted(names) or ["Unused"]
    if expected != shown:
        fail(f"the window showed {shown}, the Flashpod holds {expected}")
    for wanted in ("Sample Dance", "Sample Game"):
        if wanted not in json.dumps(info["entries"]):
            fail(f"{wanted} did not reach the Flashpod")
    if "Sample Boot" in json.dumps(info["entries"]):
        fail("the entry dragged to the trash reached the Flashpod")
    print("whole use: the window and the Flashpod agree")


main()
