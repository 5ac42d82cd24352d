#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the file type pass their validators.
# desktop-file-validate fails only on errors, so any message (a warning or hint) counts as a
# failure here too; so does any message of update-mime-database, which reads the file type into
# a database in a temporary folder as the system's would. The built database must then map the
# extension, and the file's first line, to the type.
#   check_metadata.sh <desktop entry> <metainfo> <shared-mime-info entry>
set -euo pipefail
desktop=$1
metainfo=$2
mime=$3
status=0

messages=$(desktop-file-validate "$desktop" 2>&1) || status=1
if [ -n "$messages" ]; then
    echo "desktop-file-validate: $messages"
    status=1
fi

appstreamcli validate --no-net --no-color "$metainfo" || status=1

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
database=$data/mime
mkdir -p "$database/packages"
cp "$mime" "$database/packages/"
# As the user's own data folder, or it notes that no program would look there.
messages=$(XDG_DATA_HOME=$data update-mime-database "$database" 2>&1) || status=1
if [ -n "$messages" ]; then
    echo "update-mime-database: $messages"
    status=1
fi
type=$(sed -n 's/^MimeType=\(.*\);$/\1/p' "$desktop")
grep -qx "[0-9]*:$type:\*\.lsseq" "$database/globs2" || {
    echo "the database maps no *.lsSeq to $type:"
    cat "$database/globs2"
    status=1
}
grep -q "LumaStrand Octet Sequence" "$database/magic" || {
    echo "the database does not know a sequence file by its first line"
    status=1
}

exit $status
