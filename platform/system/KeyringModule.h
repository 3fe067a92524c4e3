#pragma once

#include "platform/system/SecretStore.h"

// The keyring's side of SecretStore, built as the module "tegwell_keyring"
// (with QtKeychain and D-Bus) that the core loads when a secret is first
// asked for.
namespace KeyringModule {

inline constexpr const char *Name = "tegwell_keyring";
inline constexpr const char *RunSymbol = "tegwell_keyring_run";

enum class Op { Read, Write, Remove };

// Runs one keyring job and waits for it at most waitMs. *secret is read for
// Write and set by Read; *errorText gets the keyring's words for a failure.
using RunFunction = SecretStore::Result (*)(Op op, const QString &key, QString *secret, int waitMs,
                                            QString *errorText);

} // namespace KeyringModule
