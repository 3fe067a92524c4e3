#include "platform/system/KeyringModule.h"

#include <qt6keychain/keychain.h>

#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <memory>

namespace {

const QString kService = QStringLiteral("Tegwell");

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
SecretStore::Result run(QKeychain::Job &job, int waitMs, QString *errorText)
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
        *errorText = QObject::tr("The system keyring did not answer.");
        return SecretStore::Result::Unavailable;
    }
    *errorText = job.error() == QKeychain::NoError ? QString() : job.errorString();
    return resultOf(job.error());
}

} // namespace

extern "C" Q_DECL_EXPORT SecretStore::Result tegwell_keyring_run(KeyringModule::Op op, const QString &key,
                                                                 QString *secret, int waitMs, QString *errorText)
{
    switch (op) {
    case KeyringModule::Op::Read: {
        QKeychain::ReadPasswordJob job(kService);
        job.setKey(key);
        const SecretStore::Result r = run(job, waitMs, errorText);
        if (r == SecretStore::Result::Ok)
            *secret = job.textData();
        return r;
    }
    case KeyringModule::Op::Write: {
        QKeychain::WritePasswordJob job(kService);
        job.setKey(key);
        job.setTextData(*secret);
        return run(job, waitMs, errorText);
    }
    case KeyringModule::Op::Remove: {
        QKeychain::DeletePasswordJob job(kService);
        job.setKey(key);
        const SecretStore::Result r = run(job, waitMs, errorText);
        return r == SecretStore::Result::NotFound ? SecretStore::Result::Ok : r;
    }
    }
    return SecretStore::Result::Unavailable;
}

// Its type is checked against the one the core calls through.
[[maybe_unused]] static constexpr KeyringModule::RunFunction kChecked = &tegwell_keyring_run;
