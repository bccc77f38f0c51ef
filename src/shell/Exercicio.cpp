#include "shell/Exercicio.h"

#include "platform/ini/IniFile.h"
#include "platform/text/Convert.h"
#include "shell/ConfigPastas.h"

#include <QFileInfo>

std::optional<QString> PROBLEMA_EXERCICIO()
{
    const QString arquivoIni = PASTA_INI() + QStringLiteral("ZORV.INI");
    const w284::ini::IniFile ini(arquivoIni);
    const QString ano = ini.readString(QStringLiteral("ZORV"), QStringLiteral("Ano")).trimmed();
    const QString fim = QStringLiteral("\r\rO Sistema será finalizado.");
    if (ano.isEmpty())
        return QStringLiteral("O exercício não está configurado: falta a chave Ano da seção [ZORV] do arquivo %1.")
                   .arg(ini.fileName()) +
               fim;
    int numero = 0;
    if (!w284::text::tryStrToInt(ano, &numero) || numero < kMenorExercicio || numero > kMaiorExercicio
        || QString::number(numero) != ano)
        return QStringLiteral("O exercício \"%1\" configurado no arquivo %2 (seção [ZORV], chave Ano) não é válido: "
                              "informe o ano do exercício, de %3 a %4.")
                   .arg(ano, ini.fileName())
                   .arg(kMenorExercicio)
                   .arg(kMaiorExercicio) +
               fim;
    if (!ini.readString(QStringLiteral("ZORV"), QStringLiteral("Servidor")).trimmed().isEmpty())
        return std::nullopt;
    QString banco;
    try {
        banco = RETORNA_DIRETORIO(QStringLiteral("B")) + QStringLiteral("ZORV") + ano + QStringLiteral(".FDB");
    } catch (const std::exception &) {
        return std::nullopt; // the folder's own error comes with the connection
    }
    if (QFileInfo(banco).isFile())
        return std::nullopt;
    return QStringLiteral("A Base de Dados do exercício %1 não foi encontrada:\r%2\r\r"
                          "Verifique o exercício configurado no arquivo %3 (seção [ZORV], chave Ano).")
               .arg(ano, banco, ini.fileName()) +
           fim;
}
