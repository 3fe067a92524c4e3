#include "platform/printer/PreviewPicture.h"

#include "platform/printer/Printer.h"
#include "platform/controls/screen.h"

#include <QPainter>

namespace {

constexpr double TwipsPerPixel = Screen::TwipsPerPixel;
// The screen snaps each text line to a whole pixel where paper places it to a
// fraction; drawn this many times finer and reduced, a preview line sits
// within a pixel of the printed one all the way down the page.
constexpr int Fine = 2;

} // namespace

PreviewPicture::PreviewPicture(const Printer &printer)
    : PreviewPicture(QSize(qRound(printer.ScaleX(printer.ScaleWidth(), printer.ScaleMode(), 1) / TwipsPerPixel),
                           qRound(printer.ScaleY(printer.ScaleHeight(), printer.ScaleMode(), 1) / TwipsPerPixel)))
{
    m_device = printer.device();
    record(QStringLiteral("TARGET picture %1x%2").arg(m_image.width()).arg(m_image.height()));
}

PreviewPicture::PreviewPicture(const QSize &pixels)
    : m_image(pixels, QImage::Format_RGB32), m_fine(pixels * Fine, QImage::Format_RGB32)
{
    Cls();
}

void PreviewPicture::record(const QString &event) const
{
    if (m_device)
        m_device->notePreview(event);
}

void PreviewPicture::Cls()
{
    m_image.fill(Qt::white);
    m_fine.fill(Qt::white);
    record(QStringLiteral("CLS"));
}

void PreviewPicture::drawWith(const QString &note, const PageDrawing &draw)
{
    record(QStringLiteral("RICH ") + note);
    {
        QPainter painter(&m_fine);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(Fine / TwipsPerPixel, Fine / TwipsPerPixel);
        draw(painter, QRectF(QPointF(0, 0), sizeTwips()));
    }
    if (!m_image.isNull())
        m_image = m_fine.scaled(m_image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool PreviewPicture::StretchCopy(const QImage &source, const QSize &size, QImage &target)
{
    if (source.isNull() || size.isEmpty())
        return false;
    QImage scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return false;
    target = std::move(scaled);
    return true;
}
