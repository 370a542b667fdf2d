#!/usr/bin/env bash
# The package's contents and dependencies (ctest package_files): builds it from the
# build tree into a scratch folder and checks what it installs.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
deb=$(ls "$out"/quelto_*.deb)
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$out/arquivos"
falta=0
for f in /usr/bin/quelto /usr/bin/quelto-admin /usr/lib/quelto/quelto /usr/share/applications/quelto.desktop \
         /usr/share/icons/hicolor/scalable/apps/quelto.svg /usr/share/quelto/Versao.TXT \
         /usr/share/quelto/db/01_tables.sql /usr/share/quelto/db/servidor/usuario_do_programa.sql; do
  grep -qx "$f" "$out/arquivos" || { echo "falta no pacote: $f"; falta=1; }
done
dep=$(dpkg-deb -f "$deb" Depends)
for d in firebird3.0-server-core libfbclient2 libqt6widgets6 libssl3 qt6-qpa-plugins; do
  case "$dep" in *"$d"*) ;; *) echo "dependência ausente: $d ($dep)"; falta=1 ;; esac
done
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/quelto.desktop | grep -qx 'Categories=Office;Finance;' \
  || { echo "entrada .desktop sem Office;Finance"; falta=1; }
[ $falta = 0 ] && echo "pacote $(basename "$deb"): $(wc -l < "$out/arquivos") entradas, dependências: $dep"
exit $falta
