#pragma once

// A PDF read back as a reader's tools read it (poppler-utils): its text laid
// out as on the page, its first page as a picture, and whatever poppler
// complained of on the way.

#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

struct PdfReadBack {
    QString text;     // pdftotext -layout
    QString errors;   // poppler's standard error; empty for a sound file
    bool ran = false;
};

inline PdfReadBack pdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    PdfReadBack out;
    out.ran = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    out.text = QString::fromUtf8(p.readAllStandardOutput());
    out.errors = QString::fromUtf8(p.readAllStandardError());
    return out;
}

// Page `page` at `dpi` dots per inch; a null image when poppler fails or complains.
inline QImage pdfPage(const QString &path, int page = 1, int dpi = 96)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-singlefile"), path, stem});
    if (!p.waitForFinished(60000) || p.exitCode() != 0 || !p.readAllStandardError().isEmpty())
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

// The lines of a cell or caption as they reach paper, blanks around them gone.
inline QStringList printedLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QStringLiteral("\r\n")))
        if (!line.trimmed().isEmpty())
            lines.append(line.simplified());
    return lines;
}

// Texts of `wanted` that `layout` lacks; blanks inside a text may widen on paper.
inline QStringList missingFrom(const QString &layout, const QStringList &wanted)
{
    const QString flat = layout.simplified();
    QStringList missing;
    for (const QString &w : wanted)
        if (!flat.contains(w.simplified()))
            missing.append(w);
    return missing;
}
