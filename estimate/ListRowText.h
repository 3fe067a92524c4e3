#pragma once

#include <QString>
#include <QStringList>

// One list row kept in one INI value: the fields in their fixed order joined
// by "~%". A "~%" inside a field is written "~\%". There is no count, quoting
// or terminator, so three empty fields are "~%~%".
namespace ListRowText {

QString join(const QStringList &fields);

// Every piece between two "~%" is a field, with "~\%" read back as "~%".
// An empty value is one empty field.
QStringList split(const QString &value);

} // namespace ListRowText
