#!/usr/bin/env bash
# Makes every screenshot in docs/screenshots anew, run from the repository root after a build:
#   docs/screenshots/make-all.sh        (BUILD_DIR=build by default)
# Each set-up lives here, in a temporary folder: the seeded data folders, their settings.json, a local
# listener that stands in for the internet and the server clock. Headless scripts play as fast as the
# machine allows; the window's scripts play on a virtual display (Xvfb). Any failed run stops it.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD_DIR=${BUILD_DIR:-build}
GAME="$BUILD_DIR/orvanthe"
SHOTS=docs/screenshots
[ -x "$GAME" ] || { echo "no $GAME: build first" >&2; exit 1; }
WORK=$(mktemp -d /tmp/orvanthe-shots.XXXXXX)
trap 'kill "${PROBE_PID:-}" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$WORK"' EXIT   # KEEP=1 keeps the folders

# A local port that takes every connection and answers each request with the clock's JSON.
python3 docs/screenshots/local-listener.py > "$WORK/port" &
PROBE_PID=$!
while [ ! -s "$WORK/port" ]; do sleep 0.1; done
PORT=$(cat "$WORK/port")

run() {   # run SCRIPT FOLDER headless|window [SEED]
  local name; name=$(basename "$1")
  if [ "$3" = headless ]; then
    "$GAME" --headless --seed "${4:-5}" --data-dir "$2" --script "$1" > "$WORK/$name.out" 2>&1
  else
    xvfb-run -a -s "-screen 0 1280x720x24" "$GAME" --seed "${4:-5}" --data-dir "$2" --script "$1" > "$WORK/$name.out" 2>&1
  fi || { echo "$1 failed:" >&2; sed -n "/script error/,/ButtonPressNextWave /p" "$WORK/$name.out" >&2; tail -3 "$WORK/$name.out" >&2; exit 1; }
  echo "played $1"
}

# Rows of a player past the first-run tutorial; seed FOLDER [KEY KIND VALUE]...
seed() {
  mkdir -p "$1"
  python3 - "$@" <<'SEED'
import sqlite3, sys
path, extra = sys.argv[1] + "/prefs.sqlite3", sys.argv[2:]
db = sqlite3.connect(path)
db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT, value) WITHOUT ROWID")
rows = [("tutorialStep_%d" % i, "int", 1) for i in range(28)] + [
    ("tarvelEnginePrivacyAccept", "int", 1), ("lastSavedVersion", "string", "1.0.0"), ("firstTimeSignIn", "int", 0)]
for i in range(0, len(extra), 3):
    key, kind, value = extra[i:i + 3]
    rows.append((key, kind, int(value) if kind == "int" else float(value) if kind == "float" else value))
db.executemany("INSERT OR REPLACE INTO prefs VALUES (?, ?, ?)", rows)
db.commit()
SEED
}

# The first start, from a brand-new folder.
FIRST="$WORK/first"
mkdir -p "$FIRST"
run $SHOTS/first-start.script "$FIRST" headless

# The windows on that folder, with a quiet home screen; then wave 30 from a copy of it.
echo '{"serverTime": {"offline": true}, "remoteConfig": {"offline": true}}' > "$FIRST/settings.json"
sqlite3 "$FIRST/prefs.sqlite3" "insert or replace into prefs(key,kind,value) values('newsSeen_1_0','int',1)"
run $SHOTS/windows.script "$FIRST" headless
cp -r "$FIRST" "$WORK/wave30"
sqlite3 "$WORK/wave30/prefs.sqlite3" "update prefs set value=30 where key='playerWave';
  update prefs set value=1 where key in ('tutorialSpecialElephants','tutorialSpecialArmy');
  update prefs set value=3 where key like 'unitsTech%'; update prefs set value=5000.0 where key='playerMoney'"
run $SHOTS/elephants.script "$WORK/wave30" headless

# The later windows: wave 30, three heroes, gems, five colonies, the arena; "internet" from the local port.
LATER="$WORK/later"
cp -r "$WORK/first" "$LATER"
rm -f "$LATER/settings.json"
sqlite3 "$LATER/prefs.sqlite3" "update prefs set value=30 where key='playerWave';
  update prefs set value=1 where key in ('tutorialSpecialElephants','tutorialSpecialArmy',
    'heroLevel_0','heroLevel_2','heroLevel_6','citiesConquered_2','citiesConquered_3','citiesConquered_4',
    'citiesConquered_5');
  update prefs set value=3 where key like 'unitsTech%'; update prefs set value=5000.0 where key='playerMoney';
  update prefs set value=500 where key='playerGems';
  insert or replace into prefs(key,kind,value) values('ChallengeTutorialDone','int',1),('colliseumTickets','int',2)"
cp content/data/Data/RemoteConfigDefaults.json "$LATER/remote.json"
printf '{"network": {"probeHost": "127.0.0.1", "probePort": %s}, "remoteConfig": {"file": "remote.json"}, "serverTime": {"offline": true}}\n' "$PORT" \
  > "$LATER/settings.json"
run $SHOTS/later-windows.script "$LATER" headless

# The defeat: wave 12 met with no army.
DEFEAT="$WORK/defeat"
seed "$DEFEAT" playerWave int 12 playerMoney float 0 tutorialSpecialElephants int 1 tutorialSpecialArmy int 1 \
  newsSeen_1_0 int 1
echo '{"serverTime": {"offline": true}, "remoteConfig": {"offline": true}}' > "$DEFEAT/settings.json"
run $SHOTS/defeat.script "$DEFEAT" headless

# The gems promotion and the store's windows, in the window: the local clock and a promotion running.
STORE="$WORK/store"
seed "$STORE" playerWave int 30 playerMoney float 1000 playerGems int 500 heroLevel_0 int 1 heroSelected_0 int 1 mercenary_2 int 1 \
  tutorialSpecialElephants int 1 tutorialSpecialArmy int 1 newsSeen_1_0 int 1 \
  $(for i in $(seq 1 12); do echo "citiesConquered_$i int 1"; done)
python3 - content/data/Data/RemoteConfigDefaults.json "$STORE/remote.json" <<'PROMO'
import json, sys
values = json.load(open(sys.argv[1]))
values["gemsPromotion"] = {"id": "Default", "initialDate": 1700000000, "endDate": 1700300000,
                           "gemsAmount": [80, 410, 840, 1720, 4400, 9000]}
json.dump(values, open(sys.argv[2], "w"), indent=2)
PROMO
printf '{"network": {"probeHost": "127.0.0.1", "probePort": %s}, "remoteConfig": {"file": "remote.json"}, "serverTime": {"url": "http://127.0.0.1:%s/time"}}\n' \
  "$PORT" "$PORT" > "$STORE/settings.json"
run $SHOTS/store-windows.script "$STORE" window 4

# A few windows in each language, in the window.
for lang in en de; do
  seed "$WORK/lang-$lang" selectedLanguage string "$lang" playerMoney float 0 newsSeen_1_0 int 1
  echo '{"serverTime": {"offline": true}, "remoteConfig": {"offline": true}}' > "$WORK/lang-$lang/settings.json"
  sed "s/LANGCODE/$lang/g" $SHOTS/languages/languages.script > "$WORK/languages-$lang.script"
  run "$WORK/languages-$lang.script" "$WORK/lang-$lang" window
done

# The play-through's shots, from the scripts under tests/app/play.
BUILD_DIR="$BUILD_DIR" $SHOTS/play-through.sh
echo "all screenshots made"
