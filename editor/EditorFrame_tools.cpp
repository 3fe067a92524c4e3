// The tool and format bars' buttons and the commands they share with the menus.
#include "editor/EditorFrame.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "capture/Grabpane.h"
#include "editor/ThemeIcons.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/Label.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/files/RegularFile.h"
#include "platform/help/helpviewer.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/clipboard.h"
#include "platform/runtime/FileSize.h"
#include "platform/runtime/AppError.h"
#include "platform/system/dialogs.h"
#include "platform/system/msgbox.h"
#include "ui/PicPrev.h"
#include "ui/basColorDialog.h"
#include "ui/basPicPrev.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {
// One row of the button table. The index ties the row to iconOf, captionOf, the entry in
// cmdToolButton and the case in runCommand, so it must be the same number in each. Left and width
// are in twips within the bar that formatBar selects.
struct ButtonDesign {
    int index;
    bool formatBar;
    int left;
    int width;
    const char *tip;
};

// The buttons' pictures, by freedesktop icon name (our own picture where
// the theme has none).
QStringList iconOf(int index)
{
    // Where two names are given, the second is an alternative to the first. An index without a
    // case gets an empty list.
    switch (index) {
    case 0: return {"go-home"};
    case 1: return {"edit-copy"};
    case 2: return {"edit-paste"};
    case 3: return {"edit-cut"};
    case 4: return {"edit-delete"};
    case 5: return {"format-text-color"};
    case 6: return {"document-print-preview"};
    case 7: return {"help-browser", "help-contents"};
    case 8: return {"document-print"};
    case 9: return {"edit-undo"};
    case 10: return {"x-office-calendar", "appointment-new"};
    case 11: return {"tools-check-spelling"};
    case 12: return {"insert-image"};
    case 13: return {"insert-text-image"};
    case 16: return {"appointment-soon", "x-office-calendar"};
    case 18: return {"insert-table"};
    case 19: return {"format-text-bold"};
    case 20: return {"format-text-italic"};
    case 21: return {"format-text-underline"};
    case 22: return {"format-justify-left"};
    case 23: return {"format-justify-center"};
    case 24: return {"format-justify-right"};
    case 25: return {"format-list-unordered"};
    case 26: return {"format-painter"};
    case 27: return {"format-text-highlight"};
    case 28: return {"mail-send", "mail-message-new"};
    case 29: return {"applets-screenshooter", "camera-photo"};
    default: return {};
    }
}

// Short captions stand in for a picture that cannot be found.
QString captionOf(int index)
{
    switch (index) {
    case 0: return QStringLiteral("Main");
    case 1: return QStringLiteral("Copy");
    case 2: return QStringLiteral("Paste");
    case 3: return QStringLiteral("Cut");
    case 4: return QStringLiteral("Del");
    case 5: return QStringLiteral("A");
    case 6: return QStringLiteral("Prev");
    case 7: return QStringLiteral("?");
    case 8: return QStringLiteral("Print");
    case 9: return QStringLiteral("Undo");
    case 11: return QStringLiteral("ABC");
    case 12: return QStringLiteral("Pic");
    case 13: return QStringLiteral("T>P");
    case 18: return QStringLiteral("Tbl");
    case 19: return QStringLiteral("B");
    case 20: return QStringLiteral("I");
    case 21: return QStringLiteral("U");
    case 22: return QStringLiteral("L");
    case 23: return QStringLiteral("C");
    case 24: return QStringLiteral("R");
    case 25: return QStringLiteral("\u2022");
    case 26: return QStringLiteral("Fmt");
    case 27: return QStringLiteral("H");
    case 29: return QStringLiteral("Cap");
    default: return QString();
    }
}

// Left to right in each bar.
const ButtonDesign kButtons[] = {
    {0, false, 60, 465, "Back to main form"}, {1, false, 555, 465, "Copy selected "},
    {2, false, 1050, 465, "Paste from clipboard"}, {3, false, 1545, 465, "Cut selected text"},
    {4, false, 2040, 465, "Delete selected "}, {6, false, 2535, 465, "Print Preview"},
    {7, false, 3030, 465, "Help"},             {8, false, 3525, 465, "Print"},
    {9, false, 4020, 465, "Undo"},             {11, false, 4515, 465, "Check spelling"},
    {12, false, 5010, 465, "Insert Picture"},  {13, false, 5505, 465, "Insert text as a picture"},
    {18, false, 6000, 465, "Insert table"},    {29, false, 6495, 465, "Capture images"},
    {19, true, 3060, 375, "Bold text"},        {20, true, 3465, 375, "Italic text"},
    {21, true, 3870, 375, "Underline"},        {22, true, 4275, 375, "Align left"},
    {23, true, 4680, 375, "Align center"},     {24, true, 5085, 375, "Align Right"},
    {25, true, 5490, 375, "Insert Bullets"},   {26, true, 5895, 375, "Format Painter"},
    {27, true, 6570, 435, "Higlight selected text"}, {5, true, 7050, 375, "Color text"},
};

constexpr int kProtectedHelp = 110;

template <typename F>
void skipping(F &&step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}
} // namespace

// The size follows from the parent widget, 16 on the format bar and 22 elsewhere, so a button has
// to be created in its bar before this is called.
void EditorFrame::setButtonPicture(ClikpadButton *button, int index)
{
    const bool formatBar = button->parentWidget() == picFormatbar;
    ThemeIcons::setPicture(button, iconOf(index), formatBar ? 16 : 22);
}

// The command is a static local, so the editors share one hook. It is created on first use and
// stays empty until a command is set, so callers test it before calling.
EditorFrame::PrintCommand &EditorFrame::previewHook()
{
    static PrintCommand command;
    return command;
}

EditorFrame::PrintCommand &EditorFrame::pageSetupHook()
{
    static PrintCommand command;
    return command;
}

// Hands back the command it replaces, so a caller can put the earlier one back later.
EditorFrame::PrintCommand EditorFrame::setPrintPreviewCommand(PrintCommand command)
{
    return std::exchange(previewHook(), std::move(command));
}

EditorFrame::PrintCommand EditorFrame::setPageSetupCommand(PrintCommand command)
{
    return std::exchange(pageSetupHook(), std::move(command));
}

// Makes the buttons from the table, then the delayed capture timer and the hidden capture pane.
// The bars and lblFillColor must exist already, since the buttons are parented to the bars and the
// swatch is raised over them.
void EditorFrame::buildToolbar()
{
    // Thirty entries cover indexes 0 to 29. Numbers without a row in the table, such as 10 or 14,
    // stay null here, so an entry needs a test before use.
    cmdToolButton = QList<ClikpadButton *>(30, nullptr);
    for (const ButtonDesign &d : kButtons) {
        auto *b = new ClikpadButton(d.formatBar ? picFormatbar : picToolbar, captionOf(d.index));
        b->setObjectName(QStringLiteral("cmdToolButton(%1)").arg(d.index));
        b->setTipTitle(QStringLiteral("Information"));
        b->setTipStyle(1);
        b->setToolTipText(QLatin1String(d.tip));
        place(b, d.left, d.formatBar ? 30 : 60, d.width, d.formatBar ? 300 : 435);
        setButtonPicture(b, d.index);
        const int index = d.index;
        // The lambda holds its own copy of the number, so each button goes on sending the index it
        // was made with.
        connect(b, &ClikpadButton::Click, this, [this, index] { cmdToolButton_Click(index); });
        cmdToolButton[d.index] = b;
    }
    // The swatch sits under the highlight button.
    lblFillColor->raise();
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    // The delayed capture ends in the same handler as a click on button 29, so it passes the same
    // permission test and error handling. The window is repainted at once beforehand, not left to
    // a later paint event.
    connect(Timer1, &QTimer::timeout, this, [this] {
        Timer1->stop();
        repaint();
        cmdToolButton_Click(29);
    });
    MyCapx = new Grabpane(this);
    MyCapx->setObjectName(QStringLiteral("MyCapx"));
    MyCapx->hide();
    // The Help buttons of message boxes open the topic in the help window,
    // also when the editor runs without the estimate window.
    HelpViewer::OpenBoxHelpHere();
}

// The common entry for the buttons: it tests permission, runs the command and turns an AppError
// into a message. Index 0, which closes the editor, and index 7, the help, skip the test, so they
// work even when commands are not allowed.
void EditorFrame::cmdToolButton_Click(int Index)
{
    if (Index != 0 && Index != 7 && !CommandAllowed())
        return;
    try {
        runCommand(Index);
    } catch (const AppError &e) {
        // Protected text is an ordinary refusal with a remedy the user can apply, so it gets an
        // explanation with a Help button and is neither reported nor logged as a fault.
        if (e.number() == ErrNo::ProtectedText) {
            MsgBox(QStringLiteral("You cannot make changes to placemet markers (Protected text)\r\n"
                                  "You can unlock this feature from the format menu (Choose Protect text)"),
                   MsgBoxStyle::vbExclamation + MsgBoxStyle::vbMsgBoxHelpButton, App::Title(), gHelpFile, kProtectedHelp);
            return;
        }
        ReportError(gSystemInfoText, objectName(), QStringLiteral("cmdToolButton_Click"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("cmdToolButton_Click"), 0);
    }
}

// Has no error handling of its own: an AppError from the text box travels up to
// cmdToolButton_Click. Numbers without a case here go to runOwnCommand.
void EditorFrame::runCommand(int Index)
{
    RichTextBox *b = documentBox;
    switch (Index) {
    case 0:
        // The main window is brought up before this one closes; if it is not found, the editor
        // simply closes.
        if (QWidget *desk = Forms::find(QStringLiteral("TEGDESK")))
            static_cast<TEGDESK *>(desk)->Show();
        close();
        break;
    case 1: b->Copy(); break;
    case 2: b->Paste(); break;
    case 3: b->Cut(); break;
    case 4: b->Clear(); break;
    case 5:
        // Both flags are set before the colour dialog opens: mHighlightPick selects the starting
        // colour and gHighlightMode selects what the chosen colour is applied to. Case 27 sets
        // them the other way.
        mHighlightPick = gHighlightMode = false;
        gEditorFormName = objectName();
        OpenColorDialog();
        break;
    case 6: xxxmnuPrintPreview_Click(); break;
    case 8: PrintRTF(); break;
    case 7: GetHelp(85); break;
    case 9:
        b->Undo();
        UpdateRulerMarkers();
        b->setFocus();
        break;
    case 11:
        // A single character counts as nothing to check.
        if (b->Text().size() < 2) {
            MsgBox(QStringLiteral("Nothing to spellcheck"), MsgBoxStyle::vbInformation, App::Title());
            return;
        }
        SpellCheck();
        break;
    case 12: InsertPicture(); break;
    // A selection that mixes bold and plain text has no value and counts as plain, so the first
    // click makes it bold throughout and the second makes it plain. Italic and underline work the
    // same way.
    case 19: b->setSelBold(!b->SelBold().value_or(false)); b->setFocus(); break;
    case 20: b->setSelItalic(!b->SelItalic().value_or(false)); b->setFocus(); break;
    case 21: b->setSelUnderline(!b->SelUnderline().value_or(false)); b->setFocus(); break;
    // The alignment values do not follow the order of the buttons: left is 0, right is 1 and
    // centre is 2.
    case 22: b->setSelAlignment(0); b->setFocus(); break;
    case 23: b->setSelAlignment(2); b->setFocus(); break;
    case 24: b->setSelAlignment(1); b->setFocus(); break;
    case 25: ToggleBullets(2); break;
    // Only the switch is flipped here; no formatting is copied at this moment.
    case 26: mPainterOn = !mPainterOn; break;
    case 27:
        gEditorFormName = objectName();
        gHighlightMode = mHighlightPick = true;
        OpenColorDialog();
        break;
    case 29: Capture(); break;
    default:
        runOwnCommand(Index);
        break;
    }
}

void EditorFrame::ToggleBullets(int hanging)
{
    RichTextBox *b = documentBox;
    // A mixed selection counts as having no bullets, so the first click gives them to each
    // paragraph and the next removes them.
    const std::optional<bool> bullet = b->SelBullet();
    if (!bullet || !*bullet) {
        b->setSelBullet(true);
        // Half-twip indents as whole twips: no visible indent for the bullet.
        b->setSelIndent(0);
        b->setSelHangingIndent(hanging);
    } else {
        // Removing the bullet resets the hanging indent only. The left indent stays at 0 and does
        // not return to what it was before the bullet.
        b->setSelBullet(false);
        b->setSelHangingIndent(0);
    }
}

// Serves both the text colour and the highlight. Highlighting starts from the swatch's colour,
// since that is where the last highlight is kept, and text colour starts from the selection.
void EditorFrame::OpenColorDialog()
{
    RichTextBox *b = documentBox;
    // A selection of several colours starts from black.
    const QColor start = mHighlightPick ? lblFillColor->palette().color(QPalette::Window)
                                        : b->SelColor().value_or(QColor(Qt::black));
    Dialogs::ColorRequest request;
    request.owner = this;
    request.color = start;
    request.prepare = [](QColorDialog &dialog) { ColorDialogHookProc(dialog); };
    const std::optional<QColor> chosen = Dialogs::chooseColor(request);
    // Cancel leaves the text and the swatch as they were.
    if (!chosen)
        return;
    if (gHighlightMode) {
        b->SetSelectionBackColor(*chosen);
        // The swatch takes on the colour just applied, so the next highlight opens with it.
        QPalette pal = lblFillColor->palette();
        pal.setColor(QPalette::Window, *chosen);
        lblFillColor->setPalette(pal);
    } else {
        b->setSelColor(*chosen);
    }
}

// A positive number opens that topic; zero or a negative number opens the table of contents. The
// test also keeps the conversion to an unsigned number from wrapping.
void EditorFrame::GetHelp(int context)
{
    if (context > 0)
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::HelpContext, quint32(context));
    else
        HelpViewer::HtmlHelp(this, gHelpFile, HelpCommand::DisplayToc, std::monostate());
}

namespace {

// The bytes of a picture file, no more than a picture holds: a larger file
// is named, with what to do, before it is read. Empty bytes when it cannot
// be read (said as a picture error).
std::optional<QByteArray> pictureFileBytes(const QString &path)
{
    // The result has three states: no value means the user has already been told the file is too
    // large, empty bytes mean it could not be read, and anything else is the file's content. A
    // caller must not show a second message for the first state.
    const qint64 most = RichTextLimits::kMaxPictureBytes;
    // Qt gives 0 for a file that does not exist, so a missing file passes the size test and ends
    // as empty bytes when it fails to open.
    const qint64 size = QFileInfo(path).size();
    if (size <= most) {
        QFile file(path);
        if (!RegularFile::open(file, QIODevice::ReadOnly))
            return QByteArray();
        QByteArray bytes;
        try {
            bytes = RegularFile::readAtMost(file, most);
        } catch (const AppError &) {
            return QByteArray();
        }
        // Tested again after reading, because the file may have changed since its size was taken.
        // Too many bytes lead to the same message as a file that was too large from the start.
        if (bytes.size() <= most)
            return bytes;
    }
    MsgBox(QStringLiteral("The picture \"%1\" is too large to insert (%2).\r\nSave a smaller copy of it (fewer "
                          "pixels, or as JPEG) and insert that. Nothing was inserted.")
               .arg(QDir::toNativeSeparators(path), FileSize::overLimit(size, most)),
           MsgBoxStyle::vbExclamation, App::Title());
    return std::nullopt;
}

} // namespace

// Returns the path only when the picture really went into the document. A cancelled dialog and a
// refused picture both give an empty string.
QString EditorFrame::InsertPicture()
{
    gEditorFormName = objectName();
    PicPrev dialog;
    dialog.setLeft(200);
    dialog.setTop(200);
    dialog.setOKText(QStringLiteral("Insert"));
    dialog.setCancelText(QStringLiteral("Cancel"));
    dialog.setFilter(PicPrev::PicturesFilter() + QStringLiteral(";*."));
    dialog.setFlags(PicPrev::ShowHelpFlag);
    dialog.sethOwner(this);
    dialog.setFileName(QString());
    // The preview gets a text box of its own, made like the first one, so trying out pictures
    // leaves the document alone. It exists only while the dialog is open.
    rtbPrintPreview.append(RichTextBox::createLike(*rtbPrintPreview[0], rtbPrintPreview[0]->parentWidget()));
    rtbPrintPreview[1]->setObjectName(QStringLiteral("rtbPrintPreview(1)"));
    gPicPreviewTarget = rtbPrintPreview[1];
    dialog.ShowOpen();
    // The global is cleared before the box is deleted, so it does not point at a box that is gone.
    // The loop then takes boxes off the end and leaves the first, which serves as the model next
    // time.
    gPicPreviewTarget = nullptr;
    while (rtbPrintPreview.size() > 1)
        delete rtbPrintPreview.takeLast();
    const QString path = dialog.FileName();
    if (path.isEmpty() || !insertPictureFile(path))
        return QString();
    return path;
}

bool EditorFrame::insertPictureFile(const QString &path)
{
    // The file's own picture, read up to its limit: never whatever an
    // earlier preview left on the clipboard.
    const std::optional<QByteArray> bytes = pictureFileBytes(path);
    // The size message has already been shown, so this ends without another.
    if (!bytes)
        return false;
    const QString what = QStringLiteral("The picture \"%1\"").arg(QDir::toNativeSeparators(path));
    // Runs before decoding, so a picture with a known problem is refused with its reason rather
    // than as an unreadable file.
    if (const QString why = rtf::RtfPicture::insertProblem(*bytes); !why.isEmpty()) {
        RichTextBox::tellPictureProblem(what, why);
        return false;
    }
    const std::optional<rtf::Picture> picture = rtf::RtfPicture::fromFileBytes(*bytes);
    if (!picture) {
        // a name ending in .jpg does not make a file a picture
        MsgBox(QStringLiteral("The file \"%1\" is no picture this program can read: it may be another kind of "
                              "file under a picture's name, or a damaged picture.\r\nNothing was inserted.")
                   .arg(QDir::toNativeSeparators(path)),
               MsgBoxStyle::vbCritical, QStringLiteral("Picture Error!"));
        return false;
    }
    // The box can still refuse the picture, and its answer is passed on, so InsertPicture returns
    // a path only for a picture that was accepted.
    return documentBox->insertPicture(*picture, what);
}

// The destination is kept in the two menu check marks, which are set as opposites. Capture reads
// the first of them when the timer fires 280 milliseconds later, so the choice also holds for
// later clicks on the capture button.
void EditorFrame::CaptureAfterDelay(bool toClipboard)
{
    xxmnuCopyToClipBoard->setChecked(toClipboard);
    xxMnuCaptionToDocument->setChecked(!toClipboard);
    repaint();
    Timer1->start(280);
}

void EditorFrame::Capture()
{
    // Emptied before the capture starts, so after a cancelled capture the clipboard holds nothing,
    // not even what was there before.
    Clipboard::Clear();
    const QImage shot = MyCapx->CaptureRegionManual();
    // A cancelled capture inserts and reports nothing.
    if (shot.isNull())
        return;
    // The picture goes onto the clipboard in both modes, because the document receives it by a
    // paste. The check mark only decides whether that paste follows.
    Clipboard::SetData(shot);
    if (xxmnuCopyToClipBoard->isChecked())
        return;
    documentBox->Paste();
    documentBox->setFocus();
}
