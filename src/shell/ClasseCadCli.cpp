/*
 * Reads the entity's CADCLI row into members and answers single-value lookups, column updates and
 * CONFIG_ZORV parameters for the same entity. The constructor and refreshConnection share one
 * path: set the context, then load the row. The direct reads go through one shared FQuery, so a
 * method must finish with its row before it calls another that runs a query. FiltraDB supplies the
 * entity condition and may itself query VERSAO on FQuery, so it is called while the SQL text is
 * still being built. CONFIG_ZORV is held in a separate client dataset that stays open between
 * calls.
 */
#include "shell/ClasseCadCli.h"

#include "shell/BaseDados.h"

namespace {
// Column list without its FROM, so that the probe and the real read in carregaEntidade ask for the
// same columns; the real read appends CARREGA_XML before the FROM.
const QString kLeitura = QStringLiteral(
    "select est, mexer, cgc, SEMXML, clnt1, CICLO_PPA, CONTROLE_RESERVA, cid, CGC, ENDERE, PCASP, CIDADE_IBGE");
} // namespace

// FQuery alone is linked to the connection here; the CONFIG_ZORV datasets are linked when
// RETORNA_PARAMETRO first needs them. The connection is borrowed: this class does not delete it.
TCadCli::TCadCli(TSQLConnection *conexao, int db)
    : FQuery(std::make_unique<TSQLQuery>(QStringLiteral("FQuery")))
    , FSqlConfig_ZORV(std::make_unique<TSQLDataSet>(QStringLiteral("FSqlConfig_ZORV")))
    , FDspConfig_ZORV(std::make_unique<TDataSetProvider>(QStringLiteral("FDspConfig_ZORV")))
    , FCdsConfig_ZORV(std::make_unique<TClientDataSet>(QStringLiteral("FCdsConfig_ZORV")))
    , FConexao(conexao)
    , FDB(db)
{
    FQuery->SetSQLConnection(conexao);
    refreshConnection(db);
}

// An exception leaving a destructor would end the program, so errors on closing are swallowed. The
// members are then destroyed in reverse order of declaration, the client dataset before the
// provider and the provider before its source.
TCadCli::~TCadCli()
{
    try {
        FQuery->Close();
        FCdsConfig_ZORV->Close();
        FSqlConfig_ZORV->Close();
    } catch (...) {
    }
}

bool TCadCli::conectado() const { return FConexao && FConexao->Connected(); }

void TCadCli::refreshConnection(int db)
{
    // FDB is stored first because setContextoDB and FiltraDB both read it. A negative db does not
    // open a closed link; it resets vNROSCRIPT so that EstruturaDB queries VERSAO again.
    FDB = db;
    if (db < 0)
        vNROSCRIPT = -1;
    else if (FConexao && !FConexao->Connected())
        FConexao->Open();
    if (conectado()) {
        setContextoDB(FConexao);
        carregaEntidade();
    }
}

void TCadCli::setContextoDB(TSQLConnection *conexao)
{
    if (!conexao || !conexao->Connected())
        return;
    try {
        conexao->ExecutePositional(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO('_DB', ?)"), {QString::number(FDB)});
    } catch (...) {
        // A database without the procedure runs without a context.
    }
}

// The answer is cached while vNROSCRIPT is 0 or more. An empty VERSAO leaves it at -1, so the next
// call asks again; without a connection the last answer is returned, false at the start.
bool TCadCli::EstruturaDB()
{
    if (!conectado() || vNROSCRIPT >= 0)
        return FEstruturaDB;
    FEstruturaDB = false;
    FQuery->Close();
    FQuery->SQL.SetText(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    FQuery->Open();
    if (!FQuery->Eof()) {
        vNROSCRIPT = FQuery->FieldByName(QStringLiteral("NROSCRIPT"))->AsInteger();
        // The limit itself is excluded: 15343 gives false, 15344 gives true.
        FEstruturaDB = vNROSCRIPT > 15343;
    }
    FQuery->Close();
    return FEstruturaDB;
}

// With context 3, alias "B" and tpFiltro "AND", prefixo becomes " AND B." and the result is "  AND
// B.DB = 3 ". The outer spaces let callers join it to SQL text without adding their own.
QString TCadCli::FiltraDB(const QString &alias, const QString &tpFiltro)
{
    const int contexto = EstruturaDB() ? FDB : -1;
    if (contexto < 0)
        return QString();
    QString prefixo;
    if (!tpFiltro.trimmed().isEmpty())
        prefixo = QStringLiteral(" ") + tpFiltro.trimmed() + QStringLiteral(" ");
    if (!alias.trimmed().isEmpty())
        prefixo += alias.trimmed() + QStringLiteral(".");
    return QStringLiteral(" ") + prefixo + QStringLiteral("DB = ") + QString::number(contexto) + QStringLiteral(" ");
}

void TCadCli::carregaEntidade()
{
    if (!conectado())
        return;
    // RETORNA_PARAMETRO loads CONFIG_ZORV when its dataset is not active, so closing it here makes
    // the next lookup reload it with the current condition.
    FCdsConfig_ZORV->Close();
    FSqlConfig_ZORV->Close();

    // Built before FQuery is used below, because FiltraDB can run its own query on it.
    const QString condicao = FiltraDB(QString(), QStringLiteral("WHERE"));
    bool sondou = true;
    try {
        FQuery->Close();
        FQuery->SQL.SetText(kLeitura + QStringLiteral(" from cadcli ") + condicao);
        FQuery->Open();
        FQuery->Close();
    } catch (const std::exception &) {
        sondou = false;
        FQuery->Close();
    }
    if (!sondou) {
        // An old CADCLI: add the columns later versions read; the ones already
        // there fail, which is fine.
        for (const char *ddl : {"ALTER TABLE CADCLI ADD SEMXML VARCHAR(1);", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER;",
                                "ALTER TABLE CADCLI ADD PCASP VARCHAR(1);", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7);"}) {
            // One try per statement: a column that already exists must not stop the remaining ones
            // from being added.
            try {
                FConexao->ExecuteDirect(QString::fromLatin1(ddl));
            } catch (...) {
            }
        }
    }
    FQuery->Close();
    // This read is outside any try, so an error here reaches the caller. If no row comes back, the
    // members keep their earlier values.
    FQuery->SQL.SetText(kLeitura + QStringLiteral(",CARREGA_XML from cadcli ") + condicao);
    FQuery->Open();
    auto texto = [&](const char *c) { return FQuery->FieldByName(QLatin1String(c))->AsString(); };
    if (!FQuery->Eof()) {
        FExercicio = texto("MEXER");
        FEstado = texto("EST");
        FCNPJ = texto("CGC");
        // The flags are true for exactly "S"; a lower-case "s" or an empty text counts as false.
        FSEMXML = texto("SEMXML") == QLatin1String("S");
        FCarregaXML = texto("CARREGA_XML") == QLatin1String("S");
        FCLNT1 = texto("CLNT1");
        FCicloPPA = FQuery->FieldByName(QStringLiteral("CICLO_PPA"))->AsInteger();
        FCONTROLE_RESERVA = texto("CONTROLE_RESERVA") == QLatin1String("S");
        FCidade = texto("CID");
        FENDERECO = texto("ENDERE");
        FPCASP = texto("PCASP") == QLatin1String("S");
        FCidade_IBGE = texto("CIDADE_IBGE");
    }
    FQuery->Close();
}

// No connection, no row and an empty column all return an empty string, so callers cannot tell
// them apart. Only the first row is read, and its value is copied out before FQuery is closed.
QString TCadCli::consultaValor(const QString &sql, const QString &coluna)
{
    if (!conectado())
        return QString();
    FQuery->Close();
    FQuery->SQL.SetText(sql);
    FQuery->Open();
    const QString v = FQuery->Eof() ? QString() : FQuery->FieldByName(coluna)->AsString();
    FQuery->Close();
    return v;
}

QString TCadCli::Empresa()
{
    return consultaValor(QStringLiteral("select empresa from cadcli ") + FiltraDB(QStringLiteral("CADCLI"), QStringLiteral("WHERE")),
                         QStringLiteral("empresa"));
}

QString TCadCli::EmpresaTipo()
{
    // The condition is joined with AND because it extends the ON clause of the join; its alias
    // must match the "b" given to cadcli.
    return consultaValor(QStringLiteral("select a.tipo from tabempresa a inner join cadcli b on b.empresa = a.empresa ") +
                             FiltraDB(QStringLiteral("B"), QStringLiteral("AND")),
                         QStringLiteral("Tipo"));
}

QString TCadCli::CHAVE()
{
    return consultaValor(QStringLiteral("select CHAVE FROM CADCLI ") + FiltraDB(QString(), QStringLiteral("WHERE")),
                         QStringLiteral("CHAVE"));
}

// A non-blank value is kept in FTRAVA and returned from then on without a query; a blank one is
// asked for again at the next call.
QString TCadCli::TRAVA()
{
    if (FTRAVA.trimmed().isEmpty() && conectado())
        FTRAVA = consultaValor(QStringLiteral("select TRAVA FROM CADCLI ") + FiltraDB(QString(), QStringLiteral("WHERE")),
                               QStringLiteral("TRAVA"));
    return FTRAVA;
}

void TCadCli::SetTRAVA(const QString &valor)
{
    if (conectado())
        SetCampo(QStringLiteral("TRAVA"), valor);
}

// Works like TRAVA, with its own cached text.
QString TCadCli::TRAVADIARIO()
{
    if (FTRAVADIARIO.trimmed().isEmpty() && conectado())
        FTRAVADIARIO = consultaValor(QStringLiteral("select TRAVADIARIO FROM CADCLI ") + FiltraDB(QString(), QStringLiteral("WHERE")),
                                     QStringLiteral("TRAVADIARIO"));
    return FTRAVADIARIO;
}

void TCadCli::SetTRAVADIARIO(const QString &valor)
{
    if (conectado())
        SetCampo(QStringLiteral("TRAVADIARIO"), valor);
}

QString TCadCli::GetCampo(const QString &campo)
{
    if (!conectado())
        return QString();
    FQuery->Close();
    // Selecting every column lets FindField detect an unknown name, so campo never enters the SQL.
    // FQuery is still open on return; the other methods close it before setting new SQL.
    FQuery->SQL.SetText(QStringLiteral("select * from cadcli ") + FiltraDB(QString(), QStringLiteral("WHERE")));
    FQuery->Open();
    TField *f = FQuery->FindField(campo);
    if (!f)
        throw EDatabaseError(QStringLiteral("Campo: ") + campo + QStringLiteral(" não encontrado na tabela cadcli.\r\n") +
                             QStringLiteral("Por favor atualizar o sistema ou entra em contato com o nosso suporte"));
    return f->AsString();
}

void TCadCli::SetCampo(const QString &campo, const QString &valor)
{
    if (!conectado())
        return;
    // The column name is the caller's constant; anything else is refused
    // rather than written into the statement.
    for (const QChar c : campo)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            throw EDatabaseError(QStringLiteral("Campo: ") + campo + QStringLiteral(" inválido."));
    // The loop above finds nothing to refuse in an empty name, so it needs its own test.
    if (campo.isEmpty())
        throw EDatabaseError(QStringLiteral("Campo não informado."));
    const QString condicao = FiltraDB(QString(), QStringLiteral("WHERE"));
    if (valor.isEmpty())
        FConexao->ExecuteDirect(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = NULL ") + condicao);
    else
        FConexao->ExecutePositional(QStringLiteral("UPDATE CADCLI SET ") + campo + QStringLiteral(" = ? ") + condicao, {valor});
}

// The first call copies the entity's parameters into the client dataset and later calls search
// that copy, so a change in the table shows up after carregaEntidade has closed it. A missing
// parameter and a blank value both return an empty string.
QString TCadCli::RETORNA_PARAMETRO(const QString &modulo, const QString &parametro)
{
    if (!conectado())
        return QString();
    if (!FCdsConfig_ZORV->Active()) {
        FSqlConfig_ZORV->SetSQLConnection(FConexao);
        FDspConfig_ZORV->SetDataSet(FSqlConfig_ZORV.get());
        // poAllowCommandText is what lets the client dataset send its own CommandText through the
        // provider.
        FDspConfig_ZORV->Options = poIncFieldProps | poAutoRefresh | poPropogateChanges | poAllowCommandText;
        FCdsConfig_ZORV->SetProvider(FDspConfig_ZORV.get());
        FCdsConfig_ZORV->CommandText = QStringLiteral("SELECT A.MODULO, A.PARAMETRO, A.VALOR FROM CONFIG_ZORV A ") +
                                       FiltraDB(QStringLiteral("A"), QStringLiteral("WHERE"));
        FCdsConfig_ZORV->Open();
        FCdsConfig_ZORV->SetIndexFieldNames(QStringLiteral("MODULO;PARAMETRO"));
    }
    if (FCdsConfig_ZORV->Locate(QStringLiteral("MODULO;PARAMETRO"), {modulo, parametro}))
        return FCdsConfig_ZORV->FieldByName(QStringLiteral("VALOR"))->AsString().trimmed();
    return QString();
}

QString FILTRO_DB(const QString &alias, const QString &conector)
{
    if (!dm || !dm->CadCli)
        return QString();
    return dm->CadCli->FiltraDB(alias, conector);
}
