#!/usr/bin/env bash
# The tool's manual page as plain text, for systems without man: docs/lumastrandctl.txt, kept in
# the repository beside the page it is made from.
#   scripts/manual-text.sh          writes docs/lumastrandctl.txt from packaging/lumastrandctl.1
#   scripts/manual-text.sh --check  exits 1 when the text in the repository is not what the page
#                                   gives, 77 when groff is missing (the tests then skip)
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
page="$root/packaging/lumastrandctl.1"
text="$root/docs/lumastrandctl.txt"

if ! command -v groff >/dev/null 2>&1; then
    echo "$0: groff is missing (Debian: groff-base), so the page cannot be rendered" >&2
    exit 77
fi

# 78 columns, one long page, no bold or underline by overstriking, the same in every locale.
render() {
    LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=78n -rcR=1 -P-c -P-b -P-o -P-u -ww "$page"
}

case "${1:-}" in
"")
    render >"$text.new"
    mv "$text.new" "$text"
    ;;
--check)
    if ! render | diff -u "$text" - >&2; then
        echo "$0: docs/lumastrandctl.txt is out of date with packaging/lumastrandctl.1;" \
            "run scripts/manual-text.sh" >&2
        exit 1
    fi
    ;;
*)
    echo "usage: $0 [--check]" >&2
    exit 2
    ;;
esac
