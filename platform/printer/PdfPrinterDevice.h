#pragma once

#include "platform/printer/QtPrinterDevice.h"

#include <QMarginsF>

// Printing into a PDF file through the same QPrinter path as the system's
// printers. Its list holds one printer, "Print to PDF". A job is written
// beside its file and renamed over it when it ends, so that a failed or
// discarded job leaves no partial file and an older file whole.
class PdfPrinterDevice : public QtPrinterDevice {
public:
    // Every job writes filePath; an empty path asks for the file at each
    // job's first output (a save dialog; Cancel raises 32755 and the job
    // never starts). margins: the unprintable border in twips (none by default).
    explicit PdfPrinterDevice(QString filePath = QString(), PageSetup defaults = {QPageSize(QPageSize::Letter), 1},
                              QMarginsF margins = {});

    QString filePath() const { return m_filePath; }
    // The file the last job was written to.
    QString lastFile() const { return m_lastFile; }

    // A job name as a file name: only characters safe in one, ".pdf" added.
    static QString suggestedFileName(const QString &jobName);

    QList<PrinterInfo> printers() const override;
    int defaultPrinter() const override { return 0; }
    PageSetup defaultSetup(int printer) const override;
    bool acceptsPaper(int printer, const QPageSize &paper) const override;

    void beginJob(int printer, int copies, const PageSetup &firstPage) override;
    void endJob() override;

protected:
    std::unique_ptr<QPrinter> makePrinter(int printer) const override;
    void jobAborted() override;

private:
    QString askForFile() const;

    QString m_filePath;
    PageSetup m_defaults;
    QMarginsF m_margins;
    QString m_target;     // the open job's file
    QString m_partial;    // where it is written until it ends
    QString m_lastFile;
};
