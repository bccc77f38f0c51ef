/*
 * Turns text, numbers and folders into the forms that reports and queries need, and builds SQL
 * fragments from filter texts. The list filters either split the list at ";" or rewrite the
 * separators in place, and they double the quotes of the items before putting them between SQL
 * quotes. Field names enter the SQL as they are, so they have to be valid column expressions. The
 * only state kept between calls is the record of the executable's path, filled at start-up or by
 * the first getter that needs it.
 */
#include "shell/Rotinas.h"

#include "platform/text/Codecs.h"
#include "platform/text/Convert.h"
#include "platform/text/NumberFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

using w284::text::ConversionError;

namespace {

struct CaminhoExecutavel
{
    bool definido = false;
    QString completo;
    QString pasta;
    QString nomeBase;
};

CaminhoExecutavel &caminho()
{
    static CaminhoExecutavel c;
    return c;
}

// Searches the rows from top to bottom and returns the row's plain letter or, for the last row, a
// blank; a character in no row comes back unchanged. One character becomes exactly one, which lets
// REMOVE_ACENTOS keep the length.
QChar mapaAcento(QChar c)
{
    static const struct { const char16_t *de; char16_t para; } tabela[] = {
        {u"âãáàäª", u'a'},
        {u"êéèë", u'e'},
        {u"îíìï", u'i'},
        {u"ôõóòöº°", u'o'},
        {u"ûúùü", u'u'},
        {u"ç‡", u'c'},
        {u"ÀÂÃÁÄ", u'A'},
        {u"ÊÉÈË&", u'E'},
        {u"ÍÌÏ", u'I'},
        {u"ÔÕÓÒÖ", u'O'},
        {u"ÛÚÙÜ", u'U'},
        {u"Ç", u'C'},
        {u"*?!@#´`¨^~\"><§¢¬£³²¹',\f", u' '},
    };
    for (const auto &linha : tabela)
        for (const char16_t *p = linha.de; *p; ++p)
            if (c.unicode() == *p)
                return QChar(linha.para);
    return c;
}

// Trims the items except the last, which keeps its blanks: " 31 ; 32 " gives "31" and " 32 ". An
// empty list still gives one item, the empty text.
QStringList divideLista(const QString &lista)
{
    QStringList itens = lista.split(u';');
    for (int i = 0; i + 1 < itens.size(); ++i)
        itens[i] = itens[i].trimmed();
    return itens;
}

QString literal(QString item)
{
    return item.replace(QLatin1String("'"), QLatin1String("''"));
}

bool identificador(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.';
}

// Position of the parenthesis that closes the one at `abre`, skipping quoted
// text; -1 when unbalanced.
qsizetype fechaParentese(const QString &s, qsizetype abre)
{
    int nivel = 0;
    bool aspas = false;
    for (qsizetype i = abre; i < s.size(); ++i) {
        const QChar c = s[i];
        // A doubled quote inside a literal flips the flag twice, so the scan is still inside the
        // literal afterwards.
        if (c == u'\'') {
            aspas = !aspas;
        } else if (!aspas && c == u'(') {
            ++nivel;
        } else if (!aspas && c == u')') {
            if (--nivel == 0)
                return i;
        }
    }
    return -1;
}

} // namespace

// --- Text ------------------------------------------------------------------

QString TROCA_CARACTER(const QString &texto, QChar de, QChar para)
{
    QString r = texto;
    return r.replace(de, para);
}

QString REMOVE_ACENTOS(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        // One character at a time keeps the length even for halves of
        // surrogate pairs, which the code page cannot hold either.
        const QChar unico = w284::text::fitsCp1252(QStringView(&c, 1)) ? c : QChar(u'?');
        r += mapaAcento(unico);
    }
    return r;
}

QString TIRA_MASCARA(const QString &texto)
{
    QString r;
    for (QChar c : texto)
        if (c != u'-' && c != u'.' && c != u'/')
            r += c;
    return r;
}

QString TIRA_BRANCOS_DIREITA(const QString &texto)
{
    QString r = texto;
    while (r.size() > 1 && r.endsWith(u' '))
        r.chop(1);
    return r;
}

QString ALINHA_DIREITA(const QString &texto, int largura)
{
    return texto.size() >= largura ? texto : QString(largura - texto.size(), u' ') + texto;
}

QString COMPLETA_DIREITA(const QString &texto, const QString &enchimento, int largura)
{
    QString r = texto;
    // Adds the whole filler once per missing character, so a one-character filler is what ends
    // exactly at largura.
    for (qsizetype i = texto.size(); i < largura; ++i)
        r += enchimento;
    return r;
}

QString REPLICA_CARACTER(int quantidade, QChar caractere)
{
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

QString DIREITA_TEXTO(const QString &texto, quint8 quantidade)
{
    return texto.size() > quantidade ? texto.right(quantidade) : texto;
}

QString INTEIRO_COM_ZEROS(int valor, int largura)
{
    QString r = QString::number(valor);
    if (r.size() < largura)
        r = QString(largura - r.size(), u'0') + r;
    else if (r.size() > largura)
        r = r.right(std::max(largura, 0));
    return r;
}

QString VALOR_PONTO(const QString &numero)
{
    if (numero.isEmpty() || numero == QLatin1String("0"))
        return QStringLiteral("0.00");
    QString r = numero;
    return r.replace(u',', u'.');
}

QString NOME_MES(int mes)
{
    static const char16_t *const nomes[12] = {u"Janeiro", u"Fevereiro", u"Março",    u"Abril",
                                              u"Maio",    u"Junho",     u"Julho",    u"Agosto",
                                              u"Setembro", u"Outubro",  u"Novembro", u"Dezembro"};
    return (mes >= 1 && mes <= 12) ? QString::fromUtf16(nomes[mes - 1]) : QString();
}

QString NOME_MES(const QString &mes)
{
    return NOME_MES(w284::text::strToInt(mes));
}

// --- Numbers, dates, version ----------------------------------------------

double ARREDONDA(int casas, double valor)
{
    return w284::text::roundedToDecimals(valor, casas);
}

int ULTIMO_DIA_MES(int mes, int ano)
{
    // The month is checked first because QDate would answer 0 days for an invalid date instead of
    // failing. February 2024 gives 29.
    if (mes < 1 || mes > 12)
        throw ConversionError(QStringLiteral("Mês inválido: %1").arg(mes));
    return QDate(ano, mes, 1).daysInMonth();
}

QString VERSAO_EXE()
{
    QStringList partes = QCoreApplication::applicationVersion().split(u'.', Qt::SkipEmptyParts);
    while (partes.size() > 4)
        partes.removeLast();
    for (QString &p : partes)
        p = QString::number(p.toUInt());
    while (partes.size() < 4)
        partes << QStringLiteral("0");
    return partes.join(u'.');
}

// --- SQL conditions --------------------------------------------------------

QString FILTRO_LIKE_OU(const QString &campo, const QString &lista)
{
    // For CONTA and "31;32" the text holds (CONTA like '31%') OR (CONTA like '32%'). An empty list
    // gives like '%', which matches any non-null value. No parentheses enclose the whole, so a
    // caller that joins it with AND has to supply them.
    QStringList partes;
    for (const QString &item : divideLista(lista))
        partes << QStringLiteral(" (") + campo + QStringLiteral(" like '") +
                      literal(item.toUpper()) + QStringLiteral("%')");
    return partes.join(QStringLiteral(" OR ")).trimmed();
}

QString FILTRO_LIKE_UPPER(const QString &campo, const QString &lista)
{
    QStringList partes;
    const QStringList itens = divideLista(lista);
    // The first item must start the value, while later ones may stand anywhere in it: "ana;silva"
    // asks for like 'ANA%' AND like '%SILVA%'.
    for (int i = 0; i < itens.size(); ++i) {
        const QString item = (i == 0 ? QString() : QStringLiteral("%")) + literal(itens[i].toUpper()) +
                             QStringLiteral("%");
        partes << QStringLiteral(" (Upper(") + campo + QStringLiteral(") like '") + item +
                      QStringLiteral("')");
    }
    return partes.join(QStringLiteral(" AND "));
}

QString FILTRO_LIKE_LISTA(const QString &lista, const QString &campo)
{
    // Excluding several patterns needs AND, since with OR a value would pass by being unlike just
    // one of them. NOT is recognised only with a blank on both sides.
    const QString palavra = campo.toUpper().contains(QLatin1String(" NOT ")) ? QStringLiteral("AND")
                                                                           : QStringLiteral("OR");
    // Quotes are doubled before the separators are replaced; the other order would also double the
    // quotes added here. "31%;32%" with CONTA gives " and (CONTA like '31%' OR CONTA like'32%')".
    // The items get no "%" beyond their own.
    QString transformada = literal(lista);
    transformada.replace(u';', QStringLiteral("' ") + palavra + u' ' + campo + QStringLiteral(" like'"));
    return QStringLiteral(" and (") + campo + QStringLiteral(" like '") + transformada +
           QStringLiteral("')");
}

QString FILTRO_RECEITA(const QString &filtro)
{
    // For example "and (recdis.ano = 1)" is upper-cased, loses the AND and the parentheses,
    // becomes "R.ANO = 1" and returns as " AND (R.ANO = 1) ". In "(A) OR (B)" the first
    // parenthesis closes before the end, so both pairs stay.
    QString f = filtro.toUpper().trimmed();
    // A leading AND keyword (the fragment was written to follow a condition).
    if (f.startsWith(QLatin1String("AND")) && (f.size() == 3 || !identificador(f[3])))
        f = f.mid(3).trimmed();
    // One pair of parentheses that encloses the whole condition.
    if (f.startsWith(u'(') && fechaParentese(f, 0) == f.size() - 1)
        f = f.mid(1, f.size() - 2).trimmed();
    // The revenue table is aliased R in the queries that use the fragment.
    QString r;
    // The check on the left spares a longer name that merely ends in RECDIS. The step of 6 plus
    // the loop's own 1 passes the seven matched characters.
    for (qsizetype i = 0; i < f.size(); ++i) {
        if (f.mid(i, 7) == QLatin1String("RECDIS.") && (i == 0 || !identificador(f[i - 1]))) {
            r += QLatin1String("R.");
            i += 6;
        } else {
            r += f[i];
        }
    }
    r = r.trimmed();
    if (r.isEmpty())
        return QString();
    return QStringLiteral(" AND (") + r + QStringLiteral(") ");
}

// --- Folders and start-up ----------------------------------------------------

QString INCLUI_BARRA(const QString &pasta)
{
    if (pasta.isEmpty() || pasta.endsWith(u'\\') || pasta.endsWith(u'/'))
        return pasta;
    // A text with no separator at all, or with both kinds, gets the backslash: "C:" becomes "C:\".
    const bool soBarraNormal = pasta.contains(u'/') && !pasta.contains(u'\\');
    return pasta + (soBarraNormal ? u'/' : u'\\');
}

QString PASTA_TEMP()
{
    QString t = QDir::tempPath();
    if (!t.endsWith(u'/'))
        t += u'/';
    return t;
}

void DEFINE_CAMINHO_EXECUTAVEL(const QString &caminhoCompleto)
{
    QString c = caminhoCompleto;
    if (c.startsWith(QLatin1String("\\\\?\\")))
        c = c.mid(4);
    const QFileInfo fi(c);
    CaminhoExecutavel &e = caminho();
    e.completo = c;
    e.pasta = fi.absolutePath();
    if (!e.pasta.endsWith(u'/'))
        e.pasta += u'/';
    // Only the last extension is cut: "modulo.v2.exe" gives "modulo.v2".
    e.nomeBase = fi.completeBaseName();
    e.definido = true;
}

void INICIA_CAMINHOS_MODULO()
{
    QString exe;
    // applicationFilePath needs an application object; without one the path comes from the Linux
    // link to the running program.
    if (QCoreApplication::instance())
        exe = QCoreApplication::applicationFilePath();
    if (exe.isEmpty())
        exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    DEFINE_CAMINHO_EXECUTAVEL(exe);
}

QString NomeBaseExecutavel()
{
    if (!caminho().definido)
        INICIA_CAMINHOS_MODULO();
    return caminho().nomeBase;
}

QString PASTA_EXECUTAVEL()
{
    if (!caminho().definido)
        INICIA_CAMINHOS_MODULO();
    return caminho().pasta;
}
