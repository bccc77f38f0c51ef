#include "rreo/anexo01/TabelaAnx1.h"

namespace rreo::anx1 {

void DefineColunasFinais(TFieldDefs &d)
{
    d.Add(QStringLiteral("FILTRO"), ftString, 1024);
    d.Add(QStringLiteral("SIGAPLRF_RO"), ftString, 30);
    // The divisor of the amounts, so a reader of the stored table (annex XIV)
    // brings them back to reais; the unit the statement was printed in; the
    // bimester (from the period's last month), so that annex XIV never sums
    // up a table of another bimester.
    d.Add(QStringLiteral("UNIDADE"), ftInteger);
    d.Add(QStringLiteral("UNIDADE_IMPRESSAO"), ftInteger);
    d.Add(QStringLiteral("BIMESTRE"), ftInteger);
}

void RecriaTabela(TClientDataSet &cds, void (*define)(TClientDataSet &))
{
    if (cds.Active())
        cds.EmptyDataSet();
    cds.Close();
    if (cds.FieldDefs().isEmpty())
        define(cds);
    cds.CreateDataSet();
}

EscritaAnx1::EscritaAnx1(TClientDataSet &cds, std::span<const char *const> nomes, int unidade, int unidadeImpressao,
                         const QString &dataFinal)
    : filtro_(cds.FieldByName(QStringLiteral("FILTRO"))),
      sigap_(cds.FieldByName(QStringLiteral("SIGAPLRF_RO"))),
      unidade_(cds.FieldByName(QStringLiteral("UNIDADE"))),
      unidadeImpressao_(cds.FieldByName(QStringLiteral("UNIDADE_IMPRESSAO"))),
      bimestre_(cds.FieldByName(QStringLiteral("BIMESTRE"))),
      unidade(unidade),
      unidadeImpressao(unidadeImpressao > 0 ? unidadeImpressao : unidade),
      bimestre((dataFinal.mid(4, 2).toInt() + 1) / 2)
{
    for (const char *n : nomes)
        valores_.push_back(cds.FieldByName(QString::fromLatin1(n)));
}

void EscritaAnx1::Escreve(std::span<const std::optional<double>> valores, const QString &filtro,
                          const QString &sigap) const
{
    for (size_t c = 0; c < valores_.size() && c < valores.size(); ++c) {
        if (valores[c])
            valores_[c]->SetAsFloat(*valores[c]);
        else
            valores_[c]->Clear();
    }
    filtro_->SetAsString(filtro.left(1024));
    sigap_->SetAsString(sigap);
    unidade_->SetAsInteger(unidade);
    unidadeImpressao_->SetAsInteger(unidadeImpressao);
    bimestre_->SetAsInteger(bimestre);
}

} // namespace rreo::anx1
