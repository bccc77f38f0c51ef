/*
 * Reads the entity's court code, its chamber flag and the exercise through one query object that
 * is closed and refilled for each statement. A numeric selection takes code and type from
 * TABEMPRESA; otherwise both come from the entity of CADCLI. The exercise is read from CADCLI on
 * either path, and a query without rows leaves the struct's default in place.
 */
#include "exports/sigap/EntidadeSigap.h"

#include "sqlset/SQLDataSet.h"

namespace sigap {

bool EhCamara(const QString &tipoOuNome)
{
    // The type test trims, the letter test does not: " 2 " and "camara" are chambers, "1" is not.
    if (tipoOuNome.trimmed() == QLatin1String("2"))
        return true;
    return !tipoOuNome.isEmpty() && tipoOuNome.at(0).toUpper() == QLatin1Char('C');
}

EntidadeSigap LeEntidadeSigap(TSQLConnection &conexao, const QString &entidadeSelecionada)
{
    EntidadeSigap e;
    TSQLQuery q;
    q.SetSQLConnection(&conexao);
    bool ok = false;
    const int escolhida = entidadeSelecionada.trimmed().toInt(&ok);
    // Text that is not a number counts as no selection, so "abc" takes the CADCLI branch just like
    // an empty string.
    const bool temEscolhida = !entidadeSelecionada.trimmed().isEmpty() && ok;

    if (temEscolhida) {
        q.SQL.SetText(QStringLiteral("SELECT CODAUDESP, TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
        q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(escolhida);
        q.Open();
        if (!q.Eof()) {
            e.CodEntidade = q.FieldByName(QStringLiteral("CODAUDESP"))->AsString();
            // TIPO comes without COALESCE here, so no name can stand in for it and only "2" marks
            // a chamber.
            e.camara = q.FieldByName(QStringLiteral("TIPO"))->AsString().trimmed() == QLatin1String("2");
        }
        q.Close();
    } else {
        q.SQL.SetText(QStringLiteral(
            "select codaudesp from tabempresa inner join cadcli on cadcli.empresa = tabempresa.empresa "));
        q.Open();
        if (!q.Eof())
            e.CodEntidade = q.FieldByName(QStringLiteral("CodAudesp"))->AsString();
        q.Close();
        q.SQL.SetText(QStringLiteral("SELECT COALESCE(TABEMPRESA.TIPO, CADCLI.CLNT1) AS TIPO FROM CADCLI LEFT JOIN "
                                     "TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
        q.Open();
        if (!q.Eof())
            e.camara = EhCamara(q.FieldByName(QStringLiteral("TIPO"))->AsString());
        q.Close();
    }
    q.SQL.SetText(QStringLiteral("select mexer from cadcli"));
    q.Open();
    if (!q.Eof())
        e.Exercicio = q.FieldByName(QStringLiteral("mexer"))->AsString().trimmed();
    q.Close();
    return e;
}

} // namespace sigap
