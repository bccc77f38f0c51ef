#pragma once
// What the annex engines need of the stored-table store: load, save, test and
// delete a table by its key (the upper-cased file name, "RREO_ANEXO03_TOT.XML").
// The program wires this to the store over XMLFORFILES; tests and headless
// tools use the in-memory store below, which keeps real data packets so a
// table goes through the same codec as in the database.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TClientDataSet;

namespace rreo {

class IStoredTables {
public:
    virtual ~IStoredTables() = default;

    virtual bool exists(const QString &key) = 0;
    // Replaces the dataset's structure and rows with the stored table and
    // leaves it open. Returns false (dataset untouched) when the key is not
    // stored. A stored table that cannot be read is an error (thrown), never
    // a reason to drop it.
    virtual bool load(const QString &key, TClientDataSet &cds) = 0;
    // Stores the dataset's structure and current rows (its change log merged
    // first). Throws when the table could not be stored.
    virtual void save(const QString &key, TClientDataSet &cds) = 0;
    // Returns false when nothing was stored under the key.
    virtual bool remove(const QString &key) = 0;
    // Stores several tables as one change: all of them, or, when the store
    // refuses any, none (the previous ones stay): their saves in one
    // emTransacao.
    virtual void saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables);
    // Runs `escreve`, whose saves and removes take effect all together or
    // not at all (the program's store: one database transaction). The
    // default runs it as it is, for a store that has no transactions; a
    // store that wraps another passes the call on.
    virtual void emTransacao(const std::function<void()> &escreve) { escreve(); }
};

// The store's key for a caller's path or name: the file name without its
// folder, letters a-z in capitals ("/x/Rreo_anexo03_tot.xml" -> "RREO_ANEXO03_TOT.XML").
QString chaveTabela(const QString &caminho);

class TMemoryStoredTables : public IStoredTables {
public:
    bool exists(const QString &key) override;
    bool load(const QString &key, TClientDataSet &cds) override;
    void save(const QString &key, TClientDataSet &cds) override;
    bool remove(const QString &key) override;
    // What `escreve` stored is taken back when it throws.
    void emTransacao(const std::function<void()> &escreve) override;

    // The stored packets, for tests that damage or inspect them.
    QMap<QString, QByteArray> packets;
    // When set, save() throws for this key (a store that refuses a write).
    QString failSaveKey;
    int saveCount = 0;
};

// A print run's stored tables, kept in memory over the store until the run
// ends: what the run saves and removes its own loads see at once, and the
// store gets it only in grava(), every table in one transaction. A run that
// fails, is cancelled or is killed before then leaves the store as it was;
// a table deleted and written again is never missing in between.
class TLoteTabelas : public IStoredTables {
public:
    explicit TLoteTabelas(IStoredTables &base);
    ~TLoteTabelas() override;

    bool exists(const QString &key) override;
    bool load(const QString &key, TClientDataSet &cds) override;
    void save(const QString &key, TClientDataSet &cds) override;
    bool remove(const QString &key) override;

    // Hands every table kept to the store in one transaction (in the order
    // they were first written) and forgets them; on failure nothing of them
    // is stored and they are kept, so the caller may try again.
    void grava();
    // Forgets what was kept, storing nothing.
    void descarta();
    bool vazio() const;

private:
    struct Pendente;
    Pendente *pendente(const QString &chave);
    IStoredTables &m_base;
    std::vector<std::unique_ptr<Pendente>> m_pendentes;
};

} // namespace rreo
