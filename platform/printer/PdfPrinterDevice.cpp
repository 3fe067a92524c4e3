#include "platform/printer/PdfPrinterDevice.h"

#include "platform/files/RegularFile.h"
#include "platform/files/savefile.h"
#include "platform/printer/PrintModule.h"
#include "platform/runtime/AppError.h"
#include "platform/system/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The folder of the last PDF written in this run.
QString &lastFolder()
{
    static QString folder;
    return folder;
}

// Qt's PDF writer does not say when the disk filled under it, so the file
// is read back: on the disk, with its ending, and every object where the
// cross-reference table places it (a lost write moves or cuts them).
bool isWholePdf(const QString &path, QString *reason)
{
    QFile f(path);
    if (!RegularFile::open(f, QIODevice::ReadOnly) || ::fsync(int(f.handle())) != 0) {
        *reason = qt_error_string(errno);
        return false;
    }
    *reason = qt_error_string(ENOSPC);
    const QByteArray pdf = f.readAll();
    static const QRegularExpression tail(QStringLiteral("startxref\\n(\\d+) *\\n%%EOF\\s*$"));
    const QRegularExpressionMatch end = tail.match(QString::fromLatin1(pdf.right(40)));
    const qsizetype table = end.hasMatch() ? end.captured(1).toLongLong() : -1;
    if (table < 0 || table >= pdf.size() || !pdf.mid(table).startsWith("xref\n0 "))
        return false;
    const qsizetype first = pdf.indexOf('\n', table + 5) + 1;
    const int count = pdf.mid(table + 7, first - table - 8).toInt();
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = pdf.mid(first + 20 * qsizetype(i), 20);
        const qsizetype at = entry.left(10).toLongLong();
        if (entry.size() < 20 || (entry.at(17) == 'n' && !pdf.mid(at).startsWith(QByteArray::number(i) + " 0 obj")))
            return false;
    }
    return count > 0;
}

// Named as a failed save names its file.
[[noreturn]] void cannotWrite(const QString &target, const QString &reason)
{
    Raise(PrinterErr::DeviceFailed, QDir::toNativeSeparators(target) + QStringLiteral(" could not be written: ") + reason);
}

} // namespace

PdfPrinterDevice::PdfPrinterDevice(QString filePath, PageSetup defaults, QMarginsF margins)
    : QtPrinterDevice(NoQueues{}), m_filePath(std::move(filePath)), m_defaults(std::move(defaults)),
      m_margins(margins)
{
}

QString PdfPrinterDevice::suggestedFileName(const QString &jobName)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9 ._()&,'+-]"));
    QString name = jobName;
    name.replace(unsafe, QString());
    name = name.simplified();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // A document's own extension ("Smith Roof.rtf") gives way to ".pdf".
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z]{1,4}$"));
    name.remove(extension);
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Document");
    return name.left(120) + QStringLiteral(".pdf");
}

QList<PrinterInfo> PdfPrinterDevice::printers() const
{
    return {{QStringLiteral("Print to PDF"), QStringLiteral("PDF"), m_filePath}};
}

PageSetup PdfPrinterDevice::defaultSetup(int) const { return m_defaults; }

bool PdfPrinterDevice::acceptsPaper(int, const QPageSize &paper) const { return paper.isValid(); }

QString PdfPrinterDevice::askForFile() const
{
    QString folder = lastFolder();
    if (folder.isEmpty())
        folder = PrintModule::pdfStartFolder();
    if (folder.isEmpty())
        folder = QDir::homePath();
    Dialogs::FileRequest request;
    request.save = true;
    request.title = QStringLiteral("Print to PDF");
    request.initDir = folder;
    request.fileName = suggestedFileName(jobName());
    request.filter = QStringLiteral("PDF Files (*.pdf)|*.pdf");
    request.defaultExt = QStringLiteral("pdf");
    const std::optional<Dialogs::FileAnswer> answer = Dialogs::getFile(request);
    if (!answer || answer->path.isEmpty())
        Dialogs::raiseCancel();
    QString path = answer->path;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    return path;
}

void PdfPrinterDevice::beginJob(int printer, int copies, const PageSetup &firstPage)
{
    m_target = m_filePath.isEmpty() ? askForFile() : m_filePath;
    // A pipe, socket or device of that name, or a link that may not be
    // followed, is refused before a page is made (a folder refuses the write
    // at the end).
    const RegularFile::WriteTarget where = RegularFile::writeTarget(m_target);
    if (!where.reason.isEmpty() && where.kind != RegularFile::Kind::Folder)
        cannotWrite(m_target, where.reason);
    // Made in the folder of the file it replaces, where a link leads.
    const QFileInfo target(where.reason.isEmpty() ? where.path : m_target);
    m_partial = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(12) + QStringLiteral(".part");
    // Qt's PDF writer only says that it could not start; the system says why.
    const int fd = ::open(QFile::encodeName(m_partial).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        cannotWrite(m_target, qt_error_string(errno));
    ::close(fd);
    try {
        QtPrinterDevice::beginJob(printer, copies, firstPage);
    } catch (...) {
        QFile::remove(m_partial);
        throw;
    }
}

void PdfPrinterDevice::endJob()
{
    try {
        QtPrinterDevice::endJob();
    } catch (...) {
        QFile::remove(m_partial);
        throw;
    }
    QString reason;
    if (!isWholePdf(m_partial, &reason)) {
        QFile::remove(m_partial);
        cannotWrite(m_target, reason);
    }
    // Put in place as every save is: beside the file it replaces, which is
    // where a link at the name ends (the link stays), renamed over it.
    savefile::Failure failure;
    const bool written = savefile::copyWhole(m_target, m_partial, failure);
    QFile::remove(m_partial);
    if (!written)
        cannotWrite(m_target, failure.reason);
    m_lastFile = m_target;
    if (m_filePath.isEmpty())
        lastFolder() = QFileInfo(m_target).absolutePath();
}

std::unique_ptr<QPrinter> PdfPrinterDevice::makePrinter(int) const
{
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    p->setOutputFormat(QPrinter::PdfFormat);
    if (!m_partial.isEmpty())
        p->setOutputFileName(m_partial);
    p->setFullPage(false);
    p->setPageMargins(m_margins / 20.0, QPageLayout::Point);
    return p;
}

void PdfPrinterDevice::jobAborted() { QFile::remove(m_partial); }
