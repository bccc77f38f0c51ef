#pragma once
// The annex runs in the program: the store, the connections and the report
// header of the shared data module `Tdm` (global `dm`).
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/StoredTables.h"

namespace rreo {

// The stored-table store of `Tdm` under the keys of folder code "D".
class TTabelasTdm : public IStoredTables {
public:
    bool exists(const QString &key) override;
    bool load(const QString &key, TClientDataSet &cds) override;
    void save(const QString &key, TClientDataSet &cds) override;
    bool remove(const QString &key) override;
    // One transaction of the connection for all the tables.
    void saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables) override;
    // One transaction of the program's connection (or the caller's, when
    // one is open: the caller ends it).
    void emTransacao(const std::function<void()> &escreve) override;
};

class TContextoTdm : public TContextoAnexo {
public:
    TContextoTdm();
    // The same over another store (a batch run that records what it stores
    // wraps the program's store).
    explicit TContextoTdm(IStoredTables &tabelas);
    // The header dataset `cdsCabRel` (reopened, so the footer line carries the
    // time of the run).
    CabecalhoAnexo cabecalho() override;

private:
    static TTabelasTdm &tabelasTdm();
};

} // namespace rreo
