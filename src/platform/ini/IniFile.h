#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

// INI files as the family's programs write them: Windows-1252 bytes, CR LF,
// (UTF-8, with or without a byte-order mark, when a text editor saved it so;
// written back in the encoding read), sections and keys found without regard to case, values as written (blanks
// around "=" dropped and one pair of enclosing quotes removed, as the Windows
// profile functions do). Every write goes to disk at once and keeps the rest
// of the file (comments, order, other sections) as it was.
namespace w284::ini {

class IniError : public std::runtime_error
{
public:
    explicit IniError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The path of an existing file whose name matches the given one without regard
// to case ("ZORV.INI", "Zorv.ini", "zorv.ini"); the path as given when none
// exists or when it exists as written.
QString resolveCaseInsensitive(const QString &path);

class IniFile
{
public:
    // The file need not exist; it is created by the first write. The name is
    // matched without regard to case in its folder.
    explicit IniFile(const QString &path);

    QString fileName() const { return m_path; }
    bool exists() const;
    // Reads the file again when it changed on disk (another program may have
    // written it); an unchanged file is not parsed again.
    void reload();

    QString readString(const QString &section, const QString &key,
                       const QString &defaultValue = QString()) const;
    int readInteger(const QString &section, const QString &key, int defaultValue = 0) const;
    // The integer value is not 0; a value that is not a number gives the default.
    bool readBool(const QString &section, const QString &key, bool defaultValue = false) const;
    double readFloat(const QString &section, const QString &key, double defaultValue = 0) const;

    // Throw IniError when the file cannot be written.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value); // "1" / "0"
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSections() const;
    QStringList readSection(const QString &section) const;       // key names
    QStringList readSectionValues(const QString &section) const; // "key=value"

    // TIniFile-style spellings, for code that follows the family's names.
    QString ReadString(const QString &s, const QString &k, const QString &d = QString()) const { return readString(s, k, d); }
    int ReadInteger(const QString &s, const QString &k, int d = 0) const { return readInteger(s, k, d); }
    bool ReadBool(const QString &s, const QString &k, bool d = false) const { return readBool(s, k, d); }
    void WriteString(const QString &s, const QString &k, const QString &v) { writeString(s, k, v); }
    void WriteInteger(const QString &s, const QString &k, int v) { writeInteger(s, k, v); }
    void WriteBool(const QString &s, const QString &k, bool v) { writeBool(s, k, v); }
    bool SectionExists(const QString &s) const { return sectionExists(s); }
    bool ValueExists(const QString &s, const QString &k) const { return valueExists(s, k); }
    void EraseSection(const QString &s) { eraseSection(s); }
    void DeleteKey(const QString &s, const QString &k) { deleteKey(s, k); }

    struct Content;

private:
    static std::shared_ptr<const Content> parse(const QByteArray &bytes);
    const Content &content() const { return *m_content; }
    void load();
    // Writes the given lines (the whole file) and makes them the content.
    void save(const QStringList &lines);

    QString m_path;
    // Shared by every IniFile of the same file while the file is unchanged:
    // the program reads ZORV.INI many times during start.
    std::shared_ptr<const Content> m_content;
};

} // namespace w284::ini
