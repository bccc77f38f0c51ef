#pragma once
// Connections and single-value queries over database files in tests.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <cmath>
#include <memory>

class QTemporaryDir;
class TSQLConnection;

namespace testsupport {

// An embedded connection to a database file, named as the program names its
// connections ("Conexao", "ConexaoAnt"); embedded files open as SYSDBA.
std::unique_ptr<TSQLConnection> conectaArquivo(const QString &arquivo, const QString &nome = QStringLiteral("Conexao"));

// The demo database of year `ano` from the demo set of `exercicio` (its own
// or its previous year), named "Conexao", or "ConexaoAnt" for the previous
// year; with `copia`, a copy of its own made there for a test that changes
// data, so that the other tests of the process see the demo as made. Throws
// std::runtime_error when the copy cannot be made.
std::unique_ptr<TSQLConnection> conectaDemo(int exercicio, QTemporaryDir *copia = nullptr);
std::unique_ptr<TSQLConnection> conectaDemo(int exercicio, int ano, QTemporaryDir *copia = nullptr);

// The tables the program stores in the database file `banco` whose names
// start with `prefixo` (every one when empty), by name, as stored; read on a
// connection of the caller's own, closed before it returns.
QMap<QString, QByteArray> tabelasArmazenadas(const QString &banco, const QString &prefixo = QString());

// An amount rounded to the cent, as the statements print it.
inline double r2(double v) { return std::round(v * 100.0) / 100.0; }

// The first column of the first row of a query; 0 when there is no row or it
// is null.
double escalar(TSQLConnection &conexao, const QString &sql);
// The same as text, trimmed; "<null>" when there is no row or it is null.
QString umTexto(TSQLConnection &conexao, const QString &sql);

}  // namespace testsupport
