#pragma once

#include "documents/SentencesFile.h"
#include "editor/EditorFrame.h"
#include "platform/files/textfile.h"
#include "platform/controls/UnloadQuery.h"
#include "platform/richtext/RtfModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class CheckBox;
class ClikpadButton;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class CTooltip;
class QMimeData;

// The document writer: the editor frame around the job's documents, with the
// paragraph and sentence libraries at hand.
class frmRichText : public EditorFrame, public Forms::UnloadCode {
    Q_OBJECT
public:
    explicit frmRichText(QWidget *parent = nullptr);
    ~frmRichText() override;
    // Its settings are written whenever it is unloaded, the end of the run
    // included; once, though the close box and the unload both come.
    void runUnloadCode() override
    {
        if (!std::exchange(mUnloadCodeRan, true))
            Form_Unload();
    }

    RichTextBox *myrtf1;
    QAction *xxmnuUnderlineTyping;
    // The job's stored documents, one RTF text; never shown.
    RichTextBox *rtbRoof;
    // Hidden work boxes: the templates file, the paragraph library and scratch.
    RichTextBox *rtbLoadHeadings;
    RichTextBox *rtfHide;
    RichTextBox *rtbHide2;
    RichTextBox *Rtb1;

    // The library panel.
    PictureBox *picComboHolder;
    Frame *Frame1;
    ComboBox *cboProposal;
    ClikpadButton *cboHelp2;
    ClikpadButton *cmdSave;
    Frame *Frame2;
    CheckBox *ckAddToCursor;
    ComboBox *Combo1;
    QList<OptionButton *> Option1;
    ClikpadButton *cmdHelpCbo;
    ClikpadButton *cmdRefresh;
    ClikpadButton *cmdSaveWords;
    // The notice strip and the busy picture.
    QWidget *picBtmMsg;
    Label *lblMsg;
    PictureBox *PicWait;

    // The document when a stored document was opened; the close compares
    // the text itself, so edits that keep the length count too. Kept as a
    // model, which shares its photos' bytes with the box.
    std::optional<rtf::Document> mStartLengthMyrtf1;
    // A new document as printed when its save was refused; none when no
    // such refusal stands.
    std::optional<rtf::Document> mRefusedPrintedText;
    bool mCloseWithoutAsking = false;
    bool mBalloonTipShown = false;
    CTooltip *mBalloonTip = nullptr;
    QString mSentencesPath;
    QString mParagraphsPath;

    // The capture button's choice: the clipboard only, or into the text.
    bool CaptureToClipboard() const { return mCaptureToClipboardmyrtf1; }
    void setCaptureChoice(bool toClipboard);
    void cmdToolButton_Click(int Index) override;
    // File > Exit: the close box's questions, then the window only hides.
    void xxxmnuExit_Click();
    // Esc is the menu's Exit, as the menu shows.
    void escapePressed() override { xxxmnuExit_Click(); }

    // Window life.
    void formerFormLoad();

    // Templates, the job's store and printing.
    void CleanRTF();
    // False when nothing could be cut: the file is missing, unreadable or damaged.
    bool LoadHeadings(const QString &SectionName);
    void CopyMyrtf1_To_rtbRoof();
    void LoadSavedDocument(const QString &document);
    void FillPrintedDocuments();
    void SaveDocument();
    void pPrint();

    // The paragraph library.
    void LoadcboProposal();
    void cmdSave_Click();
    void cboProposal_Click();

    // The sentence library.
    void RefreshCombo1();
    void ReloadCombo1();
    void Option1_Click(int Index);
    void getParagraphInfo();

    // The paragraph and sentence libraries: commands, placement rules and state.
    // Connects the panel's controls to their handlers; safe to call again.
    void connectLibraries();
    // False, with the library unchanged, when it could not be written.
    bool Newparagraph();
    void SaveParagraph();
    // True when the marker was rewritten.
    bool ChangeTitle();
    // False when the library could not be written: the window is as it was.
    bool DeleteParagraph();
    void copyRtb2RemoveVBCRLF();
    void RemoveCRLFsFromEndFile();
    void SelectLastLine();
    void Form_MouseMove(int Button, int Shift, double X, double Y);
    void Combo1_Click();
    void AddSentenceToCombo();
    void addSentenceToBlankmyrtf();
    void AddSentencesToRTf();
    void ApplyAttributes();
    void cmdSaveWords_Click();
    // False, after the error report, when the file could not be written;
    // false also when the user would not have a byte that is no text lost.
    bool WriteRecord();
    // Whether the user agrees that a save writes signs for bytes that are no text.
    bool signsAgreed();
    QString mParagraphName;
    int mParagraphIndex = -1;
    bool mEditMode = false;
    QString mEditSentence;
    int mEditIndex = -1;
    QString mLastSavedSentence;
    bool mBlankSentencePlaced = false;
    qint32 mSentencePos = 0;
    int mParagraphIndent = 0;
    int mParagraphLineCount = 0;
    // The line format's paragraph part (twips); its character part is the
    // painter's mLineFormat, so whichever stored last is applied.
    int mLineFormatLeftIndent = 0;
    int mLineFormatBulletIndent = 0;
    bool mLineFormatIndentsKnown = false;
private:
    bool m_librariesConnected = false;
    // The paragraph library on disk could not be read: nothing is written over it.
    bool m_libraryUnreadable = false;
    // The library's file as rtfHide last read or wrote it.
    EncodedFile::Version m_paragraphsVersion;
    // What the pictures of the paragraphs other than the one picked for
    // work hold: it shares the library's room with them.
    qint64 m_otherParagraphsPictureBytes = 0;
    // Set while a notice is up: the panel ignores the user until it goes.
    bool m_libraryNoticeUp = false;
    void PlaceSentenceAtPos();
    void libraryNotice(const QString &message);
    // False, after a box with the failure, when the library could not be
    // written; also after the user said No to writing over another
    // program's change. Either way rtfHide goes back to restore.
    bool writeParagraphLibrary(const QByteArray &restore);
    bool pickMayReplaceText();
    void pickForParagraphWork();
    void pickIntoDocument();
    void captureLineFormat(RichTextBox *box);
    void readSentences(bool copyToFlash);
    // The sentence list's lines, its encoding kept for the next save; a
    // list that cannot be read raises, and nothing is saved over it.
    QStringList sentenceLines();
    // The sentence list on disk could not be read (too large, not a file).
    bool m_sentencesUnreadable = false;
    SentencesFile::Encoding m_sentencesEncoding = SentencesFile::Encoding::CodePage;
    bool m_sentencesClean = true; // else a save writes signs for bytes that are no text: it asks first
    bool m_sentencesSure = true;  // else the list's byte order was not told: a save asks first
    SentencesFile::Contents m_sentencesRead; // the file as last read: a save keeps its lines untouched
    bool sentencesFitTheRead(const QByteArray &bytes);
    void reportDamagedTemplates(const QString &path, const QString &marker);
public:

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildLibraryPanel();
    void Form_Load();
    void Form_Unload();

    // docstore: storing that says whether the document went in, the print
    // guard, and the store tests the close asks.
    bool storeMyrtf1();
    // What the pictures of the store hold besides the section of the
    // document the writer holds, which its Save replaces.
    qint64 storedPictureBytesBesidesOpenDocument();
    // Stores the document and saves the job; true once the file holds it.
    // A printed document is marked printed with it.
    bool storeAndSaveJob(bool printed);
    bool mPrinting = false;

public:
    // A section of the job's store holds a document (a store that lost a
    // marker counts as holding one, so that nothing is dropped).
    bool StoreHoldsADocument() const;
    // The kinds whose sections hold a document, by the names users see.
    QStringList StoredDocumentKinds() const;
    static QString DocumentKindName(const QString &type);
    // A document a job's documents hold: its kind, by the name users see,
    // and the pictures of its own (not the templates' house logo).
    struct HeldDocument {
        QString kind;
        int pictures = 0;
    };
    // The documents that rtf, a job file's documents part, holds, in the
    // store's order; none when it does not read as rich text.
    static QList<HeldDocument> DocumentsHeldIn(const QByteArray &rtf);
    // What the job's store was read with that could not be read as written
    // (a picture whose count does not fit its bytes), in the section of
    // type or in every section: named when the document opens, asked about
    // before the job is saved. Empty when the store was read whole.
    QString StoreDamage(const QString &type = QString(), bool saving = false) const;
    // The end marks of stored documents that the store lacks, or marks out
    // of order; empty when whole.
    QString StoreMarksDamage() const;
    // The store holds any text at all, its empty markers included.
    bool StoreHasText() const;
    // Empties the store as a new writer has it.
    void EmptyStore();
    // What a save writes for an empty store.
    QByteArray EmptyStoreBytes() const;
    // The pictures the stored documents hold of their own (photos and the
    // like), not those the templates file gives each one (the house logo).
    int StoredPictureCount() const;
    // Text saved nowhere: a new or changed document, or a paragraph draft.
    // An empty writer holds none.
    bool HoldsUnsavedText() const;
    // Asks, as the close box does, about text saved nowhere; false when the
    // user keeps the writer (Cancel, or a save that failed).
    bool QueryUnsavedText();

    // ---- the writer's editor: commands, events, files, caret (writer) ----
public:
    bool mCaptureToClipboardmyrtf1 = true;
    QAction *xxMnuEmailDocument;
    QAction *xxmnuInsertDate;
    QAction *xxxmnuTimeDate;
    QAction *mnuCalc;
    QAction *xxxmnuUndo;
    QList<QAction *> xxxmnuHelp;
    QList<QAction *> scriptItems;  // "SuperScript", "SubScript"

    // Where "Email Document" sends the document; unset, the command is disabled.
    using EmailCommand = std::function<void()>;
    static EmailCommand setEmailCommand(EmailCommand command);

    void Form_Resize() override;
    void UpdateFormatBar() override;
    void UpdateRulerMarkers() override;
    void OpenColorDialog() override;
    void lblFillColor_Click() override;
    void ClearSelectionFormat() override;
    void imgHang_MouseDown(int Button, int Shift, double X, double Y) override;
    void LoadToolTips();
    void Form_Activate();
    void Form_QueryUnload(bool &Cancel, int UnloadMode);

    // File saving.
    // False when the document was not written.
    bool SaveCurrentFile();
    // False when the user cancelled the dialog.
    bool SaveFileAs();
    bool FileSave(QString &FileName);

    // Caret queries and underline typing.
    qint16 GetNuLinesinRTB() const;
    qint32 GetTCursX() const;
    qint32 GetTCursY() const;
    void xxmnuUnderlineTyping_Click(bool ticked);
    void ConfigreUnderline(const QString &Text);

    // The document box's events the writer handles itself.
    void myrtf1_GotFocus();
    void myrtf1_Change();
    void myrtf1_OLEDragDrop(const QMimeData *Data, int &Effect, int Button, int Shift, double X, double Y);
    void AppendLogTimeStamp();
    void Option1_MouseMove(int Index);
    void picComboHolder_MouseMove();
    void ckAddToCursor_Click();
    void ckAddToCursor_MouseMove();
    void cmdHelpCbo_Click(ClikpadButton *button);
    void cmdRefresh_Click();
    void PrintOnceKey();

    static qint32 CountWords(const QString &text);
    static bool IsProcessRunning(const QString &exeName);
    static qint32 ShowFileProperties(const QString &path, QWidget *owner);
    static void SplitRGB(qint32 colour, qint32 &red, qint32 &green, qint32 &blue);

protected:
    void box_KeyDown(int &KeyCode, int Shift) override;
    void box_KeyPress(int &KeyAscii) override;
    void Form_QueryUnload(bool &cancel) override { Form_QueryUnload(cancel, 1); }
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // 1 while code closes the window (Main, Esc), 0 for the close box.
    int m_unloadMode = 0;
    bool mUnloadCodeRan = false;
    bool m_overtypePending = false;
    // A key pressed in the document box is being handled; it reached the
    // box's KeyPress; the text changed while it was handled.
    bool m_inBoxKey = false, m_keyPressed = false, m_keyChanged = false;
    void markKeyEdit();
    bool m_inMain = false;
    void buildWriterMenus();
    void buildWriterBars();
    void placeWriterControls();
    void Main();
    // A No to saving a stored document's edit is final.
    void dropRefusedEdit();
    // A new document edited after its save was refused at printing holds
    // unsaved text again: it is asked about as a new document.
    bool editedAfterRefusedSave() const;
    void noteEditAfterRefusedSave();
    void EmailDocument();
    void showEstimateWindow();
    bool loadDroppedFile(const QString &path);
    // A dropped picture file inserted at the point (the box's pixels) it fell on.
    void dropPicture(const QString &path, const QPoint &at);
    // The text file dropped in, as read: its save writes it in that
    // encoding, and asks first where its bytes did not read whole.
    textfile::Encoded m_textFileRead;
    // The file dropped in, rich or text, as read or last written: its save
    // asks first over another program's change.
    EncodedFile::Version m_openedFileVersion;
    bool textFileMayBeWritten();
};
