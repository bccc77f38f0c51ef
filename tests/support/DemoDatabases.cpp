#include "DemoDatabases.h"

#include "sqlset/demo/DemoDb.h"

#include <QTemporaryDir>

#include <map>
#include <memory>

namespace testsupport {

QString demoDatabaseDir(int year)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> dirs;
    auto it = dirs.find(year);
    if (it == dirs.end()) {
        auto dir = std::make_unique<QTemporaryDir>();
        sqlset::demo::createDemoDatabases(dir->path(), year, 1, QStringLiteral("SP"));
        it = dirs.emplace(year, std::move(dir)).first;
    }
    return it->second->path();
}

QString demoDatabasePath(int year)
{
    return sqlset::demo::demoDatabasePath(demoDatabaseDir(year), year);
}

}  // namespace testsupport
