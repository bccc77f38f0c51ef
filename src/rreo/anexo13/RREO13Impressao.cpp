/*
 * Drives annex XIII from two datasets that serve the screen and the print alike. Showing the annex
 * takes the exercise from the header, creates missing tables and loads both; what the user types
 * then stays in these datasets until a print saves them and copies their rows into the report's
 * input. An open dataset is the sign that its table was read: a failed load leaves it closed, and
 * saving skips it, so the stored table is not replaced by an empty one.
 */
#include "rreo/anexo13/RREO13Impressao.h"

#include "rreo/anexo13/RelRREO13.h"

#include "platform/ui/Messages.h"

namespace rreo {

namespace {

void aviso(const QString &texto)
{
    w284::ui::message(w284::ui::MessageKind::Atencao, texto, w284::ui::mbOK, QStringLiteral("Atenção"));
}

// What a row being typed holds goes into the table before it is saved.
void posta(TClientDataSet &cds)
{
    if (cds.State() == dsEdit || cds.State() == dsInsert)
        cds.Post();
}

} // namespace

TRREO13Impressao::TRREO13Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui) {}

QStringList TRREO13Impressao::titulosAnos() const
{
    QStringList t;
    // The first year is the one before the exercise: for 2024 the loop gives 2023, 2024 and so on
    // up to 2033.
    for (int i = 0; i < kAnx13Anos; ++i)
        t << QString::number(m_exercicio - 1 + i);
    return t;
}

QString TRREO13Impressao::tituloRegistros() const
{
    return QStringLiteral("REGISTROS EFEUADOS EM ") + QString::number(m_exercicio);
}

void TRREO13Impressao::carrega(const QString &chave, TClientDataSet &cds)
{
    // The error ends here as a message, so a failure in the first table still lets the second one
    // load. The dataset is left closed for salvaTabelas to notice.
    try {
        anx13::Carrega(m_ctx.tabelas(), chave, cds);
    } catch (const ETabelaAnx13 &e) {
        cds.Close();
        aviso(e.texto());
    }
}

// Each table is made when missing, by itself: a missing expense table does
// not cost the partnerships typed so far, nor the other way round.
void TRREO13Impressao::mostraAnexo()
{
    m_exercicio = m_cab.exercicio.toInt();
    // Creation has to come before loading, because anx13::Carrega treats a missing table as an
    // error.
    m_recriadas = anx13::CriaTabelas(m_ctx.tabelas());
    carrega(kAnx13Esp, cdsXML_ESP);
    carrega(kAnx13Des, cdsXML_DES);
}

bool TRREO13Impressao::salvaTabelas()
{
    QStringList faltam;
    for (auto [chave, cds] : {std::pair{kAnx13Esp, &cdsXML_ESP}, std::pair{kAnx13Des, &cdsXML_DES}}) {
        if (!cds->Active()) {
            faltam << chave;
            continue;
        }
        posta(*cds);
        cds->SetIndexFieldNames(QStringLiteral("SEQ"));
        m_ctx.tabelas().save(chave, *cds);
    }
    if (!faltam.isEmpty()) {
        // The second sentence appears when just one table failed; with both closed nothing was
        // stored, so %2 becomes empty.
        aviso(QStringLiteral("A tabela %1 não pôde ser lida e foi mantida como está: o anexo não será impresso "
                             "até que ela seja restaurada.%2")
                  .arg(faltam.join(QStringLiteral(" e ")),
                       faltam.size() < 2 ? QStringLiteral("\r\rO que foi digitado na outra tabela foi gravado.")
                                         : QString()));
        return false;
    }
    return true;
}

void TRREO13Impressao::antesDaImpressao()
{
    if (!salvaTabelas())
        throw EAbort();
}

void TRREO13Impressao::calcula(const PeriodoBimestre &) { posicionaProgresso(100); }

std::shared_ptr<rpt::Document> TRREO13Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO13 d;
    d.cabecalho = m_cab;
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    d.tituloRegistros = tituloRegistros();
    d.anos = titulosAnos();
    for (cdsXML_ESP.First(); !cdsXML_ESP.Eof(); cdsXML_ESP.Next()) {
        LinhaEspRel13 l;
        l.seq = cdsXML_ESP.FieldByName(QStringLiteral("SEQ"))->AsInteger();
        l.titulo = cdsXML_ESP.FieldByName(QStringLiteral("TITULO"))->AsString();
        l.valores = {cdsXML_ESP.FieldByName(QStringLiteral("SALDO_INICIAL"))->AsFloat(),
                     cdsXML_ESP.FieldByName(QStringLiteral("BIMESTRE"))->AsFloat(),
                     cdsXML_ESP.FieldByName(QStringLiteral("ACUMULADA"))->AsFloat(),
                     cdsXML_ESP.FieldByName(QStringLiteral("SALDO"))->AsFloat()};
        d.especificacao.push_back(l);
    }
    // The loop leaves the dataset past its last row; going back to the first gives the grid on
    // screen a current record again.
    cdsXML_ESP.First();
    for (cdsXML_DES.First(); !cdsXML_DES.Eof(); cdsXML_DES.Next()) {
        LinhaDesRel13 l;
        l.titulo = cdsXML_DES.FieldByName(QStringLiteral("TITULO"))->AsString();
        for (int i = 0; i < kAnx13Anos; ++i)
            l.valores.push_back(
                cdsXML_DES.FieldByName(QStringLiteral("COLUNA%1").arg(i, 2, 10, QLatin1Char('0')))->AsFloat());
        d.despesas.push_back(l);
    }
    cdsXML_DES.First();
    return MontaRelRREO13(d);
}

} // namespace rreo
