#pragma once
// What the RGF list knows without its window: the seven annexes, the notice
// that the executive produces annexes II to IV for a chamber, the export
// folder kept in ZORV.INI and the Maranhão workbook and population choice
// kept in "dozeziz.ini".
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDocument.h"

#include <QString>
#include <QVector>

#include <memory>

namespace rgf {

struct ItemMenuRGF {
    QString numero;        // "01"
    QString anexo;         // "Anexo I"
    QString demonstrativo; // "Despesa com Pessoal"
    QString titulo;        // notice title; empty: no notice (opens for a chamber too)
    QString artigo;        // notice legal basis
    QString formulario() const { return QStringLiteral("FrmRGF") + numero; }
};

const QVector<ItemMenuRGF> &ItensMenuRGF();

// The chamber flag of the last click (read by the exports).
extern bool RGFCamara;

// The notice page for a chamber.
std::shared_ptr<rpt::Document> MontaAvisoRGF(const ItemMenuRGF &item, const rreo::CabecalhoAnexo &cabecalho);
inline const QString kAvisoRGF =
    QStringLiteral("Este Relatório deverá ser elaborado pelo Poder Executivo conforme disposto no :");

// "dozeziz.ini" [PLANILHA] TCEMA_P632 and TCEMA_HAB ("-1" none, "0" NÃO,
// "1" SIM); a value that is not a number reads as none.
QString LePlanilhaRGF();
void GravaPlanilhaRGF(const QString &caminho);
int LePopulacaoRGF();
void GravaPopulacaoRGF(int indice);

} // namespace rgf
