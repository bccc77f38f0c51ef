/*
 * Checks the configured year and compares it with the year held in the open database, returning
 * each problem as message text and nullopt when there is none. PROBLEMA_EXERCICIO builds on
 * PROBLEMA_ANO_CONFIGURADO and goes on to the database file only once the year is valid.
 * EXERCICIO_DIVERGENTE_EXECUCAO likewise extends EXERCICIO_DIVERGENTE. Nothing is shown or stopped
 * here; the caller does that.
 */
#include "shell/Exercicio.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Convert.h"
#include "shell/ConexaoBanco.h"
#include "shell/ConfigPastas.h"

#include <QDir>
#include <QFileInfo>

std::optional<QString> PROBLEMA_ANO_CONFIGURADO()
{
    const w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
    const QString arquivo = QDir::toNativeSeparators(ini.fileName());
    if (!ini.exists())
        return QStringLiteral("O arquivo de configuração %1 não foi encontrado: ele informa o exercício (seção [ZORV], "
                              "chave Ano).")
            .arg(arquivo);
    const QString ano = ini.readString(QStringLiteral("ZORV"), QStringLiteral("Ano")).trimmed();
    if (ano.isEmpty())
        return QStringLiteral("O exercício não está configurado: falta a chave Ano da seção [ZORV] do arquivo %1.")
            .arg(arquivo);
    int numero = 0;
    // Converting the number back to text rejects spellings that parse but differ from the plain
    // year: "02024" gives 2024, whose text is "2024", so it is refused. The text itself goes into
    // the database file name, where the extra zero would matter.
    if (!w284::text::tryStrToInt(ano, &numero) || numero < kMenorExercicio || numero > kMaiorExercicio
        || QString::number(numero) != ano)
        return QStringLiteral("O exercício \"%1\" configurado no arquivo %2 (seção [ZORV], chave Ano) não é válido: "
                              "informe o ano do exercício, de %3 a %4.")
            .arg(ano, arquivo)
            .arg(kMenorExercicio)
            .arg(kMaiorExercicio);
    return std::nullopt;
}

std::optional<QString> PROBLEMA_EXERCICIO()
{
    const QString fim = QStringLiteral("\r\rO Sistema será finalizado.");
    if (const std::optional<QString> problema = PROBLEMA_ANO_CONFIGURADO())
        return *problema + fim;
    const w284::ini::IniFile ini(PASTA_INI() + QStringLiteral("ZORV.INI"));
    // With a server named, the file test below is skipped, since a local path says nothing about
    // the server's disk.
    if (!ini.readString(QStringLiteral("ZORV"), QStringLiteral("Servidor")).trimmed().isEmpty())
        return std::nullopt;
    const QString ano = ini.readString(QStringLiteral("ZORV"), QStringLiteral("Ano")).trimmed();
    QString banco;
    try {
        // Year 2024 gives ZORV2024.FDB in the folder returned for "B".
        banco = RETORNA_DIRETORIO(QStringLiteral("B")) + QStringLiteral("ZORV") + ano + QStringLiteral(".FDB");
    } catch (const std::exception &) {
        return std::nullopt; // the folder's own error comes with the connection
    }
    // isFile is also false for a folder of that name, so such a folder is reported as a missing
    // database.
    if (QFileInfo(banco).isFile())
        return std::nullopt;
    return QStringLiteral("A Base de Dados do exercício %1 não foi encontrada:\r%2\r\r"
                          "Verifique o exercício configurado no arquivo %3 (seção [ZORV], chave Ano).")
               .arg(ano, banco, ini.fileName()) +
           fim;
}

std::optional<QString> EXERCICIO_DIVERGENTE(const QString &exercicioBase)
{
    const QString configurado = ConexaoBanco::anoConfigurado();
    const QString base = exercicioBase.trimmed();
    // The years are compared as text. An empty MEXER with a year configured counts as a divergence
    // and is reported as "vazio".
    if (configurado.isEmpty() || base == configurado)
        return std::nullopt;
    // Both values go into one arg call, so a percent sign inside the database's value is not taken
    // for a placeholder.
    return QStringLiteral("O exercício da entidade (CADCLI.MEXER) é %1, mas o sistema está configurado para o exercício "
                          "%2 (ZORV%2.FDB).")
        .arg(base.isEmpty() ? QStringLiteral("vazio") : base, configurado);
}

std::optional<QString> EXERCICIO_DIVERGENTE_EXECUCAO(const QString &exercicioBase)
{
    const std::optional<QString> problema = EXERCICIO_DIVERGENTE(exercicioBase);
    if (!problema)
        return std::nullopt;
    return *problema + QStringLiteral(" Nada foi impresso nem gravado: corrija o exercício da entidade ou a configuração.");
}
