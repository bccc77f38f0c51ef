#include "sqlset/schema/FamilySchema.h"

#include "sqlset/fb/FbClient.h"
#include "sqlset/schema/FamilySchemaSql.h"

#include <QFile>

namespace sqlset {

namespace {

// Creates (or attaches to) the file setting its write mode, then detaches.
// The schema runs afterwards through an ordinary attachment.
void openWithWriteMode(const QString &path, bool create, bool forcedWrites)
{
    fb::ConnectParams p;
    p.database = path;
    p.forcedWrites = forcedWrites ? 1 : 0;
    fb::Attachment att = create ? fb::Attachment::create(p) : fb::Attachment::attach(p);
    att.detach();
}

}  // namespace

QString familySchemaScript()
{
    return QString::fromUtf8(kFamilySchemaSql);
}

fb::Attachment createFamilyDatabase(const QString &path, bool forcedWrites)
{
    // The schema's many commits run without syncing every page; the chosen
    // write mode is set once it is all in.
    openWithWriteMode(path, true, false);
    fb::ConnectParams params;
    params.database = path;
    {
        fb::Attachment att = fb::Attachment::attach(params);
        try {
            fb::executeScript(att, familySchemaScript());
        } catch (...) {
            try {
                att.drop();
            } catch (...) {
                // The original error is the one worth reporting.
            }
            throw;
        }
    }
    try {
        if (forcedWrites)
            setForcedWrites(path, true);
        return fb::Attachment::attach(params);
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

void setForcedWrites(const QString &path, bool on)
{
    openWithWriteMode(path, false, on);
}

}  // namespace sqlset
