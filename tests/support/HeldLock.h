#pragma once

// A second program that takes a file's lock and stops, as a copy of the
// program that hangs while it holds it: says "held" (or "not held") first.

#include "platform/files/FileLock.h"

#include <QStringList>

#include <csignal>
#include <cstdio>

// The child's body; arguments.value(1) is the file.
inline int holdLockAndStop(const QStringList &arguments)
{
    const savefile::FileLock lock(arguments.value(1));
    std::puts(lock.isHeld() ? "held" : "not held");
    std::fflush(stdout);
    ::raise(SIGSTOP);
    return 0;
}
