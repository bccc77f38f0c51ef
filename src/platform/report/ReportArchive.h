#pragma once
// The report archive: a laid-out report kept in a file exactly as it was
// printed (pages, texts, fonts, images), to be shown and printed again later
// without the data it came from. Our own binary format, versioned.
#include "platform/report/ReportDocument.h"

#include <QString>

namespace rpt {

// The archive's file suffix, offered by the preview.
inline constexpr const char *kArchiveSuffix = "raf";

// Writes the pages whole or not at all (through a temporary file). Throws
// std::runtime_error with a Portuguese message on failure.
void writeArchive(const Document &doc, const QString &path);

// Reads an archive written by writeArchive. A file that is not an archive, of
// a newer version, truncated or damaged throws std::runtime_error with a
// Portuguese message naming the file; nothing is read half.
Document readArchive(const QString &path);

} // namespace rpt
