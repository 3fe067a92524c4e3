#pragma once

#include <QMap>
#include <QString>

// What the machine says about itself: the Linux answers to the questions
// the program asked of the Windows registry and account functions.
struct SystemValues {
    QString osName;          // os-release NAME, e.g. "Debian GNU/Linux"
    QString osVersion;       // VERSION_ID, e.g. "12"
    QString osPrettyName;    // PRETTY_NAME
    QString osVariant;       // VARIANT (an edition such as "Workstation"), often empty
    QString osCodename;      // VERSION_CODENAME, e.g. "bookworm"
    QString kernelRelease;   // e.g. "6.1.0-18-amd64"
    QString processor;       // PROCESSOR_IDENTIFIER, else the model name of /proc/cpuinfo
    QString processorCount;  // NUMBER_OF_PROCESSORS, else the count of online processors
    QString hostName;
    QString userName;        // empty when the system knows no name for the user
    bool administrator = false;  // effective user 0
    bool is64Bit = false;        // the running system is 64-bit
};

namespace SysInfo {

// Every one of the machine's values, each read once a run.
SystemValues current();

// One value, the same as current() gives. Only the values read together
// with it (the os-release names, say) are read from the machine, on the
// first time one of them is asked: the processor list and the user
// database are slow to read and the start asks for neither.
QString value(QString SystemValues::*field);
bool value(bool SystemValues::*field);

// The KEY=value pairs of an os-release file, quotes and escapes undone.
QMap<QString, QString> parseOsRelease(const QByteArray &text);
// The "model name" of the first processor in a /proc/cpuinfo text.
QString cpuModelName(const QByteArray &cpuinfo);

// Answers current() with fixed values for as long as it lives.
class FakeSysInfo {
public:
    explicit FakeSysInfo(SystemValues values);
    ~FakeSysInfo();
    FakeSysInfo(const FakeSysInfo &) = delete;
    FakeSysInfo &operator=(const FakeSysInfo &) = delete;

    SystemValues values;

private:
    FakeSysInfo *m_previous;
};

} // namespace SysInfo
