#pragma once

#include <QList>
#include <QString>

class QFileDevice;

// The files the program holds open for longer than one call, so that a
// removable drive can be released: only what is registered here is ever
// closed on the program's behalf.
namespace OpenFiles {

// Registers an open file; the registration ends when the file is
// destroyed or unregistered. Registering twice keeps one entry.
void add(QFileDevice *file);
void remove(QFileDevice *file);
// The registered files, oldest first.
QList<QFileDevice *> list();
// True when path lies on the volume mounted at root (a path prefix ending
// at a "/", never a partial folder name).
bool liesUnder(const QString &path, const QString &root);
// Closes the registered open files that lie under root; the number closed.
int closeUnder(const QString &root);

} // namespace OpenFiles
