#pragma once
// The engines w284-bench times, each against the plain grouped scan of the
// rows it reads (its floor). An annex adds its timing in a file of its own,
// bench/w284-bench/Motor<Anexo>.cpp:
//
//   static const bool registrado = bench::registraMotor({"anx4", {}, calculo, piso, "RREO4"});
//
// Registration runs at start-up (the files are compiled into the program,
// nothing drops them); the bench times the engines in name order. The whole
// RREO and RGF (--rreo, --rgf) time, beside their prints, the floors of the
// engines of the annexes they print (the `anexo` of each engine).

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class Tdm;
class TSQLConnection;
namespace rreo {
class IStoredTables;
}

namespace bench {

// What an engine is timed with: the program's data module with both
// exercises open and the program's store (its time counted).
struct Ambiente {
    Tdm &modulo;
    TSQLConnection &atual;
    TSQLConnection &anterior;
    rreo::IStoredTables &store;
    int ano = 0;
    int bimestre = 1; // --bimester
};

// One period an engine is timed for: its label in the output ("bim1",
// "q2", "m05") and its number as the engine's caller reads it.
struct PeriodoMedido {
    QByteArray rotulo;
    int numero = 0;
};

struct Motor {
    QByteArray nome; // prefix of its output lines: "anx4"
    // The periods to time; empty: the bimester asked and the sixth.
    std::function<std::vector<PeriodoMedido>(const Ambiente &)> periodos;
    // One run of the engine for the period, as its print run does it;
    // returns the statements it sent.
    std::function<int(Ambiente &, int periodo)> calculo;
    // The plain grouped scan of the rows the engine reads; returns the rows
    // read. Empty: no floor and no ratio printed.
    std::function<qint64(Ambiente &, int periodo)> piso;
    // The catalogue code of the annex whose print runs the engine ("RREO4");
    // empty: none of the whole reports prints it.
    QString anexo;
    // The engine's period when the whole report prints the bimester or
    // four-month period given; empty: the same number.
    std::function<int(int periodoDoRelatorio)> periodoDoRelatorio;
};

bool registraMotor(Motor m);
const std::vector<Motor> &motores();

// Small pieces every engine's timing needs.
qint64 contaLinhas(TSQLConnection &c, const QString &sql); // first column of the first row
QString dataSql(int ano, int mes, int dia);                // 'dd.mm.yyyy'
QString inicioBimestre(int ano, int bimestre);
QString fimBimestre(int ano, int bimestre);
// RGF annex V's cash (annex VI's too) reads every commitment by application
// code and sources: their plain grouped read.
qint64 contaEmpenhosPorCodigo(TSQLConnection &c);

} // namespace bench
