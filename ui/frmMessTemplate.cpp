/*
 * Asks whether an item should be renamed from gOldName to gNewName, created as a new one, or left
 * alone. The constructor picks the wording from mCalledFrom and builds the text from the two
 * names, so all three must be set before ShowModal is called. Buttons and Ctrl keys both go
 * through answer(), which puts a word in gResponse and closes the box. Response() then gives the
 * caller that word, or nothing if no choice was made.
 */
#include "ui/frmMessTemplate.h"

#include "platform/runtime/NestedWait.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/forms.h"
#include "platform/system/msgbox.h"
#include "platform/controls/keys.h"
#include "ui/ScriptedPrompts.h"
#include "ui/basGradientNew.h"

#include <QKeyEvent>
#include <algorithm>
#include <QPainter>
#include <QStyle>

namespace {

ClikpadButton *makeButton(QWidget *parent, const QString &name, const QString &caption,
                          const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(name);
    b->setTipTitle(QStringLiteral("Information"));
    b->setTipStyle(1);   // balloon
    b->setToolTipText(tip);
    return b;
}

} // namespace

frmMessTemplate::frmMessTemplate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMessTemplate"));
    keepBoxOnScreen(this);
    setWindowTitle(QStringLiteral("  Action Confirmation"));
    setKeyPreview(true);
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(8.25);
    setFont(arial);
    setFixedSize(twipsToPixels(7635), twipsToPixels(3360));

    lblTItle = new Label(this);
    lblTItle->setObjectName(QStringLiteral("lblTItle"));
    QFont title = arial;
    title.setPointSizeF(14.25);
    title.setBold(true);
    lblTItle->setFont(title);
    lblTItle->setStyleSheet(QStringLiteral("color: blue"));
    place(lblTItle, 2250, 270, 0, 0);
    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    place(Label1, 420, 810, 0, 0);
    // Never shown: paintEvent uses its left edge as the place for the question icon.
    Label2 = new Label(this, QStringLiteral("L"));
    Label2->setObjectName(QStringLiteral("Label2"));
    place(Label2, 5040, 1800, 0, 0);
    Label2->adjustSize();
    Label2->hide();

    cmdNew = makeButton(this, QStringLiteral("cmdNew"), QStringLiteral("&New "),
                        QStringLiteral("Create a new template"));
    place(cmdNew, 270, 2820, 1695, 465);
    cmdRename = makeButton(this, QStringLiteral("cmdRename"), QStringLiteral("&Rename"),
                           QStringLiteral("Re-name this template"));
    place(cmdRename, 3060, 2820, 1635, 465);
    cmdCancel = makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                           QStringLiteral("Go Back"));
    place(cmdCancel, 5640, 2820, 1635, 465);
    // The words stored are not the button captions: New answers "No" and Rename answers "Yes".
    // Callers of Response() must test for these.
    connect(cmdNew, &ClikpadButton::Click, this, [this] { answer(QStringLiteral("No")); });
    connect(cmdRename, &ClikpadButton::Click, this, [this] { answer(QStringLiteral("Yes")); });
    connect(cmdCancel, &ClikpadButton::Click, this, [this] { answer(QStringLiteral("Cancel")); });

    // Form_Load
    gResponse.clear();
    // Any value but the two named ones, the empty text included, gets the roof description
    // wording. The buttons must exist by now, because each of these calls ends in fitMessage,
    // which moves them.
    if (mCalledFrom == QLatin1String("Not Templates"))
        LoadNewDisplayMessage();
    else if (mCalledFrom != QLatin1String("frmRichText"))
        LoadDisplayMessage();
    else
        LoadNewParagrphMessage();
    if (!gColorScheme.isEmpty()) {
        bool flip = false;
        GradObj(this, flip);
    }
    // Comes last because fitMessage may have made the window taller.
    centerOnScreen(this);
}

void frmMessTemplate::showMessage(const QString &firstItem, const QString &secondItem)
{
    const QString crlf = QStringLiteral("\r\n");
    lblTItle->setCaption(QStringLiteral("Confirm Action"));
    lblTItle->adjustSize();
    // With the names A and B and the first item "1.)  Rename from ", the first choice reads "1.)
    // Rename from A to B, Select (Rename)".
    Label1->setCaption(QStringLiteral("Do you want to:") + crlf + crlf + firstItem + gOldName
                       + QStringLiteral(" to ") + gNewName + QStringLiteral(", Select (Rename)")
                       + crlf + crlf + secondItem + gNewName + QStringLiteral(", Select (New)")
                       + crlf + crlf
                       + QStringLiteral("3.) Abort the current operation, select (Cancel)"));
    fitMessage();
}

void frmMessTemplate::fitMessage()
{
    // Long template names wrap within the window's width, and the window
    // grows downward to keep the whole message above its buttons.
    const int width = this->width() - 2 * Label1->x();
    // Wrapping goes on before the height is asked for, so that the height allows for the wrapped
    // lines.
    Label1->setWordWrap(true);
    Label1->resize(width, Label1->heightForWidth(width));
    const int designTop = twipsToPixels(2820);
    // The buttons never rise above their design place. At 15 twips to the pixel that is 188; a
    // label at 54 with a height of 150 needs 54 + 150 + 10 = 214, so the buttons move down 26
    // pixels and the window grows from 224 to 250. Working from the design values keeps repeated
    // calls from adding up.
    const int top = std::max(designTop, Label1->y() + Label1->height() + twipsToPixels(150));
    for (ClikpadButton *b : {cmdNew, cmdRename, cmdCancel})
        b->move(b->x(), top);
    setFixedSize(twipsToPixels(7635), twipsToPixels(3360) + top - designTop);
}

void frmMessTemplate::LoadDisplayMessage()
{
    showMessage(QStringLiteral("1.)  Rename from "),
                QStringLiteral("2.) Create a new roof description, Named: "));
}

void frmMessTemplate::LoadNewDisplayMessage()
{
    showMessage(QStringLiteral("1.)  Rename from "),
                QStringLiteral("2.) Create a new Price List Description, Named: "));
}

void frmMessTemplate::LoadNewParagrphMessage()
{
    showMessage(QStringLiteral("1.)  Rename "), QStringLiteral("2.) Create a Paragraph, Named: "));
}

void frmMessTemplate::ShowModal()
{
    if (ScriptedPrompts *s = ScriptedPrompts::current()) {
        // Cleared first, so a script with no answer leaves no reply from an earlier question.
        gResponse.clear();
        if (auto answer = s->take(QStringLiteral("frmMessTemplate"), gNewName, gOldName))
            gResponse = answer->toString();
        return;
    }
    // The constructor is what clears gResponse and reads the names, so a form left from before
    // would show old text and could leave an old reply standing.
    if (QWidget *old = Forms::find(QStringLiteral("frmMessTemplate")))
        Forms::unload(old);
    const QPointer<frmMessTemplate> form = Forms::get<frmMessTemplate>();
    {
        // A box of its own: windows closed meanwhile go once this has returned.
        const NestedWait wait;
        form->exec();
    }
    Forms::unload(form);
}

// Gives a value only for the three exact words answer() is called with. An empty gResponse, as
// after the close box, gives nullopt, so a caller can tell that from a pressed Cancel button.
std::optional<QString> frmMessTemplate::Response()
{
    if (gResponse == QLatin1String("Yes") || gResponse == QLatin1String("No")
        || gResponse == QLatin1String("Cancel"))
        return gResponse;
    return std::nullopt;
}

void frmMessTemplate::answer(const QString &response)
{
    gResponse = response;
    // Used for Cancel too, so the dialog's own result code does not tell the choices apart;
    // gResponse does.
    accept();
}

// Sets KeyCode to 0 for a key it has used, which tells keyPressEvent to stop there. Ctrl must be
// the only modifier, so Ctrl+Shift+R does nothing here.
void frmMessTemplate::Form_KeyDown(int &KeyCode, int Shift)
{
    if (Shift != keys::CtrlMask)
        return;
    switch (KeyCode) {
    case 'R': KeyCode = 0; answer(QStringLiteral("Yes")); break;
    case 'N': KeyCode = 0; answer(QStringLiteral("No")); break;
    case 'C':
    case 'X': KeyCode = 0; answer(QStringLiteral("Cancel")); break;
    default: break;
    }
}

void frmMessTemplate::keyPressEvent(QKeyEvent *event)
{
    // Keys reaching the window itself (no control focused); Esc does not close it.
    int code = keys::keyCode(event);
    Form_KeyDown(code, keys::shiftMask(event->modifiers()));
    // QDialog would reject the dialog on Esc, so the event has to be accepted before it gets
    // there.
    if (code == 0 || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmMessTemplate::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter p(this);
    const QIcon icon = style()->standardIcon(QStyle::SP_MessageBoxQuestion);
    // The left edge follows Label2 and is converted from twips, while the top is a plain 32
    // pixels.
    p.drawPixmap(twipsToPixels(Left(Label2)), 32, icon.pixmap(32, 32));
}
