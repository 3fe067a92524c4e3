#pragma once

#include "editor/EditorFrame.h"

class QTextEdit;
class RichTextBox;

// The document writer: for now the frame, the text and the settings it
// keeps between runs.
class frmRichText : public EditorFrame {
    Q_OBJECT
public:
    explicit frmRichText(QWidget *parent = nullptr);

    QTextEdit *myrtf1;
    QFrame *picSideRuler;
    QAction *xxxmnuSideRuler;
    QAction *xxmnuUnderlineTyping;
    QAction *xxmnuCopyToClipBoard;
    QAction *xxmnuCopyToDocument;
    // The job's stored documents, one RTF text; never shown.
    RichTextBox *rtbRoof;

    // The capture button's choice: the clipboard only, or into the text.
    bool CaptureToClipboard() const { return m_captureToClipboard; }
    void setCaptureChoice(bool toClipboard);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_captureToClipboard = true;
    void Form_Load();
    void Form_Unload();
};
