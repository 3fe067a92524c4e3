/*
 * Builds a mail message and sends it through one SMTP conversation at a time.
 * MailMessage::segments lays the message out as runs of text and base64 bodies; render joins them
 * in memory, while SmtpClient::send hands them to a MailStream. The client is a state machine:
 * onReadyRead gathers whole replies, onReply judges each against m_state and sends the next
 * command, and pump feeds the body as the socket drains. A failure goes through fail, and finish
 * ends the run and puts the state back to Idle.
 */
#include "platform/system/smtp.h"

#include "platform/files/RegularFile.h"
#include "platform/runtime/NestedWait.h"
#include "platform/runtime/clock.h"
#include "platform/system/MailSocket.h"

#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSysInfo>
#include <QUuid>

#include <cctype>

namespace {

// Header values never carry line breaks, so no text can add a header.
QString oneLine(QString text)
{
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// A tab or another control character counts as not plain, so such text goes out in an encoded
// form. Empty text is plain.
bool isPlainAscii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

bool hasBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// A control character other than a tab; the first one, or -1.
int controlCharacter(const QString &text)
{
    for (QChar c : text) {
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f)
            return c.unicode();
    }
    return -1;
}

// What a display name holds: the text between one pair of enclosing double
// quotes, with its backslash escapes read.
QString displayName(QString name)
{
    name = name.trimmed();
    // A lone quote character both starts and ends the text, so a pair needs two characters at
    // least.
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"')))
        return name;
    QString out;
    for (qsizetype i = 1; i + 1 < name.size(); ++i) {
        // An escape drops its backslash and keeps the character after it. A backslash just before
        // the closing quote has nothing to escape and stays.
        if (name.at(i) == QLatin1Char('\\') && i + 2 < name.size())
            ++i;
        out += name.at(i);
    }
    return out;
}

// A quoted string of RFC 5322: backslashes and double quotes escaped.
QString quotedString(QString text)
{
    // Backslashes go first: the other way round, those added before the quotes would be doubled
    // too.
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A display name as a header carries it: plain words as they are, other
// ASCII as one quoted string, anything else as encoded words (which a
// reader decodes and never shows quoted).
QByteArray headerName(const QString &name)
{
    if (!isPlainAscii(name))
        return Mime::encodeHeader(name);
    // In a bare name these characters would be read as address syntax: the comma in Sales, North
    // would split the recipient list.
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    bool plain = true;
    for (QChar c : name)
        plain = plain && !specials.contains(c);
    return plain ? name.toLatin1() : quotedString(name).toLatin1();
}

// The bare address of "Name <address>" or of a plain address; a display
// name may hold "<" itself, the address is the last bracket pair.
QByteArray bareAddress(const QString &address)
{
    const qsizetype open = address.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = address.indexOf(QLatin1Char('>'), open + 1);
    // Line breaks turn to spaces because the result also ends up in MAIL FROM and RCPT TO, where a
    // break would end the command early.
    if (open >= 0 && close > open)
        return oneLine(address.mid(open + 1, close - open - 1)).trimmed().toUtf8();
    return oneLine(address).trimmed().toUtf8();
}

QByteArray headerAddress(const QString &address)
{
    const qsizetype open = address.lastIndexOf(QLatin1Char('<'));
    // No bracket, or one at the very start, means there is no name to carry over.
    if (open <= 0)
        return bareAddress(address);
    // The name is unquoted here and headerName quotes it again only if need be, so a name from
    // MailMessage::mailbox is not quoted twice.
    const QString name = displayName(oneLine(address.left(open)));
    if (name.isEmpty())
        return '<' + bareAddress(address) + '>';
    return headerName(name) + " <" + bareAddress(address) + '>';
}

// Brings each kind of line break down to LF and only then widens it to CRLF; widening at once
// would turn an existing CRLF into CR CR LF.
QByteArray withCrLf(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

// Says whether a body must leave as quoted-printable: it holds a byte beyond ASCII, a NUL, or a
// line over 998 characters. The CR of a line end counts, so 998 characters before a CRLF already
// encode.
bool needsEncoding(const QByteArray &body)
{
    qsizetype lineLength = 0;
    for (char c : body) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || b == 0)
            return true;
        lineLength = (c == '\n') ? 0 : lineLength + 1;
        if (lineLength > 998)
            return true;
    }
    return false;
}

// Takes what follows the last @ for the Message-ID; an address with no @ at all gives localhost.
QByteArray domainOf(const QByteArray &address)
{
    const qsizetype at = address.lastIndexOf('@');
    return at >= 0 ? address.mid(at + 1) : QByteArrayLiteral("localhost");
}

// The name this machine gives in EHLO; servers want a domain-like name.
QByteArray ehloName()
{
    const QByteArray name = QSysInfo::machineHostName().toUtf8();
    for (char c : name) {
        // One odd character drops the whole name: my_pc is announced as localhost. The cast
        // matters, as isalnum is undefined for the negative values a plain char can hold.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'))
            return QByteArrayLiteral("localhost");
    }
    return name.isEmpty() ? QByteArrayLiteral("localhost") : name;
}
} // namespace

namespace Mime {

// Printable ASCII passes through as it is; other text becomes base64 encoded words. The line break
// and space between two words make the second a continuation of the same header.
QByteArray encodeHeader(const QString &text)
{
    const QString line = oneLine(text);
    if (isPlainAscii(line))
        return line.toLatin1();
    // Encoded words of at most 75 characters, never splitting a character.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A surrogate pair is taken as one unit, since half a pair has no UTF-8 form of its own.
        qsizetype n = (line.at(i).isHighSurrogate() && i + 1 < line.size()) ? 2 : 1;
        const QByteArray bytes = line.mid(i, n).toUtf8();
        // 45 bytes give 60 base64 characters, and the 12 of the wrapper make 72, within the limit.
        // The test comes before adding: a character of 3 bytes that meets a chunk of 43 starts the
        // next word.
        if (chunk.size() + bytes.size() > 45) {
            words.append("=?utf-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
        i += n - 1;
    }
    if (!chunk.isEmpty())
        words.append("=?utf-8?B?" + chunk.toBase64() + "?=");
    return words.join("\r\n ");
}

// Works line by line: splitting at LF and chopping the CR lets both kinds of line end come out as
// CRLF. No break follows the last piece, so the text gains none.
QByteArray quotedPrintable(const QByteArray &utf8)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QList<QByteArray> lines = utf8.split('\n');
    for (qsizetype l = 0; l < lines.size(); ++l) {
        QByteArray line = lines.at(l);
        if (line.endsWith('\r'))
            line.chop(1);
        qsizetype column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto b = static_cast<unsigned char>(line.at(i));
            const bool last = i == line.size() - 1;
            // A blank or tab ending a line is encoded, as it could be stripped on the way, and =
            // because it starts an escape. The byte 0xE9 becomes =E9: its high four bits pick the
            // E, its low four the 9.
            QByteArray piece;
            if ((b >= 33 && b <= 126 && b != '=') || ((b == ' ' || b == '\t') && !last))
                piece = QByteArray(1, char(b));
            else
                piece = QByteArray("=") + hex[b >> 4] + hex[b & 15];
            // A soft break, = at the line end, comes when the next piece would pass column 75.
            // With that = a line has 76 characters at most, and an escape is never cut in two.
            if (column + piece.size() > 75) {
                out += "=\r\n";
                column = 0;
            }
            out += piece;
            column += piece.size();
        }
        if (l + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray dateHeader(const QDateTime &at)
{
    // The zone is built from the absolute offset, with the sign apart: -12600 seconds are -210
    // minutes, a is 210, and the text ends in -0330. The C locale keeps day and month names
    // English whatever the user's language.
    const int offset = at.offsetFromUtc() / 60;
    const int a = offset < 0 ? -offset : offset;
    return QLocale::c().toString(at, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss")).toLatin1()
           + (offset < 0 ? " -" : " +")
           + QByteArray::number(a / 60).rightJustified(2, '0')
           + QByteArray::number(a % 60).rightJustified(2, '0');
}

QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray all = data.toBase64();
    QByteArray out;
    // A line of 76 characters, the longest MIME allows, holds 57 bytes of data. Empty data gives
    // no line at all.
    for (qsizetype i = 0; i < all.size(); i += 76)
        out += all.mid(i, 76) + "\r\n";
    return out;
}

// ASCII values go out as a quoted string. Others take the extended form, with a star after the
// name, the charset and percent-encoded bytes: ü.pdf under name gives name*=utf-8''%C3%BC.pdf.
QByteArray parameter(const char *name, const QString &value)
{
    const QString v = oneLine(value);
    if (isPlainAscii(v)) {
        QString quoted = v;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        quoted.replace(QLatin1Char('"'), QLatin1String("\\\""));
        return QByteArray(name) + "=\"" + quoted.toLatin1() + '"';
    }
    return QByteArray(name) + "*=utf-8''"
           + v.toUtf8().toPercentEncoding("!#$&+-.^_`|~");
}

QByteArray attachmentType(const QString &fileName)
{
    // By the name alone: a mail reader opens the file by its type, and the
    // names here are the program's own documents and pictures.
    static const struct {
        const char *suffix;
        const char *type;
    } known[] = {{".pdf", "application/pdf"}, {".jpg", "image/jpeg"}, {".jpeg", "image/jpeg"},
                 {".png", "image/png"},       {".rtf", "application/rtf"}};
    // Case does not matter, so SCAN.PDF is a PDF too; a name that matches none gets the general
    // binary type.
    for (const auto &k : known)
        if (fileName.endsWith(QLatin1String(k.suffix), Qt::CaseInsensitive))
            return k.type;
    return "application/octet-stream";
}

} // namespace Mime

// Notes the path and the size and leaves the content on disk, to be read later through the path.
// The size is the one at this moment. On failure out stays as it was.
bool MailAttachment::fromFile(const QString &path, MailAttachment *out)
{
    QFile f(path);
    if (!QFileInfo(path).isFile() || !RegularFile::open(f, QIODevice::ReadOnly))
        return false;
    out->fileName = QFileInfo(path).fileName();
    out->data.clear();
    out->path = path;
    out->size = f.size();
    return true;
}

// Quotes the name even where it has no need, so a comma in it is not read as address syntax;
// headerAddress takes the quotes off again and decides anew. With no name the address comes back
// as given, not even trimmed.
QString MailMessage::mailbox(const QString &name, const QString &address)
{
    const QString n = name.trimmed();
    if (n.isEmpty())
        return address;
    return quotedString(n) + QStringLiteral(" <") + address.trimmed() + QLatin1Char('>');
}

// An existing plain part keeps its place. A new one goes in front, while setHtml adds its part at
// the end, so plain stands before HTML whichever is set first.
void MailMessage::setText(const QString &text)
{
    for (MailPart &p : parts) {
        if (p.contentType == QLatin1String("text/plain")) {
            p.text = text;
            return;
        }
    }
    parts.prepend(MailPart{QStringLiteral("text/plain"), text});
}

void MailMessage::setHtml(const QString &html)
{
    for (MailPart &p : parts) {
        if (p.contentType == QLatin1String("text/html")) {
            p.text = html;
            return;
        }
    }
    parts.append(MailPart{QStringLiteral("text/html"), html});
}

// Gives a null string when there is no such part, which differs from a part with empty text:
// segments adds the HTML alternative for any text that is not null.
static QString partText(const QList<MailPart> &parts, QLatin1String type)
{
    for (const MailPart &p : parts) {
        if (p.contentType == type)
            return p.text;
    }
    return QString();
}

QString MailMessage::text() const
{
    return partText(parts, QLatin1String("text/plain"));
}

QString MailMessage::html() const
{
    return partText(parts, QLatin1String("text/html"));
}

// Gives the first reason why the message cannot be sent, or a null string. send asks before it
// connects, so a break in a header value is reported and not quietly turned into a space.
QString MailMessage::headerProblem() const
{
    if (bareAddress(from).isEmpty())
        return QObject::tr("The message has no sender address.");
    if (to.isEmpty())
        return QObject::tr("The message has no recipient.");
    QStringList values{from, replyTo, subject};
    values += to;
    for (const QString &v : std::as_const(values)) {
        const QString shown = oneLine(v).remove(QChar(0));
        if (hasBreak(v))
            return QObject::tr("An address or the subject holds a line break: %1").arg(shown);
        const int control = controlCharacter(v);
        // The code is padded to four hex digits: a bell character, 7, is shown as U+0007.
        if (control >= 0)
            return QObject::tr("An address or the subject holds a control character (U+%1): %2")
                .arg(QString::number(control, 16).toUpper().rightJustified(4, QLatin1Char('0')), shown);
    }
    for (const QString &r : to) {
        if (bareAddress(r).isEmpty())
            return QObject::tr("An empty recipient address.");
    }
    return QString();
}

namespace {

using Segments = QList<MailSegment>;

MailSegment textSegment(const QByteArray &text)
{
    MailSegment s;
    s.text = text;
    return s;
}

// Text joins the last segment when that is text too, so a new segment starts only at the beginning
// or after a base64 body.
void appendText(Segments &out, const QByteArray &text)
{
    if (!out.isEmpty() && !out.last().base64)
        out.last().text += text;
    else
        out.append(textSegment(text));
}

void appendAll(Segments &out, const Segments &more)
{
    for (const MailSegment &s : more) {
        if (s.base64)
            out.append(s);
        else
            appendText(out, s.text);
    }
}

// A text part: its headers and its body, 7bit when it can be.
Segments textEntity(const MailPart &part)
{
    // The line ends and the UTF-8 bytes must be final before the check, as it counts both.
    QByteArray body = withCrLf(part.text);
    const bool encode = needsEncoding(body);
    if (encode)
        body = Mime::quotedPrintable(body);
    return {textSegment("Content-Type: " + part.contentType.toLatin1() + "; charset=utf-8\r\n"
                        + QByteArray("Content-Transfer-Encoding: ")
                        + (encode ? "quoted-printable" : "7bit") + "\r\n\r\n" + body)};
}

// Puts the boundary before each entity and, with two more dashes, after the last. The CRLF added
// behind an entity belongs to the delimiter that follows, not to the content. Inner multiparts are
// built before this call and have their own boundary.
Segments multipart(const char *subtype, const QList<Segments> &entities)
{
    const QByteArray boundary = MailIds::nextBoundary();
    Segments out{textSegment(QByteArray("Content-Type: multipart/") + subtype + "; boundary=\""
                             + boundary + "\"\r\n\r\n")};
    for (const Segments &e : entities) {
        appendText(out, "--" + boundary + "\r\n");
        appendAll(out, e);
        appendText(out, "\r\n");
    }
    appendText(out, "--" + boundary + "--\r\n");
    return out;
}

// The headers of a base64 part and its body, encoded as it is sent.
Segments base64Entity(const QByteArray &headers, MailSegment body)
{
    body.base64 = true;
    return {textSegment(headers), body};
}

// The HTML shows the picture by naming this content ID in a cid: address. The bytes travel in the
// segment itself, with no path.
Segments imageEntity(const MailInlineImage &image)
{
    MailSegment body;
    body.data = image.data;
    body.size = image.data.size();
    return base64Entity("Content-Type: " + image.contentType + "; " + Mime::parameter("name", image.fileName)
                            + "\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <"
                            + oneLine(image.contentId).toLatin1() + ">\r\nContent-Disposition: inline; "
                            + Mime::parameter("filename", image.fileName) + "\r\n\r\n",
                        body);
}

Segments attachmentEntity(const MailAttachment &file)
{
    MailSegment body;
    body.data = file.data;
    body.path = file.path;
    // For a file on disk the size noted by fromFile counts, as its data is empty.
    body.size = file.path.isEmpty() ? file.data.size() : file.size;
    return base64Entity("Content-Type: " + Mime::attachmentType(file.fileName) + "; "
                            + Mime::parameter("name", file.fileName)
                            + "\r\nContent-Transfer-Encoding: base64\r\nContent-Disposition: attachment; "
                            + Mime::parameter("filename", file.fileName) + "\r\n\r\n",
                        body);
}

} // namespace

// Draws a new Message-ID and new boundaries and reads the clock on each call, so two calls do not
// give the same bytes. Whoever needs one fixed message must keep the result.
QList<MailSegment> MailMessage::segments() const
{
    QList<QByteArray> recipients;
    for (const QString &r : to)
        recipients.append(headerAddress(r));

    QByteArray head;
    head += "From: " + headerAddress(from) + "\r\n";
    head += "To: " + recipients.join(", ") + "\r\n";
    // A Reply-To without an address would be an empty header, so it is left out.
    if (!bareAddress(replyTo).isEmpty())
        head += "Reply-To: " + headerAddress(replyTo) + "\r\n";
    head += "Subject: " + Mime::encodeHeader(subject) + "\r\n";
    head += "Date: " + Mime::dateHeader(Clock::now()) + "\r\n";
    head += "Message-ID: <" + MailIds::nextUnique() + '@' + domainOf(bareAddress(from)) + ">\r\n";
    head += "MIME-Version: 1.0\r\n";

    // Innermost first: the alternatives, the pictures they show, the files.
    const QString htmlText = html();
    // The plain part is there even when only HTML was set, then with an empty body. It goes first
    // because in multipart/alternative the later part is the preferred one.
    Segments entity = textEntity(MailPart{QStringLiteral("text/plain"), text()});
    if (!htmlText.isNull()) {
        entity = multipart("alternative", {entity,
                                           textEntity({QStringLiteral("text/html"), htmlText})});
    }
    if (!inlineImages.isEmpty()) {
        QList<Segments> related{entity};
        for (const MailInlineImage &image : inlineImages)
            related.append(imageEntity(image));
        entity = multipart("related", related);
    }
    // With HTML, one picture and one file the nesting is mixed(related(alternative(plain, html),
    // picture), file).
    if (!attachments.isEmpty()) {
        QList<Segments> mixed{entity};
        for (const MailAttachment &file : attachments)
            mixed.append(attachmentEntity(file));
        entity = multipart("mixed", mixed);
    }
    Segments out{textSegment(head)};
    appendAll(out, entity);
    return out;
}

QByteArray MailMessage::render() const
{
    QByteArray out;
    for (const MailSegment &s : segments()) {
        if (!s.base64) {
            out += s.text;
        } else if (s.path.isEmpty()) {
            out += Mime::base64Lines(s.data);
        } else {
            QFile f(s.path);
            // Reads no more than the size noted when the file was attached, so what was added to
            // it since stays out.
            if (RegularFile::open(f, QIODevice::ReadOnly))
                out += Mime::base64Lines(f.read(s.size));
        }
    }
    return out;
}

namespace MailIds {

// The innermost living FixedMailIds; while there is one, boundaries and ids are counted instead of
// random.
static FixedMailIds *g_fixed = nullptr;

// Takes over from the instance before and gives way to it in the destructor, so nested ones must
// end in reverse order.
FixedMailIds::FixedMailIds() : m_previous(g_fixed)
{
    g_fixed = this;
}

FixedMailIds::~FixedMailIds()
{
    g_fixed = m_previous;
}

QByteArray nextBoundary()
{
    if (g_fixed)
        return "=_boundary_" + QByteArray::number(++g_fixed->boundaries);
    // "=_" cannot occur in quoted-printable or base64 text.
    return "=_" + QUuid::createUuid().toByteArray(QUuid::Id128);
}

QByteArray nextUnique()
{
    if (g_fixed)
        return "message." + QByteArray::number(++g_fixed->uniques);
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

} // namespace MailIds

SmtpClient::SmtpClient(QObject *parent) : QObject(parent)
{
    // One timer serves the whole conversation. The steps start it anew, so it measures the silence
    // since the last one and not the length of the run.
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &SmtpClient::onTimeout);
}

// The signals are cut before abort: a disconnected raised by it would otherwise report a failure
// from an object being destroyed. A run cut short this way emits no finished.
SmtpClient::~SmtpClient()
{
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        delete m_socket;
    }
}

// Starts a run; the signals tell the outcome. A problem found here goes through fail, so error and
// finished can be emitted before send returns. A call during a run is ignored, without a signal.
void SmtpClient::send(const MailMessage &message)
{
    if (isBusy())
        return;
    m_lastError = NoError;
    m_lastErrorText.clear();
    m_buffer.clear();
    clearReply();
    m_extensions.clear();
    m_envelopeFrom = bareAddress(message.from);
    m_recipients.clear();
    for (const QString &r : message.to)
        m_recipients.append(bareAddress(r));
    m_nextRecipient = 0;
    // The state leaves Idle before the checks, so an early failure ends like a later one.
    m_state = State::Greeting;
    const QString problem = message.headerProblem();
    if (!problem.isEmpty())
        return fail(ProtocolError, problem);
    m_stream = std::make_unique<MailStream>(message.segments());
    m_total = m_stream->size();
    m_bodyWritten = 0;
    if (m_settings.host.trimmed().isEmpty())
        return fail(ConnectionFailed, tr("No mail server was given."));
    // Checked before quint16 narrows the number: 65561 would wrap round to port 25.
    if (m_settings.port < 1 || m_settings.port > 65535)
        return fail(ConnectionFailed,
                    tr("The mail server's port %1 does not lie between 1 and 65535.")
                        .arg(m_settings.port));
    // A network library that did not load says so, not that TLS is missing.
    QString unloaded;
    // The unique_ptr frees the socket if the TLS check below returns; after release, finish or the
    // destructor disposes of it.
    std::unique_ptr<MailSocket> socket(MailSocket::create(&unloaded));
    if (!socket)
        return fail(ConnectionFailed, unloaded);
    if (m_settings.security != Security::Plain && !sslAvailable())
        return fail(TlsFailed, tr("Failed to load SSL library!"));
    m_socket = socket.release();
    // A plain connection never reads the system's certificates, which holds
    // the window a good while.
    if (m_settings.security != Security::Plain)
        m_socket->useTls(m_settings.caCertificates);
    connect(m_socket, &MailSocket::readyRead, this, &SmtpClient::onReadyRead);
    connect(m_socket, &MailSocket::errorOccurred, this, &SmtpClient::onSocketError);
    connect(m_socket, &MailSocket::encrypted, this, &SmtpClient::onEncrypted);
    // A long message on a slow line is progress, not a silent server: each
    // piece that leaves restarts the wait.
    connect(m_socket, &MailSocket::encryptedBytesWritten, this, &SmtpClient::restartWait);
    connect(m_socket, &MailSocket::bytesWritten, this, &SmtpClient::restartWait);
    connect(m_socket, &MailSocket::bytesWritten, this, &SmtpClient::onBodyWritten);
    // QUIT is sent only after the server has accepted the message, so a connection closed then is
    // a success.
    connect(m_socket, &MailSocket::disconnected, this, [this] {
        if (m_state == State::Quit)
            finish(true);
        else if (isBusy())
            fail(ConnectionFailed, tr("The mail server closed the connection."));
    });
    m_timer.start(m_settings.timeoutMs);
    // With Ssl the encryption starts at once and onEncrypted reports connected; otherwise the
    // connection starts in plain text and onConnected does. Either way the first command waits for
    // the server's greeting.
    if (m_settings.security == Security::Ssl) {
        m_socket->connectToHost(m_settings.host, quint16(m_settings.port), true);
    } else {
        connect(m_socket, &MailSocket::connected, this, &SmtpClient::onConnected);
        m_socket->connectToHost(m_settings.host, quint16(m_settings.port), false);
    }
}

// Runs send inside an event loop of its own until finished. maxMs bounds the whole run, while the
// timer in send bounds each silence, so even a steady transfer ends at maxMs. Gives false on
// failure, and also when another run is under way.
bool SmtpClient::sendAndWait(const MailMessage &message, int maxMs)
{
    if (isBusy())
        return false;
    // Windows closed meanwhile go once the code that waits has returned.
    const NestedWait wait;
    QEventLoop loop;
    connect(this, &SmtpClient::finished, &loop, &QEventLoop::quit);
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, this, [this] {
        fail(TimedOut, tr("The mail was not sent in time."));
    });
    send(message);
    // A failure inside send has emitted finished already, when no loop was running yet; starting
    // the loop then would wait for a signal that is past.
    if (isBusy()) {
        limit.start(maxMs);
        loop.exec();
    }
    return m_lastError == NoError;
}

void SmtpClient::abort()
{
    if (isBusy())
        fail(Aborted, tr("Sending was stopped."));
}

// finish drops the socket, so this is false again once a run has ended.
bool SmtpClient::isEncrypted() const
{
    return m_socket && m_socket->isEncrypted();
}

// Only extends a wait that is running: a timer that finish has stopped is not started again.
void SmtpClient::restartWait()
{
    if (m_timer.isActive())
        m_timer.start(m_settings.timeoutMs);
}

void SmtpClient::onConnected()
{
    emit connected();
}

// Serves two moments. After STARTTLS the state is Handshake, and the conversation starts over with
// EHLO, as what was said in plain text no longer holds. With encryption from the start the state
// is still Greeting, and the server speaks next.
void SmtpClient::onEncrypted()
{
    m_timer.start(m_settings.timeoutMs);
    if (m_state == State::Handshake) {
        m_buffer.clear(); // nothing from before encryption counts
        clearReply();
        sendCommand("EHLO " + ehloName(), State::EhloSecure);
        return;
    }
    emit connected();
}

// Cuts the input into lines and gathers them into replies: a dash after the code means more lines
// follow. 250-SIZE 1000 and then 250 HELP reach onReply once, with code 250 and both lines. An
// unfinished line waits in m_buffer for the next call.
void SmtpClient::onReadyRead()
{
    m_buffer += m_socket->readAll();
    qsizetype end;
    // isBusy is asked again for each line, since onReply may have ended the run.
    while (isBusy() && (end = m_buffer.indexOf("\r\n")) >= 0) {
        const QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 2);
        m_replyLines.append(line);
        m_replyBytes += line.size() + 2;
        // Three characters alone pass as the last line of a reply; a longer line needs a space or
        // a dash after the code.
        if (line.size() < 3 || (line.size() > 3 && line.at(3) != ' ' && line.at(3) != '-')) {
            fail(ProtocolError, tr("Unreadable answer: %1").arg(QString::fromUtf8(line)));
            return;
        }
        // Counted over all lines of one reply, and before the dash is looked at, so a reply that
        // goes on without end is cut off.
        if (m_replyBytes > kMaxReplyBytes || m_replyLines.size() > kMaxReplyLines)
            return fail(ProtocolError, tr("The mail server's answer is too long."));
        if (line.size() > 3 && line.at(3) == '-')
            continue;
        // The lines are copied and the fields cleared first, so the next reply starts empty
        // whatever onReply does.
        const QList<QByteArray> lines = m_replyLines;
        clearReply();
        // A code that is no number becomes 0, which only the Quit state lets pass.
        onReply(line.left(3).toInt(), lines);
    }
    // The loop counts whole lines only; this bounds a line whose end never comes.
    if (isBusy() && m_buffer.size() > kMaxReplyBytes)
        fail(ProtocolError, tr("The mail server's answer is too long."));
}

void SmtpClient::clearReply()
{
    m_replyLines.clear();
    m_replyBytes = 0;
}

// next is the state in which the answer to this command will be judged; the wait for it starts
// afresh.
void SmtpClient::sendCommand(const QByteArray &command, State next)
{
    m_state = next;
    m_timer.start(m_settings.timeoutMs);
    m_socket->write(command + "\r\n");
}

// m_state tells what the reply answers; a wrong code fails with the server's own words. A run goes
// through Greeting and Ehlo, with STARTTLS also StartTls, Handshake and EhloSecure, then the login
// if a user is set, then MailFrom, RcptTo, Data, Body and Quit.
void SmtpClient::onReply(int code, const QList<QByteArray> &lines)
{
    QStringList texts;
    for (const QByteArray &l : lines)
        texts.append(QString::fromUtf8(l));
    const QString reply = texts.join(QLatin1Char('\n'));
    switch (m_state) {
    case State::Greeting:
        if (code != 220)
            return fail(Refused, reply);
        return sendCommand("EHLO " + ehloName(), State::Ehlo);
    case State::Ehlo:
    case State::EhloSecure:
        if (code != 250)
            return fail(Refused, reply);
        return afterEhlo(lines);
    case State::StartTls:
        if (code != 220)
            return fail(TlsFailed, reply);
        // Plain text sent after the go-ahead would pass for the first
        // encrypted answer: a server that sends any is not trusted.
        if (!m_buffer.isEmpty())
            return fail(ProtocolError, tr("The mail server sent data before encryption started."));
        clearReply();
        m_state = State::Handshake;
        m_timer.start(m_settings.timeoutMs);
        m_socket->startClientEncryption(m_settings.host);
        return;
    case State::AuthLoginUser:
        // The text of the prompts is not read: the first 334 is answered with the user name, the
        // second with the password.
        if (code != 334)
            return fail(AuthenticationFailed, reply);
        m_socket->write(m_settings.user.toUtf8().toBase64() + "\r\n");
        m_state = State::AuthLoginPassword;
        m_timer.start(m_settings.timeoutMs);
        return;
    case State::AuthLoginPassword:
        if (code != 334)
            return fail(AuthenticationFailed, reply);
        m_socket->write(m_settings.password.toUtf8().toBase64() + "\r\n");
        // What follows the password is the same verdict as after AUTH PLAIN, 235 or a refusal, so
        // both methods share this state.
        m_state = State::AuthPlain;
        m_timer.start(m_settings.timeoutMs);
        return;
    case State::AuthPlain:
        if (code != 235)
            return fail(AuthenticationFailed, reply);
        emit authenticated();
        return startMail();
    case State::MailFrom:
    case State::RcptTo:
        // 251 accepts a recipient too, one the server will forward.
        if (code != 250 && code != 251)
            return fail(Refused, reply);
        // With two recipients, the reply to MAIL FROM sends the first RCPT TO, its reply the
        // second, and that one's reply DATA. A single refused recipient ends the run before DATA,
        // so the message goes to nobody.
        if (m_nextRecipient < m_recipients.size())
            return sendCommand("RCPT TO:<" + m_recipients.at(m_nextRecipient++) + '>',
                               State::RcptTo);
        return sendCommand("DATA", State::Data);
    case State::Data:
        if (code != 354)
            return fail(Refused, reply);
        m_state = State::Body;
        m_timer.start(m_settings.timeoutMs);
        emit sending(0, m_total);
        return pump();
    case State::Body:
        if (code != 250)
            return fail(Refused, reply);
        emit sending(m_total, m_total);
        return sendCommand("QUIT", State::Quit);
    case State::Quit:
        // The code does not matter here, as the message was accepted before QUIT.
        return finish(true);
    case State::Idle:
    case State::Handshake:
        // No reply is due in these states, so a line that arrives breaks the protocol.
        return fail(ProtocolError, reply);
    }
}

void SmtpClient::afterEhlo(const QList<QByteArray> &lines)
{
    // The first line names the server, so extensions start at index 1. mid(4) takes off the code
    // and its separator: 250-starttls is kept as STARTTLS. The EHLO after encryption replaces the
    // earlier list.
    m_extensions.clear();
    for (qsizetype i = 1; i < lines.size(); ++i)
        m_extensions.append(QString::fromUtf8(lines.at(i).mid(4)).toUpper());
    // Once the connection is encrypted, the second EHLO passes by this branch and goes on to login
    // or mail.
    if (m_settings.security == Security::StartTls && !isEncrypted()) {
        if (!m_extensions.contains(QLatin1String("STARTTLS")))
            return fail(TlsFailed, tr("The mail server offers no STARTTLS."));
        return sendCommand("STARTTLS", State::StartTls);
    }
    if (!m_settings.user.isEmpty())
        return startAuth();
    startMail();
}

void SmtpClient::startAuth()
{
    // A password never travels over an unencrypted connection.
    if (!isEncrypted())
        return fail(AuthenticationFailed, tr("No login over an unencrypted connection."));
    QStringList offered;
    // AUTH PLAIN LOGIN gives PLAIN and LOGIN; the form with = is one that older servers send.
    for (const QString &e : std::as_const(m_extensions)) {
        if (e.startsWith(QLatin1String("AUTH ")) || e.startsWith(QLatin1String("AUTH=")))
            offered += e.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    const bool plain = offered.contains(QLatin1String("PLAIN"));
    const bool login = offered.contains(QLatin1String("LOGIN"));
    // PLAIN wins when both are offered and the settings fix neither. A method the settings do fix
    // is not replaced by the other.
    if (m_settings.auth != Auth::Login && plain) {
        // The NUL in front leaves the authorisation identity empty; user and password follow,
        // parted by another NUL.
        const QByteArray token = '\0' + m_settings.user.toUtf8() + '\0'
                                 + m_settings.password.toUtf8();
        return sendCommand("AUTH PLAIN " + token.toBase64(), State::AuthPlain);
    }
    if (m_settings.auth != Auth::Plain && login)
        return sendCommand("AUTH LOGIN", State::AuthLoginUser);
    fail(AuthenticationFailed, tr("The mail server offers no usable login method."));
}

void SmtpClient::onBodyWritten(qint64 bytes)
{
    // Commands raise bytesWritten too, but only the body counts as progress.
    if (m_state != State::Body)
        return;
    // The last byte counts when the server has taken the message.
    const qint64 before = m_bodyWritten;
    // With a total of 1000 the count stops at 999, and the 250 for the body brings the 1000.
    m_bodyWritten = qMin<qint64>(m_total - 1, m_bodyWritten + bytes);
    if (m_bodyWritten > before)
        emit sending(m_bodyWritten, m_total);
    pump();
}

// Fills the socket's queue piece by piece until kQueued bytes wait there, then returns;
// onBodyWritten calls it again as they leave. The queue thus stays short however long the message
// is.
void SmtpClient::pump()
{
    // finish clears the state, the socket and the stream, so they are tested again before each
    // piece.
    while (m_state == State::Body && m_socket && m_stream && !m_stream->atEnd()
           && m_socket->bytesToWrite() < kQueued) {
        const QByteArray piece = m_stream->next(kPiece);
        // A file that cannot be read ends the run in mid-message: finish drops the connection and
        // nothing more is sent.
        if (!m_stream->errorText().isEmpty())
            return fail(AttachmentUnreadable, m_stream->errorText());
        m_socket->write(piece);
    }
}

bool SmtpClient::sslAvailable()
{
    return MailSocket::sslAvailable();
}

void SmtpClient::startMail()
{
    sendCommand("MAIL FROM:<" + m_envelopeFrom + '>', State::MailFrom);
}

void SmtpClient::onSocketError()
{
    if (!isBusy())
        return;
    if (m_state == State::Quit)
        return finish(true);
    // A TLS failure gets its own error code, so the caller can tell it from a server that was not
    // reached.
    if (const std::optional<QString> tls = m_socket->tlsFailure())
        return fail(TlsFailed, *tls);
    fail(ConnectionFailed, m_socket->errorString());
}

void SmtpClient::onTimeout()
{
    if (isBusy())
        fail(TimedOut, tr("The mail server did not answer in time."));
}

// Code and text are stored before error is emitted, so a slot can already read them;
// finished(false) comes after it.
void SmtpClient::fail(Error code, const QString &text)
{
    m_lastError = code;
    m_lastErrorText = text;
    emit error(code, text);
    finish(false);
}

// Ends a run, well or badly. The signals are cut before abort, or its disconnected could come back
// as a second outcome, and deleteLater is used because this can run in a slot the socket itself
// called. The state is Idle before finished is emitted, so a slot on it can start the next send.
void SmtpClient::finish(bool ok)
{
    m_timer.stop();
    m_state = State::Idle;
    m_stream.reset();
    if (m_socket) {
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
        emit closed();
    }
    emit finished(ok);
}
