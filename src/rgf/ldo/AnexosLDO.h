#pragma once
// The annexes of the budget guidelines law (LDO): the eight statements of the
// fiscal-targets annex (AMF I to VIII) and the fiscal-risks statement (ARF I).
// They compute nothing: each prints, for the exercise, the rows of one table
// that the family's budget-guidelines module types and leaves in the stored-
// table store. One description per statement says everything that differs:
// the form's texts, the table and its filter, and the report's layout. The
// print run (LDOImpressao.h) and the report (RelLDO.h) are shared.
//
// No widgets.

#include <QString>
#include <QStringList>
#include <QVector>

namespace rgf {

enum class TipoColunaLDO { Texto, Valor, Percentual };

// A column of the detail band, left to right. An empty field prints nothing
// (AMF VII's "MODALIDADE" column).
struct ColunaLDO {
    QString campo;
    TipoColunaLDO tipo = TipoColunaLDO::Valor;
    double peso = 1; // share of the page width
};

// A cell of the column headings: columns `de`..`ate` and heading rows
// `linha`..`linhaFim` (0 at the top). The text may hold year tokens "{N}",
// "{N-2}", "{N+1}" that the exercise replaces; a named cell is a year label
// of the form ("ppANO1").
struct CelulaCabecalhoLDO {
    int de = 0, ate = 0;
    int linha = 0, linhaFim = 0;
    QString texto;
    QString nome;
};

struct CabecalhoColunasLDO {
    int linhas = 1;
    QVector<CelulaCabecalhoLDO> celulas;
};

struct DescricaoLDO {
    QString codigo;            // catalogue code: "AMF1" ... "AMF8", "ARF1"
    QString formulario;        // component name: "FrmAMF01"
    QString legenda;           // form caption: "AMF - Anexo I"
    QString titulo;            // title panel `PnTitulo`
    QString mensagemSemTabela; // the table is missing
    QString tabela;            // stored-table key: "LDOMETAS.XML"
    // Two-part reports (AMF III to VI): the first part takes COD up to
    // `corteCod`, the second the rest; 0: one part.
    int corteCod = 0;
    // ARF I prints the rows in the order they are stored, the others by COD.
    bool ordemArmazenada = false;
    // ARF I keeps a PDF and offers it to the transparency portal.
    bool publica = false;

    // --- report
    QString tituloAnexo;       // "ANEXO DE METAS FISCAIS"
    QString subtitulo;         // "METAS ANUAIS"
    QString rotuloDemonstrativo; // "AMF – Demonstrativo 1 (LRF, art. 4º, § 1)"
    bool paisagem = false;
    QVector<ColunaLDO> colunas;
    CabecalhoColunasLDO cabecalho;
    CabecalhoColunasLDO cabecalhoParte2; // two-part reports only
    // ARF I: the summary's totals of these fields, under their columns.
    QStringList camposTotal;

    bool duasPartes() const { return corteCod > 0; }
    // The fields the table must carry for the report.
    QStringList camposImpressos() const;
};

// The nine statements in list order: AMF I to VIII, then ARF I.
const QVector<DescricaoLDO> &AnexosLDO();
// By catalogue code ("AMF3") or component name ("FrmAMF03"); null when none.
const DescricaoLDO *ProcuraAnexoLDO(const QString &codigoOuFormulario);

// The year a token names for the exercise: "{N-2}" with 2014 -> "2012".
QString TextoComAnos(const QString &texto, int exercicio);

// The single item of the period box.
inline const QString kPeriodoLDO = QStringLiteral("1 - Janeiro - Dezembro");
inline const QString kEspecifiquePeriodoLDO = QStringLiteral("Especifique o Período!");
inline const QString kTituloPublicacaoARF = QStringLiteral("Anexo 01 - Demonstrativo dos Riscos Fiscais e Providênciais");

} // namespace rgf
