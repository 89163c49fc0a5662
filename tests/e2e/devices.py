#!/usr/bin/env python3
"""A USB stick with a known profile is plugged in before the start (a mount
table and sysfs tree of the test's own stand in for the system's): the copy
window lists it, and "Start" copies the library's photos and songs onto it,
each type into the folder its profile names."""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Failure, Session, run_case  # noqa: E402

VENDOR, PRODUCT = "0781", "5567"
USB_DEVICE = "pci0000:00/0000:00:14.0/usb1/1-2"


def expect(condition, message):
    if not condition:
        raise Failure(message)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write(text)


def plug_in_stick(session, program):
    """The stick's folder, mounted as /dev/sdz1 in the test's device root."""
    stick = os.path.join(session.home, "STICK")
    os.makedirs(stick)
    root = os.path.join(session.home, "devices")
    write(os.path.join(root, "mountinfo"), "40 1 8:241 / %s rw,relatime shared:40 - ext4 /dev/sdz1 rw\n" % stick)
    sys_root = os.path.join(root, "sys")
    disk = os.path.join("devices", USB_DEVICE, "1-2:1.0/host6/target6:0:0/6:0:0:0/block/sdz")
    write(os.path.join(sys_root, disk, "removable"), "1\n")
    write(os.path.join(sys_root, disk, "sdz1", "partition"), "1\n")
    write(os.path.join(sys_root, "devices", USB_DEVICE, "idVendor"), VENDOR + "\n")
    write(os.path.join(sys_root, "devices", USB_DEVICE, "idProduct"), PRODUCT + "\n")
    links = os.path.join(sys_root, "class", "block")
    os.makedirs(links)
    os.symlink(os.path.join("../..", disk), os.path.join(links, "sdz"))
    os.symlink(os.path.join("../..", disk, "sdz1"), os.path.join(links, "sdz1"))
    session.env["ZM_DEVICE_ROOT"] = root

    # The installed skin with the stick's profile beside it, named by the
    # user's settings.
    installed = os.path.dirname(os.path.abspath(program))
    graphics = os.path.join(session.home, "graphics")
    os.makedirs(graphics)
    for entry in os.listdir(os.path.join(installed, "graphics")):
        os.symlink(os.path.join(installed, "graphics", entry), os.path.join(graphics, entry))
    write(os.path.join(graphics, "Devices", "%s-%s.xml" % (VENDOR, PRODUCT)),
          "<Data><DeviceName>Sandy</DeviceName><PhotoFolder>DCIM</PhotoFolder><ImportMedia/></Data>\n")
    with open(os.path.join(installed, "Config.txt")) as file:
        settings = file.read()
    settings = settings.replace("Graphics=graphics", "Graphics=" + os.path.relpath(graphics, installed))
    write(session.data_file("Config.txt"), settings)
    return stick


def files_under(folder):
    found = []
    for path, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(path, name), folder) for name in names]
    return sorted(found)


def devices(program):
    session = Session(program, "devices")
    try:
        stick = plug_in_stick(session, program)
        media.start_after_first_import(session)
        session.leave_home()

        # File > Copy to device...
        windows = len(session.x_windows())
        session.key("alt+f")
        session.wait_for(lambda: len(session.x_windows()) > windows, 30, "the File menu")
        session.key("Down", "Down", "Return")
        window = session.wait_dump(lambda d: d.one(name="DlgCopyMediaToDevice", visible=True),
                                   what="the copy window")
        session.screenshot("1-copy-window")
        frame = session.fresh_dump().one(name="frame", cls="wxFrame")
        expect(not frame.enabled, "the main window stays usable under the copy window")
        expect([r for r in window.descendants() if r.cls == "VDCheckBox" and r.value == 1],
               "no media type ticked by the skin's presets")

        # Start: the photos go into the profile's folder, the songs by artist
        # and album, and the window goes.
        session.click_record([r for r in window.descendants() if r.id == 5100 and r.visible][0])
        session.wait_dump(lambda d: not d.one(name="DlgCopyMediaToDevice"), what="the copy window to close")
        session.wait_for(lambda: len(files_under(stick)) == media.PHOTO_COUNT + media.SONG_COUNT, 60,
                         "the copies on the stick")
        copied = files_under(stick)
        expect(len([f for f in copied if f.startswith("DCIM/")]) == media.PHOTO_COUNT, "photos: %s" % copied)
        expect(len([f for f in copied if f.startswith("Music/") and media.PLAYLIST in f]) == media.SONG_COUNT,
               "songs: %s" % copied)
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False) and
                          d.one(name="frame", cls="wxFrame").enabled, what="the copy's end")
        session.screenshot("2-copied")
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(devices, sys.argv[1], "devices"))
