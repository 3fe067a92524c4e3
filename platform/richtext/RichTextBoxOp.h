#pragma once

#include "platform/richtext/RichTextBox.h"

// One operation on a box: its changes raise one Change and one SelChange
// when it ends, however many edits it makes.
class RichTextBoxOp {
public:
    explicit RichTextBoxOp(RichTextBox *box) : m_box(box)
    {
        ++m_box->m_opDepth;
        m_box->m_typingRun = false;
    }
    ~RichTextBoxOp()
    {
        if (--m_box->m_opDepth == 0)
            m_box->endOperation();
    }
    RichTextBoxOp(const RichTextBoxOp &) = delete;
    RichTextBoxOp &operator=(const RichTextBoxOp &) = delete;

private:
    RichTextBox *m_box;
};
