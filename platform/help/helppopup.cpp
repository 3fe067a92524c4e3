/*
 * Shows one piece of plain help text in a pop-up frame, with colours and font decoded from
 * Windows-style values. popUp() removes the pop-up before it, builds and sizes the new one, and
 * moves it inside the screen's free area. A guarded pointer remembers it and turns null once the
 * widget is gone, whether by a click or by closeCurrent().
 */
#include "platform/help/helppopup.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QPointer<HelpPopup> g_popup;

QColor fromWindowsColour(quint32 value)
{
    // Red is the lowest byte: 0x000000FF gives pure red.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

QFont fontOf(const QString &text)
{
    // Missing parts read as empty, so a short or empty text still gives a font. "Verdana, 9, ,
    // Bold" gives bold Verdana at 9 points; a size that is unreadable or outside 4 to 72 becomes
    // 10.
    const QStringList parts = text.split(u',');
    QFont font(parts.value(0).trimmed().isEmpty() ? QStringLiteral("Arial") : parts.value(0).trimmed());
    bool ok = false;
    const double size = parts.value(1).trimmed().toDouble(&ok);
    font.setPointSizeF(ok && size >= 4 && size <= 72 ? size : 10);
    const QString styles = parts.mid(3).join(u' ');
    font.setBold(styles.contains(QStringLiteral("Bold"), Qt::CaseInsensitive));
    font.setItalic(styles.contains(QStringLiteral("Italic"), Qt::CaseInsensitive));
    font.setUnderline(styles.contains(QStringLiteral("Underline"), Qt::CaseInsensitive));
    return font;
}
} // namespace

HelpPopup::HelpPopup(QWidget *parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("HelpPopup"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::Box);
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    lblText->setTextFormat(Qt::PlainText);
    lblText->setMaximumWidth(420);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(lblText);
}

HelpPopup *HelpPopup::popUp(const QString &text, const QPoint &at, quint32 foreground,
                            quint32 background, const QString &font)
{
    closeCurrent();
    auto *popup = new HelpPopup;
    popup->lblText->setText(text);
    popup->lblText->setFont(fontOf(font));
    // The same colour for text and ground (both 0 by default) would hide the text.
    const QColor fg = foreground == background ? QColor(Qt::black) : fromWindowsColour(foreground);
    const QColor bg = foreground == background ? QColor(255, 255, 225) : fromWindowsColour(background);
    QPalette palette = popup->palette();
    palette.setColor(QPalette::Window, bg);
    palette.setColor(QPalette::WindowText, fg);
    popup->setPalette(palette);
    popup->setAutoFillBackground(true);
    // The size must be settled before the placing below uses it.
    popup->adjustSize();
    QPoint place = at;
    if (const QScreen *screen = QGuiApplication::screenAt(at)) {
        const QRect area = screen->availableGeometry();
        // On an area from 0 to 1919, a pop-up 400 wide asked for at 1800 moves to 1519. The inner
        // qMax keeps the upper bound from falling below the lower one when the pop-up is wider
        // than the area.
        place.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - popup->width())));
        place.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - popup->height())));
    }
    popup->move(place);
    popup->show();
    g_popup = popup;
    return popup;
}

HelpPopup *HelpPopup::current()
{
    return g_popup;
}

void HelpPopup::closeCurrent()
{
    if (g_popup) delete g_popup;
}

QString HelpPopup::text() const
{
    return lblText->text();
}
