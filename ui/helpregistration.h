#pragma once

#include <QString>
#include <optional>

// Where help files are registered: a file name and the folder that holds it,
// kept in the section [HTML Help] of "HelpRegistration.ini" in the data
// folder, through the program's INI functions (names compare without regard
// to case; the first entry of a name counts).
namespace HelpRegistration {

struct Entry {
    QString name;
    QString folder;
};

QString storePath();
std::optional<Entry> find(const QString &name);
// False when the store cannot be read or written.
bool set(const QString &name, const QString &folder);
bool remove(const QString &name);

} // namespace HelpRegistration
