#!/usr/bin/env bash
# The .ts files hold every text the sources mark for translation: lupdate,
# run over a copy of the sources and the .ts files, changes nothing. The
# German one, the window's complete translation, has no unfinished entry.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
lupdate=${LUPDATE:-$(command -v lupdate6 || command -v lupdate || echo /usr/lib/qt6/bin/lupdate)}
[ -x "$lupdate" ] || lupdate=/usr/lib/qt6/bin/lupdate
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$here/src" "$here/app" "$here/translations" "$scratch/"
(cd "$scratch" && "$lupdate" -silent -locations none src app -ts translations/*.ts)
status=0
for ts in "$here"/translations/*.ts; do
  if ! diff -u "$ts" "$scratch/translations/$(basename "$ts")"; then
    echo "$(basename "$ts") does not hold the marked texts as lupdate writes them;" \
         "run: lupdate -locations none src app -ts translations/*.ts" >&2
    status=1
  fi
done
if grep -n 'type="unfinished"\|type="vanished"\|type="obsolete"' "$here/translations/quarnel_de.ts"; then
  echo "quarnel_de.ts has entries not translated, or no longer used" >&2
  status=1
fi
exit $status
