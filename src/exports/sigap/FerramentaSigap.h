#pragma once
// The headless SIGAP export (w284-exporta ... sigap):
//
//   w284-exporta --config DIR sigap --tipo BIM|QUA|SEM|MES --ref N [--saida DIR]
//
// runs, in SIGAP mode, every annex the period enables (as w284-anexo runs
// them), then the generation run into the period's month folder under
// --saida (else the folder the export form uses), and prints one line per
// annex run and per file. Result codes as w284-anexo: 0 done, 1 the run
// failed (a file or an annex run failed; messages on the error output),
// 2 a wrong request.

#include "rreo/frame/AnexosSimultaneos.h"

#include <QStringList>

#include <vector>

class QTextStream;

namespace sigap {

inline const QString kUsoFerramentaSigap = QStringLiteral(
    "uso: w284-exporta --config PASTA sigap --tipo BIM|QUA|SEM|MES --ref N [--saida PASTA]");

// Seconds spent, for the benchmark.
struct MedidasSigap {
    double anexos = 0;   // the annex runs, from the first start to the last end
    double escrita = 0;  // the generation run
    std::vector<rreo::MedidaExecucao> execucoes; // each annex run's own
};

// `argumentos` after the subcommand's name, with the configuration folder
// already in force (w284-exporta's --config). Needs an application object
// (QGuiApplication).
int ExecutaFerramentaSigap(const QStringList &argumentos, QTextStream &saida, QTextStream &erros,
                           MedidasSigap *medidas = nullptr);

} // namespace sigap
