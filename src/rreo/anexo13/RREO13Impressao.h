#pragma once
// The print run of RREO annex XIII (public-private partnerships) on the
// annex frame. Nothing is computed: the user types two fixed grids, the
// partnerships, item by item (21 rows), and their expenses over eleven
// years (5 rows); a print first stores both, even without a period, then
// previews them. A table missing from the store is rebuilt with zeros on its
// own, the other keeps what was typed; a stored table that cannot be read is
// told, left as it is, and stops the print until it is restored.
#include "rreo/anexo13/RREO_ANX13.h"
#include "rreo/frame/AnnexRun.h"

#include "platform/data/ClientDataSet.h"

namespace rreo {

// The first of the eleven years of the expense table is the exercise before
// the current one.
inline constexpr int kAnx13Anos = 11;

class TRREO13Impressao : public TAnnexRun {
public:
    TRREO13Impressao(TContextoAnexo &contexto, IAnnexUi &ui);

    // The typed grids (`DBGrid1`, `DBGrid2`).
    TClientDataSet cdsXML_ESP{QStringLiteral("cdsXML_ESP")};
    TClientDataSet cdsXML_DES{QStringLiteral("cdsXML_DES")};

    // The exercise E of the connected database.
    int exercicio() const { return m_exercicio; }
    // The headings of the expense grid's amount columns: E − 1 to E + 9.
    QStringList titulosAnos() const;
    // "REGISTROS EFEUADOS EM " E
    QString tituloRegistros() const;
    // What the last show rebuilt with zeros because it was missing.
    QStringList tabelasRecriadas() const { return m_recriadas; }
    // Whether each typed table is open for typing (it was read whole).
    bool espCarregada() const { return cdsXML_ESP.Active(); }
    bool desCarregada() const { return cdsXML_DES.Active(); }

    // The print's first step: what was typed into both grids into the store.
    // A table that could not be read is not written over; false, with the
    // message, when one of them is in that state.
    bool salvaTabelas();

protected:
    int numeroAnexo() const override { return 13; }
    QString codigoPortal() const override { return QStringLiteral("RREO_ANX13"); }
    QString tituloPortal() const override
    {
        return QStringLiteral("Anexo 13 - Relatório Demonstrativo das Parcerias Publico-Privadas");
    }
    QStringList itensLayoutPI() const override
    {
        return {QStringLiteral("ANEXO 13 STN"), QStringLiteral("ANEXO 17 TCE-PI")};
    }

    void mostraAnexo() override;
    void antesDaImpressao() override;
    QString mensagemSemPeriodo() const override { return kAnx13SemPeriodo; }
    void calcula(const PeriodoBimestre &p) override;
    std::shared_ptr<rpt::Document> montaRelatorio(const PeriodoBimestre &p) override;

private:
    void carrega(const QString &chave, TClientDataSet &cds);
    int m_exercicio = 0;
    QStringList m_recriadas;
};

} // namespace rreo
