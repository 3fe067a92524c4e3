/*
 * Holds the state of one printer and converts lengths between scale modes. Setup, font, colour,
 * copies and position are kept here, while the device supplies the printer list, the default setup
 * and the page geometry. Getters and setters pass through check(), directly or by way of
 * pageGeometry(), so without a printer they raise an error. The position is stored in twips and
 * converted on reading and writing, with the resolution taken from the cached geometry.
 */
#include "platform/printer/Printer.h"

#include "platform/runtime/AppError.h"
#include "platform/printer/PaperSizes.h"

// The printer object's state: which printer, its page, scale and font.

namespace {

void invalidValue() { Raise(ErrNo::InvalidPropertyValue); }

} // namespace

// A missing device or an index outside its list does not fail here: the index becomes -1, and
// check() raises the error on first use.
Printer::Printer(std::shared_ptr<PrinterDevice> device, int printer)
    : m_device(std::move(device)), m_printer(printer)
{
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

// The sheet is given in twips whatever the ScaleMode, unlike ScaleWidth and ScaleHeight.
double Printer::Width() const { return pageGeometry().sheet.width(); }
double Printer::Height() const { return pageGeometry().sheet.height(); }
int Printer::ScaleMode() const { check(); return m_scaleMode; }

void Printer::setScaleMode(int mode)
{
    check();
    // Kept within 1 to 8 so that later conversions through m_scaleMode cannot meet an unknown
    // mode. The cached geometry is in twips and stays valid.
    if (mode < 1 || mode > 8)
        invalidValue();
    m_scaleMode = mode;
}

double Printer::ScaleLeft() const { check(); return 0; }
double Printer::ScaleTop() const { check(); return 0; }
double Printer::ScaleWidth() const { return fromTwips(pageGeometry().printable.width()); }
double Printer::ScaleHeight() const
{
    const PageGeometry g = pageGeometry();
    return convert(g.printable.height(), 1, m_scaleMode, g.dpi, true);
}

// Goes through inches: divides by the units per inch of one mode and multiplies by those of the
// other. At 600 dpi, 300 pixels are 0.5 inch, hence 720 twips.
double Printer::convert(double value, int from, int to, double pixelsPerInch, bool vertical)
{
    auto perInch = [&](int mode) -> double {
        switch (mode) {
        case 1: return 1440;
        case 2: return 72;
        case 3: return pixelsPerInch;
        // A character cell is 120 twips wide and 240 high, so 1440 twips make 12 columns but 6
        // rows. This is the one mode where the vertical flag matters.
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

double Printer::ScaleX(double value, int from, int to) const
{
    const int dpi = ResolutionDpi();
    // Any negative target means the current ScaleMode; 0 is passed on and raises in convert().
    return convert(value, from, to < 0 ? m_scaleMode : to, dpi);
}

double Printer::ScaleY(double value, int from, int to) const
{
    const int dpi = ResolutionDpi();
    return convert(value, from, to < 0 ? m_scaleMode : to, dpi, true);
}

QPoint Printer::PhysicalOffsetTwips() const { return pageGeometry().offset; }
int Printer::ResolutionDpi() const { return pageGeometry().dpi; }

// Both helpers convert horizontally. Vertical lengths must call convert() with its last argument
// true, or mode 4 gives wrong rows.
double Printer::toTwips(double v) const { return convert(v, m_scaleMode, 1, ResolutionDpi()); }
double Printer::fromTwips(double v) const { return convert(v, 1, m_scaleMode, ResolutionDpi()); }

int Printer::PaperSize() const { check(); return PaperSizes::code(m_setup.paper); }

void Printer::setPaperSize(int code)
{
    check();
    const QPageSize paper = PaperSizes::pageSize(code);
    // Validity is tested first, so the device is not asked about an unknown code.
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
    // Every change to m_setup must drop the cached geometry, or sizes and conversions would still
    // follow the old page.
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

// Being held in twips, the position stays put when ScaleMode changes: 1 set in inches is stored as
// 1440 and reads as 72 in points.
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
    // Written as a negation so that NaN is refused too; 2160 itself is allowed.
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
int Printer::DrawStyle() const { check(); return 0; }
int Printer::FillStyle() const { check(); return 1; }
