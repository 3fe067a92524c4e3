#pragma once

#include <QFrame>
#include <QPoint>

class QLabel;

// A small pop-up of help text at a point of the screen; one at a time, gone
// at the next click.
class HelpPopup : public QFrame {
    Q_OBJECT
public:
    // Colours are Windows colour values (0x00BBGGRR); the font text reads
    // "name, points, charset, Bold Italic Underline".
    static HelpPopup *popUp(const QString &text, const QPoint &at, quint32 foreground,
                            quint32 background, const QString &font);
    static HelpPopup *current();
    static void closeCurrent();

    QString text() const;

private:
    explicit HelpPopup(QWidget *parent = nullptr);
    QLabel *lblText;
};
