#include "DemoConexao.h"

#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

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

double escalar(TSQLConnection &conexao, const QString &sql)
{
    TSQLQuery q(QStringLiteral("qrTeste"));
    q.SetSQLConnection(&conexao);
    q.SQL.SetText(sql);
    q.Open();
    const double v = q.Eof() || q.Fields()[0]->IsNull() ? 0.0 : q.Fields()[0]->AsFloat();
    q.Close();
    return v;
}

}  // namespace testsupport
