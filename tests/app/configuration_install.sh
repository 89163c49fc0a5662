#!/usr/bin/env bash
# configuration_install.sh PROGRAM WINDOW_TITLE
# The first start installs the user's Config.txt from the one beside the
# program; a start after a version change replaces it again, keeping the
# values of the keys the old file lists under UserEntries.
source "$(dirname "$0")/session.sh"
zm_begin "$1" "$2"
config=$(zm_user_file Config.txt)

zm_session
[ -f "$config" ] || fail "no user Config.txt at $config"
[ "$(stat -c %a "$config")" = 600 ] || fail "user Config.txt is not private: $(stat -c %a "$config")"
# Every line of the installed file is there, in its order, but for the two
# the program writes itself.
if ! python3 - "$zm_installed" "$config" <<'PY'
import sys
own = ("Version=", "SearchLanguage=")
installed = [l for l in open(sys.argv[1], encoding="utf-8").read().splitlines() if not l.startswith(own)]
user = iter(open(sys.argv[2], encoding="utf-8").read().splitlines())
sys.exit(0 if all(any(line == other for other in user) for line in installed) else 1)
PY
then
  fail "the installed lines are not all in the user file in their order"
fi
version=$(ini_get "$config" "" Version) || fail "no Version written"
[[ "$version" =~ ^[0-9]+(\.[0-9]+)+$ ]] || fail "odd Version '$version'"
# 0 stands for the system's language, here English.
[ "$(ini_get "$config" "" SearchLanguage)" = 25966 ] || fail "SearchLanguage not derived from the system"
# Defaults read at start-up are written back unless the installed file sets them.
expect_setting() {  # GROUP KEY DEFAULT
  value=$(ini_get "$config" "$1" "$2") || fail "default of [$1] $2 not written back"
  ini_get "$zm_installed" "$1" "$2" >/dev/null || [ "$value" = "$3" ] || fail "[$1] $2 is '$value', expected '$3'"
}
expect_setting "" LogToFile 0
expect_setting "" Catalog ZoltManager
expect_setting "" AppDataFolder ""
expect_setting Paths Languages ""
if ! ini_get "$zm_installed" "" Locale >/dev/null; then
  ini_get "$config" "" Locale >/dev/null && fail "Locale was written back"
fi
[ -f "$(zm_user_file Logfile.txt)" ] && fail "a log file was made without LogToFile"

# An older program wrote the file: entries 1 and 2 are carried, entry 4 after
# the gap and everything unlisted take the installed values.
python3 - "$config" <<'PY'
import sys
path = sys.argv[1]
lines, group = [], ""
for line in open(path, encoding="utf-8").read().splitlines():
    if line.startswith("[") and line.endswith("]"):
        group = line[1:-1]
    if group == "UserEntries" or (group == "" and line.startswith(("Version=", "Locale=", "Catalog="))):
        continue
    # x is set again below: an entry twice in a group is a broken file.
    if group == "FramePosition" and line.startswith("x="):
        continue
    lines.append(line)
head = ["Version=0.9", "Locale=de_DE", "Catalog=Carried", "Stale=yes"]
tail = ["[UserEntries]", "1=/Locale", "2=/FramePosition/x", "4=/Catalog", "[FramePosition]", "x=42"]
open(path, "w", encoding="utf-8").write("\n".join(head + lines + tail) + "\n")
PY
zm_session
[ "$(ini_get "$config" "" Version)" = "$version" ] || fail "Version not renewed"
[ "$(ini_get "$config" "" Locale)" = de_DE ] || fail "Locale not carried"
[ "$(ini_get "$config" FramePosition x)" = 42 ] || fail "FramePosition/x not carried"
ini_get "$config" "" Stale >/dev/null && fail "an unlisted key survived the replacement"
catalog=$(ini_get "$zm_installed" "" Catalog || echo ZoltManager)
[ "$(ini_get "$config" "" Catalog)" = "$catalog" ] || fail "an entry after the numbering gap was carried"
[ "$(stat -c %a "$config")" = 600 ] || fail "replaced Config.txt is not private"
echo "ok"
