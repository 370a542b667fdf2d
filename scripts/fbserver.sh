#!/usr/bin/env bash
# A private Firebird server for the tests: its own root, security database,
# lock folder and loopback port, so a production server on 3050 is never touched.
#   scripts/fbserver.sh start DIR PORT PASSWORD   -> prints the pid
#   scripts/fbserver.sh stop DIR
set -euo pipefail
cmd=$1; dir=$2
pkgroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -d "$pkgroot" ] || pkgroot=$(dirname "$(dpkg -L firebird3.0-server-core | grep '/plugins/libEngine12.so$' | head -n1)")/..

case "$cmd" in
start)
  port=$3; pw=$4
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
  /usr/sbin/firebird >"$dir/server.log" 2>&1 &
  pid=$!
  echo "$pid" > "$dir/server.pid"
  for _ in $(seq 1 100); do
    if fbsvcmgr "127.0.0.1/$port:service_mgr" user SYSDBA password "$pw" info_server_version >/dev/null 2>&1; then
      echo "$pid"; exit 0
    fi
    sleep 0.1
  done
  echo "o servidor Firebird de teste não respondeu na porta $port" >&2
  cat "$dir/server.log" >&2 || true
  kill "$pid" 2>/dev/null || true
  exit 1
  ;;
stop)
  if [ -f "$dir/server.pid" ]; then
    pid=$(cat "$dir/server.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    rm -f "$dir/server.pid"
  fi
  ;;
*) echo "uso: $0 start DIR PORT PASSWORD | stop DIR" >&2; exit 2 ;;
esac
