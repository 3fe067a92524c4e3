/*
 * Extends Qt's push button with mouse and key events, a tip that is either a balloon or Qt's own,
 * and arrays of buttons modelled on element 0. The tip setters store their part and call
 * refreshTip, which updates or drops the balloon; event makes it when the pointer arrives.
 * Presses, moves and releases go through raiseMouse before Qt handles them. Clicks by mouse, key
 * or access key all end in Qt's clicked signal, and so in Click.
 */
#include "platform/controls/ClikpadButton.h"

#include "platform/runtime/AppError.h"
#include "platform/controls/BalloonTip.h"
#include "platform/controls/keys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

ClikpadButton::ClikpadButton(QWidget *parent, const QString &caption)
    : QPushButton(caption, parent), Control(this)
{
    // Qt's button then ignores Enter unless it is the default button, so keyPressEvent clicks on
    // that key itself.
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, &ClikpadButton::Click);
}

void ClikpadButton::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    setIcon(QIcon(picture));
    // The size is in device-independent pixels: a 64 by 64 picture with a pixel ratio of 2 shows
    // at 32 by 32. A null picture leaves the icon size as it was.
    if (!picture.isNull())
        setIconSize(picture.deviceIndependentSize().toSize());
}

ClikpadButton::~ClikpadButton()
{
    delete m_balloon; // a tip window of its own, not a child
}

void ClikpadButton::setToolTipText(const QString &text)
{
    if (text == m_tipText)
        return;
    m_tipText = text;
    refreshTip();
}

void ClikpadButton::setTipTitle(const QString &title)
{
    m_tipTitle = title;
    refreshTip();
}

void ClikpadButton::setTipStyle(int style)
{
    m_tipStyle = style;
    refreshTip();
}

bool ClikpadButton::wantsBalloon() const
{
    return m_tipStyle == 1 && !m_tipText.isEmpty();
}

// Gives null while the style is not 1 or the text is empty, so a caller has to test the result.
BalloonTip *ClikpadButton::balloonTip() const
{
    if (!m_balloon && wantsBalloon()) {
        m_balloon = new BalloonTip(const_cast<ClikpadButton *>(this), true, false);
        m_balloon->setText(m_tipText);
        m_balloon->setTitle(m_tipTitle.isEmpty() ? 0 : 1, m_tipTitle);
    }
    return m_balloon;
}

// The balloon, a window of its own, is made when the pointer first comes
// over the button: a window's buttons are many, and few are ever pointed at.
void ClikpadButton::refreshTip()
{
    if (wantsBalloon()) {
        if (m_balloon) {
            m_balloon->setText(m_tipText);
            m_balloon->setTitle(m_tipTitle.isEmpty() ? 0 : 1, m_tipTitle);
        }
        setToolTip(QString());
        return;
    }
    // The QPointer turns null with the delete, so balloonTip can make a new balloon later.
    delete m_balloon;
    setToolTip(m_tipText);
    // A plain tip on view while the pointer is over this button is replaced at once; an empty text
    // hides it.
    if (QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), m_tipText, this);
}

void ClikpadButton::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    // Pointer and icon may be set in either order, so both setters apply the pair.
    setPointerShape(this, pointer, m_mouseIcon);
}

void ClikpadButton::setMouseIcon(const QCursor &icon)
{
    m_mouseIcon = icon;
    setPointerShape(this, m_mousePointer, m_mouseIcon);
}

int ClikpadButton::BackColor() const
{
    return fromQColor(palette().color(QPalette::Button));
}

void ClikpadButton::setBackColor(int color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Button, toQColor(color));
    setPalette(pal);
}

int ClikpadButton::ForeColor() const
{
    return fromQColor(palette().color(QPalette::ButtonText));
}

void ClikpadButton::setForeColor(int color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::ButtonText, toQColor(color));
    setPalette(pal);
}

ClikpadButton *ClikpadButton::Load(QList<ClikpadButton *> &array, int index)
{
    if (array.isEmpty() || index < 0)
        Raise(ErrNo::InvalidPropertyArrayIndex);
    // A null slot counts as free, so indexes may be loaded out of order. With one element, loading
    // 3 leaves slots 1 and 2 null, and loading 2 still works later.
    if (index < array.size() && array[index])
        Raise(360, QStringLiteral("Object already loaded"));
    ClikpadButton *design = array[0];
    auto *b = new ClikpadButton(design->parentWidget(), design->Caption());
    b->setHidden(true);
    b->m_index = index;
    design->m_index = 0;
    // "cmdKey(0)" gives "cmdKey", and index 3 then makes "cmdKey(3)"; a name without a bracket is
    // kept whole.
    const QString base = design->objectName().section(QLatin1Char('('), 0, 0);
    b->setObjectName(QStringLiteral("%1(%2)").arg(base).arg(index));
    b->setPicture(design->m_picture);
    b->setPalette(design->palette());
    b->setFont(design->font());
    b->m_tipTitle = design->m_tipTitle;
    b->m_tipStyle = design->m_tipStyle;
    b->m_mouseIcon = design->m_mouseIcon;
    b->setMousePointer(design->m_mousePointer);
    b->setEnabled(design->isEnabled());
    b->setCausesValidation(design->CausesValidation());
    b->resize(design->size());
    while (array.size() <= index)
        array.append(nullptr);
    array[index] = b;
    return b;
}

// The access key clicks at once (Qt would animate the click on a timer);
// it takes the focus first, as a click does.
bool ClikpadButton::event(QEvent *event)
{
    // The balloon watches the button from then on; the event that made it
    // is handed to it once.
    if ((event->type() == QEvent::Enter || event->type() == QEvent::ToolTip) && !m_balloon && wantsBalloon()) {
        QObject *balloon = balloonTip();
        if (balloon->eventFilter(this, event))
            return true;
    }
    if (event->type() == QEvent::Shortcut) {
        if (isEnabled() && isVisible()) {
            setFocus(Qt::ShortcutFocusReason);
            // If the focus does not stay here after setFocus, no click follows. The event counts
            // as handled either way, also for a disabled button, which keeps Qt's animated click
            // from running.
            if (hasFocus())
                click();
        }
        return true;
    }
    return QPushButton::event(event);
}

void ClikpadButton::raiseMouse(void (ClikpadButton::*signal)(int, int, int, int), QMouseEvent *event)
{
    // A move has no button of its own, so those held are reported: left and right together give 1
    // + 2 = 3. A press or release reports just the button that changed.
    const Qt::MouseButtons b = signal == &ClikpadButton::MouseMove ? event->buttons() : event->button();
    const int buttons = (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0)
        | (b & Qt::MiddleButton ? 4 : 0);
    const QPoint pos = event->position().toPoint();
    emit(this->*signal)(buttons, keys::shiftMask(event->modifiers()),
                        pixelsToTwips(pos.x()), pixelsToTwips(pos.y()));
}

void ClikpadButton::mousePressEvent(QMouseEvent *event)
{
    raiseMouse(&ClikpadButton::MouseDown, event);
    QPushButton::mousePressEvent(event);
}

void ClikpadButton::mouseMoveEvent(QMouseEvent *event)
{
    raiseMouse(&ClikpadButton::MouseMove, event);
    QPushButton::mouseMoveEvent(event);
}

// MouseUp comes before the Click that the release raises.
void ClikpadButton::mouseReleaseEvent(QMouseEvent *event)
{
    raiseMouse(&ClikpadButton::MouseUp, event);
    QPushButton::mouseReleaseEvent(event);
}

// The second press of a double click raises DblClick, not another click.
void ClikpadButton::mouseDoubleClickEvent(QMouseEvent *)
{
    // QPushButton is not told of this press, so the release after it raises MouseUp but no Click.
    emit DblClick();
}

void ClikpadButton::keyPressEvent(QKeyEvent *event)
{
    std::unique_ptr<QKeyEvent> replaced;
    if (!keyPressed(event, replaced))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void ClikpadButton::keyReleaseEvent(QKeyEvent *event)
{
    QPushButton::keyReleaseEvent(event);
    keyReleased(event);
}
