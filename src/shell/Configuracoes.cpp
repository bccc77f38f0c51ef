/*
 * Reads the [W284] settings from ZORV.INI anew at each call, so nothing is cached here and an
 * edited file takes effect on the next call.
 */
#include "shell/Configuracoes.h"

#include "platform/ini/IniFile.h"
#include "shell/ConfigPastas.h"

namespace Configuracoes {

namespace {
// The built-in values, kept here only.
const char16_t kChaveCriptografiaPadrao[] = u"#$%&";
const char kSecao[] = "W284";

QString le(const QString &pasta, const char *chave)
{
    return w284::ini::IniFile(pasta + QStringLiteral("ZORV.INI"))
        .readString(QLatin1String(kSecao), QLatin1String(chave));
}
} // namespace

QString chaveCriptografia()
{
    const QString valor = le(PASTA_INI(QStringLiteral("ZORV.INI")), "CHAVE_CRIPTO");
    // An empty entry counts as unset, so TEvCriptografa's default constructor receives a key of at
    // least one character.
    return valor.isEmpty() ? QString::fromUtf16(kChaveCriptografiaPadrao) : valor;
}

QString dominioFabricante()
{
    return le(PASTA_INSTALACAO(), "DOMINIO_FABRICANTE").trimmed();
}

QString nomeServidorFamilia()
{
    return QStringLiteral("qorbo_servidor");
}

} // namespace Configuracoes
