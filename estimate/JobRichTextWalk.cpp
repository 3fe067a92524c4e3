#include "estimate/JobRichTextWalk.h"

#include "platform/richtext/RtfPictureEnds.h"
#include "platform/runtime/codepage.h"

#include <utility>

namespace JobRichTextWalk {

bool richTextUnit(char16_t u)
{
    return u <= 0xFF || codepage::charToByte(u) >= 0;
}

QByteArray richTextBytes(const char16_t *u, qsizetype end)
{
    QByteArray b(end, Qt::Uninitialized);
    for (qsizetype i = 0; i < end; ++i)
        b[i] = char(u[i] <= 0xFF ? u[i] : codepage::charToByte(u[i]) >= 0 ? codepage::charToByte(u[i]) : u[i] & 0xFF);
    return b;
}

namespace {

template<typename Unit>
bool startsPicture(const Unit *u, qsizetype at, qsizetype end)
{
    static constexpr char kPict[] = "\\pict";
    if (end - at < 5)
        return false;
    for (int k = 0; k < 5; ++k)
        if (u[at + k] != Unit(uchar(kPict[k])))
            return false;
    return true;
}

// Read as UTF-16, a unit that is no byte beside another: a stretch of
// another file's bytes, not a character typed in the text.
template<typename Unit>
bool foreignAt(const Unit *u, qsizetype i, qsizetype end)
{
    const auto foreign = [&](qsizetype k) { return k >= 0 && k < end && u[k] != 0 && !richTextUnit(char16_t(u[k])); };
    return sizeof(Unit) > 1 && foreign(i) && (foreign(i - 1) || foreign(i + 1));
}

// A unit no writer leaves in rich text outside a picture's bytes: a zero,
// or another file's.
template<typename Unit>
bool lostUnit(const Unit *u, qsizetype i, qsizetype end)
{
    return u[i] == 0 || foreignAt(u, i, end);
}

// Pictures end where rtf::RtfPictureEnds ends them, as in the reader.
template<typename Unit>
void walk(Unit *u, qsizetype end, const QByteArray &bytes, Faults &f)
{
    f.noEnd = end == 0 || u[end - 1] != '}';
    rtf::RtfPictureEnds ends(bytes);
    // The group depth, and the depth of the picture group open (-1: none).
    int depth = 0, picture = -1;
    for (qsizetype i = 0; i < end;) {
        const char16_t c = u[i];
        if (c == 0) {
            f.zeros.mark(i, c);
            ++i;
            continue;
        }
        if (sizeof(Unit) > 1 && !richTextUnit(c)) {
            f.notBytes.mark(i, c);
            if (foreignAt(u, i, end))
                f.looseNotBytes.mark(i, c);
            ++i;
            continue;
        }
        const int before = depth;
        const RtfStep step = richTextStep(u, i, end, depth);
        if (c == u'{' && picture < 0 && startsPicture(u, i + 1, end))
            picture = depth;
        else if (c == u'}' && before == picture)
            picture = -1;
        if (step.bytesAt < 0) {
            i = step.next;
            continue;
        }
        const qsizetype word = i;
        i = step.bytesAt;
        qsizetype after = -1;
        if (picture >= 0) {
            const rtf::RtfPictureEnds::Span span = ends.picture(i, step.count);
            after = span.end;
            if (span.damaged && f.counts.n++ == 0)
                f.counts = {1, word, step.count, span.end < 0 ? -1 : span.end - i};
        } else if (step.count >= 0 && step.count <= end - i) {
            after = i + step.count;
        }
        // Where the text goes on after it cannot be told.
        if (after < 0)
            break;
        if constexpr (sizeof(Unit) > 1)
            for (qsizetype p = i; p < after; ++p)
                if (u[p] > 0xFF) {
                    f.notBytes.mark(p, u[p]);
                    u[p] &= 0xFF;
                }
        i = after;
    }
}

void appendUnits(QString &out, const char16_t *u, qsizetype n)
{
    out.append(reinterpret_cast<const QChar *>(u), n);
}

void appendUnits(QByteArray &out, const uchar *u, qsizetype n)
{
    out.append(reinterpret_cast<const char *>(u), n);
}

void appendAscii(QString &out, const char *ascii)
{
    out.append(QLatin1String(ascii));
}

void appendAscii(QByteArray &out, const char *ascii)
{
    out.append(ascii);
}

// Rich text with its runs of lost units (outside a picture's bytes) passed
// over, so that what follows a run reads as it stands: each run is left
// out, and the groups are put in step with what follows it. Groups the run
// closed are closed where the run was; closing braces whose opening the run
// held close groups put in for them, which the reader passes over (an
// optional destination it does not know), so that only the text's last
// brace ends it. One pass: what a run cut is known from the step before it.
template<typename Text, typename Unit>
Text passOver(const Unit *u, qsizetype whole)
{
    // Zeros after the last brace are an earlier writer's, kept as they are.
    const qsizetype size = richTextEnd(u, whole);
    const qsizetype last = size > 0 && u[size - 1] == '}' ? size - 1 : size; // the brace that ends the text
    Text out;
    out.reserve(whole + 64);
    int depth = 0;
    bool wordCut = false; // the step before a run is a control word it ends
    for (qsizetype i = 0; i < size;) {
        if (!lostUnit(u, i, size)) {
            // A backslash the run took its character from is left out.
            if (u[i] == u'\\' && i + 1 < size && lostUnit(u, i + 1, size)) {
                ++i;
                wordCut = false;
                continue;
            }
            const RtfStep step = richTextStep(u, i, size, depth);
            appendUnits(out, u + i, step.next - i);
            wordCut = step.word && u[step.next - 1] != u' ';
            i = step.next;
            continue;
        }
        while (i < size && lostUnit(u, i, size))
            ++i;
        // The fewest groups open that keep what follows open to the last brace.
        int rel = 0, lowest = 0;
        for (qsizetype j = i; j < last && !lostUnit(u, j, size);) {
            j = richTextStep(u, j, last, rel).next;
            lowest = std::min(lowest, rel);
        }
        const int want = 1 - lowest;
        // A control word the run cut ends where the run starts.
        if (std::exchange(wordCut, false))
            appendAscii(out, " ");
        for (; depth > want; --depth)
            appendAscii(out, "}");
        for (; depth < want; ++depth)
            appendAscii(out, "{\\*\\lostgroup ");
    }
    appendUnits(out, u + size, whole - size);
    return out;
}

} // namespace

void walkRichText(char16_t *u, qsizetype end, const QByteArray &bytes, Faults &f)
{
    walk(u, end, bytes, f);
}

void walkRichText(uchar *u, qsizetype end, const QByteArray &bytes, Faults &f)
{
    walk(u, end, bytes, f);
}

QString passOverDamage(const char16_t *u, qsizetype whole)
{
    return passOver<QString>(u, whole);
}

QByteArray passOverDamage(const uchar *u, qsizetype whole)
{
    return passOver<QByteArray>(u, whole);
}

} // namespace JobRichTextWalk
