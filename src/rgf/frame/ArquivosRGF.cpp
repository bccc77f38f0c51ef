/*
 * Builds the fixed-width records of the RGF export files and writes them to disk. Each RegistroAN
 * function joins padded texts, the year and month of the final date, and signed amounts into one
 * line without separators, so a field's position is its only identification. EscreveArquivoRGF
 * joins the header and the finished records and writes them to the path from CaminhoArquivoRGF.
 */
#include "rgf/frame/ArquivosRGF.h"

#include "platform/io/AtomicFile.h"
#include "shell/ConfigPastas.h"
#include "shell/Rotinas.h"

namespace rgf {

namespace {

// The reference month as six characters: 30 April 2024 gives "202404".
QString anoMes(const QDate &d)
{
    return EspacosDireita(4, d.toString(QStringLiteral("yyyy"))) + EspacosDireita(2, d.toString(QStringLiteral("MM")));
}

} // namespace

QString NomeArquivoRGF(int anexo)
{
    return QStringLiteral("AN%1-559.TXT").arg(anexo, 2, 10, QLatin1Char('0'));
}

QString RegistroAN01(const QString &tipo, const QString &exportar, const QDate &dataFinal, double total)
{
    // The texts take 2 + 3 + 10 + 6 = 21 characters, and the three amounts take 16 each, which
    // makes the 69 of the record. The zero amounts hold their places and cannot be left out.
    return QStringLiteral("01") + EspacosDireita(3, tipo) + EspacosDireita(10, exportar) + anoMes(dataFinal) +
           FormataValorSinal(0) + FormataValorSinal(total) + FormataValorSinal(0);
}

QString RegistroAN02(const QString &exportar, const QDate &dataFinal, double saldoAnterior, double saldoPeriodo)
{
    return QStringLiteral("02Con") + EspacosDireita(10, exportar) + anoMes(dataFinal) + FormataValorSinal(saldoAnterior) +
           FormataValorSinal(0) + FormataValorSinal(saldoPeriodo) + FormataValorSinal(0);
}

QString RegistroAN03(const QString &exportar, const QDate &dataFinal, double saldoAnterior, double saldoPeriodo,
                     const QString &nome)
{
    return QStringLiteral("03Con") + EspacosDireita(10, exportar) + anoMes(dataFinal) + FormataValorSinal(saldoAnterior) +
           FormataValorSinal(0) + FormataValorSinal(saldoPeriodo) + EspacosDireita(80, nome) + QString(10, QLatin1Char(' '));
}

QString RegistroAN04(const QString &exportar, const QDate &dataFinal, double acumulado)
{
    return QStringLiteral("04Rec") + EspacosDireita(10, exportar) + anoMes(dataFinal) + FormataValorSinal(0) +
           FormataValorSinal(0) + FormataValorSinal(acumulado);
}

QString RegistroAN05(const QString &codigoBloco, const QDate &dataFinal, double caixa, double obrigacoes,
                     const QString &vinculo, const QString &nomeVinculo)
{
    // The link code is written twice, padded to 10 and then to 15, because the record has two
    // fields for it.
    return QStringLiteral("05   ") + EspacosDireita(15, codigoBloco) + anoMes(dataFinal) + FormataValorSinal(caixa) +
           FormataValorSinal(obrigacoes) + EspacosDireita(10, vinculo) + EspacosDireita(15, vinculo) +
           EspacosDireita(80, nomeVinculo);
}

bool PeriodoIniciaEmJaneiro(const QDate &dataInicial, const QDate &dataFinal)
{
    // January to April and January to June qualify; May to August fails on the first month and
    // January to December on the last. The years are not compared.
    return dataInicial.month() == 1 && dataFinal.month() <= 6;
}

QString CaminhoArquivoRGF(const QString &pasta, int anexo)
{
    return INCLUI_BARRA(CAMINHO_LOCAL(pasta.trimmed())) + NomeArquivoRGF(anexo);
}

QByteArray TextoArquivoRGF(const QString &cabecalho, const QStringList &registros)
{
    QStringList todos;
    todos << cabecalho << registros;
    return MontaArquivoTexto(todos);
}

QString EscreveArquivoRGF(const QString &pasta, int anexo, const QString &cabecalho, const QStringList &registros)
{
    const QString caminho = CaminhoArquivoRGF(pasta, anexo);
    // A failed write throws, so a returned path means that the file was written.
    w284::io::writeTextFileAtomically(caminho, TextoArquivoRGF(cabecalho, registros));
    return caminho;
}

} // namespace rgf
