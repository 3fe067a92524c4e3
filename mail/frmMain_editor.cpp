// The e-mail window's writing half: formatting commands, pictures and
// captures, the estimate's price lines and the attachment list.
#include "mail/frmMain.h"

#include "app/mBasVistaPaths.h"
#include "app/globals.h"
#include "estimate/TEGDESK.h"
#include "mail/HtmlEditor.h"
#include "mail/frmCamera.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/forms.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "ui/basColorDialog.h"

#include <QColorDialog>
#include <QFileInfo>

// Turns the window's buttons and boxes into edits of the message in htmlEditor, mostly through
// execCommand, and hands the focus back afterwards so that typing can go on. Attachments take
// another path: a picked file goes into mAttachmentName, and AddAttachment moves it to the list
// that the send reads later. Prices come from the open estimate as HTML and are inserted at the
// caret.
void frmMain::cboFont_Click()
{
    htmlEditor->execCommand(QStringLiteral("fontname"), false, cboFont->Text());
    htmlEditor->setFocus();
}

void frmMain::cboSize_Click()
{
    // A negative index and entry 0 both leave the size of the text alone; entries from index 1 on
    // are passed on by their text.
    if (cboSize->ListIndex() <= 0)
        return;
    htmlEditor->execCommand(QStringLiteral("fontsize"), false, cboSize->Text());
    htmlEditor->setFocus();
}

void frmMain::cmdBold_Click()
{
    htmlEditor->execCommand(QStringLiteral("Bold"));
    htmlEditor->setFocus();
}

void frmMain::cmdItalic_Click()
{
    htmlEditor->execCommand(QStringLiteral("Italic"));
    htmlEditor->setFocus();
}

void frmMain::cmdUnderline_Click()
{
    htmlEditor->execCommand(QStringLiteral("underline"));
    htmlEditor->setFocus();
}

void frmMain::cmdColor_Click()
{
    // A dialog closed without a choice gives an empty string, and then the editor is not touched.
    const QString colour = OpenColorDialog();
    if (colour.isEmpty())
        return;
    htmlEditor->execCommand(QStringLiteral("ForeColor"), false, colour);
    htmlEditor->setFocus();
}

QString frmMain::ColorToHexString(const QColor &color)
{
    // The padding keeps two digits per channel: 10 gives "A" and then "0A", so red 255, green 10,
    // blue 0 becomes #FF0A00. Without it the string would be one digit short and name another
    // colour.
    auto byteToHex = [](int value) {
        return QString::number(value, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    };
    return QLatin1Char('#') + byteToHex(color.red()) + byteToHex(color.green())
           + byteToHex(color.blue());
}

QString frmMain::OpenColorDialog()
{
    // The custom colours are the program's own everywhere else: this
    // window's 16 are put in for the dialog and the others put back.
    QList<QColor> saved;
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        saved.append(QColorDialog::customColor(i));
    // Both bounds are needed because mCustomColors may hold fewer or more entries than the dialog
    // has slots.
    for (int i = 0; i < mCustomColors.size() && i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, mCustomColors[i]);
    Dialogs::ColorRequest request;
    request.owner = this;
    request.color = Qt::black;
    request.prepare = [](QColorDialog &dialog) { ColorDialogHookProc(dialog); };
    const std::optional<QColor> chosen = Dialogs::chooseColor(request);
    // The slots are read back before the program's own colours return to them, so what the user
    // defined in the dialog is kept for its next opening, even when no colour was chosen.
    for (int i = 0; i < mCustomColors.size() && i < QColorDialog::customCount(); ++i)
        mCustomColors[i] = QColorDialog::customColor(i);
    for (int i = 0; i < saved.size(); ++i)
        QColorDialog::setCustomColor(i, saved[i]);
    return chosen ? ColorToHexString(*chosen) : QString();
}

void frmMain::cmdInserPic_Click()
{
    htmlEditor->execCommand(QStringLiteral("InsertImage"), true);
    htmlEditor->setFocus();
}

// Takes the picture from mfName, so a caller sets that member first.
void frmMain::InsertImage()
{
    htmlEditor->execCommand(QStringLiteral("InsertImage"), false, mfName);
    htmlEditor->setFocus();
}

void frmMain::cmdCamera_Click()
{
    frmCamera *camera = Forms::get<frmCamera>();
    camera->OpenFromEmail(this);
}

QString frmMain::PriceLinesHtml()
{
    auto *estimate = qobject_cast<TEGDESK *>(Forms::find(QStringLiteral("TEGDESK")));
    if (!estimate)
        return QString();
    // A missing grid or a cell beyond its rows or columns reads as empty, which the checks below
    // treat as no price. The text is escaped because it ends up inside HTML.
    auto cell = [](FlexGrid *grid, int row, int col) {
        return grid && row < grid->Rows() && col < grid->Cols()
                   ? grid->TextMatrix(row, col).toHtmlEscaped()
                   : QString();
    };
    const QString sep = QStringLiteral(":  ");
    const QString br = QStringLiteral("<br>");
    if (gDetailPricingMode) {
        FlexGrid *g = estimate->gridMainRecap;
        if (cell(g, 7, 2).isEmpty() && cell(g, 8, 2).isEmpty())
            return QString();
        QString text = br + cell(g, 7, 1) + sep + cell(g, 7, 2) + QLatin1Char('\t') + cell(g, 7, 3);
        if (!cell(g, 8, 2).isEmpty())
            text += br + br + cell(g, 8, 1) + sep + cell(g, 8, 2) + sep + cell(g, 8, 3);
        return text;
    }
    // Here the caption stands in column 4 and the price in column 2. A caption "Total" with the
    // price "950" gives "<br>Total:  950"; row 15 follows after a blank line only when it has a
    // price.
    FlexGrid *g = estimate->Grid;
    if (cell(g, 13, 2).isEmpty() && cell(g, 15, 2).isEmpty())
        return QString();
    QString text = br + cell(g, 13, 4) + sep + cell(g, 13, 2);
    if (!cell(g, 15, 2).isEmpty())
        text += br + br + cell(g, 15, 4) + sep + cell(g, 15, 2);
    return text;
}

void frmMain::cmdAddPrices_Click()
{
    const QString lines = PriceLinesHtml();
    if (lines.isEmpty()) {
        MsgBox(QStringLiteral("Job Cost contains no price(s)"), MsgBoxStyle::vbExclamation,
               QStringLiteral("Price(s) missing"));
        return;
    }
    // At the caret, so nothing typed is lost; the tab survives as text.
    QString html = lines;
    html.replace(QLatin1Char('\t'), QLatin1String("&#9;"));
    // The pre-wrap style keeps the tab and the double blank after each colon, which HTML would
    // otherwise draw as one blank.
    htmlEditor->textCursor().insertHtml(QStringLiteral("<span style=\"white-space: pre-wrap\">")
                                        + html + QStringLiteral("</span>"));
    htmlEditor->setFocus();
}

void frmMain::AddAttachment()
{
    // The empty last slot takes the name and a new empty one follows: after files a and b the list
    // is a, b, empty.
    mAttachmentList.last() = mAttachmentName;
    mAttachmentList.append(QString());
}

void frmMain::AddAttachments()
{
    hide();
    Dialogs::FileRequest request;
    request.owner = this;
    request.title = QStringLiteral("Select a File to attach");
    request.filter = QStringLiteral("rtf Files (*.rtf)|*.rtf|All Files(*.*)|*.*");
    request.filterIndex = 1;
    request.initDir = RootFile(QStringLiteral("Emailed Documents"));
    const std::optional<Dialogs::FileAnswer> answer = Dialogs::getFile(request);
    // A cancelled dialog, an empty path and a path that is not an existing file all add nothing,
    // yet the window is shown again below.
    if (answer && !answer->path.isEmpty() && QFileInfo(answer->path).isFile()) {
        mAttachmentName = answer->path;
        AddAttachment();
        txtAttach->setText(txtAttach->Text() + QFileInfo(answer->path).fileName()
                           + QStringLiteral("; "));
    }
    show();
    // The class has its own update(), which copies a contact, so the repaint has to be named with
    // its base class.
    QWidget::update();
}

void frmMain::cmdClear_Click()
{
    // One empty slot must remain, since AddAttachment writes to the last entry and an empty list
    // has none.
    mAttachmentList = {QString()};
    txtAttach->setText(QString());
}
