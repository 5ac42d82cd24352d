#!/bin/sh
# Runs a command with XDG_RUNTIME_DIR and XDG_STATE_HOME folders of its own, removed afterwards,
# so that what it starts never reaches the user's virtual light or kept memory.
#   with-fresh-user-folders.sh <command> [arguments...]
set -eu
folder=$(mktemp -d "${TMPDIR:-/tmp}/lumastrand-user-XXXXXX")
trap 'rm -rf "$folder"' EXIT
mkdir -m 700 "$folder/runtime" "$folder/state"
XDG_RUNTIME_DIR=$folder/runtime XDG_STATE_HOME=$folder/state "$@"
