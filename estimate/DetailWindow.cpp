#include "estimate/DetailWindow.h"

#include "app/basErrorHandler.h"
#include "app/cInifile.h"
#include "app/globals.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/screen.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

#include <QMouseEvent>
#include <QWindow>

DetailWindow::DetailWindow(const QString &section, double loadHeightFactor, int bottomMargin)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_section(section),
      m_loadHeightFactor(loadHeightFactor), m_bottomMargin(bottomMargin)
{
}

DetailWindow::~DetailWindow()
{
    if (!m_settingsRead)
        return;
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
        setParent(owner, windowFlags());
        move(at);
    }
    show();
    raise();
}

QString DetailWindow::settingsFile() const
{
    return gMyPath + QStringLiteral("/Appsettings.ini");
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
    auto read = [&](const char *key) {
        ini.setKey(QLatin1String(key));
        ini.setDefault(QStringLiteral("1000"));
        const QString text = ini.value();
        return IsNumeric(text) ? CDbl(text) : 1000.0;
    };
    double top = read("Top");
    double left = read("Left");
    m_settingsRead = true;
    const double width = WidthTwips();
    const double height = HeightTwips();
    if (left > screen.width() - width / 2)
        left = screen.width() - width / 2;
    if (top > screen.height() - height * m_loadHeightFactor)
        top = screen.height() - height * m_loadHeightFactor;
    move(Screen::toPixels(int(left)), Screen::toPixels(int(top)));
}

void DetailWindow::FormUnloadSettings()
{
    cInifile ini;
    ini.setPath(settingsFile());
    ini.setSection(m_section);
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
        if ((me->buttons() & Qt::LeftButton) && windowHandle())
            windowHandle()->startSystemMove();
    } else if (event->type() == QEvent::FocusOut && watched == m_panel) {
        PullBack();
    }
    return QWidget::eventFilter(watched, event);
}
