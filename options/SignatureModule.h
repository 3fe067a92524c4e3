#pragma once

#include <cstddef>

// The update's signature check, built as the module "tegwell_signature"
// (with libcrypto) that the core loads when an update is first checked.
namespace SignatureModule {

inline constexpr const char *Name = "tegwell_signature";
inline constexpr const char *VerifySymbol = "tegwell_verify_ed25519";

// 1 when signature (64 bytes) is a valid Ed25519 signature of the message
// by the public key (32 bytes), else 0.
using VerifyFunction = int (*)(const unsigned char *key, const unsigned char *signature,
                               const unsigned char *message, std::size_t size);

} // namespace SignatureModule
