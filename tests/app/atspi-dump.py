"""Prints the AT-SPI tree of the application named on the command line, one "role|name" line per node; with
--descriptions, "role|name|description"."""
import sys

import pyatspi


def walk(node, depth=0):
    if depth > 12 or node is None:
        return
    if DESCRIPTIONS:
        print(f"{node.getRoleName()}|{node.name}|{node.description}")
    else:
        print(f"{node.getRoleName()}|{node.name}")
    for i in range(node.childCount):
        walk(node.getChildAtIndex(i), depth + 1)


DESCRIPTIONS = "--descriptions" in sys.argv
for app in pyatspi.Registry.getDesktop(0):
    if app is not None and app.name == sys.argv[1]:
        walk(app)
        sys.exit(0)
sys.exit(1)
