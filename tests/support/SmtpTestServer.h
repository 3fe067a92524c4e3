/*
 * Runs a Python mail server as a child process and talks to it through three channels: arguments
 * set its mode, a READY line on its standard output gives the port, and numbered JSON files in a
 * temporary folder hold the mails. start() must return true before port() means anything. The TLS
 * modes share one self-signed certificate, which a test can also hand to the code it checks.
 */
#pragma once

// Starts the loopback SMTP server of tests/fixtures/smtp_server.py and
// stops it again; received mails are read back as JSON records.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include "TiedProcess.h"
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTemporaryDir>

class SmtpTestServer {
public:
    enum class Mode { Plain, StartTls, Smtps };

    // Ending the process here, before the members go, keeps the output folder in place for as long
    // as the server may write to it.
    ~SmtpTestServer() { stop(); }

    // A throwaway certificate for 127.0.0.1, made once per test run.
    static QSslCertificate certificate()
    {
        // Yields a null certificate when the file holds none that can be read.
        return QSslCertificate::fromPath(certDir().filePath(QStringLiteral("cert.pem"))).value(0);
    }
    // The same certificate as the program's settings hold it.
    static QByteArray certificatePem() { return certificate().toPem(); }

    bool start(Mode mode, const QString &login = QString(), const QStringList &refused = {})
    {
        QStringList args{QStringLiteral(TEGWELL_FIXTURES "/smtp_server.py"), m_out.path(),
                         QStringLiteral("--mode"),
                         mode == Mode::Plain      ? QStringLiteral("plain")
                         : mode == Mode::StartTls ? QStringLiteral("starttls")
                                                  : QStringLiteral("smtps")};
        // A plain server needs no certificate, so a run with only plain servers never starts
        // openssl.
        if (mode != Mode::Plain) {
            args << QStringLiteral("--cert") << certDir().filePath(QStringLiteral("cert.pem"))
                 << QStringLiteral("--key") << certDir().filePath(QStringLiteral("key.pem"));
        }
        if (!login.isEmpty())
            args << QStringLiteral("--auth") << login;
        for (const QString &address : refused)
            args << QStringLiteral("--refuse") << address;
        // The server's errors show up in the test's own output, while standard output stays
        // readable here for the READY line.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tieToTest(m_process);
        m_process.start(python(), args);
        // The minute applies to each wait for new output, not to the whole start. The loop also
        // ends when the process exits early, so a server that fails at once does not cost the full
        // minute.
        while (m_process.waitForReadyRead(60000)) {
            while (m_process.canReadLine()) {
                const QByteArray line = m_process.readLine().trimmed();
                if (line.startsWith("READY ")) {
                    // "READY 40123" gives 40123; the six characters skipped are the word and its
                    // blank.
                    m_port = quint16(line.mid(6).toUInt());
                    return true;
                }
            }
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        // Closing the server's input comes first, with ten seconds to finish; kill is for one that
        // is still running then.
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    quint16 port() const { return m_port; }

    QList<QJsonObject> mails() const
    {
        QList<QJsonObject> result;
        // Reading stops at the first number without a file: with 1, 2 and 4 present, two mails
        // come back. The folder outlives stop(), so mails can still be read afterwards.
        for (int n = 1;; ++n) {
            QFile f(m_out.filePath(QStringLiteral("%1.json").arg(n)));
            if (!f.open(QIODevice::ReadOnly))
                return result;
            result.append(QJsonDocument::fromJson(f.readAll()).object());
        }
    }

    static QByteArray decoded(const QJsonObject &mail, const char *field)
    {
        return QByteArray::fromBase64(mail.value(QLatin1String(field)).toString().toLatin1());
    }

private:
    static QString python()
    {
        // The system interpreter, which has the Debian aiosmtpd package.
        const QString system = QStringLiteral("/usr/bin/python3");
        return QFile::exists(system) ? system
                                     : QStandardPaths::findExecutable(QStringLiteral("python3"));
    }

    static QDir certDir()
    {
        static QTemporaryDir dir;
        // A static initializer runs once, so every server in the program uses the same key pair;
        // dir is declared first because the command writes into it.
        static const bool made = [] {
            QProcess openssl;
            openssl.start(QStringLiteral("openssl"),
                          {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                           "-subj", "/CN=127.0.0.1", "-addext",
                           "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout",
                           dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
            return openssl.waitForFinished(120000) && openssl.exitCode() == 0;
        }();
        Q_UNUSED(made);
        return QDir(dir.path());
    }

    QProcess m_process;
    QTemporaryDir m_out;
    quint16 m_port = 0;
};
