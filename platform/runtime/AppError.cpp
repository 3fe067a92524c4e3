/*
 * Carries a numbered failure as a C++ exception: Raise throws an AppError, which takes the
 * caller's description or looks up the standard one for the number.
 */
#include "platform/runtime/AppError.h"

#include <QHash>

// m_what is made from m_description, so the header must go on declaring it after m_description:
// members are initialised in that order. The UTF-8 copy is kept as a member because what() returns
// a pointer into it, which is good only while the exception lives. An empty description counts as
// none: Raise(11) reads "Division by zero".
AppError::AppError(int number, QString description)
    : m_number(number),
      m_description(description.isEmpty() ? standardDescription(number) : std::move(description)),
      m_what(m_description.toUtf8())
{
}

QString AppError::standardDescription(int number)
{
    // Built on the first call and only read afterwards, so failures on several threads can share
    // it.
    static const QHash<int, QString> texts = {
        {ErrNo::Overflow, QStringLiteral("Overflow")},
        {ErrNo::OutOfMemory, QStringLiteral("Out of memory")},
        {ErrNo::SubscriptOutOfRange, QStringLiteral("Subscript out of range")},
        {ErrNo::DivisionByZero, QStringLiteral("Division by zero")},
        {ErrNo::TypeMismatch, QStringLiteral("Type mismatch")},
        {ErrNo::BadFileNameOrNumber, QStringLiteral("Bad file name or number")},
        {ErrNo::FileNotFound, QStringLiteral("File not found")},
        {ErrNo::BadFileMode, QStringLiteral("Bad file mode")},
        {ErrNo::FileAlreadyOpen, QStringLiteral("File already open")},
        {ErrNo::DeviceIO, QStringLiteral("Device I/O error")},
        {ErrNo::DiskFull, QStringLiteral("Disk full")},
        {ErrNo::InputPastEnd, QStringLiteral("Input past end of file")},
        {ErrNo::BadRecordNumber, QStringLiteral("Bad record number")},
        {ErrNo::PermissionDenied, QStringLiteral("Permission denied")},
        {ErrNo::DiskNotReady, QStringLiteral("Disk not ready")},
        {ErrNo::PathFileAccess, QStringLiteral("Path/File access error")},
        {ErrNo::PathNotFound, QStringLiteral("Path not found")},
        {ErrNo::ResourceNotFound, QStringLiteral("Resource not found")},
        {ErrNo::InvalidPropertyValue, QStringLiteral("Invalid property value")},
        {ErrNo::InvalidPropertyArrayIndex, QStringLiteral("Invalid property array index")},
        {ErrNo::CannotCreateObject, QStringLiteral("ActiveX component can't create object")},
        {ErrNo::ObjectDoesNotSupport, QStringLiteral("Object doesn't support this property or method")},
        {ErrNo::ProtectedText, QStringLiteral("Can't change protected text")},
        {ErrNo::CancelSelected, QStringLiteral("Cancel was selected.")},
    };
    // A number without an entry, such as 5, gets this general text rather than an empty one.
    return texts.value(number, QStringLiteral("Application-defined or object-defined error"));
}

void Raise(int number, const QString &description)
{
    throw AppError(number, description);
}
