#!/bin/sh
# Makes the Debian package from the build, checks it with lintian, unpacks it into a scratch root
# and runs the unpacked program; validates the menu entry and the AppStream data; checks the manual
# page names every option and report that --help names.
# Usage: check-package.sh BUILD_DIR
set -eu
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
deb=$(ls "$work"/out/tovarix_*_amd64.deb)
version=$(dpkg-deb -f "$deb" Version)
echo "package: $(basename "$deb")"

# lintian: no errors and no warnings (a warning kept must be suppressed here with its reason)
lintian --fail-on error,warning "$deb" ||
  fail "lintian found errors"

# the dependencies are Debian's packages by name
depends=$(dpkg-deb -f "$deb" Depends)
for p in firebird3.0-server-core libfbclient2 libqt6widgets6 libqt6printsupport6 libxlsxwriter qt6-qpa-plugins; do
  echo "$depends" | grep -q "$p" || fail "Depends does not name $p: $depends"
done

dpkg-deb -x "$deb" "$work/root"
bin="$work/root/usr/bin/tovarix"
[ -x "$bin" ] || fail "no /usr/bin/tovarix in the package"
[ -x "$work/root/usr/lib/tovarix/tovarix-sheet-reader" ] || fail "no workbook reader in the package"
export QT_QPA_PLATFORM=offscreen HOME="$work/home"
mkdir -p "$HOME"
[ "$("$bin" --version)" = "Tovarix $version" ] || fail "--version does not say $version"
"$bin" --help >"$work/help.txt" || fail "--help failed"
"$bin" --create-database "$work/new.fdb" >"$work/create.log" 2>&1 ||
  { cat "$work/create.log" >&2; fail "--create-database failed"; }
[ -s "$work/new.fdb" ] || fail "--create-database made no database"

# an ordinary user's first database, also where a Firebird server owns the engine's shared lock
# folder (the server package makes /tmp/firebird firebird:firebird 0770)
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  if [ ! -e /tmp/firebird ] && id firebird >/dev/null 2>&1; then
    install -d -m 0770 -o firebird -g firebird /tmp/firebird
  fi
  chmod 755 "$work"
  install -d -o nobody "$work/nobody"
  HOME="$work/nobody" setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$bin" --create-database "$work/nobody/user.fdb" >"$work/user.log" 2>&1 ||
    { cat "$work/user.log" >&2; fail "an ordinary user cannot create a database"; }
fi

# the manual page covers every option and every batch name of --help
man="$work/root/usr/share/man/man1/tovarix.1.gz"
[ -f "$man" ] || fail "no manual page"
zcat "$man" | sed 's/\\-/-/g' >"$work/man.txt"
for word in $(grep -o -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u) \
            $(sed -n '/^Reports:/,$p' "$work/help.txt" | awk 'NF > 1 && /^  [a-z]/ {print $1}'); do
  grep -q -- "$word" "$work/man.txt" || fail "the manual page does not name $word"
done

desktop-file-validate "$work/root/usr/share/applications/ru.tovarix.Tovarix.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --explain "$work/root/usr/share/metainfo/ru.tovarix.Tovarix.metainfo.xml" ||
  fail "appstreamcli validate"
for size in 16x16 32x32 48x48 256x256; do
  [ -f "$work/root/usr/share/icons/hicolor/$size/apps/tovarix.png" ] || fail "no $size icon"
done
[ -f "$work/root/usr/share/icons/hicolor/scalable/apps/tovarix.svg" ] || fail "no scalable icon"
echo "package checked: $(basename "$deb")"
