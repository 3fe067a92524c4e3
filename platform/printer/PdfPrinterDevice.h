#pragma once

#include "platform/printer/QtPrinterDevice.h"

#include <QMarginsF>

// Printing into a PDF file through the same QPrinter path as the system's
// printers. Its list holds one printer; each job writes the file anew.
class PdfPrinterDevice : public QtPrinterDevice {
public:
    // margins: the unprintable border in twips (none by default).
    explicit PdfPrinterDevice(QString filePath, PageSetup defaults = {QPageSize(QPageSize::Letter), 1},
                              QMarginsF margins = {});

    QString filePath() const { return m_filePath; }

    QList<PrinterInfo> printers() const override;
    int defaultPrinter() const override { return 0; }
    PageSetup defaultSetup(int printer) const override;
    bool acceptsPaper(int printer, const QPageSize &paper) const override;

protected:
    std::unique_ptr<QPrinter> makePrinter(int printer) const override;
    void jobAborted() override;

private:
    QString m_filePath;
    PageSetup m_defaults;
    QMarginsF m_margins;
};
