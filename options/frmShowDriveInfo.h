#pragma once

#include <QWidget>

class ClikpadButton;
class Label;
class Line;
class PictureBox;

// Tells the user why a copy to the flash drive was not made: the drive is
// short of room (out-of-space view) or missing (drive-missing view).
class frmShowDriveInfo : public QWidget {
    Q_OBJECT
public:
    // What callers set before they show the window; kept while unloaded.
    struct State {
        bool ShowDriveInfo = false;
        QString mDriveLetterToShow;
    };
    static State &state();
    // Sets the view and shows the window without waiting.
    static void showFor(bool outOfSpace, const QString &drive);

    explicit frmShowDriveInfo(QWidget *parent = nullptr);

    static double LargeIntToDouble(quint32 low, quint32 high);
    static QString SizeToText(double bytes);
    static QString FormatSizeValue(double value);
    // The drive accepted by this re-check, empty when none.
    QString ReCheckForValidUsbDrive();

    void cmdPieChart_Click();
    void cmdChange_Click();
    void cmdChange2_Click() { cmdChange_Click(); }
    void cmdFlashReady_Click();
    void cmdFlashReady2_Click() { cmdFlashReady_Click(); }
    void Clikpad1_Click() { close(); }
    void Clikpad6_Click() { close(); }

private:
    PictureBox *picFlashFull;
    PictureBox *picFlashMissing;
    Label *Label3, *Label2, *lblVolName, *Label4;
    Label *Label1[3];
    Label *lblTotal, *lblFree, *lblUsed, *lblPercentTotal, *lblPercentFree, *lblPercentUsed;
    Label *Label6, *lblUnplugged;
    ClikpadButton *cmdPieChart, *cmdChange, *cmdFlashReady2, *Clikpad1;
    ClikpadButton *cmdChange2, *cmdFlashReady, *Clikpad6;

    void buildFullPanel();
    void buildMissingPanel();
    ClikpadButton *button(QWidget *panel, const QString &name, const QString &caption, const QString &tip,
                          int left, int top);
    void Form_Load();
    void ShowWhichPicture();
    void GetDriveInfo();
    void AlwaysOnTop();
};
