#pragma once
// The report pieces the RREO annexes print alike: the entity heading, the
// note of the sixth bimester with the signatures, the signature columns and
// the footer with the source and regulation lines.
#include "rreo/frame/AnnexRun.h"

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportLayout.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace rreo {

// The annexes' report font.
inline const QString kFonteRel = QStringLiteral("Arial");

// What an annex's heading says of itself.
struct TitulosRelAnexo {
    QString demonstrativo;        // "DEMONSTRATIVO DA RECEITA CORRENTE LÍQUIDA"
    QString orcamentos;           // "ORÇAMENTOS FISCAIS E DA SEGURIDADE SOCIAL"
    QString nomePeriodo;          // name of the period label ("peri")
    QString referencia;           // "RREO – ANEXO 3 (LRF, Art. 53, inciso I)"
    double fracaoReferencia = 0.5; // the reference's share of the width; the unit takes the rest
};

// The landscape A4 page with 6 mm margins every annex prints on.
void PaginaAnexoRel(rpt::Report &r, const QString &titulo, std::shared_ptr<rpt::ReportDataSource> fonte);

// The heading region of the TCE-PI layout ("ppR1", `altura` mm): its titles
// centred, the first in bold, then the entity at the left and the reference
// at the right.
void RegiaoLayoutPIRel(rpt::Band &ph, double w, double altura, const QStringList &titulos, const CabecalhoAnexo &cab,
                       const QString &rotuloReferencia);

// The entity, the report's titles, the period, the annex reference and the
// unit, from `y` down (23.5 mm) in a band `w` wide.
void CabecalhoEntidadeRel(rpt::Band &ph, double y, double w, const CabecalhoAnexo &cab, const TitulosRelAnexo &t,
                          const QString &rotuloPeriodo, const QString &rotuloUnidade);

// The three signature columns (region "ppRegAss1", 20 mm) at `y`; nothing
// when the entity does not sign.
void RegiaoAssinaturasRel(rpt::Band &banda, const AssinaturasAnexo &a, double y, double w);

// The summary: a rule, the sixth bimester's note when `nota`, the signatures.
void ResumoNotaAssinaturasRel(rpt::Report &r, const AssinaturasAnexo &a, bool nota, double w);

// The layout of the statements printed as blocks of lines with six value
// columns whose heads change from block to block (annexes VIII and XII): a
// name column `largNome` mm wide, then the six columns of `largValor` mm.
// The source's fields are BLOCO, TITULO, NOME and, per column, its head Cn and
// its value Vn; a group per BLOCO shows the title and the heads, the detail
// the name and the values. `tituloQuebra`: a title longer than the width
// wraps instead of being cut.
struct GradeBlocosRel {
    double largNome = 135;
    double largValor = 25;
    double linha = 3.6;
    bool tituloQuebra = false;
    static constexpr int kColunas = 6;

    double xCol(int i) const { return largNome + i * largValor; }
    double largura() const { return xCol(kColunas); }
    // The source, with no rows yet.
    std::shared_ptr<rpt::RowsDataSource> fonte() const;
    // The group of each block (heading band) and the detail band.
    void bandas(rpt::Report &r) const;
    // The page heading: `anexo` at the top right, the TCE-PI region naming
    // `anexoPI` when the entity chose that layout, then the entity heading;
    // `d` gives layoutPI, cabecalho and the reference, period and unit labels.
    template <typename Dados>
    void cabecalho(rpt::Report &r, const QString &anexo, const QString &anexoPI, const TitulosRelAnexo &t,
                   const Dados &d) const
    {
        cabecalhoPagina(r, anexo, anexoPI, t, d.layoutPI, d.cabecalho, d.rotuloReferencia, d.rotuloPeriodo, d.rotuloUnidade);
    }

private:
    void cabecalhoPagina(rpt::Report &r, const QString &anexo, const QString &anexoPI, const TitulosRelAnexo &t,
                         bool layoutPI, const CabecalhoAnexo &cab, const QString &rotuloReferencia,
                         const QString &rotuloPeriodo, const QString &rotuloUnidade) const;
};

// The footer: source and regulation lines, "page x of y".
void RodapeAnexoRel(rpt::Report &r, const CabecalhoAnexo &cab, double w);

} // namespace rreo
