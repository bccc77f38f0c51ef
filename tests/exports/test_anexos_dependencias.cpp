// The exports run their annexes side by side, a run waiting only for the
// runs whose statements' tables it reads (DescricaoAnexo::leTabelasDe). Here
// each annex of an export's list runs alone, as the export runs it, on a demo
// installation of the export's state, with every read and write of the
// stored tables recorded: wherever two runs of the list meet at a table (one
// reads what the other writes, or both write it), the later one must wait
// for the earlier, so that side by side they read and store what they would
// one after the other.

#include "support/DemoFixture.h"

#include "exports/sigap/AnexosSigap.h"
#include "exports/tcems/AnexosExigidosMS.h"
#include "platform/data/DataSet.h"
#include "platform/ui/MessageRecorder.h"
#include "rgf/frame/UMenuRGF.h"
#include "rreo/frame/AnexosSimultaneos.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/InterfaceLote.h"
#include "shell/BaseDados.h"

#include <gtest/gtest.h>

#include <set>

using namespace rreo;

namespace {

// The program's store, with the keys a run read and wrote.
class TabelasVistas : public IStoredTables {
public:
    explicit TabelasVistas(IStoredTables &base) : m_base(base) {}
    std::set<QString> lidas, gravadas;

    bool exists(const QString &key) override
    {
        lidas.insert(chaveTabela(key));
        return m_base.exists(key);
    }
    bool load(const QString &key, TClientDataSet &cds) override
    {
        lidas.insert(chaveTabela(key));
        return m_base.load(key, cds);
    }
    void save(const QString &key, TClientDataSet &cds) override
    {
        gravadas.insert(chaveTabela(key));
        m_base.save(key, cds);
    }
    bool remove(const QString &key) override
    {
        gravadas.insert(chaveTabela(key));
        return m_base.remove(key);
    }
    void emTransacao(const std::function<void()> &escreve) override { m_base.emTransacao(escreve); }

private:
    IStoredTables &m_base;
};

struct Vistas {
    std::set<QString> lidas, gravadas;
};

std::set<QString> comuns(const std::set<QString> &a, const std::set<QString> &b)
{
    std::set<QString> r;
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::inserter(r, r.begin()));
    return r;
}

QString junta(const std::set<QString> &s)
{
    QStringList l(s.begin(), s.end());
    return l.join(QStringLiteral(", "));
}

// Runs the list one run at a time on the installation's program module and
// checks that every meeting at a table is ordered.
void confere(const QString &estado, const QList<ExecucaoLista> &lista)
{
    testsupport::DemoInstallation inst(2014, true, estado);
    auto mensagens = std::make_shared<w284::ui::MessageRecorder>();
    w284::ui::ScopedMessageSink sink(mensagens);
    rgf::RegistraRGF();
    Tdm programa;
    ASSERT_TRUE(programa.Conexao.Connected());
    programa.ConexaoAnt.Open();

    std::vector<Vistas> vistas;
    for (const ExecucaoLista &e : lista) {
        SCOPED_TRACE(e.codigo.toStdString());
        const DescricaoAnexo *d = ProcuraAnexo(e.codigo);
        ASSERT_TRUE(d && d->construido());
        TInterfaceLote ui;
        TTabelasTdm base;
        TabelasVistas tabelas(base);
        TContextoTdm contexto(tabelas);
        const ResultadoAnexo r = d->executa(e.pedido, contexto, ui);
        QStringList textos;
        for (const auto &m : ui.mensagens())
            textos << TInterfaceLote::linha(m);
        ASSERT_TRUE(r.concluido && ui.erros().isEmpty()) << textos.join(QLatin1Char('\n')).toStdString();
        vistas.push_back({tabelas.lidas, tabelas.gravadas});
    }

    // Run j waits for run i when a chain of waits leads from j to i.
    const std::vector<QList<int>> diretas = DependenciasLista(lista);
    std::vector<std::set<int>> espera(diretas.size());
    for (size_t j = 0; j < diretas.size(); ++j)
        for (int i : diretas[j]) {
            espera[j].insert(i);
            espera[j].insert(espera[size_t(i)].begin(), espera[size_t(i)].end());
        }
    for (size_t j = 0; j < vistas.size(); ++j)
        for (size_t i = 0; i < j; ++i) {
            std::set<QString> encontro = comuns(vistas[j].lidas, vistas[i].gravadas);
            for (const std::set<QString> &s : {comuns(vistas[i].lidas, vistas[j].gravadas), comuns(vistas[i].gravadas, vistas[j].gravadas)})
                encontro.insert(s.begin(), s.end());
            if (!encontro.empty()) {
                EXPECT_TRUE(espera[j].count(int(i)))
                    << lista.at(int(j)).codigo.toStdString() << " does not wait for " << lista.at(int(i)).codigo.toStdString()
                    << ", though they meet at " << junta(encontro).toStdString();
            }
        }
}

PeriodoAnexo periodoDe(const QString &codigo, TipoPeriodo tipo, int numero)
{
    const DescricaoAnexo *d = ProcuraAnexo(codigo);
    if (d && !d->periodos.contains(tipo))
        return {TipoPeriodo::Exercicio, 1};
    return {tipo, numero};
}

// The SIGAP export's list for a period, with its copies on.
QList<ExecucaoLista> listaSigap(sigap::TipoReferencia tipo, int numero, TipoPeriodo tipoAnexo)
{
    sigap::Periodo p;
    p.tipo = tipo;
    p.indice = numero - 1;
    QList<ExecucaoLista> r;
    for (const sigap::Anexo a : sigap::AnexosDoPeriodo(p)) {
        ExecucaoLista e{sigap::CodigoAnexo(a), {}};
        e.pedido.periodo = periodoDe(e.codigo, tipoAnexo, numero);
        e.pedido.geraSigap = true;
        r << e;
    }
    return r;
}

// The TCE-MS export's list: the annexes the court asks of an executive with
// the larger population (IX before XIV, as the export prints it).
QList<ExecucaoLista> listaMS(const QString &tipo, int numero)
{
    QList<int> anexos = tcems::AnexosExigidosMS(QStringLiteral("PRE"), QStringLiteral("SUP"), tipo, QString::number(numero)).anexos;
    const bool bimestre = tipo == QLatin1String("BIM");
    if (bimestre && anexos.contains(14) && !anexos.contains(9))
        anexos.insert(anexos.indexOf(14), 9);
    QList<ExecucaoLista> r;
    for (int n : anexos) {
        ExecucaoLista e{(bimestre ? QStringLiteral("RREO") : QStringLiteral("RGF")) + QString::number(n), {}};
        e.pedido.periodo = periodoDe(e.codigo, bimestre ? TipoPeriodo::Bimestre : TipoPeriodo::Quadrimestre, numero);
        r << e;
    }
    return r;
}

TEST(AnexosDependencias, SigapSixthBimester)
{
    confere(QStringLiteral("RO"), listaSigap(sigap::TipoReferencia::Bimestre, 6, TipoPeriodo::Bimestre));
}

TEST(AnexosDependencias, SigapThirdFourMonthPeriod)
{
    confere(QStringLiteral("RO"), listaSigap(sigap::TipoReferencia::Quadrimestre, 3, TipoPeriodo::Quadrimestre));
}

TEST(AnexosDependencias, TcemsSixthBimester)
{
    confere(QStringLiteral("MS"), listaMS(QStringLiteral("BIM"), 6));
}

TEST(AnexosDependencias, TcemsThirdFourMonthPeriod)
{
    confere(QStringLiteral("MS"), listaMS(QStringLiteral("QUA"), 3));
}

} // namespace
