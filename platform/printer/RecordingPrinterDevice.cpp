/*
 * Plays a printing system from configured data and writes each job as lines of text. Lines gather
 * in m_current while a job is open; closeJob() joins them into one block in m_jobs, and
 * transcript() puts the blocks together. Job starts, pages, drawings and job ends pass through
 * operation() before they are recorded, which is where a chosen one can be made to fail.
 * Measurements come from fixed widths unless real metrics are switched on.
 */
#include "platform/printer/RecordingPrinterDevice.h"

#include "platform/runtime/AppError.h"
#include "platform/printer/PaperSizes.h"
#include "platform/printer/TwipsMetrics.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QPicture>
#include <cmath>

namespace {

// Fixed widths: half an em per character, a quarter for a blank; lines of
// 1.15 em. Written as exact products so that halves round to even.
double fixedWidth(double size, QChar c)
{
    // A point is 20 twips, so half an em is size * 10. Size 8.25 gives 82.5, rounded to 82, and a
    // blank 41.25, rounded to 41.
    return std::nearbyint(c == QLatin1Char(' ') ? size * 5 : size * 10);
}

QString colorText(const QColor &c) { return c.name().toUpper(); }

// Inner quotes are doubled, so a"b is written "a""b".
QString quoted(QString s) { return QLatin1Char('"') + s.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"'); }

QString point(const QPointF &p)
{
    return RecordingPrinterDevice::num(p.x()) + QLatin1Char(',') + RecordingPrinterDevice::num(p.y());
}

// Written as x, y, width, height, unlike drawBox, which writes two corners.
QString rect(const QRectF &r)
{
    return point(r.topLeft()) + QLatin1Char(',') + RecordingPrinterDevice::num(r.width()) + QLatin1Char(',')
        + RecordingPrinterDevice::num(r.height());
}

QString digest(const QImage &image)
{
    // Brought to one format so that the same pixels give the same digest however the image stores
    // them. Hashing width * 4 bytes of each row leaves out any padding at its end.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(argb.constScanLine(y)), argb.width() * 4));
    return QString::fromLatin1(hash.result().toHex().left(12));
}

} // namespace

RecordingPrinterDevice::RecordingPrinterDevice(QList<FakePrinter> printers, int defaultIndex)
    : m_printers(std::move(printers)), m_default(defaultIndex)
{
}

RecordingPrinterDevice::FakePrinter RecordingPrinterDevice::fake(const QString &name, const QString &driver,
                                                                 const QString &port)
{
    FakePrinter p;
    p.info = {name, driver, port};
    return p;
}

QString RecordingPrinterDevice::num(double v)
{
    // Values within 0.005 of a whole number are written whole: 2.004 gives "2" and 2.996 gives
    // "3". Going through an integer also turns -0.001 into "0" rather than "-0".
    if (std::abs(v - std::round(v)) < 0.005)
        return QString::number(qint64(std::round(v)));
    QString s = QString::number(v, 'f', 2);
    // "2.50" becomes "2.5".
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    return s;
}

QString RecordingPrinterDevice::transcript() const
{
    QStringList all = m_jobs;
    // OPEN is added to a copy, so a transcript can be read in the middle of a job without changing
    // it.
    if (m_open)
        all.append((m_current + QStringList{QStringLiteral("OPEN")}).join(QLatin1Char('\n')));
    return all.isEmpty() ? QString() : all.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void RecordingPrinterDevice::clear()
{
    m_jobs.clear();
    m_ended = 0;
    m_current.clear();
    m_open = false;
    // Restarting the count makes failAtOperation() count from here again. The failure number
    // itself, the printers, the metrics choice and the observer are kept.
    m_operations = 0;
}

QList<PrinterInfo> RecordingPrinterDevice::printers() const
{
    QList<PrinterInfo> list;
    for (const FakePrinter &p : m_printers)
        list.append(p.info);
    return list;
}

int RecordingPrinterDevice::defaultPrinter() const
{
    // A default index outside the list, as with no printers at all, is reported as -1.
    return m_default >= 0 && m_default < m_printers.size() ? m_default : -1;
}

PageSetup RecordingPrinterDevice::defaultSetup(int printer) const
{
    const FakePrinter &p = m_printers.at(printer);
    return {PaperSizes::pageSize(p.defaultPaper), p.defaultOrientation};
}

bool RecordingPrinterDevice::acceptsPaper(int printer, const QPageSize &paper) const
{
    const QList<int> &accepted = m_printers.at(printer).acceptedPapers;
    return paper.isValid() && (accepted.isEmpty() || accepted.contains(PaperSizes::code(paper)));
}

// The same offset is taken off both sides: 120 dots at 600 dpi are 288 twips, so a sheet 12240
// wide has 12240 - 576 = 11664 printable.
PageGeometry RecordingPrinterDevice::geometry(int printer, const PageSetup &setup) const
{
    const FakePrinter &p = m_printers.at(printer);
    PageGeometry g;
    g.dpi = p.dpi;
    g.sheet = PaperSizes::trueSizeTwips(setup.paper);
    QPoint dots = p.offsetDots;
    // Landscape turns the sheet, so the horizontal and vertical offsets change places with its
    // sides.
    if (setup.orientation == 2) {
        g.sheet.transpose();
        dots = QPoint(dots.y(), dots.x());
    }
    g.offset = QPoint(int(dots.x() * 1440LL / p.dpi), int(dots.y() * 1440LL / p.dpi));
    g.printable = QSizeF(g.sheet.width() - 2 * g.offset.x(), g.sheet.height() - 2 * g.offset.y());
    return g;
}

double RecordingPrinterDevice::textWidth(const PrinterFont &font, const QString &text) const
{
    if (m_realMetrics)
        return TwipsMetrics::textWidth(font, text);
    double w = 0;
    for (QChar c : text)
        w += fixedWidth(font.size, c);
    return w;
}

double RecordingPrinterDevice::lineHeight(const PrinterFont &font) const
{
    // 1.15 em is 23 twips per point: size 10 gives 230, and size 8.5 gives 195.5, rounded to the
    // even 196.
    return m_realMetrics ? TwipsMetrics::lineHeight(font) : std::nearbyint(font.size * 23);
}

double RecordingPrinterDevice::averageCharWidth(const PrinterFont &font) const
{
    // Any character but a blank would do, as they all have the same fixed width.
    return m_realMetrics ? TwipsMetrics::averageCharWidth(font) : fixedWidth(font.size, QLatin1Char('0'));
}

void RecordingPrinterDevice::operation()
{
    // The count starts at 1, so a failure number of 0 never matches. The count moves on past a
    // match, so with 3 the third operation raises and the fourth goes through.
    if (++m_operations == m_failAt)
        Raise(PrinterErr::DeviceFailed, PrinterErr::description(PrinterErr::DeviceFailed));
}

void RecordingPrinterDevice::beginJob(int printer, int copies, const PageSetup &firstPage)
{
    // Comes before any state changes, so a job that fails to start leaves no lines and does not
    // count as open.
    operation();
    m_open = true;
    m_printer = printer;
    // startPage() increments before writing, so the first page is 1.
    m_page = 0;
    m_current = {QStringLiteral("JOB printer=%1 copies=%2").arg(quoted(m_printers.at(printer).info.deviceName)).arg(copies)};
    startPage(firstPage);
}

void RecordingPrinterDevice::startPage(const PageSetup &setup)
{
    const PageGeometry g = geometry(m_printer, setup);
    // Kept for drawWith(), which passes it on as the drawing area.
    m_pagePrintable = g.printable;
    add(QStringLiteral("PAGE %1 paper=%2 orient=%3 sheet=%4x%5 printable=%6x%7 offset=%8")
            .arg(++m_page)
            .arg(PaperSizes::code(setup.paper))
            .arg(setup.orientation)
            .arg(num(g.sheet.width()), num(g.sheet.height()), num(g.printable.width()),
                 num(g.printable.height()), point(g.offset)));
    // Forces a FONT line before the first text of each page, so every page can be read by itself.
    m_fontWritten = false;
}

void RecordingPrinterDevice::newPage(const PageSetup &setup)
{
    operation();
    startPage(setup);
}

// A job that fails to be sent is over all the same, as on a real device.
void RecordingPrinterDevice::endJob()
{
    try {
        // The job end counts as an operation too; the job is closed as FAILED before the error
        // travels on, so m_open is false either way.
        operation();
    } catch (...) {
        closeJob(QStringLiteral("FAILED"));
        throw;
    }
    closeJob(QStringLiteral("END"));
}

// Not counted as an operation, so an abort cannot be made to fail.
void RecordingPrinterDevice::abortJob() { closeJob(QStringLiteral("ABORTED")); }

void RecordingPrinterDevice::closeJob(const QString &lastLine)
{
    m_current.append(lastLine);
    m_jobs.append(m_current.join(QLatin1Char('\n')));
    m_current.clear();
    m_open = false;
    // Counts sent, failed and aborted jobs alike. The size of m_jobs would not do, as preview
    // lines are in there too.
    ++m_ended;
}

void RecordingPrinterDevice::drawText(const QPointF &topLeft, const PrinterFont &font, const QColor &color,
                                      const QString &text)
{
    operation();
    // The font is written only when it differs from the last one on this page, so a run of texts
    // in one font has a single FONT line.
    if (!m_fontWritten || !(font == m_lastFont)) {
        QString line = QStringLiteral("FONT %1 %2 bold=%3").arg(quoted(font.name), num(font.size)).arg(int(font.bold));
        if (font.italic) line += QStringLiteral(" italic=1");
        if (font.underline) line += QStringLiteral(" underline=1");
        if (font.strikethru) line += QStringLiteral(" strikethru=1");
        add(line);
        m_lastFont = font;
        m_fontWritten = true;
    }
    // All values go in through one arg() call, so a "%1" inside the printed text is not taken for
    // a placeholder.
    QString line = QStringLiteral("TEXT %1 %2 w=%3").arg(point(topLeft), quoted(text), num(textWidth(font, text)));
    // Black is left out, so a TEXT line without a color means black.
    if (color != QColor(Qt::black))
        line += QLatin1Char(' ') + colorText(color);
    add(line);
}

void RecordingPrinterDevice::drawLine(const QPointF &from, const QPointF &to, const QColor &color)
{
    operation();
    add(QStringLiteral("LINE %1 %2 %3").arg(point(from), point(to), colorText(color)));
}

void RecordingPrinterDevice::drawBox(const QRectF &box, const QColor &color, bool filled)
{
    operation();
    add(QStringLiteral("%1 %2 %3 %4")
            .arg(filled ? QStringLiteral("FILL") : QStringLiteral("BOX"), point(box.topLeft()),
                 point(box.bottomRight()), colorText(color)));
}

void RecordingPrinterDevice::drawPicture(const QRectF &target, const QImage &image, const QRectF &source)
{
    operation();
    // The source is written in twips of the picture's own size (15 per logical pixel).
    const double twipsPerPixel = 15.0 / image.devicePixelRatio();
    // Undoes the pixel conversion in Printer::PaintPicture: at ratio 2 a pixel is 7.5 twips, so
    // pixel 40 is written as 300.
    const QRectF src(source.x() * twipsPerPixel, source.y() * twipsPerPixel, source.width() * twipsPerPixel,
                     source.height() * twipsPerPixel);
    add(QStringLiteral("PICT dst=%1 src=%2 img=%3x%4 sha1=%5")
            .arg(rect(target), rect(src))
            .arg(image.width())
            .arg(image.height())
            .arg(digest(image)));
    if (m_pictureObserver)
        m_pictureObserver(image);
}

void RecordingPrinterDevice::drawWith(const QString &note, const PageDrawing &draw)
{
    operation();
    add(QStringLiteral("RICH ") + note);
    // Run the drawing too, so that its own faults show in tests.
    QPicture sink;
    // Declared after sink so that it is destroyed first, while its device still exists. What it
    // draws is thrown away.
    QPainter painter(&sink);
    draw(painter, QRectF(QPointF(0, 0), m_pagePrintable));
}

// Goes straight into the finished list, so an event noted during an open job stands before that
// job's block.
void RecordingPrinterDevice::notePreview(const QString &event) { m_jobs.append(event); }
