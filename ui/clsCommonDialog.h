#pragma once

#include "platform/runtime/property.h"

#include <QPointer>
#include <QString>
#include <QWidget>


// The common dialogs (colour, font, printer, open, save) and the help call,
// driven by properties in the manner of a dialog control. Every property
// starts at 0, False or the empty text.
class clsCommonDialog {
    TEGWELL_PROPERTY(bool, CancelError);
    TEGWELL_PROPERTY(QPointer<QWidget>, hWndOwner);
    TEGWELL_PROPERTY(int, hdc);
    TEGWELL_PROPERTY(int, Flags);
    TEGWELL_PROPERTY(int, Color);
    TEGWELL_PROPERTY(QString, FontName);
    TEGWELL_PROPERTY(int, FontSize);
    TEGWELL_PROPERTY(bool, FontBold);
    TEGWELL_PROPERTY(bool, FontItalic);
    TEGWELL_PROPERTY(bool, FontUnderline);
    TEGWELL_PROPERTY(bool, FontStrikethru);
    TEGWELL_PROPERTY(int, FromPage);
    TEGWELL_PROPERTY(int, ToPage);
    TEGWELL_PROPERTY(int, Min);
    TEGWELL_PROPERTY(int, Max);
    TEGWELL_PROPERTY(int, Copies);
    TEGWELL_PROPERTY(bool, PrinterDefault);
    TEGWELL_PROPERTY(QString, FileName);
    TEGWELL_PROPERTY(QString, FileTitle);
    TEGWELL_PROPERTY(QString, Filter);
    TEGWELL_PROPERTY(int, FilterIndex);
    TEGWELL_PROPERTY(QString, DefaultExt);
    TEGWELL_PROPERTY(QString, DialogTitle);
    TEGWELL_PROPERTY(QString, InitDir);
    TEGWELL_PROPERTY(int, MaxFileSize);
    TEGWELL_PROPERTY(QString, HelpFile);
    TEGWELL_PROPERTY(int, HelpCommand);
    TEGWELL_PROPERTY(QString, HelpKey);
    TEGWELL_PROPERTY(QString, HelpContext);
    TEGWELL_PROPERTY(QPointer<QObject>, Object);

public:
    // The error a cancelled colour dialog raises when CancelError is set.
    static constexpr int CancelPressed = int(0x8004037E);

    // 3 colour, 4 font, 5 printer, 6 help; open and save leave it.
    int action() const { return m_action; }
    // 1 after a confirmed dialog, 0 after a cancelled one or before any.
    int APIReturn() const { return m_apiReturn; }
    int ExtendedError() const { return m_extendedError; }

    void ShowColor();
    void ShowFont();
    void ShowPrinter();
    void ShowHelp();
    void ShowOpen();
    void ShowSave();

private:
    int m_action = 0;
    int m_apiReturn = 0;
    int m_extendedError = 0;

    void start();
    void showFile(bool save);
};
