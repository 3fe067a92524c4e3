/*
 * Takes pictures of the screen, a window or a region, and sends them to the clipboard, a BMP file
 * or both. The public capture methods work out a rectangle and pass it to CaptureBitmap, which
 * grabs it from the current ScreenSource and delivers it. They do so inside guarded, where a
 * CaptureFailure thrown by the file steps becomes an Error signal and a null image. The region is
 * shared state: its width and height are checked against the position held at that moment, so set
 * the position first.
 */
#include "capture/Grabpane.h"

#include "capture/ScreenSource.h"
#include "capture/frmCaptureManual.h"
#include "platform/files/RegularFile.h"
#include "platform/files/ReplacementFile.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <stdexcept>

namespace {
// In twips; at 15 to the pixel the widget's side is 28 pixels.
constexpr int kMaxSideTwips = 420;
constexpr int kTwipsPerPixel = 15;

// A failure inside a capture step; the method turns it into Error.
struct CaptureFailure : std::runtime_error {
    // The text is held as UTF-8, and guarded reads it back the same way, so paths with accented
    // letters survive.
    explicit CaptureFailure(const QString &text) : std::runtime_error(text.toStdString()) {}
};

[[noreturn]] void cannotWrite(const QString &path, int code)
{
    throw CaptureFailure(QDir::toNativeSeparators(path) + QStringLiteral(" could not be written: ")
                         + qt_error_string(code));
}

// The program's one writer, built into this library from the same source:
// a full or failing disk leaves the previous picture whole, and a crash
// leaves no copy behind.
void writeWhole(const QString &path, const QByteArray &bytes)
{
    savefile::ReplacementFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit()) {
        // A refusal has its own wording and goes first; otherwise the message is built from the
        // system's error code.
        if (!file.refusal().isEmpty())
            throw CaptureFailure(file.refusal());
        cannotWrite(path, file.error());
    }
}

// The name a picture is saved under: a name without ".bmp" gets it.
QString bitmapName(const QString &name)
{
    // "roof" becomes "roof.bmp" and "ROOF.BMP" stays, but "roof.jpg" becomes "roof.jpg.bmp", since
    // no other ending is replaced.
    return name.right(4).toLower() == QLatin1String(".bmp") ? name : name + QLatin1String(".bmp");
}

// Region settings count by size alone: -50 is taken as 50.
short magnitude(short v)
{
    return v < 0 ? short(-v) : v; // -32768 has no positive twin; it stays as is
}
} // namespace

Grabpane::Grabpane(QWidget *parent) : QWidget(parent), m_version(versionText())
{
    setObjectName(QStringLiteral("Grabpane"));
    const int maxSide = kMaxSideTwips / kTwipsPerPixel;
    setMaximumSize(maxSide, maxSide);
    resize(maxSide, maxSide);
    hide(); // invisible at run time
}

QString Grabpane::versionText()
{
    return QStringLiteral("%1.%2%3").arg(PIXGRAB_VERSION_MAJOR).arg(PIXGRAB_VERSION_MINOR)
        .arg(PIXGRAB_VERSION_PATCH);
}

int Grabpane::setVersion(const QString &, bool userMode)
{
    return userMode ? SetNotSupportedAtRuntime : SetNotPermitted;
}

// A position beyond the screen is told through Error and falls back to 0 instead of being cut to
// the edge.
void Grabpane::setRegionX(short v)
{
    m_regionX = magnitude(v);
    if (m_regionX > ScreenSource::current()->screenSize().width()) {
        emit Error(QStringLiteral("Region X is not valid.(X is superior to screen width)"));
        m_regionX = 0;
    }
}

void Grabpane::setRegionY(short v)
{
    m_regionY = magnitude(v);
    if (m_regionY > ScreenSource::current()->screenSize().height()) {
        emit Error(QStringLiteral("Region Y is not valid.(Y is superior to screen height)"));
        m_regionY = 0;
    }
}

void Grabpane::setRegionWidth(short v)
{
    m_regionWidth = magnitude(v);
    // Room is measured from the current RegionX. On a screen 1024 wide with X at 900, a width of
    // 200 is told through Error and cut to 124.
    const int room = ScreenSource::current()->screenSize().width() - m_regionX;
    if (room < m_regionWidth) {
        emit Error(QStringLiteral("Region Width is not valid.(Width is superior to screen width-regionX)"));
        m_regionWidth = short(room);
    }
}

void Grabpane::setRegionHeight(short v)
{
    m_regionHeight = magnitude(v);
    const int room = ScreenSource::current()->screenSize().height() - m_regionY;
    if (room < m_regionHeight) {
        emit Error(QStringLiteral("Region Height is not valid.(Height is superior to screen height-regionY)"));
        m_regionHeight = short(room);
    }
}

// Only CaptureFailure is caught; other exceptions pass on to the host.
QImage Grabpane::guarded(const std::function<QImage()> &capture)
{
    try {
        return capture();
    } catch (const CaptureFailure &e) {
        emit Error(QString::fromStdString(e.what()));
        return QImage();
    }
}

QImage Grabpane::CaptureBitmap(int left, int top, int width, int height)
{
    ScreenSource *source = ScreenSource::current();
    const QRect area(left, top, width, height);
    // Nothing to take: an empty rectangle or one wholly off the screen.
    if (width <= 0 || height <= 0 || !area.intersects(QRect(QPoint(0, 0), source->screenSize())))
        return QImage();
    QImage image = source->grab(area);
    if (image.isNull())
        return QImage();
    // The clipboard comes before the file, so when the write throws the picture is already there,
    // though the caller gets a null image. The copy gives the clipboard pixels of its own.
    if (m_sendToClipboard)
        QGuiApplication::clipboard()->setImage(image.copy());
    if (m_sendToDisk)
        saveToDisk(image);
    return image;
}

void Grabpane::saveToDisk(const QImage &image)
{
    if (m_filename.trimmed().isEmpty()) {
        // Nothing is thrown here, so CaptureBitmap still returns the picture it took.
        emit Error(QStringLiteral("Invalid filename to save on disk"));
        return;
    }
    // The completed name is stored, so Filename then reads back as the name used for the file.
    m_filename = bitmapName(m_filename);
    // The picture is encoded in memory first, so an encoding failure is thrown before the file is
    // touched.
    QBuffer picture;
    picture.open(QIODevice::WriteOnly);
    QImageWriter writer(&picture, "BMP");
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        throw CaptureFailure(writer.errorString());
    writeWhole(m_filename, picture.data());
}

// The region counts from the window's corner and is cut at its right and bottom edges. For a
// window at 100,50 of 300 x 200, a region at 250,20 of 100 x 100 gives 350,70 and 50 x 100. One
// that starts past the edge gets a size of zero or less, which CaptureBitmap answers with a null
// image.
QRect Grabpane::withRegion(const QRect &window) const
{
    if (!m_useRegion)
        return window;
    const int left = window.left() + m_regionX;
    const int top = window.top() + m_regionY;
    // left plus width is used because QRect's right() lies one pixel short of it.
    const int right = std::min(window.left() + window.width(), left + int(m_regionWidth));
    const int bottom = std::min(window.top() + window.height(), top + int(m_regionHeight));
    return QRect(left, top, right - left, bottom - top);
}

QImage Grabpane::captureWindow(const QRect &window, const QString &emptyText)
{
    // An empty rectangle is how the screen source says there is no such window.
    if (window.width() <= 0 || window.height() <= 0) {
        emit Error(emptyText);
        return QImage();
    }
    const QRect r = withRegion(window);
    return CaptureBitmap(r.x(), r.y(), r.width(), r.height());
}

QImage Grabpane::CaptureActiveWindows()
{
    return guarded([this] {
        ScreenSource *source = ScreenSource::current();
        // Pending events are handled first, so the foreground window is asked for after they have
        // taken effect.
        source->processEvents();
        return captureWindow(source->foregroundWindowRect(),
                             QStringLiteral("No active Windows for Capture"));
    });
}

QImage Grabpane::CaptureSpecificWindows(qint64 WindowHwnd)
{
    const QString invalid = QStringLiteral("Invalid WindowHwnd for capture specific");
    if (WindowHwnd == 0) {
        emit Error(invalid);
        return QImage();
    }
    return guarded([&] { return captureWindow(ScreenSource::current()->windowRect(WindowHwnd), invalid); });
}

QImage Grabpane::CaptureFullScreen()
{
    return guarded([this] {
        const QSize s = ScreenSource::current()->screenSize();
        return CaptureBitmap(0, 0, s.width(), s.height());
    });
}

// Here the region counts from the screen's corner, and UseRegion is not asked.
QImage Grabpane::CaptureRegionAuto()
{
    return guarded([this] { return CaptureBitmap(m_regionX, m_regionY, m_regionWidth, m_regionHeight); });
}

bool Grabpane::diskTargetUsable()
{
    // An empty name passes here; saveToDisk tells of it after the capture.
    if (!m_sendToDisk || m_filename.trimmed().isEmpty())
        return true;
    const QFileInfo target(m_filename);
    if (!target.absoluteDir().exists()) {
        emit Error(QStringLiteral("Path not found: %1").arg(QDir::toNativeSeparators(target.absolutePath())));
        return false;
    }
    // Told before the region is chosen; the write refuses it again.
    const QString refusal = RegularFile::writeRefusal(bitmapName(m_filename));
    if (!refusal.isEmpty()) {
        emit Error(refusal);
        return false;
    }
    return true;
}

QImage Grabpane::CaptureRegionManual()
{
    // The frozen copy is only shown, never sent to the clipboard or the
    // file: after a cancel the host must not find a whole-screen picture there.
    if (!diskTargetUsable())
        return QImage();
    // The user chooses on a still picture of the whole screen, so the chosen coordinates are
    // screen coordinates. The result is grabbed afresh afterwards, not cut from the still.
    ScreenSource *source = ScreenSource::current();
    const QSize s = source->screenSize();
    const QImage frozen = source->grab(QRect(QPoint(0, 0), s));
    if (frozen.isNull())
        return QImage();

    frmCaptureManual selector(frozen, this);
    selector.exec();
    if (!selector.frmCRTValid())
        return QImage();
    // Lets the closing of the selector be handled before the screen is grabbed again.
    source->processEvents();
    return guarded([&] {
        return CaptureBitmap(selector.frmCRTCaptureX(), selector.frmCRTCaptureY(),
                             selector.frmCRTCaptureWidth(), selector.frmCRTCaptureHeight());
    });
}
