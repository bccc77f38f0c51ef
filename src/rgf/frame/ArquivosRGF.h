#pragma once
// The RGF import text files "AN01-559.TXT" ... "AN05-559.TXT": a header
// record (report code "574") and one fixed-width detail record per exported
// line. Amounts in cents with their sign (FormataValorSinal); the file is
// written under another name and renamed, so it is whole or absent.

#include "shell/TextoFixo.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace rgf {

// "AN01-559.TXT" for annex 1.
QString NomeArquivoRGF(int anexo);

// Annex I, 69 characters: "01", the kind ("DCA" legislative, "DES"
// otherwise), the line code (10), year, month, 0, TOTAL, 0.
QString RegistroAN01(const QString &tipo, const QString &exportar, const QDate &dataFinal, double total);
// Annex II, 85: "02Con", code, year, month, previous balance, 0, the period's
// balance, 0.
QString RegistroAN02(const QString &exportar, const QDate &dataFinal, double saldoAnterior, double saldoPeriodo);
// Annex III, 159: "03Con", code, year, month, previous balance, 0, the
// period's balance, the name (80), ten blanks.
QString RegistroAN03(const QString &exportar, const QDate &dataFinal, double saldoAnterior, double saldoPeriodo,
                     const QString &nome);
// Annex IV, 69: "04Rec", code, year, month, 0, 0, the accumulated amount.
QString RegistroAN04(const QString &exportar, const QDate &dataFinal, double acumulado);
// Annex V, 163: "05", three blanks, the block code (15: "RecVincDis",
// "RecNVinDis", "RecDisRPPS"), year, month, cash, obligations, the link (10
// and 15), its name (80).
QString RegistroAN05(const QString &codigoBloco, const QDate &dataFinal, double caixa, double obrigacoes,
                     const QString &vinculo, const QString &nomeVinculo);

// Whether a period starting on `dataInicial` carries the previous balance in
// annexes II and III: the first four-month period and the first semester,
// both starting in January and ending before July.
bool PeriodoIniciaEmJaneiro(const QDate &dataInicial, const QDate &dataFinal);

// The file's path in the export folder `pasta`, and its contents: the header
// and the records, one a line.
QString CaminhoArquivoRGF(const QString &pasta, int anexo);
QByteArray TextoArquivoRGF(const QString &cabecalho, const QStringList &registros);
// Writes header + records to pasta/NomeArquivoRGF(anexo) atomically; returns
// the path. Throws w284::io::FileWriteError when it cannot be written.
QString EscreveArquivoRGF(const QString &pasta, int anexo, const QString &cabecalho, const QStringList &registros);

} // namespace rgf
