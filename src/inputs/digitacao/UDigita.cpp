/*
 * Drives the window where the previous year's values are typed. Picking an annex shows the page
 * and closes any open table; picking the year loads the table into `cdsDigita`, builds the grid's
 * columns and locks the choices until the user saves or cancels. `m_tabela`, filled on opening,
 * tells the save where to store and what to compute. Saving opens the table again so that the
 * computed lines appear, while recreating deletes it and closes the window.
 */
#include "inputs/digitacao/UDigita.h"

#include "inputs/rcl/ParamRCL.h"
#include "inputs/rgf1/RGF_ANX1_Dados.h"
#include "inputs/tabelas/TabelasAnexo03.h"
#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/ConfigPastas.h"
#include "shell/EdicaoFormulario.h"
#include "shell/EstadoPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace inputs {

namespace {

// Indexed by month minus 1. The text is read with fromUtf8, which "MARÇO" needs.
const char *const kMeses[] = {"JANEIRO", "FEVEREIRO", "MARÇO",    "ABRIL",   "MAIO",     "JUNHO",
                              "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

QString pastaDados() { return RETORNA_DIRETORIO(QStringLiteral("D")); }

// Throws the exception again to choose the text by its type; an unknown type gets a fixed text.
QString textoErro(std::exception_ptr e)
{
    try {
        std::rethrow_exception(e);
    } catch (const EDatabaseError &x) {
        return x.message();
    } catch (const std::exception &x) {
        return QString::fromLocal8Bit(x.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

} // namespace

// Builds the widgets and connects them, but reads no data: the lists of annexes and entities are
// filled by FormShow at the first show.
TFrmDigita::TFrmDigita(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmDigita"));
    setWindowTitle(QStringLiteral("Digitação de Dados do ano anterior"));
    auto *raiz = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral(" Anexo -->"), this));
    cmbAnexos = new QComboBox(this);
    cmbAnexos->setObjectName(QStringLiteral("cmbAnexos"));
    cmbAnexos->setMinimumWidth(420);
    cmbAnexos->setPlaceholderText(QStringLiteral("Escolha o anexo"));
    topo->addWidget(cmbAnexos);
    topo->addStretch();
    raiz->addLayout(topo);

    // Until an annex is chosen the page stays hidden: the window says what
    // to do instead of showing a lone box.
    lblEscolha = new QLabel(QStringLiteral("Escolha acima o anexo cujos valores do ano anterior serão digitados.\n"
                                           "Os quadros de digitação do anexo aparecem em seguida."),
                            this);
    lblEscolha->setObjectName(QStringLiteral("lblEscolha"));
    lblEscolha->setAlignment(Qt::AlignCenter);
    lblEscolha->setMinimumHeight(120);
    // This label and `pagina` both have stretch 1 and are not shown together, so whichever is
    // visible takes the free height.
    raiz->addWidget(lblEscolha, 1);

    pagina = new QWidget(this);
    auto *pl = new QVBoxLayout(pagina);
    auto *titulo = new QLabel(QStringLiteral("Digitação de Dados do ano anterior"), pagina);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    titulo->setFont(f);
    pl->addWidget(titulo);
    // The entity (annex I only) on a row of its own: its names are long
    // ("PREFEITURA MUNICIPAL DE ..."), and the box takes the longest once the
    // list is filled; no narrow window squeezes it below that.
    auto *linhaEntidade = new QHBoxLayout;
    lblEntidade = new QLabel(QStringLiteral("Selecione a Entidade"), pagina);
    linhaEntidade->addWidget(lblEntidade);
    cmbEntidade = new QComboBox(pagina);
    cmbEntidade->setObjectName(QStringLiteral("cmbEntidade"));
    cmbEntidade->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbEntidade->setSizePolicy(QSizePolicy::Minimum, cmbEntidade->sizePolicy().verticalPolicy());
    linhaEntidade->addWidget(cmbEntidade);
    linhaEntidade->addStretch();
    pl->addLayout(linhaEntidade);
    auto *escolhas = new QHBoxLayout;
    escolhas->addWidget(new QLabel(QStringLiteral("Ano de Referência"), pagina));
    cmbAno = new QComboBox(pagina);
    cmbAno->setObjectName(QStringLiteral("cmbAno"));
    escolhas->addWidget(cmbAno);
    btnAjuda = new QPushButton(QStringLiteral("Criando Campos Calculados?"), pagina);
    escolhas->addWidget(btnAjuda);
    escolhas->addStretch();
    pl->addLayout(escolhas);
    auto *aviso = new QLabel(QStringLiteral("Os valores devem ser digitados em unidade de Real e não em Milhares."), pagina);
    aviso->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold"));
    pl->addWidget(aviso);

    pnlAjuda = new QFrame(pagina);
    pnlAjuda->setFrameShape(QFrame::Box);
    auto *al = new QVBoxLayout(pnlAjuda);
    al->addWidget(new QLabel(QStringLiteral("CRIANDO CAMPOS CALCULADOS:"), pnlAjuda));
    al->addWidget(new QLabel(QStringLiteral("1 - Preencha a coluna \"LINHA\" sequencialmente como no desenho abaixo."), pnlAjuda));
    al->addWidget(new QLabel(
        QStringLiteral("2 - Preencha a coluna \"CALCULO\" informando o calculo das linhas, sempre\nna seguinte sequencia. "
                       "<NUMERO DA LINHA><OPERADOR>. \nPor exemplo: Se quisermos a linha 2 como sendo a somatoria das linhas  \n"
                       "3+4+5+6 deveriamos colocar no campo CALCULO da linha 2\na seguinte operação. 3+  4+  5+  6+  "
                       "como mostra o desenho abaixo. "),
        pnlAjuda));
    al->addWidget(new QLabel(QStringLiteral("O calculo será efetuado quando os valores forem digitados e o botão OK for pressionado."),
                             pnlAjuda));
    auto *fecharAjuda = new QPushButton(QStringLiteral("FECHAR"), pnlAjuda);
    al->addWidget(fecharAjuda, 0, Qt::AlignRight);
    pnlAjuda->hide();
    pl->addWidget(pnlAjuda);

    grid = new w284::ui::DBGrid(pagina);
    grid->setObjectName(QStringLiteral("gridDigita"));
    // The grid stays bound to this one dataset for the window's whole life; opening another annex
    // changes the dataset's content and the columns, not the binding.
    grid->SetDataSet(&cdsDigita);
    pl->addWidget(grid, 1);

    auto *botoes = new QHBoxLayout;
    btnRecriar = new QPushButton(QStringLiteral("Recriar Arquivos para Digitação!"), pagina);
    botoes->addWidget(btnRecriar);
    botoes->addStretch();
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), pagina);
    btnCancela = new QPushButton(QStringLiteral("Cancela"), pagina);
    // Both buttons are enabled only once a table has been opened, since neither has anything to
    // work on before.
    btnSalvar->setEnabled(false);
    btnCancela->setEnabled(false);
    botoes->addWidget(btnSalvar);
    botoes->addWidget(btnCancela);
    pl->addLayout(botoes);
    pagina->hide();
    raiz->addWidget(pagina, 1);

    // Wraps a method as a slot, because an exception must not travel out into Qt's event loop.
    // EAbort ends the action silently; anything else is shown as a message.
    auto guarda = [this](auto f) {
        return [this, f] {
            try {
                (this->*f)();
            } catch (const EAbort &) {
            } catch (...) {
                w284::ui::erro(textoErro(std::current_exception()));
            }
        };
    };
    // `activated` fires on a user's pick, even of the item already current, and not when code sets
    // the index. So the lists can be reset without side effects, and picking the same year again
    // after a cancel reopens the table.
    connect(cmbAnexos, &QComboBox::activated, this, guarda(&TFrmDigita::cmbAnexosChange));
    connect(cmbAno, &QComboBox::activated, this, guarda(&TFrmDigita::cmbAnoChange));
    // Leads the user straight on to the year, which is the step that opens the table. Changing the
    // entity loads nothing by itself.
    connect(cmbEntidade, &QComboBox::activated, this, [this] {
        cmbAno->setFocus();
        cmbAno->showPopup();
    });
    connect(btnSalvar, &QPushButton::clicked, this, guarda(&TFrmDigita::btnSalvarClick));
    connect(btnCancela, &QPushButton::clicked, this, guarda(&TFrmDigita::btnCancelaClick));
    connect(btnRecriar, &QPushButton::clicked, this, guarda(&TFrmDigita::btnRecriarClick));
    connect(btnAjuda, &QPushButton::clicked, this, [this] { pnlAjuda->setVisible(!pnlAjuda->isVisible()); });
    connect(fecharAjuda, &QPushButton::clicked, pnlAjuda, &QWidget::hide);
}

// The lists are filled at the first show only, so hiding and showing the window keeps the user's
// choices. The flag is set before FormShow runs, so a failure there is told once and not repeated
// at each show.
void TFrmDigita::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    try {
        FormShow();
    } catch (const EAbort &) {
    } catch (...) {
        w284::ui::erro(textoErro(std::current_exception()));
    }
}

// Fills the annex and entity lists and creates the stored tables that are missing.
void TFrmDigita::FormShow()
{
    // Either condition is enough to reduce the annex list to annex I.
    m_camara = EntidadeCamara || !EntidadeSelecionada.isEmpty();
    cmbAnexos->clear();
    if (m_camara) {
        cmbAnexos->addItem(QStringLiteral("I   -   Despesa com Pessoal  (P.637)"));
    } else {
        // The order must match the values of AnexoDigitacao, because AnexoEscolhido converts the
        // list position directly. The single item of the shorter list is position 0, RgfPessoal,
        // in both cases.
        cmbAnexos->addItems({QStringLiteral("I   - Despesa com Pessoal  (P.637)"),
                             QStringLiteral("III - Receita corrente Líquida  (P.637)"),
                             QStringLiteral("IV  - Receita e Despesa Previdenciárias (P.637)"),
                             QStringLiteral("VII - Resultado Primário  (P.637)")});
    }
    // With index -1 the box shows its placeholder and no annex counts as chosen.
    cmbAnexos->setCurrentIndex(-1);

    cmbEntidade->clear();
    cmbEntidade->setProperty("Tag", 1);
    TSQLQuery q(QStringLiteral("qrEntidades"));
    q.SetSQLConnection(&dm->Conexao);
    q.SQL.SetText(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    q.Open();
    for (; !q.Eof(); q.Next())
        cmbEntidade->addItem(q.FieldByName(QStringLiteral("EMPRESA"))->AsString().left(3) + QStringLiteral("  -  ") +
                             q.FieldByName(QStringLiteral("NOME"))->AsString());
    q.Close();
    cmbEntidade->setCurrentIndex(-1);
    cmbEntidade->setProperty("Tag", 9);

    // The four tables exist before any is chosen; each builder tells its own failure.
    const QString pasta = pastaDados();
    // Creates one table if it is missing. EAbort is caught per table, so a builder that gives up
    // does not stop the next ones; any other exception leaves FormShow and the remaining tables
    // are not tried.
    auto garante = [&](const QString &arquivo, auto cria) {
        try {
            if (!dm->XML_DB_EXISTE(caminhoTabela(pasta, arquivo))) {
                TClientDataSet rascunho(QStringLiteral("cdsRascunho"));
                cria(rascunho);
            }
        } catch (const EAbort &) {
        }
    };
    garante(kAnx3ConfDigita, [&](TClientDataSet &r) { Cria_Tabela_Conf_Digita(r, pasta); });
    garante(kAnx6Dig, [&](TClientDataSet &r) { Cria_Tabela_Anx6_Dig(r, pasta); });
    // Built with an empty entity under the base name. The table of a chosen entity is created
    // later, when its year is picked.
    garante(kBaseAnx1Rgf + QStringLiteral(".XML"), [&](TClientDataSet &r) { Cria_Tabela_Anx1_RGF_Dados(r, pasta, QString()); });
    garante(kAnx4Prev, [&](TClientDataSet &r) { Cria_Tabela_Anx4_Prev(r, pasta); });
}

// The index is forced into 0 to 3, so "nothing chosen" (-1) comes out as RgfPessoal. A caller that
// must tell the two apart has to look at the index itself, as btnRecriarClick does.
AnexoDigitacao TFrmDigita::AnexoEscolhido() const
{
    return static_cast<AnexoDigitacao>(qBound(0, cmbAnexos->currentIndex(), 3));
}

// Gives the entity code, or an empty string when none is chosen. "001  -  NAME" gives "001"; a
// short code such as "1" is followed by blanks, which the trim removes.
QString TFrmDigita::EntidadeEscolhida() const
{
    return cmbEntidade->currentIndex() < 0 ? QString() : cmbEntidade->currentText().left(3).trimmed();
}

// Starts over for the annex just picked: whatever table was open is closed and the year must be
// chosen again before anything can be typed.
void TFrmDigita::cmbAnexosChange()
{
    lblEscolha->hide();
    pagina->show();
    // Undoes the lock that cmbAnoChange sets when a table opens.
    HABILITA_EDICAO(this);
    const bool rgf = AnexoEscolhido() == AnexoDigitacao::RgfPessoal;
    cmbEntidade->setVisible(rgf);
    lblEntidade->setVisible(rgf);
    cmbAno->clear();
    const int exercicio = ExercicioCabecalho();
    // One year is offered, the one before the heading's exercise: 2024 there gives 2023 here. It
    // is left unselected because picking it is what opens the table.
    cmbAno->addItem(QString::number(exercicio - 1));
    cmbAno->setCurrentIndex(-1);
    cdsDigita.Close();
    btnSalvar->setEnabled(false);
    btnCancela->setEnabled(false);
    // The list drops down only when the window is on screen, so that the method can run while it
    // is hidden.
    if (rgf && isVisible())
        cmbEntidade->showPopup();
}

// Opens the chosen annex's table for typing. It runs on the user's pick and again from
// btnSalvarClick, which uses it to read the stored result back.
void TFrmDigita::cmbAnoChange()
{
    const AnexoDigitacao anexo = AnexoEscolhido();
    // Tested here although AbreTabelaDigitacao tests it too, because only the window can move the
    // focus to the entity box and open its list.
    if (anexo == AnexoDigitacao::RgfPessoal && EntidadeEscolhida().isEmpty()) {
        w284::ui::informacao(QStringLiteral("Selecione uma Entidade Antes de Continuar."));
        cmbEntidade->setFocus();
        if (isVisible())
            cmbEntidade->showPopup();
        return;
    }
    // The user has already been told why, so the method just stops, before the choices are locked.
    if (!AbreTabelaDigitacao(cdsDigita, anexo, pastaDados(), EntidadeEscolhida(), &m_tabela))
        return;
    // Needs the open dataset, as a column is made only for a field that the table has.
    montaColunas();
    // From here to a save or cancel the annex and year must stay as they are, since `m_tabela`
    // describes this table. The buttons are set afterwards, so they end enabled whatever the lock
    // does to them.
    DESABILITA_EDICAO(this);
    cmbAno->setEnabled(false);
    btnSalvar->setEnabled(true);
    btnCancela->setEnabled(true);
}

// Rebuilds the grid's columns for the annex. The two helpers skip fields that the open table
// lacks, so one list serves tables of different shapes.
void TFrmDigita::montaColunas()
{
    using w284::ui::DBGridColumn;
    const AnexoDigitacao anexo = AnexoEscolhido();
    QList<DBGridColumn> cols;
    auto texto = [&](const QString &campo, const QString &titulo, int largura, bool soLeitura) {
        if (!cdsDigita.FindField(campo))
            return;
        DBGridColumn c(campo, titulo, largura);
        c.ReadOnly = soLeitura;
        cols << c;
    };
    const QString formato = QStringLiteral("###,##0.00");
    // Value columns are left editable, unlike most of the text columns. Number 3 looks for the
    // field VALOR03.
    auto valor = [&](int n, const QString &titulo) {
        const QString campo = QStringLiteral("VALOR%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!cdsDigita.FindField(campo))
            return;
        DBGridColumn c(campo, titulo, 100);
        c.DisplayFormat = formato;
        cols << c;
    };
    switch (anexo) {
    case AnexoDigitacao::RreoPrevidencia:
        texto(QStringLiteral("SEQ"), QStringLiteral("SEQ"), 45, true);
        texto(QStringLiteral("NOCAT"), QStringLiteral("DESCRIÇÃO"), 360, true);
        texto(QStringLiteral("CALCULO"), QStringLiteral("CÁLCULO"), 70, true);
        // This annex is typed by two-month period, so its six values are VALOR01 to VALOR06, the
        // same six that the passes compute.
        for (int b = 1; b <= 6; ++b)
            valor(b, QStringLiteral("%1º BIM").arg(b));
        break;
    default:
        texto(QStringLiteral("NOCAT"), QStringLiteral("NOCAT"), 360, true);
        // The line number is locked for the primary result only; in the other annexes handled here
        // the user may number lines for use in formulas.
        texto(QStringLiteral("SEQ"), QStringLiteral("LINHA"), 45, anexo == AnexoDigitacao::RreoResultado);
        if (anexo == AnexoDigitacao::RreoResultado) {
            texto(QStringLiteral("TIPO"), QStringLiteral("TIPO"), 40, true);
            texto(QStringLiteral("TPEM"), QStringLiteral("TPEM"), 40, true);
        }
        // Formulas can be typed for RreoRcl and RreoResultado, but are locked for RgfPessoal.
        texto(QStringLiteral("CALCULO"), QStringLiteral("CÁLCULO"), 70, anexo == AnexoDigitacao::RgfPessoal);
        // The months cover VALOR01 to VALOR12. Fields from VALOR13 on get no column here, though
        // the passes compute them too when the table has them.
        for (int m = 1; m <= 12; ++m)
            valor(m, QString::fromUtf8(kMeses[m - 1]));
        if (anexo != AnexoDigitacao::RreoResultado && cdsDigita.FindField(QStringLiteral("TOTAL"))) {
            DBGridColumn c(QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 100);
            c.DisplayFormat = formato;
            cols << c;
        }
        break;
    }
    grid->SetColumns(cols);
    // The tests run in order and the current cell comes first, so it keeps its highlight even in
    // the coloured description and line columns. Value cells match none of them and keep the
    // grid's own style unless current.
    grid->SetCellStyle([](const w284::ui::DBGridCell &cell, w284::ui::DBGridRowStyle &s) {
        if (cell.IsCurrent) {
            s.Background = kCorCelulaAtual;
            s.Foreground = Qt::black;
        } else if (cell.FieldName == QLatin1String("NOCAT")) {
            s.Background = kCorDescricao;
            s.Foreground = Qt::white;
        } else if (cell.FieldName == QLatin1String("SEQ")) {
            s.Background = kCorLinha;
            s.Foreground = Qt::white;
        } else if (cell.FieldName == QLatin1String("CALCULO")) {
            s.Background = QApplication::palette().color(QPalette::Button);
        }
    });
}

// Saves, then shows the stored result. If the save fails the table stays open and the choices stay
// locked, so the user can correct and try again.
void TFrmDigita::btnSalvarClick()
{
    // Brings the value still in the cell editor into the dataset first; otherwise the last cell
    // typed could be left out of the save.
    grid->CommitEdit();
    if (!cdsDigita.Active())
        return;
    if (!SalvaDigitacao(cdsDigita, m_tabela))
        return; // what was typed stays on the screen (and stored when it could be)
    // The choices are unlocked before the table is opened again; on success cmbAnoChange locks
    // them once more. The reload is needed because the save computes on a copy and `cdsDigita`
    // still holds the uncomputed lines.
    HABILITA_EDICAO(this);
    cmbAno->setEnabled(true);
    cmbAnoChange();
}

// Drops the edit in progress and closes the table without storing anything; what an earlier save
// stored remains. The annex and year stay selected, and picking the year again reopens the table.
void TFrmDigita::btnCancelaClick()
{
    if (cdsDigita.Active() && (cdsDigita.State() == dsEdit || cdsDigita.State() == dsInsert))
        cdsDigita.Cancel();
    cdsDigita.Close();
    HABILITA_EDICAO(this);
    cmbAno->setEnabled(true);
    btnSalvar->setEnabled(false);
    btnCancela->setEnabled(false);
}

void TFrmDigita::btnRecriarClick()
{
    // This test cannot be left to AnexoEscolhido, which would answer RgfPessoal for an empty
    // choice and lead to the deletion of that annex's table.
    if (cmbAnexos->currentIndex() < 0) {
        w284::ui::informacao(QStringLiteral("Selecione um Tipo de Anexo Antes de Recriar o Arquivo!"));
        cmbAnexos->setFocus();
        return;
    }
    if (!w284::ui::confirma(QStringLiteral("Deseja Realmente Recriar a estrutura dos arquivo de Digitação?\n\n"
                                           "Essa ação apagará os Dados já Digitados para esse Anexo :\n\n\"") +
                            cmbAnexos->currentText() + QStringLiteral("\"")))
        return;
    // Closed before its stored table is deleted, so the window no longer holds lines of a table
    // that is gone.
    cdsDigita.Close();
    // Only the path matters for a deletion, so the default for `tabelaExistia`, which affects just
    // the filter, will do.
    const TabelaDigitacao t = TabelaDoAnexo(AnexoEscolhido(), pastaDados(), EntidadeEscolhida());
    // The table is not rebuilt here: AbreTabelaDigitacao creates it with its default lines the
    // next time the year is picked. If the deletion fails the window stays open.
    if (RecriaDigitacao(t))
        fecha();
}

// Releases the edit lock before closing, so that it does not outlast the window's use.
void TFrmDigita::fecha()
{
    HABILITA_EDICAO(this);
    close();
}

// Made without a parent, so no other widget frees it; the caller takes over the pointer.
QWidget *CriaFrmDigita()
{
    return new TFrmDigita;
}

} // namespace inputs
