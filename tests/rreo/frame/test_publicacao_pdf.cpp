// The PDF of a statement kept in the publication exercise's folder
// and offered to the portal with what names it; a folder that cannot be made
// stops the run before anything is written or offered.

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"
#include "rreo/frame/FimImpressao.h"
#include "rreo/frame/StoredTables.h"
#include "sqlset/SQLConnection.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace rreo;

namespace {

class ContextoPortal : public rreo::TContextoAnexo {
public:
    ContextoPortal(TSQLConnection &c, rreo::IStoredTables &t, QString raiz) : TContextoAnexo(c, nullptr, t), raiz(std::move(raiz)) {}
    QString raiz;
    QStringList exerciciosPedidos;
    std::vector<PublicacaoPortal> ofertas;
    QString pastaPdf(const QString &exercicio) override
    {
        exerciciosPedidos << exercicio;
        return raiz + QStringLiteral("/PAGINA/") + exercicio; // no closing slash: the routine adds it
    }
    std::vector<PublicacaoPortal> publicadas;
    bool ofereceAoPortal(const PublicacaoPortal &p) override
    {
        ofertas.push_back(p);
        return true;
    }
    bool publica(const PublicacaoPortal &p) override
    {
        publicadas.push_back(p);
        return true;
    }
};

rpt::Document documento()
{
    rpt::Report r;
    r.pageSize(QPageSize::A4).margins(10);
    r.title(20).label(QStringLiteral("DEMONSTRATIVO"), {0, 0, r.bodyWidth(), 6});
    return rpt::runReport(r);
}

struct ExercicioPublicacaoRestaurado {
    QString antes = ExercicioPublicacao;
    ~ExercicioPublicacaoRestaurado() { ExercicioPublicacao = antes; }
};

} // namespace

TEST(PublicaPdf, WritesThePdfOfThePublicationExerciseAndOffersItWithItsNames)
{
    ExercicioPublicacaoRestaurado guarda;
    QTemporaryDir dir;
    rreo::TMemoryStoredTables store;
    TSQLConnection semBanco(QStringLiteral("Conexao"));
    ContextoPortal ctx(semBanco, store, dir.path());
    rreo::CabecalhoAnexo cab;
    cab.exercicio = QStringLiteral("2014");
    cab.empresa = QStringLiteral("3");
    const rpt::Document doc = documento();

    struct Caso {
        QString publicacao, nome;
        PortalPdf portal;
        QString exercicioPasta;
        QString pastaPedida; // the run names its own year folder
    };
    PortalPdf arf{QStringLiteral("ARF"), QStringLiteral("Anexo de Riscos Fiscais"), {}};
    arf.subgrupo = QStringLiteral("ARF");
    PortalPdf rreo3{QStringLiteral("RREO_ANX3"), QStringLiteral("Anexo 03 - Receita Corrente Líquida"),
                    QStringLiteral("1 - Janeiro - Fevereiro")};
    rreo3.subgrupo = QStringLiteral("RREO");
    const std::vector<Caso> casos = {
        // The header's exercise when no publication exercise is set.
        {{}, QStringLiteral("STN_RGF_ANX04_2QUAD.PDF"),
         {QStringLiteral("RGF_ANX4"), QStringLiteral("Anexo 04 - Operações de Crédito"), QStringLiteral("2 - Maio a  Agosto")},
         QStringLiteral("2014")},
        // A statement of the whole exercise names no period; the folder
        // follows the publication exercise, the portal the header's.
        {QStringLiteral("2015"), QStringLiteral("STN_RGF_ANX06.PDF"),
         {QStringLiteral("RGF_ANX6"), QStringLiteral("Anexo 06 - Demonstr. dos Restos a Pagar"), {}}, QStringLiteral("2015")},
        {{}, QStringLiteral("ARF.PDF"), arf, QStringLiteral("2014")},
        // A run that keeps its PDF under the connected exercise whatever the
        // publication exercise (RREO annex III).
        {QStringLiteral("2015"), QStringLiteral("STN_RREO_ANX031.PDF"), rreo3, QStringLiteral("2014"), QStringLiteral("2014")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome.toStdString());
        ExercicioPublicacao = c.publicacao;
        ctx.ofertas.clear();
        ctx.publicadas.clear();
        QString pdf;
        PublicaPdf(ctx, cab, doc, c.nome, c.portal, pdf, c.pastaPedida);
        const QString esperado = dir.path() + QStringLiteral("/PAGINA/") + c.exercicioPasta + QLatin1Char('/') + c.nome;
        EXPECT_EQ(ctx.exerciciosPedidos.last(), c.exercicioPasta);
        EXPECT_EQ(pdf, esperado);
        QFile f(esperado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(5).startsWith("%PDF"));
        ASSERT_EQ(ctx.ofertas.size(), 1u);
        const PublicacaoPortal &o = ctx.ofertas.front();
        EXPECT_EQ(o.exercicio, QStringLiteral("2014"));
        EXPECT_EQ(o.entidade, QStringLiteral("3"));
        EXPECT_EQ(o.grupo, QStringLiteral("FISCAL"));
        EXPECT_EQ(o.subgrupo, c.portal.subgrupo);
        EXPECT_EQ(o.codigoRel, c.portal.codigo);
        EXPECT_EQ(o.relatorio, c.portal.relatorio);
        EXPECT_EQ(o.periodo, c.portal.periodo);
        EXPECT_EQ(o.arquivo, esperado);
        // Outside a print run the row goes at once, the file being in place.
        ASSERT_EQ(ctx.publicadas.size(), 1u);
        EXPECT_EQ(ctx.publicadas.front().arquivo, esperado);
    }
}

TEST(PublicaPdf, FolderThatCannotBeMadeStopsBeforeWritingOrOffering)
{
    ExercicioPublicacaoRestaurado guarda;
    ExercicioPublicacao.clear();
    QTemporaryDir dir;
    // A file where the exercise's folder should be.
    QFile bloqueio(dir.path() + QStringLiteral("/PAGINA"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    rreo::TMemoryStoredTables store;
    TSQLConnection semBanco(QStringLiteral("Conexao"));
    ContextoPortal ctx(semBanco, store, dir.path());
    rreo::CabecalhoAnexo cab;
    cab.exercicio = QStringLiteral("2014");
    QString pdf = QStringLiteral("anterior");
    EXPECT_THROW(PublicaPdf(ctx, cab, documento(), QStringLiteral("STN_RGF_ANX05.PDF"),
                            {QStringLiteral("RGF_ANX5"), QStringLiteral("Anexo 05 - Disponibilidade de Caixa"), {}}, pdf),
                 std::runtime_error);
    EXPECT_EQ(pdf, QStringLiteral("anterior"));
    EXPECT_TRUE(ctx.ofertas.empty());
    EXPECT_TRUE(ctx.publicadas.empty());
}
