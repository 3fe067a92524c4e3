#pragma once

#include <QByteArray>

// The copies a writer makes beside a file before it renames them over it:
// a running writer holds a lock on its copy until the rename; a crash leaves
// the copy unlocked behind, and the next copy of that file removes it.
namespace leftovers {

// Locks the new copy fd, which has name in the folder (a descriptor, or
// AT_FDCWD with a full name): false when the name no longer holds it, as
// when a removal took it between its making and its locking.
bool holdUnderName(int fd, int folder, const char *name);

// Removes from the folder each file named prefix followed by a part that
// rest accepts: only the user's own regular files, and only those no
// running writer holds.
void removeAbandoned(int folder, const QByteArray &prefix, bool (*rest)(const char *part));

} // namespace leftovers
