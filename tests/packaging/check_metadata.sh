#!/usr/bin/env bash
# The desktop entry and the AppStream metainfo pass their validators. desktop-file-validate
# fails only on errors, so any message (a warning or hint) counts as a failure here too.
#   check_metadata.sh <desktop entry> <metainfo>
set -euo pipefail
desktop=$1
metainfo=$2
status=0

messages=$(desktop-file-validate "$desktop" 2>&1) || status=1
if [ -n "$messages" ]; then
    echo "desktop-file-validate: $messages"
    status=1
fi

appstreamcli validate --no-net --no-color "$metainfo" || status=1

exit $status
