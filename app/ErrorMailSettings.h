#pragma once

#include <QList>
#include <QByteArray>
#include <QString>

// Where error reports are mailed. Set at deploy time; empty by default,
// and while the host or the mailbox is empty no report is mailed.
struct ErrorMailSettings {
    QString host;
    quint16 port = 587;
    QString mailbox;        // the support mailbox the reports go to
    QString sender;         // the sender's address, also the login
    QString password;
    int timeoutSeconds = 60;  // the longest a report may hold the program
    QList<QByteArray> caCertificates;   // PEM, trusted besides the system's

    bool isConfigured() const { return !host.isEmpty() && !mailbox.isEmpty(); }

    static ErrorMailSettings current();
    static void setCurrent(const ErrorMailSettings &settings);
};
