// Every file the program opens is opened by RegularFile's opener, which
// never waits on a pipe and names a special file to the user once. A plain
// open anywhere else in the program's sources or the capture library's (a
// QFile opened by itself, a system open, openat or creat that may block,
// however its flags are written, fopen, a stream, a picture, icon, font or
// settings file that Qt opens by its name, however the name is written) is
// listed here with its file and line. The few that open no named file, or only a
// new one, are listed below with the reason.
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
    {"options/UpdateManifest.cpp", "m_file->open()", "a new temporary file"},
    {"options/frmDownLoad_download.cpp", "probe.open()", "a new temporary file"},
    {"options/frmDownLoad_download.cpp", "mReceiver->open(&reason)", "the download's new temporary file"},
    {"app/basNewFileName.cpp", "f.open()", "a new temporary file"},
    {"platform/richtext/RtfPicture.cpp", "buf.open(QIODevice::WriteOnly)", "a buffer in memory"},
    {"mail/HtmlEditor.cpp", "buffer.open(QIODevice::WriteOnly)", "a buffer in memory"},
    {"capture/Grabpane.cpp", "picture.open(QIODevice::WriteOnly)", "a buffer in memory"},
    {"capture/Grabpane.cpp", "!file.open() || !file.write(bytes)",
     "the program's one writer: a new copy beside the picture, after the check of every open"},
    {"costing/PriceListSections.cpp", "names.save(newName)",
     "a price list's names, written to its settings file by the program's one writer"},
    {"platform/printer/PdfPrinterDevice.cpp", "p->setOutputFileName(m_partial)",
     "the PDF's hidden partial copy, made anew with O_EXCL just before"},
    {"costing/frmNewPricePerSq_editors.cpp", "open(e.box, g)", "an editor opened over a grid cell: no file"},
    {"platform/controls/DesignFonts.cpp", "QFontDatabase::addApplicationFont(",
     "a font the system's packages installed, at a fixed path under /usr/share"},
    {"platform/controls/DeferredIconEngine.cpp", "icon().addFile(fileName, size, mode, state)",
     "passes on an icon's addFile: the call that names the file is checked where it is written"},
};

// The opener itself, and what is not the program's: the Wirebox library,
// which links nothing of it and opens no file (it loads its network part by
// name), and the tests. The capture library
// is scanned: it writes the pictures the program mails.
const QStringList kNotScanned{"platform/files/RegularFile.cpp", "weblib/", "tests/", "fuzz/",
                               "resources/picturepack/"};   // run by the build, on the build's own files

// The first argument of the call whose "(" is at open, as written.
QString firstArgument(const QString &text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('(') || c == QLatin1Char('{') || c == QLatin1Char('['))
            ++depth;
        else if ((c == QLatin1Char(')') || c == QLatin1Char('}') || c == QLatin1Char(']')) && depth-- == 0)
            return text.mid(open + 1, i - open - 1).trimmed();
        else if (c == QLatin1Char(',') && depth == 0)
            return text.mid(open + 1, i - open - 1).trimmed();
    }
    return text.mid(open + 1).trimmed();
}

// Whether the argument of a load or a save is a file's name: anything but
// a device given by its address (&buffer), nothing, or a resource of the
// program (":/..."). An object's name tells nothing of what it loads.
bool loadsByName(const QString &argument)
{
    static const QRegularExpression resource(QStringLiteral("^(QStringLiteral\\(|QLatin1String\\(|QString\\()?\":/"));
    static const QRegularExpression notAName(QStringLiteral("^(&|std::memory_order)"));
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
// that is no resource of the program (":/..."), a text built by an
// expression (joined with "+", formatted with arg(), or given by a call
// that makes a path or a name), or a name that says it holds a path or a
// file name.
bool namesAFile(const QString &argument)
{
    static const QRegularExpression resource(QStringLiteral("^(QStringLiteral\\(|QLatin1String\\(|QString\\()?\":/"));
    static const QRegularExpression text(QStringLiteral("^(\"|QStringLiteral\\(|QLatin1String\\(|QString\\(|QString::)"));
    static const QRegularExpression built(QStringLiteral("\\.arg\\s*\\(|\\w*(path|file|name|folder|dir)\\w*\\s*\\("),
                                          QRegularExpression::CaseInsensitiveOption);
    // Joined of a text or a path: a sum of sizes is none.
    static const QRegularExpression part(QStringLiteral("\"|path|file|name|folder|dir"),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression pathName(QStringLiteral("^[\\w.:>-]*(path|file|name)\\w*(\\(\\))?$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (argument.contains(resource))
        return false;
    return argument.contains(text) || argument.contains(built) || argument.contains(pathName)
           || (joined(argument) && argument.contains(part));
}

// A picture or settings file that Qt opens by its name: made from it,
// loaded from it or saved to it.
bool qtOpensByName(const QString &line)
{
    static const QRegularExpression made(QStringLiteral(
        "\\b(QImage|QPixmap|QBitmap|QIcon|QPicture|QSettings|QImageReader|QImageWriter|QMovie|QPdfWriter|"
        "QTextDocumentWriter|QSaveFile|QSvgRenderer)\\b(\\s+\\w+)?\\s*[({]"));
    // Loaded or saved by an object, or handed to Qt to open when it likes.
    static const QRegularExpression loaded(QStringLiteral(
        "(\\.|->)\\s*(load|save|addFile|setOutputFileName)\\s*\\(|\\baddApplicationFont\\s*\\("));
    for (const QRegularExpression *call : {&made, &loaded}) {
        for (auto it = call->globalMatch(line); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const QString argument = firstArgument(line, m.capturedEnd() - 1);
            if (argument.isEmpty())
                continue;
            // Any settings file given a name or a path is one Qt opens.
            if (m.captured(1) == QLatin1String("QSettings")
                || (call == &made ? namesAFile(argument) : loadsByName(argument)))
                return true;
        }
    }
    return false;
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
    static const QRegularExpression copy(QStringLiteral("\\bQFile::copy\\s*\\("));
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
    if (line.contains(copy))
        return QStringLiteral("a copy that opens its source");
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
    QTest::newRow("picture of another") << "QPixmap copy(shown);" << false;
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
    QTest::newRow("icon of a picture") << "setIcon(QIcon(picture));" << false;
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
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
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
    QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("open through RegularFile::open or openDescriptor:\n")
                                         + found.join(QLatin1Char('\n'))));
}

TEGWELL_TEST_MAIN(tst_FileOpens)
#include "tst_FileOpens.moc"
