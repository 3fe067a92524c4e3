/*
 * Shows a short message in a panel inside a window, pauses, and hides the panel again. The panel's
 * parts are found by object name at each showing, so the names given when it is built must match
 * those looked up later. One record, shared by all windows, carries the panel's geometry from one
 * showing to the next and holds for one window name at a time.
 */
#include "ui/basFadeMessagePic.h"

#include "platform/runtime/AppError.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/controls/controls.h"
#include "ui/basGradientNew.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace basFadeMessagePic {

namespace {

QWidget *control(QWidget *window, const QString &name)
{
    // The search goes through all levels below the window, and the first match wins, so names
    // should be unique within the window.
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    Raise(730, QStringLiteral("Control '%1' not found").arg(name));
}

bool blank(const QPixmap &picture)
{
    if (picture.isNull())
        return true;
    // A pixmap can be non-null and still show nothing, so the alpha of its pixels decides; the
    // first pixel that isn't fully transparent ends the scan.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

// A desktop without an icon theme has no information icon: the notice draws
// the usual one, a white "i" on a blue disc.
QPixmap drawnInformationIcon(const QWidget *on, int size)
{
    const qreal ratio = on->devicePixelRatioF();
    // The size is in logical pixels: 24 at a ratio of 2 makes a 48 by 48 pixmap, still drawn on as
    // 24 by 24.
    QPixmap drawn(QSize(size, size) * ratio);
    drawn.setDevicePixelRatio(ratio);
    drawn.fill(Qt::transparent);
    QPainter p(&drawn);
    p.setRenderHint(QPainter::Antialiasing);
    // The shapes below are laid out on a 24-unit square, which this stretches to the size asked
    // for.
    p.scale(size / 24.0, size / 24.0);
    p.setPen(QPen(QColor(0, 60, 150), 1));
    p.setBrush(QColor(40, 110, 210));
    p.drawEllipse(QRectF(1.5, 1.5, 21, 21));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(10.2, 5, 3.6, 3.6));
    p.drawRect(QRectF(10.4, 10, 3.2, 9));
    return drawn;
}

// The information icon comes from the icon theme, whose first look-up scans
// the theme's folders: it is fetched when the notice is first shown, not when
// a window that may never show one is made (the price-per-square window is
// made hidden at start-up).
class IconOnFirstShow : public QObject {
public:
    // The icon is the parent, so the filter is destroyed with it if the label is never shown.
    explicit IconOnFirstShow(QLabel *icon) : QObject(icon) { icon->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *icon = static_cast<QLabel *>(watched);
            // The filter works once; it goes through deleteLater because it is still inside its
            // own event handler.
            icon->removeEventFilter(this);
            icon->setPixmap(InformationIcon(icon));
            deleteLater();
        }
        return false;
    }
};

void remember(QWidget *window, QWidget *panel)
{
    NoticeRecord &r = record();
    // The record's order is top, left, height, width, unlike place(), which takes left, top,
    // width, height. The final 1 marks the record as filled.
    r = {window->objectName(), Top(panel), Left(panel), Height(panel), Width(panel), 1};
}

} // namespace

QPixmap InformationIcon(const QWidget *on, int size)
{
    const QPixmap themed = on->style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(size, size);
    return blank(themed) ? drawnInformationIcon(on, size) : themed;
}

NoticeRecord &record()
{
    static NoticeRecord r;
    return r;
}

void ShowNoticePicture(QWidget *window, QWidget *panel, const QString &message, bool bottomRight)
{
    NoticeRecord &r = record();
    // Another window's geometry must not be applied here; clearing the flag makes this call record
    // its own.
    if (window->objectName() != r.windowName)
        r.remembered = 0;
    // The remembered size is restored first, since the placing below works from the panel's
    // current width and height.
    if (r.remembered > 0)
        place(panel, r.left, r.top, r.width, r.height);
    panel->raise();
    QWidget *strip = control(window, QStringLiteral("picTipBorder"));
    auto *label = qobject_cast<QLabel *>(control(window, QStringLiteral("lblMsg")));
    if (!label)
        Raise(438, QStringLiteral("Object doesn't support this property or method"));
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, QColor(36, 94, 220));
    strip->setPalette(pal);
    strip->setAutoFillBackground(true);
    // GradObj takes the flag by reference and resets it, so it needs a variable; true swaps the
    // scheme's two colours.
    bool flip = true;
    GradObj(panel, flip);
    // A panel built with a picture button for its icon shows the icon there.
    for (ClikpadButton *button : panel->findChildren<ClikpadButton *>())
        if (button->Picture().isNull() && button->text().isEmpty())
            button->setPicture(InformationIcon(button, 32));

    // The panel's own container is the client area it must stay inside
    // (a main window's menu bar lies above it).
    const QWidget *area = panel->parentWidget() ? panel->parentWidget() : window;
    // Twips, like the panel's own measures. In an area 8000 wide, a panel of 5235 goes to left
    // 2755 in the corner, or to 1383 in the middle.
    const int clientW = Width(area), clientH = Height(area);
    if (bottomRight) {
        // Recorded before the move here, but after it in the centred case; either way the position
        // is worked out afresh at each showing and only the size carries over.
        if (r.remembered == 0)
            remember(window, panel);
        place(panel, clientW - Width(panel) - 10, clientH - Height(panel) - 10, Width(panel),
              Height(panel));
        window->update();
    } else {
        place(panel, clientW / 2 - Width(panel) / 2, clientH / 2 - Height(panel) / 2,
              Width(panel), Height(panel));
        if (r.remembered == 0)
            remember(window, panel);
    }
    panel->show();
    if (auto *l = qobject_cast<Label *>(label))
        l->setCaption(message);
    else
        label->setText(message);
    // The label keeps its width and grows downward with the wrapped text.
    label->resize(label->width(), std::max(label->heightForWidth(label->width()), 1));
    panel->update();
    window->update();
    // The call returns only after the pause, and the panel is used again afterwards, so it must
    // outlive the wait.
    Clock::pause(2200);
    panel->hide();
}

QWidget *makeNoticePanel(QWidget *window, int left, int top, int width, int height,
                         int stripHeight, int labelLeft, int labelTop)
{
    // Qt's parent chain owns all that is built here: the window deletes the panel, and the panel
    // its children.
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("picBtmMsg"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    // Taken from the application's palette, so a background colour set on the window doesn't carry
    // into the panel.
    pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    panel->setPalette(pal);
    place(panel, left, top, width, height);

    auto *strip = new QWidget(panel);
    strip->setObjectName(QStringLiteral("picTipBorder"));
    strip->setAutoFillBackground(true);
    QPalette grey = strip->palette();
    // Grey is only the starting colour; ShowNoticePicture repaints the strip blue.
    grey.setColor(QPalette::Window, Qt::gray);
    strip->setPalette(grey);
    place(strip, 0, 0, width, stripHeight);

    auto *icon = new QLabel(panel);
    new IconOnFirstShow(icon);
    place(icon, 120, stripHeight + 90, 360, 360);
    auto *title = new QLabel(QStringLiteral("Information"), panel);
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(8.25);
    bold.setBold(true);
    title->setFont(bold);
    place(title, 600, stripHeight + 150, 2000, 240);

    auto *label = new Label(panel);
    label->setObjectName(QStringLiteral("lblMsg"));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With the default sizes the label is 5235 - 600 - 120 = 4515 wide, and never under 300. The
    // height of 240 is a start that ShowNoticePicture adjusts to the text.
    place(label, labelLeft, labelTop, std::max(width - labelLeft - 120, 300), 240);
    // An explicit hide keeps the panel from appearing along with its window.
    panel->hide();
    return panel;
}

} // namespace basFadeMessagePic
