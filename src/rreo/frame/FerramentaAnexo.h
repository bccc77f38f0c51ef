#pragma once
// The headless print of any built statement (program w284-anexo):
//
//   w284-anexo --config DIR --anexo RREO3 --periodo 2 [--unidade 1|1000] [--saida DIR] [--sigap]
//
// reads the configuration folder as the program does (ZORV.INI: exercise,
// folders, embedded file or server), connects to the exercise's database and
// to the previous one, runs the statement's whole print run in the batch mode
// of the form-driving protocol (no window, no question asked), stores its
// tables, writes its PDF and import text file (into --saida when given; else
// where the program writes them: the publication folder, and the configured
// export folder when the entity exports), and prints one line per file
// written and per table stored. Any failure ends with its message on the
// error output and a non-zero result; no exception leaves it.

#include <QStringList>

#include <memory>

class QTextStream;
class Tdm;

namespace rreo {

inline const QString kUsoFerramentaAnexo = QStringLiteral(
    "uso: w284-anexo --config PASTA --anexo RREO3 --periodo 2 [--unidade 1|1000] [--saida PASTA] [--sigap]\n"
    "                [--sem-exportacao] [--opcao NOME=VALOR ...] [--entidade CODIGO]\n"
    "     w284-anexo --opcoes RREO1      (lista as opções do anexo)");

// Result codes: 0 done; 1 the run failed; 2 the request itself is wrong.
// `argumentos` without the program's name. Runs with an application object
// of the report engine (QGuiApplication) already created.
int ExecutaFerramentaAnexo(const QStringList &argumentos, QTextStream &saida, QTextStream &erros);

// The program's data module for a batch run, connected to the exercise's
// database and, when it opens, the previous one (as the main window opens
// it). Null with the reason in `erro` when it cannot be had, and when the
// database's own exercise is not the configured one.
std::unique_ptr<Tdm> AbreModuloLote(QString &erro);

} // namespace rreo
