#pragma once
// The headless transparency export (w284-exporta ... tcems):
//
//   tcems --tipo BIM|QUA|SEM --ref N [--populacao INF|SUP] [--saida DIR]
//
// runs, as the export form does in export mode, the print of every annex
// the court requires for that choice and the entity (headless, as w284-anexo
// runs them), then writes the transparency file into --saida (else the
// folder saved by the form, parSTN.ini [LRFMS] PATHXML). Prints one line per
// annex run and the file written. Result 0 done; 1 failed (the message on the
// error output, no file left under the final name); 2 a wrong request.
// The configuration folder (--config of the program) is already in force.

#include "rreo/frame/AnexosSimultaneos.h"

#include <QStringList>

#include <vector>

class QTextStream;

namespace tcems {

inline const QString kUsoExportaMS = QStringLiteral(
    "uso: w284-exporta --config PASTA tcems --tipo BIM|QUA|SEM --ref N [--populacao INF|SUP] [--saida PASTA]");

// `argumentos`: what follows "tcems". Runs with a QGuiApplication created.
int ExecutaExportacaoMS(const QStringList &argumentos, QTextStream &saida, QTextStream &erros);

// What a headless export did, for the benchmark: the annex runs' seconds
// (from the first start to the last end, and each run's own) and the
// writing's.
struct TemposExportacaoMS {
    double anexos = 0, escrita = 0;
    std::vector<rreo::MedidaExecucao> execucoes;
};
int ExecutaExportacaoMS(const QStringList &argumentos, QTextStream &saida, QTextStream &erros,
                        TemposExportacaoMS *tempos);

} // namespace tcems
