/*
 * Makes the path absolute, then passes it as a file URL to the desktop.
 */
#include "platform/workbook/DesktopOpen.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace w284::workbook {

bool openWithDesktop(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace w284::workbook
