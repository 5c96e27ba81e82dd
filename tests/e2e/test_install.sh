# An installed copy as a user runs it: cmake --install to a scratch prefix,
# the installed data made read-only, the program started from another folder
# by a user who may not write there, with a command line; what it writes
# lands in the user's folder, the user's own map stands beside the
# installed ones, the installed files stay as they were. Then the command
# line's own answers, and the packages' contents.
source "$E2E_LIB"

prefix="$E2E_DIR/prefix"
share="$prefix/share/veltrane"
cmake --install "$VELTRANE_BUILD_DIR" --prefix "$prefix" >/dev/null || fail "cmake --install"
for installed in bin/veltrane bin/veltrane-engine bin/veltrane-model share/veltrane/Shaders/main.glsl share/veltrane/Demos/tour.vdemo \
    share/applications/veltrane.desktop share/icons/hicolor/256x256/apps/veltrane.png; do
    [ -f "$prefix/$installed" ] || fail "not installed: $installed"
done
chmod -R a-w "$share"
before=$(cd "$share" && find . -type f -exec md5sum {} + | sort)

# Run as a user who cannot write the installed data even when the test runs
# as root.
as_user=()
user_home="$E2E_DIR/home"
mkdir -p "$user_home/xdg/veltrane/Maps" "$E2E_DIR/elsewhere"
printf '[ground]\n[player]\nposition = 0 0.3 0\n[dynamic]\nposition = 2 1 2\n' >"$user_home/xdg/veltrane/Maps/mine.map"
chmod 755 "$E2E_DIR"
if [ "$(id -u)" -eq 0 ]; then
    chown -R 65534:65534 "$user_home" "$E2E_DIR/elsewhere"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
user_folder="$user_home/xdg/veltrane"

start_xvfb
status=0
(cd "$E2E_DIR/elsewhere" && exec timeout -k 5 90 env XDG_DATA_HOME="$user_home/xdg" "${as_user[@]}" \
    "$prefix/bin/veltrane" +loadmap mine +loadmap playground +save mine +screenshot +set MasterVolume 30 \
    +writeconfig +quit >"$E2E_DIR/stdout.txt" 2>"$E2E_DIR/stderr.txt") || status=$?
[ "$status" -eq 0 ] || fail "the installed program ended with $status: $(cat "$E2E_DIR/stderr.txt")"
log="$user_folder/log.txt"
[ -f "$log" ] || fail "no log.txt in the user's folder"
grep -qF "Data from $share; writing to $user_folder" "$log" || fail "the log does not say where: $(head -5 "$log")"
grep -qF "Loaded map Maps/mine.map (3 objects" "$log" || fail "the user's map: $(cat "$log")"
grep -qF "Loaded map Maps/playground.map" "$log" || fail "the installed map: $(cat "$log")"
[ -f "$user_folder/Saves/mine.vsave" ] || fail "no save in the user's folder"
ls "$user_folder/Screenshots/"*.png >/dev/null 2>&1 || fail "no screenshot in the user's folder"
grep -qxF "MasterVolume=30" "$user_folder/config.ini" || fail "writeconfig: $(cat "$user_folder/config.ini")"
grep -qF "; Veltrane settings." "$user_folder/config.ini" || fail "the user's config.ini lost the installed one's comments"
[ -z "$(ls -A "$E2E_DIR/elsewhere")" ] || fail "files written where it was started: $(ls -A "$E2E_DIR/elsewhere")"
[ "$(cd "$share" && find . -type f -exec md5sum {} + | sort)" = "$before" ] || fail "the installed data changed"

# The command line's own answers.
"$prefix/bin/veltrane" --version | grep -qE '^veltrane [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version"
"$prefix/bin/veltrane" --help | grep -qF -- "--data DIR" || fail "--help"
status=0
"$prefix/bin/veltrane" --bogus >/dev/null 2>"$E2E_DIR/bad.txt" || status=$?
[ "$status" -eq 2 ] || fail "an unknown option ended with $status"
grep -qF "unknown option '--bogus'" "$E2E_DIR/bad.txt" && grep -qF "Usage:" "$E2E_DIR/bad.txt" || fail "$(cat "$E2E_DIR/bad.txt")"
mkdir "$E2E_DIR/nodata"
DISPLAY= "$prefix/bin/veltrane" --data "$E2E_DIR/nodata" >/dev/null 2>"$E2E_DIR/nodata.txt" || fail "no data: exit $?"
grep -qF "No game data found: none of these folders holds Shaders/: $E2E_DIR/nodata" "$E2E_DIR/nodata.txt" ||
    fail "no data: $(cat "$E2E_DIR/nodata.txt")"

# The packages: a tarball of the same tree and a .deb that names its
# dependencies.
packages="$E2E_DIR/packages"
mkdir "$packages"
(cd "$packages" && cpack --config "$VELTRANE_BUILD_DIR/CPackConfig.cmake" -B "$packages" >cpack.txt 2>&1) ||
    fail "cpack: $(tail -20 "$packages/cpack.txt")"
deb=$(ls "$packages"/veltrane_*.deb)
tarball=$(ls "$packages"/veltrane-*.tar.gz)
contents=$(dpkg-deb -c "$deb")
for packaged in ./usr/bin/veltrane ./usr/bin/veltrane-engine ./usr/share/veltrane/Shaders/main.glsl ./usr/share/veltrane/Models/chara.fbx \
    ./usr/share/applications/veltrane.desktop ./usr/share/icons/hicolor/256x256/apps/veltrane.png; do
    grep -qF " $packaged" <<<"$contents" || fail "the .deb lacks $packaged"
done
depends=$(dpkg-deb -f "$deb" Depends)
for dependency in libsdl2-2.0-0 libbullet libopenal1 libgl1-mesa-dri fonts-liberation; do
    grep -qF "$dependency" <<<"$depends" || fail "the .deb does not depend on $dependency: $depends"
done
listed=$(tar -tzf "$tarball")
grep -qE '^veltrane-[^/]*/bin/veltrane$' <<<"$listed" || fail "the tarball lacks bin/veltrane"
grep -qE '^veltrane-[^/]*/share/veltrane/Shaders/main.glsl$' <<<"$listed" || fail "the tarball lacks the data"
echo "installed, run and packaged"
