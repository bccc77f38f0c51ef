/*
 * Reads a few facts about the entity from the database, turns them into display choices and report
 * flags, and publishes those flags as globals. The path is LE_DADOS_PRINCIPAL, then
 * DECIDE_PRINCIPAL with the text from LE_CAMARA_INI, then APLICA_DECISAO_PRINCIPAL. The middle
 * step touches neither database nor globals, so it can run on made-up facts. The database
 * functions borrow the data module's shared queries and close them before use and on normal
 * return, so a caller must not have a result open on them.
 */
#include "shell/EstadoPrincipal.h"

#include "platform/ini/IniFile.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"

// These values hold until a decision is applied. GeraSIGAP starts false here although a fresh
// DecisaoPrincipal has it true.
bool EntidadeCamara = false;
bool EntidadeTipoCamara = false;
QString UsaPlanoTCE = QStringLiteral("N");
bool GeraSIGAP = false;
QString ExercicioPublicacao;
QString NomeEntidadeSelecionada;

namespace {

QString parStnIni()
{
    return PASTA_INI(QStringLiteral("parSTN.ini")) + QStringLiteral("parSTN.ini");
}

// Only a to z change case, as the family's own upper-casing does.
QString maiusculasAZ(const QString &texto)
{
    QString r = texto;
    // Subtracting 32 maps 'c' (99) to 'C' (67); accented letters lie outside the range and pass
    // unchanged.
    for (QChar &c : r)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return r;
}

} // namespace

DecisaoPrincipal DECIDE_PRINCIPAL(const DadosEntidadePrincipal &dados, const QString &camaraIni)
{
    DecisaoPrincipal d;
    const QString tipo = dados.tipo.trimmed();
    if (tipo == QLatin1String("2")) {
        d.entidadeCamara = true;
        d.entidadeTipoCamara = true;
        // Without a TIPO the query falls back to the entity's name, so "Câmara Municipal" is
        // recognised by its first letter. The entity then counts as a chamber, but
        // entidadeTipoCamara stays false.
        d.mostraRCL = true;
    } else if (!tipo.isEmpty() && maiusculasAZ(tipo.left(1)) == QLatin1String("C")) {
        d.entidadeCamara = true;
        d.mostraRCL = true;
    } else {
        d.mostraPainelCamara = dados.existeCamara;
    }
    // Comes after the type test so that the saved choice overrides a panel the facts would have
    // shown.
    if (camaraIni == QLatin1String("1"))
        d.mostraPainelCamara = false;

    const QString est = maiusculasAZ(dados.est);
    if (dados.temCondiaTce && (est == QLatin1String("SP") || est == QLatin1String("PR")))
        d.usaPlanoTCE = QStringLiteral("S");

    // "RO" shows the SIGAP item and stores copies; "SP" stores copies with the item hidden; "MS"
    // stores none and shows its own group instead.
    d.mostraSIGAP = dados.est == QLatin1String("RO");
    d.geraSIGAP = dados.est != QLatin1String("MS");
    d.mostraLRFMS = dados.est == QLatin1String("MS");
    return d;
}

DadosEntidadePrincipal LE_DADOS_PRINCIPAL(Tdm &dm)
{
    DadosEntidadePrincipal dados;

    // The header, closed again whatever happens.
    try {
        dm.cdsCabRel.Close();
        dm.cdsCabRel.Open();
        dados.mexer = dm.cdsCabRel.FieldByName(QStringLiteral("MEXER"))->AsString();
        dados.nomeEntidade = dm.cdsCabRel.FieldByName(QStringLiteral("CLNT1"))->AsString();
        dados.est = dm.cdsCabRel.FieldByName(QStringLiteral("EST"))->AsString();
        dm.cdsCabRel.Close();
    } catch (...) {
        // The error goes on to the caller, but the header is closed first so the next reading does
        // not find it open.
        dm.cdsCabRel.Close();
        throw;
    }

    TSQLQuery &q = dm.qrAtualiza;
    q.Close();
    q.SQL.SetText(QStringLiteral("SELECT COALESCE(TABEMPRESA.TIPO, CADCLI.CLNT1) AS TIPO FROM CADCLI "
                                 "LEFT JOIN TABEMPRESA ON TABEMPRESA.EMPRESA = CADCLI.EMPRESA"));
    q.Open();
    if (!q.Eof())
        dados.tipo = q.FieldByName(QStringLiteral("TIPO"))->AsString().trimmed();
    q.Close();

    // The same chamber rule as in DECIDE_PRINCIPAL, and the two must change together: existeCamara
    // is filled only for an entity that is no chamber, which is the only case where the decision
    // reads it.
    const bool camara = dados.tipo == QLatin1String("2")
                        || (!dados.tipo.isEmpty() && maiusculasAZ(dados.tipo.left(1)) == QLatin1String("C"));
    if (!camara) {
        q.SQL.SetText(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE TIPO = 2"));
        q.Open();
        dados.existeCamara = !q.Eof();
        q.Close();
    }

    TSQLQuery &aux = dm.QrAux;
    aux.Close();
    aux.SQL.SetText(QStringLiteral("SELECT first 1 CONDIA_TCE.SEQUENCIA FROM CONDIA_TCE"));
    aux.Open();
    dados.temCondiaTce = !aux.Eof();
    aux.Close();
    return dados;
}

void APLICA_DECISAO_PRINCIPAL(const DecisaoPrincipal &decisao, const DadosEntidadePrincipal &dados)
{
    ExercicioPublicacao = dados.mexer;
    EntidadeCamara = decisao.entidadeCamara;
    EntidadeTipoCamara = decisao.entidadeTipoCamara;
    UsaPlanoTCE = decisao.usaPlanoTCE;
    GeraSIGAP = decisao.geraSIGAP;
}

QString LE_CAMARA_INI()
{
    return w284::ini::IniFile(parStnIni()).readString(QStringLiteral("STN"), QStringLiteral("CAMARA"));
}

void GRAVA_CAMARA_INI(bool naoExibir)
{
    w284::ini::IniFile(parStnIni())
        .writeString(QStringLiteral("STN"), QStringLiteral("CAMARA"), naoExibir ? QStringLiteral("1") : QString());
}

QString TIPO_EMPRESA(Tdm &dm, const QString &empresa)
{
    // A code that is no integer returns empty before the shared query is touched.
    bool ok = false;
    const int codigo = empresa.trimmed().toInt(&ok);
    if (!ok)
        return QString();
    TSQLQuery &q = dm.qrAtualiza;
    q.Close();
    q.SQL.SetText(QStringLiteral("SELECT TIPO FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    q.ParamByName(QStringLiteral("EMPRESA")).SetAsInteger(codigo);
    q.Open();
    const QString tipo = q.Eof() ? QString() : q.FieldByName(QStringLiteral("TIPO"))->AsString().trimmed();
    q.Close();
    return tipo;
}
