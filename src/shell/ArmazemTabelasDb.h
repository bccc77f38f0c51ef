#pragma once
// The annex engines' stored-table interface over the database store of the
// shared data module. Header only, so the shell library itself does not depend
// on the report layer: the layers above include it to hand the engines the
// real store.

#include "rreo/StoredTables.h"
#include "shell/BaseDados.h"

class TArmazemTabelasDb : public rreo::IStoredTables
{
public:
    explicit TArmazemTabelasDb(Tdm &modulo) : m_dm(modulo) {}

    bool exists(const QString &key) override { return m_dm.XML_DB_EXISTE(key); }
    // A stored packet that cannot be read is thrown and left where it is.
    bool load(const QString &key, TClientDataSet &cds) override { return m_dm.LOAD_XML_DB_ESTRITO(cds, key); }
    void save(const QString &key, TClientDataSet &cds) override { m_dm.SAVE_XML_DB(cds, key); }
    bool remove(const QString &key) override
    {
        if (!m_dm.XML_DB_EXISTE(key))
            return false;
        return m_dm.XML_DB_DELETE(key);
    }

private:
    Tdm &m_dm;
};
