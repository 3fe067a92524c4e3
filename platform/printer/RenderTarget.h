#pragma once

#include "platform/printer/PrinterDevice.h"

// Where a rich-text page is drawn: a printer page or a preview picture. Both
// draw in twips from their printable corner, with text laid out on
// TwipsMetrics::layoutDevice(), so print and preview place text alike.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // note describes the drawing in printer transcripts.
    virtual void drawWith(const QString &note, const PageDrawing &draw) = 0;
};
