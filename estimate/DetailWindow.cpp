/*
 * Places a small frameless tool window: at the spot saved in an ini section, or else beside its
 * owner, and saves the spot again on destruction. The window needs its size before
 * FormStartSettings, which reads the saved place, and that call must precede Show, which picks a
 * place only when none was saved. m_autoPlaced then tells growTo whether it may pick a new one.
 * Positions live in pixels and are converted to twips for the ini file and the bounds checks.
 */
#include "estimate/DetailWindow.h"

#include "app/mBasVistaPaths.h"
#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "platform/files/ProfileTransaction.h"
#include "app/globals.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/WindowFrame.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "ui/basCenterForm.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

DetailWindow::DetailWindow(const QString &section, double loadHeightFactor, int bottomMargin)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_section(section),
      m_loadHeightFactor(loadHeightFactor), m_bottomMargin(bottomMargin)
{
}

DetailWindow::~DetailWindow()
{
    // A window never shown keeps no place: the default is not the user's.
    if (!m_settingsRead || !m_shown)
        return;
    // An exception leaving a destructor would end the program, so an AppError from the write is
    // logged here.
    try {
        FormUnloadSettings();
    } catch (const AppError &e) {
        LogError(e.number(), e.description(), QStringLiteral(" Sub FormUnloadSettings"), 0);
    }
}

void DetailWindow::Show(QWidget *owner)
{
    if (owner && parentWidget() != owner) {
        const QPoint at = pos();
        // Comes before placeBeside, which finds the other windows through the parent. Passing
        // windowFlags() keeps the window frameless; setParent also hides it and resets its
        // position, hence move() and the later show().
        setParent(owner, windowFlags());
        move(at);
    }
    if (!m_placeSaved && !m_shown)
        placeBeside(owner);
    m_shown = true;
    show();
    raise();
}

namespace {

// Where the owner's menu bar ends on the screen: nothing may open over it.
int belowMenuBar(QWidget *owner)
{
    if (auto *main = qobject_cast<QMainWindow *>(owner); main && main->menuBar())
        return main->menuBar()->mapToGlobal(QPoint(0, main->menuBar()->height())).y();
    return owner->geometry().top();
}

} // namespace

QList<QRect> DetailWindow::othersShown() const
{
    QList<QRect> shown;
    if (QWidget *owner = parentWidget())
        for (DetailWindow *w : owner->findChildren<DetailWindow *>(Qt::FindDirectChildrenOnly))
            if (w != this && w->isVisible())
                shown << w->frameGeometry();
    return shown;
}

void DetailWindow::growTo(int widthPixels, int heightPixels)
{
    resize(widthPixels, heightPixels);
    if (!isVisible())
        return;
    // After a drag, or at a restored place, the window is not placed beside the owner again.
    if (!m_autoPlaced || !parentWidget()) {
        KeepOnWorkArea(this);
        return;
    }
    const QRect r = frameGeometry();
    const QList<QRect> others = othersShown();
    const bool clash = std::any_of(others.begin(), others.end(), [&r](const QRect &o) { return o.intersects(r); });
    if (clash || !Screen::toPixels(Screen::workAreaTwips()).contains(r))
        placeBeside(parentWidget());
}

// Right of the owner, left of it or below it where the screen has room;
// otherwise over the owner's foot. Shown detail windows are stepped around.
void DetailWindow::placeBeside(QWidget *owner)
{
    if (!owner)
        return;
    m_autoPlaced = true;
    const QRect work = Screen::toPixels(Screen::workAreaTwips());
    const QRect frame = owner->frameGeometry();
    const int top = belowMenuBar(owner);
    const QList<QRect> taken = othersShown();
    auto clash = [&taken](const QRect &r) -> const QRect * {
        for (const QRect &t : taken)
            if (t.intersects(r))
                return &t;
        return nullptr;
    };
    // Steps down past the windows it meets; true when it ends on the screen.
    auto settle = [&](QRect r) {
        // Each pass puts r just below the window it met (bottom 299 gives top 300), so r only
        // moves down and the loop ends.
        while (const QRect *t = clash(r))
            r.moveTop(t->bottom() + 1);
        if (!work.contains(r))
            return false;
        move(r.topLeft());
        return true;
    };
    const QSize size = frameGeometry().size();
    // QRect::right() is left + width - 1, hence the + 1. For a frame from x 100 to 899 and a
    // window 200 wide, the tries start at x 900, then -100, which fails on a work area starting at
    // 0, then 100.
    const QPoint outside[] = {{frame.right() + 1, frame.top()}, {frame.left() - size.width(), frame.top()},
                              {frame.left(), frame.bottom() + 1}};
    for (const QPoint &at : outside)
        if (settle(QRect(at, size)))
            return;
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires,
    // when the window is wider than the work area. Vertically, a foot at 899 and a height of 300
    // give top 600.
    QRect r(QPoint(std::clamp(frame.right() - size.width(), work.left(), std::max(work.left(), work.right() - size.width())),
                   std::min(frame.bottom(), work.bottom()) - size.height() + 1),
            size);
    while (const QRect *t = clash(r))
        r.moveBottom(t->top() - 1);
    // Applied after stepping up, so on a crowded screen clearing the menu bar outranks clearing
    // the other detail windows.
    r.moveTop(std::max(r.top(), top));
    WindowFrame::placeInside(this, r.topLeft(), work);
}

QString DetailWindow::settingsFile() const
{
    return DataFile(QStringLiteral("Appsettings.ini"));
}

int DetailWindow::LeftTwips() const { return Screen::toTwips(pos().x()); }
int DetailWindow::TopTwips() const { return Screen::toTwips(pos().y()); }
void DetailWindow::setLeftTwips(int twips) { move(Screen::toPixels(twips), pos().y()); }
void DetailWindow::setTopTwips(int twips) { move(pos().x(), Screen::toPixels(twips)); }
int DetailWindow::WidthTwips() const { return Screen::toTwips(width()); }
int DetailWindow::HeightTwips() const { return Screen::toTwips(height()); }

void DetailWindow::FormStartSettings()
{
    const QRect screen = Screen::screenTwips();
    cInifile ini;
    ini.setPath(settingsFile());
    ini.setSection(m_section);
    // A saved place that is no number opens the window at the default place.
    int saved = 0;
    auto read = [&](const char *key) {
        ini.setKey(QLatin1String(key));
        ini.setDefault(QString());
        const QString text = ini.value();
        if (!IsNumeric(text))
            return 1000.0;
        ++saved;
        return CDbl(text);
    };
    double top = read("Top");
    double left = read("Left");
    // Both values must be numeric: with only one, the other falls back to 1000 twips and Show
    // places the window beside its owner.
    m_placeSaved = saved == 2;
    m_settingsRead = true;
    const double width = WidthTwips();
    const double height = HeightTwips();
    // On a screen 28800 twips wide, a window 6000 wide stops at left 25800, half of it visible.
    // For the top, the factor sets how much of the height must stay visible.
    if (left > screen.width() - width / 2)
        left = screen.width() - width / 2;
    if (top > screen.height() - height * m_loadHeightFactor)
        top = screen.height() - height * m_loadHeightFactor;
    // A place saved off the work area (above the screen, under a panel, on
    // a larger screen) opens as near it as keeps the window whole on it.
    PlaceForm(this, QPoint(Screen::toPixels(int(left)), Screen::toPixels(int(top))));
}

void DetailWindow::FormUnloadSettings()
{
    cInifile ini;
    ini.setPath(settingsFile());
    ini.setSection(m_section);
    ProfileTransaction batch(ini.Path());
    ini.setKey(QStringLiteral("Top"));
    ini.setValue(QString::number(TopTwips()));
    ini.setKey(QStringLiteral("Left"));
    ini.setValue(QString::number(LeftTwips()));
}

void DetailWindow::PullBack()
{
    const QRect screen = Screen::screenTwips();
    const int width = WidthTwips();
    const int height = HeightTwips();
    if (LeftTwips() + width / 2 > screen.width())
        setLeftTwips(screen.width() - width / 2);
    if (LeftTwips() < -(width / 2))
        setLeftTwips(-(width / 2));
    if (TopTwips() + height > screen.height() - m_bottomMargin)
        setTopTwips(screen.height() - height - 600);
    // Tested last, so the top edge wins when the window is taller than the screen.
    if (TopTwips() < -300)
        setTopTwips(-200);
}

void DetailWindow::dragFrom(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool DetailWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        auto *me = static_cast<QMouseEvent *>(event);
        // The system moves the window (X11; Wayland places windows itself).
        if ((me->buttons() & Qt::LeftButton) && windowHandle()) {
            // A drag makes the place the user's own, so growTo stops choosing one.
            m_autoPlaced = false;
            windowHandle()->startSystemMove();
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_panel) {
        // Arrives only if the panel itself was passed to dragFrom, which installs this filter.
        PullBack();
    }
    return QWidget::eventFilter(watched, event);
}
