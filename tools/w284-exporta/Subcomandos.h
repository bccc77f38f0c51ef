#pragma once
// The exports of w284-exporta, one source file each: a file registers its
// subcommand with a static RegistroSubcomando, so adding an export touches
// no other file.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QTextStream;
class Tdm;
namespace rreo {
class TInterfaceLote;
}

namespace exporta {

// Runs with the configuration folder in force and a QGuiApplication created;
// `argumentos` are those after the subcommand's name. Result 0 done, 1 the
// run failed, 2 a wrong request.
using ExecutaSubcomando = std::function<int(const QStringList &argumentos, QTextStream &saida, QTextStream &erros)>;

struct Subcomando {
    QString nome;  // "tcems"
    QString uso;   // one line of usage
    ExecutaSubcomando executa;
};

QList<Subcomando> &Subcomandos();

// Writes the run's recorded messages to `erros`, one a line, and forgets them.
void EscreveMensagens(rreo::TInterfaceLote &ui, QTextStream &erros);
// The data module connected to the exercise's database (ZORV.INI), while
// `ui` records every message of the run; null once `erros` was told why not.
std::unique_ptr<Tdm> ConectaModulo(rreo::TInterfaceLote &ui, QTextStream &erros);

struct RegistroSubcomando {
    RegistroSubcomando(const QString &nome, const QString &uso, ExecutaSubcomando executa)
    {
        Subcomandos().append({nome, uso, std::move(executa)});
    }
};

} // namespace exporta
