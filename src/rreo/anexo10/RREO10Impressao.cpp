/*
 * Runs the entry and the printing of the 75-year projection. The grid button alternates abreGrade
 * and fechaGrade, both working on cdsAnx: opening loads the stored table and puts the typed
 * balance into its first year, closing checks the years, settles the sums and saves. A print
 * depends on prepara, which reloads cdsAnx and aborts unless it agrees with saldoAnterior; calcula
 * then fills cdsImpresso in the chosen unit for montaRelatorio. The workbook and the final copies
 * read cdsAnx instead, so they stay in reais.
 */
#include "rreo/anexo10/RREO10Impressao.h"

#include "rreo/anexo10/RelRREO10.h"

#include "platform/ui/Messages.h"
#include "shell/TrataErro.h"

#include <QDir>
#include <QFileInfo>

namespace rreo {

namespace {

void aviso(const QString &texto)
{
    w284::ui::message(w284::ui::MessageKind::Atencao, texto, w284::ui::mbOK, QStringLiteral("Atenção"));
}

} // namespace

TRREO10Impressao::TRREO10Impressao(TContextoAnexo &contexto, IAnnexUi &ui) : TAnnexRun(contexto, ui)
{
    // A post in cdsAnx refreshes RESULTADO of that row alone; the cumulative SALDO of the years
    // after it waits for fechaGrade.
    cdsAnx.BeforePost = [](TDataSet &d) { anx10::CalculaResultado(d); };
}

int TRREO10Impressao::exercicio()
{
    // Zero means not read yet: the context's heading gives the exercise on first use, and prepara
    // later replaces it with that of the print.
    if (m_exercicio == 0)
        m_exercicio = m_ctx.cabecalho().exercicio.toInt();
    return m_exercicio;
}

QString TRREO10Impressao::rotuloSaldo()
{
    // In exercise 2024 the label names 2023, the projection's first year.
    return QStringLiteral("Saldo Financeiro do Exercício de ") + QString::number(exercicio() - 1) + QLatin1Char(':');
}

// The table is made and its 75 years completed when the form is made; a
// stored table that cannot be read is left for the grid to tell, never
// written over.
void TRREO10Impressao::FormCreate()
{
    TAnnexRun::FormCreate();
    try {
        anx10::CriaTabela(m_ctx.tabelas());
        TClientDataSet q(QStringLiteral("Q"));
        // Saved only when a year was missing, so a complete table is not rewritten. For exercise
        // 2024 the years run from 2023 to 2097.
        if (anx10::Carrega(m_ctx.tabelas(), q) && anx10::CompletaAnos(q, exercicio() - 1) > 0)
            m_ctx.tabelas().save(kAnx10Projecao, q);
    } catch (const EProjecaoAnx10 &) {
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
}

void TRREO10Impressao::mostraAnexo()
{
    dataAvaliacao = QDate::currentDate();
    try {
        saldoAnterior = anx10::LeSaldo(m_ctx.tabelas());
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
}

// Only the balance table changes here. The projection's first row takes the new value when the
// grid is next opened, and until then prepara refuses to print if the two differ.
void TRREO10Impressao::saldoAlterado()
{
    try {
        anx10::GravaSaldo(m_ctx.tabelas(), saldoAnterior);
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
}

void TRREO10Impressao::FormClose()
{
    saldoAlterado();
    cdsAnx.Close();
}

bool TRREO10Impressao::BitBtn1Click() { return m_gradeAberta ? fechaGrade() : abreGrade(); }

bool TRREO10Impressao::abreGrade()
{
    if (textoCombomes().trimmed().isEmpty()) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, kEspecifiqueBimestre);
        m_ui.focaPeriodo();
        return false;
    }
    try {
        // With nothing stored, an empty table goes to the store and cdsAnx starts with the same
        // layout; the Locate below then finds no first year and CompletaAnos appends all 75.
        if (!anx10::Carrega(m_ctx.tabelas(), cdsAnx)) {
            anx10::CriaTabela(m_ctx.tabelas());
            anx10::CriaProjecao(cdsAnx);
            cdsAnx.SetIndexFieldNames(QStringLiteral("ANO"));
        }
        const int primeiro = exercicio() - 1;
        bool mudou = false;
        // The years are completed only when the first one is absent. A gap further on stays, and
        // VerificaAnos names it when the grid closes.
        if (!cdsAnx.Locate(QStringLiteral("ANO"), {primeiro}))
            mudou = anx10::CompletaAnos(cdsAnx, primeiro) > 0;
        // The typed balance wins over the SALDO stored in the first year. The later years keep
        // their old SALDO until fechaGrade recalculates them.
        if (cdsAnx.Locate(QStringLiteral("ANO"), {primeiro}) &&
            cdsAnx.FieldByName(QStringLiteral("SALDO"))->AsFloat() != saldoAnterior) {
            cdsAnx.Edit();
            cdsAnx.FieldByName(QStringLiteral("SALDO"))->SetAsCurrency(saldoAnterior);
            cdsAnx.Post();
            mudou = true;
        }
        if (mudou)
            m_ctx.tabelas().save(kAnx10Projecao, cdsAnx);
        cdsAnx.First();
    } catch (const EProjecaoAnx10 &e) {
        // The stored table stays as it is: the user may have it restored.
        cdsAnx.Close();
        aviso(e.texto() + QStringLiteral("\r\r") + kAnx10ParametrosNovamente);
        return false;
    } catch (const std::exception &e) {
        cdsAnx.Close();
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
        return false;
    }
    m_gradeAberta = true;
    return true;
}

// The years must still be the projection's, one each: a year typed out of
// the sequence keeps the grid open with everything typed, and is named.
bool TRREO10Impressao::fechaGrade()
{
    if (!m_gradeAberta)
        return false;
    try {
        // A row still being typed is not in the table yet: posting it lets VerificaAnos see it and
        // updates its RESULTADO.
        if (cdsAnx.State() == dsEdit || cdsAnx.State() == dsInsert)
            cdsAnx.Post();
        const QString erro = anx10::VerificaAnos(cdsAnx, exercicio() - 1);
        if (!erro.isEmpty()) {
            aviso(erro);
            return false;
        }
        // Must follow the check of the years: the running balance takes each row as the year after
        // the one before, so a gap or a repeated year would spoil every later SALDO.
        anx10::Recalcula(cdsAnx);
        m_ctx.tabelas().save(kAnx10Projecao, cdsAnx);
    } catch (const std::exception &e) {
        // The grid still counts as open after a failure, so the next click tries to close it again
        // and prepara keeps refusing to print.
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
        return false;
    }
    m_gradeAberta = false;
    return true;
}

void TRREO10Impressao::prepara(const PeriodoBimestre &)
{
    // From here on the print's own heading decides the exercise, and the checks below use its
    // first year.
    m_exercicio = m_cab.exercicio.toInt();
    // Carrega, further down, refills cdsAnx from the store and would discard whatever is typed in
    // an open grid.
    if (m_gradeAberta) {
        aviso(QStringLiteral("Feche a digitação em Parâmetros antes de imprimir."));
        throw EAbort();
    }
    if (!m_ctx.tabelas().exists(kAnx10Projecao)) {
        w284::ui::message(w284::ui::MessageKind::Personalizada, kAnx10CliqueParametros);
        m_ui.focaPeriodo();
        throw EAbort();
    }
    // The table must agree with the typed balance and with itself (a year
    // typed since the last closing of the grid): else nothing is printed.
    bool confere = false;
    QString detalhe;
    try {
        confere = anx10::Carrega(m_ctx.tabelas(), cdsAnx);
        if (confere) {
            // A wrong year yields a text that is shown ahead of the request to recalculate; a
            // balance that merely disagrees yields the request alone.
            detalhe = anx10::VerificaAnos(cdsAnx, m_exercicio - 1);
            confere = detalhe.isEmpty() && anx10::ConfereSaldos(cdsAnx, saldoAnterior);
        }
    } catch (const EProjecaoAnx10 &e) {
        detalhe = e.texto();
    }
    if (!confere) {
        cdsAnx.Close();
        aviso(detalhe.isEmpty() ? kAnx10Recalcular : detalhe + QStringLiteral("\r\r") + kAnx10Recalcular);
        throw EAbort();
    }
}

QString TRREO10Impressao::rotuloPeriodo(const PeriodoBimestre &p) const
{
    // For exercise 2024 this gives 2023 a 2097, since 2024 + 75 − 2 = 2097.
    return QStringLiteral("PERIODO: %1 a %2").arg(p.exercicio - 1).arg(p.exercicio + kAnx10Anos - 2);
}

// The printed copy in the chosen unit, stored before the preview.
void TRREO10Impressao::calcula(const PeriodoBimestre &)
{
    posicionaProgresso(30);
    anx10::CriaProjecao(cdsImpresso);
    // With a divisor of 1000, 2,500,000.00 in cdsAnx becomes 2,500.00 in the printed copy; cdsAnx
    // itself is not changed.
    const double div = divisor();
    for (cdsAnx.First(); !cdsAnx.Eof(); cdsAnx.Next()) {
        cdsImpresso.Append();
        cdsImpresso.FieldByName(QStringLiteral("ANO"))->SetAsInteger(cdsAnx.FieldByName(QStringLiteral("ANO"))->AsInteger());
        for (const char *c : {"RECEITA", "DESPESA", "SALDO", "RECALCULADO"}) {
            const QString n = QString::fromLatin1(c);
            cdsImpresso.FieldByName(n)->SetAsCurrency(cdsAnx.FieldByName(n)->AsFloat() / div);
        }
        // Worked out here from the amounts in reais, because the BeforePost handler that computes
        // RESULTADO is set on cdsAnx and not on cdsImpresso.
        cdsImpresso.FieldByName(QStringLiteral("RESULTADO"))
            ->SetAsCurrency((cdsAnx.FieldByName(QStringLiteral("RECEITA"))->AsFloat() -
                             cdsAnx.FieldByName(QStringLiteral("DESPESA"))->AsFloat()) /
                            div);
        cdsImpresso.Post();
    }
    // Turns the appended rows into base data, so the copy is saved without a log of pending
    // changes.
    cdsImpresso.MergeChangeLog();
    cdsImpresso.SetIndexFieldNames(QStringLiteral("ANO"));
    cdsAnx.First();
    m_ctx.tabelas().save(kAnx10Aux, cdsImpresso);
    posicionaProgresso(100);
}

std::shared_ptr<rpt::Document> TRREO10Impressao::montaRelatorio(const PeriodoBimestre &p)
{
    DadosRelRREO10 d;
    d.cabecalho = m_cab;
    d.assinaturas = m_ctx.assinaturas();
    d.rotuloPeriodo = m_rotuloPeriodo;
    d.rotuloUnidade = rotuloUnidade();
    d.layoutPI = layoutPI();
    d.rotuloReferencia = p.rotuloReferencia();
    // An invalid date, such as the initial one before mostraAnexo has set it, prints as today.
    d.dataAvaliacao = dataAvaliacao.isValid() ? dataAvaliacao : QDate::currentDate();
    for (cdsImpresso.First(); !cdsImpresso.Eof(); cdsImpresso.Next()) {
        auto v = [&](const char *c) { return cdsImpresso.FieldByName(QString::fromLatin1(c))->AsFloat(); };
        d.anos.push_back({cdsImpresso.FieldByName(QStringLiteral("ANO"))->AsInteger(), v("RECEITA"), v("DESPESA"),
                          v("RESULTADO"), v("SALDO")});
    }
    return MontaRelRREO10(d);
}

// Sheet 12: the years from row 13 on, revenue in B and expense in C, in
// reais; the previous exercise's balance in E of its own row, the first.
void TRREO10Impressao::preenchePlanilha(IWorkbookFiller &planilha, const PeriodoBimestre &)
{
    planilha.escreve(QStringLiteral("A3"), m_cab.clnt1);
    planilha.escreve(QStringLiteral("A7"), m_rotuloPeriodo);
    // The row follows the year order of cdsAnx: for exercise 2024, 2023 goes to row 13 and 2097 to
    // row 87, just above the source line in A88.
    int linha = 13;
    for (cdsAnx.First(); !cdsAnx.Eof(); cdsAnx.Next(), ++linha) {
        const QString n = QString::number(linha);
        planilha.escreve(QStringLiteral("B") + n, cdsAnx.FieldByName(QStringLiteral("RECEITA"))->AsFloat());
        planilha.escreve(QStringLiteral("C") + n, cdsAnx.FieldByName(QStringLiteral("DESPESA"))->AsFloat());
        // Only the opening balance is written; column D and the rest of column E are left as the
        // sheet has them.
        if (linha == 13)
            planilha.escreve(QStringLiteral("E13"), cdsAnx.FieldByName(QStringLiteral("SALDO"))->AsFloat());
    }
    cdsAnx.First();
    planilha.escreve(QStringLiteral("A88"), m_cab.fonteRel);
}

void TRREO10Impressao::salvaTabelasAoFim(const PeriodoBimestre &)
{
    // The notice stands in for an export file and appears only when the folder given is not blank
    // and exists on disk.
    if (m_ctx.exportaLrf()) {
        const std::optional<QString> pasta = m_ctx.pastaExportacao();
        if (pasta && !pasta->trimmed().isEmpty() && QFileInfo(pasta->trimmed()).isDir())
            w284::ui::message(w284::ui::MessageKind::Informacao, kAnx10AvisoExportacao, w284::ui::mbOK,
                              QStringLiteral("Atenção"));
    }
    // The copies other programs read carry reais whatever unit was printed.
    if (m_ctx.geraSigap())
        m_ctx.tabelas().save(kAnx10Sigap, cdsAnx);
    if (c.ckms)
        m_ctx.tabelas().save(kAnx10MS, cdsAnx);
}

} // namespace rreo
