/*
 * Provides the demo databases tests run on and ways to break or occupy them. A set is a year's
 * database and the previous year's. It is generated once per program build into a disk cache that
 * processes share, then copied into a temporary folder of the running process, so changes made by
 * tests do not reach the cache. The fault helpers work on a path the caller gives: they overwrite
 * pages in the file directly or keep it open from an isql-fb process, which releaseDatabase ends.
 */
#include "DemoDatabases.h"

#include "sqlset/demo/DemoDb.h"
#include "sqlset/fb/FbClient.h"
#include "sqlset/schema/FamilySchema.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>

namespace testsupport {

namespace {

// Part of the cache folder's name, so another scale gets its own sets instead of reusing these.
constexpr int kScale = 1;

QString cacheRoot()
{
    QString base = qEnvironmentVariable("W284_BINARY_DIR");
    if (base.isEmpty() || !QFileInfo(base).isDir())
        base = QDir::tempPath();
    return QDir(base).filePath(QStringLiteral("test-cache/demo"));
}

// The generator is linked into the test program: a rebuilt program may make
// different databases, so each build of it has its own sets.
QString programStamp(QString *programName)
{
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    *programName = exe.fileName().isEmpty() ? QStringLiteral("tests") : exe.fileName();
    // Path, modification time and size stand in for the program's content, which need not be read.
    // Relinking changes the time and so the stamp.
    const QByteArray id = exe.absoluteFilePath().toUtf8() + '|' +
                          QByteArray::number(exe.lastModified().toMSecsSinceEpoch()) + '|' +
                          QByteArray::number(exe.size());
    return QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(12));
}

// Tests only that both files exist. That is enough because a set gets its final name after it is
// finished.
bool setComplete(const QString &dir, int year)
{
    return QFileInfo::exists(sqlset::demo::demoDatabasePath(dir, year)) &&
           QFileInfo::exists(sqlset::demo::demoDatabasePath(dir, year - 1));
}

void copyPair(const QString &from, const QString &to, int year)
{
    for (int y : {year, year - 1})
        copyDatabaseFile(sqlset::demo::demoDatabasePath(from, y), sqlset::demo::demoDatabasePath(to, y));
}

}  // namespace

QString cachedDemoDatabaseDir(int year, const QString &state)
{
    static std::map<std::pair<int, QString>, QString> made;
    if (auto it = made.find({year, state}); it != made.end())
        return it->second;

    QString program;
    const QString stamp = programStamp(&program);
    // For program "tests", year 2024 and state "MS" this gives "tests-2024-MS-s1-", followed by
    // the stamp. The closing dash keeps the cleanup pattern below from matching a scale such as
    // 10.
    const QString prefix = QStringLiteral("%1-%2-%3-s%4-").arg(program).arg(year).arg(state).arg(kScale);
    const QDir root(cacheRoot());
    if (!QDir().mkpath(root.path()))
        throw std::runtime_error("cannot create the demo database cache folder");
    const QString dir = root.filePath(prefix + stamp);

    if (!setComplete(dir, year)) {
        QLockFile lock(dir + QStringLiteral(".lock"));
        // A slow machine may take longer than any fixed time to make a pair:
        // only a dead owner frees the lock.
        lock.setStaleLockTime(0);
        if (!lock.lock())
            throw std::runtime_error("cannot lock the demo database cache");
        // Checked again under the lock, since another process may have made the set while this one
        // waited.
        if (!setComplete(dir, year)) {
            // Made aside and renamed, so a set is either whole or absent.
            const QString work = dir + QStringLiteral(".work");
            // Clears what an interrupted run left behind. The target folder must go too, because
            // the rename below does not replace an existing one.
            QDir(work).removeRecursively();
            QDir(dir).removeRecursively();
            QDir().mkpath(work);
            sqlset::demo::createDemoDatabases(work, year, kScale, state);
            // Without forced writes Firebird leaves flushing to the system, which makes writes
            // faster. The setting is stored in the database file, so the copies made from it carry
            // it too.
            for (int y : {year, year - 1})
                sqlset::setForcedWrites(sqlset::demo::demoDatabasePath(work, y), false);
            if (!QDir().rename(work, dir))
                throw std::runtime_error("cannot store a demo database set in the cache");
            // Sets of earlier builds of this program are of no further use.
            const QStringList old = root.entryList({prefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
            for (const QString &name : old) {
                // A .work folder is spared because another build may be filling it under a lock of
                // its own.
                if (name != prefix + stamp && !name.endsWith(QLatin1String(".work"))) {
                    QDir(root.filePath(name)).removeRecursively();
                    QFile::remove(root.filePath(name + QStringLiteral(".lock")));
                }
            }
        }
    }
    made.emplace(std::make_pair(year, state), dir);
    return dir;
}

QString demoDatabaseDir(int year, const QString &state)
{
    // One copy per year and state serves the whole process, so tests using it see each other's
    // changes. The folders are deleted when the program exits normally.
    static std::map<std::pair<int, QString>, std::unique_ptr<QTemporaryDir>> dirs;
    auto it = dirs.find({year, state});
    if (it == dirs.end()) {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            throw std::runtime_error("temporary folder not available");
        // Copied before the entry is added: if copying throws, nothing is remembered and the next
        // call starts afresh.
        copyPair(cachedDemoDatabaseDir(year, state), dir->path(), year);
        it = dirs.emplace(std::make_pair(year, state), std::move(dir)).first;
    }
    return it->second->path();
}

QString demoDatabasePath(int year)
{
    return sqlset::demo::demoDatabasePath(demoDatabaseDir(year), year);
}

void copyDatabaseFile(const QString &from, const QString &to)
{
    namespace fs = std::filesystem;
    // copy_file is called without an overwrite option and would fail on an existing target.
    QFile::remove(to);
    std::error_code erro;
    fs::copy_file(fs::path(QFile::encodeName(from).toStdString()), fs::path(QFile::encodeName(to).toStdString()), erro);
    if (erro)
        throw std::runtime_error("cannot copy a database file: " + erro.message());
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

// Overwrites the first 8192 bytes, where Firebird keeps the header page, and leaves the file's
// length as it was.
void damageDatabaseFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || f.write(QByteArray(8192, 'x')) != 8192)
        throw std::runtime_error("cannot damage a database file");
}

void damageDataPagesOf(const QString &path, const QStringList &tables, char fill)
{
    // The tables' pointer pages, each listing its data pages.
    std::vector<quint32> pointerPages;
    {
        // The attachment, transaction and statement live only in this block, so they are gone
        // before the file is written directly.
        fb::prepareEnvironment();
        fb::ConnectParams p;
        p.database = path;
        fb::Attachment att = fb::Attachment::attach(p);
        fb::Transaction tra(att);
        QStringList names;
        // The names are compared with the catalogue as written, so ordinary table names must be in
        // upper case. At least one is needed, as an empty IN list is not valid SQL.
        for (const QString &t : tables)
            names << QLatin1Char('\'') + t + QLatin1Char('\'');
        fb::Statement st(att, tra,
                         QStringLiteral("SELECT P.RDB$PAGE_NUMBER FROM RDB$PAGES P JOIN RDB$RELATIONS R ON "
                                        "R.RDB$RELATION_ID = P.RDB$RELATION_ID WHERE P.RDB$PAGE_TYPE = 4 AND "
                                        "R.RDB$RELATION_NAME IN (%1)")
                             .arg(names.join(u',')));
        st.execute(tra);
        while (st.fetch())
            pointerPages.push_back(st.value(0).toUInt());
        st.closeCursor();
        tra.commit();
    }
    if (pointerPages.empty())
        throw std::runtime_error("no pointer pages for the tables to damage");
    // Turns page numbers into file offsets, so the database must have 8 KB pages: page 150 starts
    // at byte 1228800. Being 64-bit, it also keeps offsets beyond 4 GB from overflowing.
    constexpr qint64 kPage = 8192;
    // A pointer page: a 16-byte page header, sequence and next page (4 bytes
    // each), the count of slots (2 bytes) at 24, the slots from 32 on.
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open a database file to damage");
    std::vector<quint32> dataPages;
    for (quint32 pp : pointerPages) {
        if (!f.seek(pp * kPage))
            throw std::runtime_error("cannot read a pointer page");
        const QByteArray page = f.read(kPage);
        if (page.size() != kPage)
            throw std::runtime_error("cannot read a pointer page");
        // Numbers are stored low byte first: bytes 34 12 in hex give 0x1234. The quint8 cast stops
        // bytes of 0x80 and above from being sign-extended.
        const auto u16 = [&](int at) { return quint32(quint8(page[at])) | quint32(quint8(page[at + 1])) << 8; };
        const auto u32 = [&](int at) { return u16(at) | u16(at + 2) << 16; };
        const int ocupados = int(u16(24));
        // The second condition keeps reads inside the page whatever the count says: the last slot
        // that fits is 2039, at bytes 8188 to 8191. Slots holding 0 are skipped, since page 0 is
        // the database header.
        for (int i = 0; i < ocupados && 32 + 4 * i + 4 <= kPage; ++i)
            if (const quint32 d = u32(32 + 4 * i))
                dataPages.push_back(d);
    }
    if (dataPages.empty())
        throw std::runtime_error("the tables to damage have no data pages");
    const QByteArray lixo(kPage, fill);
    for (quint32 d : dataPages)
        if (!f.seek(d * kPage) || f.write(lixo) != kPage)
            throw std::runtime_error("cannot damage a data page");
    f.close();
}

// isql-fb stays attached because its input is left open. Waiting for output keeps the test from
// going on before the process has responded.
void holdDatabaseOpen(QProcess &other, const QString &path)
{
    other.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    if (!other.waitForStarted())
        throw std::runtime_error("isql-fb did not start");
    other.write("SELECT 'pronto' FROM RDB$DATABASE;\n");
    if (!other.waitForReadyRead(10000))
        throw std::runtime_error("isql-fb did not open the database");
}

std::vector<DatabaseFault> faultsOfAnExistingDatabase(const QString &path, QProcess &other)
{
    // Nothing happens to the database until an entry's function is called. The path is captured by
    // value but the process by reference, so it must outlive the returned list.
    return {
        {"em uso", [path, &other] { holdDatabaseOpen(other, path); }, "em uso por outro programa"},
        {"danificada", [path] { damageDatabaseFile(path); }, "está danificada"},
    };
}

void releaseDatabase(QProcess &other)
{
    if (other.state() == QProcess::NotRunning)
        return;
    // End of input makes isql-fb quit by itself and detach. Returning early above lets a test call
    // this even if the process was never started.
    other.closeWriteChannel();
    if (!other.waitForFinished(10000))
        throw std::runtime_error("isql-fb did not let the database go");
}

}  // namespace testsupport
