#pragma once

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

// The system's trusted certificates, read once: the store takes a good part
// of a second to parse, and a server trusted besides it is asked again at
// every request and every send.
inline const QList<QSslCertificate> &SystemCaCertificates()
{
    static const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    return system;
}
