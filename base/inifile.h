#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QString>
#include <QStringList>

// An INI file as Windows keeps it: sections and keys found without regard to case, values
// exactly as written (no escaping, no quotes), the first of two equal keys wins. Lines we do
// not know (comments, other sections and keys) are written back as they were read.
class IniFile
{
public:
    enum class Encoding { Utf8, Windows1252 };

    static constexpr QFileDevice::Permissions PrivatePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions SharedPermissions = PrivatePermissions | QFileDevice::ReadGroup
        | QFileDevice::ReadOther;

    explicit IniFile(Encoding encoding = Encoding::Utf8) : m_encoding(encoding) { }

    // A missing file reads as empty and is no error; an unreadable one leaves the content empty.
    bool load(const QString &path, QString *error = nullptr);
    // Line ends CR LF or LF.
    void parse(const QByteArray &bytes);
    // Every line ended by CR LF.
    QByteArray toBytes() const;
    // Replaces the file in one step: when writing fails the old file stays and `error` says why.
    bool save(const QString &path, QString *error, QFileDevice::Permissions permissions = SharedPermissions) const;

    bool contains(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Decimal, "$hex" or "0xhex"; the default when missing or not a number.
    int integer(const QString &section, const QString &key, int defaultValue) const;
    // Any integer other than 0 is true.
    bool boolean(const QString &section, const QString &key, bool defaultValue) const;

    void setValue(const QString &section, const QString &key, const QString &value);
    void setInteger(const QString &section, const QString &key, int value);
    void setBoolean(const QString &section, const QString &key, bool value); // "1" / "0"

    QStringList sections() const;
    // The section's keys in file order, each once.
    QStringList keys(const QString &section) const;
    void removeKey(const QString &section, const QString &key);
    void removeSection(const QString &section);

private:
    struct Line
    {
        QString text; // as read, for lines that are not key=value
        QString key;  // empty for such lines
        QString value;
    };

    struct Section
    {
        QString name;   // empty for the lines before the first section
        QString header; // the "[name]" line as read
        QList<Line> lines;
    };

    const Section *findSection(const QString &name) const;
    Section *findSection(const QString &name);
    static const Line *findKey(const Section &section, const QString &key);

    Encoding m_encoding;
    QList<Section> m_sections;
};
