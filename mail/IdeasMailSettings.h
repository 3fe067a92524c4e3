#pragma once

#include <QList>
#include <QByteArray>
#include <QString>

// Where ideas are mailed: [IdeasMail] of the deployment file. Empty by
// default; while the host or the mailbox is empty nothing is sent.
struct IdeasMailSettings {
    QString host;
    int port = 587;
    QString sender;         // the sender's address, also the login
    QString password;
    QString mailbox;        // the maker's mailbox the ideas go to
    QList<QByteArray> caCertificates;   // PEM, trusted besides the system's

    bool isConfigured() const { return !host.isEmpty() && !mailbox.isEmpty(); }

    // Read from the deployment file on first use.
    static IdeasMailSettings current();
    static void setCurrent(const IdeasMailSettings &settings);
    static IdeasMailSettings read(const QString &deployFile);
};
