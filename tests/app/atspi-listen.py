"""Prints what a screen reader is told by the application named on the command line: each notification that shows,
as one "notification|name" line, flushed at once. Runs until killed."""
import sys

import pyatspi

APP = sys.argv[1]


def on_showing(event):
    try:
        source = event.source
        if not event.detail1 or source.getRole() != pyatspi.ROLE_NOTIFICATION:
            return
        if source.getApplication().name != APP:
            return
        print(f"notification|{source.name}", flush=True)
    except Exception:  # an object gone before it is read
        pass


def on_name(_event):
    pass  # as a screen reader does: the application then tells of new names, and the names read are current


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
pyatspi.Registry.registerEventListener(on_name, "object:property-change:accessible-name")
print("listening", flush=True)
pyatspi.Registry.start()
