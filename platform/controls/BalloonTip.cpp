#include "platform/controls/BalloonTip.h"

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
    setAttribute(Qt::WA_TranslucentBackground);
    m_delay.setSingleShot(true);
    m_delay.setInterval(500);
    m_autoPop.setSingleShot(true);
    m_autoPop.setInterval(5000);
    connect(&m_delay, &QTimer::timeout, this, [this] { popup(QCursor::pos()); });
    connect(&m_autoPop, &QTimer::timeout, this, &QWidget::hide);
    if (tool)
        tool->installEventFilter(this);
}

BalloonTip::~BalloonTip()
{
    if (m_tool)
        m_tool->removeEventFilter(this);
}

void BalloonTip::setText(const QString &text)
{
    m_text = text;
    relayout();
}

void BalloonTip::setTitle(int icon, const QString &title)
{
    m_icon = icon;
    m_title = title;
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

void BalloonTip::relayout()
{
    const int pointer = m_balloon ? Pointer : 0;
    resize(contentSize() + QSize(2 * Margin, 2 * Margin + pointer));
    update();
}

void BalloonTip::popup(const QPoint &cursor)
{
    if (m_text.isEmpty() || !m_tool)
        return;
    relayout();
    QPoint at = cursor + QPoint(0, 16);
    if (m_centered) {
        const QPoint below = m_tool->mapToGlobal(QPoint(m_tool->width() / 2, m_tool->height()));
        at = below - QPoint(width() / 2, 0);
    }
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
            m_delay.start();
            break;
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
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

void BalloonTip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int pointer = m_balloon ? Pointer : 0;
    const QRectF body = QRectF(rect()).adjusted(0.5, pointer + 0.5, -0.5, -0.5);
    QPainterPath outline;
    if (m_balloon) {
        outline.addRoundedRect(body, 8, 8);
        QPolygonF tip;
        tip << QPointF(14, pointer + 1) << QPointF(14, 0.5) << QPointF(14 + Pointer, pointer + 1);
        outline.addPolygon(tip);
        outline = outline.simplified();
    } else {
        outline.addRect(body);
    }
    const QPalette pal = QToolTip::palette();
    p.setPen(pal.color(QPalette::ToolTipText));
    p.setBrush(m_backColor.isValid() ? m_backColor : pal.color(QPalette::ToolTipBase));
    p.drawPath(outline);

    const QColor ink = m_textColor.isValid() ? m_textColor : pal.color(QPalette::ToolTipText);
    p.setPen(ink);
    int y = pointer + Margin;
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
