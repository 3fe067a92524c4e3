#include "platform/controls/OptionButton.h"

#include <QKeyEvent>

OptionButton::OptionButton(QWidget *parent, const QString &caption)
    : QRadioButton(caption, parent), Control(this)
{
    connect(this, &QAbstractButton::clicked, this, &OptionButton::Click);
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
    emit Click();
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
