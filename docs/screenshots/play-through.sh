#!/usr/bin/env bash
# The play-through's screenshots in docs/screenshots, from the scripts under tests/app/play (the ones the
# test command plays headless), run from the repository root after a build:
#   docs/screenshots/play-through.sh
# The long scripts (the first start, fifteen waves) play headless, as fast as the machine allows; the
# windows' scripts play in the window on a virtual display (Xvfb), at the game's own pace.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
GAME="$BUILD_DIR/orvanthe"
SHOTS=docs/screenshots/play
WORK=$(mktemp -d /tmp/orvanthe-play.XXXXXX)
trap 'kill "${PROBE_PID:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT
mkdir -p "$SHOTS"

# The connectivity check pings a local port that takes every connection: the game has "internet"
# without leaving the machine.
python3 docs/screenshots/local-listener.py > "$WORK/port" &
PROBE_PID=$!
while [ ! -s "$WORK/port" ]; do sleep 0.1; done
PORT=$(cat "$WORK/port")
for folder in data device late daily bank; do
  mkdir -p "$WORK/$folder"
  printf '{"network": {"probeHost": "127.0.0.1", "probePort": %s}, "remoteConfig": {"file": "remote.json"}, "serverTime": {"offline": true}}\n' \
    "$PORT" > "$WORK/$folder/settings.json"
  cp content/data/Data/RemoteConfigDefaults.json "$WORK/$folder/remote.json"
done
# The daily gifts and the bank need the server clock (the others play offline of it): the same port answers as it does.
printf '{"network": {"probeHost": "127.0.0.1", "probePort": %s}, "remoteConfig": {"file": "remote.json"}, "serverTime": {"url": "http://127.0.0.1:%s/time"}}\n' \
  "$PORT" "$PORT" > "$WORK/daily/settings.json"
cp "$WORK/daily/settings.json" "$WORK/bank/settings.json"

play() {   # play SCRIPT FOLDER [--headless]
  sed "s#SHOTS/#$SHOTS/#" "tests/app/play/$1" > "$WORK/$1"
  if [ "${3:-}" = --headless ]; then
    "$GAME" --headless --seed 5 --data-dir "$WORK/$2" --script "$WORK/$1" > "$WORK/$1.out" 2>&1
  else
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --seed 5 --data-dir "$WORK/$2" --script "$WORK/$1" \
      > "$WORK/$1.out" 2>&1
  fi || { echo "$1 failed:"; tail -20 "$WORK/$1.out"; exit 1; }
  echo "played $1"
}

play 01-first-start.script data --headless
play 02-home.script data
play 03-waves.script data --headless
cp -r "$WORK/data/cloud" "$WORK/device/cloud"
play 04-new-device.script device
cp "$WORK/data/prefs.sqlite3" "$WORK/daily/prefs.sqlite3"
play 06-daily.script daily
# The players tests/app/PlayThroughTests.cpp seeds far on: wave 30, two heroes and arena tickets; and
# ten colonies whose bank was stamped an hour before the server's now, one hero and 150 gems.
python3 - "$WORK" <<'SEED'
import sqlite3, sys
def seed(path, rows):
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value) WITHOUT ROWID")
    played = [("tutorialStep_%d" % i, "int", 1) for i in range(28)] + [
        ("tarvelEnginePrivacyAccept", "int", 1), ("lastSavedVersion", "string", "1.0.0"), ("firstTimeSignIn", "int", 0),
        ("playerWave", "int", 30), ("heroLevel_0", "int", 3), ("heroSelected_0", "int", 1), ("newsSeen_1_0", "int", 1)]
    db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", played + rows)
    db.commit()
seed(sys.argv[1] + "/late/prefs.sqlite3", [
    ("playerMoney", "float", 100.0), ("heroLevel_5", "int", 23), ("heroSelected_1", "int", 6),
    ("Vesta_Awaken_unlocked", "int", 1), ("colliseumTickets", "int", 2), ("ColliseumTimer", "float", 3000.0)])
seed(sys.argv[1] + "/bank/prefs.sqlite3", [
    ("playerMoney", "float", 1000.0), ("playerGems", "int", 150), ("playerVictories", "int", 0), ("bankLvl", "int", 0),
    ("bankCheckLevel", "int", 0), ("bankCheckColoniesIncome", "float", 50.0),
    ("bankCheckTimeStamp", "string", "1700000000"), ("tutorialBank", "int", 1)] +
    [("citiesConquered_%d" % i, "int", 1) for i in range(1, 11)] + [("citiesLevel_%d" % i, "int", 4) for i in range(1, 11)])
SEED
play 05-heroes-arena.script late
play 07-bank-hero.script bank
