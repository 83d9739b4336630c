#!/usr/bin/env bash
# The game binary against the local project server: the server starts on a free port with a fresh
# database, the game runs headless against it, and both logs must show the start-up sync - the three
# requests on the server's side, the placements and network data applied on the game's - with the
# signature in neither.
#
#   game_sync_e2e.sh PROJECT_SERVER GAME WORK_DIR
set -euo pipefail

server_bin=$1
game_bin=$2
work=$3
signature="skyline-dev-signature-for-local-server-only"

rm -rf "$work"
mkdir -p "$work"

"$server_bin" --db "$work/project.db" --port 0 --port-file "$work/port" >"$work/server.log" 2>&1 &
server_pid=$!
stop_server() {
  kill "$server_pid" 2>/dev/null || true
  wait "$server_pid" 2>/dev/null || true
}
trap stop_server EXIT

for _ in $(seq 100); do
  [ -s "$work/port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "project server ended early:"; cat "$work/server.log"; exit 1; }
  sleep 0.1
done
[ -s "$work/port" ] || { echo "project server did not start"; cat "$work/server.log"; exit 1; }
port=$(cat "$work/port")
base="http://127.0.0.1:$port/"

# The region lookup goes to the same server, which has no such page: region unknown, ads start.
"$game_bin" --headless --seconds 2 --server "$base" --region-url "${base}getconfig/pubvendors" \
  --data-dir "$work/data" --log-file "$work/game.log" >"$work/game.out" 2>&1
stop_server
trap - EXIT

failed=0
expect() {  # file, fixed text
  if ! grep -qF -- "$2" "$1"; then
    echo "missing in $(basename "$1"): $2"
    failed=1
  fi
}
expect "$work/server.log" "POST /fgl/fetchproject.php ProjectId=0 Platform=Google Version=1.0.0 -> 200"
expect "$work/server.log" "POST /fgl/fetchadplacements.php ProjectId=0 Platform=Google -> 200"
expect "$work/server.log" "POST /lumoraads/scripts/fetchnetworkdata.php ProjectId=0 Platform=Google Brand=Tidewater -> 200"
expect "$work/game.log" "Forgeline: Project ad placements fetched from server for Project ID: 0 - Platform: Google"
expect "$work/game.log" "Forgeline: Project network data fetched from server for Project ID: 0 - Platform: Google"
expect "$work/game.log" "Coinwell: Initializing Coinwell!"
for log in "$work/server.log" "$work/game.log"; do
  if grep -qF -- "$signature" "$log"; then
    echo "the signature is in $(basename "$log")"
    failed=1
  fi
done
if [ "$failed" -ne 0 ]; then
  echo "--- server log"; cat "$work/server.log"
  echo "--- game log"; cat "$work/game.log"
  exit 1
fi
echo "game synced with the project server on port $port"
