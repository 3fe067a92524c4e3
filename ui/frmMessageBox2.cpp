/*
 * Shows gStatusMessageText in a window that is not modal, first as a progress notice and later as
 * a final message with an OK button. Reload and FinalMessage both wrap the text through fitLabel,
 * size the window around it and keep it on the work area. They process events on the way, so other
 * code can run before they return. OK and Ctrl+C both end in unloadLater. TranslucentForm and
 * DoFade work on whatever window they are given.
 */
#include "ui/frmMessageBox2.h"

#include "platform/runtime/NestedWait.h"
#include "ui/basCenterForm.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/runtime/clock.h"
#include "platform/controls/controls.h"
#include "ui/basGradientNew.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>

namespace {

// Draws the picture in code on a transparent ground: a filled triangle as wide as the pixmap, with
// the text painted over it.
QPixmap logo()
{
    QPixmap pm(twipsToPixels(1575), twipsToPixels(810));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(160, 40, 30));
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygon({{0, pm.height()}, {pm.width() / 2, 4}, {pm.width(), pm.height()}}));
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect().adjusted(0, 20, 0, 0), Qt::AlignCenter, QStringLiteral("Tegwell"));
    return pm;
}

} // namespace

// A fixed single border with a caption alone (its size is set, never
// dragged): the user closes it by OK.
frmMessageBox2::frmMessageBox2(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMessageBox2"));
    setWindowTitle(QStringLiteral("Process finished"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    // The window itself can take the focus, which the Ctrl+C test in keyPressEvent relies on. The
    // picture button is set to refuse it for the same reason.
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(twipsToPixels(DesignWidth), twipsToPixels(DesignHeight));
    CenterForm(this);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logo());
    place(Image1, 480, 360, 1575, 810);
    cmdGetCustomer = new ClikpadButton(this);
    cmdGetCustomer->setObjectName(QStringLiteral("cmdGetCustomer"));
    cmdGetCustomer->setPicture(
        style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    cmdGetCustomer->setFocusPolicy(Qt::NoFocus);
    place(cmdGetCustomer, 6000, 300, 945, 645);
    lblMessage = new Label(this, QStringLiteral("File Saved"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    QFont big = arial;
    big.setPointSizeF(9.75);
    lblMessage->setFont(big);
    lblMessage->setStyleSheet(QStringLiteral("color: black"));
    lblMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(lblMessage, 360, 1500, 0, 0);
    lblMessage->adjustSize();
    cmdOk = new ClikpadButton(this, QStringLiteral("&OK"));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    place(cmdOk, 2580, 2640, 1365, 435);
    // Stays hidden during the progress notice; FinalMessage shows it.
    cmdOk->hide();
    connect(cmdOk, &ClikpadButton::Click, this, &frmMessageBox2::unloadLater);
}

void frmMessageBox2::fitLabel()
{
    // Always from the normal width, so refits never widen the window further.
    lblMessage->setWordWrap(true);
    const int width = twipsToPixels(DesignWidth - 500);
    lblMessage->setCaption(gStatusMessageText);
    // The wrapped height follows from the fixed width, and at least 1 pixel is kept when no usable
    // height is reported.
    lblMessage->resize(width, std::max(lblMessage->heightForWidth(width), 1));
}

// The window becomes 7125 + 360 = 7485 twips wide, and as high as the label's top and height plus
// 800. A label 600 high gives 1500 + 600 + 800 = 2900.
void frmMessageBox2::MakeFormFitLabel()
{
    fitLabel();
    setFixedSize(twipsToPixels(DesignWidth + Left(lblMessage)),
                 twipsToPixels(Top(lblMessage) + Height(lblMessage) + 800));
    KeepOnWorkArea(this);
}

// The argument is not read. The window is sized and given its gradient before show, and the call
// returns only after the pause.
void frmMessageBox2::Reload(bool)
{
    // Events run while the notice settles: windows closed meanwhile go once
    // the code that showed it has returned.
    const NestedWait wait;
    setWindowTitle(QStringLiteral("Processing"));
    int onTop = 0;
    AlwaysOnTop(0, onTop);
    // Full opacity, in case an earlier fade left the window transparent.
    TranslucentForm(this, 255);
    MakeFormFitLabel();
    update();
    QCoreApplication::processEvents();
    bool flip = false;
    GradObj(this, flip);
    show();
    QCoreApplication::processEvents();
    Clock::pause(1700);
}

// The window is hidden while it changes and shown again at its new size. The margin below the text
// is 1200 twips instead of 800, which leaves room for the button.
void frmMessageBox2::FinalMessage()
{
    const NestedWait wait;
    int onTop = 0;
    AlwaysOnTop(0, onTop);
    QCoreApplication::processEvents();
    setWindowTitle(QStringLiteral("Process finished"));
    hide();
    cmdOk->show();
    fitLabel();
    QCoreApplication::processEvents();
    setFixedSize(twipsToPixels(DesignWidth + Left(lblMessage)),
                 twipsToPixels(Top(lblMessage) + Height(lblMessage) + 1200));
    KeepOnWorkArea(this);
    // Must follow setFixedSize, because the button is centred from the window's new width and set
    // 100 twips above its new bottom edge.
    place(cmdOk, Width(this) / 2 - Width(cmdOk) / 2, Height(this) - Height(cmdOk) - 100,
          Width(cmdOk), Height(cmdOk));
    show();
}

void frmMessageBox2::TranslucentForm(QWidget *window, int TranslucenceLevel)
{
    // Levels outside 0 to 255 are clamped, so 300 counts as 255 and gives opacity 1.0, while 145
    // gives about 0.57.
    window->setWindowOpacity(std::clamp(TranslucenceLevel, 0, 255) / 255.0);
}

// Fades out whatever the flag says, in 30 steps from 145 down to 0. The window ends fully
// transparent but is neither hidden nor closed.
void frmMessageBox2::DoFade(QWidget *window, bool)
{
    const NestedWait wait;
    // Events are processed between the steps; a disabled window takes no clicks or keys from them.
    window->setEnabled(false);
    for (int level = 145; level >= 0; level -= 5) {
        TranslucentForm(window, level);
        Clock::pause(80);
        QCoreApplication::processEvents();
    }
    window->setEnabled(true);
}

void frmMessageBox2::AlwaysOnTop(int, int &OnTop)
{
    // Qt hides a visible window when its flags change, so it is shown again afterwards. With the
    // flag already set nothing is touched.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) {
        const bool visible = isVisible();
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (visible)
            show();
    }
    OnTop = 1;
}

// Ctrl+C does the same as OK, even while the button is hidden. The modifiers must match exactly,
// so Ctrl+Shift+C goes to the base class.
void frmMessageBox2::keyPressEvent(QKeyEvent *event)
{
    // Only while the window itself, not one of its controls, has the focus.
    QWidget *focused = focusWidget();
    if (event->key() == Qt::Key_C && event->modifiers() == Qt::ControlModifier
        && (!focused || focused == this)) {
        unloadLater();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmMessageBox2::unloadLater()
{
    // Unloaded once the click that asked for it has been handled.
    hide();
    // Without its name the window is no longer found by name during the time before it is deleted.
    setObjectName(QString());
    deleteLater();
}
