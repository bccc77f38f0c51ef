#pragma once
// Connections and single-value queries over database files in tests.

#include <QString>

#include <memory>

class TSQLConnection;

namespace testsupport {

// An embedded connection to a database file, named as the program names its
// connections ("Conexao", "ConexaoAnt"); embedded files open as SYSDBA.
std::unique_ptr<TSQLConnection> conectaArquivo(const QString &arquivo, const QString &nome = QStringLiteral("Conexao"));

// The first column of the first row of a query; 0 when there is no row or it
// is null.
double escalar(TSQLConnection &conexao, const QString &sql);

}  // namespace testsupport
