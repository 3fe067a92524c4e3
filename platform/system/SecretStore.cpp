/*
 * Passes each request for a secret to the backend now in place: the system keyring at first, or a
 * fake while one lives. Keyring requests go through runInModule(), which finds the module's
 * function, runs it and records failures in two texts shared by the whole program. Those texts
 * tell of keyring calls only, as a fake does not touch them.
 */
#include "platform/system/SecretStore.h"

#include "platform/runtime/NestedWait.h"
#include "platform/system/KeyringModule.h"
#include "platform/system/LazyModule.h"

#include <QObject>

namespace {

QString g_lastError;
QString g_moduleMissing;

// The keyring's code is loaded with the first secret asked for.
SecretStore::Result runInModule(KeyringModule::Op op, const QString &key, QString *secret, int waitMs)
{
    QString loadError;
    const auto run = reinterpret_cast<KeyringModule::RunFunction>(
        LazyModule::resolve(KeyringModule::Name, KeyringModule::RunSymbol, &loadError));
    if (!run) {
        g_lastError = QObject::tr("The system keyring could not be reached: %1").arg(loadError);
        g_moduleMissing = g_lastError;
        return SecretStore::Result::Unavailable;
    }
    // Cleared before the call, so that a keyring that fails to answer is not taken for a missing
    // module.
    g_moduleMissing.clear();
    // The module waits for the keyring in an event loop of its own.
    const NestedWait wait;
    return run(op, key, secret, waitMs, &g_lastError);
}

} // namespace

// Returns the pointer itself by reference, which lets a fake put itself in place and later restore
// the one before.
SecretStore::Backend *&SecretStore::current()
{
    static Backend *backend = &keyringBackend();
    return backend;
}

SecretStore::Keyring &SecretStore::keyringBackend()
{
    static Keyring keyring;
    return keyring;
}

SecretStore::Result SecretStore::read(const QString &key, QString *secret)
{
    // A failed read then leaves no earlier secret in the caller's string.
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

QString SecretStore::moduleMissingText()
{
    return current() == &keyringBackend() ? g_moduleMissing : QString();
}

SecretStore::Result SecretStore::Keyring::read(const QString &key, QString *secret)
{
    return runInModule(KeyringModule::Op::Read, key, secret, m_waitMs);
}

SecretStore::Result SecretStore::Keyring::write(const QString &key, const QString &secret)
{
    // The module's function takes a pointer it may write through, so it gets a copy.
    QString text = secret;
    return runInModule(KeyringModule::Op::Write, key, &text, m_waitMs);
}

SecretStore::Result SecretStore::Keyring::remove(const QString &key)
{
    QString none;
    return runInModule(KeyringModule::Op::Remove, key, &none, m_waitMs);
}

SecretStore::Fake::Fake() : m_previous(current())
{
    current() = this;
}

// Fakes can be nested, but must end in the reverse order of their making, or a dead one becomes
// current again.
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
    // Removing a key that is not there is Ok too.
    entries.remove(key);
    return Result::Ok;
}
