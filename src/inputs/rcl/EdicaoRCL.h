#pragma once
// The net current revenue that an entity types when it cannot compute it (a
// municipal chamber, or an executive without the previous year's database):
// the rows of the totals table "RREO_ANEXO03_TOT.XML", by bimester or by
// month. This is the dialogs' whole behaviour without widgets, so it runs
// headless in tests.
//
// What is typed is never thrown away by a failure: a save that the store
// refuses is told as an error (never as success) and the rows stay in the
// dataset for another try.

#include "platform/data/ClientDataSet.h"

#include <QString>

namespace inputs {

inline const QString kTabelaTotaisRcl = QStringLiteral("RREO_ANEXO03_TOT.XML");
inline const QString kNomeLinhaRcl = QStringLiteral("TOTAL RECEITA CORRENTE LIQUIDA");

// The exercise the dialogs last opened on (the report header's MEXER).
extern int ExercicioRCL;

enum class QuadroRCL { Bimestral, Mensal };

// The table's path for the store: the data folder (code "D") and the key.
QString CaminhoTotaisRcl();

// Field list of the totals table: ANO, NOME (40), BIM1 ... BIM6, SALD_ANT,
// MES1 ... MES12 (currency).
void DefineCamposTotaisRcl(TClientDataSet &cds);

class TEdicaoRCL {
public:
    explicit TEdicaoRCL(QuadroRCL quadro);

    QuadroRCL Quadro() const { return m_quadro; }
    // The table being typed; open between Abre and Fecha.
    TClientDataSet cdsRecCorLiq{QStringLiteral("cdsRecCorLiq")};

    // The dialog's showing: creates the table with the two years' zero rows
    // when the store lacks it, loads it (the monthly table in year order) and
    // appends and stores a zero row for `exercicio` when it has none. False,
    // after telling the user why, when the table could not be prepared.
    bool Abre(int exercicio);
    // "OK": posts the pending edit and stores the table; tells the user
    // whether it was stored. The dataset stays open either way.
    bool Salva();
    // "Fechar" (cancelaEdicao) or closing the window: the pending edit is
    // dropped when cancelled, rows already posted are stored. False (dataset
    // still open, the user told) when they could not be stored.
    bool Fecha(bool cancelaEdicao);

private:
    bool guarda(bool avisaSucesso);
    QuadroRCL m_quadro;
};

} // namespace inputs
