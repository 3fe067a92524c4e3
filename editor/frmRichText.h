#pragma once

#include "editor/EditorFrame.h"

// The document writer: for now the frame, the text and the settings it
// keeps between runs.
class frmRichText : public EditorFrame {
    Q_OBJECT
public:
    explicit frmRichText(QWidget *parent = nullptr);

    RichTextBox *myrtf1;
    QAction *xxmnuUnderlineTyping;
    // The job's stored documents, one RTF text; never shown.
    RichTextBox *rtbRoof;

    // The capture button's choice: the clipboard only, or into the text.
    bool CaptureToClipboard() const { return m_captureToClipboard; }
    void setCaptureChoice(bool toClipboard);
    void cmdToolButton_Click(int Index) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_captureToClipboard = true;
    void Form_Load();
    void Form_Unload();
};
