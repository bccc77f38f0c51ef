#pragma once
// A statement's run changes the store and the disk all at once or not at
// all. It computes in memory, keeps the tables it stores over the store and
// writes each of its files to a temporary beside it; only when it completes
// are its tables stored, in one transaction, then its files renamed into
// place and published (the portal row, the filled workbook shown, the file's
// message). A run that fails, is cancelled or is killed before then leaves
// every table and every file as it was; a file that cannot be renamed after
// the tables were stored is reported by name and keeps its previous version.
//
// The pieces: TAlteracoesExecucao holds what a run changes; TExecucaoAtomica
// is a run's hold on it in its context (ExecutaImpressao, and the runs that
// end their own way); TAlteracoesAbertas opens it for a batch request before
// the form's own steps (FormCreate, FormShow), so that what they store goes
// with the run's tables, or nowhere when the run does not complete.

#include "rreo/frame/StoredTables.h"

#include "platform/io/AtomicFile.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace rreo {

class TContextoAnexo;

class TAlteracoesExecucao {
public:
    explicit TAlteracoesExecucao(IStoredTables &base) : m_tabelas(base) {}
    TAlteracoesExecucao(const TAlteracoesExecucao &) = delete;
    TAlteracoesExecucao &operator=(const TAlteracoesExecucao &) = delete;

    // The run's tables, kept over the store (TLoteTabelas).
    TLoteTabelas &tabelas() { return m_tabelas; }
    // A file of the run, written now, whole, to its temporary beside
    // `caminho` (w284::io::FileSet); `noLugar` runs once it has replaced the
    // file. Writing the same file again replaces what was written. Throws
    // w284::io::FileWriteError naming the file when it cannot be written, or
    // when a folder has its name; the run's other temporaries are then gone
    // too, for the run cannot complete.
    void gravaArquivo(const QString &caminho, const QByteArray &bytes, std::function<void()> noLugar = {});
    // What the run does once its files are in place, after their own actions
    // (a mark other programs read, for instance).
    void aoConcluir(std::function<void()> acao) { m_acoes.push_back(std::move(acao)); }

    // Stores the tables in one transaction, then renames the files into place
    // (their folders flushed), runs their actions and then those of
    // aoConcluir. Throws: before the tables are stored with nothing changed;
    // after, naming each file that kept its previous version (its action
    // does not run). Empty afterwards.
    void conclui();
    // Forgets the tables and the actions and removes the temporaries.
    void descarta();

private:
    friend class TExecucaoAtomica;
    TLoteTabelas m_tabelas;
    std::optional<w284::io::FileSet> m_arquivos{std::in_place};
    std::vector<std::pair<QString, std::function<void()>>> m_noLugar; // by absolute path
    std::vector<std::function<void()>> m_acoes;
    bool m_emExecucao = false; // a run holds them and concludes them
};

// A run's hold on its changes, in its context for as long as it lasts: the
// context's tables, files and actions go there (TContextoAnexo::tabelas,
// gravaArquivo, aoConcluir). The run concludes them (conclui) when it
// completes; any other end drops them. The changes are its own, or those a
// batch request opened for it. A run started while another holds the
// context's changes joins them: the outer run concludes them, so the inner
// one's actions must not refer to anything that dies before it.
class TExecucaoAtomica {
public:
    explicit TExecucaoAtomica(TContextoAnexo &ctx);
    ~TExecucaoAtomica();
    TExecucaoAtomica(const TExecucaoAtomica &) = delete;
    TExecucaoAtomica &operator=(const TExecucaoAtomica &) = delete;

    TAlteracoesExecucao &alteracoes() { return *m_alteracoes; }
    // TAlteracoesExecucao::conclui, or nothing for a run inside another's.
    void conclui();

private:
    TContextoAnexo &m_ctx;
    std::unique_ptr<TAlteracoesExecucao> m_proprias;
    TAlteracoesExecucao *m_alteracoes = nullptr;
    bool m_conclui = true;
};

// A batch request's changes, opened before the form's own steps; the run the
// request presses concludes them with its own. What no run concluded (the
// request stopped before its print, or the print failed) is dropped when
// this ends. Nothing when the context already has changes open.
class TAlteracoesAbertas {
public:
    explicit TAlteracoesAbertas(TContextoAnexo &ctx);
    ~TAlteracoesAbertas();
    TAlteracoesAbertas(const TAlteracoesAbertas &) = delete;
    TAlteracoesAbertas &operator=(const TAlteracoesAbertas &) = delete;

private:
    TContextoAnexo &m_ctx;
    std::unique_ptr<TAlteracoesExecucao> m_proprias;
};

} // namespace rreo
