#pragma once

#include <functional>

#include "platform/printer/PrinterDevice.h"

#include <QStringList>

// A printing system for tests: a configured printer list, and every job kept
// as a plain-text transcript (positions in twips from the printable corner).
// What the preview draws on its pictures stands between the jobs, in order.
class RecordingPrinterDevice : public PrinterDevice {
public:
    struct FakePrinter {
        PrinterInfo info;
        QList<int> acceptedPapers;   // paper codes; empty accepts every known paper
        int defaultPaper = 1;
        int defaultOrientation = 1;
        int dpi = 600;
        QPoint offsetDots = QPoint(120, 120);
    };

    explicit RecordingPrinterDevice(QList<FakePrinter> printers = {}, int defaultIndex = 0);

    // The transcript of every job so far: each ends with END, ABORTED, FAILED
    // (the device could not send it) or, while still open, OPEN.
    QString transcript() const;
    int jobCount() const { return m_ended + (m_open ? 1 : 0); }
    // The n-th device operation (from 1: job start, page, drawing, job end) raises 482.
    void failAtOperation(int n) { m_failAt = n; }
    // Measure with the font engine instead of the fixed widths.
    void setRealMetrics(bool on) { m_realMetrics = on; }
    void clear();
    // Called with each picture as it is drawn, while its window still stands
    // as it was photographed.
    void setPictureObserver(std::function<void(const QImage &)> observer) { m_pictureObserver = std::move(observer); }

    static FakePrinter fake(const QString &name, const QString &driver = QStringLiteral("winspool"),
                            const QString &port = QStringLiteral("USB001"));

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

    // A twips length as the transcript writes it: whole, or up to two decimals.
    static QString num(double v);

private:
    void operation();
    void startPage(const PageSetup &setup);
    void add(const QString &line) { m_current.append(line); }
    void closeJob(const QString &lastLine);

    QList<FakePrinter> m_printers;
    std::function<void(const QImage &)> m_pictureObserver;
    int m_default;
    QStringList m_jobs;        // finished jobs, each a block of lines, and preview lines
    int m_ended = 0;           // jobs among them
    QStringList m_current;     // the open job's lines
    bool m_open = false;
    int m_printer = -1;
    int m_page = 0;
    QSizeF m_pagePrintable;
    PrinterFont m_lastFont;
    bool m_fontWritten = false;
    int m_operations = 0;
    int m_failAt = 0;
    bool m_realMetrics = false;
};
