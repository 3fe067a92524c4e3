#include "platform/system/SecretStore.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QTimer>

namespace {

const QString kService = QStringLiteral("Tegwell");
QString g_lastError;

// Any refusal (no keyring, a locked one, access denied) means the secret
// cannot be kept there: the caller keeps it for the run instead.
SecretStore::Result resultOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return SecretStore::Result::Ok;
    case QKeychain::EntryNotFound:
        return SecretStore::Result::NotFound;
    default:
        return SecretStore::Result::Unavailable;
    }
}

// Runs a job and waits for it at most waitMs; a keyring that does not
// answer in time counts as unavailable.
SecretStore::Result run(QKeychain::Job &job, int waitMs)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    job.start();
    if (!done) {
        limit.start(waitMs);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!done) {
        g_lastError = QObject::tr("The system keyring did not answer.");
        return SecretStore::Result::Unavailable;
    }
    g_lastError = job.error() == QKeychain::NoError ? QString() : job.errorString();
    return resultOf(job.error());
}

} // namespace

SecretStore::Backend *&SecretStore::current()
{
    static Keyring keyring;
    static Backend *backend = &keyring;
    return backend;
}

SecretStore::Result SecretStore::read(const QString &key, QString *secret)
{
    secret->clear();
    return current()->read(key, secret);
}

SecretStore::Result SecretStore::write(const QString &key, const QString &secret)
{
    return current()->write(key, secret);
}

SecretStore::Result SecretStore::remove(const QString &key)
{
    return current()->remove(key);
}

QString SecretStore::lastErrorText()
{
    return g_lastError;
}

SecretStore::Result SecretStore::Keyring::read(const QString &key, QString *secret)
{
    QKeychain::ReadPasswordJob job(kService);
    job.setKey(key);
    const Result r = run(job, m_waitMs);
    if (r == Result::Ok)
        *secret = job.textData();
    return r;
}

SecretStore::Result SecretStore::Keyring::write(const QString &key, const QString &secret)
{
    QKeychain::WritePasswordJob job(kService);
    job.setKey(key);
    job.setTextData(secret);
    return run(job, m_waitMs);
}

SecretStore::Result SecretStore::Keyring::remove(const QString &key)
{
    QKeychain::DeletePasswordJob job(kService);
    job.setKey(key);
    const Result r = run(job, m_waitMs);
    return r == Result::NotFound ? Result::Ok : r;
}

SecretStore::Fake::Fake() : m_previous(current())
{
    current() = this;
}

SecretStore::Fake::~Fake()
{
    current() = m_previous;
}

SecretStore::Result SecretStore::Fake::read(const QString &key, QString *secret)
{
    if (!available)
        return Result::Unavailable;
    if (!entries.contains(key))
        return Result::NotFound;
    *secret = entries.value(key);
    return Result::Ok;
}

SecretStore::Result SecretStore::Fake::write(const QString &key, const QString &secret)
{
    if (!available)
        return Result::Unavailable;
    entries.insert(key, secret);
    return Result::Ok;
}

SecretStore::Result SecretStore::Fake::remove(const QString &key)
{
    if (!available)
        return Result::Unavailable;
    entries.remove(key);
    return Result::Ok;
}
