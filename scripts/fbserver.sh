#!/usr/bin/env bash
# A private Firebird server for the tests: its own root, security database,
# lock folder and loopback port, so a production server on 3050 is never touched.
#   scripts/fbserver.sh start DIR [PORT [PASSWORD]]   -> prints the pid
#   scripts/fbserver.sh stop DIR
# PORT (default $QUELTO_TEST_PORT, else 3057) is the first port tried: while
# something already listens there the next one is taken. The port in use is
# written to DIR/server.port, the pid to DIR/server.pid. CTest's fixture of the
# server tests (tests/CMakeLists.txt) runs start and stop.
set -euo pipefail
cmd=${1:-}; dir=${2:-}
[ -n "$dir" ] || { echo "uso: $0 start DIR [PORT [PASSWORD]] | stop DIR" >&2; exit 2; }
pkgroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$pkgroot" ] || pkgroot=$(dirname "$(dpkg -L firebird3.0-server-core | grep '/plugins/libEngine12.so$' | head -n1)")/..

# Ends the server of this folder: SIGTERM, and SIGKILL when it has not gone in 5 s.
stop_server() {
  local pid state
  [ -f "$dir/server.pid" ] || return 0
  pid=$(cat "$dir/server.pid")
  # only the server started on this folder: a pid left from before a reboot may
  # belong to another program by now
  if [ "$(readlink "/proc/$pid/exe" 2>/dev/null)" = /usr/sbin/firebird ] &&
     tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "FIREBIRD=$dir/root"; then
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      # gone, or ended and waiting for its parent to collect it
      state=$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)
      [ -n "$state" ] && [ "$state" != Z ] || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/server.pid" "$dir/server.port"
}

case "$cmd" in
start)
  port=${3:-${QUELTO_TEST_PORT:-3057}}; pw=${4:-bluefinch}
  # a port the server cannot read would make it fall back to 3050, the machine's own
  if ! [[ "$port" =~ ^[0-9]+$ ]] || [ "$port" -lt 1024 ] || [ "$port" -gt 65000 ]; then
    echo "porta inválida para o servidor de teste: $port" >&2; exit 2
  fi
  # a server left behind by an interrupted run goes first
  stop_server
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  rm -rf "$dir"; mkdir -p "$dir/root/intl" "$dir/lock" "$dir/data"
  for e in "$pkgroot"/*; do
    b=$(basename "$e")
    case "$b" in firebird.conf|intl) ;; *) ln -s "$(readlink -f "$e")" "$dir/root/$b" ;; esac
  done
  cp "$(readlink -f "$pkgroot/intl/libfbintl.so")" "$dir/root/intl/"
  cp "$(readlink -f "$pkgroot/intl/fbintl.conf")" "$dir/root/intl/"
  cat > "$dir/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
ServerMode = Super
SecurityDatabase = $dir/security3.fdb
DefaultDbCachePages = 2048
CONF
  export FIREBIRD="$dir/root" FIREBIRD_LOCK="$dir/lock"
  printf "create database '%s';\ncommit;\n" "$dir/security3.fdb" | isql-fb -q >/dev/null
  printf "CREATE OR ALTER USER SYSDBA PASSWORD '%s' USING PLUGIN Srp;\ncommit;\n" "$pw" \
    | isql-fb -q -user SYSDBA "$dir/security3.fdb" >/dev/null
  # no descriptor of the caller stays open in the server: ctest waits for its pipes
  /usr/sbin/firebird </dev/null >"$dir/server.log" 2>&1 &
  pid=$!
  echo "$pid" > "$dir/server.pid"
  for _ in $(seq 1 100); do
    if fbsvcmgr "127.0.0.1/$port:service_mgr" user SYSDBA password "$pw" info_server_version >/dev/null 2>&1; then
      echo "$port" > "$dir/server.port"
      echo "$pid"; exit 0
    fi
    sleep 0.1
  done
  echo "o servidor Firebird de teste não respondeu na porta $port" >&2
  cat "$dir/server.log" >&2 || true
  stop_server
  exit 1
  ;;
stop)
  stop_server
  ;;
*) echo "uso: $0 start DIR [PORT [PASSWORD]] | stop DIR" >&2; exit 2 ;;
esac
