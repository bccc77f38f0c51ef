#pragma once
// The annex runs of the SIGAP export: which annexes a period enables, and
// one annex's print run in SIGAP mode (its copies stored for the period).

#include "exports/sigap/ContextoSigap.h"
#include "rreo/frame/AnexosSimultaneos.h"

#include <QStringList>

#include <optional>

namespace rreo {
class IStoredTables;
}

namespace sigap {

// The annexes a period enables on the export form, in the run's order:
// RREO I-XIV but XIII (X and XI only in the sixth bimester); RGF I, and II,
// III, IV, VII by four-month period or semester, V and VI in the periods
// that end in December.
QList<Anexo> AnexosDoPeriodo(const Periodo &p);

struct ResultadoAnexoSigap {
    bool disponivel = true;  // the statement can be printed in this version
    bool concluido = false;  // its print reached its end
    QStringList mensagens;   // what the run told ("Erro: ...")
    QString periodo;         // "6º bimestre", "exercício"
};

// The annex's print in the export's list of runs: its statement and
// request, with the SIGAP copies on, for the period its form offers (the
// whole exercise for the annexes of the exercise); nullopt when this version
// cannot print it.
std::optional<rreo::ExecucaoLista> ExecucaoAnexoSigap(Anexo anexo, const Periodo &p);

// What the annex's run told the export: completed, or the messages that say
// why not (its error first, then the run's errors, or every message of a run
// that did not complete).
ResultadoAnexoSigap ResultadoDaExecucao(const rreo::ExecucaoLista &execucao, const rreo::ResultadoLista &r);

// Whether the store holds the annex's copies for the period (false when the
// store decides nothing for it).
bool ProntoNoArmazem(Anexo anexo, const Periodo &p, Layout layout, rreo::IStoredTables &tabelas);
// After a print of the annex that reached its end: ready when the copy the
// files read is stored for the period; an annex whose copy carries no period
// in this layout (RREO X up to 2013) is ready by the print itself.
bool ProntoAposExecucao(Anexo anexo, const Periodo &p, Layout layout, rreo::IStoredTables &tabelas);

} // namespace sigap
