/*
 * Keeps the state of one printer (position, font, colour, scale, page setup) and turns print and
 * drawing calls into calls on a PrinterDevice. Positions are held in twips and converted from and
 * to the caller's scale mode at the edges. The first output opens a job by itself; NewPage moves
 * on within it, and EndDoc or KillDoc closes it, after which the next output opens another. With
 * no usable printer the index is -1, and check() makes the members raise an error.
 */
#include "platform/Printer.h"

#include "platform/AppError.h"
#include "platform/PaperSizes.h"

#include <QStringList>
#include <cmath>

namespace {

// Print zones start every 14 columns of the font's average character width.
constexpr int ZoneColumns = 14;
// A picture's own size: logical pixels at 96 dpi.
constexpr double TwipsPerPicturePixel = 15.0;

// Empty text still gives one empty line, so callers may take last() without a test. A carriage
// return alone does not break a line.
QStringList splitLines(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return t.split(QLatin1Char('\n'));
}

void invalidValue() { Raise(ErrNo::InvalidPropertyValue); }

} // namespace

Printer::Printer(std::shared_ptr<PrinterDevice> device, int printer)
    : m_device(std::move(device)), m_printer(printer)
{
    // The device pointer is tested before its printer list is read, so a null device or an index
    // past the end leads to the same no-printer state.
    if (m_printer < 0 || !m_device || m_printer >= m_device->printers().size()) {
        m_printer = -1;
        return;
    }
    m_info = m_device->printers().at(m_printer);
    m_setup = m_device->defaultSetup(m_printer);
}

Printer::~Printer() = default;

void Printer::check() const
{
    if (m_printer < 0)
        Raise(PrinterErr::NoPrinter, PrinterErr::description(PrinterErr::NoPrinter));
}

QString Printer::DeviceName() const { check(); return m_info.deviceName; }
QString Printer::DriverName() const { check(); return m_info.driverName; }
QString Printer::Port() const { check(); return m_info.port; }

// Asking a system printer for its page is slow, and positions convert through
// it all the time, so the answer is kept until paper or orientation change.
PageGeometry Printer::pageGeometry() const
{
    check();
    if (!m_geometry)
        m_geometry = m_device->geometry(m_printer, m_setup);
    return *m_geometry;
}

// Width and Height come straight from the page geometry and do not follow the scale mode, unlike
// ScaleWidth and ScaleHeight.
double Printer::Width() const { return pageGeometry().sheet.width(); }
double Printer::Height() const { return pageGeometry().sheet.height(); }
int Printer::ScaleMode() const { check(); return m_scaleMode; }

void Printer::setScaleMode(int mode)
{
    check();
    if (mode < 1 || mode > 8)
        invalidValue();
    m_scaleMode = mode;
}

double Printer::ScaleLeft() const { check(); return 0; }
double Printer::ScaleTop() const { check(); return 0; }
double Printer::ScaleWidth() const { return fromTwips(pageGeometry().printable.width()); }
// Heights need their own conversion, because in mode 4 a unit is 240 twips down but 120 across;
// fromTwips is for horizontal values only.
double Printer::ScaleHeight() const
{
    const PageGeometry g = pageGeometry();
    return convert(g.printable.height(), 1, m_scaleMode, g.dpi, true);
}

// Goes through inches: 1440 in mode 1 is 1 inch, so 2.54 in mode 7. In mode 4 the same 1440 twips
// give 12 across and 6 down. Only mode 3 depends on pixelsPerInch.
double Printer::convert(double value, int from, int to, double pixelsPerInch, bool vertical)
{
    auto perInch = [&](int mode) -> double {
        switch (mode) {
        case 1: return 1440;
        case 2: return 72;
        case 3: return pixelsPerInch;
        case 4: return vertical ? 1440.0 / 240 : 1440.0 / 120;
        case 5: return 1;
        case 6: return 25.4;
        case 7: return 2.54;
        case 8: return 2540;
        default: invalidValue();
        }
        return 1;
    };
    return value / perInch(from) * perInch(to);
}

// A negative target stands for the current scale mode; ScaleY does the same for vertical values.
double Printer::ScaleX(double value, int from, int to) const
{
    const int dpi = ResolutionDpi();
    return convert(value, from, to < 0 ? m_scaleMode : to, dpi);
}

double Printer::ScaleY(double value, int from, int to) const
{
    const int dpi = ResolutionDpi();
    return convert(value, from, to < 0 ? m_scaleMode : to, dpi, true);
}

QPoint Printer::PhysicalOffsetTwips() const { return pageGeometry().offset; }
int Printer::ResolutionDpi() const { return pageGeometry().dpi; }

double Printer::toTwips(double v) const { return convert(v, m_scaleMode, 1, ResolutionDpi()); }
double Printer::fromTwips(double v) const { return convert(v, 1, m_scaleMode, ResolutionDpi()); }

int Printer::PaperSize() const { check(); return PaperSizes::code(m_setup.paper); }

// A code with no valid page size, or one the device refuses, is ignored without an error and the
// old paper stays. The kept geometry is dropped only when the paper is really set.
void Printer::setPaperSize(int code)
{
    check();
    const QPageSize paper = PaperSizes::pageSize(code);
    if (paper.isValid() && m_device->acceptsPaper(m_printer, paper)) {
        m_setup.paper = paper;
        m_geometry.reset();
    }
}

int Printer::Orientation() const { check(); return m_setup.orientation; }

void Printer::setOrientation(int orientation)
{
    check();
    if (orientation != 1 && orientation != 2)
        invalidValue();
    m_setup.orientation = orientation;
    m_geometry.reset();
}

int Printer::Copies() const { check(); return m_copies; }

void Printer::setCopies(int copies)
{
    check();
    if (copies < 1)
        invalidValue();
    m_copies = copies;
}

// Since the position is stored in twips, changing the scale mode moves nothing: a position of 1440
// twips reads as 1440 in mode 1 and as 72 in mode 2.
double Printer::CurrentX() const { check(); return fromTwips(m_x); }
void Printer::setCurrentX(double x) { check(); m_x = toTwips(x); }
double Printer::CurrentY() const
{
    check();
    return convert(m_y, 1, m_scaleMode, ResolutionDpi(), true);
}
void Printer::setCurrentY(double y) { check(); m_y = convert(y, m_scaleMode, 1, ResolutionDpi(), true); }

QString Printer::FontName() const { check(); return m_font.name; }
void Printer::setFontName(const QString &name) { check(); m_font.name = name; }
double Printer::FontSize() const { check(); return m_font.size; }

void Printer::setFontSize(double size)
{
    check();
    // Written as a negated comparison so that NaN is refused along with zero and negative sizes.
    if (!(size > 0) || size > 2160)
        invalidValue();
    m_font.size = size;
}

bool Printer::FontBold() const { check(); return m_font.bold; }
void Printer::setFontBold(bool on) { check(); m_font.bold = on; }
bool Printer::FontItalic() const { check(); return m_font.italic; }
void Printer::setFontItalic(bool on) { check(); m_font.italic = on; }
bool Printer::FontUnderline() const { check(); return m_font.underline; }
void Printer::setFontUnderline(bool on) { check(); m_font.underline = on; }
bool Printer::FontStrikethru() const { check(); return m_font.strikethru; }
void Printer::setFontStrikethru(bool on) { check(); m_font.strikethru = on; }
QColor Printer::ForeColor() const { check(); return m_foreColor; }
void Printer::setForeColor(const QColor &color) { check(); m_foreColor = color; }
int Printer::DrawWidth() const { check(); return 1; }

// Called before each output; does nothing while a job is open. Copies reach the device only here,
// so a later setCopies counts for the next job. The position is left alone, so a CurrentX or
// CurrentY set beforehand holds for the first output.
void Printer::openJob()
{
    check();
    if (m_jobOpen)
        return;
    m_device->beginJob(m_printer, m_copies, m_setup);
    m_jobOpen = true;
    m_page = 1;
}

int Printer::Page() const { check(); return m_jobOpen ? m_page : 0; }

void Printer::printLine(const QString &line)
{
    // An empty line draws nothing, but Print still moves the position down for it.
    if (!line.isEmpty())
        m_device->drawText(QPointF(m_x, m_y), m_font, m_foreColor, line);
}

// The first line starts at the current position and those after it at the left edge. The end mode
// then decides where the next output goes: a new line, right after the text, or the next print
// zone.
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
        // Moves to the start of the next zone, even from exactly on a boundary: with zones of
        // 1400, both 1400 and 1500 go to 2800. The test avoids dividing by a zero width.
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

// Counts lines, not ink, so empty text is one line high.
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
    // Boxes are normalized, so the two corners may be given in either order. An invalid colour has
    // been replaced by ForeColor above.
    if (shape == LineShape::Line)
        m_device->drawLine(from, to, c);
    else
        m_device->drawBox(QRectF(from, to).normalized(), c, shape == LineShape::FilledBox);
    // The runtime leaves the drawing position at the end point.
    m_x = to.x();
    m_y = to.y();
}

// Coordinates and sizes are in the current scale mode. Without a target size the picture keeps its
// own; without a source size the part runs from x2, y2 to the far edge.
void Printer::PaintPicture(const QImage &picture, double x1, double y1, std::optional<double> width1,
                           std::optional<double> height1, std::optional<double> x2, std::optional<double> y2,
                           std::optional<double> width2, std::optional<double> height2)
{
    check();
    if (picture.isNull())
        Raise(PrinterErr::InvalidPicture, PrinterErr::description(PrinterErr::InvalidPicture));
    const int dpi = ResolutionDpi();
    auto twipsX = [&](double v) { return convert(v, m_scaleMode, 1, dpi); };
    auto twipsY = [&](double v) { return convert(v, m_scaleMode, 1, dpi, true); };
    const double ratio = picture.devicePixelRatio();
    const QSizeF ownTwips = QSizeF(picture.size()) / ratio * TwipsPerPicturePixel;

    const QRectF target(twipsX(x1), twipsY(y1), width1 ? twipsX(*width1) : ownTwips.width(),
                        height1 ? twipsY(*height1) : ownTwips.height());
    const double sx = x2 ? twipsX(*x2) : 0;
    const double sy = y2 ? twipsY(*y2) : 0;
    const double sw = width2 ? twipsX(*width2) : ownTwips.width() - sx;
    const double sh = height2 ? twipsY(*height2) : ownTwips.height() - sy;
    // Turns the source part back into picture pixels. At ratio 1, a picture 96 pixels wide is 1440
    // twips; starting at 720 twips gives pixel 48 and a width of 48.
    const double pixelsPerTwip = ratio / TwipsPerPicturePixel;
    const QRectF source(sx * pixelsPerTwip, sy * pixelsPerTwip, sw * pixelsPerTwip, sh * pixelsPerTwip);

    // Opened only after the picture and the measures are accepted, so a null picture does not
    // start a job.
    openJob();
    m_device->drawPicture(target, picture, source);
}

// Hands the drawing to the device within the job; the current position does not change.
void Printer::drawWith(const QString &note, const PageDrawing &draw)
{
    openJob();
    m_device->drawWith(note, draw);
}

// Without an open job this does nothing, so no blank page is started. The setup is passed again,
// which carries paper and orientation changes made since the last page to the device.
void Printer::NewPage()
{
    check();
    if (!m_jobOpen)
        return;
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
    // The job counts as closed before the device is called, so an error raised while it finishes
    // does not leave this object with an open job. KillDoc keeps the same order.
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
