#pragma once

#include <QString>

#include <utility>

// Text of scripts whose characters hold a NUL byte in UTF-16 (U+2500,
// U+0400, U+3000, U+4E00, a pair's second half) or none at all: correct
// text a reader looking for a slipped byte must read as correct.
inline const std::pair<const char *, QString> kScriptSamples[] = {
    {"box drawing", QStringLiteral("\u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500 K-style \u2500\u2500\u2500\u2500\u2500\u2500\u2500\u2500")},
    {"Cyrillic", QStringLiteral("\u0400\u0400\u0400 \u041A\u0440\u043E\u0432\u043B\u044F")},
    {"CJK with ideographic spaces", QStringLiteral("\u5C4B\u6839\u3000\u4E00\u4E8C\u3000\u4E00")},
    {"Greek", QStringLiteral("\u03A3\u03C4\u03AD\u03B3\u03B7 \u0391")},
    {"Arabic", QStringLiteral("\u0633\u0642\u0641 \u0627\u0644\u0628\u064A\u062A")},
    {"emoji", QStringLiteral("\U0001F600 \U0001F3E0\U0001F600")},
    {"Latin", QStringLiteral("Ridge cap, 30 yr")},
    // U+4E0A and U+4E0D hold the bytes of LF and CR.
    {"Chinese", QStringLiteral("\u5C4B\u9876\u4E0A\u4E0D\u6F0F\u6C34")},
    {"Japanese", QStringLiteral("\u5C4B\u6839\u306E\u4E0A\u4F5C\u696D")},
    {"Korean", QStringLiteral("\uAC00\uC9C0\uBD95 \uC218\uB9AC")},
    {"Hebrew", QStringLiteral("\u05D2\u05D2 \u05D1\u05D9\u05EA")},
};

// sample's characters over and over, to chars characters (a pair one).
inline QString scriptText(const QString &sample, int chars)
{
    const QList<uint> points = sample.toUcs4();
    QList<uint> out;
    for (int i = 0; i < chars; ++i)
        out << points[i % points.size()];
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(out.constData()), out.size());
}
