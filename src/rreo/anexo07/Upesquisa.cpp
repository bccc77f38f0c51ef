/*
 * Lets the user find a code by typing part of it or of its description, or by browsing the list.
 * Tag chooses the query, so the caller sets it, with the mask and any filter, before showing the
 * dialog. The first show lists everything, and key releases in either edit then run a narrower
 * query. Each result is copied into cdsLocaliza, an in-memory dataset that the grid shows and
 * whose current row the caller reads after acceptance.
 */
#include "rreo/anexo07/Upesquisa.h"

#include "platform/ui/DBGrid.h"
#include "platform/ui/Messages.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFrmLocalizadespesa *FrmLocalizadespesa = nullptr;

namespace {

// Enter in an edit moves to the grid; Enter in the grid is "&Ok".
class FiltroTeclas : public QObject {
public:
    FiltroTeclas(TFrmLocalizadespesa *f) : QObject(f), m_f(f) {}
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (e->type() == QEvent::KeyPress && enter) {
            // Returning true below consumes Enter, so it does not also press the dialog's default
            // button.
            if (o == reinterpret_cast<QObject *>(m_f->gridpesquisa))
                m_f->accept();
            else
                reinterpret_cast<QWidget *>(m_f->gridpesquisa)->setFocus();
            return true;
        }
        // Searches wait for the release because by then the edit already holds the typed
        // character. The release of Enter is left out so that it does not run the query again.
        if (e->type() == QEvent::KeyRelease && !enter) {
            if (o == m_f->editcodigo)
                m_f->editcodigoKeyUp();
            else if (o == m_f->Editnome)
                m_f->EditnomeKeyUp();
        }
        return false;
    }

private:
    TFrmLocalizadespesa *m_f;
};

} // namespace

TFrmLocalizadespesa::TFrmLocalizadespesa(TSQLConnection &conexao, QWidget *parent) : QDialog(parent), m_c(conexao)
{
    setObjectName(QStringLiteral("FrmLocalizadespesa"));
    setWindowTitle(QStringLiteral("Localizar..."));
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("LOCALIZAR POR..."), this));
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Codigo"), this));
    editcodigo = new QLineEdit(this);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    editcodigo->setMaxLength(13);
    linha->addWidget(editcodigo);
    linha->addWidget(new QLabel(QStringLiteral("OU"), this));
    linha->addWidget(new QLabel(QStringLiteral("Descrição"), this));
    Editnome = new QLineEdit(this);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    linha->addWidget(Editnome, 1);
    l->addLayout(linha);
    gridpesquisa = new w284::ui::DBGrid(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->SetReadOnly(true);
    gridpesquisa->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa->SetDataSet(&cdsLocaliza);
    // The lookup's own zebra: odd records on 239/239/230, even on 247/247/239.
    gridpesquisa->SetRowStyle([](const w284::ui::DBGridRow &r, w284::ui::DBGridRowStyle &s) {
        s.Background = r.IsCurrent() ? QColor(247, 222, 156) : (r.RecNo() % 2 ? QColor(239, 239, 230) : QColor(247, 247, 239));
        s.Foreground = Qt::black;
    });
    l->addWidget(gridpesquisa, 1);
    auto *botoes = new QHBoxLayout;
    const std::pair<const char *, void (TClientDataSet::*)()> nav[] = {
        {"|<", &TClientDataSet::First}, {"<", &TClientDataSet::Prior}, {">", &TClientDataSet::Next}, {">|", &TClientDataSet::Last}};
    for (const auto &[texto, acao] : nav) {
        auto *b = new QPushButton(QString::fromLatin1(texto), this);
        // A lambda cannot capture a structured binding in C++17, so the member pointer is copied
        // to a plain variable first.
        auto a = acao;
        connect(b, &QPushButton::clicked, this, [this, a] {
            if (cdsLocaliza.Active())
                (cdsLocaliza.*a)();
        });
        botoes->addWidget(b);
    }
    botoes->addStretch();
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btncancel = new QPushButton(QStringLiteral("&Cancela"), this);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancel, &QPushButton::clicked, this, &QDialog::reject);
    botoes->addWidget(BtnOk);
    botoes->addWidget(btncancel);
    l->addLayout(botoes);
    // The grid is read-only, so a double click is free to mean the same as Ok on that row.
    connect(gridpesquisa, &QAbstractItemView::doubleClicked, this, &QDialog::accept);
    connect(gridpesquisa, &w284::ui::DBGrid::titleClick, this, &TFrmLocalizadespesa::gridpesquisaTitleClick);
    auto *filtro = new FiltroTeclas(this);
    editcodigo->installEventFilter(filtro);
    Editnome->installEventFilter(filtro);
    gridpesquisa->installEventFilter(filtro);
    // Starting mask for callers that set none; a later DefineMascara replaces it, as the fixer
    // does with "999999;1;_" for units.
    DefineMascara(QStringLiteral("9999.99.99.99;1;_"));
    resize(620, 420);
}

TFrmLocalizadespesa::~TFrmLocalizadespesa()
{
    if (FrmLocalizadespesa == this)
        FrmLocalizadespesa = nullptr;
}

void TFrmLocalizadespesa::DefineFiltro(const QString &filtro)
{
    // Kept even while the list is closed, because abre applies it again to every result. An empty
    // filter turns filtering off on an open list.
    m_filtro = filtro;
    if (cdsLocaliza.Active()) {
        cdsLocaliza.SetFilter(filtro);
        cdsLocaliza.SetFiltered(!filtro.isEmpty());
    }
}

void TFrmLocalizadespesa::DefineMascara(const QString &mascara)
{
    const w284::ui::QtInputMask m = w284::ui::convertEditMask(mascara);
    editcodigo->setInputMask(m.mask);
}

void TFrmLocalizadespesa::abre(const rreo::ConsultaLocaliza &c)
{
    // An empty statement means there is nothing to search, and the list stays as it is.
    if (c.sql.isEmpty())
        return;
    try {
        TSQLQuery q;
        q.SetSQLConnection(&m_c);
        q.SQL.SetText(c.sql);
        for (int i = 0; i < c.valores.size(); ++i)
            q.ParamByName(QStringLiteral("V%1").arg(i)).SetValue(c.valores[i]);
        // The query is opened before the old list is closed, so a statement that fails leaves the
        // previous rows on screen.
        q.Open();
        cdsLocaliza.Close();
        // Filtering stays off while the rows are copied and is turned on again below, once the new
        // fields and rows exist.
        cdsLocaliza.SetFiltered(false);
        TFieldDefs &d = cdsLocaliza.FieldDefs();
        d.clear();
        for (const auto &f : q.Fields())
            d.Add(f->FieldName(), f->DataType(), f->Size());
        cdsLocaliza.CreateDataSet();
        for (; !q.Eof(); q.Next()) {
            cdsLocaliza.Append();
            // The field definitions were added in the query's order, so index i is the same column
            // on both sides.
            for (size_t i = 0; i < q.Fields().size(); ++i)
                cdsLocaliza.Fields()[i]->SetValue(q.Fields()[i]->Value());
            cdsLocaliza.Post();
        }
        q.Close();
        // Makes the copied rows the dataset's baseline instead of pending insertions.
        cdsLocaliza.MergeChangeLog();
        if (!m_filtro.isEmpty()) {
            cdsLocaliza.SetFilter(m_filtro);
            cdsLocaliza.SetFiltered(true);
        }
        // Comes after the filter, so the cursor starts on a row that passes it.
        cdsLocaliza.First();
    } catch (const std::exception &e) {
        // Shown here because abre also runs from key events, and exceptions must not pass through
        // Qt's event handling.
        w284::ui::erro(QString::fromUtf8(e.what()));
    }
}

void TFrmLocalizadespesa::gridpesquisaTitleClick(const QString &campo)
{
    if (!cdsLocaliza.Active() || !cdsLocaliza.FindField(campo))
        return;
    cdsLocaliza.SetIndexFieldNames(campo);
    cdsLocaliza.First();
}

void TFrmLocalizadespesa::FormActivate()
{
    // Marks the first load as done before it runs, so showing the dialog again keeps the current
    // list, even if the load failed.
    m_ativado = true;
    abre(rreo::ConsultaTudo(Tag));
}

void TFrmLocalizadespesa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_ativado)
        FormActivate();
}

void TFrmLocalizadespesa::editcodigoKeyUp()
{
    // The two criteria exclude each other, so the other edit is emptied. Clearing it starts no
    // search, since searches hang on key releases and not on text changes.
    Editnome->clear();
    // The code is passed as displayed, with the mask's separators and unfilled places, while the
    // name search takes plain text.
    abre(rreo::ConsultaPorCodigo(Tag, editcodigo->displayText()));
}

void TFrmLocalizadespesa::EditnomeKeyUp()
{
    editcodigo->clear();
    abre(rreo::ConsultaPorNome(Tag, Editnome->text()));
}
