#pragma once

#include "editor/EditorFrame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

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
    bool CaptureToClipboard() const { return mCaptureToClipboardmyrtf1; }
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
    void buildLibraryPanel();
    void Form_Load();
    void Form_Unload();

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
    void FileSave(QString &FileName);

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
    bool m_overtypePending = false;
    const QEvent *m_lastKeyRelease = nullptr;
    QPointer<QWidget> m_lastKeyTarget;
    bool m_inMain = false;
    void buildWriterMenus();
    void buildWriterBars();
    void placeWriterControls();
    void Main();
    void EmailDocument();
    bool storeHoldsDocuments() const;
    void showEstimateWindow();
    bool loadDroppedFile(const QString &path);
};
