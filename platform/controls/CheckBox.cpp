/*
 * Puts a check box's state in the values 0, 1 and 2 and can break its caption over several lines.
 * A user's click arrives through Qt's clicked signal and a change by code through setValue, and
 * both end in Click. With wrapping on, captionRect gives the caption's area to measuring and
 * painting alike.
 */
#include "platform/controls/CheckBox.h"

#include "platform/runtime/AppError.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

CheckBox::CheckBox(QWidget *parent, const QString &caption) : QCheckBox(caption, parent), Control(this)
{
    // A back colour lies behind the caption, in the window's role; Qt's
    // buttons would fill with the button face colour instead.
    setBackgroundRole(QPalette::Window);
    connect(this, &QAbstractButton::clicked, this, &CheckBox::Click);
}

void CheckBox::nextCheckState()
{
    // A user's click only ticks and unticks, also from grayed; only code grays.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void CheckBox::setWordWrap(bool on)
{
    m_wordWrap = on;
    // hasHeightForWidth answers with this flag, so a layout has to ask again.
    updateGeometry();
    update();
}

QRect CheckBox::captionRect(int width, int height) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(0, 0, width, height);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

int CheckBox::heightForWidth(int width) const
{
    const QRect room = captionRect(width, height());
    const QRect lines = fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                   Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    return std::max(lines.height() + 4, QCheckBox::sizeHint().height());
}

void CheckBox::paintEvent(QPaintEvent *event)
{
    if (!m_wordWrap) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // Without its text the style draws the box and no caption; the copy kept above is then drawn
    // wrapped.
    option.text.clear();
    p.drawControl(QStyle::CE_CheckBox, option);
    p.drawItemText(captionRect(width(), height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic,
                   option.palette, isEnabled(), caption, QPalette::WindowText);
}

bool CheckBox::hitButton(const QPoint &pos) const
{
    // Every line of a wrapped caption ticks the box.
    return m_wordWrap ? rect().contains(pos) : QCheckBox::hitButton(pos);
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
    // setCheckState does not raise clicked, so Click is emitted here.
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
    // Qt clicks when Space is released, so Click comes before keyReleased runs.
    QCheckBox::keyReleaseEvent(event);
    keyReleased(event);
}
