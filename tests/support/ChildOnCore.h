#pragma once

// The test program run as a child on a link to the core library alone in a
// folder: the program looks for its modules beside the core, so there, and
// the test puts in that folder what the child is to find.

#include "support/ChildProgram.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

// nullptr when the link could not be made.
inline std::unique_ptr<ChildProgram> childOnCoreIn(const QString &folder, const QString &core, const QString &role,
                                                   const QStringList &arguments)
{
    if (!QFile::link(core, QDir(folder).filePath(QFileInfo(core).fileName())))
        return nullptr;
    const QByteArray before = qgetenv("LD_LIBRARY_PATH");
    qputenv("LD_LIBRARY_PATH", QFile::encodeName(folder));
    auto child = std::make_unique<ChildProgram>(role, arguments);
    qputenv("LD_LIBRARY_PATH", before);
    return child;
}
