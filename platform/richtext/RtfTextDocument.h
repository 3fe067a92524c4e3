#pragma once

#include "platform/richtext/RtfModel.h"
#include "platform/controls/screen.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

namespace rtf {

// Format properties kept in twips (the truth) beside Qt's pixel values (the display).
enum Property {
    CharOffsetTwips = QTextFormat::UserProperty + 1,
    CharProtected,
    CharSymbolCharset,
    CharAutoColor,
    PictKind,
    PictHeader,
    PictData,
    PictPicW,
    PictPicH,
    PictGoalW,
    PictGoalH,
    PictScaleX,
    PictScaleY,
    ParaLi,
    ParaRi,
    ParaFi,
    ParaAlign,
    ParaTabs,
    ParaSb,
    ParaSa,
    ParaSl,
    ParaSlMult,
    ParaBullet,
    TableGaph,
    TableLeft,
    TableCellX,
    TableBorders,
    TableAlign,
};

constexpr double kTwipsPerPixel = Screen::TwipsPerPixel;

// Moves documents between the RTF model and a QTextDocument.
class RtfTextDocument {
public:
    static QTextCharFormat toQt(const CharFormat &f);
    static CharFormat fromQt(const QTextCharFormat &f, const CharFormat &defaults);
    static void applyPara(QTextBlockFormat &b, const ParaFormat &f);
    static ParaFormat paraFromQt(const QTextBlockFormat &b);
    static QTextImageFormat pictureFormat(QTextDocument *doc, const Picture &p, const CharFormat &f);
    static Picture pictureFromQt(const QTextCharFormat &f);

    // Inserts at the cursor. A whole load gives every paragraph its own format;
    // an insertion keeps the target paragraph's format for text put within
    // it: a single paragraph, or the last one when text follows the caret.
    static void insert(QTextCursor &cursor, const Document &doc, bool whole);
    // Document positions [from, to): whole table rows where a table is touched.
    static Document extract(const QTextDocument *doc, int from, int to, const CharFormat &defaults);
    // Bullet paragraphs are shown through Qt lists.
    static void syncBullets(QTextDocument *doc);
};

} // namespace rtf
