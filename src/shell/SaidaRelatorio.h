#pragma once
// What every report does with its pages: the footer source line, the preview
// with the shared settings, the silent PDF in the publication folder and the
// offer to publish it on the entity's transparency portal (TAB_TRANSP_WEB).
//
// No widgets here: the preview goes through IVisualizadorRelatorio, whose
// program implementation (a modal preview window) lives with the widgets and
// which headless runs replace.

#include "platform/report/ReportDocument.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TSQLConnection;

// ---------------------------------------------------------------- footer
// "FONTE: ZORV - Contabilidade [" version "], " entity ", Data/hora da emissão: "
// dd/mmm/yyyy, two blanks, "hh" "h e " "mm" "m" and a closing double quote.
// Month abbreviations are the family's ("jan" ... "dez"), not the locale's.
QString TextoFonteRodape(const QString &versao, const QString &nomeEntidade, const QDateTime &momento);

// ---------------------------------------------------------------- preview
// The shared preview settings, written into every report before it is shown.
struct ConfiguracaoVisualizacao {
    bool paginasContinuas = true;
    int zoomPercentual = 100;
    bool permiteArquivar = true;         // print to an archive
    bool permiteImprimirArquivo = true;  // print to a file
    bool mostraDialogoImpressao = true;
    QString dispositivo = QStringLiteral("Screen");
    QString dispositivoArquivoPadrao = QStringLiteral("PDF");
    // Spreadsheet export: component kinds exported (not lines, shapes or
    // tables), and the spreadsheet opened after the export.
    QStringList exportaPlanilhaTipos = {QStringLiteral("Text"), QStringLiteral("Image"), QStringLiteral("RichText"),
                                        QStringLiteral("BarCode"), QStringLiteral("Other")};
    bool abrePlanilhaAposExportar = true;
    // Annexes open the preview maximised, at 95 %; some on the last page (a
    // preview that opens on the last page always opens maximised).
    bool maximizada = false;
    bool abreNaUltimaPagina = false;
    // Otherwise the preview opens as wide as a whole page at the zoom (within
    // the screen) and as tall as the screen's work area.
    // The name the preview's save dialog offers ("STN_RREO_ANX011.PDF"), in
    // the export folder (see ArquivoPdfOferecido); empty: no name.
    QString arquivoPdf;
};

// Where the preview's save dialog starts for a PDF name: the export folder
// (ZORV.INI [EXPORTACAO] PUBLICA) when it is a folder, else the user's home
// folder, never the program's working folder. A name with a folder of its
// own is kept.
QString ArquivoPdfOferecido(const QString &nome);

// The settings every report shares.
ConfiguracaoVisualizacao CONFIGURACAO_VISUALIZACAO();

class IVisualizadorRelatorio {
public:
    virtual ~IVisualizadorRelatorio() = default;
    // Shows the pages modally and returns when the preview closes. pdfPadrao is
    // the file offered when the user saves the pages from the preview (the
    // configuration's arquivoPdf placed by ArquivoPdfOferecido).
    virtual void visualiza(std::shared_ptr<const rpt::Document> documento, const ConfiguracaoVisualizacao &config,
                           const QString &pdfPadrao) = 0;
};

// The preview in use: the program's preview window unless another was set
// (headless runs, tests). nullptr restores the program's own.
IVisualizadorRelatorio &visualizadorRelatorio();
void DEFINE_VISUALIZADOR_RELATORIO(std::shared_ptr<IVisualizadorRelatorio> visualizador);

// Shows the report with the shared settings and returns when the preview closes.
void VISUALIZA_RELATORIO(std::shared_ptr<const rpt::Document> documento,
                         const ConfiguracaoVisualizacao &config = CONFIGURACAO_VISUALIZACAO());

// ---------------------------------------------------------------- silent print
// Prints the pages without a dialog to a file device. Only "PDF" exists; the
// PDF carries the author "Quorvane" and the title "ZORV" and is not opened.
// The file is whole or absent (written under another name and renamed).
// Throws std::runtime_error with a Portuguese message on failure.
void IMPRIME_ARQUIVO(const rpt::Document &documento, const QString &dispositivo, const QString &arquivo);
// The bytes IMPRIME_ARQUIVO writes as the PDF `arquivo`, for a run that puts
// its files in place together (arquivo only names the file in errors).
QByteArray PDF_IMPRESSO(const rpt::Document &documento, const QString &arquivo);

// ---------------------------------------------------------------- portal
// The portal row of a published PDF.
struct PublicacaoPortal {
    QString exercicio;   // cdsCabRel.MEXER
    QString entidade;    // cdsCabRel.EMPRESA; written only when not empty
    QString grupo = QStringLiteral("FISCAL");
    QString subgrupo;    // "RREO", "RGF", "ARF"
    QString codigoRel;   // "RREO_ANX3"
    QString relatorio;   // "Anexo 03 - Receita Corrente Líquida"
    QString periodo;     // the period box's text; written only when not empty
    QString item;        // not written by this module (kept for callers)
    QString arquivo;     // the PDF's full path
};

// The database-context condition of the connection's entity, as FILTRO_DB
// gives it (empty alias). Tests and tools may pass their own.
struct FiltroContexto {
    QString where;  // connector "WHERE"
    QString and_;   // connector "AND"
    static FiltroContexto doPrograma();
};

// The user's right to publish: SENHA.PERMISSAO of the user's code, both kept
// enciphered (raw form) under the family's cipher key; the right is the 20th
// character "S". The code and the key travel as bound values. False (nothing
// shown) for no row, a short permission string or any error.
bool USUARIO_PODE_PUBLICAR(TSQLConnection &conexao, const QString &codigoUsuario, const QString &filtroAnd,
                           const QString &chaveCripto);

// Publication allowed: CADCLI.TRANSP_WEB is "S" and the user may publish.
// Never throws, shows nothing.
bool PUBLICA_WEB_LIBERADA(TSQLConnection &conexao, const QString &codigoUsuario, const FiltroContexto &filtro,
                          const QString &chaveCripto);
// The program's form: the user of USUARIO_PUBLICACAO, the program's context
// condition and cipher key.
bool PUBLICA_WEB_LIBERADA(TSQLConnection &conexao);

// The user whose publication right applies: the program sets at start the
// user that the launch handshake proved; until then nobody may publish.
void DEFINE_USUARIO_PUBLICACAO(std::function<QString()> fornecedor);
QString USUARIO_PUBLICACAO();

// Inserts the portal row of the PDF, or replaces the row of the same exercise,
// entity, family, code and period (or of no period); values are bound, never
// spelled into the statement. A missing PDF file writes nothing and counts as
// done. On a database or file error shows "O seguinte erro ocorreu:" with the
// message and returns false: the row is then not stored.
bool GRAVA_TRANSP_WEB(TSQLConnection &conexao, const PublicacaoPortal &dados, const QString &filtroAnd = QString());

// Asks whether to publish ("PUBLICAR WEB ?", No by default) when publication
// is allowed; true when the user agreed. A print run asks when its preview
// closes and stores the row (GRAVA_TRANSP_WEB) once its PDF is in place.
bool PERGUNTA_PUBLICAR_WEB(TSQLConnection &conexao, const QString &codigoUsuario, const FiltroContexto &filtro,
                           const QString &chaveCripto);
bool PERGUNTA_PUBLICAR_WEB(TSQLConnection &conexao);

// Offers to publish the PDF (PERGUNTA_PUBLICAR_WEB) and stores the row when
// the user agrees. Returns true only when the row was stored.
bool SALVA_WEB(TSQLConnection &conexao, const PublicacaoPortal &dados, const QString &codigoUsuario,
               const FiltroContexto &filtro, const QString &chaveCripto);
bool SALVA_WEB(TSQLConnection &conexao, const PublicacaoPortal &dados);

inline const QString kPerguntaPublicar =
    QStringLiteral("Deseja publicar ou republicar esse relatório no Portal da Transparência?");
inline const QString kTituloPerguntaPublicar = QStringLiteral("PUBLICAR WEB ?");
