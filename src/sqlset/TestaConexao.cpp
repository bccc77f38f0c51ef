/*
 * Tests a database by taking a local connection through a complete open and close. The path form
 * builds the parameter list and delegates to the list form, which turns exceptions into a false
 * result with an optional text.
 */
#include "sqlset/TestaConexao.h"

#include "sqlset/SQLConnection.h"

QStringList TestConnectionParams(const QString &databasePath, const QString &user, const QString &password)
{
    return {QStringLiteral("DriverName=Firebird"),
            QStringLiteral("User_Name=") + user,
            QStringLiteral("Password=") + password,
            QStringLiteral("SQLDialect=3"),
            QStringLiteral("BlobSize=-1"),
            QStringLiteral("LocaleCode=0000"),
            QStringLiteral("IsolationLevel=ReadCommitted"),
            QStringLiteral("RoleName=RoleName"),
            QStringLiteral("ErrorResourceFile="),
            QStringLiteral("CommitRetain=False"),
            QStringLiteral("Trim Char=False"),
            QStringLiteral("UseUnicode=False"),
            QStringLiteral("DataBase=") + databasePath};
}

bool TestaConexao(const QStringList &params, QString *error)
{
    TSQLConnection conn;
    try {
        conn.SetConnectionName(QStringLiteral("FBConnection"));
        conn.SetDriverName(QStringLiteral("Firebird"));
        conn.Params.Assign(params);
        conn.LoginPrompt = false;
        conn.Open();
        conn.Close();
        // On success *error is left untouched, so callers should look at it only after a false
        // result.
        return true;
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromStdString(e.what());
    } catch (...) {
        // Something thrown that is not a std::exception offers no message to pass on.
        if (error)
            *error = QStringLiteral("unknown error");
    }
    try {
        // The failure may have come after the connection opened, so closing is tried again. An
        // exception here is swallowed so that the first failure's text stands.
        conn.Close();
    } catch (...) {
    }
    return false;
}

bool TestaConexao(const QString &databasePath, const QString &user, const QString &password, QString *error)
{
    return TestaConexao(TestConnectionParams(databasePath, user, password), error);
}
