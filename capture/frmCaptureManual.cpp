#include "capture/frmCaptureManual.h"

#include <QKeyEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr float kTwipsPerPixel = 15.0f;
}

frmCaptureManual::frmCaptureManual(const QImage &frozen, QWidget *owner)
    : QDialog(owner, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_frozen(frozen)
{
    setObjectName(QStringLiteral("frmCaptureManual"));
    setWindowTitle(QStringLiteral("Form1"));
    setCursor(Qt::CrossCursor);
    setModal(true);
    setGeometry(0, 0, frozen.width(), frozen.height());
}

frmCaptureManual::~frmCaptureManual() = default;

float frmCaptureManual::toTwips(int pixels)
{
    return float(pixels) * kTwipsPerPixel;
}

int frmCaptureManual::toPixels(float twips)
{
    return int(std::lround(twips / kTwipsPerPixel));
}

void frmCaptureManual::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_frozen);
    if (!m_outline)
        return;
    // Inverted dotted outline: visible on any picture, and the frozen copy
    // itself is never drawn on.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    const QRectF r(QPointF(toPixels(SelectionCorners.X1), toPixels(SelectionCorners.Y1)),
                   QPointF(toPixels(LastX), toPixels(LastY)));
    p.drawRect(r.normalized());
}

void frmCaptureManual::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
}

void frmCaptureManual::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    SelectionCorners.X1 = LastX = toTwips(at.x());
    SelectionCorners.Y1 = LastY = toTwips(at.y());
    m_outline = true;
    update();
}

void frmCaptureManual::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    if (at.x() > width() || at.y() > height())
        return;
    LastX = toTwips(at.x());
    LastY = toTwips(at.y());
    update();
}

void frmCaptureManual::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    SelectionCorners.X2 = LastX = toTwips(at.x());
    SelectionCorners.Y2 = LastY = toTwips(at.y());
    update();
    FinishSelection();
}

void frmCaptureManual::FinishSelection()
{
    Corners &c = SelectionCorners;
    if (c.X1 == c.X2 || c.Y1 == c.Y2)
        return; // no area yet: the user may drag again
    if (c.X1 > c.X2)
        std::swap(c.X1, c.X2);
    if (c.Y1 > c.Y2)
        std::swap(c.Y1, c.Y2);
    m_captureX = toPixels(c.X1);
    m_captureY = toPixels(c.Y1);
    m_captureWidth = toPixels(c.X2 - c.X1);
    m_captureHeight = toPixels(c.Y2 - c.Y1);
    m_valid = true;
    accept();
}
