/*
 * Builds the document writer on top of EditorFrame and runs its commands. The constructor creates
 * the box, hands it to the frame, then swaps toolbar buttons and rewires the frame's menu actions.
 * Toolbar clicks and several menu items meet in cmdToolButton_Click, which handles the writer's
 * own commands and passes the others on to the frame. frmParagraph finds its box by
 * gEditorFormName, so that name is set to frmRichText before it opens. Exit hides the window and
 * keeps it loaded, while Main asks about unsaved work and closes it, which deletes it.
 */
#include "editor/frmRichText.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "documents/LibraryFile.h"
#include "calculators/frmCalculator.h"
#include "estimate/TEGDESK.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/system/msgbox.h"
#include "ui/CTooltip.h"
#include "ui/modComboBoxToolTips.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {
// Runs one step and drops an AppError it raises, so that whatever follows the call still runs.
template <typename F>
void skipping(F &&step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

// Gives null for a name the window does not have. The callers use the result unchecked, so the
// names they pass must match the object names in force at that moment.
QAction *action(QWidget *window, const char *name)
{
    return window->findChild<QAction *>(QLatin1String(name));
}

// Gives a frame action the writer's command in place of the frame's own.
template <typename F>
void rewire(QObject *owner, QAction *a, F &&command)
{
    // Every earlier connection of the signal goes first; otherwise one click would run the frame's
    // command and the writer's as well.
    QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
    QObject::connect(a, &QAction::triggered, owner, std::forward<F>(command));
}

QAction *addItem(QMenu *menu, QAction *before, const QString &name, const QString &text, const QKeySequence &key = {})
{
    auto *a = new QAction(text, menu);
    a->setObjectName(name);
    a->setShortcut(key);
    menu->insertAction(before, a);
    return a;
}

// The writer's toolbar left to right; the format bar is the frame's.
constexpr int kToolbarOrder[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 16, 28, 29};
// Bar heights in twips, used for the first layout; Form_Resize later reads the heights from the
// controls themselves.
constexpr int kToolbarHeight = 510;
constexpr int kFormatbarHeight = 510;
constexpr int kRulerHeight = 450;

// One command shared by all writer windows. It is empty until setEmailCommand supplies one, and an
// empty command means that mailing is disabled.
frmRichText::EmailCommand &emailHook()
{
    static frmRichText::EmailCommand command;
    return command;
}
} // namespace

// Returns the command it replaces, so a caller can put it back later. The mail button and menu
// item take their enabled state while a writer is being built, so the command has to be set before
// that.
frmRichText::EmailCommand frmRichText::setEmailCommand(EmailCommand command)
{
    return std::exchange(emailHook(), std::move(command));
}

frmRichText::frmRichText(QWidget *parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmRichText"));
    setWindowTitle(QStringLiteral(" Tegwell"));
    // A close that goes through deletes the window. Whatever must keep it loaded, as Exit does,
    // has to hide it instead.
    setAttribute(Qt::WA_DeleteOnClose);
    picSideRuler->hide();
    myrtf1 = new RichTextBox(centralWidget());
    myrtf1->setObjectName(QStringLiteral("myrtf1"));
    // Other code reaches the writer's text through the frame's box(), as frmParagraph does, so the
    // frame has to be told which box it is.
    setBox(myrtf1);
    connect(myrtf1, &RichTextBox::GotFocus, this, &frmRichText::myrtf1_GotFocus);
    connect(myrtf1, &RichTextBox::OLEDragDrop, this, &frmRichText::myrtf1_OLEDragDrop);
    connect(myrtf1, &RichTextBox::Change, this, &frmRichText::myrtf1_Change);
    rtbRoof = new RichTextBox(this);
    rtbRoof->setObjectName(QStringLiteral("rtbRoof"));
    rtbRoof->hide();
    // The job file keeps the stored documents with the one in the writer:
    // a picture must fit with theirs (the writer's document counted once,
    // not again as the stored copy its Save replaces). Without a document the writer edits
    // a paragraph of the library, which holds less.
    myrtf1->setPictureRoom([this] {
        if (gDocumentOpen)
            return RichTextBox::PictureRoom{.elsewhere = storedPictureBytesBesidesOpenDocument()};
        // The room is worked out each time it is asked for, so it follows the current state: with
        // an index of 0 or more it counts the total kept for the other paragraphs, otherwise the
        // pictures in rtfHide.
        return RichTextBox::PictureRoom{LibraryFile::kMaxPictureBytes,
                                        mParagraphIndex >= 0 ? m_otherParagraphsPictureBytes : rtfHide->pictureBytes(),
                                        QStringLiteral("the paragraph library")};
    });
    buildLibraryPanel();
    buildWriterBars();
    buildWriterMenus();
    placeWriterControls();
    // The side ruler sits 60 above the box after a bar command.
    mSideRulerOffset = 60;
    Form_Load();
}

frmRichText::~frmRichText()
{
    // Unloaded with its job, the window takes its list tips with it.
    for (ComboBox *combo : {cboFont, cboSize, cboProposal, Combo1})
        DeleteComboBoxToolTips(combo, QStringLiteral("frmRichText"));
    delete mBalloonTip;
}

// Removes two of the frame's buttons, adds three of the writer's own and lines the row up again.
// The slots of the removed ones become null, so code that goes through cmdToolButton must not
// expect a button at 13 or 18.
void frmRichText::buildWriterBars()
{
    for (int gone : {13, 18}) {
        delete cmdToolButton[gone];
        cmdToolButton[gone] = nullptr;
    }
    const std::pair<int, const char *> added[] = {{10, "Calendar"}, {16, "Insert date and time"}, {28, "Email document"}};
    // Runs parallel to added, so an entry put into one needs its partner at the same place in the
    // other.
    const char *captions[] = {"Cal", "Date", "Mail"};
    for (int i = 0; i < 3; ++i) {
        auto *b = new ClikpadButton(picToolbar, QLatin1String(captions[i]));
        const int index = added[i].first;
        b->setObjectName(QStringLiteral("cmdToolButton(%1)").arg(index));
        b->setTipTitle(QStringLiteral("Information"));
        b->setTipStyle(1);
        b->setToolTipText(QLatin1String(added[i].second));
        setButtonPicture(b, added[i].first);
        connect(b, &ClikpadButton::Click, this, [this, index] { cmdToolButton_Click(index); });
        cmdToolButton[index] = b;
    }
    // Comes after the loop above because the order includes the new buttons 10, 16 and 28. Each
    // step of 495 is a width of 465 plus a gap of 30, so the row starts at 60, 555 and 1050.
    int left = 60;
    for (int index : kToolbarOrder) {
        place(cmdToolButton[index], left, 30, 465, 435);
        left += 495;
    }
    cmdToolButton[28]->setEnabled(bool(emailHook()));
}

void frmRichText::placeWriterControls()
{
    place(picToolbar, 0, 0, 15345, kToolbarHeight);
    place(picFormatbar, 0, 480, 15525, kFormatbarHeight);
    place(RulerBar, 0, 2430, 15360, kRulerHeight);
    place(picRuler, 150, 60, Width(picRuler), Height(picRuler));
    place(myrtf1, 300, 2880, 9645, 6825);
    place(picSideRuler, 0, 2520, 255, 5685);
    // The starting positions of the bars overlap, so the holder of the lists is lifted above its
    // siblings to stay visible.
    picComboHolder->raise();
}

// Adapts the menus the frame has already built: items are found by object name, given new texts,
// keys or commands, or hidden, and the writer's own items are inserted between them. An item that
// gets a new object name can no longer be found under the old one.
void frmRichText::buildWriterMenus()
{
    QAction *print = action(this, "xxxmnuPrint");
    rewire(this, print, [this] { pPrint(); });
    xxMnuEmailDocument = addItem(fileMenu, action(this, "xxxmnuSend"), QStringLiteral("xxMnuEmailDocument"),
                                 QStringLiteral("Email Document"), QKeySequence(Qt::CTRL | Qt::Key_E));
    xxMnuEmailDocument->setEnabled(bool(emailHook()));
    connect(xxMnuEmailDocument, &QAction::triggered, this, [this] { cmdToolButton_Click(28); });
    mainForm->setObjectName(QStringLiteral("xxmnuMain"));
    // Going through cmdToolButton_Click gives the menu item the same command as button 0 and the
    // same reporting of an AppError.
    rewire(this, mainForm, [this] { cmdToolButton_Click(0); });
    action(this, "xxxmnuPrintPreview")->setText(QStringLiteral("Print preview"));
    action(this, "xxxmnuSend")->setText(QStringLiteral("Local Email"));
    // Exit asks what the close box asks, then only hides: the window stays
    // loaded for the way back. A refusal keeps it in front.
    rewire(this, action(this, "xxxmnuExit"), [this] { xxxmnuExit_Click(); });

    xxxmnuUndo = action(this, "xxxmnuUndo");
    xxxmnuUndo->setText(QStringLiteral("Undo-Redo             Ctrl+Z     "));

    mnuCalc = addItem(insertMenu, action(this, "xxmnuInsertPic"), QStringLiteral("mnuCalc"),
                      QStringLiteral("Calculator"), QKeySequence(Qt::CTRL | Qt::Key_K));
    // A fresh calculator with nowhere to send its result.
    connect(mnuCalc, &QAction::triggered, this, [] { frmCalculator::Open({}, true); });
    // Inserted before the same picture item as the calculator, so the menu reads Calculator,
    // Calendar, picture.
    xxmnuInsertDate = addItem(insertMenu, action(this, "xxmnuInsertPic"), QStringLiteral("xxmnuInsertDate"),
                              QStringLiteral("Calendar"), QKeySequence(Qt::CTRL | Qt::Key_F2));
    connect(xxmnuInsertDate, &QAction::triggered, this, [this] { cmdToolButton_Click(10); });
    QAction *picture = action(this, "xxmnuInsertPic");
    picture->setText(QStringLiteral("Insert a picture"));
    picture->setShortcut({});
    xxxmnuTable->setText(QStringLiteral("Insert Table"));
    rewire(this, xxxmnuTable, [this] { xxxmnuTable_Click(); });
    xxxmnuTimeDate = addItem(insertMenu, action(this, "xxmnuBlankBox"), QStringLiteral("xxxmnuTimeDate"),
                             QStringLiteral("Date and Time..."));
    connect(xxxmnuTimeDate, &QAction::triggered, this, [this] { xxxmnuTimeDate_Click(); });
    rewire(this, xxxmnuCharMap, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            xxxmnuCharMap_Click();
        } catch (const AppError &e) {
            // Override cursors stack up, so each path restores exactly once; here it happens
            // before the message, which would otherwise appear under the wait cursor.
            QApplication::restoreOverrideCursor();
            MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
                   QStringLiteral("Error!"));
            return;
        }
        QApplication::restoreOverrideCursor();
    });
    xxmnuTextPicture->setVisible(false);
    xxmnuInsertMarkers->setVisible(false);
    captureMenu->setTitle(QStringLiteral("Capture a Picture..."));
    rewire(this, xxmnuCopyToClipBoard, [this] {
        setCaptureChoice(true);
        CaptureAfterDelay(true);
    });
    rewire(this, xxMnuCaptionToDocument, [this] {
        setCaptureChoice(false);
        CaptureAfterDelay(false);
    });

    mnuAttributes[0]->setText(QStringLiteral("Text Color"));
    mnuAttributes[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    mnuAttributes[5]->setText(QStringLiteral("Strikethru"));
    rewire(this, action(this, "xxxmnuFont"), [this] {
        xxxmnuFont_Click();
        // Main asks about saving on gDocChanged, so a change made in the font window is carried
        // over to it.
        if (gDocTextChanged)
            gDocChanged = true;
    });
    action(this, "xxxmnuHighlight")->setText(QStringLiteral("Highligh Color"));
    // UpdateRulerMarkers enables these only while text is selected, together with the frame's own
    // selection items.
    scriptItems = {action(this, "xxxmnuSuperScript"), action(this, "xxxmnuSubScript")};
    rewire(this, xxxmnuParagraph, [this] {
        // Set before the window opens, because frmParagraph chooses its box while it is being
        // constructed; under another name it would load the designer's text.
        gEditorFormName = QStringLiteral("frmRichText");
        xxxmnuParagraph_Click();
        // The window may have changed indents, so the markers are read afresh from the box.
        UpdateRulerMarkers();
        if (gShowFormatBar)
            UpdateFormatBar();
        for (QWidget *w : {static_cast<QWidget *>(picToolbar), static_cast<QWidget *>(RulerBar),
                           static_cast<QWidget *>(picRuler), static_cast<QWidget *>(picFormatbar)})
            w->repaint();
    });
    rewire(this, xxxmnuTabs, [this] {
        gEditorFormName = QStringLiteral("frmRichText");
        xxxmnuTabs_Click();
    });
    xxmnuUnderlineTyping = formatMenu->addAction(QStringLiteral("Underline Typing"));
    xxmnuUnderlineTyping->setObjectName(QStringLiteral("xxmnuUnderlineTyping"));
    xxmnuUnderlineTyping->setCheckable(true);
    xxmnuUnderlineTyping->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F1));
    connect(xxmnuUnderlineTyping, &QAction::triggered, this, &frmRichText::xxmnuUnderlineTyping_Click);

    QAction *help = action(this, "xxxmnuHelp");
    help->setObjectName(QStringLiteral("xxxmnuHelp(0)"));
    help->setText(QStringLiteral("Open Help"));
    rewire(this, help, [this] { GetHelp(0); });
    xxxmnuHelp = {help};

    sideRulerMenu->setTitle(QStringLiteral("Sider Ruler Measurment"));
    rulerMenu->setTitle(QStringLiteral("Ruler Measurement"));
    xxMnuSideRuler->setChecked(false);
    // The flag drives both the ruler's visibility and the check mark, which keeps the two in step.
    connect(xxMnuSideRuler, &QAction::triggered, this, [this] {
        gShowSideRuler = !gShowSideRuler;
        picSideRuler->setVisible(gShowSideRuler);
        xxMnuSideRuler->setChecked(gShowSideRuler);
    });

    // Alt+F11 prints the document once, without a question.
    auto *printOnce = new QAction(this);
    printOnce->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F11));
    printOnce->setShortcutContext(Qt::WindowShortcut);
    // The action sits in no menu, so its shortcut works only through being added to the window
    // itself.
    addAction(printOnce);
    connect(printOnce, &QAction::triggered, this, &frmRichText::PrintOnceKey);
}

// Keeps the two capture items exclusive: exactly one is checked, and the member remembers which.
void frmRichText::setCaptureChoice(bool toClipboard)
{
    mCaptureToClipboardmyrtf1 = toClipboard;
    xxmnuCopyToClipBoard->setChecked(toClipboard);
    xxMnuCaptionToDocument->setChecked(!toClipboard);
}

// Cases that return are complete here; those that break continue to the frame's handler after the
// try block. Index 11, for example, only sets the editor name before the frame does the work.
void frmRichText::cmdToolButton_Click(int Index)
{
    // Nothing leaves a handler: the writer's own commands report here.
    try {
        switch (Index) {
        case 0: Main(); return;
        case 7: GetHelp(0); return;
        case 8:
            gEditorFormName = QStringLiteral("frmRichText");
            pPrint();
            return;
        case 10: ShowCalendar(); return;
        case 16:
            gEditorFormName = QStringLiteral("frmRichText");
            xxxmnuTimeDate_Click();
            return;
        case 28: EmailDocument(); return;
        case 12:
            // The caption names the picture the user chose.
            if (const QString path = InsertPicture(); !path.isEmpty())
                setWindowTitle(path);
            return;
        case 11:
            gEditorFormName = QStringLiteral("frmRichText");
            break;
        default:
            // Numbers outside 0 to 29 and the block 13 to 18 do nothing. Index 16 lies in that
            // block but has already returned from its own case; 9, say, goes on to the frame.
            if (Index < 0 || Index > 29 || (Index >= 13 && Index <= 18))
                return;
            break;
        }
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, objectName(), QStringLiteral("cmdToolButton_Click"), 0, e.number(),
                    e.description());
        LogError(e.number(), e.description(), QStringLiteral("cmdToolButton_Click"), 0);
        return;
    }
    EditorFrame::cmdToolButton_Click(Index);
}

void frmRichText::xxxmnuExit_Click()
{
    bool refused = false;
    // The question is asked directly instead of through close(), which would delete the window
    // once accepted.
    Form_QueryUnload(refused, m_unloadMode);
    // A refusal counts only while the window is still showing; one that is already hidden goes on
    // to the estimate window.
    if (refused && isVisible())
        return;
    hide();
    showEstimateWindow();
}

void frmRichText::Main()
{
    // The message box runs its own event loop, so a second call can arrive while the first waits
    // for an answer; it is ignored. The guard clears the flag on every way out, Cancel included.
    if (m_inMain)
        return;
    m_inMain = true;
    const auto leave = qScopeGuard([this] { m_inMain = false; });
    noteEditAfterRefusedSave();
    if (gDocChanged || gDocNeedsSaving) {
        const MsgBoxResult answer =
            MsgBox(QStringLiteral("Save this ") + DocumentKindName(gDocumentType) + QStringLiteral(" ?"),
                   MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation, App::Title());
        if (answer == MsgBoxResult::Cancel)
            return;
        if (answer == MsgBoxResult::Yes) {
            SaveDocument();
            // A document that was not stored stays in front, unsaved work and all.
            if (!gLastSaveSucceeded)
                return;
            gDocNeedsSaving = false;
            gDocChanged = false;
            gParagraphsChanged = false;
        } else {
            // No goes on to close without storing. Unlike Yes it leaves gDocChanged set and marks
            // the answer in mCloseWithoutAsking.
            mCloseWithoutAsking = true;
            gDocNeedsSaving = false;
            dropRefusedEdit();
        }
    }
    // The mode is set only around this close. Deletion on close is deferred to the event loop, so
    // the member can still be reset afterwards, which matters when the close is refused and the
    // window lives on.
    m_unloadMode = 1;
    close();
    m_unloadMode = 0;
}

void frmRichText::EmailDocument()
{
    RichTextBox::PaintLock lock(myrtf1);
    myrtf1->setSelStart(0);
    myrtf1->setSelLength(static_cast<int>(myrtf1->SelRTF().size()));
    // Needs at least three selected characters and a command that is set; in either other case the
    // message below appears.
    if (myrtf1->SelLength() > 2 && emailHook()) {
        emailHook()();
        return;
    }
    MsgBox(QStringLiteral("Nothing to Email"), MsgBoxStyle::vbOKOnly, App::Title());
}

void frmRichText::showEstimateWindow()
{
    // The cast is unchecked and relies on only a TEGDESK window carrying this name. When none is
    // loaded, nothing happens.
    if (QWidget *desk = Forms::find(QStringLiteral("TEGDESK")))
        static_cast<TEGDESK *>(desk)->Show();
}

// Stacks the visible bars from the top down and gives the box the rest. top is where the next bar
// goes, while bars sums the heights to take off; a hidden bar adds to neither. With both bars at
// 510, the format bar sits at 500 and the lists at 1020.
void frmRichText::Form_Resize()
{
    if (windowState() & Qt::WindowMinimized)
        return;
    // Each dimension is raised on its own: a window 5000 wide and 2000 high keeps its width and
    // becomes 3000 high.
    if (Height(this) < 3000 || Width(this) < 3000)
        resize(std::max(width(), twipsToPixels(3000)), std::max(height(), twipsToPixels(3000)));
    int top = 0;
    int bars = Height(picComboHolder);
    if (gShowToolBar) {
        top = Height(picToolbar);
        bars += Height(picToolbar);
    }
    if (gShowFormatBar) {
        place(picFormatbar, Left(picFormatbar), top - 10, Width(picFormatbar), Height(picFormatbar));
        top += Height(picFormatbar);
        bars += Height(picFormatbar);
    }
    place(picComboHolder, Left(picComboHolder), top, Width(picComboHolder), Height(picComboHolder));
    top += Height(picComboHolder);
    if (gShowRuler) {
        place(RulerBar, Left(RulerBar), top - 10, Width(RulerBar), Height(RulerBar));
        top += Height(RulerBar);
        bars += Height(RulerBar);
    }
    // With a window height of 9000 and bars of 1800 in all, the box gets 6380; a negative
    // remainder becomes 0.
    const int height = std::max(0, Height(this) - 820 - bars);
    place(myrtf1, Left(myrtf1), top, std::max(0, Width(this) - 450), height);
    place(picSideRuler, Left(picSideRuler), top - 20, Width(picSideRuler), Height(picSideRuler));
}

void frmRichText::UpdateFormatBar()
{
    gEditorFormName = QStringLiteral("frmRichText");
    // A hidden writer keeps the lists as the user or its settings left them.
    if (!isVisible())
        return;
    // Marks the lists as being filled by code. The returns inside the step leave only the lambda,
    // and skipping drops an AppError, so the reset below is still reached.
    m_updatingBar = true;
    skipping([&] {
        // When the selection gives no font name, both lists stay as they are, the size included.
        const std::optional<QString> name = myrtf1->SelFontName();
        if (!name)
            return;
        if (cboFont->Text() != *name)
            cboFont->setText(*name);
        if (const std::optional<double> size = myrtf1->SelFontSize()) {
            const QString shown = sizeText(*size);
            if (cboSize->Text() != shown)
                cboSize->setText(shown);
        }
    });
    m_updatingBar = false;
}

void frmRichText::UpdateRulerMarkers()
{
    const bool selected = myrtf1->SelLength() > 0;
    for (QAction *a : editSelectionItems)
        a->setEnabled(selected);
    for (QAction *a : scriptItems)
        a->setEnabled(selected);
    for (int index : {1, 3, 4})
        cmdToolButton[index]->setEnabled(selected);
    // Tab markers come from clicks on the ruler only; they stay put here.
    skipping([&] {
        // Both values are needed to place either marker. An indent of 720 with a hanging indent of
        // 360 puts the left marker at 720 + 360 + 90 = 1170 and the first-line marker at 810.
        const std::optional<int> indent = myrtf1->SelIndent();
        const std::optional<int> hanging = myrtf1->SelHangingIndent();
        if (indent && hanging) {
            setMarkerLeft(imgLeft, *indent + *hanging + 90);
            setMarkerLeft(imgHang, markerLeft(imgLeft) - *hanging);
        }
    });
    skipping([&] {
        // Measured back from the right edge: a printable width of 9360 and a right indent of 720
        // give 8760.
        if (const std::optional<int> right = myrtf1->SelRightIndent())
            setMarkerLeft(imgRight, gPrintableWidth + 120 - *right);
    });
}

void frmRichText::imgHang_MouseDown(int, int, double, double)
{
    // The first-line marker follows the paragraph; it is not a command here.
}

void frmRichText::OpenColorDialog()
{
    // The first option turns white even when the colour dialog fails with an AppError.
    skipping([&] { EditorFrame::OpenColorDialog(); });
    if (!Option1.isEmpty())
        Option1[0]->setStyleSheet(QStringLiteral("background-color: white;"));
}

void frmRichText::lblFillColor_Click()
{
    // Read before the frame's handler runs, so the answer does not depend on what that does to the
    // selection. Without an open document the text belongs to the paragraph library, which has its
    // own changed flag.
    const bool selected = myrtf1->SelLength() > 0;
    EditorFrame::lblFillColor_Click();
    if (selected && !gDocumentOpen)
        gParagraphsChanged = true;
}

// Replaces the selection, or the whole text when nothing is selected, with the same characters in
// black Arial 10 on white. Pictures in that range are lost, since only plain text is put back.
void frmRichText::ClearSelectionFormat()
{
    RichTextBox *b = myrtf1;
    try {
        RichTextBox::PaintLock lock(b);
        b->setLocked(true);
        // Declared inside the try block, so after an error the box is unlocked and painting again
        // before the message appears.
        const auto unlock = qScopeGuard([b] { b->setLocked(false); });
        if (b->SelLength() == 0) {
            b->setSelStart(0);
            b->setSelLength(static_cast<int>(b->Text().size()));
        }
        b->SetSelectionBackColor(Qt::white);
        QString plain = b->SelText();
        // A picture stands in the text as one special character, which would otherwise return as a
        // stray character without its picture.
        plain.remove(QChar(rtf::kPictureChar));
        txtInsert->setText(plain);
        b->setSelFontName(QStringLiteral("Arial"));
        b->setSelUnderline(false);
        b->setSelStrikeThru(false);
        b->setSelFontSize(10);
        b->setSelColor(Qt::black);
        b->setSelBold(false);
        b->setSelItalic(false);
        b->setSelText(txtInsert->Text());
        b->setSelStart(0);
        txtInsert->setText(QString());
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               App::Title());
    }
    // Reached after success and after a reported error alike, so typing can continue in the box.
    b->setFocus();
}
