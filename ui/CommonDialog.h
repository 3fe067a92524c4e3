#pragma once

#include "platform/runtime/property.h"

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>


// Start values of the font dialog, the dialog itself, and the user's choice
// left in the same properties. Also the about box. Every property starts at
// 0, False or the empty text.
class CommonDialog {
    TEGWELL_PROPERTY(bool, CancelError);
    TEGWELL_PROPERTY(QPointer<QWidget>, hOwner);
    TEGWELL_PROPERTY(int, Flags);
    TEGWELL_PROPERTY(QString, DialogTitle);
    TEGWELL_PROPERTY(QString, DialogPrompt);
    TEGWELL_PROPERTY(QString, AppName);
    TEGWELL_PROPERTY(QIcon, hIcon);
    TEGWELL_PROPERTY(bool, Bold);
    TEGWELL_PROPERTY(QString, FontName);
    TEGWELL_PROPERTY(int, FontSize);
    TEGWELL_PROPERTY(bool, Italic);
    TEGWELL_PROPERTY(bool, StrikeThru);
    TEGWELL_PROPERTY(bool, Underline);
    TEGWELL_PROPERTY(QString, DefaultExt);
    TEGWELL_PROPERTY(QString, FileName);
    TEGWELL_PROPERTY(QString, FileTitle);
    TEGWELL_PROPERTY(QString, Filter);
    TEGWELL_PROPERTY(QString, InitDir);
    TEGWELL_PROPERTY(int, FilterIndex);
    TEGWELL_PROPERTY(int, HelpCommand);
    TEGWELL_PROPERTY(int, HelpKey);
    TEGWELL_PROPERTY(QString, HelpFile);
    // &H00BBGGRR
    TEGWELL_PROPERTY(int, rgbResult);

public:
    // 16 or 32; any other value is stored and read as 32.
    int IconSize() const;
    void setIconSize(int size);

    // The font dialog: start values in, the user's choice out on OK. Cancel
    // keeps every property, or raises error 32755 when CancelError is set.
    void ShowFont();
    void ShowAbout();

private:
    mutable int m_IconSize = 0;
};
