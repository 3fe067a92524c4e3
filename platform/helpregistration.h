#pragma once

#include <QString>
#include <optional>

// Where help files are registered: a file name and the folder that holds it,
// kept in "HelpRegistration.ini" in the data folder:
//
//   [HTML Help]<CR LF>
//   Guide.chm=/home/user/Help/<CR LF>
//
// Windows-1252 text; names compare without regard to case; the first entry
// of a name counts. A store larger than 64 KiB or without its section line
// is refused: nothing is found in it and nothing is written to it.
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
