/*
 * Shows the carried commitments in a modal grid where their previous-exercise codes are edited,
 * while `restos` holds the data and the rules. The constructor binds the grid to Query1, the first
 * show loads it, and each change of row then refreshes the details below the grid. A code typed or
 * looked up stays in the row's edit state until the row is submitted, which Ok and a title click
 * do themselves. Posted rows are written at once, so Cancel drops only the row still in edit. Each
 * close ends by copying the codes to the cancellations.
 */
#include "rreo/anexo07/URestosManutencao.h"

#include "rreo/anexo07/Upesquisa.h"

#include "platform/text/NumberFormat.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"
#include "shell/ConfigPastas.h"
#include "shell/SaidaRelatorio.h"
#include "shell/TrataErro.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmrestosManu *frmrestosManu = nullptr;

std::function<int(TfrmrestosManu &)> TfrmrestosManu::MostraModal = [](TfrmrestosManu &f) { return f.exec(); };

namespace {

const QColor kFundoEditavel(247, 244, 179);

// The flagged unit and category cells on red, black text.
class DelegadoRestos : public w284::ui::DBGridDelegate {
public:
    using DBGridDelegate::DBGridDelegate;
    // A cell is red when the row's flag for that same column is set: with ERROCATEC true and
    // ERROCODLO false, only CATEC_ANT turns red. The cast needs the grid's model to be a
    // DataSetModel. A column without a field gets an empty name, which matches none of the tests.
    void paint(QPainter *p, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        auto *m = static_cast<const w284::ui::DataSetModel *>(i.model());
        TField *f = m->ColumnField(i.column());
        const w284::ui::DBGridRow linha(m, i.row());
        const QString campo = f ? f->FieldName() : QString();
        const bool erro = (campo == QLatin1String("CATEC_ANT") && linha.Value(QStringLiteral("ERROCATEC")).toBool()) ||
                          (campo == QLatin1String("CODLO_ANT") && linha.Value(QStringLiteral("ERROCODLO")).toBool());
        const bool editavel = campo == QLatin1String("CODLO_ANT") || campo == QLatin1String("CATEC_ANT") ||
                              campo == QLatin1String("CFPRO_ANT");
        // A flagged cell takes this branch selected or not; an unflagged editable one only while
        // unselected, so that the grid's usual painting can show the selection.
        if (erro || (editavel && !(o.state & QStyle::State_Selected))) {
            p->fillRect(o.rect, erro ? QColor(Qt::red) : kFundoEditavel);
            QStyleOptionViewItem oo = o;
            oo.palette.setColor(QPalette::Text, Qt::black);
            oo.backgroundBrush = Qt::NoBrush;
            // Goes straight to QStyledItemDelegate with the altered copy of the option, so
            // DBGridDelegate's own painting is not applied over the fill above.
            QStyledItemDelegate::paint(p, oo, i);
            return;
        }
        DBGridDelegate::paint(p, o, i);
    }
};

} // namespace

TfrmrestosManu::TfrmrestosManu(TSQLConnection &conexao, const QString &estado, const QString &entidade, QWidget *parent)
    : QDialog(parent), restos(conexao, estado), m_entidade(entidade)
{
    setObjectName(QStringLiteral("frmrestosManu"));
    setWindowTitle(QStringLiteral("Manutenção de Restos a Pagar para adequação das classificações do Projeto do Tribunal"));
    auto *l = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Defina abaixo a Unidade Orçamentária, Funcional e Categoria de \n"
                                              "depesa dos Empenhos de Restos a Pagar"),
                               this),
                    1);
    auto *quadrado = new QLabel(this);
    quadrado->setFixedSize(14, 14);
    quadrado->setStyleSheet(QStringLiteral("background: red;"));
    topo->addWidget(quadrado);
    topo->addWidget(new QLabel(QStringLiteral("Classificação com Erro"), this));
    BitBtn1 = new QPushButton(QStringLiteral("Corrigir p/ 99"), this);
    BitBtn1->setToolTip(QStringLiteral("Altera todas as categorias sem desdobro, colocando o desdobro 99 (Outras)."));
    topo->addWidget(BitBtn1);
    CKCASCATA = new QCheckBox(QStringLiteral("Visualizar apenas Erros"), this);
    topo->addWidget(CKCASCATA);
    l->addLayout(topo);

    DBGrid1 = new w284::ui::DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Bound while Query1 is still closed; the rows appear once showEvent has opened it.
    DBGrid1->SetDataSet(&restos.Query1);
    auto coluna = [](const char *campo, const char *titulo, int largura, bool somenteLeitura) {
        w284::ui::DBGridColumn c(QString::fromLatin1(campo), QString::fromUtf8(titulo), largura);
        c.ReadOnly = somenteLeitura;
        return c;
    };
    // The first six columns can be edited and the other eight are read-only. Of the six, the
    // delegate tints only CODLO_ANT, CATEC_ANT and CFPRO_ANT.
    DBGrid1->SetColumns({coluna("CODLO_ANT", "COD. LOC. ANT - F1", 110, false), coluna("CATEC_ANT", "CATEC ANT.- F2", 100, false),
                         coluna("CFPRO_ANT", "CFPRO ANT.", 150, false), coluna("FRG", "F.R.", 40, false),
                         coluna("VINGRUPO", "GRUPO-C.A.", 70, false), coluna("VINCODIGO", "C.A.", 40, false),
                         coluna("NEMPG", "NEMPG", 60, true), coluna("TPEM", "TPEM", 40, true), coluna("DATAE", "DATAE", 80, true),
                         coluna("NOME", "NOME", 200, true), coluna("VADEM", "VADEM", 90, true), coluna("CODIF", "CODIF", 50, true),
                         coluna("SUBEM", "SUBEM", 45, true), coluna("ANULA", "ANULA", 80, true)});
    DBGrid1->setItemDelegate(new DelegadoRestos(DBGrid1));
    DBGrid1->SetRowStyle([](const w284::ui::DBGridRow &r, w284::ui::DBGridRowStyle &s) {
        // The current row's colour wins over the stripes. Otherwise the record number decides:
        // record 3 (3 % 2 = 1) takes 239/239/230, record 4 (4 % 2 = 0) takes 247/247/239.
        s.Background = r.IsCurrent() ? QColor(247, 222, 156) : (r.RecNo() % 2 ? QColor(239, 239, 230) : QColor(247, 247, 239));
        s.Foreground = Qt::black;
    });
    DBGrid1->installEventFilter(this);
    l->addWidget(DBGrid1, 1);

    auto *baixo = new QHBoxLayout;
    auto *dados = new QVBoxLayout;
    lbEmpenho = new QLabel(this);
    lbFornecedor = new QLabel(this);
    lbValor = new QLabel(this);
    dados->addWidget(lbEmpenho);
    dados->addWidget(lbFornecedor);
    dados->addWidget(lbValor);
    dados->addWidget(new QLabel(QStringLiteral("Histórico:"), this));
    memoHistorico = new QPlainTextEdit(this);
    memoHistorico->setReadOnly(true);
    memoHistorico->setMaximumHeight(60);
    dados->addWidget(memoHistorico);
    baixo->addLayout(dados, 1);
    auto *botoes = new QVBoxLayout;
    btnimprime = new QPushButton(QStringLiteral("Imprimir Erros"), this);
    BtnImprimir = new QPushButton(QStringLiteral("&Ok"), this);
    BtnImprimir->setDefault(true);
    btncancel = new QPushButton(QStringLiteral("&Cancela"), this);
    botoes->addWidget(btnimprime);
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(btncancel);
    baixo->addLayout(botoes);
    l->addLayout(baixo);

    // The post check of Query1 reports through this callback, so it is set before showEvent calls
    // Abre, which installs the hooks.
    restos.aviso = [](const QString &m) {
        w284::ui::message(w284::ui::MessageKind::Atencao, m, w284::ui::mbOK, QStringLiteral("Atenção"));
    };
    DBGrid1->Model()->OnError = [](const QString &m) { TRATA_ERRO_BANCO(m); };
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmrestosManu::BitBtn1Click);
    connect(btnimprime, &QPushButton::clicked, this, &TfrmrestosManu::btnimprimeClick);
    connect(CKCASCATA, &QCheckBox::toggled, this, &TfrmrestosManu::CKCASCATAClick);
    connect(DBGrid1, &w284::ui::DBGrid::titleClick, this, &TfrmrestosManu::DBGrid1TitleClick);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] {
        // CommitEdit comes first so that the cell being typed is part of the row that submit
        // posts. This has to happen before accept, because on an accepted close done neither posts
        // nor cancels a row in edit.
        DBGrid1->CommitEdit();
        if (DBGrid1->Model()->IsEditing() && !DBGrid1->Model()->submit())
            return; // the row stays in edit with its message shown
        accept();
    });
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGrid1->Model(), &w284::ui::DataSetModel::currentRowChanged, this, [this](int) { mostraAtual(); });
    const bool sp = restos.estado() == QLatin1String("SP");
    // The error list follows São Paulo's court rules, so its button is there only for that state.
    btnimprime->setVisible(sp);
    btnimprime->setEnabled(sp);
    resize(1000, 560);
    frmrestosManu = this;
}

TfrmrestosManu::~TfrmrestosManu()
{
    if (frmrestosManu == this)
        frmrestosManu = nullptr;
}

void TfrmrestosManu::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_aberto)
        return;
    // Set before the load, so a later show does not load again, even when this one failed. After a
    // failure the error is shown and mostraAtual still runs, as it copes with a closed dataset.
    m_aberto = true;
    try {
        restos.Abre();
    } catch (const std::exception &ex) {
        TRATA_ERRO_BANCO(QString::fromUtf8(ex.what()));
    }
    mostraAtual();
}

void TfrmrestosManu::mostraAtual()
{
    TClientDataSet &q = restos.Query1;
    // A closed or empty dataset has no current row to read, so the labels go back to their bare
    // captions and the history is emptied.
    if (!q.Active() || q.RecordCount() == 0) {
        lbEmpenho->setText(QStringLiteral("Empenho:"));
        lbFornecedor->setText(QStringLiteral("Fornecedor:"));
        lbValor->setText(QStringLiteral("Valor:"));
        memoHistorico->clear();
        return;
    }
    lbEmpenho->setText(QStringLiteral("Empenho: ") + q.FieldByName(QStringLiteral("NEMPG"))->AsString());
    lbFornecedor->setText(QStringLiteral("Fornecedor: ") + q.FieldByName(QStringLiteral("NOME"))->AsString());
    lbValor->setText(QStringLiteral("Valor: ") +
                     w284::text::formatFloat(QStringLiteral("#,##0.00"), q.FieldByName(QStringLiteral("VADEM"))->AsFloat()));
    memoHistorico->setPlainText(q.FieldByName(QStringLiteral("PRODU"))->AsString());
}

void TfrmrestosManu::BitBtn1Click()
{
    if (w284::ui::message(w284::ui::MessageKind::Atencao, rreo::kPerguntaCorrigir99, w284::ui::mbYes | w284::ui::mbNo,
                          QStringLiteral("Atenção"), {}, 0, w284::ui::mrNo) != w284::ui::mrYes)
        return;
    // Repainting is off while the bulk correction moves through the rows. Both the normal path and
    // the catch turn it on again before their message, otherwise the grid would stay unpainted
    // behind the modal box and after it.
    DBGrid1->setUpdatesEnabled(false);
    try {
        const auto r = restos.CorrigePara99();
        DBGrid1->setUpdatesEnabled(true);
        // With 12 rows corrected and 2 refused, the text is "12 empenho(s) corrigido(s).", a blank
        // line, the heading and one line for each refused row with its reason. Without refusals
        // only the first sentence is shown.
        QString texto = QStringLiteral("%1 empenho(s) corrigido(s).").arg(r.corrigidos);
        if (!r.ignorados.isEmpty())
            texto += QStringLiteral("\r\rNão corrigidos (corrija-os na grade):\r") + r.ignorados.join(QStringLiteral("\r"));
        w284::ui::informacao(texto);
    } catch (const std::exception &e) {
        DBGrid1->setUpdatesEnabled(true);
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
}

void TfrmrestosManu::btnimprimeClick()
{
    // A folder set by the caller wins over the configured one of code "D".
    const QString pasta = pastaErros.isEmpty() ? RETORNA_DIRETORIO(QStringLiteral("D")) : pastaErros;
    try {
        // The text returned is the one written to the file, so the preview and RPAUDESP.TXT agree.
        // If the list fails, no preview opens and the error is shown.
        const QString texto = restos.GeraListaErros(pasta, m_entidade);
        VISUALIZA_RELATORIO(rreo::MontaRelErrosRestos(texto, m_entidade));
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
}

void TfrmrestosManu::CKCASCATAClick()
{
    TClientDataSet &q = restos.Query1;
    if (!q.Active())
        return;
    q.SetFilter(QStringLiteral("ERROCODLO = TRUE AND ERROCATEC = TRUE"));
    // The expression above is set on every click, but it acts only while the box is ticked;
    // unticking brings all the rows back without a new load.
    q.SetFiltered(CKCASCATA->isChecked());
    q.First();
}

void TfrmrestosManu::DBGrid1TitleClick(const QString &campo)
{
    TClientDataSet &q = restos.Query1;
    if (!q.Active() || !q.FindField(campo))
        return;
    // A row being typed is written (or refused, and then stays) first.
    DBGrid1->CommitEdit();
    if (DBGrid1->Model()->IsEditing() && !DBGrid1->Model()->submit())
        return;
    // Reordering comes after the pending row is settled, since moving to the first record would
    // otherwise leave a row in the middle of its edit.
    q.SetIndexFieldNames(campo);
    q.First();
}

void TfrmrestosManu::Localiza(int tecla)
{
    TClientDataSet &q = restos.Query1;
    if (!q.Active() || q.RecordCount() == 0)
        return;
    auto *f = new TFrmLocalizadespesa(restos.conexao(), this);
    FrmLocalizadespesa = f;
    QString campo, origem;
    if (tecla == Qt::Key_F1) {
        // Tag, mask and filter must be set before exec: the look-up runs its first query when it
        // is shown and picks it by Tag. The filter is only stored at this point and is applied to
        // each result, so units whose code starts with 9 are not offered.
        f->Tag = 3;
        f->DefineMascara(QStringLiteral("999999;1;_"));
        f->DefineFiltro(QStringLiteral("CODLO NOT LIKE '9%'"));
        campo = QStringLiteral("CODLO_ANT");
        origem = QStringLiteral("CODLO");
    } else {
        f->Tag = 13;
        f->DefineMascara(QStringLiteral("9.9.99.99.99;1;_"));
        campo = QStringLiteral("CATEC_ANT");
        origem = QStringLiteral("CATEC");
    }
    // Ok can also be pressed on an empty list, hence the row count test. On acceptance the current
    // row of the look-up supplies the code; on cancel the commitment is left alone.
    if (f->exec() == QDialog::Accepted && f->cdsLocaliza.Active() && f->cdsLocaliza.RecordCount() > 0) {
        // Edit is called only when the row is not already being edited, so other cells typed in it
        // are kept. The new code is not posted here: it goes through the check when the row is
        // submitted.
        if (q.State() != dsEdit && q.State() != dsInsert)
            q.Edit();
        q.FieldByName(campo)->SetAsString(f->cdsLocaliza.FieldByName(origem)->AsString());
    }
    // The look-up's destructor also resets the FrmLocalizadespesa global set above.
    delete f;
}

bool TfrmrestosManu::eventFilter(QObject *o, QEvent *e)
{
    if (o == DBGrid1 && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_F1 || k == Qt::Key_F2) {
            Localiza(k);
            // The key is consumed so that the grid does not handle it too; F2 is Qt's usual key
            // for opening a cell editor.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmrestosManu::done(int r)
{
    // Ok, Cancel and the window's close button all end here. On Ok the button's handler has
    // already submitted the row, so only the other closes drop one still in edit. Rows posted
    // earlier stay written whatever the result.
    if (r != QDialog::Accepted && restos.Query1.Active() &&
        (restos.Query1.State() == dsEdit || restos.Query1.State() == dsInsert))
        restos.Query1.Cancel();
    // Every close copies the codes to the cancellations.
    try {
        // A failure here is shown but does not keep the dialog open, as QDialog::done is still
        // called below.
        restos.CopiaParaCancelamentos();
    } catch (const std::exception &e) {
        TRATA_ERRO_BANCO(QString::fromUtf8(e.what()));
    }
    QDialog::done(r);
}
