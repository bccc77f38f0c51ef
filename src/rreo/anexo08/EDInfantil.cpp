/*
 * Keeps the early-education marks in a client dataset and writes them back to DESDIS in one go.
 * Abre loads the lines, Clica changes the current row in memory and posts it to the change log,
 * and Confirma applies that log inside its own transaction, then calls Abre again to show what was
 * stored. Refused rows reach m_erros through the reconcile event, so the list of errors is filled
 * while ApplyUpdates runs and read after it.
 */
#include "rreo/anexo08/EDInfantil.h"

#include "rreo/anexo08/RREO08Impressao.h"

#include "platform/ui/Messages.h"
#include "shell/TrataErro.h"
#include "sqlset/SQLConnection.h"

namespace rreo {

TEDInfantilDados::TEDInfantilDados(TSQLConnection &conexao) : m_conexao(conexao)
{
    SqlQ_FICHA.SetSQLConnection(&conexao);
    // The rows come from the same SqlFichasInfantil text that the print check counts, so a line
    // that blocks the print is found in this list. That text joins the commitments, which can
    // repeat a line, hence the DISTINCT.
    SqlQ_FICHA.SQL.SetText(QStringLiteral("SELECT DISTINCT D.EDCRECHE, D.EDPREESCOLA, D.FICHA, D.TIPO,"
                                          " P.NOME AS PROGRAMA, A.NOME AS \"PROJ/ATIV.\"") +
                           SqlFichasInfantil() + QStringLiteral(" ORDER BY D.FICHA"));
    DspQ_FICHA.SetDataSet(&SqlQ_FICHA);
    DspQ_FICHA.Options = poFetchDetailsOnDemand | poAutoRefresh | poPropogateChanges | poAllowCommandText;
    DspQ_FICHA.UpdateMode = upWhereKeyOnly;
    DspQ_FICHA.OnGetTableName = [](TDataSet &, QString &tabela) { tabela = QStringLiteral("DESDIS"); };
    // One update of DESDIS setting both marks where FICHA is the row's: the
    // names of the programme and the action are never written.
    DspQ_FICHA.BeforeUpdateRecord = [](TDataSet &, TClientDataSet &delta, TUpdateKind, bool &) {
        // With upWhereKeyOnly the WHERE is built from the key field, so FICHA must carry pfInKey.
        // The joined PROGRAMA and PROJ/ATIV. columns do not belong to DESDIS; flags of 0 keep them
        // out of the statement.
        for (const auto &f : delta.Fields()) {
            const QString n = f->FieldName().toUpper();
            if (n == QLatin1String("FICHA"))
                f->ProviderFlags = pfInUpdate | pfInWhere | pfInKey;
            else if (n == QLatin1String("EDCRECHE") || n == QLatin1String("EDPREESCOLA"))
                f->ProviderFlags = pfInUpdate | pfInWhere;
            else
                f->ProviderFlags = 0;
        }
    };
    Q_FICHA.SetProvider(&DspQ_FICHA);
    Q_FICHA.OnReconcileError = [this](TClientDataSet &, const EReconcileError &e, TUpdateKind kind,
                                      TReconcileAction &acao) {
        m_erros << e.message();
        acao = kind == ukDelete ? raCancel : raCorrect;
    };
}

TEDInfantilDados::~TEDInfantilDados()
{
    try {
        Q_FICHA.Close();
        SqlQ_FICHA.Close();
    } catch (...) {
    }
}

void TEDInfantilDados::Abre()
{
    Q_FICHA.Close();
    Q_FICHA.Open();
}

void TEDInfantilDados::Clica(const QString &campo)
{
    const QString c = campo.toUpper();
    if (c != QLatin1String("EDCRECHE") && c != QLatin1String("EDPREESCOLA"))
        return;
    if (!Q_FICHA.Active() || Q_FICHA.IsEmpty())
        return;
    const QString outro = c == QLatin1String("EDCRECHE") ? QStringLiteral("EDPREESCOLA") : QStringLiteral("EDCRECHE");
    Q_FICHA.Edit();
    TField *f = Q_FICHA.FieldByName(c);
    // The marks exclude each other: setting EDCRECHE to S writes N in EDPREESCOLA, and the
    // reverse. A second click on a marked cell only takes its own S away, which leaves N in both.
    if (f->AsString().trimmed() != QLatin1String("S")) {
        f->SetAsString(QStringLiteral("S"));
        Q_FICHA.FieldByName(outro)->SetAsString(QStringLiteral("N"));
    } else {
        f->SetAsString(QStringLiteral("N"));
    }
    Q_FICHA.Post();
}

bool TEDInfantilDados::TemPendentes() const { return Q_FICHA.Active() && Q_FICHA.ChangeCount() > 0; }

bool TEDInfantilDados::Confirma()
{
    if (Q_FICHA.State() == dsEdit || Q_FICHA.State() == dsInsert)
        Q_FICHA.Post();
    if (!m_conexao.Connected())
        m_conexao.Open();
    // The connection holds one transaction at a time: committing here would
    // commit the other work too, so the marks wait for it to end.
    if (m_conexao.InTransaction()) {
        w284::ui::message(w284::ui::MessageKind::Atencao, kGravacaoEmAndamento, w284::ui::mbOK, QStringLiteral("Atenção"));
        return false;
    }
    m_erros.clear();
    TDBXTransaction *tr = m_conexao.BeginTransaction(xilREADCOMMITTED);
    int falhas = 0;
    try {
        // With -1 no number of errors stops the run, so every refusal is collected before the
        // whole transaction is rolled back.
        falhas = Q_FICHA.ApplyUpdates(-1);
    } catch (...) {
        m_conexao.RollbackIncompleteFreeAndNil(tr);
        throw;
    }
    if (falhas > 0) {
        m_conexao.RollbackFreeAndNil(tr);
        for (const QString &e : m_erros)
            TRATA_ERRO_BANCO(e);
        return false;
    }
    m_conexao.CommitFreeAndNil(tr);
    Abre();
    return true;
}

int TEDInfantilDados::ImagemMarca(const QString &valor, const QString &creche, const QString &preEscola)
{
    // Empty in both columns means the line was not yet answered. Once a click has written N/N the
    // cells give 1, not 0.
    if (creche.trimmed().isEmpty() && preEscola.trimmed().isEmpty())
        return 0;
    return valor.trimmed() == QLatin1String("S") ? 2 : 1;
}

} // namespace rreo
