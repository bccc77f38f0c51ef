// The annex runs of an export side by side: which runs wait for which, and
// the runs themselves, each on a thread of its own with its own data module
// and messages, reported in the list's order. The runs here stand in for the
// statements (their batch runs replaced in the catalogue for the test), on a
// real demo installation.

#include "support/DemoFixture.h"

#include "platform/ui/MessageRecorder.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/AnexosSimultaneos.h"
#include "rreo/frame/AnnexRun.h"
#include "rreo/frame/RegistroAnexos.h"
#include "shell/BaseDados.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>

using namespace rreo;

namespace {

QString exercicio(TSQLConnection &c)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(QStringLiteral("SELECT MEXER FROM CADCLI"));
    q.Open();
    const QString r = q.Fields()[0]->AsString().trimmed();
    q.Close();
    return r;
}

QList<ExecucaoLista> lista(const QStringList &codigos)
{
    QList<ExecucaoLista> r;
    for (const QString &c : codigos)
        r.append({c, {}});
    return r;
}

TEST(AnexosSimultaneos, RunsWaitForTheStatementsWhoseTablesTheyRead)
{
    struct Caso {
        const char *nome;
        QStringList codigos;
        std::map<QString, QStringList> espera; // by code: the codes it waits for (the rest wait for none)
    };
    const Caso casos[] = {
        {"sixth bimester",
         {"RREO1", "RREO2", "RREO3", "RREO4", "RREO5", "RREO6", "RREO7", "RREO8", "RREO9", "RREO10", "RREO11", "RREO12",
          "RREO14"},
         {{"RREO14", {"RREO1", "RREO3", "RREO4", "RREO5", "RREO6", "RREO7", "RREO8", "RREO9", "RREO10", "RREO12"}}}},
        // IX printed only for the summary, after XIII: XIV still waits for it.
        {"IX moved", {"RREO1", "RREO13", "RREO9", "RREO14"}, {{"RREO14", {"RREO1", "RREO9"}}}},
        // The summary first: the statements it reads wait until it read them.
        {"XIV first", {"RREO14", "RREO2", "RREO3"}, {{"RREO3", {"RREO14"}}}},
        {"four-month RGF",
         {"RGF1", "RGF2", "RGF3", "RGF4", "RGF5", "RGF6", "RGF7"},
         {{"RGF2", {"RGF1"}},
          {"RGF3", {"RGF1", "RGF2"}},
          {"RGF4", {"RGF1", "RGF2", "RGF3"}},
          {"RGF6", {"RGF1", "RGF2", "RGF3", "RGF4"}},
          {"RGF7", {"RGF1", "RGF2", "RGF3", "RGF4", "RGF5", "RGF6"}}}},
        {"monthly RGF", {"RGF1"}, {}},
        // The same statement twice stores the same tables: in turn.
        {"one statement twice", {"RREO5", "RREO2", "RREO5"}, {{"RREO5", {"RREO5"}}}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QList<ExecucaoLista> l = lista(c.codigos);
        const std::vector<QList<int>> d = DependenciasLista(l);
        ASSERT_EQ(d.size(), size_t(l.size()));
        for (int j = 0; j < l.size(); ++j) {
            QStringList esperas;
            for (int i : d[size_t(j)])
                esperas << l.at(i).codigo;
            const auto it = c.espera.find(l.at(j).codigo);
            const bool primeira = c.codigos.indexOf(l.at(j).codigo) == j;
            const QStringList esperado =
                it == c.espera.end() || (primeira && it->second.contains(it->first)) ? QStringList() : it->second;
            EXPECT_EQ(esperas, esperado) << l.at(j).codigo.toStdString();
        }
    }
}

// The statements' batch runs replaced by the test's while it lasts.
class TrocaExecucoes {
public:
    ~TrocaExecucoes()
    {
        for (const auto &[codigo, executa] : m_originais)
            RegistraExecucaoAnexo(codigo, executa);
    }
    void troca(const QString &codigo, ExecucaoAnexo executa)
    {
        if (!m_originais.count(codigo))
            m_originais[codigo] = ProcuraAnexo(codigo)->executa;
        RegistraExecucaoAnexo(codigo, std::move(executa));
    }

private:
    std::map<QString, ExecucaoAnexo> m_originais;
};

class AnexosLadoALado : public ::testing::Test {
protected:
    void SetUp() override
    {
        programa = std::make_unique<Tdm>();
        ASSERT_TRUE(programa->Conexao.Connected());
        programa->ConexaoAnt.Open();
        ASSERT_TRUE(TemBancoAnterior);
    }
    void TearDown() override
    {
        programa.reset();
        TemBancoAnterior = false;
        BancoAnteriorConfigurado = false;
    }

    // What the runs did, in the order they did it.
    void anota(const QString &evento)
    {
        {
            std::lock_guard l(trava);
            eventos << evento;
        }
        mudou.notify_all();
    }
    // Waits until `evento` happened; false when it never does (the runs
    // went one after the other where they had to go side by side).
    bool espera(const QString &evento)
    {
        std::unique_lock l(trava);
        return mudou.wait_for(l, std::chrono::minutes(2), [&] { return eventos.contains(evento); });
    }
    qsizetype posicao(const QString &evento)
    {
        std::lock_guard l(trava);
        return eventos.indexOf(evento);
    }

    testsupport::DemoInstallation inst{2014, true, QStringLiteral("RO")};
    std::shared_ptr<w284::ui::MessageRecorder> programaMensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink{programaMensagens};
    std::unique_ptr<Tdm> programa;
    TrocaExecucoes trocas;
    std::mutex trava;
    std::condition_variable mudou;
    QStringList eventos;
};

TEST_F(AnexosLadoALado, EachRunHasItsThreadModuleAndMessagesAndIsReportedInTheListsOrder)
{
    struct Visto {
        bool modulo = false; // its own data module, this thread's, connected to both exercises
    };
    std::map<QString, Visto> vistos;
    auto corre = [&](const QString &codigo, const std::function<void()> &durante) {
        trocas.troca(codigo, [&, codigo, durante](const PedidoAnexo &, TContextoAnexo &contexto, IAnnexUi &) {
            anota(codigo + QStringLiteral(" começa"));
            Visto v;
            v.modulo = dm && dm != programa.get() && &contexto.conexao() == &dm->Conexao &&
                       contexto.conexaoAnterior() == &dm->ConexaoAnt && exercicio(contexto.conexao()) == "2014" &&
                       exercicio(*contexto.conexaoAnterior()) == "2013";
            for (int n = 0; n < 20; ++n)
                w284::ui::aviso(codigo + QStringLiteral(" %1").arg(n));
            if (durante)
                durante();
            {
                std::lock_guard l(trava);
                vistos[codigo] = v;
            }
            anota(codigo + QStringLiteral(" termina"));
            ResultadoAnexo r;
            r.concluido = true;
            return r;
        });
    };
    // I holds until II has started: they must run side by side. XIV reads
    // I's tables, so it starts only once I ended.
    bool segundoComecou = false;
    corre(QStringLiteral("RREO1"), [&] { segundoComecou = espera(QStringLiteral("RREO2 começa")); });
    corre(QStringLiteral("RREO2"), {});
    corre(QStringLiteral("RREO14"), {});

    const QList<ExecucaoLista> l = lista({"RREO1", "RREO2", "RREO14"});
    QList<int> relatados;
    const std::vector<ResultadoLista> r =
        ExecutaLista(l, {2, false}, [&](int i, const ResultadoLista &res) {
            relatados << i;
            EXPECT_EQ(posicao(l.at(i).codigo + QStringLiteral(" termina")) >= 0, true);
            EXPECT_TRUE(res.concluida());
        });

    EXPECT_TRUE(segundoComecou);
    EXPECT_EQ(relatados, (QList<int>{0, 1, 2}));
    EXPECT_GT(posicao(QStringLiteral("RREO14 começa")), posicao(QStringLiteral("RREO1 termina")));
    ASSERT_EQ(r.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QString codigo = l.at(i).codigo;
        SCOPED_TRACE(codigo.toStdString());
        EXPECT_TRUE(vistos[codigo].modulo);
        EXPECT_TRUE(r[size_t(i)].concluida());
        // Its own messages, all of them, in order.
        ASSERT_EQ(r[size_t(i)].mensagens.size(), 20u);
        for (int n = 0; n < 20; ++n)
            EXPECT_EQ(r[size_t(i)].mensagens[size_t(n)].texto, codigo + QStringLiteral(" %1").arg(n));
    }
    EXPECT_EQ(programaMensagens->count(), 0u);
    EXPECT_EQ(dm, programa.get());
}

TEST_F(AnexosLadoALado, AFailedRunStopsTheOthersOnlyWhenAsked)
{
    auto termina = [&](const QString &codigo, bool concluido, const QString &erro) {
        trocas.troca(codigo, [&, codigo, concluido, erro](const PedidoAnexo &, TContextoAnexo &, IAnnexUi &) {
            anota(codigo);
            if (!erro.isEmpty())
                throw EDatabaseError(erro);
            ResultadoAnexo r;
            r.concluido = concluido;
            return r;
        });
    };
    termina(QStringLiteral("RREO1"), true, {});
    termina(QStringLiteral("RREO3"), false, {});
    termina(QStringLiteral("RREO4"), true, QStringLiteral("a base recusou"));
    termina(QStringLiteral("RREO14"), true, {});
    const QList<ExecucaoLista> l = lista({"RREO1", "RREO3", "RREO4", "RREO14"});

    // Every run goes; XIV after its sources, whatever became of them.
    std::vector<ResultadoLista> r = ExecutaLista(l, {1, false});
    ASSERT_EQ(r.size(), 4u);
    EXPECT_TRUE(r[0].concluida());
    EXPECT_FALSE(r[1].concluida());
    EXPECT_TRUE(r[1].erro.isEmpty());
    EXPECT_FALSE(r[2].concluida());
    EXPECT_EQ(r[2].erro, QStringLiteral("a base recusou"));
    EXPECT_TRUE(r[3].concluida());
    EXPECT_EQ(eventos, (QStringList{"RREO1", "RREO3", "RREO4", "RREO14"}));

    // Asked to stop: one at a time, nothing starts after the first failure.
    eventos.clear();
    r = ExecutaLista(l, {1, true});
    EXPECT_EQ(eventos, (QStringList{"RREO1", "RREO3"}));
    EXPECT_TRUE(r[0].concluida());
    EXPECT_FALSE(r[1].naoExecutada);
    EXPECT_TRUE(r[2].naoExecutada && r[2].disponivel && !r[2].concluida());
    EXPECT_TRUE(r[3].naoExecutada);

    // A statement not built is handed back as such, never run.
    const QList<ExecucaoLista> outra = lista({"AMF1", "RREO1"});
    r = ExecutaLista(outra, {2, false});
    EXPECT_FALSE(r[0].disponivel);
    EXPECT_TRUE(r[1].concluida());
}

} // namespace
