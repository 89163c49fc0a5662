#!/usr/bin/env python3
"""A camera's memory card and a USB stick with a known profile are plugged
in before the start (a mount table and sysfs tree of the test's own stand in
for the system's): the copy window lists the stick, and "Start" copies the
library's photos and songs onto it, each type into the folder its profile
names. Then File > Get media from device fetches the card's photos and video
into the user's folders and the library, and, since one photo carries the
camera's share tag, offers to upload it."""
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import media  # noqa: E402
from zmsession import Session, expect, run_case  # noqa: E402

VENDOR, PRODUCT = "0781", "5567"
USB_DEVICE = "pci0000:00/0000:00:14.0/usb1/1-2"
CARD_DEVICE = "pci0000:00/0000:00:14.0/usb1/1-3"
CARD_PHOTOS = 3


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as file:
        file.write(text)


def add_block_device(sys_root, usb_device, name, ids=None):
    """A removable disk with one partition on a USB port; ids name its maker
    and model."""
    disk = os.path.join("devices", usb_device, "%s:1.0/host6/target6:0:0/6:0:0:0/block/%s" %
                        (os.path.basename(usb_device), name))
    write(os.path.join(sys_root, disk, "removable"), "1\n")
    write(os.path.join(sys_root, disk, name + "1", "partition"), "1\n")
    if ids:
        write(os.path.join(sys_root, "devices", usb_device, "idVendor"), ids[0] + "\n")
        write(os.path.join(sys_root, "devices", usb_device, "idProduct"), ids[1] + "\n")
    links = os.path.join(sys_root, "class", "block")
    os.makedirs(links, exist_ok=True)
    os.symlink(os.path.join("../..", disk), os.path.join(links, name))
    os.symlink(os.path.join("../..", disk, name + "1"), os.path.join(links, name + "1"))


def fill_card(card):
    """A camera's card: photos and a clip in its picture folder, one photo
    tagged by the camera for sharing on Facebook."""
    folder = os.path.join(card, "DCIM", "100ZOLT")
    media.make_photos(folder, CARD_PHOTOS, 10)
    with open(os.path.join(folder, "photo10.jpg"), "ab") as photo:
        photo.write(b"Sendrok\x01")
    subprocess.run(["ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-f", "lavfi",
                    "-i", "testsrc=duration=3:size=320x240:rate=5", "-c:v", "mpeg4", "-q:v", "6",
                    os.path.join(folder, "clip.avi")], check=True)


def plug_in_devices(session, program):
    """The card (mounted first, as /dev/sdy1) and the stick (/dev/sdz1) in
    the test's device root."""
    stick = os.path.join(session.home, "STICK")
    os.makedirs(stick)
    card = os.path.join(session.home, "CARD")
    fill_card(card)
    root = os.path.join(session.home, "devices")
    write(os.path.join(root, "mountinfo"),
          "39 1 8:225 / %s rw,relatime shared:39 - vfat /dev/sdy1 rw\n" % card +
          "40 1 8:241 / %s rw,relatime shared:40 - ext4 /dev/sdz1 rw\n" % stick)
    sys_root = os.path.join(root, "sys")
    add_block_device(sys_root, CARD_DEVICE, "sdy")
    add_block_device(sys_root, USB_DEVICE, "sdz", (VENDOR, PRODUCT))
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
    return stick, card


def files_under(folder):
    found = []
    for path, _, names in os.walk(folder):
        found += [os.path.relpath(os.path.join(path, name), folder) for name in names]
    return sorted(found)


def copies_under(folder):
    """The files of the folder, or -1 while a copy is being written there:
    its name is taken at once by an empty file, and the part written beside
    it takes the name at its end."""
    found = files_under(folder)
    written = [f for f in found if not f.endswith(".part") and os.path.getsize(os.path.join(folder, f)) > 0]
    return len(found) if len(written) == len(found) else -1


def get_media(session, card):
    """File > Get media from device: the card, listed first, is chosen; its
    photos and clip land in the user's folders and the library, the photo
    area shows the photos, and the tagged photo brings the upload offer."""
    pictures = os.path.join(session.home, "Pictures")
    before = set(files_under(pictures))
    windows = len(session.x_windows())
    session.key("alt+f")
    session.wait_for(lambda: len(session.x_windows()) > windows, 30, "the File menu")
    session.key("Down", "Return")
    window = session.wait_dump(lambda d: d.one(name="DlgGetMediaFromDevice", visible=True),
                               what="the get-media window")
    session.screenshot("3-get-media-window")
    expect(not session.fresh_dump().one(name="frame", cls="wxFrame").enabled,
           "the main window stays usable under the get-media window")
    session.click_record([r for r in window.descendants() if r.id == 5100 and r.visible][0])

    # The card's photos and clip in the user's folders and the library; the
    # upload offer for the tagged photo.
    prompt = session.wait_dump(lambda d: d.one(name="dialog", visible=True), what="the upload offer")
    session.screenshot("4-upload-offer")
    expect(not session.fresh_dump().one(name="DlgGetMediaFromDevice"), "the get-media window stays")
    fetched = sorted(set(files_under(pictures)) - before)
    expect(fetched == ["photo10.jpg", "photo11.jpg", "photo12.jpg"], "fetched photos: %s" % fetched)
    expect(files_under(os.path.join(session.home, "Videos")) == ["clip.avi"], "no clip in the videos folder")
    expect(media.library_count(session, "PICTURES") == media.PHOTO_COUNT + CARD_PHOTOS,
           "the fetched photos are not in the library")
    expect(media.library_count(session, "VIDEOS") == 1, "the fetched clip is not in the library")
    expect(len(files_under(card)) == CARD_PHOTOS + 1, "the card lost files")
    session.click_record([r for r in prompt.descendants() if r.id == 5101 and r.visible][0])
    session.wait_dump(lambda d: not d.one(name="dialog", visible=True) and
                      d.one(cls="ImportProgress", visible=False) and d.one(name="frame", cls="wxFrame").enabled,
                      what="the upload offer to close")
    session.wait_for(lambda: media.thumbnail_cells(session) == media.PHOTO_COUNT + CARD_PHOTOS, 60,
                     "the fetched photos in the photo area")
    media.thumbnail_cells(session, "5-fetched")


def devices(program):
    session = Session(program, "devices")
    try:
        stick, card = plug_in_devices(session, program)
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
        session.wait_for(lambda: copies_under(stick) == media.PHOTO_COUNT + media.SONG_COUNT, 60,
                         "the copies on the stick")
        session.wait_dump(lambda d: d.one(cls="ImportProgress", visible=False) and
                          d.one(name="frame", cls="wxFrame").enabled, what="the copy's end")
        copied = files_under(stick)
        expect(len(copied) == media.PHOTO_COUNT + media.SONG_COUNT, "files: %s" % copied)
        expect(len([f for f in copied if f.startswith("DCIM/")]) == media.PHOTO_COUNT, "photos: %s" % copied)
        expect(len([f for f in copied if f.startswith("Music/") and media.PLAYLIST in f]) == media.SONG_COUNT,
               "songs: %s" % copied)
        session.screenshot("2-copied")
        get_media(session, card)
        session.quit()
    finally:
        session.end()


if __name__ == "__main__":
    sys.exit(run_case(devices, sys.argv[1], "devices"))
