/*
 * Reads and writes the SIGAP output folder in two INI files of the configuration folder, through a
 * pair of helpers that share one section and key. Reading can also write: when parSTN.ini has no
 * folder yet, the newer layout takes the one of ZORV.INI and seeds parSTN.ini with it.
 */
#include "exports/sigap/ConfiguracaoSigap.h"

#include "platform/ini/IniFile.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"

#include <QCoreApplication>
#include <QDir>

namespace sigap {

namespace {
const QString kSecao = QStringLiteral("TCEROXML");
const QString kChave = QStringLiteral("LRFLOCAL");

QString le(const QString &arquivo)
{
    w284::ini::IniFile ini(PASTA_INI() + arquivo);
    return ini.exists() ? ini.readString(kSecao, kChave) : QString();
}

void grava(const QString &arquivo, const QString &pasta)
{
    w284::ini::IniFile ini(PASTA_INI() + arquivo);
    ini.writeString(kSecao, kChave, pasta);
}
} // namespace

QString LePastaSigap(Layout layout)
{
    const QString zorv = le(QStringLiteral("ZORV.INI"));
    if (layout == Layout::Ate2013)
        return zorv;
    const QString par = le(QStringLiteral("parSTN.ini")).trimmed();
    if (!par.isEmpty())
        return par;
    // A blank value is copied too; the next call then finds parSTN.ini blank and goes back to
    // ZORV.INI.
    grava(QStringLiteral("parSTN.ini"), zorv);
    return zorv;
}

void GravaPastaParSTN(const QString &pasta) { grava(QStringLiteral("parSTN.ini"), pasta); }

void GravaPastaZorv(const QString &pasta) { grava(QStringLiteral("ZORV.INI"), pasta); }

QString PastaDesenvolvedorSigap()
{
    w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
    const QString p = ini.exists() ? ini.readString(QStringLiteral("W284"), QStringLiteral("PASTA_DESENVOLVEDOR")).trimmed()
                                   : QString();
    return p.isEmpty() ? PASTA_TEMP() : p;
}

bool ModoDesenvolvedorSigap()
{
    // Entry 0 is the program itself, so the second argument is at 2 and the list needs three
    // entries.
    const QStringList a = QCoreApplication::arguments();
    return a.size() > 2 && a.at(2) == QLatin1String("design");
}

} // namespace sigap
