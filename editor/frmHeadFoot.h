#pragma once

#include "editor/EditorFrame.h"
#include "platform/files/EncodedFile.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/UnloadQuery.h"

#include <QImage>
#include <QPointer>

class ClikpadButton;
class FlexGrid;
class Label;
class frmFormatText;

// The document designer: edits one section of the document templates at a
// time, with the placement-markers panel at hand.
class frmHeadFoot : public EditorFrame, public Forms::UnloadCode {
    Q_OBJECT
public:
    explicit frmHeadFoot(QWidget *parent = nullptr);
    // Its settings are written whenever it is unloaded, the end of the run
    // included; once, though the close box and the unload both come.
    void runUnloadCode() override;

    RichTextBox *rftHeaderFooter;
    ComboBox *cboHeader;
    ClikpadButton *cmdSave;

    // Sections and save: the whole template file, the notice panel.
    RichTextBox *TextHidden;
    QWidget *picBtmMsg;
    QString mHeadingsPath;
    // The template file as TextHidden last read or wrote it.
    EncodedFile::Version mHeadingsVersion;
    // Where the loaded section stands in the list; -1 before one is loaded.
    int mLoadedSection = -1;
    // What the pictures of the other sections hold: the loaded one's share
    // the templates file's room with them.
    qint64 mOtherSectionsPictureBytes = 0;
    void cboHeader_Click();
    void cboHeader_KeyPress(int &KeyAscii);
    void LoadToolTips();
    // Where the end marker of list entry index starts, or -1 when missing.
    int FindSectionEnd(int index);

    // The placement-markers palette.
    PictureBox *PicMarkers;
    Label *lblQuickBid;
    ClikpadButton *cmdHideMarkers;
    Label *Label1;
    Label *Label2;
    Label *Label3;
    FlexGrid *GridMarkers;
    double mDragStartY = 0;
    void OrderGridMarkers();
    void GridMarkers_Click();
    void cmdHideMarkers_Click();
    void PicMarkers_MouseDown(int Button, int Shift, int X, int Y);
    void PicMarkers_MouseMove(int Button, int Shift, int X, int Y);
    void PicMarkers_MouseUp(int Button, int Shift, int X, int Y);

    // Writes the loaded section back into the template file; clears
    // mTextChanged when it succeeds. Another program's change to the file
    // since it was read is asked about first; No writes nothing.
    void cmdSave_Click();
    // The end of the run asks about a section left unsaved behind Main, once;
    // false when the user cancels.
    bool QueryUnloadAtEnd();
    void ClearSelectionFormat() override;
    // The text drawn in the text-to-image dialog's font and colour, bold and
    // italic as chosen, on the box's background, just large enough for it.
    QImage ConvertTextToImage(QString &text);
    // Pastes the picture of gTextImageText at the caret; an empty text inserts nothing.
    void ConvertImage();
    QPointer<frmFormatText> textImageDialog;

protected:
    bool TypingAllowed() override;
    bool CommandAllowed() override;
    // Without a document every way of putting text in is refused as typing
    // is: paste keys, the middle button, a drop, Delete, the date key.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void runOwnCommand(int Index) override;
    void Form_QueryUnload(bool &cancel) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool mSaving = false;
    bool editWithoutDocument(QObject *watched, QEvent *event) const;
    // Set while the list is put back on the section being edited.
    bool mShowingLoaded = false;
    void showLoadedSection();
    // The name of the section the editor holds; the list may show another.
    QString loadedSectionName() const;
    bool mUnloadCodeRan = false;
    void Form_Load();
    // The template file into TextHidden and the section list from it.
    void LoadTemplates();
    void FillSectionList();
    void LoadSection(int index);
    void buildSectionControls();
    void buildMarkerPalette();
    void Form_Unload();
    void rftHeaderFooter_DblClick();
};
