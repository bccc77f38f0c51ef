/*
 * Lets users edit the three stored side tables in a grid. The base dialog does the work: it loads
 * a table into cds, edits the rows there and replaces the stored table as a whole on saving. Each
 * derived class supplies the key, the columns and, where it has them, lists, a memo field and
 * display formats, then calls montaGrade(), which binds the grid and loads the rows. One panel
 * under the grid serves both the lists and the memo. Leaving and cancelling ask first when
 * TemAlteracoes() finds unsaved work.
 */
#include "exports/sigap/EditoresSigap.h"

#include "exports/sigap/ArquivosLaterais.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"
#include "rreo/frame/ContextoTdm.h"
#include "rreo/frame/StoredTables.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace sigap {

namespace {

// In edit mask notation the day and month digits are optional (9), the four of the year required
// (0), the slashes stay in the text (1) and "_" shows an empty place.
const QString kMascaraData = QStringLiteral("!99/99/0000;1;_");
const QString kDicaData = QStringLiteral("* Preencher a data de Referência com o último dia do Mês de Exportação dos Arquivos.");

// The number is what a row stores; the text is shown only in the panel. Changing a number here
// would change the meaning of rows already stored.
const QList<ItemLista> kMeios = {{1, "Jornal de Circulação Nacional"},     {2, "Jornal de Circulação Estadual"},
                                 {3, "Jornal de Circulação Regional"},     {4, "Jornal de Circulação Municipal"},
                                 {5, "Diário Oficial da União"},           {6, "Diário Oficial do Estado"},
                                 {7, "Diário da Justiça Eletrônico"},      {8, "Mural Público"},
                                 {9, "Internet"},                          {10, "Imprensa Oficial - Diário da AROM"},
                                 {11, "DOe - ALE/RO"},                     {12, "DOe - TCE/RO"}};
const QList<ItemLista> kRelatorios = {{1, "RREO - Relatório Resumido de Execução Orçamentária"},
                                      {2, "RGF - Relatório de Gestão Fiscal"}};
// Same numbering as Periodo::codigoTribunal(): bimesters 1-6, four-month periods 7-9, semesters
// 10-11.
const QList<ItemLista> kPeriodos = {{1, "1º Bimestre"},     {2, "2º Bimestre"},     {3, "3º Bimestre"},
                                    {4, "4º Bimestre"},     {5, "5º Bimestre"},     {6, "6º Bimestre"},
                                    {7, "1º Quadrimestre"}, {8, "2º Quadrimestre"}, {9, "3º Quadrimestre"},
                                    {10, "1º Semestre"},    {11, "2º Semestre"}};

} // namespace

// Builds the controls but loads nothing. A virtual call made from this constructor would run the
// base version of ajustaCampos(), so the first load waits for montaGrade(), called from the
// derived constructor.
TFrmEditorSigap::TFrmEditorSigap(const QString &nome, const QString &titulo, QString chave, QList<DefCampo> campos,
                                 QWidget *parent, rreo::IStoredTables *tabelas)
    : QDialog(parent), m_chave(std::move(chave)), m_campos(std::move(campos)), m_tabelas(tabelas)
{
    setObjectName(nome);
    setWindowTitle(titulo.trimmed());
    resize(900, 480);
    auto *raiz = new QVBoxLayout(this);
    auto *painel = new QLabel(titulo, this);
    QFont f = painel->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    painel->setFont(f);
    raiz->addWidget(painel);
    DBG = new w284::ui::DBGrid(this);
    DBG->setObjectName(QStringLiteral("DBG"));
    DBG->AllowInsert = true;
    DBG->installEventFilter(this);
    raiz->addWidget(DBG, 1);

    PnTipo = new QWidget(this);
    PnTipo->setObjectName(QStringLiteral("PnTipo"));
    auto *pl = new QVBoxLayout(PnTipo);
    gridpesquisa = new QTableWidget(0, 2, PnTipo);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setHorizontalHeaderLabels({QStringLiteral("Número"), QStringLiteral("Descrição")});
    gridpesquisa->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(gridpesquisa);
    memo = new QPlainTextEdit(PnTipo);
    memo->setObjectName(QStringLiteral("DBMemoHipotise"));
    memo->setVisible(false);
    pl->addWidget(memo);
    BtnFec = new QPushButton(QStringLiteral("Fechar"), PnTipo);
    BtnFec->setObjectName(QStringLiteral("BtnFec"));
    pl->addWidget(BtnFec);
    PnTipo->setVisible(false);
    raiz->addWidget(PnTipo);

    auto *botoes = new QHBoxLayout;
    BtnOk = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnSair = new QPushButton(QStringLiteral("Sair (Esc)"), this);
    BtnSair->setObjectName(QStringLiteral("BtnSair"));
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);
    botoes->addWidget(BtnSair);
    raiz->addLayout(botoes);

    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    connect(BtnSair, &QPushButton::clicked, this, [this] { BtnSairClick(); });
    connect(BtnFec, &QPushButton::clicked, this, [this] { BtnFecClick(); });
    connect(gridpesquisa, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { gridpesquisaDblClick(linha); });
    // A double click on a column with neither list nor memo passes through DBGEditButtonClick()
    // without effect.
    connect(DBG, &QTableView::doubleClicked, this, [this](const QModelIndex &i) {
        if (TField *c = DBG->Model()->ColumnField(i.column()))
            DBGEditButtonClick(c->FieldName());
    });
    // A child of the viewport, not of the grid, so that its position uses the same coordinates as
    // visualRect().
    BtnLista = new QToolButton(DBG->viewport());
    BtnLista->setObjectName(QStringLiteral("BtnLista"));
    BtnLista->setText(QStringLiteral("…"));
    BtnLista->setToolTip(QStringLiteral("Escolher da lista"));
    BtnLista->setCursor(Qt::ArrowCursor);
    // A click on the button must not take the keyboard focus away from the grid and its current
    // cell.
    BtnLista->setFocusPolicy(Qt::NoFocus);
    BtnLista->hide();
    connect(BtnLista, &QToolButton::clicked, this, [this] {
        const QString campo = campoComLista();
        if (!campo.isEmpty())
            DBGEditButtonClick(campo);
    });
    // The button follows the current cell wherever the grid shows it.
    connect(DBG->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { posicionaBotaoLista(); });
    connect(DBG->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { posicionaBotaoLista(); });
    connect(DBG->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { posicionaBotaoLista(); });
    connect(DBG->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { posicionaBotaoLista(); });
    // A model reset clears the current cell without emitting currentChanged, so it needs a
    // connection of its own.
    connect(DBG->Model(), &QAbstractItemModel::modelReset, this, [this] { posicionaBotaoLista(); });
    DBG->viewport()->installEventFilter(this);
    // Zebra rows of the export's editors; the current cell in orange.
    DBG->SetCellStyle([](const w284::ui::DBGridCell &c, w284::ui::DBGridRowStyle &s) {
        // The current cell's colour wins over the stripes; otherwise odd record numbers are tinted
        // and even ones white.
        s.Background = c.IsCurrent ? QColor(255, 204, 102) : (c.Row.RecNo() % 2 ? QColor(234, 244, 234) : QColor(Qt::white));
        s.Foreground = QColor(Qt::black);
    });
}

TFrmEditorSigap::~TFrmEditorSigap()
{
    // The grid goes with the dialog's children, after this: nothing of it may reach the button then.
    DBG->viewport()->removeEventFilter(this);
    // Null is the sign posicionaBotaoLista() tests before it touches the grid or the button.
    BtnLista = nullptr;
}

rreo::IStoredTables &TFrmEditorSigap::tabelas()
{
    // A store passed in is used but not owned, so it must outlive the dialog. Without one, the
    // program's own is created at the first need and kept as long as the dialog.
    if (m_tabelas)
        return *m_tabelas;
    if (!m_tabelasPrograma)
        m_tabelasPrograma = std::make_unique<rreo::TTabelasTdm>();
    return *m_tabelasPrograma;
}

// The last step of a derived constructor. By then the virtual call in Abrir_Arquivo() reaches that
// class's own ajustaCampos(), so its display formats apply from the first load on.
void TFrmEditorSigap::montaGrade(const QList<QPair<QString, QString>> &colunas, const QStringList &dicas)
{
    QList<w284::ui::DBGridColumn> c;
    for (const auto &[campo, titulo] : colunas)
        c.append(w284::ui::DBGridColumn(campo, titulo));
    DBG->SetDataSet(&cds);
    DBG->SetColumns(c);
    // The cast holds because the constructor gave the dialog a QVBoxLayout. Its last item is the
    // row of buttons, so inserting at count() - 1 puts each hint just above the buttons and keeps
    // the hints in order.
    auto *raiz = static_cast<QVBoxLayout *>(layout());
    for (const QString &d : dicas) {
        auto *l = new QLabel(d, this);
        l->setStyleSheet(QStringLiteral("color: #800000"));
        raiz->insertWidget(raiz->count() - 1, l);
    }
    Abrir_Arquivo();
}

// Abrir_Arquivo() calls this after each load. The overrides call this version first, to keep the
// date masks, and then add their own formats.
void TFrmEditorSigap::ajustaCampos()
{
    for (const auto &f : cds.Fields())
        if (f->DataType() == ftDate)
            f->EditMask = kMascaraData;
}

// Loads the stored table into cds and drops what was there without asking, so the question belongs
// to the caller. A key not yet stored first gets an empty table, which means that just opening an
// editor creates it. That matters for ProjecaoAtuarial(), which writes nothing only while no table
// is stored.
void TFrmEditorSigap::Abrir_Arquivo()
{
    if (!tabelas().exists(m_chave)) {
        TClientDataSet novo;
        for (const DefCampo &c : m_campos)
            novo.FieldDefs().Add(c.nome, c.tipo, c.tamanho);
        novo.CreateDataSet();
        tabelas().save(m_chave, novo);
    }
    // m_campos shapes only a table created above; an existing one is loaded as it was stored.
    cds.Close();
    cds.FieldDefs().clear();
    tabelas().load(m_chave, cds);
    // load() may already have activated the dataset; it has to be open before ajustaCampos() goes
    // through its fields.
    if (!cds.Active())
        cds.Open();
    ajustaCampos();
    m_alterado = false;
}

bool TFrmEditorSigap::TemAlteracoes() const
{
    // A row still being typed shows in the state and posted rows in ChangeCount(); m_alterado is
    // set by deletions and by choices from a list.
    return m_alterado || cds.State() == dsEdit || cds.State() == dsInsert || cds.ChangeCount() > 0;
}

void TFrmEditorSigap::BtnOkClick()
{
    // The text in an open cell editor must reach the row first, or the value being typed would be
    // missing from the saved table.
    DBG->CommitEdit();
    if (cds.State() == dsEdit || cds.State() == dsInsert) {
        cds.Post();
    } else if (cds.IsEmpty()) {
        // A table without rows is saved with one blank row. A first row still being inserted takes
        // the branch above instead.
        cds.Append();
        cds.Post();
    }
    try {
        // One replacement of the stored table, in one transaction: a failed
        // save leaves the previous table whole.
        tabelas().save(m_chave, cds);
    } catch (const std::exception &e) {
        w284::ui::erro(QStringLiteral("Os dados não foram salvos.\rErro: %1").arg(QString::fromUtf8(e.what())));
        // m_alterado keeps its value and the rows stay in cds, so the user can try again.
        return;
    }
    m_alterado = false;
    w284::ui::message(w284::ui::MessageKind::Informacao, QStringLiteral("Dados Salvos com Sucesso"), w284::ui::mbOK,
                      QStringLiteral("OK"));
}

void TFrmEditorSigap::BtnCancelClick()
{
    // Comes before the test, so that a value typed in a cell and not yet handed to the row counts
    // as a change.
    DBG->CommitEdit();
    if (!TemAlteracoes())
        return;
    if (w284::ui::message(w284::ui::MessageKind::Confirmacao, QStringLiteral("Deseja realmente cancelar a digitação sem salvar"),
                          w284::ui::mbYes | w284::ui::mbNo, QStringLiteral("Deseja Cancelar?")) == w284::ui::mrYes) {
        // Drops the row in edit; the reload then discards the posted changes, which until a save
        // exist only in cds.
        cds.Cancel();
        Abrir_Arquivo();
    }
}

void TFrmEditorSigap::BtnSairClick()
{
    DBG->CommitEdit();
    if (TemAlteracoes()) {
        const int r = w284::ui::message(w284::ui::MessageKind::Confirmacao,
                                        QStringLiteral("Existem dados digitados que não foram salvos.\rDeseja salvá-los antes de sair?"),
                                        w284::ui::mbYes | w284::ui::mbNo | w284::ui::mbCancel, QStringLiteral("Deseja Salvar?"),
                                        {}, 0, w284::ui::mrCancel);
        if (r == w284::ui::mrCancel)
            return;
        if (r == w284::ui::mrYes) {
            BtnOkClick();
            if (TemAlteracoes())
                return; // the save failed: stay with the rows
        } else {
            // Rows already posted need no undoing: cds goes away with the dialog, and the stored
            // table still holds what was last saved.
            cds.Cancel();
        }
    }
    QDialog::reject();
}

// QDialog sends Esc and the window's close button here, so they ask the same question as the exit
// button. BtnSairClick() ends in QDialog::reject() by its full name, since a plain reject() would
// come back here without end.
void TFrmEditorSigap::reject() { BtnSairClick(); }

void TFrmEditorSigap::ExcluiRegistro()
{
    if (!cds.Active() || cds.IsEmpty())
        return;
    if (w284::ui::message(w284::ui::MessageKind::Confirmacao, QStringLiteral("Deseja realmente excluir esse registro"),
                          w284::ui::mbYes | w284::ui::mbNo, QStringLiteral("Deseja Excluir:")) == w284::ui::mrYes) {
        if (cds.State() == dsEdit || cds.State() == dsInsert)
            cds.Cancel();
        // Tested again because cancelling can empty the table, when its only row was an insert not
        // yet posted.
        if (!cds.IsEmpty()) {
            cds.Delete();
            // The row is gone from cds only; the stored table changes when BtnOkClick() saves.
            m_alterado = true;
        }
    }
}

bool TFrmEditorSigap::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBG && e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // While a cell is being edited, Delete belongs to its text; otherwise it means the whole
        // record. Returning true keeps the grid from handling the key as well.
        if (k->key() == Qt::Key_Delete && !DBG->IsEditingCell()) {
            ExcluiRegistro();
            return true;
        }
        // Ctrl+Enter is the keyboard's way to the list or memo, since the button itself takes no
        // focus.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (k->modifiers() & Qt::ControlModifier) &&
            !campoComLista().isEmpty()) {
            DBGEditButtonClick(campoComLista());
            return true;
        }
    }
    // A resize can move the current cell into or out of view without a scroll or a change of cell.
    if (o == DBG->viewport() && e->type() == QEvent::Resize)
        posicionaBotaoLista();
    return QDialog::eventFilter(o, e);
}

// Gives the current column's field name when the field has a list or is the memo field. Empty
// means neither, or no current cell; the button and Ctrl+Enter both rely on that. Names are
// compared without regard to case.
QString TFrmEditorSigap::campoComLista() const
{
    const QModelIndex atual = DBG->currentIndex();
    const TField *f = atual.isValid() ? DBG->Model()->ColumnField(atual.column()) : nullptr;
    if (!f)
        return {};
    const QString campo = f->FieldName();
    if (!campoMemo.isEmpty() && campo.compare(campoMemo, Qt::CaseInsensitive) == 0)
        return campo;
    for (const auto &l : m_listas)
        if (l.first.compare(campo, Qt::CaseInsensitive) == 0)
            return campo;
    return {};
}

void TFrmEditorSigap::posicionaBotaoLista()
{
    if (!BtnLista)
        return;
    const QRect celula = DBG->visualRect(DBG->currentIndex());
    // Without a current cell the rectangle is invalid, and a cell that is scrolled away lies
    // outside the viewport; the button hides in both cases.
    if (campoComLista().isEmpty() || !celula.isValid() || !DBG->viewport()->rect().intersects(celula)) {
        BtnLista->hide();
        return;
    }
    const int lado = celula.height();
    // A square as high as the row, against the cell's right edge. right() is the last pixel inside
    // the cell, hence the + 1: with right() at 199 and a height of 20 it starts at 180 and covers
    // 180 to 199.
    BtnLista->setGeometry(celula.right() - lado + 1, celula.top(), lado, lado);
    BtnLista->show();
    BtnLista->raise();
}

// Opens the panel for a field, as memo or as list, and notes the field in m_campoLista for the
// choice that follows. A field with neither leaves the panel as it is.
void TFrmEditorSigap::DBGEditButtonClick(const QString &campo)
{
    if (!campoMemo.isEmpty() && campo.compare(campoMemo, Qt::CaseInsensitive) == 0) {
        m_campoLista = campoMemo;
        gridpesquisa->setVisible(false);
        memo->setVisible(true);
        memo->setPlainText(cds.IsEmpty() ? QString() : cds.FieldByName(campoMemo)->AsString());
        PnTipo->setVisible(true);
        memo->setFocus();
        return;
    }
    for (const auto &[nome, itens] : m_listas) {
        if (nome.compare(campo, Qt::CaseInsensitive) != 0)
            continue;
        m_campoLista = nome;
        memo->setVisible(false);
        gridpesquisa->setVisible(true);
        gridpesquisa->setRowCount(int(itens.size()));
        for (int i = 0; i < itens.size(); ++i) {
            // The table widget owns its items and deletes those it replaces, so filling it again
            // for another list leaks nothing.
            gridpesquisa->setItem(i, 0, new QTableWidgetItem(QString::number(itens.at(i).numero)));
            gridpesquisa->setItem(i, 1, new QTableWidgetItem(QString::fromUtf8(itens.at(i).descricao)));
        }
        PnTipo->setVisible(true);
        gridpesquisa->setFocus();
        return;
    }
}

void TFrmEditorSigap::gridpesquisaDblClick(int linha)
{
    if (m_campoLista.isEmpty() || linha < 0 || linha >= gridpesquisa->rowCount())
        return;
    // A field can be set only while its row is in edit or insert: an empty table gets a new row, a
    // row being browsed goes into edit, and one already being typed is used as it stands.
    if (cds.IsEmpty())
        cds.Append();
    else if (cds.State() == dsBrowse)
        cds.Edit();
    // The first column is stored, not the description: choosing "Internet" puts 9 in the field.
    cds.FieldByName(m_campoLista)->SetAsString(gridpesquisa->item(linha, 0)->text());
    // Posts the whole row at once, with whatever else was typed in it; a text from the memo leaves
    // the row in edit instead.
    cds.Post();
    m_alterado = true;
    PnTipo->setVisible(false);
    DBG->setFocus();
}

void TFrmEditorSigap::BtnFecClick()
{
    // isHidden() gives the memo's own setting, whatever its parents show. Opening a list hides the
    // memo, so a memo not hidden means that the panel was serving it.
    if (!memo->isHidden() && !campoMemo.isEmpty()) {
        // The typed hypothesis goes into the row, which stays in edit.
        if (cds.IsEmpty())
            cds.Append();
        else if (cds.State() == dsBrowse)
            cds.Edit();
        cds.FieldByName(campoMemo)->SetAsString(memo->toPlainText());
    }
    PnTipo->setVisible(false);
    m_campoLista.clear();
    DBG->setFocus();
}

TFrmPubLRF::TFrmPubLRF(QWidget *parent, rreo::IStoredTables *tabelas)
    : TFrmEditorSigap(QStringLiteral("FrmPubLRF"), QStringLiteral("  LRF - Publicidade"), kTabelaPublicacao,
                      CamposPublicacao(), parent, tabelas)
{
    // Lists are tied to columns by field name, so these names must match the ones given to
    // montaGrade() below; a list whose name matches no column would get no button.
    listaDe(QStringLiteral("pubTipoMeioComunicacao"), kMeios);
    listaDe(QStringLiteral("pubTipoRelatorioFical"), kRelatorios);
    listaDe(QStringLiteral("pubPeriodo"), kPeriodos);
    montaGrade({{QStringLiteral("pubCodigoEntidade"), QStringLiteral("Entidade TCE")},
                {QStringLiteral("pubMesAnoMovimento"), QStringLiteral("* Data de Referência")},
                {QStringLiteral("pubDescricao"), QStringLiteral("Descrição")},
                {QStringLiteral("pubExercicio"), QStringLiteral("Exercício")},
                {QStringLiteral("pubDataPublicacao"), QStringLiteral("Data de Publicação")},
                {QStringLiteral("pubTipoMeioComunicacao"), QStringLiteral("Meio de Comunicação")},
                {QStringLiteral("pubTipoRelatorioFical"), QStringLiteral("Tipo do Relatório")},
                {QStringLiteral("pubPeriodo"), QStringLiteral("Período")},
                {QStringLiteral("pubLinkTransparencia"), QStringLiteral("Link Transparência")}},
               {kDicaData, kDicaData});
}

TFrmProjecaoLRF::TFrmProjecaoLRF(QWidget *parent, rreo::IStoredTables *tabelas)
    : TFrmEditorSigap(QStringLiteral("FrmProjecaoLRF"), QStringLiteral("  LRF - Projeção Atuarial"), kTabelaProjecao,
                      CamposProjecao(), parent, tabelas)
{
    // The yearly item goes into a copy, so the publication editor's list stays without it.
    QList<ItemLista> periodos = kPeriodos;
    periodos.append({12, "Anual"});
    listaDe(QStringLiteral("prtPeriodo"), periodos);
    // This column opens the memo instead of a list, for text longer than a cell shows well.
    campoMemo = QStringLiteral("prtHipotese");
    montaGrade({{QStringLiteral("prtCodigoEntidade"), QStringLiteral("Entidade TCE")},
                {QStringLiteral("prtMesAnoMovimento"), QStringLiteral("¹ Data Movimento")},
                {QStringLiteral("prtPeriodo"), QStringLiteral("* Período")},
                {QStringLiteral("prtDataAvaliacao"), QStringLiteral("Data avaliação")},
                {QStringLiteral("prtDataEnvioaoMPS"), QStringLiteral("Dt. envio ao MPS")},
                {QStringLiteral("prtProfResponsavel"), QStringLiteral("Nome de Responsável")},
                {QStringLiteral("prtRegProfissional"), QStringLiteral("² Reg. Proficional")},
                {QStringLiteral("prtHipotese"), QStringLiteral("Hipótese")},
                {QStringLiteral("prtValor"), QStringLiteral("Valor")}},
               {QStringLiteral("¹ Preencher a data do último dia do mês de movimento "),
                QStringLiteral("² Registro profissional do Inst. Brasileiro de Atuaria/Ministério da Previdência Social"),
                QStringLiteral("* Período informado no cabeçalho do demonstrativo, (utilizar os períodos 9 ou 11 da tabela referente)")});
}

void TFrmProjecaoLRF::ajustaCampos()
{
    TFrmEditorSigap::ajustaCampos();
    // FindField() gives null when the loaded table lacks the column, and the format is then
    // skipped. It changes how the value is shown, not what is stored.
    if (TField *v = cds.FindField(QStringLiteral("prtValor")))
        v->DisplayFormat = QStringLiteral("###,##0.00");
}

TFrmArqContCM::TFrmArqContCM(QWidget *parent, rreo::IStoredTables *tabelas)
    : TFrmEditorSigap(QStringLiteral("FrmArqContCM"), QStringLiteral("  LRF - Publicidade"), kTabelaGastosCamara,
                      CamposGastosCamara(), parent, tabelas)
{
    // This editor registers no list and no memo field, so campoComLista() finds nothing for its
    // columns and the button stays hidden.
    montaGrade({{QStringLiteral("incCodigoEntidade"), QStringLiteral("Entidade TCE")},
                {QStringLiteral("incMesAnoMovimento"), QStringLiteral("* Data de Referência")},
                {QStringLiteral("incDotFinal"), QStringLiteral("Dotação Final")},
                {QStringLiteral("incRecDevolvidos"), QStringLiteral("Recursos Devolvidos")},
                {QStringLiteral("incGastFoPag"), QStringLiteral("Gastos com Folha")},
                {QStringLiteral("incDespInativos"), QStringLiteral("Pagamanentos Inativos")}},
               {kDicaData, kDicaData});
}

void TFrmArqContCM::ajustaCampos()
{
    TFrmEditorSigap::ajustaCampos();
    // A column the stored table does not have is passed over, so the remaining ones still get
    // their format.
    for (const char *c : {"incDotFinal", "incRecDevolvidos", "incGastFoPag", "incDespInativos"})
        if (TField *f = cds.FindField(QString::fromLatin1(c)))
            f->DisplayFormat = QStringLiteral("#,,0.00");
}

// Opens one editor by its form name, compared with case; an unknown name opens nothing. exec()
// returns when the dialog closes, and the unique_ptr then destroys it without waiting for its
// parent.
void AbreEditorSigap(const QString &nome, QWidget *dono)
{
    std::unique_ptr<TFrmEditorSigap> f;
    if (nome == QLatin1String("FrmPubLRF"))
        f = std::make_unique<TFrmPubLRF>(dono);
    else if (nome == QLatin1String("FrmProjecaoLRF"))
        f = std::make_unique<TFrmProjecaoLRF>(dono);
    else if (nome == QLatin1String("FrmArqContCM"))
        f = std::make_unique<TFrmArqContCM>(dono);
    if (f)
        f->exec();
}

} // namespace sigap
