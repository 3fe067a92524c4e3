#pragma once

#include "platform/controls/controls.h"
#include "platform/printer/PreviewPicture.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <memory>

class ClikpadButton;
class ComboBox;
class EditorFrame;
class Label;
class PictureBox;
class RichTextBox;
class ScrollBar;

// The print preview: an editor's document page by page as it falls on the
// current printer's pages, at 100, 75, 50, 40 and 25 percent, with the
// header and footer the writer prints; Print prints it.
class frmPrintPreview : public QDialog, public KeyPreviewForm {
    Q_OBJECT
public:
    // editor: the window whose document is shown (gEditorFormName says which kind).
    explicit frmPrintPreview(EditorFrame *editor, QWidget *parent = nullptr);
    ~frmPrintPreview() override;

    ClikpadButton *cmdZoomOut;
    ClikpadButton *cmdZoomIn;
    ComboBox *cboScale;
    Label *lblPercent;
    ClikpadButton *cmdPrevPage;
    ClikpadButton *cmdNextPage;
    ComboBox *cboPageNo;
    Label *lblTotalPages;
    ClikpadButton *cmdPrint;
    ClikpadButton *cmdClose;
    QWidget *Image1;
    PictureBox *PicZ;
    PictureBox *PicX;
    QList<PictureBox *> Pic;   // Pic(1) to Pic(5); index 0 unused
    ScrollBar *VScroll1;
    ScrollBar *HScroll1;

    qint16 mTotalPages = 0;
    qint16 mZoomState = 0;

    // Draws page `page` of the document (or its last page) into the picture.
    void PrintPreviewPage(PreviewPicture &picture, qint16 page);
    // The number of pages the document fills on the printer's page.
    qint16 PageCtnProc(PreviewPicture &picture);
    // The full-size page as drawn last.
    const PreviewPicture *fullPage() const { return mPage.get(); }

    void cmdPrint_Click();
    void cmdClose_Click();
    void cmdZoomIn_Click();
    void cmdZoomOut_Click();
    void cmdPrevPage_Click();
    void cmdNextPage_Click();
    void Form_KeyPress(int &KeyAscii) override;
    void Form_KeyUp(int &KeyCode, int Shift) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void build();
    void Form_Load();
    void DocWYSIWYG(RichTextBox &box);
    void SizePictures();
    bool StretchPreviewImage(int index);
    bool FillZoomPictures();
    void ChangePreview();
    void SetPreviewScrollBars(PictureBox *picture);
    void UpdatePageButtons();
    void cboPageNo_Click();
    void cboScale_Click();
    void HScroll1_Change();
    void VScroll1_Change();
    void EnableZoomButtons();
    RichTextBox *previewedBox() const;
    bool isWriter() const;
    // The writer's header and footer for a page, as PrintRTF prints them.
    void DrawHeaderFooter(PreviewPicture &picture, qint16 page);

    QPointer<EditorFrame> mEditor;
    std::unique_ptr<PreviewPicture> mPage;
    QRect mTextArea;   // printer coordinates, twips
    bool mLoading = false;
};
