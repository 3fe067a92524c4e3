#pragma once

#include <QHash>
#include <QString>

// Secrets (the e-mail password) in the system keyring, never in a file of
// ours. Each call waits for the keyring a bounded time while windows keep
// painting. Tests put a SecretStore::Fake in place of the keyring.
class SecretStore {
public:
    enum class Result { Ok, NotFound, Unavailable };

    static Result read(const QString &key, QString *secret);
    static Result write(const QString &key, const QString &secret);
    static Result remove(const QString &key);
    // The keyring's own words for the last failure.
    static QString lastErrorText();
    // When the last call found the keyring's module missing or damaged,
    // the words that name its file; empty when it loaded (and while a fake
    // stands in). A keyring that does not answer is not this.
    static QString moduleMissingText();

    class Backend {
    public:
        virtual ~Backend() = default;
        virtual Result read(const QString &key, QString *secret) = 0;
        virtual Result write(const QString &key, const QString &secret) = 0;
        virtual Result remove(const QString &key) = 0;
    };

    // The real keyring, over QtKeychain, without its clear-text fallback.
    class Keyring : public Backend {
    public:
        explicit Keyring(int waitMs = 10000) : m_waitMs(waitMs) {}
        Result read(const QString &key, QString *secret) override;
        Result write(const QString &key, const QString &secret) override;
        Result remove(const QString &key) override;
    private:
        int m_waitMs;
    };

    // Stands in for the keyring while it lives.
    class Fake : public Backend {
    public:
        Fake();
        ~Fake() override;
        Fake(const Fake &) = delete;
        Fake &operator=(const Fake &) = delete;
        Result read(const QString &key, QString *secret) override;
        Result write(const QString &key, const QString &secret) override;
        Result remove(const QString &key) override;

        QHash<QString, QString> entries;
        bool available = true;
    private:
        Backend *m_previous;
    };

private:
    static Backend *&current();
    static Keyring &keyringBackend();
};
