/*
 * Turns the printer object's print, line and picture calls into calls on its device. A job starts
 * with the first output: Print, Line, PaintPicture and drawWith all go through openJob(). The
 * drawing position m_x, m_y is kept in twips; caller coordinates are converted from the scale mode
 * on the way in and measurements on the way out. NewPage, EndDoc and KillDoc do nothing without an
 * open job and otherwise put the position back at the corner.
 */
#include "platform/printer/Printer.h"

#include "platform/runtime/AppError.h"

#include <QStringList>
#include <cmath>

// The printer object's output: the job, text, lines and pictures.

namespace {

// Print zones start every 14 columns of the font's average character width.
constexpr int ZoneColumns = 14;
// A picture's own size: logical pixels at 96 dpi.
constexpr double TwipsPerPicturePixel = 15.0;

// Gives one piece more than there are line breaks, so "a\r\nb\n" yields "a", "b" and "". An empty
// text yields one empty piece, which is why Print may call last() unchecked.
QStringList splitLines(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.split(QLatin1Char('\n'));
}

} // namespace

// Name, copies and page setup are handed over once, on the first output; later calls return early.
// The name goes first because the device reads it in beginJob. m_jobOpen is set only after
// beginJob returns, so a job that fails to start does not count as open.
void Printer::openJob()
{
    check();
    if (m_jobOpen)
        return;
    m_device->setJobName(m_docName);
    m_device->beginJob(m_printer, m_copies, m_setup);
    m_jobOpen = true;
    m_page = 1;
}

// m_page keeps its value after a job ends, hence the test for an open job.
int Printer::Page() const { check(); return m_jobOpen ? m_page : 0; }

void Printer::printLine(const QString &line)
{
    if (!line.isEmpty())
        m_device->drawText(QPointF(m_x, m_y), m_font, m_foreColor, line);
}

// Each piece but the last ends its line; end decides only where the position goes after the last
// one. An empty text with NewLine draws nothing and still moves down one line.
void Printer::Print(const QString &text, PrintEnd end)
{
    openJob();
    const QStringList lines = splitLines(text);
    const double lineHeight = m_device->lineHeight(m_font);
    for (int i = 0; i < lines.size() - 1; ++i) {
        printLine(lines.at(i));
        m_x = 0;
        m_y += lineHeight;
    }
    const QString &last = lines.last();
    printLine(last);
    switch (end) {
    case PrintEnd::NewLine:
        m_x = 0;
        m_y += lineHeight;
        break;
    case PrintEnd::Semicolon:
        m_x += m_device->textWidth(m_font, last);
        break;
    case PrintEnd::Comma: {
        const double zone = ZoneColumns * m_device->averageCharWidth(m_font);
        m_x += m_device->textWidth(m_font, last);
        // Moves to the next zone start, even from exactly on one: with an average width of 100 a
        // zone is 1400, so 1399 goes to 1400 and 1400 goes to 2800. A zero width would divide by
        // zero.
        if (zone > 0)
            m_x = (std::floor(m_x / zone) + 1) * zone;
        break;
    }
    }
}

double Printer::TextWidth(const QString &text) const
{
    check();
    double widest = 0;
    for (const QString &line : splitLines(text))
        widest = std::max(widest, m_device->textWidth(m_font, line));
    return fromTwips(widest);
}

// A trailing line break counts as a further line: "a\n" is two line heights.
double Printer::TextHeight(const QString &text) const
{
    check();
    const double h = m_device->lineHeight(m_font) * splitLines(text).size();
    return convert(h, 1, m_scaleMode, ResolutionDpi(), true);
}

void Printer::Line(double x1, double y1, double x2, double y2, const QColor &color, LineShape shape)
{
    openJob();
    const int dpi = ResolutionDpi();
    const QPointF from(toTwips(x1), convert(y1, m_scaleMode, 1, dpi, true));
    const QPointF to(toTwips(x2), convert(y2, m_scaleMode, 1, dpi, true));
    const QColor c = color.isValid() ? color : m_foreColor;
    // Boxes may be given from any corner, so the rectangle is normalized; the end point kept below
    // is still the caller's second point.
    if (shape == LineShape::Line)
        m_device->drawLine(from, to, c);
    else
        m_device->drawBox(QRectF(from, to).normalized(), c, shape == LineShape::FilledBox);
    // The runtime leaves the drawing position at the end point.
    m_x = to.x();
    m_y = to.y();
}

void Printer::PaintPicture(const QImage &picture, double x1, double y1, std::optional<double> width1,
                           std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
                           std::optional<double> width2, std::optional<double> height2)
{
    check();
    // Checked before openJob(), so a null picture raises without starting a job.
    if (picture.isNull())
        Raise(PrinterErr::InvalidPicture, PrinterErr::description(PrinterErr::InvalidPicture));
    const int dpi = ResolutionDpi();
    auto twipsX = [&](double v) { return convert(v, m_scaleMode, 1, dpi); };
    auto twipsY = [&](double v) { return convert(v, m_scaleMode, 1, dpi, true); };
    const double ratio = picture.devicePixelRatio();
    const QSizeF ownTwips = QSizeF(picture.size()) / ratio * TwipsPerPicturePixel;

    // The target is in twips and the source in image pixels. A 200x100 image at ratio 2 has an own
    // size of 1500x750 twips; with x2 at 300 twips the source starts at 300 * 2 / 15 = pixel 40,
    // and its default width is the remaining 1200 twips, or 160 pixels.
    const QRectF target(twipsX(x1), twipsY(y1), width1 ? twipsX(*width1) : ownTwips.width(),
                        height1 ? twipsY(*height1) : ownTwips.height());
    const double sx = x2 ? twipsX(*x2) : 0;
    const double sy = y2 ? twipsY(*y2) : 0;
    const double sw = width2 ? twipsX(*width2) : ownTwips.width() - sx;
    const double sh = height2 ? twipsY(*height2) : ownTwips.height() - sy;
    const double pixelsPerTwip = ratio / TwipsPerPicturePixel;
    const QRectF source(sx * pixelsPerTwip, sy * pixelsPerTwip, sw * pixelsPerTwip, sh * pixelsPerTwip);

    openJob();
    m_device->drawPicture(target, picture, source);
}

void Printer::drawWith(const QString &note, const PageDrawing &draw)
{
    openJob();
    m_device->drawWith(note, draw);
}

void Printer::NewPage()
{
    check();
    if (!m_jobOpen)
        return;
    // The page count and position change only once the device has accepted the new page.
    m_device->newPage(m_setup);
    ++m_page;
    m_x = 0;
    m_y = 0;
}

void Printer::EndDoc()
{
    check();
    if (!m_jobOpen)
        return;
    // Cleared before endJob(), which can raise: the device has dropped the job by then, so the
    // next output must open a new one.
    m_jobOpen = false;
    m_x = 0;
    m_y = 0;
    m_device->endJob();
}

void Printer::KillDoc()
{
    check();
    if (!m_jobOpen)
        return;
    m_jobOpen = false;
    m_x = 0;
    m_y = 0;
    m_device->abortJob();
}
