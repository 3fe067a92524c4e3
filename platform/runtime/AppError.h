#pragma once

#include <QString>
#include <stdexcept>

// A trapped runtime failure: the error number and description that the
// failure paths hand to the error reporter.
class AppError : public std::exception {
public:
    AppError(int number, QString description);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The runtime's own description for a numbered failure.
    static QString standardDescription(int number);

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// The numbers the runtime raises and the program tests for.
namespace ErrNo {
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int BadFileNameOrNumber = 52;
constexpr int FileNotFound = 53;
constexpr int BadFileMode = 54;
constexpr int FileAlreadyOpen = 55;
constexpr int DeviceIO = 57;
constexpr int DiskFull = 61;
constexpr int InputPastEnd = 62;
constexpr int BadRecordNumber = 63;
constexpr int PermissionDenied = 70;
constexpr int DiskNotReady = 71;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int ResourceNotFound = 326;
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPropertyArrayIndex = 381;
constexpr int CannotCreateObject = 429;
constexpr int ObjectDoesNotSupport = 438;
constexpr int ProtectedText = 32011;
constexpr int CancelSelected = 32755;
} // namespace ErrNo

[[noreturn]] void Raise(int number, const QString &description = QString());
