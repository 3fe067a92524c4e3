/*
 * Packs the fields of a row into one string and back. Escaping runs before joining and unescaping
 * after splitting, so a field a~%b, stored as a~\%b, is never cut in two.
 */
#include "estimate/ListRowText.h"

namespace {

const QString kSeparator = QStringLiteral("~%");
const QString kEscaped = QStringLiteral("~\\%");

} // namespace

namespace ListRowText {

QString join(const QStringList &fields)
{
    QStringList escaped;
    escaped.reserve(fields.size());
    for (const QString &field : fields) {
        QString f = field;
        escaped.append(f.replace(kSeparator, kEscaped));
    }
    return escaped.join(kSeparator);
}

QStringList split(const QString &value)
{
    QStringList fields = value.split(kSeparator);
    for (QString &field : fields)
        field.replace(kEscaped, kSeparator);
    return fields;
}

} // namespace ListRowText
