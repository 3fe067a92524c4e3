#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPageSize>
#include <QPoint>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace PrinterErr {
constexpr int DeviceFailed = 482;   // "Printer error"
constexpr int NoPrinter = 484;
constexpr int InvalidPicture = 481;
QString description(int number);
} // namespace PrinterErr

// One entry of the system's printer list.
struct PrinterInfo {
    QString deviceName;
    QString driverName;
    QString port;
};

// The font of the printer object. Sizes are points and keep fractions.
struct PrinterFont {
    QString name = QStringLiteral("Arial");
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethru = false;

    // Hinting is off so that widths scale linearly from measuring to paper;
    // the face is an outline one (see DesignFonts::scalable).
    QFont toQFont() const;
    bool operator==(const PrinterFont &) const = default;
};

// Paper and orientation of one page: 1 portrait, 2 landscape.
struct PageSetup {
    QPageSize paper;
    int orientation = 1;
};

// Where a page lies on its sheet, in twips, in the page's orientation.
struct PageGeometry {
    QSizeF sheet;
    QSizeF printable;
    QPoint offset;   // sheet corner to printable corner, cut to whole twips
    int dpi = 600;
};

// Draws in twips from the printable corner; the rectangle is the printable area.
using PageDrawing = std::function<void(QPainter &, const QRectF &)>;

// The printing system under the printer object: its printer list, paper and
// metrics, and one job at a time. Every length is in twips from the printable
// corner. A device failure during a job raises error 482.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;

    virtual QList<PrinterInfo> printers() const = 0;
    // Index of the system's default printer; -1 when it names none.
    virtual int defaultPrinter() const = 0;
    virtual PageSetup defaultSetup(int printer) const = 0;
    virtual bool acceptsPaper(int printer, const QPageSize &paper) const = 0;
    virtual PageGeometry geometry(int printer, const PageSetup &setup) const = 0;

    virtual double textWidth(const PrinterFont &font, const QString &text) const = 0;
    virtual double lineHeight(const PrinterFont &font) const = 0;
    virtual double averageCharWidth(const PrinterFont &font) const = 0;

    virtual void beginJob(int printer, int copies, const PageSetup &firstPage) = 0;
    virtual void newPage(const PageSetup &setup) = 0;
    virtual void endJob() = 0;
    virtual void abortJob() = 0;

    // Text with its top-left corner at the point.
    virtual void drawText(const QPointF &topLeft, const PrinterFont &font, const QColor &color,
                          const QString &text) = 0;
    virtual void drawLine(const QPointF &from, const QPointF &to, const QColor &color) = 0;
    virtual void drawBox(const QRectF &box, const QColor &color, bool filled) = 0;
    // source is in the image's own pixels.
    virtual void drawPicture(const QRectF &target, const QImage &image, const QRectF &source) = 0;
    // Outside drawing (the rich-text pages); note describes it in transcripts.
    virtual void drawWith(const QString &note, const PageDrawing &draw) = 0;

    // What the preview draws on its pictures, for transcripts: "TARGET picture
    // WxH", "CLS", "RICH note". A real device has nothing to do with it.
    virtual void notePreview(const QString &) {}

    // The name the next job goes by: the queue's title, a PDF's suggested name.
    void setJobName(const QString &name) { m_jobName = name; }
    QString jobName() const { return m_jobName; }

private:
    QString m_jobName;
};
