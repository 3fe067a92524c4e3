#pragma once

// A throwaway Ed25519 key pair made with libcrypto, for signing test
// manifests; no key is kept anywhere.

#include <QByteArray>
#include <QString>

#include <openssl/evp.h>

class Ed25519TestKey {
public:
    Ed25519TestKey()
    {
        EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        if (ctx && EVP_PKEY_keygen_init(ctx) == 1)
            EVP_PKEY_keygen(ctx, &m_key);
        EVP_PKEY_CTX_free(ctx);
    }
    ~Ed25519TestKey() { EVP_PKEY_free(m_key); }
    Ed25519TestKey(const Ed25519TestKey &) = delete;
    Ed25519TestKey &operator=(const Ed25519TestKey &) = delete;

    // Base64 of the 32-byte public key, as the deploy settings hold it.
    QString publicKeyBase64() const
    {
        unsigned char raw[32];
        size_t len = sizeof raw;
        if (!m_key || EVP_PKEY_get_raw_public_key(m_key, raw, &len) != 1)
            return QString();
        return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(raw), int(len)).toBase64());
    }

    // Base64 of the signature over message, as the server's .sig file holds it.
    QByteArray sign(const QByteArray &message) const
    {
        unsigned char sig[64];
        size_t len = sizeof sig;
        EVP_MD_CTX *md = EVP_MD_CTX_new();
        const bool ok = md && EVP_DigestSignInit(md, nullptr, nullptr, nullptr, m_key) == 1
                        && EVP_DigestSign(md, sig, &len,
                                          reinterpret_cast<const unsigned char *>(message.constData()),
                                          size_t(message.size()))
                               == 1;
        EVP_MD_CTX_free(md);
        return ok ? QByteArray(reinterpret_cast<const char *>(sig), int(len)).toBase64() : QByteArray();
    }

private:
    EVP_PKEY *m_key = nullptr;
};
