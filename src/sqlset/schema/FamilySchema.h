#pragma once
// The family accounting database's schema, as shipped in db/*.sql.

#include <QString>

namespace fb {
class Attachment;
}

namespace sqlset {

// The whole schema as one script (tables, views, procedures, base rows), in
// the form fb::executeScript runs (SET TERM blocks, comments, COMMITs).
QString familySchemaScript();

// Creates a new family database file (page size 8192, WIN1252, dialect 3)
// and runs the schema on it. The file must not exist. On failure nothing is
// left behind: the half-made file is dropped and the error rethrown.
// forcedWrites off makes bulk loading much faster (no sync per page write);
// turn it back on with setForcedWrites once the load is done.
fb::Attachment createFamilyDatabase(const QString &path, bool forcedWrites = true);

// Switches the database's forced (synchronous) writes; needs the file free
// of other attachments of this process.
void setForcedWrites(const QString &path, bool on);

}  // namespace sqlset
