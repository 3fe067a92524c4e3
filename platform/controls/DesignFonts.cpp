#include "DesignFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QList>
#include <QPaintDevice>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <future>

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

const char *const kBitmapFace = "MS Sans Serif";
const char *const kBitmapSameDesign = "Microsoft Sans Serif";
const char *const kOutlineStandIn = "Liberation Sans";
// The stand-in's size against the Windows font's for the same widths (least
// squares over the printable ASCII advances of the strike).
constexpr double kOutlineScale = 0.972;
// Pixels per em the bitmap face's one strike draws.
constexpr int kStrikeEm = 11;

bool g_installed = false;
// fontconfig's own load of the machine's fonts and of the program's faces,
// begun before the application object is made.
std::future<void> g_fontconfigLoad;

// Hands the Wine faces to fontconfig as the application's own fonts, read
// the way the font database reads a font file it is given (FreeType opens
// the file and lists its characters: most of the faces' cost), and taken
// whatever the machine's rules for scanned fonts say, so that the bitmap
// face is not refused where bitmap fonts are. The font database lists them
// with the machine's fonts when it is first filled.
void loadFontsAndFaces()
{
    FcInit();
    FcFontSet *set = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!set) {
        // fontconfig makes the application's set on its first file.
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(":/non-existent"));
        set = FcConfigGetFonts(nullptr, FcSetApplication);
        if (!set)
            return;
    }
    FcBlanks *blanks = FcConfigGetBlanks(nullptr);
    for (const Substitute &s : kSubstitutes) {
        if (!s.wineFile)
            continue;
        const QByteArray file = QByteArray(kWineFonts) + s.wineFile;
        int count = 0;
        for (int id = 0; id == 0 || id < count; ++id) {
            FcPattern *pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(file.constData()), id, blanks, &count);
            if (!pattern)
                break;
            FcFontSetAdd(set, pattern);
        }
    }
}

bool isSansSerifDesign(const QString &family)
{
    return family.compare(QLatin1String(kBitmapFace), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String(kBitmapSameDesign), Qt::CaseInsensitive) == 0;
}

// Moves a widget drawn in the bitmap face at a size it lacks to the
// outline stand-in, whenever its font is set or it is first shown.
class StrikeGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Polish || event->type() == QEvent::FontChange) && watched->isWidgetType()
            && !QCoreApplication::closingDown()) {
            auto *w = static_cast<QWidget *>(watched);
            const QFont font = w->font();
            if (isSansSerifDesign(font.family())) {
                const QFont whole = drawable(font, w);
                if (whole != font)
                    w->setFont(whole);
            }
        }
        return false;
    }
};

void registerFace(const Substitute &s, const QStringList &families)
{
    const QString face = QString::fromLatin1(s.face);
    const QString design = QString::fromLatin1(s.design);
    const bool installed = families.contains(face, Qt::CaseInsensitive);
    if (face != design && installed)
        QFont::insertSubstitution(design, face);
    if (s.wineFile && !installed)
        QFont::insertSubstitution(design, QLatin1String(kOutlineStandIn));
}

bool isBitmap(const QFont &font)
{
    // Every window asks this of the same few fonts as it is polished; the
    // faces do not change once installed.
    static QList<std::pair<QFont, bool>> known;
    for (const auto &[seen, bitmap] : std::as_const(known)) {
        if (seen == font)
            return bitmap;
    }
    const QFontInfo info(font);
    const bool bitmap = info.family().compare(QLatin1String(kBitmapFace), Qt::CaseInsensitive) == 0
                        && !QFontDatabase::isSmoothlyScalable(info.family(), info.styleName());
    known.append({font, bitmap});
    return bitmap;
}

} // namespace

void install()
{
    if (g_installed || !qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    g_installed = true;
    // The faces are loaded once: by the early load when there was one.
    if (g_fontconfigLoad.valid())
        g_fontconfigLoad.wait();
    else
        loadFontsAndFaces();
    // One list of the installed faces: asking fontconfig about each name in
    // turn costs the start more than the list does.
    const QStringList families = QFontDatabase::families();
    for (const Substitute &s : kSubstitutes)
        registerFace(s, families);
    // Consulted only where the bitmap face is refused (an outline-only font).
    QFont::insertSubstitution(QLatin1String(kBitmapFace), QLatin1String(kOutlineStandIn));
    QFont::insertSubstitution(QLatin1String(kBitmapSameDesign), QLatin1String(kOutlineStandIn));
    QGuiApplication::setFont(defaultFont());
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        qApp->installEventFilter(new StrikeGuard(qApp));
}

void loadAhead()
{
    if (!g_fontconfigLoad.valid())
        g_fontconfigLoad = std::async(std::launch::async, loadFontsAndFaces);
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

QFont scalable(const QFont &font)
{
    QFont out = font;
    if (isSansSerifDesign(font.family())) {
        out.setFamily(QLatin1String(kOutlineStandIn));
        if (font.pointSizeF() > 0)
            out.setPointSizeF(font.pointSizeF() * kOutlineScale);
        else if (font.pixelSize() > 0)
            out.setPixelSize(std::max(1, qRound(font.pixelSize() * kOutlineScale)));
    }
    out.setStyleStrategy(QFont::StyleStrategy(out.styleStrategy() | QFont::ForceOutline));
    return out;
}

QFont drawable(const QFont &font, const QPaintDevice *device)
{
    if (!isSansSerifDesign(font.family()) || (font.styleStrategy() & QFont::ForceOutline))
        return font;
    const double dpi = device ? device->logicalDpiY() : 96.0;
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * dpi / 72.0;
    // Only at the strike's own size does the face matter: asking which face
    // a font resolves to loads it, and a size the strike lacks is drawn by
    // the stand-in whichever it is.
    if (qRound(pixels) == kStrikeEm && qFuzzyCompare(ratio, 1.0) && isBitmap(font))
        return font;
    return scalable(font);
}

} // namespace DesignFonts

namespace {
void installDesignFontsAtStart()
{
    DesignFonts::install();
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installDesignFontsAtStart)
