#pragma once
// The text of a written PDF, as pdftotext gives it: with the page's layout
// kept (columns stay on their line), or as the text flows.

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

enum class LeituraPdf { ComLayout, Corrida };

inline QString textoPdf(const QString &pdf, LeituraPdf leitura = LeituraPdf::ComLayout)
{
    QStringList args;
    if (leitura == LeituraPdf::ComLayout)
        args << QStringLiteral("-layout");
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testsupport
