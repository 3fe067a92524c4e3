#include "platform/printer/PdfPrinterDevice.h"

#include <QFile>
#include <QPrinter>

PdfPrinterDevice::PdfPrinterDevice(QString filePath, PageSetup defaults, QMarginsF margins)
    : m_filePath(std::move(filePath)), m_defaults(std::move(defaults)), m_margins(margins)
{
}

QList<PrinterInfo> PdfPrinterDevice::printers() const
{
    return {{QStringLiteral("Print to PDF"), QStringLiteral("PDF"), m_filePath}};
}

PageSetup PdfPrinterDevice::defaultSetup(int) const { return m_defaults; }

bool PdfPrinterDevice::acceptsPaper(int, const QPageSize &paper) const { return paper.isValid(); }

std::unique_ptr<QPrinter> PdfPrinterDevice::makePrinter(int) const
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    p->setOutputFileName(m_filePath);
    p->setFullPage(false);
    p->setPageMargins(m_margins / 20.0, QPageLayout::Point);
    return p;
}

void PdfPrinterDevice::jobAborted() { QFile::remove(m_filePath); }
