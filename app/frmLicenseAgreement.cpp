/*
 * Shows the license text and leads on to TEGDESK. The constructor builds the controls, makes the
 * window the event filter of the text box and ends with Form_Load, which fills them. Key presses
 * meant for the text pass through eventFilter first, while those that reach the window itself
 * arrive in keyPressEvent. Esc merely closes the window by either way; the button closes it and
 * then shows TEGDESK.
 */
#include "app/frmLicenseAgreement.h"

#include "app/App.h"
#include "app/basNewFileName.h"
#include "app/frmSplash.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/controls/screen.h"
#include "ui/basGradientNew.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {

// Keys that only move through the text.
bool movesOnly(const QKeyEvent *key)
{
    // Only the key code counts, not the modifiers held with it. Shift with an arrow key therefore
    // passes and can select text, while Ctrl+C is judged as the key C and gives false.
    switch (key->key()) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_PageUp: case Qt::Key_PageDown: case Qt::Key_Home: case Qt::Key_End:
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_Shift: case Qt::Key_Control:
    case Qt::Key_Alt:
        return true;
    default:
        return false;
    }
}

} // namespace

frmLicenseAgreement::frmLicenseAgreement(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("frmLicenseAgreement"));
    // The window destroys itself on closing, so it has to be created with new and not be used
    // after that.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(twipsToPixels(7890), twipsToPixels(7815));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8.25);
    setFont(f);
    setBackColor(this, Qt::white);
    centerOnScreen(this);

    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    place(Image3, 2025, 1935, 1140, 1950);
    Label1 = new Label(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold(QStringLiteral("Arial"));
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->move(twipsToPixels(360), twipsToPixels(180));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    QFont sans(QStringLiteral("MS Sans Serif"));
    sans.setPointSizeF(8.25);
    Text1->setFont(sans);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The key filter sees nothing but key presses. The context menu with its editing commands and
    // text dropped by mouse would go past it, so both are switched off here.
    Text1->setContextMenuPolicy(Qt::NoContextMenu);
    Text1->setAcceptDrops(false);
    // This is what brings the text box's events to eventFilter before the box handles them;
    // without it the box would take every key itself.
    Text1->installEventFilter(this);
    place(Text1, 300, 795, 7290, 6195);
    cmdAccept = new ClikpadButton(this, QStringLiteral("OK"));
    cmdAccept->setObjectName(QStringLiteral("cmdAccept"));
    cmdAccept->setCursor(Qt::PointingHandCursor);
    place(cmdAccept, 6390, 7290, 1275, 405);
    Clikpad1 = new ClikpadButton(this);
    Clikpad1->setObjectName(QStringLiteral("Clikpad1"));
    place(Clikpad1, 6840, 30, 975, 765);
    // The 12 and 10 are pixels, taken off after the conversion: at 15 twips to the pixel a button
    // of 65 by 51 gets a logo of 53 by 41.
    Clikpad1->setPicture(frmSplash::Logo(QSize(twipsToPixels(975) - 12, twipsToPixels(765) - 10)));
    connect(cmdAccept, &ClikpadButton::Click, this, &frmLicenseAgreement::cmdAccept_Click);
    // Comes after all controls exist, since it fills the label, the text box and the image.
    Form_Load();
}

void frmLicenseAgreement::Form_Load()
{
    Label1->setCaption(QStringLiteral("License Agreement\n Please read the following important information before continuing"));
    // The label was only given a position so far; its size follows from the caption and must be
    // set after it.
    Label1->adjustSize();
    // Each CRLF pair becomes a single line feed, so the blank line between two paragraphs arrives
    // as two line feeds.
    Text1->setPlainText(QString(AgreementText()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The picture may be missing: a null image leaves Image3 empty and the window opens all the
    // same.
    const QImage picture = LoadPictureFromResource(157, QStringLiteral("BITMAP"));
    if (!picture.isNull())
        Image3->setPixmap(QPixmap::fromImage(picture));
    setWindowTitle(App::Title());
    bool flip = false;
    GradObj(this, flip);
}

bool frmLicenseAgreement::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true stops the event here, false lets it go on to the text box. Page Down makes
    // movesOnly true, so the result is false and the text scrolls; the letter A gives true and
    // goes no further. Key releases are not held back.
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        // The cast is valid only because the event type has been tested as KeyPress just before.
        auto *key = static_cast<QKeyEvent *>(event);
        // The window sees every key first: Esc closes it from the text too.
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // Nothing typed reaches the agreement; moving through it still works.
        return !movesOnly(key);
    }
    return QWidget::eventFilter(watched, event);
}

void frmLicenseAgreement::resizeEvent(QResizeEvent *event)
{
    // Only the background follows the window's size; the controls keep the places given in the
    // constructor.
    QWidget::resizeEvent(event);
    // The gradient is one picture of the window's size: made anew for a new size.
    bool flip = false;
    GradObj(this, flip);
}

void frmLicenseAgreement::keyPressEvent(QKeyEvent *event)
{
    // Serves the window itself and children that pass the key up, such as when the focus is
    // outside the text. Esc pressed in the text box has already been consumed by eventFilter.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmLicenseAgreement::cmdAccept_Click()
{
    // Deletion on close is deferred to the event loop, so the handler may still run on after this
    // call. The next line needs no member of this window.
    close();
    Forms::get<TEGDESK>()->Show();
}

QString frmLicenseAgreement::AgreementText()
{
    // One element is one paragraph, and the clause numbers are part of the text, so a clause put
    // in between means renumbering those after it. Adjacent literals join with nothing between
    // them, so each piece that is continued must end in its own blank.
    const QStringList paragraphs = {
        QStringLiteral("TEGWELL END-USER LICENSE AGREEMENT"),
        QStringLiteral("This End-User License Agreement (\"Agreement\") is a legal agreement between you (either an "
                       "individual or a single business) and Tegwell Software for the Tegwell estimating program, "
                       "its data files, printed materials and help (the \"Software\"). By installing, copying or "
                       "using the Software you agree to be bound by the terms of this Agreement. If you do not "
                       "agree, do not install or use the Software."),
        QStringLiteral("1. GRANT OF LICENSE. You may install and use one copy of the Software on one computer at a "
                       "time, for the estimating, proposal and invoicing work of your own business."),
        QStringLiteral("2. YOUR DATA. The estimates, proposals, price lists, contacts and other files you make with "
                       "the Software belong to you. You are responsible for keeping copies of them."),
        QStringLiteral("3. RESTRICTIONS. You may not rent, lease, lend or resell the Software, and you may not "
                       "reverse engineer, decompile or disassemble it except as the law expressly permits."),
        QStringLiteral("4. PRICES AND CALCULATIONS. The default prices, waste factors and material lists are "
                       "examples only. You must check every quantity, price and total before you give an "
                       "estimate, proposal or invoice to a customer."),
        QStringLiteral("5. COPYRIGHT. The Software is protected by copyright laws and international treaties. "
                       "Tegwell Software keeps all rights not expressly granted to you."),
        QStringLiteral("6. NO WARRANTY. The Software is provided \"as is\", without warranty of any kind. The "
                       "entire risk arising out of the use or performance of the Software remains with you."),
        QStringLiteral("7. LIMITATION OF LIABILITY. In no event shall Tegwell Software be liable for any damages "
                       "whatsoever, including lost profits, lost bids or lost data, arising out of the use of or "
                       "inability to use the Software."),
        QStringLiteral("8. TERMINATION. This Agreement ends if you fail to comply with its terms. You must then "
                       "destroy all copies of the Software."),
    };
    // Two CRLF pairs put one blank line between paragraphs, and the last pair ends the final line.
    return paragraphs.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n");
}
