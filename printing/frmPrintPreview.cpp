/*
 * Shows an editor's document page by page on screen, with controls for page and scale, and prints
 * it on request. The constructor does the whole loading: it builds the controls, names the
 * document, counts its pages, fills both lists and draws page 1. gEditorFormName tells the writer
 * from the other editors and so decides which print routine runs. Shortcut keys end in the same
 * click methods as the buttons, and printing closes the preview.
 */
#include "printing/frmPrintPreview.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "app/mBasVistaPaths.h"
#include "editor/EditorFrame.h"
#include "editor/frmHeadFoot.h"
#include "editor/frmRichText.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Label.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/forms.h"
#include "platform/controls/keys.h"
#include "platform/printer/Printers.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "printing/modPrinter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace {

// Codes of the capital letters underlined in the captions of the Next, Print, Prev and Exit
// buttons.
constexpr int vbKeyN = 78;
constexpr int vbKeyP = 80;
constexpr int vbKeyV = 86;
constexpr int vbKeyX = 88;

ClikpadButton *Button(QWidget *parent, const char *name, const QString &caption, const QString &tip)
{
    auto *b = new ClikpadButton(parent, caption);
    b->setObjectName(QLatin1String(name));
    b->setTipTitle(QStringLiteral("Information"));
    b->setToolTipText(tip);
    // Keeps Enter from pressing whichever button Qt would otherwise treat as the dialog's default.
    b->setAutoDefault(false);
    return b;
}

// A magnifier with a plus or a minus.
QPixmap ZoomPicture(bool in)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x40, 0x80), 2));
    // The lens spans 2 to 12 both ways, so its centre is at 7, where the strokes below cross; the
    // upright one turns the minus into a plus.
    p.drawEllipse(QRectF(2, 2, 10, 10));
    p.drawLine(QPointF(11, 11), QPointF(16, 16));
    p.drawLine(QPointF(4.5, 7), QPointF(9.5, 7));
    if (in)
        p.drawLine(QPointF(7, 4.5), QPointF(7, 9.5));
    return pixmap;
}

} // namespace

frmPrintPreview::frmPrintPreview(EditorFrame *editor, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mEditor(editor)
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setFixedSize(twipsToPixels(11025), twipsToPixels(9270));
    setFont(QFont(QStringLiteral("Arial"), 8));
    setKeyPreview(true);
    // build comes before Form_Load, which fills its controls. As loading happens here in the
    // constructor, page 1 is drawn before the caller reaches show() or exec().
    build();
    centerOnScreen(this);
    Form_Load();
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::build()
{
    // The band is made first because Qt stacks later siblings above earlier ones; made last, it
    // would cover the buttons. From -390 with a width of 11355 it reaches 10965 of the window's
    // 11025.
    Image1 = new QWidget(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoFillBackground(true);
    QPalette band = Image1->palette();
    band.setColor(QPalette::Window, QColor(0xD6, 0xE2, 0xF2));
    Image1->setPalette(band);
    place(Image1, -390, -30, 11355, 465);

    cmdZoomOut = Button(this, "cmdZoomOut", QString(), QStringLiteral("View smaller"));
    cmdZoomOut->setPicture(ZoomPicture(false));
    place(cmdZoomOut, 270, 60, 465, 345);
    cmdZoomIn = Button(this, "cmdZoomIn", QString(), QStringLiteral("View larger"));
    cmdZoomIn->setPicture(ZoomPicture(true));
    place(cmdZoomIn, 810, 60, 510, 345);
    cboScale = new ComboBox(this, false);
    cboScale->setObjectName(QStringLiteral("cboScale"));
    place(cboScale, 1350, 60, 855, 330);
    lblPercent = new Label(this, QStringLiteral("%"));
    // Without this the label could paint its own background over the coloured band.
    lblPercent->setAttribute(Qt::WA_TranslucentBackground);
    place(lblPercent, 2280, 120, 255, 255);
    cmdPrevPage = Button(this, "cmdPrevPage", QStringLiteral("Pre&v"), QStringLiteral("View previous page"));
    place(cmdPrevPage, 2820, 60, 915, 345);
    cmdNextPage = Button(this, "cmdNextPage", QStringLiteral("&Next "), QStringLiteral("View next page"));
    place(cmdNextPage, 3840, 60, 975, 345);
    cboPageNo = new ComboBox(this, false);
    cboPageNo->setObjectName(QStringLiteral("cboPageNo"));
    place(cboPageNo, 4830, 60, 825, 330);
    // The number only holds the place until Form_Load has counted the pages.
    lblTotalPages = new Label(this, QStringLiteral("of 4000 pages"));
    lblTotalPages->setObjectName(QStringLiteral("lblTotalPages"));
    lblTotalPages->setAttribute(Qt::WA_TranslucentBackground);
    place(lblTotalPages, 5760, 120, 1695, 255);
    cmdPrint = Button(this, "cmdPrint", QStringLiteral("&Print"), QStringLiteral("Print this document"));
    place(cmdPrint, 7590, 60, 1095, 375);
    cmdClose = Button(this, "cmdClose", QStringLiteral("E&xit"), QStringLiteral("Close and exit"));
    place(cmdClose, 9030, 60, 1155, 345);

    PicZ = new PictureBox(this);
    PicZ->setObjectName(QStringLiteral("PicZ"));
    PicZ->setBackColor(0x9E9E9E);
    place(PicZ, 30, 480, 10695, 8505);
    // The page pictures are children of PicZ, so whatever part of them lies outside it is clipped.
    PicX = new PictureBox(PicZ);
    PicX->setObjectName(QStringLiteral("PicX"));
    PicX->setBackColor(0xFFFFFF);
    // Slot 0 holds null so that Pic[i] is the picture named with the same i, from 1 to 5. Code
    // that walks the list has to skip that slot.
    Pic.append(nullptr);
    for (int i = 1; i <= 5; ++i) {
        auto *p = new PictureBox(PicZ);
        p->setObjectName(QStringLiteral("Pic%1").arg(i));
        p->setBackColor(0xFFFFFF);
        p->hide();
        Pic.append(p);
    }
    VScroll1 = new ScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    place(VScroll1, 10740, 540, 270, 8685);
    HScroll1 = new ScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    place(HScroll1, 30, 9000, 10725, 255);

    connect(cmdZoomOut, &ClikpadButton::Click, this, &frmPrintPreview::cmdZoomOut_Click);
    connect(cmdZoomIn, &ClikpadButton::Click, this, &frmPrintPreview::cmdZoomIn_Click);
    connect(cmdPrevPage, &ClikpadButton::Click, this, &frmPrintPreview::cmdPrevPage_Click);
    connect(cmdNextPage, &ClikpadButton::Click, this, &frmPrintPreview::cmdNextPage_Click);
    connect(cmdPrint, &ClikpadButton::Click, this, &frmPrintPreview::cmdPrint_Click);
    connect(cmdClose, &ClikpadButton::Click, this, &frmPrintPreview::cmdClose_Click);
    connect(cboPageNo, &ComboBox::Click, this, &frmPrintPreview::cboPageNo_Click);
    connect(cboScale, &ComboBox::Click, this, &frmPrintPreview::cboScale_Click);
    // Change and Scroll of a bar lead to the same handler, so that handler must cope with being
    // called repeatedly for one movement.
    connect(HScroll1, &ScrollBar::Change, this, &frmPrintPreview::HScroll1_Change);
    connect(HScroll1, &ScrollBar::Scroll, this, &frmPrintPreview::HScroll1_Change);
    connect(VScroll1, &ScrollBar::Change, this, &frmPrintPreview::VScroll1_Change);
    connect(VScroll1, &ScrollBar::Scroll, this, &frmPrintPreview::VScroll1_Change);
}

// Tests the same global as InstallPrintCommands, which shows the writer's preview beside the
// editor and runs the others modally.
bool frmPrintPreview::isWriter() const { return gEditorFormName == QLatin1String("frmRichText"); }

// Null when there is no editor, so both loading and printing test the result before they use it.
RichTextBox *frmPrintPreview::previewedBox() const { return mEditor ? mEditor->box() : nullptr; }

void frmPrintPreview::Form_Load()
{
    // The pointer set here has to be put back to 0 on the early returns below as well as at the
    // normal end; a new return needs the same.
    setScreenMousePointer(11);
    // A document not yet saved is named by its kind, as its print job is.
    QString name;
    if (auto *designer = dynamic_cast<frmHeadFoot *>(mEditor.data())) {
        // The designer's document is the one chosen in its list; the writer's
        // file and kind belong to another document.
        name = designer->cboHeader->Text().trimmed();
    } else {
        name = FileNameFromPath(gEditorFileName);
        // With a file called Untitled and the kind Letter, the title reads Letter Print Preview; a
        // blank kind leaves Untitled.
        if ((name.isEmpty() || name == QLatin1String("Untitled")) && !gDocumentType.trimmed().isEmpty())
            name = gDocumentType.trimmed();
    }
    setWindowTitle(QLatin1Char(' ') + (name.isEmpty() ? QStringLiteral("Untitled") : name) + QStringLiteral(" Print Preview"));
    // Cleared for each new preview and set again in cmdPrint_Click once the writer's print has
    // returned.
    gPrintFromPreview = false;
    RichTextBox *box = previewedBox();
    // Without a box the window keeps its title and controls, but no pages are counted and both
    // lists stay empty.
    if (!box) {
        setScreenMousePointer(0);
        return;
    }
    DocWYSIWYG(*box);
    SizePictures();
    // The count has to come before the label, the page buttons and the page list, which all depend
    // on it. mPage is dereferenced here and again for page 1, so it must exist by now.
    mTotalPages = PageCtnProc(*mPage);
    lblTotalPages->setCaption(QStringLiteral("of ") + QString::number(mTotalPages) + QStringLiteral(" pages"));
    UpdatePageButtons();
    // The Click signals of both lists were connected in build, so the flag marks the time in which
    // rows are set by this code and not by the user.
    mLoading = true;
    for (int i = 1; i <= mTotalPages; ++i)
        cboPageNo->AddItem(QString::number(i));
    // Row 0 stands for page 1, so row and page number differ by one.
    cboPageNo->setListIndex(0);
    for (const char *scale : {"100", "75", "50", "40", "25"})
        cboScale->AddItem(QLatin1String(scale));
    // Counting from 0, row 3 is the 40 percent entry.
    cboScale->setListIndex(3);
    mLoading = false;
    PrintPreviewPage(*mPage, 1);
    if (!FillZoomPictures()) {
        setScreenMousePointer(0);
        return;
    }
    setScreenMousePointer(0);
    PicZ->show();
    PicX->hide();
    // The zoom state is set before ChangePreview is called, so that the call finds the starting
    // value in place.
    mZoomState = 4;
    ChangePreview();
}

void frmPrintPreview::cmdClose_Click() { close(); }

void frmPrintPreview::cmdPrint_Click()
{
    // Checked before either print path; with no printer the preview closes after the message, just
    // as it does after a print.
    if (Printers::Count() == 0) {
        MsgBox(QStringLiteral("A printer has not been detected on your system\r\nCorrect printer status and try again"),
               MsgBoxStyle::vbExclamation, QStringLiteral("No printer detected"));
        close();
        return;
    }
    if (!isWriter()) {
        try {
            // An AppError from this path is both reported to the user and logged, and the window
            // still closes below.
            if (RichTextBox *box = previewedBox())
                modPrinter::PrintRTFPlain(*box);
        } catch (const AppError &e) {
            ReportError(gSystemInfoText, objectName(), QStringLiteral("Sub cmdPrint_Click"), 0, e.number(),
                        e.description());
            LogError(e.number(), e.description(), QStringLiteral("Sub cmdPrint_Click"), 0);
        }
    } else {
        // The preview's own editor is preferred; when it is not a frmRichText, the one that Forms
        // hands out does the printing.
        auto *writer = dynamic_cast<frmRichText *>(mEditor.data());
        if (!writer)
            writer = Forms::get<frmRichText>();
        // The print asks its questions while this window is still up.
        hide();
        // The preview is off the screen by now, but hiding does not destroy it: the object lives
        // on until close() below, so its members can still be used after the print.
        writer->pPrint();
        gPrintFromPreview = true;
    }
    close();
}

void frmPrintPreview::Form_KeyPress(int &KeyAscii)
{
    // Only Esc is taken here; other keys keep their code and go on.
    if (KeyAscii != 27)
        return;
    KeyAscii = 0;
    cmdClose_Click();
}

void frmPrintPreview::Form_KeyUp(int &KeyCode, int Shift)
{
    // A hidden window ignores shortcuts, so a key released while the writer prints cannot start a
    // second print from here.
    if (Shift != keys::CtrlMask || !isVisible())
        return;
    switch (KeyCode) {
    case vbKeyX: cmdClose_Click(); break;
    case vbKeyP: cmdPrint_Click(); break;
    case vbKeyV: cmdPrevPage_Click(); break;
    case vbKeyN: cmdNextPage_Click(); break;
    default: return;
    }
    // Reached only for a handled letter; the default case returns earlier and leaves the code as
    // it was.
    KeyCode = 0;
}

void frmPrintPreview::keyPressEvent(QKeyEvent *event)
{
    // Form_KeyPress gets the key first, and QDialog sees it only when the helper returns true.
    if (keys::toFormKeyPress(event, [this](int &KeyAscii) { Form_KeyPress(KeyAscii); }))
        QDialog::keyPressEvent(event);
}

void frmPrintPreview::keyReleaseEvent(QKeyEvent *event)
{
    // Shortcuts act on the release of the key, so holding one down does not page through the
    // document.
    if (keys::toFormKeyUp(event, [this](int &KeyCode, int Shift) { Form_KeyUp(KeyCode, Shift); }))
        QDialog::keyReleaseEvent(event);
}
