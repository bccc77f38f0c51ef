#pragma once
// What the annex engines need of the stored-table store: load, save, test and
// delete a table by its key (the upper-cased file name, "RREO_ANEXO03_TOT.XML").
// The program wires this to the store over XMLFORFILES; tests and headless
// tools use the in-memory store below, which keeps real data packets so a
// table goes through the same codec as in the database.

#include <QByteArray>
#include <QMap>
#include <QString>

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
    // refuses any, none (the previous ones stay). This default saves one
    // after the other, for stores that cannot do better.
    virtual void saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables);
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
    void saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables) override;

    // The stored packets, for tests that damage or inspect them.
    QMap<QString, QByteArray> packets;
    // When set, save() throws for this key (a store that refuses a write).
    QString failSaveKey;
    int saveCount = 0;
};

} // namespace rreo
