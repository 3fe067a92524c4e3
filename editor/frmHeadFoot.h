#pragma once

#include "editor/EditorFrame.h"

#include <QImage>
#include <QPointer>

class ClikpadButton;
class frmFormatText;

// The document designer: edits one section of the document templates at a
// time, with the placement-markers panel at hand.
class frmHeadFoot : public EditorFrame {
    Q_OBJECT
public:
    explicit frmHeadFoot(QWidget *parent = nullptr);

    RichTextBox *rftHeaderFooter;
    ComboBox *cboHeader;
    QFrame *PicMarkers;
    ClikpadButton *cmdSave;

    // Saves the chosen section; clears mTextChanged when it succeeds.
    void cmdSave_Click();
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
    void runOwnCommand(int Index) override;
    void Form_QueryUnload(bool &cancel) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void rftHeaderFooter_DblClick();
};
