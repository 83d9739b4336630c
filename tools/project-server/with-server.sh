#!/usr/bin/env bash
# Runs a program with the local project server beside it: the server starts in the background on its
# default port (127.0.0.1:8765) and stops when the program ends. The program's exit status is this
# script's. With --offline or --server among the program's arguments no server is started.
#
#   with-server.sh SERVER_BINARY DATA_DIR PROGRAM [ARGS...]
set -uo pipefail

server_bin=$1
data_dir=$2
shift 2

for arg in "$@"; do
  case "$arg" in
    --offline | --server | --server=*) exec "$@" ;;
  esac
done

mkdir -p "$data_dir"
rm -f "$data_dir/port"
"$server_bin" --db "$data_dir/project.db" --port-file "$data_dir/port" >>"$data_dir/server.log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null' EXIT

# Give it a moment to listen, so the game's first request does not race it; if it cannot (the port is
# taken, perhaps by a server already running) the game goes on with whatever answers there.
for _ in $(seq 40); do
  [ -s "$data_dir/port" ] && break
  kill -0 "$server_pid" 2>/dev/null || { echo "project server not started, see $data_dir/server.log" >&2; break; }
  sleep 0.05
done

"$@"
