#include "platform/ini/IniFile.h"

#include "platform/text/Codecs.h"
#include "platform/text/Convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace w284::ini {

namespace {

bool isComment(const QString &trimmed)
{
    return trimmed.startsWith(u';');
}

bool parseHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return false;
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

// Key and value of a "key=value" line; false for blank lines, comments and
// lines without "=".
bool parseEntry(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || isComment(t) || t.startsWith(u'['))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value) {
        QString v = t.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

} // namespace

IniError::IniError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString resolveCaseInsensitive(const QString &path)
{
    QFileInfo fi(path);
    if (fi.exists())
        return path;
    QDir dir = fi.dir();
    if (!dir.exists())
        return path;
    const QString wanted = fi.fileName();
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &e : entries)
        if (e.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return path;
}

IniFile::IniFile(const QString &path)
    : m_path(resolveCaseInsensitive(path))
{
    load();
}

bool IniFile::exists() const
{
    return QFileInfo::exists(m_path);
}

void IniFile::reload()
{
    m_path = resolveCaseInsensitive(m_path);
    load();
}

void IniFile::load()
{
    m_lines.clear();
    m_utf8Bom = false;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_utf8Bom = true;
        text = QString::fromUtf8(bytes.mid(3));
    } else {
        text = text::fromCp1252(bytes);
    }
    m_eol = text.contains(QLatin1String("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                           : QStringLiteral("\n");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    m_lines = text.split(u'\n');
    if (!m_lines.isEmpty() && m_lines.back().isEmpty())
        m_lines.removeLast(); // the final line break
}

void IniFile::save()
{
    QString text = m_lines.join(m_eol);
    if (!m_lines.isEmpty())
        text += m_eol;
    const QByteArray bytes = m_utf8Bom ? QByteArray("\xEF\xBB\xBF") + text.toUtf8() : text::toCp1252(text);
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw IniError(QStringLiteral("Não foi possível gravar o arquivo de configuração: ") + m_path);
}

IniFile::Range IniFile::findSection(const QString &section) const
{
    Range r;
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (!parseHeader(m_lines[i], &name))
            continue;
        if (r.header >= 0) {
            r.end = i;
            return r;
        }
        if (name.compare(section, Qt::CaseInsensitive) == 0) {
            r.header = i;
            r.begin = i + 1;
        }
    }
    if (r.header >= 0)
        r.end = int(m_lines.size());
    return r;
}

int IniFile::findKey(const Range &r, const QString &key) const
{
    if (r.header < 0)
        return -1;
    QString k;
    for (int i = r.begin; i < r.end; ++i)
        if (parseEntry(m_lines[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = findKey(findSection(section), key);
    if (i < 0)
        return defaultValue;
    QString k, v;
    parseEntry(m_lines[i], &k, &v);
    return v;
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString v = readString(section, key);
    return v.isEmpty() ? defaultValue : text::strToIntDef(v, defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    double v = 0;
    return text::tryStrToFloat(readString(section, key), &v) ? v : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    load(); // keep what another writer has put there meanwhile
    const Range r = findSection(section);
    if (r.header < 0) {
        m_lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
    } else {
        const int i = findKey(r, key);
        if (i >= 0) {
            QString k;
            parseEntry(m_lines[i], &k, nullptr);
            m_lines[i] = k + QLatin1Char('=') + value;
        } else {
            int at = r.end;
            while (at > r.begin && m_lines[at - 1].trimmed().isEmpty())
                --at;
            m_lines.insert(at, key + QLatin1Char('=') + value);
        }
    }
    save();
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::eraseSection(const QString &section)
{
    load();
    bool changed = false;
    for (Range r = findSection(section); r.header >= 0; r = findSection(section)) {
        m_lines.erase(m_lines.begin() + r.header, m_lines.begin() + r.end);
        changed = true;
    }
    if (changed)
        save();
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    load();
    const int i = findKey(findSection(section), key);
    if (i < 0)
        return;
    m_lines.removeAt(i);
    save();
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section).header >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return findKey(findSection(section), key) >= 0;
}

QStringList IniFile::readSections() const
{
    QStringList out;
    QString name;
    for (const QString &l : m_lines)
        if (parseHeader(l, &name) && !out.contains(name, Qt::CaseInsensitive))
            out << name;
    return out;
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList out;
    const Range r = findSection(section);
    if (r.header < 0)
        return out;
    QString k;
    for (int i = r.begin; i < r.end; ++i)
        if (parseEntry(m_lines[i], &k, nullptr) && !out.contains(k, Qt::CaseInsensitive))
            out << k;
    return out;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    QStringList out;
    for (const QString &k : readSection(section))
        out << k + QLatin1Char('=') + readString(section, k);
    return out;
}

} // namespace w284::ini
