/*
 * Sets up connections to Firebird database files and reads small results through them. conectaDemo
 * chooses the file in a demo set, copies it when asked, and passes the path to conectaArquivo.
 * That function only fills in the connection's properties and opens no query, so the caller's
 * first query is what uses the file.
 */
#include "DemoConexao.h"

#include "DemoDatabases.h"

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace testsupport {

std::unique_ptr<TSQLConnection> conectaArquivo(const QString &arquivo, const QString &nome)
{
    auto c = std::make_unique<TSQLConnection>(nome);
    c->SetConnectionName(QStringLiteral("FBConnection"));
    c->SetDriverName(QStringLiteral("Firebird"));
    c->Params.SetValue(QStringLiteral("Database"), arquivo);
    c->Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c->LoginPrompt = false;
    return c;
}

QMap<QString, QByteArray> tabelasArmazenadas(const QString &banco, const QString &prefixo)
{
    const std::unique_ptr<TSQLConnection> c = conectaArquivo(banco, QStringLiteral("Verifica"));
    TSQLQuery q;
    q.SetSQLConnection(c.get());
    q.MaxBlobSize = -1;
    // STARTING WITH takes the prefix literally, with no wildcards, and an empty prefix matches
    // every name.
    q.SQL.SetText(QStringLiteral("SELECT NOMEARQUIVO, ARQUIVO FROM XMLFORFILES WHERE NOMEARQUIVO STARTING WITH :P"));
    q.ParamByName(QStringLiteral("P")).SetAsString(prefixo);
    q.Open();
    QMap<QString, QByteArray> r;
    // Names are trimmed before they become keys; of two rows with the same trimmed name the later
    // one read stays.
    for (; !q.Eof(); q.Next())
        r.insert(q.Fields()[0]->AsString().trimmed(), q.Fields()[1]->AsBytes());
    q.Close();
    c->Close();
    return r;
}

std::unique_ptr<TSQLConnection> conectaDemo(int exercicio, QTemporaryDir *copia)
{
    return conectaDemo(exercicio, exercicio, copia);
}

std::unique_ptr<TSQLConnection> conectaDemo(int exercicio, int ano, QTemporaryDir *copia)
{
    const QString nome = QStringLiteral("ZORV%1.FDB").arg(ano);
    // With exercicio 2024 and ano 2023 this is ZORV2023.FDB from the 2024 set, and the connection
    // is named ConexaoAnt.
    QString arquivo = QDir(demoDatabaseDir(exercicio)).filePath(nome);
    if (copia) {
        const QString destino = copia->filePath(nome);
        // An earlier copy of the same year in that folder is replaced.
        copyDatabaseFile(arquivo, destino);
        QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        arquivo = destino;
    }
    return conectaArquivo(arquivo, ano == exercicio ? QStringLiteral("Conexao") : QStringLiteral("ConexaoAnt"));
}

double escalar(TSQLConnection &conexao, const QString &sql)
{
    TSQLQuery q(QStringLiteral("qrTeste"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.Open();
    // Eof is tested first, so no field is read when the query gives no row.
    const double v = q.Eof() || q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
    q.Close();
    return v;
}

QString umTexto(TSQLConnection &conexao, const QString &sql)
{
    TSQLQuery q(QStringLiteral("qrTeste"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.Open();
    const QString v = q.Eof() || q.Fields()[0]->IsNull() ? QStringLiteral("<null>") : q.Fields()[0]->AsString().trimmed();
    q.Close();
    return v;
}

}  // namespace testsupport
