// A batch request of an RGF statement is one change: what the form's start
// stores (the limits tables, annex III's working table) goes in with the
// print's tables when the print completes, and nowhere when it fails.

#include "rgf/comum/FixturePeriodoRGF.h"

#include "rgf/anexo03/RGF03Impressao.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/RegistroAnexos.h"

namespace {

using testrgf::UiFalsa;

class LoteRgf : public testrgf::FixturePeriodoRGF<rgf::TRGF03Impressao> {
protected:
    void SetUp() override
    {
        FixturePeriodoRGF::SetUp();
        rgf::RegistraRGF();
    }
};

// Annex III of the RREO was never printed: each print stops asking for it,
// and the tables its form's start would have made are still absent.
TEST_F(LoteRgf, AFailedPrintStoresNotEvenWhatTheFormsStartMade)
{
    const QStringList tabelas = {QStringLiteral("RGF_LIMITES.XML"), QStringLiteral("RGF_ANEXO03.XML"),
                                 QStringLiteral("RGF_LIMITES_OPR.XML")};
    for (const QString &t : tabelas)
        ASSERT_FALSE(ctx->tabelas().exists(t)) << t.toStdString();
    rreo::PedidoAnexo pedido;
    pedido.periodo = {rreo::TipoPeriodo::Quadrimestre, 3};
    for (const char *codigo : {"RGF2", "RGF3", "RGF4"}) {
        SCOPED_TRACE(codigo);
        const rreo::DescricaoAnexo *d = rreo::ProcuraAnexo(QString::fromLatin1(codigo));
        ASSERT_TRUE(d && d->construido());
        recorder->clear();
        UiFalsa u;
        EXPECT_FALSE(d->executa(pedido, *ctx, u).concluido);
        EXPECT_TRUE(recorder->texts().join(QLatin1Char('\n')).contains(QStringLiteral("Favor Calcular o Anexo III")))
            << recorder->texts().join(QStringLiteral(" | ")).toStdString();
        for (const QString &t : tabelas)
            EXPECT_FALSE(ctx->tabelas().exists(t)) << t.toStdString();
    }
}

} // namespace
