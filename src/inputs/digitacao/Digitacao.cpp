/*
 * Opens, computes and stores the hand-typed tables of the previous exercise, with message boxes as
 * its only contact with the user. An annex becomes a descriptor (path, filter, column count) that
 * AbreTabelaDigitacao hands to the caller and SalvaDigitacao takes back. Opening first sees that
 * the stored table exists with its lines, then loads it. Saving stores the typed values, reads
 * them into a copy, runs the ordinary pass and then the title pass there, and stores the copy.
 * Opening and saving turn exceptions into a message and false, while CalculaPassesDigitacao lets
 * them through.
 */
#include "inputs/digitacao/Digitacao.h"

#include "inputs/rgf1/RGF_ANX1_Dados.h"
#include "inputs/tabelas/TabelasAnexo03.h"
#include "inputs/tabelas/TabelasDigitadas.h"
#include "platform/data/DataPacket.h"
#include "platform/ui/Messages.h"
#include "shell/BaseDados.h"
#include "shell/TrataErro.h"

#include <QMap>

#include <cmath>

namespace inputs {

namespace {

// Columns count from 1 and are padded to two digits: 1 gives VALOR01, 24 gives VALOR24. Loops that
// count from 0 pass c + 1.
QString campoValor(int coluna) { return QStringLiteral("VALOR%1").arg(coluna, 2, 10, QLatin1Char('0')); }

// Rounds to four decimals: 2.34567 becomes 23456.7, then 23457, then 2.3457.
double arredonda4(double v) { return std::round(v * 10000.0) / 10000.0; }

// One step of a formula: the operator stands after its line number, so "3+4-" is {3, '+'} and {4,
// '-'}.
struct Termo {
    double linha;
    QChar op;
};

std::vector<Termo> leFormula(const QString &formula, bool decimal, const QString &linha)
{
    auto erro = [&](const QString &motivo) {
        return EFormulaDigitacao(QStringLiteral("A fórmula \"%1\" da linha %2 não pode ser calculada: %3.")
                                     .arg(formula.trimmed(), linha, motivo));
    };
    std::vector<Termo> termos;
    QString numero;
    for (const QChar c : formula) {
        if (c.isSpace())
            continue;
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (decimal && (c == QLatin1Char(',') || c == QLatin1Char('.')))) {
            numero += c;
            continue;
        }
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/')) {
            // Catches both a leading operator, as in "+3", and a doubled one, as in "3++".
            if (numero.isEmpty())
                throw erro(QStringLiteral("o operador \"%1\" não segue um número de linha").arg(c));
            bool ok = false;
            const double v = QString(numero).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok)
                throw erro(QStringLiteral("\"%1\" não é um número de linha").arg(numero));
            termos.push_back({v, c});
            numero.clear();
            continue;
        }
        throw erro(QStringLiteral("o caractere \"%1\" não é permitido (use números de linha seguidos de + - * /)").arg(c));
    }
    return termos; // a number without its operator applies nothing
}

using Valores = std::vector<double>;

// The operand lines as they stand: the lines that pass the filter, the first
// of each SEQ in the order given.
QMap<double, Valores> operandos(TClientDataSet &tabela, const QString &filtro, int colunas, bool porSeqTpem)
{
    // The operands come from a separate copy, so filtering and ordering it leave the cursor of
    // `tabela` alone, and results posted during the pass do not change them.
    TClientDataSet copia(QStringLiteral("cdsOperandos"));
    tabela.MergeChangeLog();
    copia.SetData(tabela.Data());
    if (!copia.Active())
        copia.Open();
    // When lines share a SEQ, the order decides which one is kept below. The title pass sorts by
    // TPEM within SEQ; the ordinary pass keeps the order of the copied data.
    if (porSeqTpem)
        copia.SetIndexFieldNames(copia.FindField(QStringLiteral("TPEM")) ? QStringLiteral("SEQ;TPEM") : QStringLiteral("SEQ"));
    if (!filtro.isEmpty()) {
        copia.SetFilter(filtro);
        copia.SetFiltered(true);
    }
    QMap<double, Valores> m;
    for (copia.First(); !copia.Eof(); copia.Next()) {
        const double seq = copia.FieldByName(QStringLiteral("SEQ"))->AsFloat();
        if (m.contains(seq))
            continue;
        // A VALORnn field that the table lacks counts as 0, so each entry has exactly `colunas`
        // values.
        Valores v(colunas, 0.0);
        for (int c = 0; c < colunas; ++c)
            if (TField *f = copia.FindField(campoValor(c + 1)))
                v[c] = f->AsFloat();
        m.insert(seq, v);
    }
    return m;
}

void passe(TClientDataSet &tabela, const QString &filtro, int colunas, bool titulos)
{
    const QMap<double, Valores> linhas = operandos(tabela, filtro, colunas, titulos);
    tabela.SetIndexFieldNames(QStringLiteral("SEQ"));
    // Only the title pass limits the lines it computes. The ordinary pass also computes lines
    // outside the filter, though their operands must pass it.
    tabela.SetFilter(titulos ? filtro : QString());
    tabela.SetFiltered(titulos && !filtro.isEmpty());
    TField *tpem = tabela.FindField(QStringLiteral("TPEM"));
    for (tabela.First(); !tabela.Eof(); tabela.Next()) {
        const QString calculo = tabela.FieldByName(QStringLiteral("CALCULO"))->AsString().trimmed();
        if (calculo.isEmpty())
            continue;
        // Without a TPEM field every line is ordinary and the title pass writes nothing.
        const bool ehTitulo = tpem && tpem->AsString().trimmed() == QLatin1String("TI");
        if (ehTitulo != titulos)
            continue;
        const std::vector<Termo> termos =
            leFormula(calculo, !titulos, tabela.FieldByName(QStringLiteral("SEQ"))->AsString());
        Valores r(colunas, 0.0);
        for (const Termo &t : termos) {
            const auto it = linhas.constFind(t.linha);
            if (it == linhas.constEnd())
                continue;
            for (int c = 0; c < colunas; ++c) {
                const double x = (*it)[c];
                switch (t.op.toLatin1()) {
                case '+': r[c] += x; break;
                case '-': r[c] -= x; break;
                case '*': r[c] *= x; break;
                // A zero divisor sets this column to 0 instead of infinity, and later terms go on
                // from that 0.
                default: r[c] = x == 0.0 ? 0.0 : r[c] / x; break;
                }
            }
        }
        // The result replaces what the line held, even when none of its operands was found; it
        // then becomes 0 in each column.
        tabela.Edit();
        for (int c = 0; c < colunas; ++c)
            if (TField *f = tabela.FindField(campoValor(c + 1)))
                f->SetAsCurrency(arredonda4(r[c]));
        tabela.Post();
    }
    // The filter is taken off so that the table is whole again for the next pass and for the
    // caller; the SEQ order stays.
    tabela.SetFiltered(false);
    tabela.SetFilter(QString());
}

// Rethrows the caught exception so that its type selects the text.
QString textoDe(std::exception_ptr e)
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

// Replaces the content of `ds` with the stored table and throws when it cannot be read, which
// leaves the message to the caller.
void carrega(TClientDataSet &ds, const TabelaDigitacao &t)
{
    ds.Close();
    if (!dm->LOAD_XML_DB(ds, t.caminho))
        throw EDatabaseError(QStringLiteral("A tabela de digitação não pôde ser lida."));
    ds.SetFilter(t.filtro);
    ds.SetFiltered(!t.filtro.isEmpty());
    ds.SetIndexFieldNames(QStringLiteral("SEQ"));
    ds.First();
}

} // namespace

// Pure lookup: it touches no stored table. Only the RGF path depends on `entidade`.
TabelaDigitacao TabelaDoAnexo(AnexoDigitacao anexo, const QString &pastaDados, const QString &entidade,
                              bool tabelaExistia)
{
    TabelaDigitacao t;
    t.anexo = anexo;
    switch (anexo) {
    case AnexoDigitacao::RgfPessoal:
        t.caminho = CaminhoAnx1Rgf(pastaDados, entidade);
        t.filtro = QStringLiteral("SEQ < 30");
        t.colunas = 24;
        break;
    case AnexoDigitacao::RreoRcl:
        t.caminho = caminhoTabela(pastaDados, kAnx3DadosDigita);
        t.colunas = 24;
        break;
    case AnexoDigitacao::RreoPrevidencia:
        t.caminho = caminhoTabela(pastaDados, kAnx4Prev);
        t.colunas = 6;
        break;
    case AnexoDigitacao::RreoResultado:
        t.caminho = caminhoTabela(pastaDados, kAnx6Dig);
        t.filtro = tabelaExistia ? QStringLiteral("NORDE<>'M'") : QString();
        t.colunas = 24;
        break;
    }
    return t;
}

// Each case brings the stored table into a usable state through `rascunho`, and only then does
// carrega fill `ds`. On an exception `ds` ends closed; `saida` is written only on success.
bool AbreTabelaDigitacao(TClientDataSet &ds, AnexoDigitacao anexo, const QString &pastaDados, const QString &entidade,
                         TabelaDigitacao *saida)
{
    TClientDataSet rascunho(QStringLiteral("cdsRascunho"));
    try {
        TabelaDigitacao t = TabelaDoAnexo(anexo, pastaDados, entidade);
        const bool existe = dm->XML_DB_EXISTE(t.caminho);
        switch (anexo) {
        case AnexoDigitacao::RgfPessoal:
            // The entity is part of the table's path, so this test comes before anything is
            // created or updated.
            if (entidade.trimmed().isEmpty()) {
                w284::ui::informacao(QStringLiteral("Selecione uma Entidade Antes de Continuar."));
                return false;
            }
            if (existe)
                Atualiza_Linhas_Anx1_RGF(t.caminho);
            else
                Cria_Tabela_Anx1_RGF_Dados(rascunho, pastaDados, entidade);
            break;
        case AnexoDigitacao::RreoRcl:
            // The configuration table is checked on its own, whatever the state of the data table.
            if (!dm->XML_DB_EXISTE(caminhoTabela(pastaDados, kAnx3ConfDigita)))
                Cria_Tabela_Conf_Digita(rascunho, pastaDados);
            // A table that exists but has no lines is built anew. If it cannot be loaded nothing
            // is rebuilt here, and carrega below reports the failure.
            if (!existe || (dm->LOAD_XML_DB(rascunho, t.caminho) && rascunho.IsEmpty())) {
                rascunho.Close();
                Cria_Tabela_Dados_Digita(rascunho, pastaDados);
            }
            break;
        case AnexoDigitacao::RreoPrevidencia:
            if (!existe)
                Cria_Tabela_Anx4_Prev(rascunho, pastaDados);
            else if (dm->LOAD_XML_DB(rascunho, t.caminho) && rascunho.IsEmpty()) {
                rascunho.Close();
                Carrega_Linhas_Anx4_Prev(rascunho, pastaDados);
            }
            break;
        case AnexoDigitacao::RreoResultado:
            // The filter depends on whether the table existed before this call, so the descriptor
            // is made again with `existe`, taken before the builder runs.
            t = TabelaDoAnexo(anexo, pastaDados, entidade, existe);
            if (!existe) {
                Cria_Tabela_Anx6_Dig(rascunho, pastaDados);
            } else if (dm->LOAD_XML_DB(rascunho, t.caminho)) {
                rascunho.SetFilter(t.filtro);
                rascunho.SetFiltered(true);
                // Emptiness is judged under the filter: a table holding only lines with NORDE 'M'
                // also gets the default lines.
                const bool vazia = rascunho.IsEmpty();
                rascunho.Close();
                if (vazia)
                    Carrega_Linhas_Anx6_Dig(rascunho, pastaDados);
            }
            break;
        }
        carrega(ds, t);
        if (saida)
            *saida = t;
        return true;
    } catch (const EAbort &) {
        ds.Close();
        return false;
    } catch (...) {
        w284::ui::erro(QStringLiteral("Não foi possível abrir a tabela de digitação.\n\n%1").arg(textoDe(std::current_exception())));
        ds.Close();
        return false;
    }
}

void CalculaPassesDigitacao(TClientDataSet &tabela, const QString &filtro, int colunas)
{
    passe(tabela, filtro, colunas, false);
    passe(tabela, filtro, colunas, true);
}

bool SalvaDigitacao(TClientDataSet &ds, const TabelaDigitacao &tabela)
{
    if ((ds.State() == dsEdit || ds.State() == dsInsert) && !POST_TRATADO(ds))
        return false;
    try {
        // Stored before any formula is read, so a bad formula cannot cost the user what was typed.
        dm->SAVE_XML_DB(ds, tabela.caminho);
    } catch (...) {
        w284::ui::erro(QStringLiteral("Os valores digitados NÃO foram salvos; continuam na tela para nova tentativa.\n\n%1")
                           .arg(textoDe(std::current_exception())));
        return false;
    }
    // The computed lines go to this copy and to the stored table, not to `ds`; the caller must
    // open the table again to show them.
    TClientDataSet copia(QStringLiteral("cdsCalculo"));
    try {
        if (!dm->LOAD_XML_DB(copia, tabela.caminho))
            throw EDatabaseError(QStringLiteral("A tabela de digitação não pôde ser lida de volta."));
        CalculaPassesDigitacao(copia, tabela.filtro, tabela.colunas);
    } catch (const EFormulaDigitacao &e) {
        w284::ui::erro(e.mensagem + QStringLiteral("\n\nOs valores digitados foram salvos; nenhuma linha calculada foi gravada."));
        return false;
    } catch (...) {
        w284::ui::erro(QStringLiteral("Os valores digitados foram salvos, mas as linhas calculadas não puderam ser calculadas.\n\n%1")
                           .arg(textoDe(std::current_exception())));
        return false;
    }
    try {
        dm->SAVE_XML_DB(copia, tabela.caminho);
    } catch (...) {
        w284::ui::erro(QStringLiteral("Os valores digitados foram salvos, mas as linhas calculadas NÃO foram gravadas.\n\n%1")
                           .arg(textoDe(std::current_exception())));
        return false;
    }
    return true;
}

// A table that is not there counts as deleted. An exception and a false result from the deletion
// end in the same message.
bool RecriaDigitacao(const TabelaDigitacao &tabela)
{
    try {
        if (!dm->XML_DB_EXISTE(tabela.caminho))
            return true;
        if (dm->XML_DB_DELETE(tabela.caminho))
            return true;
    } catch (...) {
    }
    w284::ui::erro(QStringLiteral("Não foi possível apagar a tabela de digitação."));
    return false;
}

} // namespace inputs
