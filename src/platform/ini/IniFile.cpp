#include "platform/ini/IniFile.h"

#include "platform/io/AtomicFile.h"

#include "platform/text/Codecs.h"
#include "platform/text/Convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <QStringDecoder>

#include <mutex>
#include <sys/stat.h>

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

// Without a byte-order mark a file is the family's Windows-1252, unless it is
// valid UTF-8 with a character beyond ASCII, as text editors save it. A
// Windows-1252 text with accented letters is practically never valid UTF-8:
// its "ã" is a lone byte that UTF-8 only uses to start a sequence, never
// followed by a plain letter.
bool ehUtf8SemMarca(const QByteArray &bytes)
{
    bool alemDoAscii = false;
    for (const char c : bytes)
        if (uchar(c) >= 0x80) {
            alemDoAscii = true;
            break;
        }
    if (!alemDoAscii)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8(bytes);
    return !texto.isEmpty() && !utf8.hasError();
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

struct IniFile::Content
{
    struct Range { int header = -1; int begin = 0; int end = 0; }; // lines [begin, end)

    QStringList lines;
    QString eol = QStringLiteral("\r\n");
    bool utf8Bom = false;
    bool utf8 = false; // with or without the mark; written back the same way
    // Case-folded section name -> its first occurrence; case-folded key ->
    // its first line inside that occurrence. Built once per parse, so a read
    // does not walk the whole file.
    QHash<QString, Range> sections;
    QHash<QString, QHash<QString, int>> keys;

    Range section(const QString &name) const { return sections.value(name.toCaseFolded()); }
    int key(const QString &sectionName, const QString &keyName) const
    {
        const auto s = keys.constFind(sectionName.toCaseFolded());
        return s == keys.cend() ? -1 : s->value(keyName.toCaseFolded(), -1);
    }

    void index()
    {
        sections.clear();
        keys.clear();
        QString name, k;
        // The section being read, when it is its name's first occurrence.
        QString aberta;
        Range faixa;
        QHash<QString, int> chaves;
        auto fecha = [&](int fim) {
            if (faixa.header < 0)
                return;
            faixa.end = fim;
            sections.insert(aberta, faixa);
            keys.insert(aberta, chaves);
            faixa = Range();
            chaves.clear();
        };
        bool lendo = false;
        for (int i = 0; i < lines.size(); ++i) {
            if (parseHeader(lines[i], &name)) {
                fecha(i);
                const QString folded = name.toCaseFolded();
                // A blank name ("[ ]") is a section like any other: only an
                // earlier occurrence of the same name hides this one.
                lendo = !sections.contains(folded);
                if (lendo) {
                    aberta = folded;
                    faixa.header = i;
                    faixa.begin = i + 1;
                }
                continue;
            }
            if (lendo && parseEntry(lines[i], &k, nullptr)) {
                const QString folded = k.toCaseFolded();
                if (!chaves.contains(folded))
                    chaves.insert(folded, i);
            }
        }
        fecha(int(lines.size()));
    }
};

namespace {

// What tells that a file is still the one parsed: its identity, size and
// modification time.
struct Carimbo
{
    bool existe = false;
    quint64 dispositivo = 0, inode = 0;
    qint64 tamanho = 0, mtimeSeg = 0, mtimeNs = 0;

    bool operator==(const Carimbo &o) const
    {
        return existe == o.existe && dispositivo == o.dispositivo && inode == o.inode && tamanho == o.tamanho &&
               mtimeSeg == o.mtimeSeg && mtimeNs == o.mtimeNs;
    }
};

Carimbo carimbo(const QString &path)
{
    Carimbo c;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return c;
    c.existe = true;
    c.dispositivo = quint64(st.st_dev);
    c.inode = quint64(st.st_ino);
    c.tamanho = qint64(st.st_size);
    c.mtimeSeg = qint64(st.st_mtim.tv_sec);
    c.mtimeNs = qint64(st.st_mtim.tv_nsec);
    return c;
}

// A file changed within the file system's timestamp granularity of the
// moment it was parsed may have changed again without its stamp showing it:
// such a file's bytes are compared before its parse is reused.
bool recente(const Carimbo &c)
{
    return QDateTime::currentSecsSinceEpoch() - c.mtimeSeg < 3;
}

struct Entrada
{
    Carimbo carimbo;
    QByteArray bytes;
    std::shared_ptr<const IniFile::Content> conteudo;
};

std::mutex &travaCache()
{
    static std::mutex m;
    return m;
}

QHash<QString, Entrada> &cache()
{
    static QHash<QString, Entrada> c;
    return c;
}

} // namespace

std::shared_ptr<const IniFile::Content> IniFile::parse(const QByteArray &bytes)
{
    auto c = std::make_shared<Content>();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        c->utf8Bom = c->utf8 = true;
        text = QString::fromUtf8(bytes.mid(3));
    } else if (ehUtf8SemMarca(bytes)) {
        c->utf8 = true;
        text = QString::fromUtf8(bytes);
    } else {
        text = text::fromCp1252(bytes);
    }
    c->eol = text.contains(QLatin1String("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                            : QStringLiteral("\n");
    // Lines end in CR LF, LF or CR. Split in one pass: replacing the breaks in
    // the text first moves the rest of a large file once per break.
    const QChar *d = text.constData();
    const qsizetype n = text.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] != u'\n' && d[i] != u'\r')
            continue;
        c->lines << QString(d + inicio, i - inicio);
        if (d[i] == u'\r' && i + 1 < n && d[i + 1] == u'\n')
            ++i;
        inicio = i + 1;
    }
    if (inicio < n)
        c->lines << QString(d + inicio, n - inicio); // a last line without a break
    c->index();
    return c;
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
    const QString chave = QFileInfo(m_path).absoluteFilePath();
    const Carimbo antes = carimbo(m_path);
    if (!antes.existe) {
        m_content = parse(QByteArray());
        return;
    }
    {
        std::lock_guard<std::mutex> l(travaCache());
        const auto e = cache().constFind(chave);
        if (e != cache().cend() && e->carimbo == antes && !recente(antes)) {
            m_content = e->conteudo;
            return;
        }
    }
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_content = parse(QByteArray());
        return;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    const Carimbo depois = carimbo(m_path);
    std::lock_guard<std::mutex> l(travaCache());
    const auto e = cache().constFind(chave);
    if (e != cache().cend() && e->bytes == bytes) {
        m_content = e->conteudo;
    } else {
        m_content = parse(bytes);
    }
    // Only a read that no writer overlapped is kept for the next reader.
    if (depois == antes)
        cache().insert(chave, Entrada{depois, bytes, m_content});
}

void IniFile::save(const QStringList &lines)
{
    const Content &atual = content();
    QString text = lines.join(atual.eol);
    if (!lines.isEmpty())
        text += atual.eol;
    const QByteArray bytes = !atual.utf8 ? text::toCp1252(text)
                             : atual.utf8Bom ? QByteArray("\xEF\xBB\xBF") + text.toUtf8()
                                             : text.toUtf8();
    try {
        io::writeFileAtomically(m_path, bytes);
    } catch (const io::FileWriteError &e) {
        throw IniError(QStringLiteral("Não foi possível gravar o arquivo de configuração: ") + m_path + QStringLiteral("\r") +
                       QString::fromUtf8(e.what()));
    }
    // What was written is the content now, for this object and every later
    // reader of the file.
    m_content = parse(bytes);
    const Carimbo c = carimbo(m_path);
    std::lock_guard<std::mutex> l(travaCache());
    if (c.existe)
        cache().insert(QFileInfo(m_path).absoluteFilePath(), Entrada{c, bytes, m_content});
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const int i = content().key(section, key);
    if (i < 0)
        return defaultValue;
    QString k, v;
    parseEntry(content().lines[i], &k, &v);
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
    QStringList lines = content().lines;
    const Content::Range r = content().section(section);
    if (r.header < 0) {
        lines << QLatin1Char('[') + section + QLatin1Char(']') << key + QLatin1Char('=') + value;
    } else {
        const int i = content().key(section, key);
        if (i >= 0) {
            QString k;
            parseEntry(lines[i], &k, nullptr);
            lines[i] = k + QLatin1Char('=') + value;
        } else {
            int at = r.end;
            while (at > r.begin && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, key + QLatin1Char('=') + value);
        }
    }
    save(lines);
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
    QStringList lines = content().lines;
    // Every occurrence goes, not only the first one reads see.
    bool changed = false;
    QString name;
    for (int i = 0; i < lines.size();) {
        if (!parseHeader(lines[i], &name) || name.compare(section, Qt::CaseInsensitive) != 0) {
            ++i;
            continue;
        }
        int fim = i + 1;
        while (fim < lines.size() && !parseHeader(lines[fim], &name))
            ++fim;
        lines.erase(lines.begin() + i, lines.begin() + fim);
        changed = true;
    }
    if (changed)
        save(lines);
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    load();
    const int i = content().key(section, key);
    if (i < 0)
        return;
    QStringList lines = content().lines;
    lines.removeAt(i);
    save(lines);
}

bool IniFile::sectionExists(const QString &section) const
{
    return content().section(section).header >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return content().key(section, key) >= 0;
}

QStringList IniFile::readSections() const
{
    QStringList out;
    QString name;
    for (const QString &l : content().lines)
        if (parseHeader(l, &name) && !out.contains(name, Qt::CaseInsensitive))
            out << name;
    return out;
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList out;
    const Content::Range r = content().section(section);
    if (r.header < 0)
        return out;
    QString k;
    for (int i = r.begin; i < r.end; ++i)
        if (parseEntry(content().lines[i], &k, nullptr) && !out.contains(k, Qt::CaseInsensitive))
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
