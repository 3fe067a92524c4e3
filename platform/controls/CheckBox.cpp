#include "platform/controls/CheckBox.h"

#include "platform/runtime/AppError.h"

#include <QKeyEvent>

CheckBox::CheckBox(QWidget *parent, const QString &caption) : QCheckBox(caption, parent), Control(this)
{
    connect(this, &QAbstractButton::clicked, this, &CheckBox::Click);
}

void CheckBox::nextCheckState()
{
    // A user's click only ticks and unticks, also from grayed; only code grays.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void CheckBox::setValue(int value)
{
    if (value < 0 || value > 2)
        Raise(ErrNo::InvalidPropertyValue);
    if (value == Value())
        return;
    if (value == 2)
        setTristate(true);
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    emit Click();
}

void CheckBox::keyPressEvent(QKeyEvent *event)
{
    std::unique_ptr<QKeyEvent> replaced;
    if (keyPressed(event, replaced))
        QCheckBox::keyPressEvent(replaced ? replaced.get() : event);
}

void CheckBox::keyReleaseEvent(QKeyEvent *event)
{
    QCheckBox::keyReleaseEvent(event);
    keyReleased(event);
}
