#pragma once

#include "platform/printer/PrinterDevice.h"

#include <QPainter>
#include <QPrinterInfo>
#include <memory>

class QPrinter;

// The system's printers (CUPS) through QPrinter: a fresh QPrinter for each
// job, at high resolution and not full page, so that the painter's origin is
// the printable corner. The painter works in twips.
class QtPrinterDevice : public PrinterDevice {
public:
    QtPrinterDevice();
    ~QtPrinterDevice() override;

    QList<PrinterInfo> printers() const override;
    int defaultPrinter() const override;
    PageSetup defaultSetup(int printer) const override;
    bool acceptsPaper(int printer, const QPageSize &paper) const override;
    PageGeometry geometry(int printer, const PageSetup &setup) const override;

    double textWidth(const PrinterFont &font, const QString &text) const override;
    double lineHeight(const PrinterFont &font) const override;
    double averageCharWidth(const PrinterFont &font) const override;

    void beginJob(int printer, int copies, const PageSetup &firstPage) override;
    void newPage(const PageSetup &setup) override;
    void endJob() override;
    void abortJob() override;

    void drawText(const QPointF &topLeft, const PrinterFont &font, const QColor &color,
                  const QString &text) override;
    void drawLine(const QPointF &from, const QPointF &to, const QColor &color) override;
    void drawBox(const QRectF &box, const QColor &color, bool filled) override;
    void drawPicture(const QRectF &target, const QImage &image, const QRectF &source) override;
    void drawWith(const QString &note, const PageDrawing &draw) override;

protected:
    // A device of no system queue (a file printer lists its own).
    struct NoQueues {};
    explicit QtPrinterDevice(NoQueues) {}
    // A printer for the list entry, not yet set to a page.
    virtual std::unique_ptr<QPrinter> makePrinter(int printer) const;
    virtual void jobAborted() {}
    static void applySetup(QPrinter &printer, const PageSetup &setup);

private:
    void preparePage();
    QRectF printableTwips() const;

    QList<QPrinterInfo> m_infos;   // the system's order, kept for the run
    std::unique_ptr<QPrinter> m_job;
    QPainter m_painter;
};
