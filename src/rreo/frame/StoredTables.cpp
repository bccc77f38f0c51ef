#include "rreo/frame/StoredTables.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

QString chaveTabela(const QString &caminho)
{
    QString nome = caminho;
    const int corte = std::max(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\'));
    if (corte >= 0)
        nome = nome.mid(corte + 1);
    // Only a-z change: accented letters keep their case, as the store does.
    for (QChar &c : nome)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return nome;
}

bool TMemoryStoredTables::exists(const QString &key)
{
    return packets.contains(chaveTabela(key));
}

bool TMemoryStoredTables::load(const QString &key, TClientDataSet &cds)
{
    const auto it = packets.constFind(chaveTabela(key));
    if (it == packets.constEnd())
        return false;
    cds.Close();
    cds.SetXMLData(it.value());
    if (!cds.Active())
        cds.Open();
    return true;
}

void TMemoryStoredTables::save(const QString &key, TClientDataSet &cds)
{
    const QString k = chaveTabela(key);
    if (!failSaveKey.isEmpty() && chaveTabela(failSaveKey) == k)
        throw EDatabaseError(QStringLiteral("Não foi possível gravar a tabela %1").arg(k));
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
    cds.MergeChangeLog();
    packets.insert(k, cds.XMLData());
    ++saveCount;
}

void IStoredTables::saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables)
{
    for (const auto &[key, cds] : tables)
        save(key, *cds);
}

void TMemoryStoredTables::saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables)
{
    QMap<QString, QByteArray> novos;
    for (const auto &[key, cds] : tables) {
        const QString k = chaveTabela(key);
        if (!failSaveKey.isEmpty() && chaveTabela(failSaveKey) == k)
            throw EDatabaseError(QStringLiteral("Não foi possível gravar a tabela %1").arg(k));
        if (cds->State() == dsEdit || cds->State() == dsInsert)
            cds->Post();
        cds->MergeChangeLog();
        novos.insert(k, cds->XMLData());
    }
    for (auto it = novos.cbegin(); it != novos.cend(); ++it)
        packets.insert(it.key(), it.value());
    saveCount += int(novos.size());
}

bool TMemoryStoredTables::remove(const QString &key)
{
    return packets.remove(chaveTabela(key)) > 0;
}

void TMemoryStoredTables::emTransacao(const std::function<void()> &escreve)
{
    const QMap<QString, QByteArray> antes = packets;
    const int gravacoes = saveCount;
    try {
        escreve();
    } catch (...) {
        packets = antes;
        saveCount = gravacoes;
        throw;
    }
}

// ---------------------------------------------------------------- a run's tables

TLoteTabelas::Pendente *TLoteTabelas::pendente(const QString &chave)
{
    for (Pendente &p : m_pendentes)
        if (p.chave == chave)
            return &p;
    return nullptr;
}

bool TLoteTabelas::exists(const QString &key)
{
    if (const Pendente *p = pendente(chaveTabela(key)))
        return p->pacote.has_value();
    return m_base.exists(key);
}

bool TLoteTabelas::load(const QString &key, TClientDataSet &cds)
{
    const Pendente *p = pendente(chaveTabela(key));
    if (!p)
        return m_base.load(key, cds);
    if (!p->pacote)
        return false;
    cds.Close();
    cds.SetXMLData(*p->pacote);
    if (!cds.Active())
        cds.Open();
    return true;
}

void TLoteTabelas::save(const QString &key, TClientDataSet &cds)
{
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
    cds.MergeChangeLog();
    const QString k = chaveTabela(key);
    if (Pendente *p = pendente(k))
        p->pacote = cds.XMLData();
    else
        m_pendentes.push_back({k, cds.XMLData()});
}

bool TLoteTabelas::remove(const QString &key)
{
    const QString k = chaveTabela(key);
    if (Pendente *p = pendente(k)) {
        const bool havia = p->pacote.has_value();
        p->pacote.reset();
        return havia;
    }
    if (!m_base.exists(key))
        return false;
    m_pendentes.push_back({k, std::nullopt});
    return true;
}

void TLoteTabelas::grava()
{
    if (m_pendentes.empty())
        return;
    m_base.emTransacao([&] {
        for (const Pendente &p : m_pendentes) {
            if (!p.pacote) {
                m_base.remove(p.chave);
                continue;
            }
            TClientDataSet t(QStringLiteral("cdsLote"));
            t.SetXMLData(*p.pacote);
            if (!t.Active())
                t.Open();
            m_base.save(p.chave, t);
        }
    });
    m_pendentes.clear();
}

} // namespace rreo
