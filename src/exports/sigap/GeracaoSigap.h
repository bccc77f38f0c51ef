#pragma once
// A generation run of the SIGAP export (the buttons "Gerar Arquivos XML
// SIGAP"): the checks, the month folder, the reference date, the writers of
// the ready annexes in their fixed order, then the side files. Headless: the
// export form and the tool hand it their choices and show its progress.
//
// The run is all or nothing: every file is made in memory and written to its
// temporary; only when all of them are written are they renamed into place.
// A file that cannot be made, or a disk that cannot take them, leaves every
// file of the folder as it was, and the message says so.

#include "exports/sigap/ContextoSigap.h"
#include "exports/sigap/GerarXML.h"

#include <array>

namespace sigap {

class IProgressoGeracao {
public:
    virtual ~IProgressoGeracao() = default;
    virtual void status(const QString &texto) = 0;       // "Gerando Anexo I"
    virtual void geral(int posicao, int total) = 0;      // the overall bar
    virtual void arquivo(int posicao, int total) = 0;    // the per-file bar
};

struct PedidoGeracao {
    bool rreo = true;            // the RREO tab's run, else the RGF tab's
    QString pastaBase;           // the folder box as typed
    Periodo periodo;             // Bimestre for RREO runs
    std::array<bool, kNumAnexos> prontos{}; // ready flags, by Anexo
    // Annexes whose print failed in this run (the headless export prints
    // them first): not ready, their files not written, and said so.
    QList<Anexo> naoConcluidos;
};

struct ResultadoGeracao {
    bool executada = false;      // got past the checks
    QList<ResultadoArquivo> arquivos;
    QStringList indisponiveis;   // ready annexes whose file this version does not write yet
    QStringList naoProntos;      // annexes the period enables that were not ready ("RGF - Anexo II (...)")
    QStringList falhas() const;  // names of the files that failed
    bool gravada() const { return executada && falhas().isEmpty(); } // every file in place
};

inline const QString kMensagemSemAnexo = QStringLiteral(
    "Nenhuma Informação encontrada para geração de Arquivos.\r\nVisualize os Anexo Equivalentes aos arquivos que "
    "pretende Gerar.\r\n\r\nOperação Cancelada!");
inline const QString kMensagemCamara = QStringLiteral(
    "Este Relatório deverá ser elaborado pelo Poder Executivo conforme disposto no LRF, Art2, Inciso I, alíneas \"a\" "
    "e \"b\" do inciso II e §1º - Anexo I");

// The checks a run makes before it writes anything: the chamber's RREO (layout
// 2014), the folder typed, the court's entity code (present and a number),
// the month folder (created when missing, and writable) and the publication
// records. Each refusal is told through the message layer and gives false.
// Sets the context's period, folder and reference date. The headless export
// calls it before its annex runs, so that it stops before any of them.
bool VerificaGeracao(ContextoSigap &ctx, const PedidoGeracao &pedido);

// Runs the generation. `ctx` carries the layout, entity code, exercise,
// chamber flag and store; the run sets its period, folder and reference
// date. Messages go through the message layer.
ResultadoGeracao GeraArquivosSigap(ContextoSigap &ctx, const PedidoGeracao &pedido, IProgressoGeracao *progresso = nullptr);

} // namespace sigap
