#include "rreo/frame/ContextoTdm.h"

#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"

namespace rreo {

namespace {
QString caminho(const QString &key) { return RETORNA_DIRETORIO(QStringLiteral("D")) + key; }
} // namespace

bool TTabelasTdm::exists(const QString &key) { return dm->XML_DB_EXISTE(caminho(key)); }
bool TTabelasTdm::load(const QString &key, TClientDataSet &cds) { return dm->LOAD_XML_DB_ESTRITO(cds, caminho(key)); }
void TTabelasTdm::save(const QString &key, TClientDataSet &cds) { dm->SAVE_XML_DB(cds, caminho(key)); }
// XML_DB_DELETE answers whether the statement ran, not whether a row went.
bool TTabelasTdm::remove(const QString &key)
{
    const QString p = caminho(key);
    return dm->XML_DB_EXISTE(p) && dm->XML_DB_DELETE(p);
}

void TTabelasTdm::saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables)
{
    std::vector<std::pair<TClientDataSet *, QString>> t;
    for (const auto &[key, cds] : tables)
        t.emplace_back(cds, caminho(key));
    dm->SAVE_XML_DB_JUNTOS(t);
}

TTabelasTdm &TContextoTdm::tabelasTdm()
{
    static TTabelasTdm t;
    return t;
}

TContextoTdm::TContextoTdm()
    : TContextoAnexo(dm->Conexao, TemBancoAnterior ? &dm->ConexaoAnt : nullptr, tabelasTdm())
{
}

TContextoTdm::TContextoTdm(IStoredTables &tabelas)
    : TContextoAnexo(dm->Conexao, TemBancoAnterior ? &dm->ConexaoAnt : nullptr, tabelas)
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
