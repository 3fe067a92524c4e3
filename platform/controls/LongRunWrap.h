#pragma once

#include <QObject>

class QTextDocument;

// A word longer than a line costs Qt's word-boundary wrapping time that
// grows with the square of its length: one run of 500,000 characters with
// no blank or line break froze a text box for half a minute, 250,000 for
// five seconds. While a document holds a run longer than any word or
// address, its lines break anywhere (laid out in well under a second);
// once the last such run has gone they break at words again.
class LongRunWrap : public QObject {
    Q_OBJECT
public:
    // Longer than any word or address a text holds.
    static constexpr int kLongestRun = 400;

    // Watches doc from now on; a document watched already is left as it is.
    static void attach(QTextDocument *doc);

private:
    explicit LongRunWrap(QTextDocument *doc);
    QTextDocument *m_doc;
    // Whether this watch made the lines break anywhere.
    bool m_breakAnywhere = false;
    void check(int from, int removed, int added);
};
