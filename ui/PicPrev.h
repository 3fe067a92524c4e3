#pragma once

#include "platform/runtime/property.h"

#include <QPointer>
#include <QString>
#include <QWidget>


// The open (or save) dialog of the editors' Insert Picture command, with a
// preview beside the file list. Every property starts at 0, False or the
// empty text; FileName keeps the last choice between uses.
class PicPrev {
    TEGWELL_PROPERTY(bool, CancelError);
    TEGWELL_PROPERTY(QPointer<QWidget>, hOwner);
    // 16 shows the Help button.
    TEGWELL_PROPERTY(int, Flags);
    TEGWELL_PROPERTY(QString, DialogTitle);
    TEGWELL_PROPERTY(QString, DefaultExt);
    TEGWELL_PROPERTY(QString, FileName);
    TEGWELL_PROPERTY(QString, FileTitle);
    TEGWELL_PROPERTY(QString, Filter);
    TEGWELL_PROPERTY(int, FilterIndex);
    // Empty: the data folder.
    TEGWELL_PROPERTY(QString, InitDir);
    // Screen pixels; both 0 leave the dialog where the platform puts it.
    TEGWELL_PROPERTY(int, Left);
    TEGWELL_PROPERTY(int, Top);
    TEGWELL_PROPERTY(QString, OKText);
    TEGWELL_PROPERTY(QString, CancelText);
    TEGWELL_PROPERTY(QString, HelpText);

public:
    static constexpr int ShowHelpFlag = 16;
    // The filter of every picture kind the program reads, each in small and
    // capital letters: the dialog tells names apart by case, and a camera
    // names its photos "IMG_1234.JPG".
    static QString PicturesFilter();
    // Whether the file's name is one PicturesFilter() shows.
    static bool IsPictureName(const QString &path);

    // Cancel keeps FileName and FileTitle, or raises error 32755 when
    // CancelError is set.
    void ShowOpen();
    void ShowSave();

private:
    void show(bool save);
};
