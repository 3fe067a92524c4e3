// The menu commands that are not toolbar commands, and the printing commands.
#include "editor/EditorFrame.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/controls/controls.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/AppError.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "ui/basLocalEmail.h"
#include "printing/modPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <cmath>

// Carries out the menu commands for pasting, clearing formats, fonts, boxes and baseline shifts,
// together with page setup, preview and printing. The editing commands work on documentBox, while
// page setup and preview go through replaceable hooks that receive this editor. InsertBox and the
// page and print commands first store the object name in gEditorFormName. The handlers here catch
// AppError within the command and either show it, report it or drop it. The type declared here
// keeps the last font choice between openings of the font dialog, which fills in whatever a mixed
// selection cannot supply.
struct EditorFrame::FontMemory {
    Dialogs::FontChoice last;
};

EditorFrame::~EditorFrame() = default;

// The clipboard's RTF bytes become text through Latin-1, which maps each byte to one character, so
// no byte is lost or merged before the box parses them. Focus returns to the box only when
// something was pasted.
void EditorFrame::xxxmnuPaste_Click()
{
    if (!MenuAllowed())
        return;
    try {
        const QMimeData *data = QApplication::clipboard()->mimeData();
        // The fit is asked before the selection is touched, so a refused paste leaves the document
        // as it was.
        if (!data || !documentBox->pasteFits(data)) {
            gPastePending = false; // nothing pasted: no paste to redo
            return;
        }
        // Rich text first, then a picture, then plain text.
        if (const QByteArray rtf = Clipboard::rtfOf(data); !rtf.isEmpty())
            documentBox->setSelRTF(QString::fromLatin1(rtf));
        else if (data->hasImage())
            documentBox->Paste();
        else if (data->hasText())
            documentBox->setSelText(data->text());
        else
            return;
        documentBox->setFocus();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("xxxmnuPaste_Click"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("xxxmnuPaste_Click("), 0);
    }
}

void EditorFrame::xxxmnuClearFormat_Click()
{
    if (!MenuAllowed())
        return;
    const MsgBoxResult answer =
        MsgBox(QStringLiteral("This will remove all formatting includng images. (This may take a few seconds)  "
                              "Do you wish to continue?"),
               MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbQuestion, QStringLiteral("Notepad Query"));
    // The answer is published before it is tested, so No and Cancel are recorded as well as Yes.
    gEditorAnswer = static_cast<qint32>(answer);
    if (answer != MsgBoxResult::Yes)
        return;
    // Qt stacks override cursors, so this call is paired with the restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClearSelectionFormat();
    QApplication::restoreOverrideCursor();
}

void EditorFrame::xxxmnuFont_Click()
{
    if (!m_font)
        m_font = std::make_shared<FontMemory>();
    RichTextBox *b = documentBox;
    // Starts from the remembered choice, so attributes that are not filled in below still have a
    // value to show. For a selection in one typeface but two sizes, the name comes from the text,
    // and the size, colour and styles come from the last choice.
    Dialogs::FontChoice start = m_font->last;
    // Filling stops at the first value the selection mixes.
    [&] {
        const auto name = b->SelFontName();
        if (!name) return;
        start.name = *name;
        const auto size = b->SelFontSize();
        if (!size) return;
        // The dialog gets whole sizes: with the default rounding mode 10.5 becomes 10 and 11.5
        // becomes 12.
        start.size = std::nearbyint(*size);
        const auto colour = b->SelColor();
        if (!colour) return;
        start.color = *colour;
        const auto bold = b->SelBold();
        if (!bold) return;
        start.bold = *bold;
        const auto italic = b->SelItalic();
        if (!italic) return;
        start.italic = *italic;
        const auto underline = b->SelUnderline();
        if (!underline) return;
        start.underline = *underline;
        if (const auto strike = b->SelStrikeThru())
            start.strikeThru = *strike;
    }();
    // Stored before the dialog opens, so the values read from the selection are remembered even
    // after Cancel.
    m_font->last = start;
    Dialogs::FontRequest request;
    request.owner = this;
    request.font = start;
    const std::optional<Dialogs::FontChoice> chosen = Dialogs::chooseFont(request);
    // Cancel changes nothing; OK writes only what the user changed, so a
    // mixed selection keeps the values it mixes.
    if (!chosen)
        return;
    m_font->last = *chosen;
    try {
        // The comparison is with what the dialog was given, not with the text itself. A 10.5 point
        // selection offered as 10 and left at 10 is therefore not written, and stays 10.5.
        if (chosen->name != start.name) b->setSelFontName(chosen->name);
        if (chosen->size != start.size) b->setSelFontSize(chosen->size);
        if (chosen->bold != start.bold) b->setSelBold(chosen->bold);
        if (chosen->italic != start.italic) b->setSelItalic(chosen->italic);
        if (chosen->color != start.color) b->setSelColor(chosen->color);
        if (chosen->strikeThru != start.strikeThru) b->setSelStrikeThru(chosen->strikeThru);
        if (chosen->underline != start.underline) b->setSelUnderline(chosen->underline);
    } catch (const AppError &) {
        // The command ends quietly.
    }
}

// The picture is looked up by number in the program's resources, so 7 would load ":/bitmap/7", and
// it travels to the document by way of the clipboard. What the user had copied before is replaced.
void EditorFrame::InsertBox(int resource)
{
    if (!MenuAllowed())
        return;
    gEditorFormName = objectName();
    try {
        const QImage picture(QStringLiteral(":/bitmap/%1").arg(resource));
        Clipboard::Clear();
        Clipboard::SetData(picture);
        documentBox->Paste();
        documentBox->setFocus();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("InsertBox"), 0, e.number(), e.description());
    }
}

// The shift is relative to the present offset: 60 with a shift of 30 gives 90. A selection without
// a single offset counts as 0, so afterwards the whole of it stands at the shift itself. A refusal
// by the box is dropped without a message.
void EditorFrame::ShiftBaseline(int twips)
{
    try {
        const int offset = documentBox->SelCharOffset().value_or(0);
        documentBox->setSelCharOffset(offset + twips);
    } catch (const AppError &) {
    }
}

void EditorFrame::xxxmnuPageSetup_Click()
{
    gEditorFormName = objectName();
    try {
        (void)Printers::Current().DeviceName();
        // An AppError from the device name above skips the hook. With no hook set, the ruler and
        // the layout are still refreshed.
        if (pageSetupHook())
            pageSetupHook()(*this);
        UpdateRulerMarkers();
        Form_Resize();
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               QStringLiteral("Print Error!"));
    }
}

void EditorFrame::xxxmnuPrintPreview_Click()
{
    gEditorFormName = objectName();
    try {
        // Preview can run without a printer: the current one is asked for its name only when the
        // list is not empty.
        if (Printers::Count() > 0)
            (void)Printers::Current().DeviceName();
        if (previewHook())
            previewHook()(*this);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub xxxmnuPrintPreview"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub xxxmnuPrintPreview"), 0);
    }
}

// No printer is an expected state with its own message, so it is settled before the try block. A
// failure of the chosen printer or of the print itself goes to the error report.
void EditorFrame::PrintRTF()
{
    gEditorFormName = objectName();
    // The list first, so that no printer always gets its box.
    if (Printers::Count() == 0) {
        MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
               MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
        return;
    }
    try {
        (void)Printers::Current().DeviceName();
        PrintRTFPlain(*documentBox);
    } catch (const AppError &e) {
        // Shown and logged as well: a print that did not happen is not kept quiet.
        ReportError(QStringLiteral("Error"), objectName(), QStringLiteral("xxxmnuPrint_Click"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("xxxmnuPrint_Click"), 0);
    }
}

void EditorFrame::xxxmnuSend_Click()
{
    basLocalEmail::OpenLocalEmail(QStringLiteral(" Sub xxxmnuSend_Click"));
}
