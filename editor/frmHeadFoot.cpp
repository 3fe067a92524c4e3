/*
 * Runs the document designer: a rich text box for the document picked in cboHeader, with its own
 * picture, save and closing rules on top of EditorFrame. While no document is selected,
 * eventFilter holds back pasting, cutting, deleting and dropping. A text picture comes about when
 * frmFormatText calls back ConvertImage, which draws the text and pastes it through the clipboard.
 * Closing asks first through Form_QueryUnload, guided by mTextChanged, and only then runs the
 * unload code, which empties the box.
 */
#include "editor/frmHeadFoot.h"

#include "app/App.h"
#include "app/ModIniSettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/modText.h"
#include "documents/LibraryFile.h"
#include "editor/clsRTFtable.h"
#include "editor/clsSpell.h"
#include "editor/ThemeIcons.h"
#include "editor/frmFormatText.h"
#include "platform/richtext/clipboard.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/modComboBoxToolTips.h"

#include <QAction>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QFrame>
#include <QPainter>
#include <QTextEdit>
#include <algorithm>
#include <utility>

frmHeadFoot::frmHeadFoot(QWidget *parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmHeadFoot"));
    setWindowTitle(QStringLiteral(" Document Designer"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose);
    rftHeaderFooter = new RichTextBox(centralWidget());
    rftHeaderFooter->setObjectName(QStringLiteral("rftHeaderFooter"));
    setBox(rftHeaderFooter);
    // Given as a callback, so mOtherSectionsPictureBytes is read when the box asks and not once at
    // construction.
    rftHeaderFooter->setPictureRoom([this] {
        return RichTextBox::PictureRoom{LibraryFile::kMaxPictureBytes, mOtherSectionsPictureBytes,
                                        QStringLiteral("the templates file")};
    });
    // Mouse and drop events go to the viewport and not to the box itself, so editWithoutDocument
    // would miss them without this.
    rftHeaderFooter->viewport()->installEventFilter(this);
    connect(rftHeaderFooter, &RichTextBox::DblClick, this, &frmHeadFoot::rftHeaderFooter_DblClick);
    cboHeader = new ComboBox(picFormatbar, false);
    cboHeader->setObjectName(QStringLiteral("cboHeader"));
    cboHeader->setPlaceholderText(QStringLiteral("Open/Create Documents"));
    place(cboHeader, 7560, 90, 2205, 315);
    // The bar has room to its right: the prompt shows whole in any font.
    cboHeader->resize(std::max(cboHeader->width(), cboHeader->sizeHint().width()), cboHeader->height());
    cmdSave = new ClikpadButton(picToolbar, QStringLiteral("Save"));
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    cmdSave->setTipTitle(QStringLiteral("Information"));
    cmdSave->setTipStyle(1);
    cmdSave->setToolTipText(QStringLiteral("Save your document"));
    place(cmdSave, 9900, 60, 600, 435);
    ThemeIcons::setPicture(cmdSave, {QStringLiteral("document-save")}, 22);
    connect(cmdSave, &ClikpadButton::Click, this, &frmHeadFoot::cmdSave_Click);
    buildSectionControls();
    buildMarkerPalette();
    SpellChecker = new clsSpell(this);
    mRTFtable = std::make_shared<clsRTFtable>();
    connect(xxMnuSideRuler, &QAction::triggered, this, [this] {
        picSideRuler->setVisible(!picSideRuler->isVisible());
        xxMnuSideRuler->setChecked(picSideRuler->isVisible());
    });
    connect(xxmnuInsertMarkers, &QAction::triggered, this, [this] { PicMarkers->setVisible(!PicMarkers->isVisible()); });
    connect(xxmnuCopyToClipBoard, &QAction::triggered, this, [this] { CaptureAfterDelay(true); });
    connect(xxMnuCaptionToDocument, &QAction::triggered, this, [this] { CaptureAfterDelay(false); });
    Form_Load();
}

// Keep the order: FillLists runs before the size list is set to its first row, and the font is
// built from both lists after the two settings loads. An AppError skips the steps left in the try
// block, yet the two flags below it are still reset.
void frmHeadFoot::Form_Load()
{
    mFormLoading = true;
    try {
        gEditorFormName = QStringLiteral("frmHeadFoot");
        LoadTemplates();
        GetThemeColorName();
        FillLists();
        cboSize->setListIndex(0);
        LoadSharedSettings();
        ModIniSettings::LoadHeadFootSettings(*this);
        ApplySwitches();
        rftHeaderFooter->setTextColor(Qt::black);
        QFont f(cboFont->currentText());
        f.setPointSize(cboSize->currentText().toInt());
        f.setBold(gHeadFootFontBold);
        rftHeaderFooter->setCurrentFont(f);
        OrderGridMarkers();
        LoadToolTips();
        FinishLoading();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmHeadFoot"), QStringLiteral("Sub Form_Load"), 0,
                    e.number(), e.description());
    }
    // Loading works on the box; without this reset, closing an unedited window could ask to save.
    mTextChanged = false;
    mFormLoading = false;
}

bool frmHeadFoot::TypingAllowed()
{
    if (cboHeader->ListIndex() >= 0)
        return true;
    MsgBox(QStringLiteral("You must select a document from the drop down list"), MsgBoxStyle::vbOKOnly,
           App::Title());
    return false;
}

// Makes the same test as TypingAllowed, but its message has a help button for topic 110. Both show
// a message when they fail, so neither suits a silent check.
bool frmHeadFoot::CommandAllowed()
{
    if (cboHeader->ListIndex() >= 0)
        return true;
    MsgBox(QStringLiteral("You must select a document from the drop down list"),
           MsgBoxStyle::vbExclamation + MsgBoxStyle::vbMsgBoxHelpButton, App::Title(), gHelpFile, 110);
    return false;
}

// Picks out the events to be held back while no document is selected. Ordinary characters are not
// among them and go on to EditorFrame's filter. Press, release and double click of the middle
// button all count, since on X11 its release pastes the primary selection.
bool frmHeadFoot::editWithoutDocument(QObject *watched, QEvent *event) const
{
    if (cboHeader->ListIndex() >= 0 || mFormLoading
        || (watched != rftHeaderFooter && watched != rftHeaderFooter->viewport()))
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        return key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)
               || (key->key() == Qt::Key_Insert && key->modifiers() == Qt::ShiftModifier)
               || key->key() == Qt::Key_Delete || key->key() == Qt::Key_F5;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton;
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

bool frmHeadFoot::eventFilter(QObject *watched, QEvent *event)
{
    if (editWithoutDocument(watched, event)) {
        // Told once per action: on the press, not on the middle button's release.
        if (event->type() != QEvent::MouseButtonRelease)
            TypingAllowed();
        event->accept();
        return true;
    }
    return EditorFrame::eventFilter(watched, event);
}

// The dialog lives on the stack and exec blocks until it closes, so textImageDialog must be set
// before exec for ConvertTextToImage to find the font and colour.
void frmHeadFoot::runOwnCommand(int Index)
{
    if (Index != 13)
        return;
    gEditorFormName = QStringLiteral("frmHeadFoot");
    frmFormatText dialog(this, this);
    textImageDialog = &dialog;
    dialog.exec();
}

// Sizes the picture to the widest line and to one font height per line, on the box's own
// background. With a font height of 18 and an ascent of 14, three lines give 54 pixels and
// baselines at 14, 32 and 50, since drawText takes the baseline and not the top. Without a dialog
// the text is drawn in black 12-point Times New Roman.
QImage frmHeadFoot::ConvertTextToImage(QString &text)
{
    QFont font(QStringLiteral("Times New Roman"), 12);
    QColor colour(Qt::black);
    if (textImageDialog) {
        font = textImageDialog->txtFormatText->font();
        colour = textImageDialog->TextColor();
    }
    font.setBold(gTextImageBold);
    font.setItalic(gTextImageItalic);
    font.setUnderline(false);
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    const QFontMetrics metrics(font);
    int width = 0;
    for (const QString &line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    const int height = metrics.height() * static_cast<int>(lines.size());
    // Blank lines measure 0 wide, and a QImage without width is null and cannot be painted on;
    // hence at least 1.
    QImage picture(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    picture.fill(rftHeaderFooter->BackColor());
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(colour);
    for (int i = 0; i < lines.size(); ++i)
        painter.drawText(0, i * metrics.height() + metrics.ascent(), lines[i]);
    return picture;
}

void frmHeadFoot::ConvertImage()
{
    if (gTextImageText.isEmpty())
        return;
    const QImage picture = ConvertTextToImage(gTextImageText);
    // Whatever the user had on the clipboard is replaced, as Paste takes the picture from there.
    Clipboard::Clear();
    Clipboard::SetData(picture);
    try {
        rftHeaderFooter->Paste();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmHeadFoot"), QStringLiteral("ConvertImage"), 0, e.number(),
                    e.description());
    }
}

void frmHeadFoot::rftHeaderFooter_DblClick()
{
    PicMarkers->show();
    PicMarkers->raise();
}

// Works on the whole text when nothing is selected. The selection is read into txtInsert, stripped
// of the listed formats and then replaced by that plain text; the caret ends at the start and
// txtInsert is emptied again. The paint lock ends with the try block, thus before the error
// message opens.
void frmHeadFoot::ClearSelectionFormat()
{
    RichTextBox *b = rftHeaderFooter;
    try {
        RichTextBox::PaintLock lock(b);
        if (b->SelLength() == 0) {
            b->setSelStart(0);
            b->setSelLength(static_cast<int>(b->Text().size()));
        }
        txtInsert->setText(b->SelText());
        b->setSelColor(Qt::black);
        b->setSelItalic(false);
        b->setSelUnderline(false);
        b->setSelStrikeThru(false);
        b->setSelText(txtInsert->Text());
        b->setSelStart(0);
        b->setSelLength(0);
        txtInsert->setText(QString());
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               QStringLiteral("Error!"));
    }
}

// An emptied box closes without a question. Answering No leaves cancel as it was, so the changes
// are dropped; after Yes, a flag that is still set shows that the save did not succeed.
void frmHeadFoot::Form_QueryUnload(bool &cancel)
{
    if (mTextChanged && !rftHeaderFooter->Text().isEmpty()) {
        const MsgBoxResult answer =
            MsgBox(QStringLiteral("File has changed. Do you wish to save ") + loadedSectionName() + QLatin1Char('?'),
                   MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbQuestion, QStringLiteral("Tegwell - Save?"));
        if (answer == MsgBoxResult::Cancel) {
            cancel = true;
            show();
            return;
        }
        if (answer == MsgBoxResult::Yes) {
            cmdSave_Click();
            // A failed save keeps the window and its text.
            if (mTextChanged) {
                cancel = true;
                show();
                return;
            }
        }
    }
}

// Puts the closing question ahead of the close itself; false means that the user cancelled or the
// save failed.
bool frmHeadFoot::QueryUnloadAtEnd()
{
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel)
        return false;
    // Answered: the unload that follows has nothing left to ask.
    mTextChanged = false;
    return true;
}

void frmHeadFoot::closeEvent(QCloseEvent *event)
{
    // A command of this window still waiting (a notice) goes on first.
    if (Forms::holdCloseForCommand(this, event))
        return;
    bool cancel = false;
    Form_QueryUnload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    // Comes only after the question, because the unload code empties the box that a save would
    // still need.
    runUnloadCode();
    EditorFrame::closeEvent(event);
}

void frmHeadFoot::runUnloadCode()
{
    // The exchange sets the flag and gives back its old value, so a second call does nothing.
    if (std::exchange(mUnloadCodeRan, true))
        return;
    rftHeaderFooter->clear();
    ModIniSettings::SaveEditorOptions();
    UnloadTabMarkers();
    Form_Unload();
}

void frmHeadFoot::Form_Unload()
{
    ModIniSettings::SaveHeadFootSettings(*this);
    // The cast relies on the form name belonging to a TEGDESK; when no such form is found, nothing
    // is shown.
    if (QWidget *desk = Forms::find(QStringLiteral("TEGDESK")))
        static_cast<TEGDESK *>(desk)->Show();
    for (ComboBox *combo : {cboFont, cboSize, cboHeader})
        DeleteComboBoxToolTips(combo, QStringLiteral("frmHeadFoot"));
}
