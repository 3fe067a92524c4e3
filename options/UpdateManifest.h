#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <memory>

class QTemporaryFile;

// What a program update is checked against before it may replace the
// program file: a small signed text beside the file on the update server,
//     version=10.9
//     size=12345
//     sha256=<64 hex digits>
// signed with the maker's Ed25519 key (the signature file holds the base64
// signature over the manifest's exact bytes).
namespace UpdateManifest {

// Neither file may be longer than this.
constexpr qint64 MaxBytes = 4096;

struct Manifest {
    int major = 0;
    int minor = 0;
    qint64 size = -1;
    QByteArray sha256; // 32 bytes
};

// False, with the reason, when the text is not a complete manifest.
bool Parse(const QByteArray &text, Manifest &out, QString *reason = nullptr);

// True when signatureText (base64) is a valid signature of message by the
// key publicKeyBase64 (base64 of the 32-byte Ed25519 public key).
bool VerifySignature(const QByteArray &message, const QByteArray &signatureText, const QString &publicKeyBase64,
                     QString *reason = nullptr);

// True when the key is base64 of exactly 32 bytes.
bool IsUsableKey(const QString &publicKeyBase64);

// True when major.minor is later than running.
bool IsNewer(int major, int minor, int runningMajor, int runningMinor);

// Writes a download to a fresh temporary file (readable by its owner only)
// in one folder, counting and hashing it as it arrives; deleted unless kept.
class Receiver {
public:
    explicit Receiver(const QString &folder);
    ~Receiver();
    Receiver(const Receiver &) = delete;
    Receiver &operator=(const Receiver &) = delete;

    // False with the reason when the file could not be made.
    bool open(QString *reason);
    bool write(const QByteArray &chunk, QString *reason);
    qint64 size() const { return m_size; }
    QString fileName() const;
    // Flushes and closes; then compares what arrived with the manifest.
    bool finish(const Manifest &manifest, QString *reason);
    // Syncs to disk, makes the file executable and renames it over target in
    // the same folder, then syncs the folder. Once done the file is not
    // deleted any more.
    bool moveOver(const QString &target, QString *reason);
    void discard();

private:
    QString m_folder;
    std::unique_ptr<QTemporaryFile> m_file;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
    qint64 m_size = 0;
};

} // namespace UpdateManifest
