#include "DesignFonts.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace DesignFonts {
namespace {

const char *const kWineFonts = "/usr/share/wine/fonts/";

struct Substitute {
    const char *design;
    const char *wineFile;   // nullptr: fontconfig already lists the face
    const char *face;
};

const Substitute kSubstitutes[] = {
    {"MS Sans Serif", "ms_sans_serif.ttf", "MS Sans Serif"},
    {"Tahoma", "tahoma.ttf", "Tahoma"},
    {"Arial", nullptr, "Liberation Sans"},
    {"Times New Roman", nullptr, "Liberation Serif"},
};

bool g_installed = false;

void registerFace(const Substitute &s)
{
    if (s.wineFile)
        QFontDatabase::addApplicationFont(QString::fromLatin1(kWineFonts) + QLatin1String(s.wineFile));
    const QString face = QString::fromLatin1(s.face);
    const QString design = QString::fromLatin1(s.design);
    if (face != design && QFontDatabase::hasFamily(face))
        QFont::insertSubstitution(design, face);
    if (s.wineFile && !QFontDatabase::hasFamily(face))
        QFont::insertSubstitution(design, QStringLiteral("Liberation Sans"));
}

} // namespace

void install()
{
    if (g_installed || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    g_installed = true;
    for (const Substitute &s : kSubstitutes)
        registerFace(s);
    QGuiApplication::setFont(defaultFont());
}

QString substituteOf(const QString &family)
{
    return QFontInfo(QFont(family)).family();
}

QFont defaultFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(8.25);
    return f;
}

} // namespace DesignFonts

namespace {
void installDesignFontsAtStart()
{
    DesignFonts::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installDesignFontsAtStart)
