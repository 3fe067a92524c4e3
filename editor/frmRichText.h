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
