/*
 * Prints through a QPrinter made for each job and one QPainter that is reused. beginJob sets up
 * the printer and starts the painter, newPage moves on, and endJob or abortJob release the
 * printer; the drawing calls in between need that open job. Setup and geometry queries use a
 * temporary QPrinter instead, so they work without a job. Text is measured by TwipsMetrics, not by
 * the printer.
 */
#include "platform/printer/QtPrinterDevice.h"

#include "platform/runtime/AppError.h"
#include "platform/printer/TwipsMetrics.h"

#include <QPrinter>

namespace {

[[noreturn]] void deviceFailed() { Raise(PrinterErr::DeviceFailed, PrinterErr::description(PrinterErr::DeviceFailed)); }

} // namespace

QtPrinterDevice::QtPrinterDevice() : m_infos(QPrinterInfo::availablePrinters()) {}

// Ends painting while m_job still exists, since a painter must not outlive its paint device.
QtPrinterDevice::~QtPrinterDevice()
{
    if (m_painter.isActive())
        m_painter.end();
}

QList<PrinterInfo> QtPrinterDevice::printers() const
{
    QList<PrinterInfo> list;
    for (const QPrinterInfo &info : m_infos)
        list.append({info.printerName(), info.makeAndModel(), info.location()});
    return list;
}

// Matches by name and gives -1 when the default is not in the list, which makePrinter() cannot
// take as an index.
int QtPrinterDevice::defaultPrinter() const
{
    const QString name = QPrinterInfo::defaultPrinterName();
    for (int i = 0; i < m_infos.size(); ++i)
        if (m_infos.at(i).printerName() == name)
            return i;
    return -1;
}

std::unique_ptr<QPrinter> QtPrinterDevice::makePrinter(int printer) const
{
    auto p = std::make_unique<QPrinter>(m_infos.at(printer), QPrinter::HighResolution);
    p->setFullPage(false);
    return p;
}

// An invalid paper leaves the printer's own size in place. Orientation 2 is landscape and any
// other value portrait.
void QtPrinterDevice::applySetup(QPrinter &printer, const PageSetup &setup)
{
    if (setup.paper.isValid())
        printer.setPageSize(setup.paper);
    printer.setPageOrientation(setup.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

PageSetup QtPrinterDevice::defaultSetup(int printer) const
{
    const auto p = makePrinter(printer);
    const QPageLayout layout = p->pageLayout();
    return {layout.pageSize(), layout.orientation() == QPageLayout::Landscape ? 2 : 1};
}

bool QtPrinterDevice::acceptsPaper(int printer, const QPageSize &paper) const
{
    if (!paper.isValid())
        return false;
    const QList<QPageSize> sizes = m_infos.at(printer).supportedPageSizes();
    // An empty list means the printer reports no sizes, so any valid paper is accepted.
    if (sizes.isEmpty())
        return true;
    for (const QPageSize &s : sizes)
        if (s.id() == paper.id())
            return true;
    return false;
}

// At 600 dpi a dot is 1440 / 600 = 2.4 twips, so a margin of 100 dots gives an offset of 240.
PageGeometry QtPrinterDevice::geometry(int printer, const PageSetup &setup) const
{
    const auto p = makePrinter(printer);
    applySetup(*p, setup);
    const double dpi = p->resolution();
    const QRectF paper = p->paperRect(QPrinter::DevicePixel);
    const QRectF page = p->pageRect(QPrinter::DevicePixel);
    PageGeometry g;
    g.dpi = int(dpi);
    g.sheet = paper.size() * 1440.0 / dpi;
    g.printable = page.size() * 1440.0 / dpi;
    // Only the difference of the two corners is used, so it does not matter which of them is the
    // origin.
    const QPointF dots = page.topLeft() - paper.topLeft();
    g.offset = QPoint(int(dots.x() * 1440.0 / dpi), int(dots.y() * 1440.0 / dpi));
    return g;
}

double QtPrinterDevice::textWidth(const PrinterFont &font, const QString &text) const
{
    return TwipsMetrics::textWidth(font, text);
}

double QtPrinterDevice::lineHeight(const PrinterFont &font) const { return TwipsMetrics::lineHeight(font); }

double QtPrinterDevice::averageCharWidth(const PrinterFont &font) const
{
    return TwipsMetrics::averageCharWidth(font);
}

void QtPrinterDevice::beginJob(int printer, int copies, const PageSetup &firstPage)
{
    // Assigning m_job destroys the previous QPrinter, so a painter still active on it has to end
    // first.
    if (m_painter.isActive())
        m_painter.end();
    m_job = makePrinter(printer);
    m_job->setCopyCount(copies);
    if (!jobName().isEmpty())
        m_job->setDocName(jobName());
    // Copies, name and page layout must be in place before begin(), which starts the job.
    applySetup(*m_job, firstPage);
    if (!m_painter.begin(m_job.get())) {
        m_job.reset();
        deviceFailed();
    }
    preparePage();
}

void QtPrinterDevice::newPage(const PageSetup &setup)
{
    // Applied before newPage() so that the setup holds for the page about to start.
    applySetup(*m_job, setup);
    if (!m_job->newPage())
        deviceFailed();
    preparePage();
}

QRectF QtPrinterDevice::printableTwips() const
{
    const double dpi = m_job->resolution();
    return QRectF(QPointF(0, 0), m_job->pageRect(QPrinter::DevicePixel).size() * 1440.0 / dpi);
}

// Twips from the printable corner, and nothing drawn beyond the printable area.
void QtPrinterDevice::preparePage()
{
    // At 600 dpi the scale is 600 / 1440, so 1440 twips cover 600 dots. The transform is reset
    // first because scale() multiplies into the current one and would shrink a second page again.
    // The clip comes after the scale, as it is given in twips.
    const double scale = m_job->resolution() / 1440.0;
    m_painter.resetTransform();
    m_painter.scale(scale, scale);
    m_painter.setClipRect(printableTwips());
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::Antialiasing);
}

void QtPrinterDevice::endJob()
{
    // The result is kept and the printer released before raising, so a failed job does not stay
    // behind.
    const bool ok = m_painter.end();
    m_job.reset();
    if (!ok)
        deviceFailed();
}

void QtPrinterDevice::abortJob()
{
    // Aborted before the painter ends, because ending it normally would complete the job. The
    // printer is released last, once nothing paints on it.
    m_job->abort();
    if (m_painter.isActive())
        m_painter.end();
    m_job.reset();
    jobAborted();
}

void QtPrinterDevice::drawText(const QPointF &topLeft, const PrinterFont &font, const QColor &color,
                               const QString &text)
{
    // The font is sized so that it measures in twips the same as on the layout device.
    PrinterFont scaled = font;
    // Size 12 at 600 dpi becomes 28.8: 28.8 points at 600 dpi are 240 units, the same as 12 points
    // at 1440 dpi.
    scaled.size = font.size * 1440.0 / m_job->logicalDpiY();
    m_painter.setFont(scaled.toQFont());
    m_painter.setPen(color);
    // QPainter places text by its baseline, so the ascent is added to the top. It is taken from
    // the unscaled font because TwipsMetrics already answers in twips.
    m_painter.drawText(QPointF(topLeft.x(), topLeft.y() + TwipsMetrics::ascent(font)), text);
}

void QtPrinterDevice::drawLine(const QPointF &from, const QPointF &to, const QColor &color)
{
    // A pen of width 0 is cosmetic: one device pixel wide, whatever the twips scale.
    m_painter.setPen(QPen(color, 0));
    m_painter.drawLine(from, to);
}

void QtPrinterDevice::drawBox(const QRectF &box, const QColor &color, bool filled)
{
    m_painter.setPen(QPen(color, 0));
    if (filled)
        m_painter.fillRect(box, color);
    else
        m_painter.drawRect(box);
}

void QtPrinterDevice::drawPicture(const QRectF &target, const QImage &image, const QRectF &source)
{
    m_painter.drawImage(target, image, source);
}

void QtPrinterDevice::drawWith(const QString &, const PageDrawing &draw)
{
    // Pen, clip or transform changes made by draw must not reach later output on the page.
    m_painter.save();
    draw(m_painter, printableTwips());
    m_painter.restore();
}
