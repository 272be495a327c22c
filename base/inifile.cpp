/*
 * Turns an INI text into a list of sections and writes that list back line by line, so lines it
 * does not understand survive unchanged. Each line keeps its raw text, and key=value lines also
 * keep a trimmed key and value. load or parse fills the list, and lookups walk it comparing names
 * without regard to case. Setters edit the matching line in place or insert new ones, and toBytes
 * or save turn the list back into bytes in the chosen encoding.
 */
#include "base/inifile.h"

#include "base/windows1252.h"

#include <QFile>
#include <QSaveFile>

#include <limits>
#include <utility>

namespace {

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Accepts an optional sign, then decimal digits or hexadecimal after "$" or "0x", and keeps the
// low 32 bits. "$FFFFFFFF" gives 4294967295, which passes the bound and becomes -1. "-$FFFFFFFF"
// gives -4294967295, below the int minimum, and is refused. A bare "$" leaves an empty text and is
// refused.
bool parseInteger(QString text, int *result)
{
    text = text.trimmed();
    bool negative = false;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        negative = text.startsWith(u'-');
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(u'$')) {
        base = 16;
        text.remove(0, 1);
    } else if (text.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    bool ok = false;
    // Through 64 bits, so colours written as unsigned hexadecimal still fit.
    const qint64 value = text.toLongLong(&ok, base);
    if (!ok || text.isEmpty() || value > qint64(0xFFFFFFFFu))
        return false;
    const qint64 signedValue = negative ? -value : value;
    if (signedValue < std::numeric_limits<int>::min())
        return false;
    *result = int(qint32(quint32(signedValue)));
    return true;
}

} // namespace

bool IniFile::load(const QString &path, QString *error)
{
    // Cleared first, so a missing file leaves no sections at all, not even the headerless leading
    // one that parse adds; setValue adds that one back before appending a new section.
    m_sections.clear();
    QFile file(path);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    parse(file.readAll());
    return true;
}

void IniFile::parse(const QByteArray &bytes)
{
    m_sections.clear();
    QString text;
    if (m_encoding == Encoding::Windows1252) {
        text = Windows1252::decode(bytes);
    } else {
        QByteArrayView view(bytes);
        if (view.startsWith("\xEF\xBB\xBF"))
            view = view.sliced(3);
        text = QString::fromUtf8(view);
    }

    m_sections.append(Section{});
    QStringList lines = text.split(u'\n');
    // A text ending in a newline splits into a last empty piece; dropping it keeps a blank line
    // from being added on every load and save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &raw : lines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            // The name lies between "[" and the first "]", trimmed, or runs to the line's end when
            // there is no "]": "[ Config ]" gives "Config".
            const QString name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
            m_sections.append(Section{name, raw, {}});
            continue;
        }
        Line line{raw, {}, {}};
        const qsizetype equals = raw.indexOf(u'=');
        // A line counts as key=value only when "=" is not its first character and it is no ";" or
        // "#" comment; every other line keeps just its text.
        if (equals > 0 && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
            line.key = raw.left(equals).trimmed();
            line.value = raw.mid(equals + 1).trimmed();
        }
        m_sections.last().lines.append(line);
    }
}

QByteArray IniFile::toBytes() const
{
    QString text;
    for (const Section &section : m_sections) {
        if (!section.header.isEmpty())
            text += section.header + QStringLiteral("\r\n");
        for (const Line &line : section.lines)
            text += line.text + QStringLiteral("\r\n");
    }
    return m_encoding == Encoding::Windows1252 ? Windows1252::encode(text) : text.toUtf8();
}

bool IniFile::save(const QString &path, QString *error, QFileDevice::Permissions permissions) const
{
    QSaveFile file(path);
    // The permissions are set before any content is written, so a private file is never readable by others.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(permissions)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = toBytes();
    // QSaveFile writes to a temporary file and commit replaces the target only when all went well;
    // cancelWriting drops the temporary, so the old file stays.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

const IniFile::Section *IniFile::findSection(const QString &name) const
{
    for (const Section &section : m_sections)
        if (!section.header.isEmpty() && sameName(section.name, name))
            return &section;
    return nullptr;
}

IniFile::Section *IniFile::findSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).findSection(name));
}

// Returns the first matching line, so of two equal keys only the first is read or changed.
const IniFile::Line *IniFile::findKey(const Section &section, const QString &key)
{
    for (const Line &line : section.lines)
        if (!line.key.isEmpty() && sameName(line.key, key))
            return &line;
    return nullptr;
}

bool IniFile::contains(const QString &section, const QString &key) const
{
    const Section *found = findSection(section);
    return found && findKey(*found, key);
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Section *found = findSection(section);
    const Line *line = found ? findKey(*found, key) : nullptr;
    return line ? line->value : defaultValue;
}

int IniFile::integer(const QString &section, const QString &key, int defaultValue) const
{
    int result = 0;
    return parseInteger(value(section, key), &result) ? result : defaultValue;
}

bool IniFile::boolean(const QString &section, const QString &key, bool defaultValue) const
{
    // The default is passed on as 1 or 0, so a missing or non-numeric value gives back the default
    // and any non-zero number gives true.
    return integer(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    Section *target = findSection(section);
    if (!target) {
        if (m_sections.isEmpty())
            m_sections.append(Section{});
        m_sections.append(Section{section, u'[' + section + u']', {}});
        target = &m_sections.last();
    }
    // An existing key keeps its first spelling and is rewritten as plain "key=value", losing any
    // spacing around "=" it was read with.
    if (auto *line = const_cast<Line *>(findKey(*target, key))) {
        line->value = value;
        line->text = line->key + u'=' + value;
        return;
    }
    // New keys go after the section's last non-blank line, before the blank lines that part sections.
    qsizetype at = target->lines.size();
    // Example: with lines "a=1", "", "" this stops at 1, so the new key follows "a=1" and both
    // blank lines stay after it.
    while (at > 0 && target->lines.at(at - 1).text.trimmed().isEmpty())
        --at;
    target->lines.insert(at, Line{key + u'=' + value, key, value});
}

void IniFile::setInteger(const QString &section, const QString &key, int value)
{
    setValue(section, key, QString::number(value));
}

void IniFile::setBoolean(const QString &section, const QString &key, bool value)
{
    setValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QStringList IniFile::sections() const
{
    QStringList names;
    // Two headers with the same name, in any case, are listed once, under the first one's
    // spelling.
    for (const Section &section : m_sections)
        if (!section.header.isEmpty() && !names.contains(section.name, Qt::CaseInsensitive))
            names.append(section.name);
    return names;
}

QStringList IniFile::keys(const QString &section) const
{
    QStringList names;
    if (const Section *found = findSection(section))
        for (const Line &line : found->lines)
            if (!line.key.isEmpty() && !names.contains(line.key, Qt::CaseInsensitive))
                names.append(line.key);
    return names;
}

void IniFile::removeKey(const QString &section, const QString &key)
{
    // Every line of that key in the first matching section goes, duplicates included.
    if (Section *found = findSection(section))
        found->lines.removeIf([&](const Line &line) { return !line.key.isEmpty() && sameName(line.key, key); });
}

void IniFile::removeSection(const QString &section)
{
    // Unlike the lookups, this removes every section of that name with all its lines; the
    // headerless leading section is never matched.
    m_sections.removeIf([&](const Section &s) { return !s.header.isEmpty() && sameName(s.name, section); });
}
