// The writer's library panel and its life as the documents window.
#include "editor/frmRichText.h"

#include "app/mBasVistaPaths.h"
#include "app/App.h"
#include "app/ModIniSettings.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/modText.h"
#include "documents/LibraryFile.h"
#include "editor/clsSpell.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Frame.h"
#include "platform/controls/Label.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/controls.h"
#include "platform/controls/forms.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "printing/modPrinter.h"
#include "ui/CTooltip.h"
#include "ui/basFadeMessagePic.h"
#include "ui/modComboBoxToolTips.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>

namespace {

// Parenting the box to the given widget lets Qt delete it together with that widget. The object
// name makes it reachable through findChild.
RichTextBox *hiddenBox(QWidget *parent, const char *name)
{
    auto *box = new RichTextBox(parent);
    box->setObjectName(QLatin1String(name));
    box->hide();
    return box;
}

// Returns the pointer with its own type, so a control can be created, named and stored in its
// member in one expression.
template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}

// Runs one step and drops an AppError from it, so a failing step does not keep the caller from its
// next one. Other exception types pass through. A return inside the step leaves the lambda and not
// the calling method.
template <typename F>
void skipping(F &&step)
{
    try {
        step();
    } catch (const AppError &) {
    }
}

// Form_QueryUnload compares its unload mode with this value. QueryUnsavedText passes 1 instead, so
// its calls do not take the branch meant for the close box.
constexpr int vbCloseBox = 0;

// Ruler colours by the desktop's colour scheme.
QColor rulerColour(const QString &scheme)
{
    if (scheme == QLatin1String("HomeStead"))
        return QColor(209, 215, 179);
    if (scheme == QLatin1String("Metallic"))
        return QColor(237, 237, 237);
    // A scheme name that matches neither test, the empty one included, ends here, so callers get a
    // usable colour for whatever the desktop reports.
    return QColor(180, 205, 243);
}

// A child widget does not paint its Window colour unless autoFillBackground is on, so both
// settings are needed. The palette is copied, changed and set back because palette() gives
// read-only access.
void paintBackground(QWidget *w, const QColor &colour)
{
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

} // namespace

// Creates the library controls, lays them out in twips relative to their parents and joins the
// buttons. Each frame has to exist before the controls inside it, since the frame is passed to
// them as parent.
void frmRichText::buildLibraryPanel()
{
    rtbLoadHeadings = hiddenBox(this, "rtbLoadHeadings");
    rtfHide = hiddenBox(this, "rtfHide");
    rtbHide2 = hiddenBox(this, "rtbHide2");
    Rtb1 = hiddenBox(this, "Rtb1");

    picComboHolder = named(new PictureBox(centralWidget()), QStringLiteral("picComboHolder"));
    Frame1 = named(new Frame(picComboHolder, QStringLiteral("Paragraphs")), QStringLiteral("Frame1"));
    cboProposal = named(new ComboBox(Frame1), QStringLiteral("cboProposal"));
    cboHelp2 = named(new ClikpadButton(Frame1, QStringLiteral("?")), QStringLiteral("cboHelp2"));
    cmdSave = named(new ClikpadButton(Frame1, QStringLiteral("Save")), QStringLiteral("cmdSave"));
    Frame2 = named(new Frame(picComboHolder, QStringLiteral("Sentences ")), QStringLiteral("Frame2"));
    ckAddToCursor = named(new CheckBox(Frame2, QStringLiteral("Add sentences to cursor location")),
                          QStringLiteral("ckAddToCursor"));
    Combo1 = named(new ComboBox(Frame2), QStringLiteral("Combo1"));
    // The order is part of the contract: index 0 is Edit and index 1 is Insert. Option1_Click
    // receives this index, and Form_Activate picks a button by it.
    Option1 = {named(new OptionButton(Frame2, QStringLiteral("Edit")), QStringLiteral("Option1(0)")),
               named(new OptionButton(Frame2, QStringLiteral("Insert")), QStringLiteral("Option1(1)"))};
    cmdHelpCbo = named(new ClikpadButton(Frame2, QStringLiteral("?")), QStringLiteral("cmdHelpCbo"));
    cmdRefresh = named(new ClikpadButton(Frame2, QStringLiteral("Refresh")), QStringLiteral("cmdRefresh"));
    cmdSaveWords = named(new ClikpadButton(Frame2, QStringLiteral("Save")), QStringLiteral("cmdSaveWords"));

    // The notice panel the designer shows: its text below its strip, the
    // whole of it inside the client area.
    picBtmMsg = basFadeMessagePic::makeNoticePanel(centralWidget(), 0, 0);
    // The label belongs to the notice panel and is looked up by name. findChild gives null if the
    // panel holds no Label called lblMsg, so the two names must stay equal.
    lblMsg = picBtmMsg->findChild<Label *>(QStringLiteral("lblMsg"));
    PicWait = named(new PictureBox(this), QStringLiteral("PicWait"));
    PicWait->hide();

    place(picComboHolder, 0, 990, 15525, 1425);
    // Both frames fit the window's opening width.
    place(Frame1, 60, 0, 4095, 1335);
    place(cboProposal, 120, 360, 2775, 315);
    place(cboHelp2, 2955, 330, 375, 375);
    place(cmdSave, 3390, 330, 615, 375);
    // Frame1 ends at 60 + 4095 = 4155, which leaves a gap of 60 before this frame. This one ends
    // at 4215 + 6255 = 10470, inside the 11460 twips EditorFrame gives the window at first.
    place(Frame2, 4215, 0, 6255, 1335);
    place(Combo1, 120, 360, 3135, 315);
    place(Option1[0], 3330, 300, 855, 255);
    place(Option1[1], 3330, 600, 855, 255);
    place(ckAddToCursor, 120, 885, 4500, 255);
    place(cmdHelpCbo, 4260, 330, 375, 375);
    place(cmdRefresh, 4695, 330, 795, 375);
    place(cmdSaveWords, 5550, 330, 615, 375);
    place(PicWait, 0, 0, 480, 480);
    // With tracking on, these widgets get mouse moves while no button is held down; Qt's default
    // reports moves during a drag alone.
    for (QWidget *w : {static_cast<QWidget *>(picComboHolder), static_cast<QWidget *>(Frame1),
                       static_cast<QWidget *>(Frame2), static_cast<QWidget *>(Option1[0]),
                       static_cast<QWidget *>(Option1[1]), static_cast<QWidget *>(ckAddToCursor)})
        w->setMouseTracking(true);

    // The list controls are joined once, by connectLibraries() at load.
    connect(cboHelp2, &ClikpadButton::Click, this, [this] { cmdHelpCbo_Click(cboHelp2); });
    connect(cmdHelpCbo, &ClikpadButton::Click, this, [this] { cmdHelpCbo_Click(cmdHelpCbo); });
    connect(cmdRefresh, &ClikpadButton::Click, this, &frmRichText::cmdRefresh_Click);
    connect(ckAddToCursor, &CheckBox::Click, this, &frmRichText::ckAddToCursor_Click);
}

// Prepares the writer in numbered stages; `line` holds the last stage begun and goes into the
// error report. An AppError skips the rest of the try block, but the library lists, the final
// layout and the clearing of mFormLoading still follow.
void frmRichText::Form_Load()
{
    int line = 0;
    try {
        line = 10;
        mBalloonTip = new CTooltip;
        mBalloonTip->setStyle(1);
        mBalloonTip->setIcon(1);
        mFormLoading = true;
        line = 20;
        SpellChecker = new clsSpell(this);
        gEditorFormName = QStringLiteral("frmRichText");
        line = 30;
        GetThemeColorName();
        paintBackground(this, myrtf1->BackColor());
        paintBackground(RulerBar, rulerColour(gColorScheme));
        paintBackground(picRuler, rulerColour(gColorScheme));
        line = 40;
        picComboHolder->raise();
        hide();
        line = 50;
        // The lists have to be filled before the font is chosen below. findText gives -1 for a
        // missing name, and max turns that into 0, the first family in the sorted list.
        FillLists();
        LoadToolTips();
        // Arial where the desktop names it so; fontconfig may only substitute it.
        cboFont->setListIndex(std::max(0, cboFont->findText(QStringLiteral("Arial"))));
        cboSize->setText(QStringLiteral("10"));
        line = 60;
        gTextImageBold = true;
        gTextImageItalic = false;
        QFont start(cboFont->currentText(), 10);
        start.setBold(true);
        myrtf1->setCurrentFont(start);
        line = 70;
        // Shared settings are loaded before the writer's own, and ApplySwitches comes after both
        // because it copies the loaded globals to the menus and bars.
        LoadSharedSettings();
        line = 120;
        ModIniSettings::GetRichTextSettings(*this);
        line = 130;
        // The menu sets this global from its triggered signal, which setChecked() in code does not
        // emit. It is therefore read from the check mark once the settings are loaded.
        gSideRulerInches = xxmnuSideInches->isChecked();
        ApplySwitches();
        UpdateRulerMarkers();
        line = 140;
        // Done after ApplySwitches, which lays out the bars again and can move the text box. The
        // side ruler starts 60 twips above the box's top.
        place(picSideRuler, Left(picSideRuler), Top(myrtf1) - 60, Width(picSideRuler), Height(picSideRuler));
        myrtf1->clear();
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmRichText"), QStringLiteral("Private Sub Form_Load()"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Private Sub Form_Load()"), line);
    }
    // Joined before the lists are filled so the first option click fills them.
    skipping([&] { connectLibraries(); });
    // Each of these steps has its own skipping(), so a failure while filling the lists does not
    // keep FinishLoading from sizing and centring the window.
    skipping([&] { formerFormLoad(); });
    skipping([&] { FinishLoading(); });
    for (OptionButton *o : Option1)
        paintBackground(o, Qt::white);
    // Setting fonts and clearing the box during load is no edit by the user, so the changed mark
    // is taken off after those steps.
    myrtf1->setDataChanged(false);
    mFormLoading = false;
}

// Fills the sentence list and the paragraph library from their two data files, then sets the
// starting font. A missing paragraph file is reported and the method goes on; an AppError that
// reaches the outer catch ends it at the stage held in `line`.
void frmRichText::formerFormLoad()
{
    int line = 0;
    try {
        line = 10;
        mSentencesPath = DataFile(QStringLiteral("Sentences.dat"));
        mParagraphsPath = DataFile(QStringLiteral("Paragraphs.rtf"));
        line = 20;
        Combo1->Clear();
        // A list that cannot be read is told of when the list is shown.
        skipping([&] {
            for (const QString &sentence : sentenceLines()) {
                if (!sentence.isEmpty())
                    Combo1->AddItem(sentence);
            }
        });
        line = 30;
        // A button that is already on does not change when set on again, so its handler is called
        // directly. In the other case the change itself is relied on to bring the click.
        if (Option1[1]->Value())
            Option1_Click(1);
        else
            Option1[1]->setValue(true);
        Combo1->setText(QStringLiteral("Sentences"));
        line = 40;
        // A missing file and an unreadable one are kept apart. Missing leaves m_libraryUnreadable
        // false with an empty library; a file that exists but fails to load sets it to true.
        if (QFileInfo::exists(mParagraphsPath)) {
            m_libraryUnreadable = !LibraryFile::load(rtfHide, mParagraphsPath, QStringLiteral("paragraph library"),
                                                     QStringLiteral("Public Sub formerFormLoad()"),
                                                     &m_paragraphsVersion);
        } else {
            m_libraryUnreadable = false;
            // Nothing there: one another program makes meanwhile is asked about.
            m_paragraphsVersion = EncodedFile::Version{.known = true};
            // Said in the report; the list stays empty and the window usable.
            ReportError(mSentencesPath + QLatin1Char(' ') + mParagraphsPath, QStringLiteral("frmRichText"),
                        QStringLiteral("Public Sub formerFormLoad()"), line, ErrNo::FileNotFound,
                        QStringLiteral("File not found"));
        }
        // Runs after the library has been loaded into rtfHide, and also when the file was missing
        // or unreadable.
        LoadcboProposal();
        line = 50;
        QFont f(cboFont->Text());
        // Val reads the leading number, so "12.5" gives 12.5 and an empty box gives 0. QFont
        // refuses sizes of zero or less, hence the lower bound of 1 point.
        f.setPointSizeF(std::max(1.0, Val(cboSize->Text())));
        f.setBold(gRichTextFontBold);
        myrtf1->setCurrentFont(f);
        line = 60;
        // If an AppError ends the method before this point, the flag stays set until Form_Load
        // clears it at its own end.
        mFormLoading = false;
        BeSureFormIsNotToTall();
        line = 70;
        ckAddToCursor->setValue(gSentencesToCursor ? 1 : 0);
    } catch (const AppError &e) {
        const QString context = mSentencesPath + QLatin1Char(' ') + mParagraphsPath + QStringLiteral(" Sentences file: ")
                                + (QFileInfo::exists(mSentencesPath) ? QStringLiteral("True") : QStringLiteral("False"));
        ReportError(context, QStringLiteral("frmRichText"), QStringLiteral("Public Sub formerFormLoad()"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Public Sub formerFormLoad()"), line);
    }
}

void frmRichText::LoadToolTips()
{
    // With tips switched off the method leaves before the deletion below, so tips made earlier
    // stay until Form_Unload removes them.
    if (!gToolTipsOn)
        return;
    const QString key = QStringLiteral("frmRichText");
    // A writer unloaded with its job leaves its tips behind: they are replaced.
    for (ComboBox *combo : {cboFont, cboSize, cboProposal, Combo1})
        DeleteComboBoxToolTips(combo, key);
    CreateComboBoxToolTip(cboFont, key, QStringLiteral("Information"),
                          QStringLiteral("Click to select the a font on your system"));
    CreateComboBoxToolTip(cboSize, key, QStringLiteral("Information"), QStringLiteral("Click to change the font size"));
    CreateComboBoxToolTip(
        Combo1, key, QStringLiteral("Sentence Information"),
        QStringLiteral("Add commonly used sentences to be added to your documents or when creating paragraphs\r\n"
                       "To Add to your documents, click the Choose the Insert option\r\n"
                       "To created, delete or rename sentences Choose the Edit option\r\n"
                       "To get detailed help on any item, select the item then press F1 on your keyboard"));
    CreateComboBoxToolTip(
        cboProposal, key, QStringLiteral("Paragraph Information"),
        QStringLiteral("To display your list of items click the down symbol on the combo box\r\n"
                       "Build paragraphs to add to your documents\r\n"
                       "You must create at least 2 sentences to create a paragraph\r\n"
                       "To get detailed help on any item, select the item then press F1 on your keyboard"));
}

// Qt sends a show event for each show(), and also when a minimised window is restored. The choice
// between Edit and Insert is therefore made anew from the text at that moment.
void frmRichText::showEvent(QShowEvent *event)
{
    EditorFrame::showEvent(event);
    Form_Activate();
}

// An empty writer starts on Edit (index 0), one that holds text on Insert (index 1). The handler
// runs in both branches: directly if the button is already on, otherwise through its change.
void frmRichText::Form_Activate()
{
    OptionButton *choice = Option1[myrtf1->Text().isEmpty() ? 0 : 1];
    if (choice->Value())
        Option1_Click(Option1.indexOf(choice));
    else
        choice->setValue(true);
}

void frmRichText::ckAddToCursor_Click()
{
    gSentencesToCursor = ckAddToCursor->Value() == 1;
}

void frmRichText::cmdRefresh_Click()
{
    RefreshCombo1();
}

// Prints the writer's text with fixed margins. The margins are globals, so the user's values are
// kept in locals and put back at the end, also after an AppError. The early return for a missing
// printer comes before they are changed.
void frmRichText::PrintOnceKey()
{
    int line = 10;
    const qint32 left = gLeftMargin, top = gTopMargin, right = gRightMargin;
    try {
        if (Printers::Count() == 0) {
            MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
                   MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
            return;
        }
        line = 20;
        // In twips, 1440 is one inch and 720 half an inch, so the right margin is half as wide as
        // the other two.
        gLeftMargin = 1440;
        gTopMargin = 1440;
        gRightMargin = 720;
        PrintRTFPlain(*myrtf1);
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), MsgBoxStyle::vbCritical,
               QStringLiteral("Print Error! Line: ") + QString::number(line));
    }
    gLeftMargin = left;
    gTopMargin = top;
    gRightMargin = right;
}

void frmRichText::closeEvent(QCloseEvent *event)
{
    // A command of this window still waiting (a notice) goes on first.
    if (Forms::holdCloseForCommand(this, event))
        return;
    bool cancel = false;
    // Form_QueryUnload may ask, save or hide the window. A true result means the window must live
    // on, so the event is ignored and the unload code does not run.
    Form_QueryUnload(cancel, m_unloadMode);
    if (cancel) {
        event->ignore();
        return;
    }
    runUnloadCode();
    EditorFrame::closeEvent(event);
}

// Decides whether the window may be unloaded, in this order: an edit after a refused save, a new
// document, a changed document, a paragraph draft, and last the job's store. Cancel comes back
// true in two different states: window still in front because text is unsaved, or window hidden
// because it must be kept. Callers that need to know which must look at visibility.
void frmRichText::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    Cancel = false;
    // Has to come first: it turns such an edit into gDocNeedsSaving, which the tests below read.
    noteEditAfterRefusedSave();
    // A close that would drop the job's store hides the window instead: it
    // stays as the job holds it, empty sections and all, until the job is
    // saved or another begins.
    auto keepStore = [&] {
        if (Cancel || !StoreHasText())
            return;
        mCloseWithoutAsking = false;
        hide();
        Cancel = true;
        showEstimateWindow();
    };
    int line = 0;
    bool asked = false;
    try {
        line = 1;
        if (mCloseWithoutAsking) {
            keepStore();
            return;
        }
        line = 2;
        // The change flag alone is not enough; the text must also differ from the model taken at
        // the start. Typing a letter and deleting it again thus asks nothing.
        if (gDocTextChanged && myrtf1->TextModel() != mStartLengthMyrtf1)
            gDocChanged = true;
        line = 3;
        if (gDocWindowMayClose)
            return;
        line = 4;
        if (gDocNeedsSaving) {
            // Keeps one close from asking twice: when this question was put, the one about changes
            // is passed over even if gDocChanged is set.
            asked = true;
            const MsgBoxResult answer =
                MsgBox(QStringLiteral("Save this new ") + DocumentKindName(gDocumentType) + QLatin1Char('?'),
                       MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation, QStringLiteral("Save Document ?"));
            if (answer == MsgBoxResult::Cancel) {
                Cancel = true;
                show();
                return;
            }
            if (answer == MsgBoxResult::Yes) {
                SaveDocument();
                // SaveDocument reports its outcome through this global, so it must be read before
                // another save can run.
                if (gLastSaveSucceeded) {
                    gDocNeedsSaving = false;
                } else {
                    // The document is on no disk: the writer stays in front with it.
                    Cancel = true;
                    return;
                }
            } else {
                gDocNeedsSaving = false;
            }
        }
        line = 5;
        if (!asked && gDocChanged) {
            const MsgBoxResult answer = MsgBox(
                QStringLiteral("Save changes to this saved ") + DocumentKindName(gDocumentType) + QLatin1Char('?'),
                MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation, QStringLiteral("Save Document Changes ?"));
            if (answer == MsgBoxResult::Cancel) {
                Cancel = true;
                show();
                return;
            }
            if (answer == MsgBoxResult::Yes) {
                SaveDocument();
                if (gLastSaveSucceeded) {
                    gDocNeedsSaving = false;
                    gParagraphsChanged = false;
                    gDocChanged = false;
                } else {
                    // The edit is on no disk: the writer stays in front with it.
                    show();
                    Cancel = true;
                    return;
                }
            } else {
                // dropRefusedEdit also clears gParagraphsChanged, so the paragraph question
                // further down is not put about text just refused. The window is hidden and kept,
                // since Cancel stays true through the rest of the method.
                dropRefusedEdit();
                Cancel = true;
                hide();
            }
        }
    } catch (const AppError &e) {
        MsgBox(QString::number(e.number()) + QStringLiteral(" frmRichText ") + e.description()
                   + QStringLiteral(" Line: ") + QString::number(line),
               MsgBoxStyle::vbOKOnly, App::Title());
        return;
    }
    skipping([&] {
        if (!gDocumentOpen) {
            // With no document open, the text in the box is a draft for the paragraph library. The
            // change flag and some text are both needed before the user is asked.
            if (gParagraphsChanged && !myrtf1->Text().isEmpty()) {
                const MsgBoxResult answer =
                    MsgBox(QStringLiteral("Save as a new paragraph ?"),
                           MsgBoxStyle::vbYesNoCancel + MsgBoxStyle::vbExclamation,
                           QStringLiteral("Save as a New Paragraph?"));
                // A refusal keeps the draft in front, also when the estimate asked.
                if (answer == MsgBoxResult::Cancel) {
                    Cancel = true;
                    show();
                    return;
                }
                if (answer == MsgBoxResult::Yes) {
                    const QString name = cboProposal->Text();
                    if (name.isEmpty() || name == QLatin1String("Paragraphs")) {
                        MsgBox(QStringLiteral("You must enter a name for this new paragraph.\r\n"
                                              "The name \"Paragraphs\" cannot be used"),
                               MsgBoxStyle::vbExclamation, QStringLiteral("Insufficient data"));
                        Cancel = true;
                        show();
                        cboProposal->setFocus();
                        return;
                    }
                    cmdSave_Click();
                    // The flag still being set after cmdSave_Click means the draft was not stored,
                    // so the window stays open with it.
                    if (gParagraphsChanged) {
                        Cancel = true;
                        show();
                        return;
                    }
                } else {
                    // No is final: nothing asks about this draft again.
                    gParagraphsChanged = false;
                    showEstimateWindow();
                }
                // keepStore does nothing when Cancel is already true, so Cancel is cleared before
                // the call.
                Cancel = false;
                keepStore();
                return;
            }
            if (UnloadMode == vbCloseBox && StoreHasText()) {
                hide();
                Cancel = true;
                showEstimateWindow();
                return;
            }
        }
        gDocumentOpen = false;
        hide();
        if (StoreHasText()) {
            Cancel = true;
            showEstimateWindow();
        }
    });
}

// Makes the tests of Form_QueryUnload without asking or changing a flag. The paragraph flag counts
// only while no document is open.
bool frmRichText::HoldsUnsavedText() const
{
    // An empty writer has nothing to lose.
    if (myrtf1->Text().isEmpty())
        return false;
    if (gDocNeedsSaving || gDocChanged || editedAfterRefusedSave())
        return true;
    if (gDocTextChanged && myrtf1->TextModel() != mStartLengthMyrtf1)
        return true;
    return !gDocumentOpen && gParagraphsChanged;
}

// Returns true when the caller may go on. Example: a Cancel answer leaves the window visible, so
// the result is false; a No to changes hides it with the refusal set, so the result is true.
bool frmRichText::QueryUnsavedText()
{
    if (!HoldsUnsavedText())
        return true;
    bool refused = false;
    Form_QueryUnload(refused, 1);
    // A writer that refused and hid keeps the job's stored documents, not
    // the user's text: only one left in front holds what was not saved.
    return !(refused && isVisible());
}

// The writer goes back to the document as the job holds it, so neither the
// writer nor the estimate asks about the refused edit again, and typing in
// a document is no paragraph for the library.
void frmRichText::dropRefusedEdit()
{
    if (gDocTextChanged && mStartLengthMyrtf1 && myrtf1->TextModel() != *mStartLengthMyrtf1) {
        myrtf1->setTextModel(*mStartLengthMyrtf1);
        // The box is read back after the restore, so later comparisons use the model as the box
        // itself returns it.
        mStartLengthMyrtf1 = myrtf1->TextModel();
    }
    gDocChanged = false;
    gParagraphsChanged = false;
}

// True when the open document differs from the text kept at the refused save and no other flag
// reports it. With gDocNeedsSaving or gDocTextChanged set, the ordinary tests already cover the
// edit.
bool frmRichText::editedAfterRefusedSave() const
{
    return mRefusedPrintedText && gDocumentOpen && !gDocNeedsSaving && !gDocTextChanged
           && myrtf1->TextModel() != *mRefusedPrintedText;
}

void frmRichText::noteEditAfterRefusedSave()
{
    if (!editedAfterRefusedSave())
        return;
    gDocNeedsSaving = true;
    // Clearing the kept text makes this a single conversion; from here on gDocNeedsSaving alone
    // carries the state.
    mRefusedPrintedText.reset();
}

void frmRichText::Form_Unload()
{
    gEditorFormName = QStringLiteral("frmRichText");
    // The settings are stored first, while the writer's controls and text are still as the user
    // left them.
    ModIniSettings::SaveWriterSettings(*this);
    myrtf1->clear();
    gEmailCallingForm = QStringLiteral("frmRichText");
    for (ComboBox *combo : {cboFont, cboSize, cboProposal, Combo1})
        DeleteComboBoxToolTips(combo, QStringLiteral("frmRichText"));
    skipping([&] { UnloadTabMarkers(); });
    if (mBalloonTip)
        mBalloonTip->Destroy();
    showEstimateWindow();
}
