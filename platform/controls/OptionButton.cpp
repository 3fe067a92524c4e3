#include "platform/controls/OptionButton.h"

#include <QKeyEvent>

OptionButton::OptionButton(QWidget *parent, const QString &caption)
    : QRadioButton(caption, parent), Control(this)
{
    // A back colour lies behind the caption, in the window's role; Qt's
    // buttons would fill with the button face colour instead.
    setBackgroundRole(QPalette::Window);
    // Click runs when the option becomes selected, by the user or by code;
    // selecting it again raises nothing.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}

void OptionButton::setValue(bool value)
{
    if (!value) {
        // Qt keeps one exclusive button checked; clearing it needs exclusivity off.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
        return;
    }
    setChecked(true);
}

// The whole box takes the click, not only the circle and its caption.
bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void OptionButton::keyPressEvent(QKeyEvent *event)
{
    std::unique_ptr<QKeyEvent> replaced;
    if (keyPressed(event, replaced))
        QRadioButton::keyPressEvent(replaced ? replaced.get() : event);
}

void OptionButton::keyReleaseEvent(QKeyEvent *event)
{
    QRadioButton::keyReleaseEvent(event);
    keyReleased(event);
}
