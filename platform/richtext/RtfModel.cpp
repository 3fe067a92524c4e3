/*
 * Works out the size pictures are shown at, tells symbol fonts by name, and words the messages
 * about damaged byte counts.
 */
#include "platform/richtext/RtfModel.h"

namespace rtf {

namespace {
bool isMetafile(const QString &kind)
{
    return kind.startsWith(u"wmetafile") || kind == u"emfblip";
}

// A goal size, already in twips, wins; without one the picture's own extent is converted. 100
// pixels at a scale of 50 give 750 twips, and a metafile 5080 wide gives 2880, two inches. The
// 64-bit product keeps the multiplication from overflowing.
int displaySize(int goal, int scale, int pic, const QString &kind)
{
    if (goal > 0)
        return int(qint64(goal) * scale / 100);
    if (isMetafile(kind))
        return int(qint64(pic) * 1440 / 2540); // HiMetric
    return int(qint64(pic) * 15 * scale / 100); // pixels at 96 dpi
}
} // namespace

int Picture::widthTwips() const { return displaySize(goalw, scalex, picw, kind); }
int Picture::heightTwips() const { return displaySize(goalh, scaley, pich, kind); }

QString Paragraph::plainText() const
{
    QString s;
    for (const Run &r : runs)
        s += r.text;
    return s;
}

// The whole name must match, in any case: "WINGDINGS" is one, "Wingdings 2" is not.
bool isSymbolFont(const QString &name)
{
    return name.compare(u"Symbol", Qt::CaseInsensitive) == 0
        || name.compare(u"Wingdings", Qt::CaseInsensitive) == 0
        || name.compare(u"Webdings", Qt::CaseInsensitive) == 0
        || name.compare(u"Marlett", Qt::CaseInsensitive) == 0;
}

// The unclosed case is tested first, because its count does fit and the wordings further down
// would be untrue of it.
QString describeDamage(const CountDamage &d)
{
    const QString what = d.picture > 0 ? QStringLiteral("picture %1").arg(d.picture) : QStringLiteral("a block of bytes");
    const QString says = QStringLiteral("%1 gives its size as %L2 bytes").arg(what).arg(d.stated);
    if (d.unclosed)
        return says + QStringLiteral(", but the text ends before the picture does");
    if (d.stated < 0)
        return says + QStringLiteral(", which nothing has");
    if (d.stated > d.room)
        return says + QStringLiteral(", more than the %L1 bytes left in the text").arg(d.room);
    return says + QStringLiteral(", where it holds %L1").arg(d.found);
}

QString describeDamageRead(const CountDamage &d)
{
    if (d.unclosed)
        return QStringLiteral("Its %L1 bytes are shown; no text after it could be read.").arg(d.found);
    if (d.found < 0)
        return QStringLiteral("Where it ends cannot be found: it and the text after it are not shown.");
    return QStringLiteral("Its %L1 bytes were found where it ends, and the text after it is shown.").arg(d.found);
}

} // namespace rtf
