#pragma once
// The steps of the TCE-MS export form without its widgets: the choices and
// their settings (parSTN.ini [LRFMS]), which annex links the court requires,
// the link of an annex, and "Gerar XML" with its checks and messages. The
// form binds its controls to one of these; tests drive it alone.

#include "exports/tcems/AnexosExigidosMS.h"
#include "rreo/frame/MenuRREO.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace tcems {

struct ResultadoMS;

// The notice a chamber gets in place of RREO annex `anexo` (1-14 but 13):
// its title, legal basis and budget sphere.
rreo::ItemMenuRREO AvisoCamaraMS(int anexo);

class TExportacaoMS {
public:
    // The items of the three boxes.
    static const QStringList &ItensPopulacao();
    static const QStringList &ItensPeriodo();
    static QStringList ItensReferencia(int periodo);
    // "RREO - " or "RGF - ".
    static QString PrefixoPeriodo(int periodo);

    // --- the choices (indices of the boxes, the folder, the two boxes)
    int populacao = 0, periodo = 0, referencia = 0;
    QString caminho;
    bool pular = false;
    bool fecharAutomaticamente = false;
    // Whether the entity is a chamber by its type (the main window's flag).
    bool entidadeTipoCamara = false;
    // Whether the entity in use is a chamber by its type or its name, or a
    // chamber chosen in the main window (the RREO list's flag, read when the
    // form is shown): its bimester links but XIII show the notice that the
    // executive produces the annex, through `mostraAvisoCamara`.
    bool rreoCamara = false;
    std::function<void(const rreo::ItemMenuRREO &aviso)> mostraAvisoCamara;

    // The settings of the last use.
    void LeParametros();
    void GravaParametros() const;

    // Sets the module's choices from the boxes, clears the annex flags and
    // decides the links; with `pular`, the flags follow the links.
    void HabilitaAnexos();
    const AnexosExigidos &anexos() const { return m_anexos; }
    bool habilitado(int anexo) const { return m_anexos.anexos.contains(anexo); }
    QString titulo() const; // heading of the link panel

    // Opens the annex form of link n for the export (the program's forms; a
    // test replaces it). Returns false when nothing was opened.
    std::function<bool(int anexo, int tag, int varMes)> abreAnexoRGF;
    // The same for an RREO annex form in export mode (Tag 1), printing and
    // closing by itself when `fechar`, with the bimester's index.
    std::function<bool(int anexo, bool fechar, int bimestre)> abreAnexoRREO;
    // A link click: the RREO annex form of that number (a chamber's notice),
    // the RGF annex form with the period fixed, or the message that the annex
    // does not exist in this period kind.
    // Returns true when the link is to be marked as visited.
    bool ClicaAnexo(int anexo);

    // "Gerar XML": the folder, the annexes produced, then the file. Shows its
    // messages; `escolhePasta` is offered when the folder does not exist.
    std::function<ResultadoMS()> gera;
    std::function<void()> escolhePasta;
    void Gera();

private:
    AnexosExigidos m_anexos;
};

} // namespace tcems
