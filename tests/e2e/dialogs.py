#!/usr/bin/env python3
"""The import dialog as a user sees it: every control inside the window, and
a ticked check box that looks ticked on the screenshot."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, distance, expect, run_case  # noqa: E402


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def mark_pixels(image, box):
    """Pixels of the check box unlike its own background corner: the tick."""
    x0, y0, w, h = box.rect
    corner = image.pixel(x0 + 1, y0 + 1)
    return sum(distance(image.pixel(x, y), corner) > 80
               for y in range(y0 + h // 4, y0 + 3 * h // 4) for x in range(x0 + w // 4, x0 + 3 * w // 4))


def dialogs(program):
    session = Session(program, "dialogs")
    try:
        media.start_after_first_import(session)
        session.leave_home()
        session.key("ctrl+i")
        dialog = session.wait_dump(lambda d: d.one(name="DlgImportMedia", visible=True), what="the import dialog")
        dump = session.fresh_dump()
        dialog = dump.one(name="DlgImportMedia", visible=True)
        image = session.screenshot("import-dialog")
        session.save_dump("import-dialog")

        # Nothing is cut off: every shown control lies inside the client area.
        cx, cy = dialog.client
        client = (cx, cy, dialog.rect[0] + dialog.rect[2] - cx, dialog.rect[1] + dialog.rect[3] - cy)
        controls = [r for r in dialog.descendants() if r.visible]
        expect(len(controls) >= 10, "the dialog shows only %d controls" % len(controls))
        for control in controls:
            expect(inside(control.rect, client), "%r lies outside the dialog %s" % (control, client))
        expect(dialog.rect[2] >= 430 and dialog.rect[3] >= 340, "the dialog is only %s" % (dialog.rect,))

        # The ticked boxes look ticked, the unticked one not.
        boxes = [r for r in controls if r.cls == "VDCheckBox"]
        ticked = [b for b in boxes if b.value == 1]
        expect(len(ticked) >= 3, "fewer than three ticked boxes: %s" % boxes)
        for box in ticked:
            expect(mark_pixels(image, box) >= 6, "the ticked box %r shows no tick" % box)
        box = ticked[0]
        session.click_record(box)
        session.wait_dump(lambda d: d.one(cls="VDCheckBox", id=box.id).value == 0, what="the box to untick")
        session.wait_for(lambda: mark_pixels(session.screenshot(), box) < 6, 30, "the tick to go")
        session.screenshot("import-dialog-unticked")

        session.close_window([w for w in session.managed_windows() if w != session.main_window][0])
        session.wait_dump(lambda d: not d.one(name="DlgImportMedia", visible=True), what="the dialog to close")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(dialogs, sys.argv[1], "dialogs"))
