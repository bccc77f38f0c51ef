/*
 * Keeps annex tables under normalised keys, either as XML packets in a memory store or as pending
 * changes held over another store. In the pending layer, save and remove only record the latest
 * state of a key, and exists and load consult that record before the base store. grava() then
 * replays the record in one emTransacao call and empties it.
 */
#include "rreo/frame/StoredTables.h"
#include "platform/medida/Etapas.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

#include <optional>

namespace rreo {

QString chaveTabela(const QString &caminho)
{
    QString nome = caminho;
    // lastIndexOf gives -1 for a missing separator, so the larger result is the last one of either
    // kind. A key that is already normalised comes out unchanged, which lets grava() pass its keys
    // through here again.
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
    // The refusal comes before the dataset is posted or merged, so a failed save leaves both it
    // and the store untouched.
    if (!failSaveKey.isEmpty() && chaveTabela(failSaveKey) == k)
        throw EDatabaseError(QStringLiteral("Não foi possível gravar a tabela %1").arg(k));
    // A row still being edited would be missing from the packet, so it is posted first; the merge
    // then makes the edits plain rows.
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
    cds.MergeChangeLog();
    packets.insert(k, cds.XMLData());
    ++saveCount;
}

void IStoredTables::saveTogether(const std::vector<std::pair<QString, TClientDataSet *>> &tables)
{
    // How far this is all or nothing depends on the store's emTransacao: with the default one,
    // tables saved before a throw stay saved.
    emTransacao([&] {
        for (const auto &[key, cds] : tables)
            save(key, *cds);
    });
}

bool TMemoryStoredTables::remove(const QString &key)
{
    return packets.remove(chaveTabela(key)) > 0;
}

void TMemoryStoredTables::emTransacao(const std::function<void()> &escreve)
{
    // The map is implicitly shared, so this snapshot copies no packets until `escreve` changes
    // something.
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

struct TLoteTabelas::Pendente {
    QString chave;
    std::optional<DataPacket> pacote; // none: removed
};

TLoteTabelas::TLoteTabelas(IStoredTables &base) : m_base(base) {}
TLoteTabelas::~TLoteTabelas() = default;

void TLoteTabelas::descarta() { m_pendentes.clear(); }
bool TLoteTabelas::vazio() const { return m_pendentes.empty(); }

// Expects a normalised key. There is at most one entry per key, because save and remove reuse the
// one found here.
TLoteTabelas::Pendente *TLoteTabelas::pendente(const QString &chave)
{
    for (const std::unique_ptr<Pendente> &p : m_pendentes)
        if (p->chave == chave)
            return p.get();
    return nullptr;
}

bool TLoteTabelas::exists(const QString &key)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Tabelas);
    // An entry without a packet is a removal, which must hide the table the base store still has.
    if (const Pendente *p = pendente(chaveTabela(key)))
        return p->pacote.has_value();
    return m_base.exists(key);
}

bool TLoteTabelas::load(const QString &key, TClientDataSet &cds)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Tabelas);
    const Pendente *p = pendente(chaveTabela(key));
    if (!p)
        return m_base.load(key, cds);
    if (!p->pacote)
        return false;
    cds.Close();
    cds.FileName.clear();
    cds.SetData(*p->pacote);
    if (!cds.Active())
        cds.Open();
    return true;
}

void TLoteTabelas::save(const QString &key, TClientDataSet &cds)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Tabelas);
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
    cds.MergeChangeLog();
    // The packet as it is, not its text: the store encodes it once, at the end.
    const QString k = chaveTabela(key);
    // Reusing the entry keeps its place in the writing order and turns an earlier removal back
    // into a stored table.
    if (Pendente *p = pendente(k))
        p->pacote = cds.Data();
    else
        m_pendentes.push_back(std::make_unique<Pendente>(Pendente{k, cds.Data()}));
}

bool TLoteTabelas::remove(const QString &key)
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Tabelas);
    const QString k = chaveTabela(key);
    if (Pendente *p = pendente(k)) {
        const bool havia = p->pacote.has_value();
        p->pacote.reset();
        return havia;
    }
    if (!m_base.exists(key))
        return false;
    m_pendentes.push_back(std::make_unique<Pendente>(Pendente{k, std::nullopt}));
    return true;
}

void TLoteTabelas::grava()
{
    const w284::medida::Escopo etapa(w284::medida::Etapa::Tabelas);
    if (m_pendentes.empty())
        return;
    m_base.emTransacao([&] {
        for (const std::unique_ptr<Pendente> &p : m_pendentes) {
            if (!p->pacote) {
                m_base.remove(p->chave);
                continue;
            }
            TClientDataSet t(QStringLiteral("cdsLote"));
            t.SetData(*p->pacote);
            if (!t.Active())
                t.Open();
            m_base.save(p->chave, t);
        }
    });
    // Reached only when the transaction did not throw, so a failure keeps the entries for another
    // grava().
    m_pendentes.clear();
}

} // namespace rreo
