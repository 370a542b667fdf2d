#!/bin/sh
# Starts Velorin installed from the package: on first use it makes the user's working
# folder (configuration with the embedded database, the demo company), as ./run does
# in a checkout, then runs the program with that folder as its home.
set -e
work="${XDG_DATA_HOME:-$HOME/.local/share}/quelto"
mkdir -p "$work"
if [ ! -f "$work/Quelto.ini" ]; then
  # labels of exactly 4 and 10 characters: the program skips them by length
  {
    echo "[Quelto] configuração local"
    echo "SRV="
    printf '%-10s%s\n' "PASTA_GDB=" "$work/"
  } > "$work/Quelto.ini"
  chmod 600 "$work/Quelto.ini"
fi
if [ ! -f "$work/Quelto.GDB" ]; then
  echo "Criando o banco de demonstração em $work/Quelto.GDB ..."
  /usr/bin/quelto-admin create "$work/Quelto.GDB" --demo
fi
[ -f "$work/Versao.TXT" ] || cp /usr/share/quelto/Versao.TXT "$work/Versao.TXT" 2>/dev/null || true
export QUELTO_HOME="$work"
exec /usr/lib/quelto/quelto "$@"
