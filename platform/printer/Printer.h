#pragma once

#include "platform/printer/PrinterDevice.h"
#include "platform/printer/RenderTarget.h"

#include <memory>
#include <optional>

// The runtime's printer object over one printer of a PrinterDevice. Lengths
// are in the current ScaleMode (twips by default), from the printable corner.
// The first output opens a job; EndDoc sends it, KillDoc discards it. Every
// member raises 484 when the system has no printer.
class Printer : public RenderTarget {
public:
    // How Print ends: a new line, ";" (stay after the text) or "," (next print zone).
    enum class PrintEnd { NewLine, Semicolon, Comma };
    // Line, Line ... B, Line ... BF
    enum class LineShape { Line, Box, FilledBox };

    // printer: index in device->printers(); -1 for "no printer".
    Printer(std::shared_ptr<PrinterDevice> device, int printer);
    ~Printer() override;
    Printer(const Printer &) = delete;
    Printer &operator=(const Printer &) = delete;

    QString DeviceName() const;
    QString DriverName() const;
    QString Port() const;

    double Width() const;
    double Height() const;
    int ScaleMode() const;
    void setScaleMode(int mode);
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    // from defaults to HiMetric and to to the current ScaleMode, as in the runtime.
    double ScaleX(double value, int from = 8, int to = -1) const;
    double ScaleY(double value, int from = 8, int to = -1) const;
    QPoint PhysicalOffsetTwips() const;
    int ResolutionDpi() const;

    int PaperSize() const;
    // A paper the printer refuses leaves its paper as it was, without an error.
    void setPaperSize(int code);
    int Orientation() const;
    void setOrientation(int orientation);
    int Copies() const;
    void setCopies(int copies);

    double CurrentX() const;
    void setCurrentX(double x);
    double CurrentY() const;
    void setCurrentY(double y);
    QString FontName() const;
    void setFontName(const QString &name);
    double FontSize() const;
    void setFontSize(double size);
    bool FontBold() const;
    void setFontBold(bool on);
    bool FontItalic() const;
    void setFontItalic(bool on);
    bool FontUnderline() const;
    void setFontUnderline(bool on);
    bool FontStrikethru() const;
    void setFontStrikethru(bool on);
    QColor ForeColor() const;
    void setForeColor(const QColor &color);
    // A hairline, solid, with transparent fill: no printout changes them.
    int DrawWidth() const;
    int DrawStyle() const;   // 0 solid
    int FillStyle() const;   // 1 transparent

    void Print(const QString &text = QString(), PrintEnd end = PrintEnd::NewLine);
    double TextWidth(const QString &text) const;
    double TextHeight(const QString &text) const;
    // An invalid colour draws in ForeColor.
    void Line(double x1, double y1, double x2, double y2, const QColor &color = QColor(),
              LineShape shape = LineShape::Line);
    // The picture's own size is its logical pixels at 96 dpi (15 twips each).
    void PaintPicture(const QImage &picture, double x1, double y1, std::optional<double> width1 = {},
                      std::optional<double> height1 = {}, std::optional<double> x2 = {},
                      std::optional<double> y2 = {}, std::optional<double> width2 = {},
                      std::optional<double> height2 = {});
    // The name of the jobs that follow (queue title, suggested file name).
    QString DocName() const { return m_docName; }
    void setDocName(const QString &name) { m_docName = name; }

    void NewPage();
    void EndDoc();
    void KillDoc();

    // Lets an outside engine draw on the current page, opening the job if
    // needed. The painter works in twips from the printable corner; text laid
    // out for it uses TwipsMetrics::layoutDevice().
    void drawWith(const QString &note, const PageDrawing &draw) override;

    bool jobOpen() const { return m_jobOpen; }
    int Page() const;
    // The geometry pages get now, in twips.
    PageGeometry pageGeometry() const;
    const PrinterFont &font() const { return m_font; }
    const std::shared_ptr<PrinterDevice> &device() const { return m_device; }

    // Length conversion between scale modes; pixels at the given resolution.
    static double convert(double value, int from, int to, double pixelsPerInch, bool vertical = false);

private:
    void check() const;
    void openJob();
    double toTwips(double v) const;
    double fromTwips(double v) const;
    void printLine(const QString &line);

    std::shared_ptr<PrinterDevice> m_device;
    int m_printer;
    PrinterInfo m_info;
    PageSetup m_setup;
    mutable std::optional<PageGeometry> m_geometry;
    PrinterFont m_font;
    QColor m_foreColor = Qt::black;
    int m_scaleMode = 1;
    int m_copies = 1;
    QString m_docName;
    double m_x = 0;   // twips
    double m_y = 0;
    bool m_jobOpen = false;
    int m_page = 0;
};
