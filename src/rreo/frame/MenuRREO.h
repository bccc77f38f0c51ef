#pragma once
// What the RREO list knows without its window: the fourteen annexes with the
// chamber notice of each, the chamber test, the folder box kept in ZORV.INI
// and the Maranhão workbook path kept in "dozeziz.ini", and the notice report.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QVector>

#include <memory>

class TSQLConnection;

namespace rreo {

struct ItemMenuRREO {
    QString numero;        // "01" .. "14"
    QString anexo;         // "Anexo I"
    QString demonstrativo; // "Balanço Orçamentário"
    QString titulo;        // notice title; empty: no notice (annex XIII)
    QString artigo;        // notice legal basis
    QString modelo;        // budget sphere of the notice
    QString formulario() const { return QStringLiteral("FrmRREO") + numero; }
};

const QVector<ItemMenuRREO> &ItensMenuRREO();

// The entity in use is a municipal chamber: a chosen entity by its
// TABEMPRESA.TIPO 2 only; the own entity also when it has no type and its
// name begins with "C". The chosen code is a bound value.
bool EntidadeEhCamara(TSQLConnection &conexao, const QString &entidadeSelecionada);

// ZORV.INI [EXPORTACAO] PUBLICA (the folder of the import text files).
void GravaPastaExportacao(const QString &texto);
QString LePastaExportacao();
// "dozeziz.ini" [PLANILHA] TCEMA (the Maranhão court workbook of the RREO).
void GravaPlanilhaTCEMA(const QString &caminho);
QString LePlanilhaTCEMA();

// The one-page notice that the executive branch produces the annex.
std::shared_ptr<rpt::Document> MontaAvisoCamara(const ItemMenuRREO &item, const CabecalhoAnexo &cabecalho);
// Previews that notice for the entity in use (the RREO list and the TCE-MS
// export show it in place of an annex a chamber does not produce).
void VisualizaAvisoCamara(TSQLConnection &conexao, const ItemMenuRREO &item);

inline const QString kTituloLista = QStringLiteral("Relatório Resumido da Execução Orçamentária");
inline const QString kAvisoCamara =
    QStringLiteral("Este Relatório deverá ser elaborado pelo Poder Executivo conforme disposto no :");

// The chamber flag of the last click (read by the TCE-MS export).
extern bool RREOCamara;

} // namespace rreo
