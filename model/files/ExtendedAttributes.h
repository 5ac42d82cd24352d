#pragma once

// Gives the open file `to` exactly the extended attributes of the open file `from`: attributes
// that `to` has and `from` lacks are removed (a new file may have inherited a folder's default
// ACL). On Linux POSIX ACLs are such attributes, so they come along. False when one could not be
// read, set or removed; `to` may then hold some of them.
bool copyExtendedAttributes(int from, int to);
