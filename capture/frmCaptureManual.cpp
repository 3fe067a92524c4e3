/*
 * Shows a frozen screen image full size and lets the user drag a rectangle over it with the left
 * button. The press stores the first corner and turns the outline on, moves shift only the last
 * point, and the release sets the second corner and tries to finish. Corners are kept in twips and
 * turned back into pixels for painting and for the result, which is filled in just before the
 * dialog is accepted.
 */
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
    // The title names the window wherever the desktop lists it.
    setWindowTitle(QStringLiteral("Select the region to capture"));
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
    // Rounds to the nearest pixel instead of cutting off, so a small float error cannot lose one:
    // 100 pixels are 1500 twips and come back as 100.
    return int(std::lround(twips / kTwipsPerPixel));
}

QString frmCaptureManual::instruction()
{
    return QStringLiteral("Drag over the part of the screen to capture. Esc cancels.");
}

// The instruction on a dark band at the top middle; it lies over the frozen
// copy only, the capture being taken from the live screen.
QRect frmCaptureManual::instructionRect() const
{
    const QFontMetrics fm(font());
    const QSize size(fm.horizontalAdvance(instruction()) + 24, fm.height() + 12);
    return QRect(QPoint((width() - size.width()) / 2, 12), size);
}

void frmCaptureManual::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, m_frozen);
    const QRect band = instructionRect();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 190));
    p.drawRoundedRect(band, 6, 6);
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, instruction());
    p.setRenderHint(QPainter::Antialiasing, false);
    if (!m_outline)
        return;
    // Inverted dotted outline: visible on any picture, and the frozen copy
    // itself is never drawn on.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(QPen(Qt::white, 1, Qt::DotLine));
    // The far corner is the last point, since X2 and Y2 are set only on release; normalizing
    // allows a drag up or to the left.
    const QRectF r(QPointF(toPixels(SelectionCorners.X1), toPixels(SelectionCorners.Y1)),
                   QPointF(toPixels(LastX), toPixels(LastY)));
    p.drawRect(r.normalized());
}

void frmCaptureManual::keyPressEvent(QKeyEvent *event)
{
    // Other keys end here: QDialog's own handling, such as Enter pressing a default button, is not
    // called.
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
    // This compares the whole set of held buttons, so the outline stands still while a second
    // button is down.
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
    // Example: a drag from (300, 200) to (100, 50) is swapped to X 1500 to 4500 and Y 750 to 3000
    // twips, which gives x 100, y 50, width 200, height 150.
    m_captureX = toPixels(c.X1);
    m_captureY = toPixels(c.Y1);
    m_captureWidth = toPixels(c.X2 - c.X1);
    m_captureHeight = toPixels(c.Y2 - c.Y1);
    m_valid = true;
    accept();
}
