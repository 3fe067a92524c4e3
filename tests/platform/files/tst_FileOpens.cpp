// Every file the program opens is opened by RegularFile's opener, which
// never waits on a pipe and names a special file to the user once, and every
// file it replaces goes through its one writer. A plain open anywhere else
// in the program's sources, the capture library's or Wirebox's is listed
// here with its file and line: a QFile opened by itself, a system open,
// openat or creat that may block, however its flags are written, fopen,
// popen, a stream, a copy or a rename, a picture, icon, movie, font,
// document, library or settings file that Qt opens or writes by its name,
// a process's output sent to a file, a module loaded by name. A call is
// found by what it is, whatever its argument is called. The few that open
// no named file, or only a new one, are listed below with the reason.
#include "support/AppMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class tst_FileOpens : public QObject {
    Q_OBJECT
private slots:
    void plainOpenIsFound_data();
    void plainOpenIsFound();
    void noPlainOpenInTheProgram();
};

namespace {

// Opens that may stand outside the opener, each in its file.
struct Allowed {
    const char *file;
    const char *code;
    const char *why;
};
const Allowed kAllowed[] = {
    {"platform/files/savefile.cpp", "file.open() && file.", "a new temporary file beside the one saved"},
    {"platform/files/savefile.cpp", "bool written = file.open();", "the same, written a piece at a time"},
    {"options/UpdateManifest.cpp", "m_file->open()", "a new temporary file"},
    {"options/frmDownLoad_download.cpp", "probe.open()", "a new temporary file"},
    {"options/frmDownLoad_download.cpp", "mReceiver->open(&reason)", "the download's new temporary file"},
    {"app/basNewFileName.cpp", "f.open()", "a new temporary file"},
    {"platform/richtext/RtfPicture.cpp", "buf.open(QIODevice::WriteOnly)", "a buffer in memory"},
    {"mail/HtmlEditor.cpp", "buffer.open(QIODevice::WriteOnly)", "a buffer in memory"},
    {"ui/basPicPrev.cpp", "buffer.open(QIODevice::ReadOnly)", "a buffer in memory"},
    {"estimate/JobFileLostLengths.cpp", "read.open(QIODevice::ReadOnly)", "a buffer in memory: the job as read once"},
    {"capture/Grabpane.cpp", "picture.open(QIODevice::WriteOnly)", "a buffer in memory"},
    {"capture/Grabpane.cpp", "!file.open() || !file.write(bytes)",
     "the program's one writer: a new copy beside the picture, after the check of every open"},
    {"costing/PriceListSections.cpp", "names.save(newName,",
     "a price list's names, written to its settings file by the program's one writer"},
    {"platform/printer/PdfPrinterDevice.cpp", "p->setOutputFileName(m_partial)",
     "the PDF's hidden partial copy, made anew with O_EXCL just before"},
    {"costing/frmNewPricePerSq_editors.cpp", "open(e.box, g)", "an editor opened over a grid cell: no file"},
    {"platform/controls/DesignFonts.cpp", "QFontDatabase::addApplicationFont(",
     "a font the system's packages installed, at a fixed path under /usr/share"},
    {"platform/controls/DeferredIconEngine.cpp", "icon().addFile(fileName, size, mode, state)",
     "passes on an icon's addFile: the call that names the file is checked where it is written"},
    {"platform/files/ReplacementFile.cpp", "::rename(m_temp.constData()",
     "the program's one writer: its own new copy over the file, after the check of every write"},
    {"platform/files/drivecopy.cpp", "::renameat(dir, temp.constData()",
     "the drive's one writer: its own new copy over a name checked to hold a file or nothing"},
    {"options/UpdateManifest.cpp", "::rename(from.constData(), to.constData())",
     "the checked download over the program file, which it replaces whole"},
    {"platform/system/ModuleFile.cpp", "::dlopen(",
     "the program's own modules, Wirebox's network part and the components, from the sealed copy of "
     "the file whose bytes were checked"},
    {"platform/system/components.cpp", "QPluginLoader(dir.filePath(file)).metaData()",
     "the metadata of the program's own components, read to pick one; what runs is the checked copy"},
    {"documents/LibraryFile.cpp", "box->setFileName(path)",
     "names the file a rich-text box saves to, through the program's one writer; it opens nothing"},
    {"app/frmSplash.cpp", "QPixmap pm(size)", "a picture of a size"},
    {"costing/frmNewPricePerSq_layout.cpp", "QPixmap banner(size.", "a picture of a size"},
    {"costing/frmNewPricePerSq_layout.cpp", "QPixmap picture(size)", "a picture of a size"},
    {"platform/controls/ClikpadButton.cpp", "QIcon(picture)", "an icon of a picture in memory"},
    {"editor/ThemeIcons.cpp", "return QIcon(own)", "a picture in the program's resources (\":/editor/\")"},
};

// The opener itself, and what is not the program: its tests, the fuzzing
// harness and the picture packer the build runs on its own files.
const QStringList kNotScanned{"platform/files/RegularFile.cpp", "tests/", "fuzz/", "resources/picturepack/"};

// The arguments of the call whose "(" is at open, as written.
QStringList arguments(const QString &text, qsizetype open)
{
    QStringList out;
    int depth = 0;
    qsizetype from = open + 1;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('[')) {
            ++depth;
        } else if ((c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) && depth-- == 0) {
            out << text.mid(from, i - from).trimmed();
            break;
        } else if (c == QLatin1Char(',') && depth == 0) {
            out << text.mid(from, i - from).trimmed();
            from = i + 1;
        }
    }
    if (out.size() == 1 && out.first().isEmpty())
        out.clear();
    return out;
}

QString firstArgument(const QString &text, qsizetype open)
{
    const QStringList all = arguments(text, open);
    return all.isEmpty() ? QString() : all.first();
}

// Whether the argument of a load or a save is a file's name: anything but
// a device given by its address (&buffer), nothing, or a resource of the
// program (":/..."). An object's name tells nothing of what it loads.
bool loadsByName(const QString &argument)
{
    static const QRegularExpression resource(QStringLiteral("^(QStringLiteral\\(|QLatin1String\\(|QString\\()?\":/"));
    static const QRegularExpression notAName(QStringLiteral("^(&|std::memory_order|QString\\(\\)$|\\{\\}$|\"\"$)"));
    return !argument.isEmpty() && !argument.contains(resource) && !argument.contains(notAName);
}

// Whether text is a sum at its own level, outside the calls within it.
bool joined(const QString &text)
{
    int depth = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']'))
            --depth;
        else if (c == QLatin1Char('+') && depth == 0)
            return true;
    }
    return false;
}

// Whether the argument an object is made from is a file's name: a text
// that is no resource of the program (":/..."), or a text built by an
// expression (joined with "+", formatted with arg(), or given by a call
// that makes a path or a name).
bool namesAFile(const QString &argument)
{
    static const QRegularExpression resource(QStringLiteral("^(QStringLiteral\\(|QLatin1String\\(|QString\\()?\":/"));
    static const QRegularExpression text(QStringLiteral("^(\"|QStringLiteral\\(|QLatin1String\\(|QString\\(|QString::)"));
    static const QRegularExpression built(QStringLiteral("\\.arg\\s*\\(|\\w*(path|file|name|folder|dir)\\w*\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    // Joined of a text or a path: a sum of sizes is none.
    static const QRegularExpression part(QStringLiteral("\"|path|file|name|folder|dir"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (argument.contains(resource))
        return false;
    return argument.contains(text) || argument.contains(built) || (joined(argument) && argument.contains(part));
}

// Whether the one argument an object is made from may be a file's name,
// whatever it is called: anything but a resource, a device given by its
// address, a number, a size, an engine made for it, or a parameter where the
// line declares a function.
bool mayNameAFile(const QString &argument)
{
    static const QRegularExpression resource(QStringLiteral("^(QStringLiteral\\(|QLatin1String\\(|QString\\()?\":/"));
    // One resource or another, chosen.
    static const QRegularExpression choice(QStringLiteral("^[\\w.>!-]+\\s*\\?\\s*(.+?)\\s+:\\s+(.+)$"));
    if (const QRegularExpressionMatch m = choice.match(argument); m.hasMatch())
        return !m.captured(1).contains(resource) || !m.captured(2).contains(resource);
    static const QRegularExpression builtIn(QStringLiteral(
        "^(const\\s+)?(bool|char|short|int|long|unsigned|float|double|qreal|q?u?int\\d+)\\b"));
    static const QRegularExpression notAName(QStringLiteral(
        "^(&|\\d|-|new\\s|QSize\\(|Qt::|std::(max|min|clamp)\\()"));
    static const QRegularExpression parameter(QStringLiteral("^(const\\s+)?[\\w:<>()]+\\s*[&*]*\\s+[&*]*\\w+(\\s*=.*)?$"));
    return !argument.contains(notAName) && !argument.contains(parameter) && !argument.contains(builtIn)
           && loadsByName(argument);
}

// A picture, movie, document or settings file that Qt opens or writes by
// its name: made from it, loaded from it, saved to it or named for it.
bool qtOpensByName(const QString &line)
{
    static const QRegularExpression made(QStringLiteral(
        "(?<!cast<)\\b(QImage|QPixmap|QBitmap|QIcon|QPicture|QSettings|QImageReader|QImageWriter|QMovie|QPdfWriter|"
        "QTextDocumentWriter|QSaveFile|QSvgRenderer|QLibrary|QPluginLoader)\\b(\\s+\\w+|\\s*>)?\\s*[({]"));
    // Loaded or saved by an object, named for a reader or writer, or handed
    // to Qt to open when it likes.
    static const QRegularExpression loaded(QStringLiteral(
        "(\\.|->)\\s*(load|save|addFile|setOutputFileName|setFileName)\\s*\\(|\\baddApplicationFont\\s*\\("));
    // The second argument of a picture read by name is its format.
    static const QRegularExpression format(QStringLiteral("^(\"|nullptr$|QByteArray)"));
    for (auto it = made.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QStringList args = arguments(line, m.capturedEnd() - 1);
        if (args.isEmpty())
            continue;
        // Any settings file given a name or a path is one Qt opens.
        if (m.captured(1) == QLatin1String("QSettings") || namesAFile(args.first()))
            return true;
        if (args.size() == 1 ? mayNameAFile(args.first()) : args[1].contains(format) && mayNameAFile(args.first()))
            return true;
    }
    for (auto it = loaded.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (loadsByName(firstArgument(line, m.capturedEnd() - 1)))
            return true;
    }
    return false;
}

// A file copied or renamed by its name, whoever does it: the copy opens its
// source plainly, the rename replaces whatever stands at the new name.
QString copiedOrRenamed(const QString &line)
{
    static const QRegularExpression copy(QStringLiteral(
        "\\bQFile::copy\\s*\\(|\\bcopy_file\\s*\\(|\\b(std::)?filesystem::copy\\s*\\("));
    static const QRegularExpression memberCopy(QStringLiteral("(\\.|->)\\s*copy\\s*\\("));
    static const QRegularExpression rename(QStringLiteral("(?<!\\w)(rename|renameat2?)\\s*\\("));
    static const QRegularExpression declared(QStringLiteral("\\b(?!return\\b)\\w+[*&>]*\\s+[*&]*(rename|renameat2?)\\s*\\("));
    if (line.contains(copy))
        return QStringLiteral("a copy that opens its source");
    // A file's copy to a new name; a picture's copy of a part is none.
    for (auto it = memberCopy.globalMatch(line); it.hasNext();) {
        const QStringList args = arguments(line, it.next().capturedEnd() - 1);
        if (args.size() == 1 && !args.first().startsWith(QLatin1String("QRect")))
            return QStringLiteral("a copy that opens its source");
    }
    if (line.contains(rename) && !line.contains(declared))
        return QStringLiteral("a rename over whatever stands at the name");
    return QString();
}

// A process, library or resource file opened by its name.
QString openedByName(const QString &line)
{
    static const QRegularExpression pipe(QStringLiteral("(?<![\\w.>])(::)?popen\\s*\\("));
    static const QRegularExpression output(QStringLiteral("(\\.|->)\\s*setStandard(Output|Input|Error)File\\s*\\("));
    static const QRegularExpression resource(QStringLiteral("\\bregisterResource\\s*\\("));
    static const QRegularExpression library(QStringLiteral("(?<![\\w.>])(::)?dl(m)?open\\s*\\("));
    if (line.contains(pipe))
        return QStringLiteral("a command run through a pipe");
    if (line.contains(output))
        return QStringLiteral("a process's stream sent to a file");
    if (line.contains(resource))
        return QStringLiteral("a resource file opened by its name");
    if (line.contains(library))
        return QStringLiteral("a library loaded by its name");
    return QString();
}

bool takesTwo(const QString &text, qsizetype open);

// A file read, cut or locked by its name through a call that takes the name:
// a picture's kind asked of its file, a length set by name, a lock file.
QString touchedByName(const QString &line)
{
    static const QRegularExpression format(QStringLiteral("\\bQImageReader::imageFormat\\s*\\("));
    static const QRegularExpression truncate(QStringLiteral("(?<![\\w.>])(::)?truncate(64)?\\s*\\("));
    static const QRegularExpression resize(QStringLiteral("\\bQFile::resize\\s*\\("));
    static const QRegularExpression lock(QStringLiteral("\\bQLockFile\\b(\\s+\\w+|\\s*>)?\\s*[({]"));
    for (auto it = format.globalMatch(line); it.hasNext();)
        if (loadsByName(firstArgument(line, it.next().capturedEnd() - 1)))
            return QStringLiteral("a picture's kind read from a file by its name");
    for (auto it = truncate.globalMatch(line); it.hasNext();)
        if (takesTwo(line, it.next().capturedEnd() - 1))
            return QStringLiteral("a file cut by its name");
    if (line.contains(resize))
        return QStringLiteral("a file cut by its name");
    for (auto it = lock.globalMatch(line); it.hasNext();)
        if (!arguments(line, it.next().capturedEnd() - 1).isEmpty())
            return QStringLiteral("a lock file opened by its name");
    return QString();
}

// Whether the call whose "(" is at open has a second argument.
bool takesTwo(const QString &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) && depth-- == 0)
            return false;
        else if (c == QLatin1Char(',') && depth == 0)
            return true;
    }
    return false;
}

// The system's open called by its bare name with a name and flags, written
// in any way (flags in a variable too). A declaration of a function of that
// name, whose name follows its type, is none.
bool bareSystemOpen(const QString &line)
{
    static const QRegularExpression call(QStringLiteral("(?<![\\w.>:])(open|openat|open64|creat)\\s*\\("));
    static const QRegularExpression typed(QStringLiteral("[\\w*&>]$"));
    for (auto it = call.globalMatch(line); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString before = line.left(m.capturedStart()).trimmed();
        if (before.contains(typed) && !before.endsWith(QLatin1String("return")))
            continue;
        if (takesTwo(line, m.capturedEnd() - 1))
            return true;
    }
    return false;
}

// Why the line opens a file plainly; empty when it does not.
QString plainOpen(QString line)
{
    const qsizetype comment = line.indexOf(QLatin1String("//"));
    if (comment >= 0)
        line.truncate(comment);
    if (line.trimmed().startsWith(QLatin1Char('*')))
        return QString();
    static const QRegularExpression opener(QStringLiteral("RegularFile::open\\w*\\s*\\("));
    line.remove(opener);
    static const QRegularExpression member(QStringLiteral("(\\.|->)\\s*open\\s*\\("));
    // The system's open, qualified or given an access mode.
    static const QRegularExpression system(QStringLiteral(
        "(?<![\\w.>:])::(open|openat|open64|creat)\\s*\\(|(?<![\\w.>:])open(at)?\\s*\\(.*O_(RDONLY|WRONLY|RDWR)"));
    // A folder, a new file or a non-blocking open cannot wait on a pipe.
    static const QRegularExpression neverWaits(QStringLiteral("O_DIRECTORY|O_TMPFILE|O_EXCL|O_NONBLOCK|O_PATH"));
    static const QRegularExpression cOpen(QStringLiteral("\\b(fopen|freopen|fdopen)\\s*\\("));
    static const QRegularExpression stream(QStringLiteral("\\b(std::)?[io]?fstream\\b"));
    static const QRegularExpression reader(QStringLiteral("\\bQImageReader\\s*\\w*\\s*\\(\\s*[^&)\\s]"));
    static const QRegularExpression load(QStringLiteral("\\.load\\(\\s*[A-Za-z_]\\w*\\s*\\)"));
    if (line.contains(member))
        return QStringLiteral("a file opened by itself");
    if ((line.contains(system) || bareSystemOpen(line)) && !line.contains(neverWaits))
        return QStringLiteral("a system open that may wait");
    if (line.contains(cOpen))
        return QStringLiteral("a C open");
    if (line.contains(stream))
        return QStringLiteral("a file stream");
    if (const QString why = copiedOrRenamed(line); !why.isEmpty())
        return why;
    if (const QString why = openedByName(line); !why.isEmpty())
        return why;
    if (const QString why = touchedByName(line); !why.isEmpty())
        return why;
    if (line.contains(reader))
        return QStringLiteral("a picture reader given a name");
    if (line.contains(load))
        return QStringLiteral("a picture loaded by name");
    if (qtOpensByName(line))
        return QStringLiteral("a file Qt opens by its name");
    return QString();
}

// The line with its comment gone and, while a call on it is still open,
// the lines that continue it: a call's flags often stand on the next line.
QString statementAt(const QStringList &lines, qsizetype at)
{
    auto code = [&](qsizetype i) {
        const qsizetype comment = lines[i].indexOf(QLatin1String("//"));
        return comment < 0 ? lines[i] : lines[i].left(comment);
    };
    QString statement = code(at);
    for (qsizetype next = at + 1; next < lines.size() && next <= at + 5
                                  && statement.count(QLatin1Char('(')) > statement.count(QLatin1Char(')'));
         ++next)
        statement += QLatin1Char(' ') + code(next).trimmed();
    return statement;
}

bool allowed(const QString &file, const QString &line)
{
    for (const Allowed &a : kAllowed)
        if (file == QLatin1String(a.file) && line.contains(QLatin1String(a.code)))
            return true;
    return false;
}

} // namespace

void tst_FileOpens::plainOpenIsFound_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("plain");
    QTest::newRow("QFile") << "    if (!f.open(QIODevice::ReadOnly))" << true;
    QTest::newRow("QFile through a pointer") << "if (!m_file->open(QIODevice::ReadOnly)) {" << true;
    QTest::newRow("system") << "const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);" << true;
    QTest::newRow("system, unqualified") << "int fd = open(name, O_RDONLY);" << true;
    QTest::newRow("fopen") << "FILE *f = fopen(name, \"rb\");" << true;
    QTest::newRow("stream") << "std::ifstream in(path.toStdString());" << true;
    QTest::newRow("copy") << "QFile::copy(from, to);" << true;
    QTest::newRow("picture reader") << "QImageReader reader(path);" << true;
    QTest::newRow("picture loaded") << "        picture.load(path);" << true;
    QTest::newRow("openat") << "const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC);" << true;
    QTest::newRow("openat, its flags on the next line")
        << "const int fd = ::openat(dir, name,\n                 O_RDONLY | O_DIRECTORY | O_CLOEXEC);" << false;
    QTest::newRow("openat of a new file") << "fd = ::openat(dir, n, O_WRONLY | O_CREAT | O_EXCL, mode);" << false;
    QTest::newRow("picture made from a file") << "QCOMPARE(QImage(email->mfName).size(), QSize(30, 20));" << true;
    QTest::newRow("picture made from a text") << "const QPixmap logo(QStringLiteral(\"/usr/share/logo.png\"));" << true;
    QTest::newRow("picture made from a path") << "QPixmap shot(info.filePath(), \"BMP\");" << true;
    QTest::newRow("picture saved to a file") << "image.save(fileName, \"BMP\");" << true;
    QTest::newRow("picture written by name") << "QImageWriter writer(path, \"BMP\");" << true;
    QTest::newRow("settings with a path") << "QSettings ini(path, QSettings::IniFormat);" << true;
    QTest::newRow("settings made anew") << "auto *s = new QSettings(QStringLiteral(\"Tegwell\"));" << true;
    QTest::newRow("picture from the resources") << "b->setPicture(QPixmap(QStringLiteral(\":/toolbar/%1.png\").arg(n)));" << false;
    QTest::newRow("picture of a size") << "QImage picture(std::max(width, 1), height, QImage::Format_RGB32);" << false;
    // Whatever a variable is called, a picture made from it may be read from a file.
    QTest::newRow("picture made from a variable") << "QPixmap copy(shown);" << true;
    QTest::newRow("picture of another, copied") << "QPixmap copy = shown;" << false;
    QTest::newRow("picture from memory") << "QImageWriter writer(&picture, \"BMP\");" << false;
    QTest::newRow("painter saved") << "painter.save();" << false;
    QTest::newRow("saved to a name in a variable") << "if (!names.save(newName)) {" << true;
    QTest::newRow("picture saved to a name held elsewhere") << "shot.save(target, \"BMP\");" << true;
    QTest::newRow("picture made from a joined path") << "const QPixmap logo(folder + \"/logo.png\");" << true;
    QTest::newRow("picture made from a path a call builds")
        << "QImage picture(QDir(gMyPath).filePath(QStringLiteral(\"Tmp.bmp\")));" << true;
    QTest::newRow("picture made from a formatted name") << "QPixmap(tmpl.arg(n), \"BMP\")" << true;
    QTest::newRow("icon made from a path") << "button->setIcon(QIcon(path));" << true;
    QTest::newRow("icon given a file") << "icon.addFile(where);" << true;
    QTest::newRow("font added by name") << "QFontDatabase::addApplicationFont(face);" << true;
    QTest::newRow("printed to a file") << "printer.setOutputFileName(target);" << true;
    QTest::newRow("system, unqualified, flags in a variable") << "const int fd = open(name, flags);" << true;
    QTest::newRow("system, unqualified, returned") << "return openat(dir, name, flags | extra);" << true;
    QTest::newRow("system create") << "fd = ::creat(name, 0644);" << true;
    QTest::newRow("a declaration of an open") << "bool open(QFile &file, QIODevice::OpenMode mode);" << false;
    QTest::newRow("icon made from a variable") << "setIcon(QIcon(picture));" << true;
    QTest::newRow("picture of a size made there") << "QPixmap pin(QSize(20, 20));" << false;
    QTest::newRow("picture of numbers") << "QPixmap pin(20, 20);" << false;
    QTest::newRow("picture read with its format") << "QPixmap shot(where, \"BMP\");" << true;
    QTest::newRow("picture of a size and format") << "QImage image(window, QImage::Format_RGB32);" << false;
    QTest::newRow("picture returned by a function declared")
        << "QImage guarded(const std::function<QImage()> &capture);" << false;
    QTest::newRow("picture returned by a function declared, its parameter unnamed") << "QImage GetData(int)" << false;
    QTest::newRow("picture of one resource or another")
        << "return QPixmap(up ? QStringLiteral(\":/bitmap/111\") : QStringLiteral(\":/bitmap/112\"));" << false;
    QTest::newRow("picture of a resource or a file")
        << "return QPixmap(up ? QStringLiteral(\":/bitmap/111\") : where);" << true;
    QTest::newRow("icon made by an engine") << "return QIcon(new DeferredIconEngine(base));" << false;
    QTest::newRow("reader named") << "reader.setFileName(where);" << true;
    QTest::newRow("writer named through a pointer") << "m_writer->setFileName(target);" << true;
    QTest::newRow("name cleared") << "dialog.setFileName(QString());" << false;
    QTest::newRow("document writer") << "QTextDocumentWriter out(where, \"odf\");" << true;
    QTest::newRow("PDF writer") << "auto *pdf = new QPdfWriter(target);" << true;
    QTest::newRow("PDF writer on a device") << "QPdfWriter pdf(&buffer);" << false;
    QTest::newRow("movie") << "QMovie spinner(where);" << true;
    QTest::newRow("library by name") << "QLibrary lib(where);" << true;
    QTest::newRow("library made shared") << "lib = std::make_shared<QLibrary>(folder + name);" << true;
    QTest::newRow("picture made unique") << "auto shot = std::make_unique<QImage>(where);" << true;
    QTest::newRow("picture cast from a value") << "insertImage(qvariant_cast<QImage>(d->imageData()));" << false;
    QTest::newRow("plugin by name") << "QPluginLoader loader(entry);" << true;
    QTest::newRow("member copy") << "if (!source.copy(backup))" << true;
    QTest::newRow("member copy through a pointer") << "m_file->copy(to);" << true;
    QTest::newRow("picture's copy") << "const QImage beneath = image.copy();" << false;
    QTest::newRow("picture's copy of a part") << "return out.copy(QRect(QPoint(0, 0), end));" << false;
    QTest::newRow("picture's copy of a square") << "keyed.copy(size * (n - 1), 0, size, size)" << false;
    QTest::newRow("standard library copy") << "std::filesystem::copy_file(from, to, options);" << true;
    QTest::newRow("standard library copy, short") << "fs::copy_file(from, to);" << true;
    QTest::newRow("standard library rename") << "std::filesystem::rename(from, to);" << true;
    QTest::newRow("C rename") << "if (std::rename(from, to) != 0)" << true;
    QTest::newRow("system rename") << "::rename(temp.constData(), to.constData());" << true;
    QTest::newRow("system rename in a folder") << "renameat(dir, temp, dir, name)" << true;
    QTest::newRow("file renamed") << "QFile::rename(path, backup);" << true;
    QTest::newRow("file renamed by itself") << "f.rename(newName);" << true;
    QTest::newRow("a rename declared") << "bool rename(const QString &from, const QString &to);" << false;
    QTest::newRow("the disk copy's range") << "::copy_file_range(fd, &at, m_fd, nullptr, n, 0);" << false;
    QTest::newRow("pipe") << "FILE *out = popen(command, \"r\");" << true;
    QTest::newRow("pipe, qualified") << "FILE *out = ::popen(command, \"r\");" << true;
    QTest::newRow("process output to a file") << "process.setStandardOutputFile(log);" << true;
    QTest::newRow("process input from a file") << "p->setStandardInputFile(where);" << true;
    QTest::newRow("resource file") << "QResource::registerResource(packed);" << true;
    QTest::newRow("library loaded") << "void *part = ::dlopen(kPart, RTLD_NOW);" << true;
    QTest::newRow("library loaded, unqualified") << "handle = dlopen(name, RTLD_LAZY);" << true;
    QTest::newRow("picture of a sum of sizes")
        << "QImage out(size.width() + yearWidth * kStoredYears, size.height(), QImage::Format_ARGB32);" << false;
    QTest::newRow("icon declared") << "QIcon icon(const QStringList &names);" << false;
    QTest::newRow("picture saved to a device") << "image.save(&buf, \"PNG\");" << false;
    QTest::newRow("a number loaded") << "return substituted.load(std::memory_order_relaxed);" << false;
    QTest::newRow("the opener") << "if (!RegularFile::open(f, QIODevice::ReadOnly))" << false;
    QTest::newRow("the opener raising") << "if (!RegularFile::openOrRaise(file, QIODevice::ReadOnly))" << false;
    QTest::newRow("the descriptor opener") << "int fd = RegularFile::openDescriptor(path, O_WRONLY);" << false;
    QTest::newRow("a folder") << "Fd dir(::open(above.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));" << false;
    QTest::newRow("a new file") << "fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);" << false;
    QTest::newRow("picture reader of a device") << "QImageReader reader(&file);" << false;
    QTest::newRow("picture loaded from a device") << "picture.load(&file, nullptr);" << false;
    QTest::newRow("a comment") << "    // file.open(mode) for its name" << false;
    QTest::newRow("a definition") << "bool Receiver::open(QString *reason)" << false;
    QTest::newRow("a function of that name") << "if (open().contains(key))" << false;
    QTest::newRow("picture's kind by name") << "const QByteArray kind = QImageReader::imageFormat(path);" << true;
    QTest::newRow("picture's kind of a device") << "QImageReader::imageFormat(&buffer)" << false;
    QTest::newRow("file cut by name") << "if (::truncate(name.constData(), size) != 0)" << true;
    QTest::newRow("file cut by name, unqualified") << "truncate(path, 0);" << true;
    QTest::newRow("a text cut") << "line.truncate(comment);" << false;
    QTest::newRow("file resized by name") << "QFile::resize(path, size);" << true;
    QTest::newRow("an open file resized") << "file.resize(size);" << false;
    QTest::newRow("lock file") << "QLockFile lock(path + \".lock\");" << true;
    QTest::newRow("lock file made anew") << "auto lock = std::make_unique<QLockFile>(where);" << true;
}

// The check finds what it is for, and passes the opener's own calls.
void tst_FileOpens::plainOpenIsFound()
{
    QFETCH(QString, line);
    QFETCH(bool, plain);
    const QStringList lines = line.split(QLatin1Char('\n'));
    QCOMPARE(!plainOpen(statementAt(lines, 0)).isEmpty(), plain);
}

void tst_FileOpens::noPlainOpenInTheProgram()
{
    const QString root = QStringLiteral(TEGWELL_SOURCE_DIR);
    QStringList found;
    int scanned = 0;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.h.in")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString file = path.mid(root.size() + 1);
        // A build folder inside the sources holds generated code.
        if (file.startsWith(QLatin1Char('.')) || file.startsWith(QLatin1String("build")))
            continue;
        if (std::any_of(kNotScanned.begin(), kNotScanned.end(), [&](const QString &n) { return file.startsWith(n); }))
            continue;
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        ++scanned;
        const QStringList lines = QString::fromUtf8(source.readAll()).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QString why = plainOpen(statementAt(lines, i));
            if (!why.isEmpty() && !allowed(file, statementAt(lines, i)))
                found << QStringLiteral("%1:%2: %3: %4").arg(file).arg(i + 1).arg(why, lines[i].trimmed());
        }
    }
    QVERIFY2(scanned > 100, qPrintable(root));
    // Each on a line of its own: a failure message is cut after about a
    // thousand characters.
    for (const QString &f : std::as_const(found))
        qWarning().noquote() << f;
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("%1 plain opens, each named above: open through "
                                                        "RegularFile::open or openDescriptor")
                                             .arg(found.size())));
}

TEGWELL_TEST_MAIN(tst_FileOpens)
#include "tst_FileOpens.moc"
