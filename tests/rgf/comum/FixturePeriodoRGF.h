#pragma once
// The fixture of the RGF annexes printed by four-month period or semester
// (II and III): the demo databases of both exercises open, the program's
// context in a temporary folder, a run of the annex made and pressed as the
// form does, annex I's runs that store the RCL every period reads, and what
// a run leaves read back: that stored RCL, annex VII's summary rows, a stored
// table's dump and the import text file.

#include "shell/ShellFixture.h"
#include "rgf/comum/RunRGF.h"
#include "support/GoldenDump.h"

#include "platform/data/ClientDataSet.h"
#include "rgf/anexo01/RGF01Impressao.h"
#include "rgf/frame/Anexo7_RGF.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace testrgf {

template <typename Impressao>
class FixturePeriodoRGF : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        start();
        ASSERT_TRUE(modulo->Conexao.Connected());
        modulo->ConexaoAnt.Open();
        ctx = std::make_unique<ContextoTeste>(dir.path());
    }
    void TearDown() override
    {
        run.reset();
        ctx.reset();
        ShellFixture::TearDown();
    }
    void calculaRcl()
    {
        // Annex I stores the RCL of the period it prints: every period end the tests read.
        for (const auto &[op, indice] : std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}, {2, 0}}) {
            rgf::TRGF01Impressao r1(*ctx, ui);
            r1.FormCreate();
            r1.FormShow();
            r1.c.op = op;
            (op == 1 ? r1.c.comboQ : r1.c.comboS) = indice;
            ASSERT_TRUE(r1.BtnImprimirClick()) << recorder->texts().join(" | ").toStdString();
        }
        ui.visualizacoes = 0;
    }
    Impressao &novoRun()
    {
        run = std::make_unique<Impressao>(*ctx, ui);
        run->FormCreate();
        run->FormShow();
        return *run;
    }
    bool imprime(int op, int indice, int grunid = 0)
    {
        Impressao &r = novoRun();
        r.c.op = op;
        (op == 0 ? r.c.comboQ : r.c.comboS) = indice;
        r.c.grunid = grunid;
        return r.BtnImprimirClick();
    }
    // A column of the exercise's row of the stored RCL; -1 without the row.
    double tot(const QString &coluna, int ano = 2014)
    {
        TClientDataSet t;
        EXPECT_TRUE(ctx->tabelas().load(QStringLiteral("RREO_ANEXO03_TOT.XML"), t));
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ANO")->AsInteger() == ano)
                return t.FieldByName(coluna)->IsNull() ? 0.0 : t.FieldByName(coluna)->AsFloat();
        return -1;
    }
    // A column of a row of annex VII's summary; -1 without the row, -2 when null.
    double anexo7(int ordem, const char *campo) { return ctx->anexo7(ordem, campo); }
    QString dump(const QString &chave) { return ctx->dump(chave); }
    // The import text file `nome` without its header record (which carries
    // the time of writing).
    QString arquivoSemCabecalho(const QString &nome)
    {
        QFile f(dir.path() + QLatin1Char('/') + nome);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        const QStringList linhas = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return linhas.mid(1).join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    QTemporaryDir dir;
    UiFalsa ui;
    std::unique_ptr<ContextoTeste> ctx;
    std::unique_ptr<Impressao> run;
};

} // namespace testrgf
