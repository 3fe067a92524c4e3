/*
 * Presents several printer devices as one, numbering their printers through in part order. Calls
 * that name a printer go through locate, which turns the joined index into a part and its own
 * index. beginJob fixes the part that pages and drawing go to until endJob or abortJob; measuring
 * uses that part too, or outside a job the part last asked for a geometry or printed on.
 */
#include "platform/printer/JoinedPrinterDevice.h"

#include "platform/runtime/AppError.h"

JoinedPrinterDevice::JoinedPrinterDevice(QList<std::shared_ptr<PrinterDevice>> parts) : m_parts(std::move(parts))
{
    // Gives measuring and preview notes a device before any printer was asked for; it stays null
    // when there are no parts.
    if (!m_parts.isEmpty())
        m_last = m_parts.constLast().get();
}

// With parts of 3 and 1 printers, index 3 becomes 3 - 3 = 0 in the second part. An index below
// zero or past the end matches no part and raises. Counts are asked afresh, so an index holds only
// while the parts' lists stay the same.
std::pair<PrinterDevice *, int> JoinedPrinterDevice::locate(int printer) const
{
    int index = printer;
    for (const auto &part : m_parts) {
        const int count = int(part->printers().size());
        if (index >= 0 && index < count)
            return {part.get(), index};
        index -= count;
    }
    Raise(ErrNo::InvalidPropertyArrayIndex);
}

// Drawing, paging and ending a job all pass here, so each raises when no job is open.
PrinterDevice &JoinedPrinterDevice::job() const
{
    if (!m_job)
        Raise(PrinterErr::DeviceFailed, PrinterErr::description(PrinterErr::DeviceFailed));
    return *m_job;
}

QList<PrinterInfo> JoinedPrinterDevice::printers() const
{
    QList<PrinterInfo> list;
    for (const auto &part : m_parts)
        list += part->printers();
    return list;
}

// Parts without printers are skipped. The first part that has some decides: its default if that is
// in range, else its first printer, which is joined index 0 because nothing precedes it.
int JoinedPrinterDevice::defaultPrinter() const
{
    int before = 0;
    for (const auto &part : m_parts) {
        const int index = part->defaultPrinter();
        const int count = int(part->printers().size());
        if (index >= 0 && index < count)
            return before + index;
        before += count;
        if (count > 0)
            return 0;   // a first part with queues but no default: its first queue
    }
    return before > 0 ? 0 : -1;
}

PageSetup JoinedPrinterDevice::defaultSetup(int printer) const
{
    const auto [part, index] = locate(printer);
    return part->defaultSetup(index);
}

bool JoinedPrinterDevice::acceptsPaper(int printer, const QPageSize &paper) const
{
    const auto [part, index] = locate(printer);
    return part->acceptsPaper(index, paper);
}

PageGeometry JoinedPrinterDevice::geometry(int printer, const PageSetup &setup) const
{
    const auto [part, index] = locate(printer);
    // Remembered although the method is const, so that text measured next is measured on the
    // device the geometry came from.
    const_cast<JoinedPrinterDevice *>(this)->m_last = part;
    return part->geometry(index, setup);
}

// An open job's part goes first, even if geometry was since asked for a printer of another part.
double JoinedPrinterDevice::textWidth(const PrinterFont &font, const QString &text) const
{
    return (m_job ? m_job : m_last)->textWidth(font, text);
}

double JoinedPrinterDevice::lineHeight(const PrinterFont &font) const
{
    return (m_job ? m_job : m_last)->lineHeight(font);
}

double JoinedPrinterDevice::averageCharWidth(const PrinterFont &font) const
{
    return (m_job ? m_job : m_last)->averageCharWidth(font);
}

void JoinedPrinterDevice::beginJob(int printer, int copies, const PageSetup &firstPage)
{
    const auto [part, index] = locate(printer);
    part->setJobName(jobName());
    part->beginJob(index, copies, firstPage);
    // Set only after the part has begun, so a part that throws there leaves no job open here.
    m_job = part;
    m_last = part;
}

void JoinedPrinterDevice::newPage(const PageSetup &setup) { job().newPage(setup); }

void JoinedPrinterDevice::endJob()
{
    PrinterDevice &part = job();
    // Cleared before the call, so the job counts as closed even if the part throws while ending
    // it.
    m_job = nullptr;
    part.endJob();
}

void JoinedPrinterDevice::abortJob()
{
    PrinterDevice &part = job();
    m_job = nullptr;
    part.abortJob();
}

void JoinedPrinterDevice::drawText(const QPointF &topLeft, const PrinterFont &font, const QColor &color,
                                   const QString &text)
{
    job().drawText(topLeft, font, color, text);
}

void JoinedPrinterDevice::drawLine(const QPointF &from, const QPointF &to, const QColor &color)
{
    job().drawLine(from, to, color);
}

void JoinedPrinterDevice::drawBox(const QRectF &box, const QColor &color, bool filled)
{
    job().drawBox(box, color, filled);
}

void JoinedPrinterDevice::drawPicture(const QRectF &target, const QImage &image, const QRectF &source)
{
    job().drawPicture(target, image, source);
}

void JoinedPrinterDevice::drawWith(const QString &note, const PageDrawing &draw) { job().drawWith(note, draw); }

void JoinedPrinterDevice::notePreview(const QString &event)
{
    if (m_last)
        m_last->notePreview(event);
}
