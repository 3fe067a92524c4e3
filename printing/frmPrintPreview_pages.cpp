// The preview's pages: laying them out, the zoom pictures and scrolling.
#include "printing/frmPrintPreview.h"

#include "app/App.h"
#include "app/basErrorHandler.h"
#include "app/globals.h"
#include "platform/controls/ClikpadButton.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/PictureBox.h"
#include "platform/controls/ScrollBar.h"
#include "platform/printer/Printers.h"
#include "platform/printer/TwipsMetrics.h"
#include "platform/richtext/RichTextBox.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"
#include "platform/system/msgbox.h"
#include "printing/modPrinter.h"

#include <QPainter>
#include <cmath>

namespace {

// Twips divided by this give pixels at 96 to the inch (1440 / 96), so a top of 60 twips becomes 4
// pixels.
constexpr double PixelTwips = 15.0;
// The zoom pictures' scales and normal tops (twips).
constexpr int Scales[] = {0, 100, 75, 50, 40, 25};
// Indexed like Scales by mZoomState, 1 to 5; entry 0 only fills the place so that state and index
// agree.
constexpr int Tops[] = {0, 60, 60, 150, 180, 120};

// Whole numbers, halves to the even one.
int Whole(double v) { return int(std::nearbyint(v)); }

// Both the measuring and the drawing of header and footer start from this font, so a placed text
// keeps the width it was placed by.
PrinterFont HeaderFont()
{
    PrinterFont font;
    font.name = QStringLiteral("Arial");
    font.size = 8.25;
    return font;
}

} // namespace

void frmPrintPreview::DocWYSIWYG(RichTextBox &box)
{
    (void)box;
    Printer &printer = Printers::Current();
    modPrinter::ApplyPageSetup(printer);
    printer.setScaleMode(1);
}

// Makes a fresh page for the current printer, so it has to run before FillZoomPictures, which uses
// mPage without a test. The 100 percent picture and PicX take the page image's own pixel size; the
// smaller ones are worked out from the printable area. A width of 12240 twips at 75 percent gives
// 9180 twips, which is 612 pixels.
void frmPrintPreview::SizePictures()
{
    Printer &printer = Printers::Current();
    mPage = std::make_unique<PreviewPicture>(printer);
    mTextArea = modPrinter::TextArea(printer, gLeftMargin, gTopMargin, gRightMargin, gBottomMargin);
    const QSizeF printable = printer.pageGeometry().printable;
    PicX->setGeometry(Whole(150 / PixelTwips), Whole(60 / PixelTwips), mPage->size().width(),
                      mPage->size().height());
    Pic[1]->setGeometry(0, Whole(Tops[1] / PixelTwips), mPage->size().width(), mPage->size().height());
    for (int i = 2; i <= 5; ++i) {
        const double w = Whole(Scales[i] * printable.width() / 100);
        const double h = Whole(Scales[i] * printable.height() / 100);
        Pic[i]->setGeometry(0, Whole(Tops[i] / PixelTwips), Whole(w / PixelTwips), Whole(h / PixelTwips));
    }
}

void frmPrintPreview::DrawHeaderFooter(PreviewPicture &picture, qint16 page)
{
    if (!isWriter())
        return;
    const PrinterFont font = HeaderFont();
    const auto width = [&](const QString &t) { return TwipsMetrics::textWidth(font, t); };
    for (const bool footer : {false, true}) {
        const QString &source = footer ? gFooterText : gHeaderText;
        if (source.isEmpty())
            continue;
        const modPrinter::HeaderFooterPlace place = modPrinter::PlaceHeaderFooter(source, footer, mTextArea, page, width);
        picture.drawWith(footer ? QStringLiteral("footer") : QStringLiteral("header"), [&](QPainter &painter, const QRectF &) {
            // Sized so that it measures in twips as on the layout device, as on paper.
            PrinterFont scaled = font;
            // A font of s points is s * dpi / 72 units high, so this factor cancels the device's
            // dpi and leaves 20 units a point, which is twips. At 96 dpi 8.25 becomes 123.75
            // points, drawn 165 units high.
            scaled.size = font.size * 1440.0 / painter.device()->logicalDpiY();
            painter.setFont(scaled.toQFont());
            painter.setPen(Qt::black);
            // drawText takes the baseline, while the place gives the top of the text, hence the
            // added ascent.
            painter.drawText(QPointF(place.at.x(), place.at.y() + TwipsMetrics::ascent(font)), place.text);
        });
    }
}

// Where a page starts is known only from where the one before it ended, so the walk begins at page
// 1 each time and a late page costs more than an early one. Asking for page 5 of a 3 page document
// draws page 3. Without a box the picture is left cleared.
void frmPrintPreview::PrintPreviewPage(PreviewPicture &picture, qint16 page)
{
    RichTextBox *box = previewedBox();
    picture.Cls();
    if (!box)
        return;
    FormatRangeRequest request;
    request.target = &picture;
    request.rc = mTextArea;
    request.rcPage = QRect(QPoint(0, 0), picture.sizeTwips().toSize());
    const int length = int(box->Text().size());
    qint16 current = 1;
    for (;;) {
        // Pages before the wanted one are laid out only.
        int next = box->FormatRange(request, current == page);
        // A position that does not move on also counts as the end; without that test text that
        // cannot be fitted would keep the loop running for ever.
        const bool last = next >= length || next <= request.cpMin;
        // The document ended before the wanted page, and this last page has only been measured.
        // cpMin still points at its start, so the same range is now drawn.
        if (last && current != page)
            next = box->FormatRange(request, true);
        if (last || current == page)
            break;
        request.cpMin = next;
        ++current;
        modPrinter::PaintPending();
    }
    // Takes the page really drawn, not the one asked for, so that a page number in the text agrees
    // with the body.
    DrawHeaderFooter(picture, current);
    box->FormatRangeDone();
}

// Steps through the document as PrintPreviewPage does, with the same rectangles, so that both
// break pages at the same places. An empty document counts as one page, and so does a missing box.
// Counting stops at 32767, the most a qint16 holds. The picture is cleared at the end, so a page
// has to be drawn afterwards.
qint16 frmPrintPreview::PageCtnProc(PreviewPicture &picture)
{
    RichTextBox *box = previewedBox();
    if (!box)
        return 1;
    FormatRangeRequest request;
    request.target = &picture;
    request.rc = mTextArea;
    request.rcPage = QRect(QPoint(0, 0), picture.sizeTwips().toSize());
    const int length = int(box->Text().size());
    qint16 count = 1;
    for (;;) {
        const int next = box->FormatRange(request, false);
        if (next >= length || next <= request.cpMin || count == 32767)
            break;
        request.cpMin = next;
        modPrinter::PaintPending();
        ++count;
    }
    picture.Cls();
    box->FormatRangeDone();
    return count;
}

bool frmPrintPreview::StretchPreviewImage(int index)
{
    QImage stretched;
    if (!mPage || !PreviewPicture::StretchCopy(mPage->image(), Pic[index]->size(), stretched)) {
        MsgBox(QStringLiteral("Error occurred in sizing images. Cannot continue"), MsgBoxStyle::vbOKOnly, App::Title());
        return false;
    }
    Pic[index]->setPicture(QPixmap::fromImage(stretched));
    return true;
}

// Copies the page last drawn into PicX and all five zoom pictures, so changing the zoom later only
// shows another picture and needs no new layout. It stops at the first picture that fails;
// StretchPreviewImage has then told the user.
bool frmPrintPreview::FillZoomPictures()
{
    PicX->setPicture(QPixmap::fromImage(mPage->image()));
    for (int i = 1; i <= 5; ++i) {
        modPrinter::PaintPending();
        if (!StretchPreviewImage(i))
            return false;
    }
    return true;
}

void frmPrintPreview::ChangePreview()
{
    // Step number for the error report: it is raised before each stage, so the report names the
    // stage that failed.
    int line = 0;
    try {
        line = 10;
        for (int i = 1; i <= 5; ++i)
            Pic[i]->hide();
        line = 20;
        if (mZoomState < 1 || mZoomState > 5)
            return;
        PictureBox *shown = Pic[mZoomState];
        shown->show();
        line = 30;
        // The full-size page starts at the left edge; the others are centred. A 612 pixel picture
        // in an 800 pixel view goes to 94.
        const int left = mZoomState == 1 ? 0 : Whole((PicZ->width() - shown->width()) / 2.0);
        shown->move(left, shown->y());
        line = 40;
        SetPreviewScrollBars(shown);
    } catch (const AppError &e) {
        ReportError(gSystemInfoText, QStringLiteral("frmPrintPreview"), QStringLiteral("Sub ChangePreview"), line,
                    e.number(), e.description());
        LogError(e.number(), e.description(), QStringLiteral("Sub ChangePreview"), line);
    }
}

void frmPrintPreview::SetPreviewScrollBars(PictureBox *picture)
{
    const auto set = [](ScrollBar *bar, int view, int size) {
        const int range = size - view;
        // A page that fits needs no bar to scroll it.
        bar->setVisible(range > 0);
        if (range <= 0) {
            bar->setMax(0);
            return;
        }
        bar->setMax(range);
        // The steps follow the share of the page in view. View 400 and page 1000 leave a range of
        // 600: the small step is 1 and the large one 600 / 20 = 30. View 900 leaves 100: the ratio
        // 9 sets the small step, and the large step is raised from 5 to 9 so that it is not the
        // lesser.
        const double ratio = double(view) / range;
        const int small = ratio >= 1 ? Whole(ratio) : 1;
        int large = small;
        if (range >= 40)
            large = std::max(Whole(range / 20.0), small);
        bar->setSmallChange(small);
        bar->setLargeChange(large);
    };
    set(HScroll1, PicZ->width(), picture->width());
    set(VScroll1, PicZ->height(), picture->height());
}

void frmPrintPreview::HScroll1_Change()
{
    // A picture narrower than the view stays centred.
    if (mZoomState >= 1 && mZoomState <= 5 && HScroll1->Max() > 0)
        Pic[mZoomState]->move(-HScroll1->Value(), Pic[mZoomState]->y());
}

void frmPrintPreview::VScroll1_Change()
{
    // A maximum of 0 means the page fits in height, and the picture then keeps its normal top.
    if (mZoomState >= 1 && mZoomState <= 5 && VScroll1->Max() > 0)
        Pic[mZoomState]->move(Pic[mZoomState]->x(), -VScroll1->Value());
}

void frmPrintPreview::UpdatePageButtons()
{
    if (mTotalPages == 1) {
        cmdPrevPage->setEnabled(false);
        cmdNextPage->setEnabled(false);
        return;
    }
    const double c = Val(cboPageNo->Text());
    cmdPrevPage->setEnabled(c != 1);
    cmdNextPage->setEnabled(c == 1 || c != mTotalPages);
}

void frmPrintPreview::cboPageNo_Click()
{
    const int page = cboPageNo->ListIndex() + 1;
    UpdatePageButtons();
    // While loading only the buttons follow the list; drawing waits. With nothing selected
    // ListIndex is -1, which makes page 0 and ends here as well.
    if (mLoading || !mPage || page < 1)
        return;
    setScreenMousePointer(11);
    PrintPreviewPage(*mPage, qint16(page));
    if (FillZoomPictures())
        ChangePreview();
    setScreenMousePointer(0);
}

void frmPrintPreview::EnableZoomButtons()
{
    cmdZoomIn->setEnabled(mZoomState != 1);
    cmdZoomOut->setEnabled(mZoomState != 5);
}

void frmPrintPreview::cboScale_Click()
{
    mZoomState = qint16(cboScale->ListIndex() + 1);
    EnableZoomButtons();
    ChangePreview();
}

void frmPrintPreview::cmdZoomIn_Click()
{
    if (mZoomState <= 1)
        return;
    // The state is one more than the list index, so the next larger scale is at state - 2: from
    // state 3 (50 percent) index 1 selects 75 percent. Zooming out uses the state itself as the
    // index.
    cboScale->setListIndex(mZoomState - 2);
}

void frmPrintPreview::cmdZoomOut_Click()
{
    if (mZoomState >= 5)
        return;
    cboScale->setListIndex(mZoomState);
}

void frmPrintPreview::cmdPrevPage_Click()
{
    const double c = Val(cboPageNo->Text());
    if (mTotalPages == 1 || c <= 1)
        return;
    cboPageNo->setListIndex(cboPageNo->ListIndex() - 1);
}

void frmPrintPreview::cmdNextPage_Click()
{
    const double c = Val(cboPageNo->Text());
    if (mTotalPages == 1 || c >= mTotalPages)
        return;
    cboPageNo->setListIndex(cboPageNo->ListIndex() + 1);
}
