#pragma once

#include <QWidget>

class Label;
class QLabel;

// The splash shown while the program starts: borderless, centred, white.
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

    QLabel *Image1;
    QLabel *Image2;
    Label *Label1;
    Label *Label2;
    Label *Label3;
    Label *Label4;

private:
    void Form_Load();
};
