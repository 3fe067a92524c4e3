/*
 * Lists the installed printers in a small dialog and makes the picked one current. The constructor
 * builds the controls, connects them and then fills them through Form_Load; if that fails, the
 * error is shown and mLoadFailed makes the dialog close itself once it appears. Picking a row
 * changes only the caption, while Set or a double click hands the row number to
 * Printers::SetPrinter. List rows must therefore stay in the order of Printers::Item, without
 * sorting or filtering.
 */
#include "printing/frmPrnSet.h"

#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/keys.h"
#include "platform/printer/Printers.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/basGradientNew.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {

constexpr int vbKeyS = 83;
constexpr int vbKeyX = 88;

ClikpadButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setTipTitle(QStringLiteral("Information"));
    b->setToolTipText(tip);
    // With auto-default off, Enter does not press this button just because it stands in a dialog.
    b->setAutoDefault(false);
    return b;
}

void ShowError(const AppError &e)
{
    MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
           QStringLiteral("Error!"));
}

} // namespace

frmPrnSet::frmPrnSet(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmPrnSet"));
    setWindowTitle(QStringLiteral("Set Printer"));
    setFixedSize(twipsToPixels(4800), twipsToPixels(3990));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setKeyPreview(true);

    lblSelected = new Label(this, QStringLiteral("Printer Selected:"));
    lblSelected->setAttribute(Qt::WA_TranslucentBackground);
    place(lblSelected, 240, 180, 1455, 255);
    lblPrintername = new Label(this);
    lblPrintername->setObjectName(QStringLiteral("lblPrintername"));
    lblPrintername->setAttribute(Qt::WA_TranslucentBackground);
    QFont bold = lblPrintername->font();
    bold.setBold(true);
    lblPrintername->setFont(bold);
    place(lblPrintername, 1740, 180, 2880, 255);
    lblAvailable = new Label(this, QStringLiteral("Printers Available"));
    lblAvailable->setAttribute(Qt::WA_TranslucentBackground);
    place(lblAvailable, 240, 540, 2400, 255);
    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    place(List1, 240, 810, 4320, 2220);
    cmdOkay = Button(this, "cmdOkay", QStringLiteral("&Set"), QStringLiteral("Set as your default printer"));
    place(cmdOkay, 240, 3210, 1575, 435);
    cmdCancel = Button(this, "cmdCancel", QStringLiteral("E&xit"), QStringLiteral("Close and exit"));
    place(cmdCancel, 2985, 3210, 1575, 435);

    connect(cmdOkay, &ClikpadButton::Click, this, &frmPrnSet::cmdOkay_Click);
    connect(cmdCancel, &ClikpadButton::Click, this, &frmPrnSet::cmdCancel_Click);
    connect(List1, &ListBox::Click, this, &frmPrnSet::List1_Click);
    connect(List1, &ListBox::DblClick, this, &frmPrnSet::List1_DblClick);
    // Comes last because it writes to the label and the list, which must exist by then.
    Form_Load();
}

void frmPrnSet::Form_Load()
{
    // An error is caught here so that the constructor still finishes and the caller gets a whole
    // dialog, whose loadFailed() tells what happened.
    try {
        lblPrintername->setCaption(Printers::Current().DeviceName());
        bool flip = false;
        GradObj(this, flip);
        const QString current = Printers::Current().DeviceName();
        for (int i = 0; i < Printers::Count(); ++i)
            List1->AddItem(Printers::Item(i).deviceName);
        // The current printer is found by name, and the first match wins. When no name matches,
        // this loop selects nothing.
        for (int i = 0; i < List1->ListCount(); ++i)
            if (List1->List(i) == current) {
                List1->setListIndex(i);
                break;
            }
    } catch (const AppError &e) {
        ShowError(e);
        mLoadFailed = true;
    }
}

void frmPrnSet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Form_Activate();
}

void frmPrnSet::Form_Activate()
{
    if (mLoadFailed)
        QTimer::singleShot(0, this, &QDialog::reject);
}

void frmPrnSet::List1_Click()
{
    // Without a selected row the caption keeps the printer it already names.
    if (List1->ListIndex() >= 0)
        lblPrintername->setCaption(List1->List(List1->ListIndex()));
}

void frmPrnSet::cmdOkay_Click()
{
    try {
        Printers::SetPrinter(List1->ListIndex());
        // The name is read back from the printer now current, not taken from the list. Closing
        // with Accepted follows on both paths, after the message when SetPrinter fails.
        lblPrintername->setCaption(Printers::Current().DeviceName());
    } catch (const AppError &e) {
        ShowError(e);
    }
    done(Accepted);
}

// Does what Set does, but a failure shows no message before the dialog closes.
void frmPrnSet::List1_DblClick()
{
    try {
        Printers::SetPrinter(List1->ListIndex());
        lblPrintername->setCaption(Printers::Current().DeviceName());
    } catch (const AppError &) {
    }
    done(Accepted);
}

void frmPrnSet::cmdCancel_Click() { done(Rejected); }

void frmPrnSet::Form_KeyPress(int &KeyAscii)
{
    // 27 is Escape, which leaves the printer unchanged. The code is zeroed before closing to mark
    // the key as used.
    if (KeyAscii != 27)
        return;
    KeyAscii = 0;
    cmdCancel_Click();
}

void frmPrnSet::Form_KeyUp(int &KeyCode, int Shift)
{
    (void)Shift;
    // Shift is ignored, so a plain S or X works as well as one with Alt. Only these two keys are
    // zeroed; others go on unchanged.
    if (KeyCode == vbKeyS)
        cmdOkay_Click();
    else if (KeyCode == vbKeyX)
        cmdCancel_Click();
    else
        return;
    KeyCode = 0;
}

void frmPrnSet::keyPressEvent(QKeyEvent *event)
{
    if (keys::toFormKeyPress(event, [this](int &KeyAscii) { Form_KeyPress(KeyAscii); }))
        QDialog::keyPressEvent(event);
}

void frmPrnSet::keyReleaseEvent(QKeyEvent *event)
{
    const auto keyUp = [this](int &KeyCode, int Shift) {
        // Alt+S can press Set while the key goes down and so close the dialog. Without this test,
        // a release of S arriving afterwards would run cmdOkay_Click a second time.
        if (isVisible())
            Form_KeyUp(KeyCode, Shift);
    };
    if (keys::toFormKeyUp(event, keyUp))
        QDialog::keyReleaseEvent(event);
}
