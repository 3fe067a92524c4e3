/*
 * Lists the installed fixed-pitch fonts and turns stored list positions into the global font
 * index, name and size. A position counts within the present list of families, so the same stored
 * index can select another font after fonts were installed or removed.
 */
#include "options/basFontFixed.h"

#include "app/mBasVistaPaths.h"
#include "app/cInifile.h"
#include "app/globals.h"

#include <QFontDatabase>

namespace basFontFixed {

QStringList FixedPitchFamilies()
{
    QStringList out;
    for (const QString &family : QFontDatabase::families()) {
        if (QFontDatabase::isFixedPitch(family))
            out.append(family);
    }
    return out;
}

const QList<int> &FontSizes()
{
    static const QList<int> sizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48};
    return sizes;
}

// Example: with five fonts a stored 4 gives 4, while 7, -1 or "abc" gives 2; with one font the
// fallback is 0.
int ListPosition(const QString &stored, int count)
{
    if (count <= 0)
        return -1;
    bool ok = false;
    const int index = stored.trimmed().toInt(&ok);
    if (ok && index >= 0 && index < count)
        return index;
    return std::min(2, count - 1);
}

void LoadFixedWidthFont()
{
    cInifile ini;
    ini.setPath(DataFile(QStringLiteral("Appsettings.ini")));
    ini.setSection(QStringLiteral("Options"));
    ini.setKey(QStringLiteral("FixedWidthFontIndex"));
    ini.setDefault(QStringLiteral("2"));
    const QStringList fonts = FixedPitchFamilies();
    const int font = ListPosition(ini.value(), int(fonts.size()));
    // Without a fixed-pitch font the position is -1; the index then becomes 0 and the name stays
    // empty.
    gFixedWidthFontIndex = qint16(std::max(font, 0));
    gFixedWidthFontName = font >= 0 ? fonts[font] : QString();
    ini.setKey(QStringLiteral("CboFontIndex"));
    const int size = ListPosition(ini.value(), int(FontSizes().size()));
    gFixedWidthFontSize = qint16(FontSizes()[size]);
}

} // namespace basFontFixed
