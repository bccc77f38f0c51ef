#pragma once

// How the module reaches the family's database: the settings of the two
// working connections, of the throw-away test connection and of the error
// translator's separate connection, and where the user and password come
// from.
//
// The database user and password are settings of the installation, never
// part of the code. They are read from ZORV.INI (in the folder PASTA_INI
// gives), section [W284]:
//   USUARIO_BANCO  the database user; when empty, "SYSDBA" for an embedded
//                  database (the owner of the family files) and "QVNZORV8"
//                  when [ZORV] Servidor names a Firebird server.
//   SENHA_BANCO    the password; empty by default (an embedded database
//                  needs none). The environment variable W284_SENHA_BANCO,
//                  when set, wins over the file, so an installation may keep
//                  the password out of files altogether.
// The password is never logged, shown or placed in an error text.

#include <QString>
#include <QStringList>

class TSQLConnection;

namespace ConexaoBanco {

// [ZORV] "ano" as written (trimmed); may be empty or not a number.
QString anoConfigurado();

// True when [ZORV] "Servidor" names a Firebird server.
bool usaServidor();

QString usuario();
QString senha();

// The database file of an exercise: RETORNA_DIRETORIO(code) + "ZORV" + year +
// ".FDB" ("B" for the current exercise, "BA" for the previous one). On a
// server this is the "server:path" connection string.
QString caminhoBanco(const QString &codigoPasta, const QString &ano);

// Applies the working connections' settings ("FBConnection", driver
// "Firebird", WIN1252, dialect 3, read committed, waiting on locks, no login
// prompt, user and password of the installation). The "DataBase" parameter is
// set before each connect by the connection's own handler.
void configuraConexao(TSQLConnection &conexao);

// The parameters of a throw-away connection to a database path (the test
// connection and the error translator's separate connection).
QStringList parametrosTeste(const QString &caminho);

} // namespace ConexaoBanco
