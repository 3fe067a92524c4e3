#include "estimate/JobCostTemplateFile.h"

#include "app/cInifile.h"
#include "estimate/ListRowText.h"
#include "platform/files/privateprofile.h"
#include "platform/runtime/AppError.h"
#include "platform/runtime/vbnum.h"

namespace {

// Template rows are read whole; the store's own reads stop at 254 characters.
constexpr int kRowBuffer = 65536;

const QStringList kOptionKeys{QStringLiteral("RPerSq"), QStringLiteral("StPerSq"),
                              QStringLiteral("ROnRake"), QStringLiteral("SOnRake")};

bool write(cInifile &ini, const QString &key, const QString &defaultText, const QString &value)
{
    ini.setKey(key);
    ini.setDefault(defaultText);
    ini.setValue(value);
    return ini.success();
}

// 1 to 8 for a row key, 0 for another four-character key.
int rowNumber(const QString &key)
{
    if (key.left(3).compare(QStringLiteral("ROW"), Qt::CaseInsensitive) != 0)
        return 0;
    const QChar digit = key.at(3);
    return digit >= u'1' && digit <= u'8' ? digit.digitValue() : 0;
}

} // namespace

namespace JobCostTemplateFile {

bool save(cInifile &ini, const QString &section, const QList<QStringList> &rows,
          const Options &options)
{
    ini.setSection(section);
    for (int n = 1; n <= 8; ++n) {
        const QString value = ListRowText::join(rows.value(n - 1));
        if (!write(ini, QStringLiteral("Row") + QString::number(n), value, value))
            return false;
    }
    return write(ini, kOptionKeys[0], QStringLiteral("2"), perSquareText(options.ridgePerSq))
        && write(ini, kOptionKeys[1], QStringLiteral("3"), perSquareText(options.starterPerSq))
        && write(ini, kOptionKeys[2], QStringLiteral("0"), QString::number(options.ridgeOnRakes))
        && write(ini, kOptionKeys[3], QStringLiteral("0"), QString::number(options.starterOnRakes));
}

void load(cInifile &ini, const QString &section, const RowSink &row, const OptionSink &option)
{
    ini.setSection(section);
    QStringList keys;
    int count = 0;
    ini.EnumerateCurrentSection(keys, count);
    for (const QString &key : keys) {
        if (key.size() == 4) {
            ini.setKey(key);
            const int n = rowNumber(key);
            if (n == 0) {
                ini.DeleteKey();
                continue;
            }
            const QStringList fields = ListRowText::split(privateprofile::GetPrivateProfileString(
                section, key, QString(), kRowBuffer, ini.Path()));
            if (fields.size() < 3)
                Raise(ErrNo::SubscriptOutOfRange);
            row(n, fields);
        } else if (kOptionKeys.contains(key)) {
            ini.setKey(key);
            ini.setDefault(QString());
            option(key, ini.value());
        }
    }
}

QString perSquareText(const QString &boxText)
{
    return CStr(Val(boxText));
}

int checkState(const QString &value)
{
    const int state = CInt(value);
    if (state < 0 || state > 2)
        Raise(ErrNo::InvalidPropertyValue);
    return state;
}

} // namespace JobCostTemplateFile
