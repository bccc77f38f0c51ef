/*
 * Backs the annex runs with the shared data module `dm`: a table's key becomes a path under folder
 * code "D", and the call goes on to the module's XML store inside a scope of `Etapa::Tabelas`. The
 * contexts take their connections from `dm` in the constructor, so the module must exist before
 * one is built. The transaction rules sit in `emTransacao`, which joins a transaction already open
 * or runs its own and repeats it on a write conflict.
 */
#include "rreo/frame/ContextoTdm.h"
#include "platform/medida/Etapas.h"

#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "sqlset/SQLConnection.h"

namespace rreo {

namespace {
QString caminho(const QString &key) { return RETORNA_DIRETORIO(QStringLiteral("D")) + key; }

// Undoes a failed write. Whatever the rollback itself throws is swallowed, so the caller sees the
// error that made the write fail.
void desfaz(TSQLConnection &c, TDBXTransaction *&t)
{
    try {
        if (c.InTransaction())
            c.RollbackFreeAndNil(t);
    } catch (...) {
    }
}
} // namespace

using w284::medida::Etapa;
using w284::medida::Escopo;

bool TTabelasTdm::exists(const QString &key)
{
    const Escopo etapa(Etapa::Tabelas);
    return dm->XML_DB_EXISTE(caminho(key));
}

bool TTabelasTdm::load(const QString &key, TClientDataSet &cds)
{
    const Escopo etapa(Etapa::Tabelas);
    return dm->LOAD_XML_DB_ESTRITO(cds, caminho(key));
}

void TTabelasTdm::save(const QString &key, TClientDataSet &cds)
{
    const Escopo etapa(Etapa::Tabelas);
    dm->SAVE_XML_DB(cds, caminho(key));
}

// XML_DB_DELETE answers whether the statement ran, not whether a row went.
bool TTabelasTdm::remove(const QString &key)
{
    const Escopo etapa(Etapa::Tabelas);
    const QString p = caminho(key);
    return dm->XML_DB_EXISTE(p) && dm->XML_DB_DELETE(p);
}

void TTabelasTdm::saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables)
{
    const Escopo etapa(Etapa::Tabelas);
    std::vector<std::pair<TClientDataSet *, QString>> t;
    for (const auto &[key, cds] : tables)
        t.emplace_back(cds, caminho(key));
    dm->SAVE_XML_DB_JUNTOS(t);
}

void TTabelasTdm::emTransacao(const std::function<void()> &escreve)
{
    const Escopo etapa(Etapa::Tabelas);
    TSQLConnection &c = dm->Conexao;
    // Inside the caller's transaction there is no commit, rollback or retry: the caller may have
    // written before this call, and a rollback here would take that work with it.
    if (c.InTransaction()) {
        escreve();
        return;
    }
    // As for a single save, the last save wins: when another program saved
    // one of the tables at the same time, everything is written again over
    // what it wrote.
    for (int tentativa = 1;; ++tentativa) {
        if (!c.Connected())
            c.Open();
        TDBXTransaction *t = c.BeginTransaction(xilREADCOMMITTED);
        try {
            escreve();
            c.CommitFreeAndNil(t);
            return;
        } catch (const EDatabaseError &e) {
            desfaz(c, t);
            // The fifth conflict in a row, or a database error of another kind, goes to the
            // caller. `escreve` can thus run up to five times and must bear starting over.
            if (tentativa >= 5 || !CONFLITO_DE_GRAVACAO(e.message()))
                throw;
        } catch (...) {
            desfaz(c, t);
            throw;
        }
    }
}

TTabelasTdm &TContextoTdm::tabelasTdm()
{
    static TTabelasTdm t;
    return t;
}

TContextoTdm::TContextoTdm()
    : TContextoAnexo(dm->Conexao, dm->ConexaoAnteriorDaExecucao(), tabelasTdm())
{
}

TContextoTdm::TContextoTdm(IStoredTables &tabelas)
    : TContextoAnexo(dm->Conexao, dm->ConexaoAnteriorDaExecucao(), tabelas)
{
}

CabecalhoAnexo TContextoTdm::cabecalho()
{
    TClientDataSet &cab = dm->cdsCabRel;
    cab.Close();
    cab.Open();
    CabecalhoAnexo h;
    auto s = [&](const char *campo) { return cab.FieldByName(QString::fromLatin1(campo))->AsString().trimmed(); };
    h.clnt1 = s("CLNT1");
    h.endCgc = s("END_CGC");
    h.est = s("EST");
    h.exercicio = s("MEXER");
    h.cid = s("CID");
    h.empresa = s("EMPRESA");
    h.fonteRel = s("FONTE_REL");
    h.portariaRel = s("PORTARIA_REL");
    return h;
}

} // namespace rreo
