#include "platform/controls/BalloonTip.h"

#include "platform/controls/Translucency.h"
#include "platform/controls/screen.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QToolTip>

namespace {
QStyle::StandardPixmap iconPixmap(int icon)
{
    switch (icon) {
    case 2: return QStyle::SP_MessageBoxWarning;
    case 3: return QStyle::SP_MessageBoxCritical;
    default: return QStyle::SP_MessageBoxInformation;
    }
}
constexpr int IconSize = 16;
} // namespace

BalloonTip::BalloonTip(QWidget *tool, bool balloon, bool centered)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint),
      m_tool(tool), m_balloon(balloon), m_centered(centered)
{
    setObjectName(QStringLiteral("tooltips_class32"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_delay.setSingleShot(true);
    m_delay.setInterval(500);
    m_autoPop.setSingleShot(true);
    m_autoPop.setInterval(5000);
    connect(&m_delay, &QTimer::timeout, this, [this] {
        // An Enter the window system sends once a dialog closes may name the
        // control the pointer was over before, not the one it is over now.
        if (m_tool && m_tool->rect().contains(m_tool->mapFromGlobal(QCursor::pos())))
            popup(QCursor::pos());
    });
    connect(&m_autoPop, &QTimer::timeout, this, &QWidget::hide);
    if (tool) {
        tool->installEventFilter(this);
        // A tip is mostly made by the pointer's own move onto its control:
        // the Enter it waits for has passed by then.
        if (tool->underMouse())
            m_delay.start();
    }
}

BalloonTip::~BalloonTip()
{
    if (m_tool)
        m_tool->removeEventFilter(this);
}

// A hidden tip is laid out when it pops up: windows set dozens of tips while
// they are made, and measuring each then costs the start.
void BalloonTip::setText(const QString &text)
{
    m_text = text;
    if (isVisible())
        relayout();
}

void BalloonTip::setTitle(int icon, const QString &title)
{
    m_icon = icon;
    m_title = title;
    if (isVisible())
        relayout();
}

void BalloonTip::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void BalloonTip::setBackgroundColor(const QColor &color)
{
    m_backColor = color;
    update();
}

QString BalloonTip::shownText() const
{
    QString t = m_text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QSize BalloonTip::contentSize() const
{
    QFont bold = font();
    bold.setBold(true);
    const QSize body = fontMetrics().size(0, shownText());
    QSize head;
    if (!m_title.isEmpty() || m_icon)
        head = QFontMetrics(bold).size(0, m_title) + QSize(m_icon ? IconSize + 4 : 0, 4);
    return {qMax(body.width(), head.width()), body.height() + qMax(head.height(), 0)};
}

// Asked once, as the balloon first shows: the X server answers in two round
// trips, and windows make dozens of tips that may never show. The choice must
// be made before the tip's own window is made.
void BalloonTip::chooseLook()
{
    if (m_lookChosen)
        return;
    m_lookChosen = true;
    // Without a compositing manager transparent corners would show black: the
    // balloon is then cut to its outline instead, as is one whose window
    // exists already.
    if (m_balloon && !testAttribute(Qt::WA_WState_Created) && Translucency::available())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        m_opaque = m_balloon;
}

void BalloonTip::relayout()
{
    const int pointer = m_balloon ? Pointer : 0;
    resize(contentSize() + QSize(2 * Margin, 2 * Margin + pointer));
    if (m_opaque)
        setMask(QRegion(outline().toFillPolygon().toPolygon()));
    update();
}

void BalloonTip::popup(const QPoint &cursor)
{
    if (m_text.isEmpty() || !m_tool)
        return;
    const QRect area = Screen::toPixels(Screen::workAreaTwips());
    // Below the point in the upper half of the work area, above it in the
    // lower half; toward the middle across. The middle counts as left and upper.
    m_pointerBottom = cursor.y() > area.top() + area.height() / 2.0;
    m_pointerRight = cursor.x() > area.left() + area.width() / 2.0;
    chooseLook();
    relayout();
    QPoint at;
    if (m_centered) {
        const QPoint middle = m_tool->mapToGlobal(QPoint(m_tool->width() / 2, 0));
        const int top = m_pointerBottom ? middle.y() - height() : middle.y() + m_tool->height();
        at = QPoint(middle.x() - width() / 2, top);
    } else {
        const int pointerX = 14 + Pointer / 2;
        const int left = m_pointerRight ? cursor.x() - width() + pointerX : cursor.x() - pointerX;
        const int top = m_pointerBottom ? cursor.y() - 4 - height() : cursor.y() + 16;
        at = QPoint(left, top);
    }
    at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() + 1 - width())));
    at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() + 1 - height())));
    move(at);
    show();
    raise();
    m_autoPop.start();
}

bool BalloonTip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tool) {
        switch (event->type()) {
        case QEvent::Enter:
            // once clicked, not again until the pointer has left the control
            if (!m_clicked)
                m_delay.start();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_clicked = true;
            m_delay.stop();
            m_autoPop.stop();
            hide();
            break;
        case QEvent::Leave:
            m_clicked = false;
            Q_FALLTHROUGH();
        case QEvent::Hide:
        case QEvent::KeyPress:
            m_delay.stop();
            m_autoPop.stop();
            hide();
            break;
        case QEvent::ToolTip:
            return !m_text.isEmpty(); // this tip replaces the control's own
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QPainterPath BalloonTip::outline() const
{
    const int pointer = m_balloon ? Pointer : 0;
    const int bodyTop = m_pointerBottom ? 0 : pointer;
    const QRectF body = QRectF(0, bodyTop, width(), height() - pointer).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    if (!m_balloon) {
        path.addRect(body);
        return path;
    }
    path.addRoundedRect(body, 8, 8);
    // The pointer's straight side stands 14 pixels in from the nearer side.
    const qreal x = m_pointerRight ? width() - 14 : 14;
    const qreal across = m_pointerRight ? -Pointer : Pointer;
    const qreal base = m_pointerBottom ? height() - pointer - 1 : pointer + 1;
    const qreal point = m_pointerBottom ? height() - 0.5 : 0.5;
    path.addPolygon(QPolygonF({QPointF(x, base), QPointF(x, point), QPointF(x + across, base)}));
    return path.simplified();
}

void BalloonTip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Cut to its outline, the balloon edge stays sharp: no half-blended pixels.
    p.setRenderHint(QPainter::Antialiasing, !m_opaque);
    const int pointer = m_balloon ? Pointer : 0;
    const QPalette pal = QToolTip::palette();
    p.setPen(pal.color(QPalette::ToolTipText));
    p.setBrush(m_backColor.isValid() ? m_backColor : pal.color(QPalette::ToolTipBase));
    p.drawPath(outline());
    p.setRenderHint(QPainter::Antialiasing);

    const QColor ink = m_textColor.isValid() ? m_textColor : pal.color(QPalette::ToolTipText);
    p.setPen(ink);
    int y = (m_pointerBottom ? 0 : pointer) + Margin;
    if (!m_title.isEmpty() || m_icon) {
        int x = Margin;
        if (m_icon) {
            p.drawPixmap(x, y, style()->standardIcon(iconPixmap(m_icon)).pixmap(IconSize));
            x += IconSize + 4;
        }
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        const QFontMetrics fm(bold);
        p.drawText(QRect(x, y, width() - x - Margin, fm.height()), Qt::AlignLeft, m_title);
        y += qMax(fm.height(), m_icon ? IconSize : 0) + 4;
        p.setFont(font());
    }
    p.drawText(QRect(Margin, y, width() - 2 * Margin, height() - y), Qt::AlignLeft | Qt::AlignTop,
               shownText());
}
