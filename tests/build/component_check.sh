# cmake/CheckComponents.cmake on small trees: components that include each
# other in levels pass; a circle through a source file fails and names the
# components on it, and only those.
set -euo pipefail
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
check() { cmake -DSOURCE_DIR="$tree" -P "$CHECK" >"$tree.out" 2>&1; }

mkdir -p "$tree/render"
printf '#pragma once\n' >"$tree/render/Low.h"
printf '#include "render/Low.h"\n' >"$tree/render/Mid.h"
printf '#include "render/Mid.h"\n#include "render/Low.h"\n' >"$tree/render/Top.cpp"
# A component of another folder with the same name is another component.
mkdir -p "$tree/other" && printf '#include "render/Top.h"\n' >"$tree/other/Top.h"
check || { cat "$tree.out"; echo "FAIL: levels refused"; exit 1; }

# Low.cpp includes Top: Low -> Top -> Mid -> Low is a circle.
printf '#include "render/Low.h"\n#include "render/Top.h"\n' >"$tree/render/Low.cpp"
printf '#pragma once\n' >"$tree/render/Top.h"
printf '#include "render/Top.h"\n' >"$tree/render/Leaf.cpp"
if check; then echo "FAIL: a circle passed"; exit 1; fi
for name in Low Mid Top; do
    grep -q "src/render/$name includes" "$tree.out" || { cat "$tree.out"; echo "FAIL: $name not named"; exit 1; }
done
grep -q "src/render/Leaf" "$tree.out" && { cat "$tree.out"; echo "FAIL: a component off the circle named"; exit 1; }
rm -f "$tree.out"
echo "PASS: component_check"
