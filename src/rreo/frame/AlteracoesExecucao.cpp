/*
 * Holds back everything a run changes until it is known to have succeeded, then applies it in one
 * order: temporaries, tables, renames, actions. Two scope guards decide who applies it. The
 * context points at a single set of changes, and a flag in that set tells whether a run already
 * holds it, so a nested run adds to the set but never concludes or drops it. Whatever is left when
 * the holding run ends is discarded.
 */
#include "rreo/frame/AlteracoesExecucao.h"

#include "rreo/frame/AnnexRun.h"

#include <QFileInfo>

#include <exception>

namespace rreo {

void TAlteracoesExecucao::gravaArquivo(const QString &caminho, const QByteArray &bytes, std::function<void()> noLugar)
{
    // The absolute path is the key of the action list, so a relative and a full spelling of one
    // file share an entry.
    const QString alvo = QFileInfo(caminho).absoluteFilePath();
    // A folder in the file's place would refuse the rename only after the
    // tables were stored.
    if (QFileInfo(alvo).isDir())
        throw w284::io::FileWriteError(
            QStringLiteral("Não foi possível gravar o arquivo \"%1\": já existe uma pasta com esse nome").arg(caminho), caminho);
    m_arquivos->add(alvo, bytes);
    m_arquivos->writeTemporaries();
    for (auto &[arquivo, acao] : m_noLugar)
        if (arquivo == alvo) {
            // The newest action wins even when it is empty, so the action of a replaced write
            // never runs.
            acao = std::move(noLugar);
            return;
        }
    m_noLugar.emplace_back(alvo, std::move(noLugar));
}

void TAlteracoesExecucao::conclui()
{
    // Every file whole on the disk, then the tables: a refusal up to here
    // leaves every previous table and file in place.
    m_arquivos->writeTemporaries();
    m_tabelas.grava();
    QStringList naoSubstituidos, falhas;
    for (const w284::io::FileSet::RenameFailure &f : m_arquivos->renameAll()) {
        naoSubstituidos << f.path;
        falhas << f.message;
    }
    // Both lists are emptied into a local one before anything runs, so an action that registers
    // another cannot disturb the loop.
    std::vector<std::function<void()>> acoes;
    for (auto &[arquivo, acao] : m_noLugar)
        if (acao && !naoSubstituidos.contains(arquivo))
            acoes.push_back(std::move(acao));
    m_noLugar.clear();
    for (std::function<void()> &acao : m_acoes)
        acoes.push_back(std::move(acao));
    m_acoes.clear();
    // One failing action does not stop the others; the first exception is kept until all have run.
    std::exception_ptr erro;
    for (const std::function<void()> &acao : acoes) {
        try {
            acao();
        } catch (...) {
            if (!erro)
                erro = std::current_exception();
        }
    }
    // Rename failures take precedence over an action's error, which is then not rethrown.
    if (!falhas.isEmpty())
        throw w284::io::FileWriteError(falhas.join(QLatin1Char('\n')) + QStringLiteral("\nFicou a versão anterior desses arquivos."),
                                       naoSubstituidos.first());
    if (erro)
        std::rethrow_exception(erro);
}

void TAlteracoesExecucao::descarta()
{
    m_tabelas.descarta();
    m_arquivos.emplace();
    m_noLugar.clear();
    m_acoes.clear();
}

TExecucaoAtomica::TExecucaoAtomica(TContextoAnexo &ctx) : m_ctx(ctx), m_alteracoes(ctx.alteracoes())
{
    if (!m_alteracoes) {
        m_proprias = std::make_unique<TAlteracoesExecucao>(ctx.tabelas());
        m_alteracoes = m_proprias.get();
        ctx.usaAlteracoes(m_alteracoes);
    } else if (m_alteracoes->m_emExecucao) {
        // Another run already holds the changes, so this guard neither concludes nor drops them.
        m_conclui = false;
    }
    if (m_conclui)
        m_alteracoes->m_emExecucao = true;
}

TExecucaoAtomica::~TExecucaoAtomica()
{
    if (!m_conclui)
        return;
    m_alteracoes->m_emExecucao = false;
    // Whatever the run did not conclude goes, the batch request's too.
    m_alteracoes->descarta();
    // A batch request's set stays attached, since its own guard detaches it.
    if (m_proprias)
        m_ctx.usaAlteracoes(nullptr);
}

void TExecucaoAtomica::conclui()
{
    if (m_conclui)
        m_alteracoes->conclui();
}

TAlteracoesAbertas::TAlteracoesAbertas(TContextoAnexo &ctx) : m_ctx(ctx)
{
    if (ctx.alteracoes())
        return;
    m_proprias = std::make_unique<TAlteracoesExecucao>(ctx.tabelas());
    ctx.usaAlteracoes(m_proprias.get());
}

TAlteracoesAbertas::~TAlteracoesAbertas()
{
    if (m_proprias)
        m_ctx.usaAlteracoes(nullptr);
}

} // namespace rreo
