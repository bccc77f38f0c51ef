// How a print run of any statement ends: a cancelled run quietly, an error told with the
// wait form closed, the bar back to 0 and the hourglass gone in every case,
// the form closed only by a completed run that an export drives, and the
// run's stored tables stored together only when it completed.

#include "platform/data/DataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "platform/data/ClientDataSet.h"
#include "rreo/frame/FimImpressao.h"
#include "rreo/frame/StoredTables.h"
#include "sqlset/SQLConnection.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace rreo;

namespace {

struct UiRegistro : rreo::IAnnexUi {
    QStringList eventos;
    void mostraAguarde(const QString &) override { eventos << QStringLiteral("aguarde"); }
    void fechaAguarde() override { eventos << QStringLiteral("fecha-aguarde"); }
    void visualiza(std::shared_ptr<const rpt::Document>, const ConfiguracaoVisualizacao &) override {}
    void fechaFormulario() override { eventos << QStringLiteral("fecha-form"); }
    void focaPeriodo() override {}
    QString caminhoPlanilha() override { return {}; }
    rreo::IWorkbookFiller *planilha() override { return nullptr; }
    void cursorOcupado(bool o) override { eventos << (o ? QStringLiteral("cursor") : QStringLiteral("sem-cursor")); }
    void progresso(int p, int t) override { eventos << QStringLiteral("progresso %1/%2").arg(p).arg(t); }
};

// A table of one column A with the given values.
void tabela(TClientDataSet &t, std::initializer_list<int> valores)
{
    t.Close();
    t.FieldDefs().clear();
    t.FieldDefs().Add(QStringLiteral("A"), ftInteger);
    t.CreateDataSet();
    for (int v : valores) {
        t.Append();
        t.FieldByName(QStringLiteral("A"))->SetAsInteger(v);
        t.Post();
    }
}

QList<int> valores(IStoredTables &store, const QString &chave)
{
    TClientDataSet t;
    QList<int> r;
    if (!store.load(chave, t))
        return {-1};
    for (t.First(); !t.Eof(); t.Next())
        r << t.FieldByName(QStringLiteral("A"))->AsInteger();
    return r;
}

struct Contexto {
    TMemoryStoredTables store;
    TSQLConnection semBanco{QStringLiteral("Conexao")};
    TContextoAnexo ctx{semBanco, nullptr, store};
};

} // namespace

TEST(ExecutaImpressao, EveryEndingOfARun)
{
    struct Caso {
        const char *nome;
        int tag;
        std::function<bool()> corpo;
        bool concluido;
        bool avisado; // the error told to the user
        QStringList eventos;
    };
    const QStringList fim = {QStringLiteral("fecha-aguarde"), QStringLiteral("progresso 0/45"), QStringLiteral("sem-cursor")};
    const QStringList erro = QStringList{QStringLiteral("fecha-aguarde")} + fim;
    const std::vector<Caso> casos = {
        {"completed from the list", 0, [] { return true; }, true, false, fim},
        {"completed by an export", 2, [] { return true; }, true, false, fim + QStringList{QStringLiteral("fecha-form")}},
        {"incomplete export", 2, [] { return false; }, false, false, fim},
        {"completed by a TCE-MS four-month export", 1, [] { return true; }, true, false, fim},
        {"cancelled", 2, []() -> bool { throw EAbort(); }, false, false, fim},
        {"database error", 2, []() -> bool { throw EDatabaseError(QStringLiteral("falha de teste na consulta")); }, false, true,
         erro},
        {"other error", 0, []() -> bool { throw std::runtime_error("falha de teste"); }, false, true, erro},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
        w284::ui::ScopedMessageSink sink{mensagens};
        UiRegistro ui;
        Contexto x;
        EXPECT_EQ(ExecutaImpressao(x.ctx, ui, c.tag, 45, c.corpo), c.concluido);
        EXPECT_EQ(ui.eventos, c.eventos);
        const QString texto = mensagens->texts().join(QLatin1Char('\n'));
        if (c.avisado)
            EXPECT_TRUE(texto.contains(QStringLiteral("falha de teste"))) << texto.toStdString();
        else
            EXPECT_EQ(mensagens->count(), 0u) << texto.toStdString();
    }
}

TEST(ExecutaImpressao, ExportTagIsReadOnceTheWorkIsDone)
{
    UiRegistro ui;
    Contexto x;
    int tag = 0;
    EXPECT_TRUE(ExecutaImpressao(x.ctx, ui, tag, 10, [&] {
        tag = 2; // the run learnt it was driven by an export
        return true;
    }));
    EXPECT_TRUE(ui.eventos.contains(QStringLiteral("fecha-form")));
}

// The run's tables reach the store only when it completes, all together: a
// table deleted and written again, or emptied before its computation, is
// never left so by a run that stops midway; the run itself sees what it
// wrote at once.
TEST(ExecutaImpressao, TablesAreStoredTogetherOnlyWhenTheRunCompletes)
{
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{mensagens};
    struct Caso {
        const char *nome;
        bool falha;          // the run stops after writing
        QString recusada;    // the store refuses this table
        QList<int> a, b, c;  // what the store holds afterwards
    };
    const QList<int> ausente{-1};
    const std::vector<Caso> casos = {
        {"completed", false, {}, {7, 8}, {9}, ausente},
        {"failed after writing", true, {}, {1, 2}, ausente, {5}},
        {"one table refused at the end", false, QStringLiteral("B.XML"), {1, 2}, ausente, {5}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Contexto x;
        TClientDataSet t;
        tabela(t, {1, 2});
        x.store.save(QStringLiteral("A.XML"), t);
        tabela(t, {5});
        x.store.save(QStringLiteral("C.XML"), t);
        x.store.failSaveKey = c.recusada;
        UiRegistro ui;
        const bool concluido = ExecutaImpressao(x.ctx, ui, 0, 10, [&] {
            // Emptied first, then computed; a new table; one removed.
            tabela(t, {});
            x.ctx.tabelas().save(QStringLiteral("A.XML"), t);
            EXPECT_EQ(valores(x.store, QStringLiteral("A.XML")), (QList<int>{1, 2}));
            tabela(t, {7, 8});
            x.ctx.tabelas().save(QStringLiteral("a.xml"), t);
            tabela(t, {9});
            x.ctx.tabelas().save(QStringLiteral("B.XML"), t);
            EXPECT_TRUE(x.ctx.tabelas().remove(QStringLiteral("C.XML")));
            EXPECT_FALSE(x.ctx.tabelas().exists(QStringLiteral("C.XML")));
            EXPECT_EQ(valores(x.ctx.tabelas(), QStringLiteral("A.XML")), (QList<int>{7, 8}));
            if (c.falha)
                throw std::runtime_error("falha de teste");
            return true;
        });
        EXPECT_EQ(concluido, !c.falha && c.recusada.isEmpty());
        EXPECT_EQ(valores(x.store, QStringLiteral("A.XML")), c.a);
        EXPECT_EQ(valores(x.store, QStringLiteral("B.XML")), c.b);
        EXPECT_EQ(valores(x.store, QStringLiteral("C.XML")), c.c);
        EXPECT_EQ(&x.ctx.tabelas(), &x.store); // the store again after the run
    }
}

// A run inside another's (an annex that runs another on the same context)
// keeps its tables with the outer run's, stored when the outer completes.
TEST(ExecutaImpressao, RunInsideAnotherStoresWithTheOuterRun)
{
    Contexto x;
    UiRegistro ui;
    TClientDataSet t;
    tabela(t, {3});
    ExecutaImpressao(x.ctx, ui, 0, 10, [&] {
        EXPECT_TRUE(ExecutaImpressao(x.ctx, ui, 0, 10, [&] {
            x.ctx.tabelas().save(QStringLiteral("INTERNA.XML"), t);
            return true;
        }));
        EXPECT_FALSE(x.store.exists(QStringLiteral("INTERNA.XML")));
        EXPECT_TRUE(x.ctx.tabelas().exists(QStringLiteral("INTERNA.XML")));
        return true;
    });
    EXPECT_EQ(valores(x.store, QStringLiteral("INTERNA.XML")), (QList<int>{3}));
}
