/*
 * Decides whether a downloaded program may take the place of the installed one. Parse turns the
 * manifest text into numbers and a digest, VerifySignature ties the exact text to the
 * installation's key, and Receiver collects the download while counting and hashing it. Parse
 * looks at no signature and VerifySignature at no field, so a caller needs both. A Receiver goes
 * through open, write for the chunks, finish and then moveOver; until the rename has succeeded,
 * its temporary file is removed together with the object.
 */
#include "options/UpdateManifest.h"

#include "options/SignatureModule.h"
#include "platform/system/LazyModule.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryFile>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace UpdateManifest {

namespace {

// Returns false so that a caller can set the reason and leave in one statement; a null reason is
// allowed.
bool failWith(QString *reason, const QString &text)
{
    if (reason)
        *reason = text;
    return false;
}

// Nine digits at most keep the value below 1,000,000,000, so the later toInt cannot overflow.
// Signs, spaces and empty text fail.
bool allDigits(const QByteArray &text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// The parts are whole numbers, not a decimal fraction: 10.9 gives 10 and 9, and 10.10 gives 10 and
// 10, which is later. A second dot lands in the minor part and fails the digit test.
bool parseVersion(const QByteArray &value, Manifest &out)
{
    const qsizetype dot = value.indexOf('.');
    if (dot < 0)
        return false;
    const QByteArray major = value.left(dot);
    const QByteArray minor = value.mid(dot + 1);
    if (!allDigits(major) || !allDigits(minor))
        return false;
    out.major = major.toInt();
    out.minor = minor.toInt();
    return true;
}

bool parseSha(const QByteArray &value, Manifest &out)
{
    if (value.size() != 64)
        return false;
    // fromHex skips characters that are not hex digits, so they are refused here first; 64 digits
    // then give 32 bytes.
    for (char c : value)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    out.sha256 = QByteArray::fromHex(value);
    return out.sha256.size() == 32;
}

// White space around the text, such as a final line break, is trimmed. A bad character inside
// gives empty bytes, which the callers' length tests refuse.
QByteArray decodeBase64(const QByteArray &text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? *decoded : QByteArray();
}

// Reads errno, so it has to run directly after the system call that failed.
QString systemReason(const QString &what)
{
    return what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

bool Parse(const QByteArray &text, Manifest &out, QString *reason)
{
    if (text.size() > MaxBytes)
        return failWith(reason, QStringLiteral("The manifest is too long."));
    // Filled apart from out, which therefore keeps its old content when the text is refused.
    Manifest m;
    bool haveVersion = false, haveSize = false, haveSha = false;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const qsizetype eq = line.indexOf('=');
        // Covers both a missing "=" (-1) and an empty key (0).
        if (eq <= 0)
            return failWith(reason, QStringLiteral("The manifest has a line that is not key=value."));
        const QByteArray key = line.left(eq);
        const QByteArray value = line.mid(eq + 1);
        bool ok = true;
        bool *seen = nullptr;
        if (key == "version") {
            seen = &haveVersion;
            ok = parseVersion(value, m);
        } else if (key == "size") {
            seen = &haveSize;
            // Fifteen characters at most stay far inside 64 bits, and the sign test refuses
            // negative sizes before the conversion.
            ok = value.size() <= 15 && !value.isEmpty() && value.front() != '-';
            m.size = ok ? value.toLongLong(&ok) : -1;
        } else if (key == "sha256") {
            seen = &haveSha;
            ok = parseSha(value, m);
        } else {
            // Unknown keys are skipped, so a manifest may carry further lines; the three known
            // ones must each appear exactly once.
            continue;
        }
        if (!ok)
            return failWith(reason, QStringLiteral("The manifest's %1 is not valid.").arg(QLatin1String(key)));
        if (*seen)
            return failWith(reason, QStringLiteral("The manifest names %1 twice.").arg(QLatin1String(key)));
        *seen = true;
    }
    if (!haveVersion || !haveSize || !haveSha)
        return failWith(reason, QStringLiteral("The manifest is incomplete."));
    out = m;
    return true;
}

bool IsUsableKey(const QString &publicKeyBase64)
{
    return decodeBase64(publicKeyBase64.toLatin1()).size() == 32;
}

bool VerifySignature(const QByteArray &message, const QByteArray &signatureText, const QString &publicKeyBase64,
                     QString *reason)
{
    const QByteArray key = decodeBase64(publicKeyBase64.toLatin1());
    if (key.size() != 32)
        return failWith(reason, QStringLiteral("The update key of this installation is not valid."));
    const QByteArray signature = decodeBase64(signatureText);
    if (signature.size() != 64)
        return failWith(reason, QStringLiteral("The manifest's signature is not valid."));
    QString loadError;
    const auto verify = reinterpret_cast<SignatureModule::VerifyFunction>(
        LazyModule::resolve(SignatureModule::Name, SignatureModule::VerifySymbol, &loadError));
    if (!verify)
        return failWith(reason, QStringLiteral("The signature check could not be loaded: %1").arg(loadError));
    // The function takes bare pointers and reads 32 and 64 bytes through them, which is why both
    // lengths were tested above.
    const bool good = verify(reinterpret_cast<const unsigned char *>(key.constData()),
                             reinterpret_cast<const unsigned char *>(signature.constData()),
                             reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()))
                      == 1;
    return good || failWith(reason, QStringLiteral("The manifest's signature does not match the update key."));
}

// 11.0 is newer than 10.9 and 10.9 newer than 10.8; an equal version is not newer.
bool IsNewer(int major, int minor, int runningMajor, int runningMinor)
{
    return major > runningMajor || (major == runningMajor && minor > runningMinor);
}

Receiver::Receiver(const QString &folder) : m_folder(folder) {}

Receiver::~Receiver()
{
    discard();
}

bool Receiver::open(QString *reason)
{
    // Starting over removes an earlier temporary file and resets hash and count, so a second
    // attempt does not add to the first.
    discard();
    m_hash.reset();
    m_size = 0;
    // QTemporaryFile creates its file exclusively, readable by the owner only.
    m_file = std::make_unique<QTemporaryFile>(m_folder + QStringLiteral("/.Tegwell-update-XXXXXX"));
    if (!m_file->open()) {
        const QString why = m_file->errorString();
        m_file.reset();
        return failWith(reason, QStringLiteral("The download file could not be made: ") + why);
    }
    return true;
}

bool Receiver::write(const QByteArray &chunk, QString *reason)
{
    if (!m_file || !m_file->isOpen())
        return failWith(reason, QStringLiteral("The download file is not open."));
    if (m_file->write(chunk) != chunk.size())
        return failWith(reason, QStringLiteral("The download could not be written: ") + m_file->errorString());
    // Counted and hashed once the chunk was written in full, so both describe the file's content.
    m_hash.addData(chunk);
    m_size += chunk.size();
    return true;
}

QString Receiver::fileName() const
{
    return m_file ? m_file->fileName() : QString();
}

bool Receiver::finish(const Manifest &manifest, QString *reason)
{
    if (!m_file)
        return failWith(reason, QStringLiteral("The download file is not open."));
    if (m_file->isOpen()) {
        // flush moves Qt's buffer into the file and fsync puts the file on the disk; fsync alone
        // would miss bytes still buffered.
        if (!m_file->flush() || ::fsync(m_file->handle()) != 0)
            return failWith(reason, systemReason(QStringLiteral("The download could not be written")));
        m_file->close();
    }
    if (m_size != manifest.size)
        return failWith(reason, QStringLiteral("%1 bytes arrived where the manifest names %2.")
                                    .arg(m_size)
                                    .arg(manifest.size));
    if (m_hash.result() != manifest.sha256)
        return failWith(reason, QStringLiteral("The download's SHA-256 differs from the manifest's."));
    return true;
}

// Call this after finish has returned true: a closed file shows that finish ran, while its verdict
// is the caller's to heed.
bool Receiver::moveOver(const QString &target, QString *reason)
{
    if (!m_file || m_file->isOpen())
        return failWith(reason, QStringLiteral("The download is not complete."));
    const QByteArray from = QFile::encodeName(m_file->fileName());
    const QByteArray to = QFile::encodeName(target);
    if (::chmod(from.constData(), 0755) != 0)
        return failWith(reason, systemReason(QStringLiteral("The new program could not be made executable")));
    // rename swaps the name in one step, so target is either the old program or the complete new
    // one. It works within one file system, hence a temporary file in the target's own folder.
    if (::rename(from.constData(), to.constData()) != 0)
        return failWith(reason, systemReason(QStringLiteral("The program file could not be replaced")));
    m_file->setAutoRemove(false);
    m_file.reset();
    // The rename has taken effect by now, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// May be called repeatedly; once moveOver has let go of the file there is nothing left to remove.
void Receiver::discard()
{
    if (!m_file)
        return;
    m_file->close();
    m_file->remove();
    m_file.reset();
}

} // namespace UpdateManifest
