#pragma once

#include "editor/EditorFrame.h"

#include <QList>
#include <QString>

class CheckBox;
class ClikpadButton;
class Frame;
class Label;
class OptionButton;
class PictureBox;
class CTooltip;

// The document writer: the editor frame around the job's documents, with the
// paragraph and sentence libraries at hand.
class frmRichText : public EditorFrame {
    Q_OBJECT
public:
    explicit frmRichText(QWidget *parent = nullptr);
    ~frmRichText() override;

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
    PictureBox *picBtmMsg;
    Label *lblMsg;
    PictureBox *PicWait;

    // The document's RTF when a stored document was opened; the close
    // compares the text itself, so edits that keep the length count too.
    QString mStartLengthMyrtf1;
    bool mCloseWithoutAsking = false;
    bool mBalloonTipShown = false;
    CTooltip *mBalloonTip = nullptr;
    QString mSentencesPath;
    QString mParagraphsPath;

    // The capture button's choice: the clipboard only, or into the text.
    bool CaptureToClipboard() const { return m_captureToClipboard; }
    void setCaptureChoice(bool toClipboard);
    void cmdToolButton_Click(int Index) override;

    // Window life.
    void formerFormLoad();

    // Templates, the job's store and printing.
    void CleanRTF();
    void LoadHeadings(const QString &SectionName);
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
    void DeleteParagraph();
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
    // False, after the error report, when the file could not be written.
    bool WriteRecord();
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
    // Set while a notice is up: the panel ignores the user until it goes.
    bool m_libraryNoticeUp = false;
    void PlaceSentenceAtPos();
    void libraryNotice(const QString &message);
    // False, after a box with the failure, when the library could not be written.
    bool writeParagraphLibrary(const QByteArray &restore);
    void pickForParagraphWork();
    void pickIntoDocument();
    void captureLineFormat(RichTextBox *box);
    void readSentences(bool copyToFlash);
public:

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_captureToClipboard = true;
    void buildLibraryPanel();
    void Form_Load();
    void Form_Unload();

    // docstore: storing that says whether the document went in, the print
    // guard, and the store tests the close asks.
    bool storeMyrtf1();
    bool mPrinting = false;

public:
    // A section of the job's store holds a document (a store that lost a
    // marker counts as holding one, so that nothing is dropped).
    bool StoreHoldsADocument() const;
    // The store holds any text at all, its empty markers included.
    bool StoreHasText() const;
};
