/*
 * Checks one Ed25519 signature with OpenSSL behind a C-linkage entry point, so that the core can
 * find it by its plain name at run time.
 */
#include "options/SignatureModule.h"

#include <QtGlobal>

#include <openssl/evp.h>

extern "C" Q_DECL_EXPORT int tegwell_verify_ed25519(const unsigned char *key, const unsigned char *signature,
                                                    const unsigned char *message, std::size_t size)
{
    EVP_PKEY *pkey = EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key, 32);
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    // Ed25519 does its own hashing, so the digest argument stays null and the message goes through
    // the one-shot call.
    const bool good = pkey && ctx && EVP_DigestVerifyInit(ctx, nullptr, nullptr, nullptr, pkey) == 1
                      && EVP_DigestVerify(ctx, signature, 64, message, size) == 1;
    // Both frees accept null, so a failed allocation needs no separate path.
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(pkey);
    return good ? 1 : 0;
}

// Its type is checked against the one the core calls through.
[[maybe_unused]] static constexpr SignatureModule::VerifyFunction kChecked = &tegwell_verify_ed25519;
