/*
 * Loads the carried commitments into the in-memory Query1, flags units and categories that fail
 * the lookup tables, and writes edits back to the database. Abre must run first: it fills the
 * lookup sets, the rows and the snapshots of their editable values, and then installs the post
 * handlers. From there a post is checked by BeforePost and saved by GravaLinhaAtual, which
 * compares the row with its snapshot; CorrigePara99 uses the same path but skips the interactive
 * check. The error list queries the database directly and shares the lookup tables and
 * ContaDaCategoria with the grid. The last function prints that list.
 */
#include "rreo/anexo07/RestosManutencao.h"

#include "platform/io/AtomicFile.h"
#include "platform/text/Codecs.h"
#include "platform/text/NumberFormat.h"
#include "shell/Rotinas.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "sqlset/fb/FbClient.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>
#include <stdexcept>

namespace rreo {

namespace {

// The fields the user edits, as the grid's columns show them; each is written
// to DESPES only when it changed.
const char *const kEditaveis[] = {"CODLO_ANT", "CATEC_ANT", "CFPRO_ANT", "FRG", "VINGRUPO", "VINCODIGO"};

// The carried commitments the fixer and the error list work on.
const QString kDeRestos = QStringLiteral(
    " FROM DESPES E JOIN DESDIS D ON D.FICHA = E.FICHA JOIN DESFOR F ON F.CODIF = E.CODIF"
    " WHERE D.BALCO LIKE '3211%'");

// Null and empty text become the same empty string, so callers can test both with isEmpty.
QString campoTexto(TDataSet &ds, const char *nome)
{
    TField *f = ds.FieldByName(QString::fromLatin1(nome));
    return f->IsNull() ? QString() : f->AsString();
}

// The values come in the order of kEditaveis, and GravaLinhaAtual relies on that to pair them with
// field names. They are trimmed, so a difference in outer spaces does not count as a change.
QVariantList editaveis(TDataSet &ds)
{
    QVariantList v;
    for (const char *c : kEditaveis)
        v << campoTexto(ds, c).trimmed();
    return v;
}

// A text value for an UPDATE: null when empty, as the grid leaves a cleared cell.
QVariant valorTexto(const QString &s) { return s.trimmed().isEmpty() ? QVariant() : QVariant(s.trimmed()); }

// Runs a query and hands each row to `linha`, with the cursor on that row. The values are bound by
// position to parameters named V0, V1 and so on, so the statement must use those names. `contador`
// goes up once per opened query, not per row.
template <typename F>
void percorre(TSQLConnection &c, const QString &sql, const QVariantList &valores, int &contador, F &&linha)
{
    TSQLQuery q;
    q.SetSQLConnection(&c);
    q.SQL.SetText(sql);
    for (int i = 0; i < valores.size(); ++i)
        q.ParamByName(QStringLiteral("V%1").arg(i)).SetValue(valores[i]);
    q.Open();
    ++contador;
    for (; !q.Eof(); q.Next())
        linha(q);
    q.Close();
}

// Whether the query gives at least one row for the value bound to :V0.
bool existe(TSQLConnection &c, const QString &sql, const QString &valor, int &contador)
{
    bool achou = false;
    percorre(c, sql, {valor}, contador, [&](TSQLQuery &) { achou = true; });
    return achou;
}

// One write in a Firebird transaction of its own on the connection's
// attachment, committed when `escrita` returns and rolled back (the error
// passed on) when it throws: whatever else the connection has open is
// neither committed nor rolled back by it.
class Escrita {
public:
    explicit Escrita(TSQLConnection &c) : m_hold(&c), m_att(abre(c)), m_tr(m_att) {}
    // Parameters are the positional question marks of the statement, in order. Returns the number
    // of rows affected; nothing is permanent until conclui.
    qint64 executa(const QString &sql, const QVariantList &valores = {})
    {
        fb::Statement st(m_att, m_tr, sql);
        if (!valores.isEmpty())
            st.setParams(valores);
        st.execute(m_tr);
        return st.rowsAffected();
    }
    void conclui() { m_tr.commit(); }

private:
    // Opens the connection if needed, since the transaction has to start on a live attachment. It
    // is static because it runs while the members are still being initialised.
    static fb::Attachment &abre(TSQLConnection &c)
    {
        if (!c.Connected())
            c.Open();
        return c.attachment();
    }
    // The declaration order matters: the hold is taken before the connection may be opened, and
    // the transaction comes last because it needs the attachment. Destruction runs backwards, so
    // the transaction ends before the hold is released.
    TSQLConnection::Hold m_hold;
    fb::Attachment &m_att;
    fb::Transaction m_tr;
};

// Runs `escrita` and commits only if it returns normally. Client errors raised by the statements
// or by the commit reach the caller as TDBXError, the connection layer's own type; other
// exceptions pass unchanged.
template <typename F>
void transacao(TSQLConnection &c, F &&escrita)
{
    Escrita e(c);
    try {
        escrita(e);
        e.conclui();
    } catch (const fb::Error &erro) {
        throw TDBXError(erro);
    }
}

QString dataTexto(TDataSet &ds)
{
    TField *f = ds.FieldByName(QStringLiteral("DATAE"));
    return f->IsNull() ? QString() : f->AsDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Two decimals with grouped thousands, aligned right in 15 characters so that the amounts line up
// in the text list.
QString valorTexto15(double v) { return ALINHA_DIREITA(w284::text::formatFloat(QStringLiteral("#,##0.00"), v), 15); }

} // namespace

TRestosManutencao::TRestosManutencao(TSQLConnection &conexao, const QString &estado)
    : m_c(conexao), m_estado(estado.trimmed().toUpper())
{
    defineCampos();
}

// The first 18 fields must stand in the order of the SELECT list in Abre, which copies them by
// position. The two error flags come after them because they are computed here and do not exist in
// DESPES.
void TRestosManutencao::defineCampos()
{
    TFieldDefs &d = Query1.FieldDefs();
    d.clear();
    d.Add(QStringLiteral("PKEMP"), ftInteger);
    d.Add(QStringLiteral("NEMPG"), ftInteger);
    d.Add(QStringLiteral("TPEM"), ftString, 2);
    d.Add(QStringLiteral("DATAE"), ftDateTime);
    d.Add(QStringLiteral("VADEM"), ftFloat);
    d.Add(QStringLiteral("CODIF"), ftInteger);
    d.Add(QStringLiteral("SUBEM"), ftSmallint);
    d.Add(QStringLiteral("ANULA"), ftFloat);
    d.Add(QStringLiteral("PRODU"), ftMemo);
    d.Add(QStringLiteral("TIPO"), ftString, 2);
    d.Add(QStringLiteral("NOME"), ftString, 50);
    d.Add(QStringLiteral("CODLO_ANT"), ftString, 7);
    d.Add(QStringLiteral("CATEC_ANT"), ftString, 12);
    d.Add(QStringLiteral("CFPRO_ANT"), ftString, 21);
    d.Add(QStringLiteral("FRG"), ftString, 3);
    d.Add(QStringLiteral("VINGRUPO"), ftString, 3);
    d.Add(QStringLiteral("VINCODIGO"), ftString, 3);
    d.Add(QStringLiteral("PKEMPR"), ftInteger);
    d.Add(QStringLiteral("ERROCODLO"), ftBoolean);
    d.Add(QStringLiteral("ERROCATEC"), ftBoolean);
}

// Can be called again to reload everything: the sets, the accounts, the rows and the snapshots are
// emptied before being filled.
void TRestosManutencao::Abre()
{
    // The lookups must be loaded before the rows, because the error flags of each row are computed
    // from them while it is appended.
    m_unidades.clear();
    m_categorias.clear();
    m_contas.clear();
    percorre(m_c, QStringLiteral("SELECT CODLO FROM TABUNIDADE WHERE CODLO IS NOT NULL"), {}, consultas,
             [&](TSQLQuery &q) { m_unidades.insert(q.Fields()[0]->AsString().trimmed()); });
    percorre(m_c, QStringLiteral("SELECT CATEC FROM TABCATEC"), {}, consultas,
             [&](TSQLQuery &q) { m_categorias.insert(q.Fields()[0]->AsString().trimmed()); });
    percorre(m_c, QStringLiteral("SELECT BALCO, TIPO FROM CONPLA_TCE WHERE BALCO LIKE '3%'"), {}, consultas,
             [&](TSQLQuery &q) {
                 // The account maps to its TIPO, with null kept as an empty string;
                 // ContaDaCategoria compares that value with "S".
                 m_contas.insert(q.Fields()[0]->AsString().trimmed(),
                                 q.Fields()[1]->IsNull() ? QString() : q.Fields()[1]->AsString().trimmed());
             });

    // The handlers are removed during loading; otherwise each appended row would be checked and
    // sent back to the database as if the user had edited it.
    Query1.BeforePost = nullptr;
    Query1.AfterPost = nullptr;
    Query1.Close();
    Query1.SetFiltered(false);
    Query1.CreateDataSet();
    Query1.FieldByName(QStringLiteral("CODLO_ANT"))->EditMask = QStringLiteral("!999999;1;_");
    Query1.FieldByName(QStringLiteral("CATEC_ANT"))->EditMask = QStringLiteral("9.9.99.99.99");
    Query1.FieldByName(QStringLiteral("CFPRO_ANT"))->EditMask = QStringLiteral("99.999.9999.9999.9999;1;_");
    m_originais.clear();
    // Rows with a negative VADEM stay out of the grid; CopiaParaCancelamentos deals with them in
    // the database.
    percorre(m_c,
             QStringLiteral("SELECT E.PKEMP, E.NEMPG, E.TPEM, E.DATAE, E.VADEM, E.CODIF, E.SUBEM, E.ANULA, E.PRODU, E.TIPO,"
                            " F.NOME, E.CODLO_ANT, E.CATEC_ANT, E.CFPRO_ANT, E.FRG, E.VINGRUPO, E.VINCODIGO, E.PKEMPR") +
                 kDeRestos + QStringLiteral(" AND E.VADEM >= 0 ORDER BY E.NEMPG, E.PKEMP"),
             {}, consultas, [&](TSQLQuery &q) {
                 Query1.Append();
                 // Copies the 18 selected columns by position; a null column is skipped and so
                 // remains null in the new row.
                 for (int i = 0; i < 18; ++i) {
                     TField *origem = q.Fields()[i].get();
                     TField *destino = Query1.Fields()[i].get();
                     if (origem->IsNull())
                         continue;
                     // Field 3 is DATAE, the only date among them, and goes through the date
                     // accessors instead of the plain value.
                     if (i == 3)
                         destino->SetAsDateTime(origem->AsDateTime());
                     else
                         destino->SetValue(origem->Value());
                 }
                 Query1.FieldByName(QStringLiteral("ERROCODLO"))->SetAsBoolean(ErroCodlo(campoTexto(Query1, "CODLO_ANT")));
                 Query1.FieldByName(QStringLiteral("ERROCATEC"))->SetAsBoolean(ErroCatec(campoTexto(Query1, "CATEC_ANT")));
                 Query1.Post();
                 // The snapshot is taken from the posted row, so a later comparison sees the
                 // values as Query1 holds them.
                 m_originais.insert(Query1.FieldByName(QStringLiteral("PKEMP"))->AsInteger(), editaveis(Query1));
             });
    // The loaded rows are the starting state, so they must not remain in the change log as
    // insertions.
    Query1.MergeChangeLog();
    Query1.First();

    // Refuses the post when the unit or the category does not exist: the message goes to `aviso`,
    // if one is set, and EAbort stops the post without an error text of its own. The bulk
    // correction bypasses this check and makes its own test of the category.
    Query1.BeforePost = [this](TDataSet &ds) {
        if (m_corrigindo)
            return;
        const QString msg = VerificaLinha(campoTexto(ds, "CODLO_ANT"), campoTexto(ds, "CATEC_ANT"));
        if (msg.isEmpty())
            return;
        if (aviso)
            aviso(msg);
        throw EAbort();
    };
    Query1.AfterPost = [this](TDataSet &) { GravaLinhaAtual(); };
}

// Tests against the units loaded by Abre, without a query, so it is cheap enough to run for each
// row.
bool TRestosManutencao::ErroCodlo(const QString &codlo) const { return !m_unidades.contains(codlo.trimmed()); }

// An empty category is an error in any state. Outside SP it is enough that positions 4 and 5 are
// filled: "3.3.90.30.01" has "90" there and passes, while "3.3" has nothing and fails. In SP the
// category must have at least 5 characters and lead to a valid account.
bool TRestosManutencao::ErroCatec(const QString &catec) const
{
    const QString c = catec.trimmed();
    if (c.isEmpty())
        return true;
    if (m_estado != QLatin1String("SP"))
        return c.mid(4, 2).trimmed().isEmpty();
    if (c.size() < 5)
        return true;
    return ContaDaCategoria(c).invalida;
}

// Builds a 9-digit account from "3" and the digits of the category, leaving out the dots:
// "3.3.90.30.01" gives 333903001, and a shorter category is padded with zeros. The result is that
// of the first account found, starting with the exact one and going up to broader ones;
// `substituidos` tells how many trailing digits had been replaced by then, or -1 when none was
// found.
ContaCategoria TRestosManutencao::ContaDaCategoria(const QString &catec) const
{
    const QString c = catec.trimmed();
    QString conta = QStringLiteral("3") + c.mid(0, 1) + c.mid(2, 1) + c.mid(4, 2) + c.mid(7, 2) + c.mid(10, 2);
    conta = conta.leftJustified(9, QLatin1Char('0'), true);
    auto decide = [&](int substituidos) -> std::optional<ContaCategoria> {
        const auto it = m_contas.constFind(conta);
        if (it == m_contas.constEnd())
            return std::nullopt;
        // An account that exists with TIPO "S" still makes the category invalid, and the search
        // stops there instead of trying a broader account.
        return ContaCategoria{*it == QLatin1String("S"), substituidos};
    };
    if (auto r = decide(0))
        return *r;
    // Replaces digits by zero from right to left, looking the account up after each one: 333903001
    // becomes 333903000 with 1 replaced and 333900000 with 4. The last lookup is at digit 3, with
    // 7 replaced.
    for (int digito = 9; digito >= 2; --digito) {
        conta[digito - 1] = QLatin1Char('0');
        if (digito == 2)
            break; // every digit from the second on replaced: invalid
        if (auto r = decide(10 - digito))
            return *r;
    }
    return ContaCategoria{true, -1};
}

// Returns the message for the first code that fails, the unit before the category, or an empty
// string. It queries the tables each time, so a code registered after Abre is accepted.
QString TRestosManutencao::VerificaLinha(const QString &codlo, const QString &catec)
{
    if (!existe(m_c, QStringLiteral("SELECT 1 FROM TABUNIDADE WHERE CODLO = :V0"), codlo.trimmed(), consultas))
        return kUnidadeInvalida;
    if (!existe(m_c, QStringLiteral("SELECT 1 FROM TABCATEC WHERE CATEC = :V0"), catec.trimmed(), consultas))
        return kCategoriaInvalida;
    return {};
}

// Saves the row just posted, writing only the columns that differ from its snapshot. When nothing
// differs no statement is sent, but the flags are still refreshed.
void TRestosManutencao::GravaLinhaAtual()
{
    const int pkemp = Query1.FieldByName(QStringLiteral("PKEMP"))->AsInteger();
    const QVariantList novos = editaveis(Query1);
    const QVariantList antigos = m_originais.value(pkemp);
    QStringList sets;
    QVariantList valores;
    // Without a snapshot of the same size there is nothing to compare with, so all the editable
    // columns are written. `sets` and `valores` grow together, which keeps each question mark
    // paired with its value.
    for (int i = 0; i < novos.size(); ++i)
        if (antigos.size() != novos.size() || antigos[i] != novos[i]) {
            sets << QString::fromLatin1(kEditaveis[i]) + QStringLiteral(" = ?");
            valores << valorTexto(novos[i].toString());
        }
    const bool unidadeMudou = sets.contains(QStringLiteral("CODLO_ANT = ?"));
    TField *fr = Query1.FieldByName(QStringLiteral("PKEMPR"));
    if (!sets.isEmpty()) {
        transacao(m_c, [&](Escrita &e) {
            // The key goes in last, to match the question mark of the WHERE clause.
            valores << pkemp;
            e.executa(QStringLiteral("UPDATE DESPES SET ") + sets.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE PKEMP = ?"),
                                  valores);
            // The registration of the carried commitment follows its unit in
            // the same transaction: both change or neither.
            if (unidadeMudou && !fr->IsNull())
                e.executa(QStringLiteral("UPDATE FRESPA SET CODLO_ANT = ? WHERE PKEMP = ?"),
                          {valorTexto(novos[0].toString()), fr->AsInteger()});
        });
        // Reached only after the commit: if the write fails, the snapshot still holds the old
        // values and the next post sends the same differences again.
        m_originais.insert(pkemp, novos);
    }
    // The database already has the row, so the local log must not keep it as a pending change.
    Query1.MergeChangeLog();
    atualizaFlags();
}

void TRestosManutencao::atualizaFlags()
{
    // The flags are the grid's, never written: set them without a post.
    const bool erroCodlo = ErroCodlo(campoTexto(Query1, "CODLO_ANT"));
    const bool erroCatec = ErroCatec(campoTexto(Query1, "CATEC_ANT"));
    if (Query1.FieldByName(QStringLiteral("ERROCODLO"))->AsBoolean() == erroCodlo &&
        Query1.FieldByName(QStringLiteral("ERROCATEC"))->AsBoolean() == erroCatec)
        return;
    // Setting the flags takes a post of its own. With the handlers in place it would check the row
    // again and re-enter GravaLinhaAtual, so they are put aside and restored afterwards.
    auto antes = Query1.BeforePost;
    auto depois = Query1.AfterPost;
    Query1.BeforePost = nullptr;
    Query1.AfterPost = nullptr;
    Query1.Edit();
    Query1.FieldByName(QStringLiteral("ERROCODLO"))->SetAsBoolean(erroCodlo);
    Query1.FieldByName(QStringLiteral("ERROCATEC"))->SetAsBoolean(erroCatec);
    Query1.Post();
    Query1.MergeChangeLog();
    Query1.BeforePost = antes;
    Query1.AfterPost = depois;
}

QString TRestosManutencao::CategoriaCom99(const QString &catec)
{
    static const QRegularExpression inteira(QStringLiteral("^\\d\\.\\d\\.\\d\\d\\.\\d\\d$"));
    const QString parte = catec.trimmed().left(9);
    if (!inteira.match(parte).hasMatch())
        return {};
    return parte + QStringLiteral(".99");
}

// An unlisted type gives an empty string, which tells CorrigePara99 to leave the group as it is.
QString TRestosManutencao::VinGrupoDoTipo(const QString &tipo)
{
    const QString t = tipo.trimmed().toUpper();
    if (t == QLatin1String("EI"))
        return QStringLiteral("210");
    if (t == QLatin1String("EF"))
        return QStringLiteral("220");
    if (t == QLatin1String("SD"))
        return QStringLiteral("310");
    if (t == QLatin1String("FM"))
        return QStringLiteral("251");
    if (t == QLatin1String("FO"))
        return QStringLiteral("252");
    return {};
}

// Goes through the rows flagged with a category error and changes the category to its ".99" form
// where that form is acceptable; the others are listed in `ignorados` with the reason. Each post
// saves its row through AfterPost in a separate transaction, so rows corrected before an error
// remain saved.
TRestosManutencao::ResultadoCorrecao TRestosManutencao::CorrigePara99()
{
    ResultadoCorrecao r;
    m_corrigindo = true;
    // The filter is lifted so that hidden rows are corrected too, and so that a row cannot drop
    // out of view in mid-loop when its values change. It is put back on success and on error.
    const bool filtrado = Query1.Filtered();
    Query1.SetFiltered(false);
    try {
        for (Query1.First(); !Query1.Eof(); Query1.Next()) {
            if (!Query1.FieldByName(QStringLiteral("ERROCATEC"))->AsBoolean())
                continue;
            const QString atual = campoTexto(Query1, "CATEC_ANT").trimmed();
            const QString empenho = QStringLiteral("EMPENHO ") + campoTexto(Query1, "NEMPG") + QStringLiteral(": ");
            const QString nova = CategoriaCom99(atual);
            if (nova.isEmpty()) {
                r.ignorados << empenho + (atual.isEmpty() ? QStringLiteral("sem categoria") : atual) +
                                   QStringLiteral(" (categoria incompleta; informe-a com F2)");
                continue;
            }
            // The BeforePost check is off during this loop, so the new category has to be tested
            // here, against the set loaded by Abre.
            if (nova == atual || !m_categorias.contains(nova)) {
                r.ignorados << empenho + atual + QStringLiteral(" -> ") + nova +
                                   QStringLiteral(" (não existe na tabela de categorias do exercício)");
                continue;
            }
            // Being in the category table is not enough in SP: "3.3.90.30.99" must also lead to a
            // valid account, starting from 333903099, or the row would still be flagged.
            if (m_estado == QLatin1String("SP") && ContaDaCategoria(nova).invalida) {
                r.ignorados << empenho + atual + QStringLiteral(" -> ") + nova +
                                   QStringLiteral(" (continua inválida na tabela AUDESP)");
                continue;
            }
            Query1.Edit();
            Query1.FieldByName(QStringLiteral("CATEC_ANT"))->SetAsString(nova);
            // Only the group "001" is replaced, and only when the type has a group of its own;
            // another group already filled in is kept. The code is reset together with the group.
            if (campoTexto(Query1, "VINGRUPO").trimmed() == QLatin1String("001")) {
                const QString grupo = VinGrupoDoTipo(campoTexto(Query1, "TIPO"));
                if (!grupo.isEmpty()) {
                    Query1.FieldByName(QStringLiteral("VINGRUPO"))->SetAsString(grupo);
                    Query1.FieldByName(QStringLiteral("VINCODIGO"))->SetAsString(QStringLiteral("000"));
                }
            }
            try {
                Query1.Post();
            } catch (...) {
                // The row stays as it was in the database and on screen.
                Query1.Cancel();
                throw;
            }
            // Counted after Post returns, which includes the write done by AfterPost.
            ++r.corrigidos;
        }
    } catch (...) {
        m_corrigindo = false;
        Query1.SetFiltered(filtrado);
        throw;
    }
    m_corrigindo = false;
    Query1.SetFiltered(filtrado);
    Query1.First();
    return r;
}

// Copies unit, functional classification and category from the commitment named by PKEMPA to the
// rows with a negative VADEM, overwriting what they had. The EXISTS condition leaves out rows
// whose PKEMPA matches no commitment; without it the subqueries would set their three columns to
// null. Returns the number of rows updated. Query1 needs no reload, since it holds no negative
// rows.
int TRestosManutencao::CopiaParaCancelamentos()
{
    int n = 0;
    transacao(m_c, [&](Escrita &e) {
        n = int(e.executa(QStringLiteral(
            "UPDATE DESPES X SET"
            " X.CODLO_ANT = (SELECT A.CODLO_ANT FROM DESPES A WHERE A.PKEMP = X.PKEMPA),"
            " X.CFPRO_ANT = (SELECT A.CFPRO_ANT FROM DESPES A WHERE A.PKEMP = X.PKEMPA),"
            " X.CATEC_ANT = (SELECT A.CATEC_ANT FROM DESPES A WHERE A.PKEMP = X.PKEMPA)"
            " WHERE X.VADEM < 0 AND X.PKEMPA IS NOT NULL"
            " AND X.FICHA IN (SELECT D.FICHA FROM DESDIS D WHERE D.BALCO LIKE '3211%')"
            " AND EXISTS (SELECT 1 FROM DESPES A WHERE A.PKEMP = X.PKEMPA)")));
    });
    // This statement does not go through percorre, so it is counted by hand.
    ++consultas;
    return n;
}

// Accepts 1 to 7 and 91 to 97, compared as numbers: "01" is valid, "08" is not. Empty text counts
// as 0 and is invalid, while text that is not a number throws, which ends the error list in
// progress.
bool TRestosManutencao::FonteValida(const QString &frg)
{
    const QString t = frg.trimmed();
    bool ok = true;
    const int n = t.isEmpty() ? 0 : t.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um número válido").arg(t).toStdString());
    return (n >= 1 && n <= 7) || (n >= 91 && n <= 97);
}

// Follows the same reading as FonteValida: "001" is looked up as 1 and accepted, empty text
// becomes 0 and is refused, and text that is not a number throws.
bool TRestosManutencao::GrupoAplicacaoValido(const QString &vingrupo)
{
    static const QSet<int> validos = {1,   100, 110, 111, 120, 121, 130, 131, 200, 210, 211, 220, 221, 230, 231,
                                      240, 241, 250, 251, 252, 253, 300, 310, 311, 320, 330, 340, 400, 410, 411,
                                      420, 430, 440, 450, 460, 470, 500, 510, 511, 600, 610, 611, 612, 620};
    const QString t = vingrupo.trimmed();
    bool ok = true;
    const int n = t.isEmpty() ? 0 : t.toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um número válido").arg(t).toStdString());
    return validos.contains(n);
}

// Writes the list to kArquivoErrosRestos in the given folder and returns the same text. It first
// groups commitments by missing or unknown data, one query per condition, and then reads them all
// once more to test source, application group, category and functional classification. A
// commitment can therefore appear several times.
QString TRestosManutencao::GeraListaErros(const QString &pasta, const QString &)
{
    QStringList linhas;
    auto entrada = [&](TSQLQuery &q, const QString &meio) {
        return QStringLiteral(" EMPENHO N ->") + COMPLETA_DIREITA(campoTexto(q, "NEMPG"), QStringLiteral(" "), 10) +
               QStringLiteral(" ") + dataTexto(q) + meio +
               valorTexto15(q.FieldByName(QStringLiteral("VADEM"))->AsFloat()) + QStringLiteral(" ") + campoTexto(q, "NOME");
    };
    const QString caminho = QDir(pasta).filePath(kArquivoErrosRestos);
    // Ends each line with CR LF, including the last, and gives an empty file when there are no
    // lines. It serves both the normal end and the failure path.
    auto grava = [&] {
        QString texto = linhas.join(QStringLiteral("\r\n"));
        if (!linhas.isEmpty())
            texto += QStringLiteral("\r\n");
        w284::io::writeTextFileAtomically(caminho, w284::text::toCp1252(texto));
        return texto;
    };
    try {
        // ContaDaCategoria needs the loaded accounts. The load is skipped when the lookups are
        // already there, so generating the list from an open grid keeps its current position.
        if (m_contas.isEmpty() && m_unidades.isEmpty())
            Abre();
        struct Conjunto {
            const char *condicao, *cabecalho, *instrucao;
            bool espacoExtra;
        };
        const Conjunto conjuntos[] = {
            {"(E.CODLO_ANT IS NULL OR TRIM(E.CODLO_ANT) = '')", "<<  EMPENHOS SEM UNIDADE ORÇAMENTÁRIA  >> ",
             "PARA CORRIGIR OS ERROS ABAIXO CLIQUE SOBRE A LINHA DO EMPENHO E ESPECIFIQUE A UNIDADE ORÇAMENTÁRIA DOS EMPENHOS A SEGUIR...",
             false},
            {"(E.CFPRO_ANT IS NULL OR TRIM(E.CFPRO_ANT) = '')", "<<  EMPENHOS SEM FUNCIONAL PROGRAMÁTICA  >> ",
             "PARA CORRIGIR OS ERROS ABAIXO CLIQUE SOBRE A LINHA DO EMPENHO E ESPECIFIQUE A FUNCIONAL DOS EMPENHOS A SEGUIR...",
             false},
            {"(E.CATEC_ANT IS NULL OR TRIM(E.CATEC_ANT) = '')", "<<  EMPENHOS SEM CATEGORIA ECÔNOMICA  >> ",
             "PARA CORRIGIR OS ERROS ABAIXO CLIQUE SOBRE A LINHA DO EMPENHO E ESPECIFIQUE A CATEGORIA DOS EMPENHOS A SEGUIR...",
             false},
            {"(E.CODLO_ANT NOT IN (SELECT O.CODLO FROM DESORC O))",
             "<<  EMPENHOS COM UNIDADE ORÇAMENTÁRIA INVÁLIDA >> ",
             "PARA CORRIGIR OS ERROS ABAIXO CLIQUE SOBRE A LINHA DO EMPENHO E ESPECIFIQUE A UNIDADE ORÇAMENTÁRIA VÁLIDA PARA O EXERCÍCIO .. ",
             true},
        };
        int n = 0;
        for (const Conjunto &cj : conjuntos) {
            ++n;
            // The entries are collected apart so that the heading and the instruction are written
            // only when the condition found something.
            QStringList achados;
            percorre(m_c,
                     QStringLiteral("SELECT E.NEMPG, E.DATAE, F.NOME, CAST(SUBSTRING(E.PRODU FROM 1 FOR 250) AS VARCHAR(250)),"
                                    " E.CODLO_ANT, E.VADEM") +
                         kDeRestos + QStringLiteral(" AND E.VADEM > 0 AND ") + QString::fromLatin1(cj.condicao) +
                         QStringLiteral(" ORDER BY E.NEMPG, E.PKEMP"),
                     {}, consultas, [&](TSQLQuery &q) {
                         // Each entry is followed by a blank line; the first group has one space
                         // before the amount and the others have two.
                         achados << entrada(q, n == 1 ? QStringLiteral(" ") : QStringLiteral("  ")) << QString();
                     });
            if (achados.isEmpty())
                continue;
            if (cj.espacoExtra)
                linhas << QString();
            linhas << QString::fromUtf8(cj.cabecalho) << QString::fromUtf8(cj.instrucao);
            if (cj.espacoExtra)
                linhas << QString();
            linhas << achados;
        }

        // The checks of this pass are independent of each other, so one row can add an entry for
        // each rule it breaks, each under its own heading.
        percorre(m_c,
                 QStringLiteral("SELECT E.FRG, E.VINGRUPO, E.VINCODIGO, E.NEMPG, E.DATAE, F.NOME, E.CATEC_ANT, E.CFPRO_ANT,"
                                " E.VADEM") +
                     kDeRestos + QStringLiteral(" AND E.VADEM > 0 ORDER BY E.NEMPG, E.PKEMP"),
                 {}, consultas, [&](TSQLQuery &q) {
                     const QString frg = campoTexto(q, "FRG"), grupo = campoTexto(q, "VINGRUPO");
                     const QString catec = campoTexto(q, "CATEC_ANT"), cfpro = campoTexto(q, "CFPRO_ANT");
                     auto falha = [&](const QString &cabecalho, const QString &meio) {
                         linhas << cabecalho << entrada(q, QStringLiteral(" ") + meio + QStringLiteral("  ")) << QString();
                     };
                     if (!FonteValida(frg))
                         falha(QStringLiteral("<<  F.R. INVÁLIDA (Grupo da fonte de recurso inválido) >> "),
                               QStringLiteral(" F.R.") + frg);
                     if (!GrupoAplicacaoValido(grupo))
                         falha(QStringLiteral("<<  C.A. INVÁLIDA (Grupo do código de Aplicação inválido) >> "),
                               QStringLiteral(" C.A.") + grupo);
                     // Fewer than 5 characters do not reach the digits after the second dot, so
                     // the category is reported without looking for an account.
                     if (catec.size() < 5) {
                         falha(QStringLiteral("<<  CATEGORIA INVÁLIDA (NÃO EXISTE NA TABELA AUDESP) >> "),
                               QStringLiteral(" ") + catec);
                     } else {
                         const ContaCategoria conta = ContaDaCategoria(catec);
                         if (conta.invalida)
                             falha(conta.substituidos >= 0 && conta.substituidos <= 2
                                       ? QStringLiteral("<<  CATEGORIA INVÁLIDA (Informe o subelemento) >> ")
                                       : QStringLiteral("<<  CATEGORIA INVÁLIDA (NÃO EXISTE NA TABELA AUDESP) >> "),
                                   QStringLiteral(" ") + catec);
                     }
                     // The length is measured without the mask and must reach 13 characters, so an
                     // empty classification is reported too.
                     if (TIRA_MASCARA(cfpro).trimmed().size() < 13)
                         falha(QStringLiteral("<<  FUNCIONAL INVÁLIDA (") + cfpro + QStringLiteral(") >> "),
                               QStringLiteral(" ") + catec);
                 });
        return grava();
    } catch (const std::exception &e) {
        // The entries gathered so far are saved with the error as the last line, and then the
        // exception goes on, so the caller still learns that the list is incomplete.
        linhas << QStringLiteral("FALHA-> ") + QString::fromUtf8(e.what());
        grava();
        throw;
    }
}

} // namespace rreo

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportLayout.h"

namespace rreo {

// Lays out the text produced by GeraListaErros on Letter pages, one detail row per line of text,
// with the entity and page numbering in the header and an end mark after the last row.
std::shared_ptr<rpt::Document> MontaRelErrosRestos(const QString &texto, const QString &entidade)
{
    auto fonte = std::make_shared<rpt::RowsDataSource>(QStringList{QStringLiteral("LINHA")});
    QString t = texto;
    // Dropping the CR leaves LF as the single separator. Blank lines are kept as rows, because
    // they separate the entries.
    t.remove(QLatin1Char('\r'));
    for (const QString &l : t.split(QLatin1Char('\n')))
        fonte->addRow({l});
    rpt::Report r;
    r.pageSize(QPageSize::Letter).margins(10, 10, 10, 10);
    r.documentTitle(QStringLiteral("INCONSISTENCIAS - AUDESP")).dataSource(fonte);
    const double w = r.bodyWidth();
    // The list is aligned with spaces, so it needs a fixed-pitch font to keep its columns.
    const QString fam = QStringLiteral("Courier New");
    auto &ph = r.pageHeader(22);
    ph.label(QStringLiteral("INCONSISTENCIAS - AUDESP"), {0, 0, w, 5}).font(fam, 10, true).center();
    ph.label(QStringLiteral("PRINCIPAIS CORREÇÕES À SEREM FEITAS NOS RESTOS A PAGAR"), {0, 5, w, 5}).font(fam, 9, true).center();
    ph.label(QStringLiteral("RESTOS A PAGAR"), {0, 10, w, 4}).font(fam, 8).center();
    ph.label(entidade, {0, 15, w * 0.7, 4}).font(fam, 8);
    ph.system(rpt::SystemVar::PageXofY, {w * 0.7, 15, w * 0.3, 4}).font(fam, 8).right();
    ph.hline(0, w, 20.5);
    auto &det = r.detail(3.4);
    // Instructions and long names can exceed the page width; the field then grows downwards
    // instead of cutting the text.
    det.field(QStringLiteral("LINHA"), {0, 0, w, 3.4}).font(fam, 6.5).stretch();
    auto &s = r.summary(8);
    s.label(QStringLiteral("F I M"), {0, 2, w, 4}).font(fam, 9, true).center();
    return std::make_shared<rpt::Document>(rpt::runReport(r));
}

} // namespace rreo
