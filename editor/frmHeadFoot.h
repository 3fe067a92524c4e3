#pragma once

#include "editor/EditorFrame.h"

class QTextEdit;

// The document designer: for now the frame, the text, the placement-markers
// panel and the settings it keeps between runs.
class frmHeadFoot : public EditorFrame {
    Q_OBJECT
public:
    explicit frmHeadFoot(QWidget *parent = nullptr);

    QTextEdit *rftHeaderFooter;
    QFrame *PicMarkers;
    QAction *xxmnuCopyToClipboard;
    QAction *xxMnuCaptionToDocument;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
};
