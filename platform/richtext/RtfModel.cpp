#include "platform/richtext/RtfModel.h"

namespace rtf {

namespace {
bool isMetafile(const QString &kind)
{
    return kind.startsWith(u"wmetafile") || kind == u"emfblip";
}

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

bool isSymbolFont(const QString &name)
{
    return name.compare(u"Symbol", Qt::CaseInsensitive) == 0
        || name.compare(u"Wingdings", Qt::CaseInsensitive) == 0
        || name.compare(u"Webdings", Qt::CaseInsensitive) == 0
        || name.compare(u"Marlett", Qt::CaseInsensitive) == 0;
}

} // namespace rtf
