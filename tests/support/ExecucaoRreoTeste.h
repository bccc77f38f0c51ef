#pragma once
// The surroundings of one RREO annex print run as the annex tests drive it:
// a temporary folder (PDFs in AP/, import files in exporta/, made here), a
// memory store, the test context over the database connections, the batch
// interface, and the run built over them. The form is opened by `abre`, after
// the test has set the context's state and flags, as the window opens it.
// The Maranhão variants run in a window stand-in holding an empty workbook,
// or with the program's own filler on a real one; and the headless tool runs
// in this process on a demo installation.

#include "support/ContextoRreoTeste.h"
#include "support/DemoFixture.h"
#include "support/PlanilhaFalsa.h"
#include "support/PlanilhaTeste.h"

#include "rreo/frame/FerramentaAnexo.h"
#include "rreo/frame/InterfaceLote.h"
#include "rreo/frame/PlanilhaMA.h"
#include "rreo/frame/RegistroAnexos.h"
#include "rreo/frame/StoredTables.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <string>

class TSQLConnection;

namespace testsupport {

// A temporary folder with its export folder, and the batch interface.
struct AmbienteLoteRreo {
    QTemporaryDir raiz;
    bool pastaCriada = QDir().mkpath(raiz.path() + QStringLiteral("/exporta"));
    rreo::TInterfaceLote ui;
};

// `Ambiente` gives `raiz` and `ui`; the run, the context and the store are
// built over them in that order.
template <class Run, class Contexto = ContextoRreoTeste, class Ambiente = AmbienteLoteRreo>
struct ExecucaoRreo : Ambiente {
    rreo::TMemoryStoredTables store;
    Contexto ctx;
    Run run;

    explicit ExecucaoRreo(TSQLConnection &atual, TSQLConnection *anterior = nullptr)
        : ctx(atual, anterior, store, this->raiz.path()), run(ctx, this->ui)
    {
    }

    // The run's error boxes on one line, for a failed check's message.
    std::string erros() const { return this->ui.erros().join(QStringLiteral(" | ")).toStdString(); }
    // FormCreate and FormShow, as the window opens the form.
    Run &abre()
    {
        run.FormCreate();
        run.FormShow();
        return run;
    }
    // Prints with the form's choices: a success that showed no error box.
    ::testing::AssertionResult imprime()
    {
        if (!run.BtnImprimirClick())
            return ::testing::AssertionFailure() << "the print failed: " << erros();
        if (!this->ui.erros().isEmpty())
            return ::testing::AssertionFailure() << "the print showed errors: " << erros();
        return ::testing::AssertionSuccess();
    }
};

// The batch interface with a real workbook, "TCE MA RREO.xlsx" of fifteen
// sheets in the temporary folder, filled by the program's own filler into a
// copy.
struct InterfacePlanilhaRealMA : rreo::TInterfaceLote {
    QString caminho;
    rreo::TPlanilhaMA planilhaMA;
    QString caminhoPlanilha() override { return caminho; }
    rreo::IWorkbookFiller *planilha() override { return &planilhaMA; }
};
struct PlanilhaRealMA : AmbientePlanilha<InterfacePlanilhaRealMA> {
    PlanilhaRealMA()
    {
        ui.caminho = raiz.filePath(QStringLiteral("TCE MA RREO.xlsx"));
        criaPlanilhaTeste(ui.caminho, 15);
        planilhaCriada = QFileInfo::exists(ui.caminho);
    }
};

// A Maranhão entity's run: by default in the window with the RREO list open,
// the empty workbook "ma.xls" (ExecucaoPlanilha), or on a real workbook
// (PlanilhaRealMA); check `planilhaCriada`. The first question (export to the
// workbook) is answered Yes; no export folder.
template <class Run, class Contexto = ContextoRreoTeste, class Ambiente = ExecucaoPlanilha>
struct ExecucaoPlanilhaRreo : ExecucaoRreo<Run, Contexto, Ambiente> {
    explicit ExecucaoPlanilhaRreo(TSQLConnection &atual, TSQLConnection *anterior = nullptr)
        : ExecucaoRreo<Run, Contexto, Ambiente>(atual, anterior)
    {
        this->ctx.estado = QStringLiteral("MA");
    }

    // A cell the run wrote; invalid when it wrote none there.
    QVariant celula(const QString &nome) const
    {
        const auto it = this->ui.p.celulas.find(nome);
        return it == this->ui.p.celulas.end() ? QVariant() : it->second;
    }
    QVariant celula(const char *nome) const { return celula(QString::fromLatin1(nome)); }
    // The messages shown, on one line, for a failed check's message.
    std::string textos() const { return this->mensagens->texts().join(QStringLiteral(" | ")).toStdString(); }
};

// The catalogue entry of a statement exists and is built.
inline bool AnexoConstruido(const QString &nome)
{
    const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(nome);
    return d && d->construido();
}

struct SaidaAnexoDemo {
    int codigo = -1;
    QString saida, erros;
    std::string texto() const { return (saida + erros).toStdString(); }
};

// The headless tool's entry run in this process with these arguments.
inline SaidaAnexoDemo ExecutaFerramentaAnexoTeste(const QStringList &argumentos)
{
    SaidaAnexoDemo r;
    QTextStream o(&r.saida), e(&r.erros);
    r.codigo = rreo::ExecutaFerramentaAnexo(argumentos, o, e);
    o.flush();
    e.flush();
    return r;
}

// The headless tool's entry run in this process on a demo installation for
// statement `anexo` (and period `periodo`, when given) with the arguments
// `mais`, the files written to `saida` (a throw-away folder when empty).
inline SaidaAnexoDemo ExecutaAnexoDemo(const DemoInstallation &inst, const QString &anexo, const QString &periodo = {},
                                       const QStringList &mais = {}, const QString &saida = {})
{
    QStringList argumentos{QStringLiteral("--config"), inst.configDir(), QStringLiteral("--anexo"), anexo};
    if (!periodo.isEmpty())
        argumentos << QStringLiteral("--periodo") << periodo;
    QTemporaryDir pasta;
    argumentos << QStringLiteral("--saida") << (saida.isEmpty() ? pasta.path() : saida);
    return ExecutaFerramentaAnexoTeste(argumentos + mais);
}

// The headless tool prints statement `anexo` (catalogue name `catalogo`,
// built) for `periodo` on the demo installation and names each of `esperados`
// in what it prints; what it printed, for further checks.
inline SaidaAnexoDemo ConfereAnexoDemo(const DemoInstallation &inst, const QString &catalogo, const QString &anexo,
                                       const QString &periodo, const QStringList &esperados)
{
    EXPECT_TRUE(AnexoConstruido(catalogo)) << catalogo.toStdString();
    SaidaAnexoDemo r = ExecutaAnexoDemo(inst, anexo, periodo);
    EXPECT_EQ(r.codigo, 0) << r.texto();
    for (const QString &e : esperados)
        EXPECT_TRUE(r.saida.contains(e)) << e.toStdString() << "\n" << r.texto();
    return r;
}

} // namespace testsupport
