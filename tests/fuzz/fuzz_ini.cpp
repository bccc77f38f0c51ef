// The INI reader on arbitrary bytes: every section, key and value it lists
// can be read back, and a value it writes reads back as written, while
// everything else in the file stays readable.

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

QString &workDir()
{
    static QString dir;
    return dir;
}

QString iniPath()
{
    static const QString path = [] {
        // Memory-backed when the system has it: every input is written and saved
        // twice. scripts/fuzz gives a folder it removes even after a crash.
        QString where = qEnvironmentVariable("W284_FUZZ_TMP");
        if (where.isEmpty())
            where = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QDir base(where);
        workDir() = base.filePath(QStringLiteral("w284-fuzz-ini-%1").arg(::getpid()));
        QDir().mkpath(workDir());
        std::atexit([] { QDir(workDir()).removeRecursively(); });
        return QDir(workDir()).filePath(QStringLiteral("ZORV.INI"));
    }();
    return path;
}

[[noreturn]] void fault(const char *what, const QString &detail)
{
    std::fprintf(stderr, "%s: %s\n", what, detail.toLocal8Bit().constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = iniPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    w284::ini::IniFile ini(path);
    const QStringList sections = ini.readSections();
    for (const QString &s : sections) {
        if (!ini.sectionExists(s))
            fault("listed section not found", s);
        for (const QString &k : ini.readSection(s)) {
            if (!ini.valueExists(s, k))
                fault("listed key not found", s + QLatin1Char('/') + k);
            (void)ini.readString(s, k);
            (void)ini.readInteger(s, k, 7);
            (void)ini.readFloat(s, k, 7);
            (void)ini.readBool(s, k);
        }
        (void)ini.readSectionValues(s);
    }
    (void)ini.readInteger(QStringLiteral("ZORV"), QStringLiteral("ano"), 2014);

    // A write keeps the rest of the file and reads back.
    try {
        ini.writeString(QStringLiteral("W284_FUZZ"), QStringLiteral("CHAVE"), QStringLiteral("valor = 1"));
        ini.reload();
        if (ini.readString(QStringLiteral("W284_FUZZ"), QStringLiteral("CHAVE")) != QLatin1String("valor = 1"))
            fault("written value reads back different", ini.readString(QStringLiteral("W284_FUZZ"), QStringLiteral("CHAVE")));
        for (const QString &s : sections)
            if (!ini.sectionExists(s))
                fault("a write lost a section", s);
        ini.eraseSection(QStringLiteral("W284_FUZZ"));
        if (ini.sectionExists(QStringLiteral("W284_FUZZ")))
            fault("erased section still there", QString());
    } catch (const w284::ini::IniError &) {
    }
    return 0;
}
