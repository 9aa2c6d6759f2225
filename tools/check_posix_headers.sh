#!/usr/bin/env bash
# Fails when a file of the program includes a POSIX header outside
# src/core/SystemFiles.*, the one place whose calls have a portable form.
# Tests may include them.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$here"
found=$(git ls-files --cached --others --exclude-standard 'src/*' 'cli/*' 'app/*' |
  grep -v '^src/core/SystemFiles\.' |
  xargs grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd\.h|fcntl\.h|dirent\.h|sys/[^>]*\.h)>' ||
  true)
if [[ -n $found ]]; then
  echo "POSIX headers outside src/core/SystemFiles.*:" >&2
  echo "$found" >&2
  exit 1
fi
