# The settings table against the code that reads each key: a key the table
# says takes effect (at once or at vid_restart) is read somewhere outside
# config/ and the console; a key it says is only stored is read nowhere
# there. So the console's reply to `set` says what the frame does.
set -euo pipefail
src=${SOURCE_DIR:?}
table="$src/config/SettingTable.cpp"
failed=0
while read -r key takes; do
    readers=$(grep -rlE "(\.|::)$key\b" "$src" --include='*.cpp' --include='*.h' |
        grep -vE "^$src/(config|console)/" || true)
    if [ "$takes" = Stored ] && [ -n "$readers" ]; then
        echo "FAIL: $key is marked stored but is read by: $readers"
        failed=1
    elif [ "$takes" != Stored ] && [ -z "$readers" ]; then
        echo "FAIL: $key is marked $takes but nothing reads it"
        failed=1
    fi
done < <(sed -nE 's/.*\{"[a-z]+", "([A-Za-z0-9]+)", .*&Settings::[A-Za-z0-9]+, (AtOnce|AtVidRestart|Stored)[,}].*/\1 \2/p' "$table")
count=$(sed -nE 's/.*\{"[a-z]+", "([A-Za-z0-9]+)", .*/\1/p' "$table" | wc -l)
[ "$count" -gt 50 ] || { echo "FAIL: read only $count keys of the table"; exit 1; }
[ $failed -eq 0 ] && echo "PASS: settings_check ($count keys)"
