/*
 * Supplies the database user, password, file path and connection settings, reading the
 * configurable ones from the ini file in the folder PASTA_INI chooses. configuraConexao and
 * parametrosTeste both take their credentials from usuario and senha, so working and test
 * connections log in alike. Nothing is cached here: each lookup goes through le, which asks for
 * the folder and builds a new IniFile.
 */
#include "shell/ConexaoBanco.h"

#include "platform/ini/IniFile.h"
#include "shell/ConfigPastas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/TestaConexao.h"

namespace ConexaoBanco {

namespace {

QString le(const char *secao, const char *chave)
{
    const w284::ini::IniFile ini(PASTA_INI(QStringLiteral("ZORV.INI")) + QStringLiteral("Zorv.ini"));
    return ini.readString(QLatin1String(secao), QLatin1String(chave));
}

} // namespace

QString anoConfigurado()
{
    return le("ZORV", "ano").trimmed();
}

bool usaServidor()
{
    return !le("ZORV", "Servidor").trimmed().isEmpty();
}

QString usuario()
{
    const QString configurado = le("W284", "USUARIO_BANCO").trimmed();
    if (!configurado.isEmpty())
        return configurado;
    return usaServidor() ? QStringLiteral("QVNZORV8") : QStringLiteral("SYSDBA");
}

// The test is for presence, so a variable set to an empty text still wins and gives an empty
// password. Unlike the user name, the password is not trimmed, since spaces may belong to it.
QString senha()
{
    if (qEnvironmentVariableIsSet("W284_SENHA_BANCO"))
        return qEnvironmentVariable("W284_SENHA_BANCO");
    return le("W284", "SENHA_BANCO");
}

// The folder's year comes from the code and the file's year from ano, so the two must agree: with
// Ano 2024, "BA" leads to ARQ2023 and needs ano "2023".
QString caminhoBanco(const QString &codigoPasta, const QString &ano)
{
    return RETORNA_DIRETORIO(codigoPasta) + QStringLiteral("ZORV") + ano + QStringLiteral(".FDB");
}

void configuraConexao(TSQLConnection &conexao)
{
    if (conexao.Connected())
        conexao.Close();
    conexao.SetConnectionName(QStringLiteral("FBConnection"));
    conexao.SetDriverName(QStringLiteral("Firebird"));
    TStringList &p = conexao.Params;
    p.SetValue(QStringLiteral("DriverName"), QStringLiteral("Firebird"));
    p.SetValue(QStringLiteral("RoleName"), QStringLiteral("RoleName"));
    p.SetValue(QStringLiteral("User_Name"), usuario());
    p.SetValue(QStringLiteral("Password"), senha());
    p.SetValue(QStringLiteral("ServerCharSet"), QStringLiteral("WIN1252"));
    p.SetValue(QStringLiteral("SQLDialect"), QStringLiteral("3"));
    p.SetValue(QStringLiteral("LocaleCode"), QStringLiteral("0000"));
    p.SetValue(QStringLiteral("BlobSize"), QStringLiteral("-1"));
    p.SetValue(QStringLiteral("CommitRetain"), QStringLiteral("False"));
    p.SetValue(QStringLiteral("WaitOnLocks"), QStringLiteral("True"));
    p.SetValue(QStringLiteral("IsolationLevel"), QStringLiteral("ReadCommitted"));
    p.SetValue(QStringLiteral("Trim Char"), QStringLiteral("False"));
    p.SetValue(QStringLiteral("UseUnicode"), QStringLiteral("False"));
    conexao.LoginPrompt = false;
    // Closed whenever it falls idle: every reconnect tests the database again,
    // re-reads the exercise and refreshes the entity record, and a server that
    // went away in between is met with a new link.
    conexao.KeepConnection = false;
}

QStringList parametrosTeste(const QString &caminho)
{
    return TestConnectionParams(caminho, usuario(), senha());
}

} // namespace ConexaoBanco
