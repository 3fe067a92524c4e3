#pragma once

#include "platform/printer/PrinterDevice.h"

#include <memory>

// Several printing systems as one printer list, in the order given: the
// system's queues, then "Print to PDF". The default is the first part's
// default, else the list's first printer.
class JoinedPrinterDevice : public PrinterDevice {
public:
    explicit JoinedPrinterDevice(QList<std::shared_ptr<PrinterDevice>> parts);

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
    void notePreview(const QString &event) override;

private:
    // The part holding a list entry, and the entry's index in it.
    std::pair<PrinterDevice *, int> locate(int printer) const;
    PrinterDevice &job() const;

    QList<std::shared_ptr<PrinterDevice>> m_parts;
    PrinterDevice *m_job = nullptr;    // the part of the open job
    PrinterDevice *m_last = nullptr;   // the part measured and previewed on
};
