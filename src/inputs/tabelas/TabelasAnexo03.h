#pragma once
// The annex III line list "RREO_ANEXO03_CONF.XML" and typed data
// "RREO_ANEXO03_DADOS.XML" as the data-entry forms build them when the store
// lacks them. The lines are annex III's own, with the data entry's variants:
// in MS line 34 is typed "33", in RO line 37 is no deduction component, PI
// follows the states without a list of their own, whose lines 37 and 38 carry
// the codes "1210.46" and "972" with their trailing blanks, and line 45 has
// the code "9030" (stored cut to 13 characters).
//
// Lines are written by SEQ: a line another builder wrote with a SEQ of its
// own stays, and typed amounts are never touched.

#include "platform/data/DataSet.h"

#include <QString>

#include <vector>

class TClientDataSet;

namespace inputs {

inline const QString kAnx3ConfDigita = QStringLiteral("RREO_ANEXO03_CONF.XML");
inline const QString kAnx3DadosDigita = QStringLiteral("RREO_ANEXO03_DADOS.XML");

struct LinhaConfDigita {
    QString codre, recur, nocat;
    int seq = 0;
    QString tipo, total, tpem, calculo, filtro, sigap;
};

// Annex III's own default lines for a state (CADCLI.EST), in the order they
// are written: 30 lines for PR, 29 for RO, 28 for PI and 27 for MS and every
// other state. The annex's print run writes these.
std::vector<LinhaConfDigita> linhasPadraoAnexo03(const QString &uf);

// The same lines with the data entry's variants (see above), in the order
// they are written.
std::vector<LinhaConfDigita> linhasPadraoConfDigita(const QString &uf);
void defineCamposConfDigita(TFieldDefs &defs);
void defineCamposDadosDigita(TFieldDefs &defs);

// Creates the line list in the folder when the store lacks it, then writes the
// default lines of the state (of the report header when not given).
void Cria_Tabela_Conf_Digita(TClientDataSet &dataset, const QString &pasta);
void Cria_Tabela_Conf_Digita(TClientDataSet &dataset, const QString &pasta, const QString &uf);
void Carrega_Conf_Padrao_Digita(TClientDataSet &dataset, const QString &pasta, const QString &uf);
// Edits the line with the SEQ (its FILTRO moves to FILTROANT) or appends it.
void Grava_Linha_Conf_Digita(TClientDataSet &dataset, const LinhaConfDigita &linha);

// Creates the typed data in the folder when the store lacks it, then brings
// its lines in step with the stored line list.
void Cria_Tabela_Dados_Digita(TClientDataSet &dataset, const QString &pasta);
void Atualiza_Dados_Conf_Digita(TClientDataSet &dataset, const QString &pasta);

} // namespace inputs
