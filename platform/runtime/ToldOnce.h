#pragma once

#include <QByteArray>
#include <QString>

// What the user is told of a file once a run: a file refused, damaged or too
// large is named the first time it is read, however often it is read again.
// Safe on any thread (the error log is written from others).
namespace ToldOnce {

// True the first time in the run that what (a refusal, a damage) is told of
// the file at path, however the path is spelt. state tells one content of
// the file from another where a changed file is told of again.
bool first(const QString &what, const QString &path, const QByteArray &state = {});

// Makes what of the file at path (with no state) new again, for a telling
// that is due again once the file is well.
void forget(const QString &what, const QString &path);

} // namespace ToldOnce
