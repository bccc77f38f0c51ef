/*
 * Builds demo input for the SICONFI export from a database: the account lists, the DCA workbook
 * and, apart from these, the page templates and banners of the publication site.
 * EscreveArquivosDemoSiconfi sets up the connection and passes it first to the lists, then to the
 * workbook. ContasDemo supplies the accounts of both, so their codes agree. FolhasDemo lays the
 * accounts out as sheets in memory, and EscrevePlanilha writes those as a zip package of XML
 * parts. EscreveModelosPaginasDemo needs no database, just a folder and a year.
 */
#include "exports/siconfi/ArquivosDemoSiconfi.h"

#include "exports/siconfi/ConsultaSiconfi.h"

#include "exports/siconfi/ListasSiconfi.h"
#include "exports/siconfi/PlanilhaSiconfi.h"
#include "platform/data/ClientDataSet.h"
#include "platform/workbook/Workbook.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"
#include "sqlset/demo/DemoSiconfi.h"

#include <QDir>
#include <QImage>
#include <QFile>

#include <zip.h>

#include <functional>
#include <stdexcept>

#include <map>

namespace siconfi {

namespace {

// The code with every group after the first `grupos` set to zeros ("1.1.1.2.02.00.00", 1 -> "1.0.0.0.00.00.00").
QString pai(const QString &codigo, int grupos)
{
    // Each group keeps its width when it is zeroed, so "02" becomes "00" and not "0". The result
    // can therefore be compared with the keys of the title tables as plain text. With `grupos` at
    // or above the number of groups the code comes back unchanged.
    QStringList p = codigo.split(u'.');
    for (int i = grupos; i < p.size(); ++i)
        p[i].fill(u'0');
    return p.join(u'.');
}

// The upper levels of the treasury's balance-sheet classification that the
// demo chart, which keeps only analytic accounts, has no title for.
const std::map<QString, QString> &nomesPcasp()
{
    // Built on the first call and shared from then on. The keys have five one-digit groups and two
    // of two digits, the exact form that pai() returns for these accounts; a key of another width
    // would never be found.
    static const std::map<QString, QString> m = {
        {QStringLiteral("1.0.0.0.0.00.00"), QStringLiteral("ATIVO")},
        {QStringLiteral("1.1.0.0.0.00.00"), QStringLiteral("ATIVO CIRCULANTE")},
        {QStringLiteral("1.1.1.0.0.00.00"), QStringLiteral("CAIXA E EQUIVALENTES DE CAIXA")},
        {QStringLiteral("1.1.3.0.0.00.00"), QStringLiteral("DEMAIS CRÉDITOS E VALORES A CURTO PRAZO")},
        {QStringLiteral("1.1.4.0.0.00.00"), QStringLiteral("INVESTIMENTOS E APLICAÇÕES TEMPORÁRIAS A CURTO PRAZO")},
        {QStringLiteral("1.2.0.0.0.00.00"), QStringLiteral("ATIVO NÃO CIRCULANTE")},
        {QStringLiteral("1.2.3.0.0.00.00"), QStringLiteral("IMOBILIZADO")},
        {QStringLiteral("2.0.0.0.0.00.00"), QStringLiteral("PASSIVO E PATRIMÔNIO LÍQUIDO")},
        {QStringLiteral("2.1.0.0.0.00.00"), QStringLiteral("PASSIVO CIRCULANTE")},
        {QStringLiteral("2.1.1.0.0.00.00"), QStringLiteral("OBRIGAÇÕES TRABALHISTAS, PREVIDENCIÁRIAS E ASSISTENCIAIS A PAGAR A CURTO PRAZO")},
        {QStringLiteral("2.1.3.0.0.00.00"), QStringLiteral("FORNECEDORES E CONTAS A PAGAR A CURTO PRAZO")},
        {QStringLiteral("2.1.8.0.0.00.00"), QStringLiteral("DEMAIS OBRIGAÇÕES A CURTO PRAZO")},
        {QStringLiteral("2.2.0.0.0.00.00"), QStringLiteral("PASSIVO NÃO CIRCULANTE")},
        {QStringLiteral("2.2.1.0.0.00.00"), QStringLiteral("OBRIGAÇÕES TRABALHISTAS, PREVIDENCIÁRIAS E ASSISTENCIAIS A PAGAR A LONGO PRAZO")},
        {QStringLiteral("2.2.2.0.0.00.00"), QStringLiteral("EMPRÉSTIMOS E FINANCIAMENTOS A LONGO PRAZO")},
        {QStringLiteral("2.2.7.0.0.00.00"), QStringLiteral("PROVISÕES A LONGO PRAZO")},
        {QStringLiteral("2.3.0.0.0.00.00"), QStringLiteral("PATRIMÔNIO LÍQUIDO")},
        {QStringLiteral("2.3.7.0.0.00.00"), QStringLiteral("RESULTADOS ACUMULADOS")},
        {QStringLiteral("3.0.0.0.0.00.00"), QStringLiteral("VARIAÇÃO PATRIMONIAL DIMINUTIVA")},
        {QStringLiteral("3.1.0.0.0.00.00"), QStringLiteral("PESSOAL E ENCARGOS")},
        {QStringLiteral("3.3.0.0.0.00.00"), QStringLiteral("USO DE BENS, SERVIÇOS E CONSUMO DE CAPITAL FIXO")},
        {QStringLiteral("4.0.0.0.0.00.00"), QStringLiteral("VARIAÇÃO PATRIMONIAL AUMENTATIVA")},
        {QStringLiteral("4.7.0.0.0.00.00"), QStringLiteral("TRANSFERÊNCIAS E DELEGAÇÕES RECEBIDAS")},
    };
    return m;
}

// The categories the revenue and expense sheets total.
const std::map<QString, QString> &nomesCategorias()
{
    // Revenue keys have seven groups and expense keys six, so both kinds fit in one map without
    // clashing. FolhasDemo tells them apart by that difference, counting the dots.
    static const std::map<QString, QString> m = {
        {QStringLiteral("1.0.0.0.00.00.00"), QStringLiteral("RECEITAS CORRENTES")},
        {QStringLiteral("2.0.0.0.00.00.00"), QStringLiteral("RECEITAS DE CAPITAL")},
        {QStringLiteral("7.0.0.0.00.00.00"), QStringLiteral("RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS")},
        {QStringLiteral("8.0.0.0.00.00.00"), QStringLiteral("RECEITAS DE CAPITAL INTRA-ORÇAMENTÁRIAS")},
        {QStringLiteral("3.0.00.00.00.00"), QStringLiteral("DESPESAS CORRENTES")},
        {QStringLiteral("4.0.00.00.00.00"), QStringLiteral("DESPESAS DE CAPITAL")},
    };
    return m;
}

} // namespace

// The map is keyed by the account code: a code that several rows share is kept once, with the
// title and type of the last row read, and iteration runs in code order. Each case that calls
// `relacionadas` fills `nomes` first, because the titles of the missing upper levels are looked up
// there.
std::map<QString, ContaSiconfi> ContasDemo(TSQLConnection &c, AnexoLista anexo)
{
    std::map<QString, ContaSiconfi> contas;
    std::map<QString, QString> nomes;  // an upper level's title where the database has one
    auto le = [&](const QString &sql, const std::function<void(TSQLQuery &)> &f) {
        rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), f);
    };
    // Each related account, its type as the entity keeps it, and every level above it.
    auto relacionadas = [&](const QString &sql) {
        le(sql, [&](TSQLQuery &q) {
            // Rows without a SICONFI code are accounts with no relationship; they are left out
            // here, so the queries need no filter of their own for them.
            const QString codigo = TextoColuna(q, 0);
            if (codigo.isEmpty())
                return;
            // An account with no type in the database counts as "A"; the upper levels made below
            // get "S".
            const QString tipo = TextoColuna(q, 2).isEmpty() ? QStringLiteral("A") : TextoColuna(q, 2);
            contas[codigo] = {codigo, TextoColuna(q, 1), tipo};
        });
        // The new levels are gathered apart and merged after the loop, so the walk covers the
        // related accounts alone. Added straight to `contas`, the levels would be visited as well.
        std::map<QString, ContaSiconfi> acima;
        for (const auto &[codigo, conta] : contas)
            for (int g = 1; g < int(codigo.count(u'.')) + 1; ++g) {
                // For "1.1.1.1.1.01.00", g runs from 1 to 6: 1 gives "1.0.0.0.0.00.00", 2 gives
                // "1.1.0.0.0.00.00", and 6 gives the code itself, which is skipped. A level that
                // the database already relates keeps its own title and type, and one shared by
                // several accounts is made once.
                const QString p = pai(codigo, g);
                if (p == codigo || contas.count(p) || acima.count(p))
                    continue;
                const auto n = nomes.find(p);
                // A level with no known title still gets a row, such as "GRUPO 1.1.2.0.0.00.00",
                // so the hierarchy has no gaps.
                acima[p] = {p, n != nomes.end() ? n->second : QStringLiteral("GRUPO ") + p, QStringLiteral("S")};
            }
        // merge moves the entries over without copying them. None stays behind, since the loop
        // took just codes that `contas` did not have.
        contas.merge(acima);
    };
    switch (anexo) {
    case AnexoLista::AB:
    case AnexoLista::HI: {
        nomes = nomesPcasp();
        // One chart of accounts serves both annexes, split by the first digit of BALCO: 1 and 2 go
        // to the balance sheet, 3 and 4 to the variations.
        const QString classes = anexo == AnexoLista::AB ? QStringLiteral("BALCO LIKE '1%' OR BALCO LIKE '2%'")
                                                        : QStringLiteral("BALCO LIKE '3%' OR BALCO LIKE '4%'");
        relacionadas(QStringLiteral("SELECT CONTA_SICONFI, TITCO, TIPO FROM CONPLA_TCE WHERE ") + classes);
        break;
    }
    case AnexoLista::C:
        nomes = nomesCategorias();
        le(QStringLiteral("SELECT CODRE, NOMRE FROM RECTAB WHERE CODRE NOT LIKE '9%' ORDER BY CODRE"), [&](TSQLQuery &q) {
            // emplace keeps what is already there, so the category titles win over those of
            // RECTAB. When several CODRE values convert to the same SICONFI code, the lowest one
            // gives the title, which is why the query is ordered.
            nomes.emplace(sqlset::demo::siconfiDeReceita(TextoColuna(q, 0)), TextoColuna(q, 1));
        });
        relacionadas(QStringLiteral("SELECT CONTA_SICONFI, NOMRE, TIPO FROM RECTAB WHERE CODRE NOT LIKE '9%'"));
        break;
    case AnexoLista::DF: {
        // Category, group, modality and element take the names of their tables.
        std::map<QString, QString> tabela[4];
        // The index matters: entry i describes group i of an expense code, so the order of the
        // tables must follow the order of the groups.
        const char *tabelas[4][2] = {{"TABCATEGORIA", "CATEGORIA"}, {"TABGRUPO", "GRUPO"}, {"TABMODALIDADE", "MODALIDADE"},
                                     {"TABELEMENTO", "ELEMENTO"}};
        for (int i = 0; i < 4; ++i)
            le(QStringLiteral("SELECT %1, NOME FROM %2").arg(QLatin1String(tabelas[i][1]), QLatin1String(tabelas[i][0])),
               [&](TSQLQuery &q) { tabela[i][TextoColuna(q, 0)] = TextoColuna(q, 1); });
        le(QStringLiteral("SELECT CONTA_SICONFI FROM TABCATEC WHERE CONTA_SICONFI IS NOT NULL"), [&](TSQLQuery &q) {
            // The code is read group by group to name its levels. "3.1.90.11.00.00" gives
            // "3.0.00.00.00.00" the name of category 3, "3.1.00.00.00.00" that of group 1,
            // "3.1.90.00.00.00" that of modality 90 and "3.1.90.11.00.00" that of element 11.
            // Shorter codes stop at their last group.
            const QStringList g = TextoColuna(q, 0).split(u'.');
            for (int i = 0; i < 4 && i < g.size(); ++i) {
                const auto n = tabela[i].find(g[i]);
                // A group value missing from its table leaves the level untitled here, and
                // `relacionadas` then falls back to its "GRUPO" text.
                if (n != tabela[i].end())
                    nomes[pai(TextoColuna(q, 0), i + 1)] = n->second;
            }
        });
        relacionadas(QStringLiteral("SELECT CONTA_SICONFI, NOME, TIPO_CAT FROM TABCATEC"));
        break;
    }
    case AnexoLista::EG:
        // No upper levels are made for this list and each entry is of type "A". FolhasDemo adds
        // the function rows itself, from FUNCAO and NOMEFUNCAO, because the sheets need them and
        // the list does not carry them.
        le(QStringLiteral("SELECT CONTA_SICONFI, NOMESUBFUNCAO FROM TABFUNCAOSUBFUNCAO WHERE CONTA_SICONFI IS NOT NULL"),
           [&](TSQLQuery &q) {
               const QString codigo = TextoColuna(q, 0);
               contas[codigo] = {codigo, TextoColuna(q, 1), QStringLiteral("A")};
           });
        break;
    }
    return contas;
}

// Writes one file for each entry of Definicoes(), in that order, and returns their paths. A
// definition without accounts still gets its file, with an empty list.
QStringList EscreveListasDemo(TSQLConnection &c, const QString &pastaTD)
{
    QDir().mkpath(pastaTD);
    QStringList escritos;
    for (const DefinicaoLista &d : Definicoes()) {
        std::vector<ContaSiconfi> lista;
        // The map's order carries over, so each list is sorted by account code as text.
        for (auto &[k, v] : ContasDemo(c, d.anexo))
            lista.push_back(v);
        const QString arq = QDir(pastaTD).filePath(d.arquivo);
        GravaLista(arq, lista);
        escritos << arq;
    }
    return escritos;
}

namespace {

QByteArray xmlTexto(const QString &t)
{
    QString s = t;
    // The ampersand has to go first. If it came after the others, "<" would turn into "&lt;" and
    // then into "&amp;lt;", and the cell would show the entity instead of the sign.
    s.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    // Quotes matter where the text becomes an attribute, as the sheet name does in the workbook
    // part.
    s.replace(u'"', QStringLiteral("&quot;"));
    return s.toUtf8();
}

// Cells are first collected by row and column and written out afterwards, because the sources come
// in no fixed order while the format wants ascending rows and, within a row, ascending columns. A
// later source replaces an earlier one in the same cell: the loose texts, then A3, A10 and the
// account column, and the numbers last.
QByteArray folhaXml(const FolhaDemo &f)
{
    std::map<int, std::map<int, QByteArray>> celulas;  // row -> col -> <c> element
    auto texto = [&](int r, const QString &t) {
        // Texts are stored inline in the cell, so the package needs no shared strings part. The
        // space attribute keeps leading and trailing blanks, which XML readers may otherwise drop.
        celulas[r][1] = "<c r=\"A" + QByteArray::number(r) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlTexto(t) +
                        "</t></is></c>";
    };
    for (const auto &[ref, t] : f.textos) {
        // The reference has to be a valid cell name such as "A10": its row and column decide the
        // place in the map, while the text of the reference itself goes into the cell element.
        const auto c = w284::workbook::parseCellRef(ref);
        celulas[c->row][c->col] = "<c r=\"" + ref.toLatin1() + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlTexto(t) +
                                  "</t></is></c>";
    }
    if (!f.a3.isEmpty())
        texto(3, f.a3);
    if (!f.a10.isEmpty())
        texto(10, f.a10);
    // Line i lands on row primeira + i: with a first row of 21, the first account is in A21 and
    // the sixth in A26.
    for (int i = 0; i < f.colunaA.size(); ++i)
        texto(f.primeira + i, f.colunaA[i]);
    for (const auto &[ref, v] : f.numeros) {
        const auto c = w284::workbook::parseCellRef(ref);
        // The conversion always writes a decimal point, whatever the system's locale, as the
        // format demands. Fifteen significant digits hide binary noise: 0.1 + 0.2 is written as
        // 0.3.
        celulas[c->row][c->col] = "<c r=\"" + ref.toLatin1() + "\"><v>" + QByteArray::number(v, 'g', 15) + "</v></c>";
    }
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The map is sorted, so its last key is the lowest used row. A sheet without cells is declared
    // as A1:F1. Column F covers the widest heading that FolhasDemo makes, one account column and
    // five amounts.
    const int ultima = celulas.empty() ? 1 : celulas.rbegin()->first;
    x += "<dimension ref=\"A1:F" + QByteArray::number(ultima) + "\"/><sheetData>";
    for (const auto &[r, cols] : celulas) {
        x += "<row r=\"" + QByteArray::number(r) + "\">";
        for (const auto &[c, el] : cols)
            x += el;
        x += "</row>";
    }
    x += "</sheetData>";
    // The schema fixes the order of the elements: the protection must follow the sheet data, or
    // spreadsheet programs may reject the part.
    if (f.protegida)
        x += "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>";
    x += "</worksheet>";
    return x;
}

} // namespace

// Assembles all parts in memory first and then zips them, so the target is touched only once the
// XML is complete. The order of `folhas` is the order of the tabs, and the first one is active on
// opening. Failures to create, fill or close the package are thrown as runtime_error with the path
// in the message.
void EscrevePlanilha(const QString &arquivo, const std::vector<FolhaDemo> &folhas)
{
    std::vector<std::pair<QByteArray, QByteArray>> partes;
    QByteArray tipos = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
                       "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    QByteArray livro = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                       "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets>";
    QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t i = 0; i < folhas.size(); ++i) {
        // One number ties the sheet together: part name, sheetId and relationship id all come from
        // i + 1, since sheetId must not be zero. The content type, the workbook entry and the
        // relationship have to agree on it, or the sheet cannot be found.
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        tipos += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        livro += "<sheet name=\"" + xmlTexto(folhas[i].nome) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
        partes.emplace_back("xl/worksheets/sheet" + n + ".xml", folhaXml(folhas[i]));
    }
    // The styles relationship has a letter in its id, so it cannot collide with the numbered ids
    // of the sheets, however many there are.
    rels += "<Relationship Id=\"rIdS\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
            "Target=\"styles.xml\"/></Relationships>";
    livro += "</sheets></workbook>";
    tipos += "</Types>";
    partes.emplace_back("[Content_Types].xml", tipos);
    partes.emplace_back("_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                       "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    partes.emplace_back("xl/workbook.xml", livro);
    partes.emplace_back("xl/_rels/workbook.xml.rels", rels);
    // The smallest usable style set: cells carry no style index and so take entry 0 of cellXfs.
    // The two fills are there because the format reserves the first two positions for "none" and
    // "gray125".
    partes.emplace_back("xl/styles.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                         "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                         "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
                                         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
                                         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
                                         "<borders count=\"1\"><border/></borders>"
                                         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
                                         "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
                                         "</styleSheet>");

    QFile::remove(arquivo);
    int err = 0;
    // ZIP_CREATE lets the file be new, and ZIP_TRUNCATE ignores the contents of one that is still
    // there, so no sheet of an earlier run survives.
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error(QStringLiteral("Não foi possível criar a planilha %1.").arg(arquivo).toStdString());
    // libzip does not read these buffers until zip_close, and the 0 passed with each one leaves
    // ownership here. The bytes must therefore stay alive and unchanged until the archive is
    // closed.
    std::vector<QByteArray> guarda;
    guarda.reserve(partes.size());
    for (const auto &[nome, dados] : partes) {
        guarda.push_back(dados);
        zip_source_t *src = zip_source_buffer(z, guarda.back().constData(), zip_uint64_t(guarda.back().size()), 0);
        // Once it is added, the source belongs to the archive. If adding fails it is still ours
        // and must be freed before the archive is discarded; discarding writes nothing to disk.
        if (!src || zip_file_add(z, nome.constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(z);
            throw std::runtime_error(QStringLiteral("Não foi possível gravar a planilha %1.").arg(arquivo).toStdString());
        }
    }
    // The real writing happens here, so a full disk or a locked file shows up at this point. A
    // failed close leaves the handle open, which is why it is discarded before the throw.
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a planilha %1.").arg(arquivo).toStdString());
    }
}

namespace {

// One sheet's column A from its first row: the accounts in code order, each
// category row where the treasury's workbook has it (the sheet's totals add
// those rows), the rows before it taken by accounts of the classification
// that the entity does not use, as the treasury's workbook lists its whole
// classification. `enchimento(classe, n)` names the n-th such account.
QStringList dispoe(const std::map<QString, ContaSiconfi> &contas, const QString &separador, int primeira,
                   const std::vector<std::pair<QString, int>> &categorias,
                   const std::function<QString(QChar, int)> &enchimento)
{
    // A category row is pushed down to its fixed row only when its code is among `contas`, so
    // callers must add the categories first. With accounts on rows 21 to 60 and a category due at
    // 212, the next free row is 61 and 151 filler lines go in. When the accounts have already
    // passed the fixed row nothing is filled and the category simply comes next. `enchimento` may
    // be empty as long as `categorias` is.
    QStringList linhas;
    std::map<QChar, int> enchidas;  // by class
    for (const auto &[codigo, conta] : contas) {
        for (const auto &[categoria, linha] : categorias)
            while (categoria == codigo && primeira + linhas.size() < linha) {
                // Fillers belong to the class that comes before the category, so the total of that
                // class takes them in and not the one that follows. Each class counts its own
                // fillers from 1, also across several gaps.
                const QChar classe = linhas.isEmpty() ? codigo.front() : linhas.last().front();
                linhas << enchimento(classe, ++enchidas[classe]) + QStringLiteral(" Demais contas (sem uso pela entidade)");
            }
        linhas << codigo + separador + conta.descricao;
    }
    return linhas;
}

// Rows 1 to the first one's column headings and total: what the treasury's sheets say above their accounts.
std::vector<std::pair<QString, QString>> cabecalho(const QString &titulo, const QString &anexo, const QString &modelo,
                                                   int primeira, const QStringList &colunas, const QString &total)
{
    std::vector<std::pair<QString, QString>> t = {
        {QStringLiteral("A1"), QStringLiteral("MINISTÉRIO DA FAZENDA")},
        {QStringLiteral("A2"), QStringLiteral("SECRETARIA DO TESOURO NACIONAL")},
        {QStringLiteral("A3"), titulo},
        {QStringLiteral("A4"), anexo},
        {QStringLiteral("A6"), QStringLiteral("SICONFI - Sistema de Informações Contábeis e Fiscais do Setor Público Brasileiro")},
        {QStringLiteral("A8"), QStringLiteral("Ente:")},
        {QStringLiteral("A10"), modelo},
        {QStringLiteral("A12"), QStringLiteral("Valores em R$ 1,00")},
    };
    // With a total the headings sit two rows above the accounts, otherwise one: a first row of 21
    // gives headings on 19 and the total on 20, or headings on 20 and no total.
    const int titulos = primeira - (total.isEmpty() ? 1 : 2);
    for (int i = 0; i < colunas.size(); ++i)
        t.emplace_back(w284::workbook::cellName(titulos, i + 1), colunas[i]);
    if (!total.isEmpty())
        t.emplace_back(QStringLiteral("A%1").arg(primeira - 1), total);
    return t;
}

} // namespace

// Returns the seven sheets in tab order: AB, C, D, E, F, G and HI. The row numbers here are fixed
// positions of the workbook model and differ between the 2014 model and the other one, so they
// must not be changed one by one.
std::vector<FolhaDemo> FolhasDemo(TSQLConnection &c, int exercicio, bool modelo2014)
{
    auto nome = [&](const char *letras) { return NomeFolha(QLatin1String(letras), modelo2014, exercicio); };
    const QString modelo = modelo2014 ? QStringLiteral("DCA 2014 - Declaração de Contas Anuais - VERSÃO: v3")
                                      : QStringLiteral("DCA - Declaração de Contas Anuais - VERSÃO: v3");
    // Before the PCASP the treasury's workbook was the QDCC model.
    const QString balanco = exercicio < 2014 ? QStringLiteral("Balanço Patrimonial (QDCC)") : QStringLiteral("Balanço Patrimonial");
    auto enchimento = [](const char *forma) {
        // The filler number is split into two groups of two digits, so it fits the mask up to
        // 9999. Number 151 of class 1 on the revenue sheet becomes "1.9.9.9.01.51.00", and of
        // class 3 on the expense sheet "3.9.99.99.01.51".
        return [forma](QChar classe, int n) {
            return QString(classe) + QString::fromLatin1(forma).arg(n / 100, 2, 10, QLatin1Char('0')).arg(n % 100, 2, 10, QLatin1Char('0'));
        };
    };
    const auto receita = enchimento(".9.9.9.%1.%2.00"), natureza = enchimento(".9.99.99.%1.%2"),
               conta = enchimento(".9.9.9.9.%1.%2");

    std::map<QString, ContaSiconfi> receitas = ContasDemo(c, AnexoLista::C);
    std::map<QString, ContaSiconfi> naturezas = ContasDemo(c, AnexoLista::DF);
    // Six dots mean revenue, five mean expense. Categories that the entity does not use are added
    // too, because dispoe needs them to reach their fixed rows; those already found keep their
    // data.
    for (const auto &[codigo, nomeCategoria] : nomesCategorias())
        (codigo.count(u'.') == 6 ? receitas : naturezas).emplace(codigo, ContaSiconfi{codigo, nomeCategoria, QStringLiteral("S")});
    std::map<QString, ContaSiconfi> funcoes = ContasDemo(c, AnexoLista::EG);
    // DISTINCT, because a function comes back once for each of its subfunctions. The function rows
    // get type "S" and are sorted among the subfunctions by code.
    rreo::PercorreConsulta(c, QStringLiteral("SELECT DISTINCT FUNCAO, NOMEFUNCAO FROM TABFUNCAOSUBFUNCAO WHERE CONTA_SICONFI IS NOT NULL"),
                           static_cast<int *>(nullptr), [&](TSQLQuery &q) {
                               funcoes.emplace(TextoColuna(q, 0), ContaSiconfi{TextoColuna(q, 0), TextoColuna(q, 1), QStringLiteral("S")});
                           });
    std::map<QString, ContaSiconfi> variacoes = ContasDemo(c, AnexoLista::HI);
    // Both classes must exist for dispoe to place them, even when no account of theirs is related.
    // Their titles come from the balance-sheet table, where both keys are present.
    for (const char *classe : {"3.0.0.0.0.00.00", "4.0.0.0.0.00.00"})
        variacoes.emplace(QLatin1String(classe), ContaSiconfi{QLatin1String(classe), nomesPcasp().at(QLatin1String(classe)), QStringLiteral("S")});

    const QStringList empenho = {QStringLiteral("Despesas Empenhadas"), QStringLiteral("Despesas Liquidadas"),
                                 QStringLiteral("Despesas Pagas"), QStringLiteral("Inscrição de Restos a Pagar Não Processados"),
                                 QStringLiteral("Inscrição de Restos a Pagar Processados")};
    const QStringList restos = {QStringLiteral("Restos a Pagar Não Processados Pagos"),
                                QStringLiteral("Restos a Pagar Não Processados Cancelados"),
                                QStringLiteral("Restos a Pagar Processados Pagos"), QStringLiteral("Restos a Pagar Processados Cancelados")};
    const std::vector<std::pair<QString, int>> categoriasD = {{QStringLiteral("3.0.00.00.00.00"), 21},
                                                              {QStringLiteral("4.0.00.00.00.00"), 168}};
    // Sheets D and F share this column, as E and G share the next one: the same accounts with
    // other amounts beside them. Class 3 has rows 21 to 167, so its accounts and fillers take 147
    // rows before category 4 at 168.
    const QStringList linhasD = dispoe(naturezas, QStringLiteral(" "), 21, categoriasD, natureza);
    // No row is fixed on the function sheets, so neither categories nor a filler function are
    // needed.
    const QStringList linhasE = dispoe(funcoes, QStringLiteral(" - "), 20, {}, {});

    std::vector<FolhaDemo> f(7);
    f[0].nome = nome("AB");
    f[0].colunaA = dispoe(ContasDemo(c, AnexoLista::AB), QStringLiteral(" "), 21, {}, {});
    f[0].textos = cabecalho(balanco, QStringLiteral("Anexo I-AB"), modelo, 21, {QStringLiteral("Contas"), QStringLiteral("Saldo em 31/12")}, {});
    // The balance sheet's financial and permanent balances, below the accounts.
    const int quadro = modelo2014 ? 684 : 667;
    const char *saldos[] = {"Ativo Financeiro", "Ativo Permanente", "Passivo Financeiro", "Passivo Permanente", "Saldo Patrimonial"};
    // The labels go to A684 to A688 in the 2014 model and to A667 to A671 in the other. They stay
    // there however few accounts there are; the column must end above them, because account lines
    // replace texts in the same cell.
    for (int i = 0; i < 5; ++i)
        f[0].textos.emplace_back(QStringLiteral("A%1").arg(quadro + i), QString::fromUtf8(saldos[i]));

    f[1].nome = nome("C");
    // Between the fixed rows there is room for 191 lines of class 1, 64 of class 2 and 26 of class
    // 7. Class 8 comes last, so nothing is filled after it.
    f[1].colunaA = dispoe(receitas, QStringLiteral(" "), 21,
                          {{QStringLiteral("1.0.0.0.00.00.00"), 21}, {QStringLiteral("2.0.0.0.00.00.00"), 212},
                           {QStringLiteral("7.0.0.0.00.00.00"), 276}, {QStringLiteral("8.0.0.0.00.00.00"), 302}},
                          receita);
    f[1].textos = cabecalho(QStringLiteral("Receitas Orçamentárias"), QStringLiteral("Anexo I-C"), modelo, 21,
                            {QStringLiteral("Receitas"), QStringLiteral("Receitas Brutas Realizadas"), QStringLiteral("Deduções - FUNDEB")},
                            QStringLiteral("Total Receitas"));

    f[2].nome = nome("D");
    f[2].colunaA = linhasD;
    f[2].textos = cabecalho(QStringLiteral("Despesas Orçamentárias por Natureza"), QStringLiteral("Anexo I-D"), modelo, 21,
                            QStringList{QStringLiteral("Despesas")} + empenho, QStringLiteral("Total Despesas"));
    f[3].nome = nome("E");
    // This has to equal the row given to dispoe and cabecalho: the accounts begin at A20, under
    // the total on 19 and the headings on 18.
    f[3].primeira = 20;
    f[3].colunaA = linhasE;
    f[3].textos = cabecalho(QStringLiteral("Despesas Orçamentárias por Função"), QStringLiteral("Anexo I-E"), modelo, 20,
                            QStringList{QStringLiteral("Despesas por Função")} + empenho, QStringLiteral("Total Despesas"));
    f[4].nome = nome("F");
    f[4].colunaA = linhasD;
    f[4].textos = cabecalho(QStringLiteral("Restos a Pagar Desembolsados e Cancelados por Natureza"), QStringLiteral("Anexo I-F"),
                            modelo, 21, QStringList{QStringLiteral("Despesas")} + restos, QStringLiteral("Total Restos a Pagar"));
    f[5].nome = nome("G");
    f[5].primeira = 20;
    f[5].colunaA = linhasE;
    f[5].textos = cabecalho(QStringLiteral("Restos a Pagar Desembolsados e Cancelados por Função"), QStringLiteral("Anexo I-G"),
                            modelo, 20, QStringList{QStringLiteral("Despesas por Função")} + restos,
                            QStringLiteral("Total Restos a Pagar"));

    f[6].nome = nome("HI");
    // The 2014 model gives class 3 four rows more, 411 against 407, and that moves the start of
    // class 4 from 428 to 432.
    f[6].colunaA = dispoe(variacoes, QStringLiteral(" "), 21,
                          {{QStringLiteral("3.0.0.0.0.00.00"), 21}, {QStringLiteral("4.0.0.0.0.00.00"), modelo2014 ? 432 : 428}}, conta);
    f[6].textos = cabecalho(QStringLiteral("Demonstrativo das Variações Patrimoniais e Resultado Patrimonial"), QStringLiteral("Anexo I-HI"),
                            modelo, 21, {QStringLiteral("Variações Patrimoniais"), QStringLiteral("Valor")}, {});
    // The result and the incorporations and disincorporations, below the accounts.
    const std::vector<std::pair<int, const char *>> resultado =
        modelo2014 ? std::vector<std::pair<int, const char *>>{{698, "Resultado Patrimonial do Período"},
                                                               {699, "Resultado Patrimonial apurado no Balanço Patrimonial"},
                                                               {700, "Diferença"},
                                                               {703, "Incorporação de Ativo"},
                                                               {704, "Desincorporação de Passivo"},
                                                               {705, "Incorporação de Passivo"},
                                                               {706, "Desincorporação de Ativo"}}
                   : std::vector<std::pair<int, const char *>>{{694, "Resultado Patrimonial do Período"},
                                                               {697, "Incorporação de Ativo"},
                                                               {698, "Desincorporação de Passivo"},
                                                               {699, "Incorporação de Passivo"},
                                                               {700, "Desincorporação de Ativo"}};
    // The texts hold accents in plain char literals, hence the conversion from UTF-8.
    for (const auto &[linha, texto] : resultado)
        f[6].textos.emplace_back(QStringLiteral("A%1").arg(linha), QString::fromUtf8(texto));
    // The sheet that opens first carries the model's marker.
    f[0].a10 = modelo;
    return f;
}

// Only exercise 2014 takes the 2014 layout; other years use the common one, and those before 2014
// also get the QDCC title on the balance sheet. An existing workbook of the same year is replaced.
QString EscrevePlanilhaDemo(TSQLConnection &c, int exercicio, const QString &pasta)
{
    QDir().mkpath(pasta);
    const QString arq = QDir(pasta).filePath(QStringLiteral("SICONFI_DCA_%1.xlsx").arg(exercicio));
    EscrevePlanilha(arq, FolhasDemo(c, exercicio, exercicio == 2014));
    return arq;
}

// Lists and workbook go to the same folder over one connection, which is closed before the paths
// are returned, the lists first and the workbook last.
QStringList EscreveArquivosDemoSiconfi(const QString &baseDados, int exercicio, const QString &pastaTD)
{
    TSQLConnection c(QStringLiteral("ConexaoDemo"));
    c.SetConnectionName(QStringLiteral("FBConnection"));
    c.SetDriverName(QStringLiteral("Firebird"));
    c.Params.SetValue(QStringLiteral("Database"), baseDados);
    c.Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    // The run is unattended, so the connection must not stop to ask for a login.
    c.LoginPrompt = false;
    QStringList out = EscreveListasDemo(c, pastaTD);
    out << EscrevePlanilhaDemo(c, exercicio, pastaTD);
    c.Close();
    return out;
}

namespace {

// A template: ORDEM and one column per page, `linhas` records; `celula(posicao, ordem)`
// gives a page's line (empty: no line on a static page).
void escreveModelo(const QString &arquivo, const QStringList &paginas, int linhas,
                   const std::function<QString(int, int)> &celula)
{
    // The columns must be defined before the dataset is created, and their names are the page
    // names, so these have to be unique. A template line can hold at most 250 characters.
    TClientDataSet cds(QStringLiteral("cdsModelo"));
    cds.FieldDefs().Add(QStringLiteral("ORDEM"), ftInteger);
    for (const QString &p : paginas)
        cds.FieldDefs().Add(p, ftString, 250);
    cds.CreateDataSet();
    for (int o = 1; o <= linhas; ++o) {
        cds.Append();
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(o);
        for (int i = 0; i < paginas.size(); ++i) {
            // Pages are numbered from 1 in the callback, as ORDEM is. A null string leaves the
            // field unset, while an empty string that is not null would be stored as a value;
            // callbacks return QString() for "no line".
            const QString t = celula(i + 1, o);
            if (!t.isNull())
                cds.FieldByName(paginas[i])->SetAsString(t);
        }
        cds.Post();
    }
    // Folds the appended records into the base data, so the saved file holds plain records and no
    // log of pending inserts.
    cds.MergeChangeLog();
    cds.SaveToFile(arquivo);
}

// `raiz`: the way from the page's folder to the publication root, where the banners lie.
QString estatica(const QString &titulo, int ordem, const QString &raiz = QString())
{
    // Four lines make a whole small page; a higher ORDEM gives null and leaves the field unset.
    switch (ordem) {
    case 1: return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>%1</title></head>").arg(titulo);
    case 2: return QStringLiteral("<body><img src=\"%1BannerSTN.jpg\" alt=\"Publicações\">").arg(raiz);
    case 3: return QStringLiteral("<h1>%1</h1>").arg(titulo);
    case 4: return QStringLiteral("</body></html>");
    default: return QString();
    }
}

} // namespace

// The year picks the file names of the index and the two menus; 2013 and 2014 differ in the index
// alone. For 2010 and for years after 2014 there is no template: the list comes back empty, and
// neither folder nor banners are made.
QStringList EscreveModelosPaginasDemo(const QString &pastaTD, int ano)
{
    QString indice, rgf, rreo;
    if (ano == 2013 || ano == 2014) {
        indice = ano == 2014 ? QStringLiteral("STN637_2014.XML") : QStringLiteral("STN637.XML");
        rgf = QStringLiteral("637RGF.XML");
        rreo = QStringLiteral("637RREO.XML");
    } else if (ano == 2012) {
        indice = QStringLiteral("STN407.XML");
        rgf = QStringLiteral("407RGF.XML");
        rreo = QStringLiteral("407RREO.XML");
    } else if (ano == 2011) {
        indice = QStringLiteral("STN462.XML");
        rgf = QStringLiteral("462RGF.XML");
        rreo = QStringLiteral("462RREO.XML");
    } else if (ano <= 2009) {
        indice = QStringLiteral("STN575.XML");
        rgf = QStringLiteral("574.XML");
        rreo = QStringLiteral("575.XML");
    } else {
        return {};
    }
    QDir().mkpath(pastaTD);
    const QDir td(pastaTD);
    QStringList out;
    // Index: three static pages, the index (ORDEM 22..29: the eight exercises up to this one) and the year page.
    escreveModelo(td.filePath(indice),
                  {QStringLiteral("STN_TOPO"), QStringLiteral("STN_MENU"), QStringLiteral("STN_RODAPE"), QStringLiteral("STN_INDEX"),
                   QStringLiteral("STN_ANO")},
                  32, [ano](int pos, int o) -> QString {
                      if (pos <= 3)
                          return estatica(QStringLiteral("Publicações - parte %1").arg(pos), o);
                      if (pos == 4) {
                          // For 2014, ORDEM 22 links to 2014 - 29 + 22 = 2007 and ORDEM 29 to 2014
                          // itself.
                          if (o >= 22 && o <= 29)
                              return QStringLiteral("<li><a href=\"STN_%1.htm\">Exercício %1</a></li>").arg(ano - 29 + o);
                          if (o == 1)
                              return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>Publicações da LRF</title></head>");
                          if (o == 2)
                              return QStringLiteral("<body><img src=\"BannerSTN.jpg\"><h1>Publicações da Lei de Responsabilidade Fiscal</h1><ul>");
                          if (o == 32)
                              return QStringLiteral("</ul></body></html>");
                          return QString();
                      }
                      switch (o) {
                      case 1: return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>Exercício</title></head><body>");
                      // ORDEM 8 and 10 become the links to the exercise's menus, which 9 and 11 close.
                      case 8: return QStringLiteral("<p>RGF</p>");
                      // The closing tag has no opening one in the template; it belongs to the link
                      // that takes the place of the line before.
                      case 9: return QStringLiteral(" - Relatório de Gestão Fiscal</a></p>");
                      case 10: return QStringLiteral("<p>RREO</p>");
                      case 11: return QStringLiteral(" - Relatório Resumido da Execução Orçamentária</a></p>");
                      case 12: return QStringLiteral("<p><a href=\"STN_INDEX.htm\">Início</a></p></body></html>");
                      default: return QString();
                      }
                  });
    out << td.filePath(indice);

    // Menus: four static pages (the first is the menu itself), then one page per annex with its period options.
    // `anexos`: the annex each page from position 5 on lists. The RGF annexes V and VI print one PDF without
    // a period, which the generator gives no page (positions 9 and 10): the menu links their PDFs.
    auto menu = [&](const QString &arquivo, const QString &prefixo, const std::vector<int> &anexos, bool rgfMenu) {
        QStringList nomes{prefixo + QStringLiteral("_MENUP"), prefixo + QStringLiteral("_TOPO"), prefixo + QStringLiteral("_ESTILO"),
                          prefixo + QStringLiteral("_RODAPE")};
        for (size_t i = 0; i < anexos.size(); ++i) {
            // Annexes are padded to two digits. One that is listed twice gets a "B" on its second
            // page, as in RREO_ANX03 and RREO_ANX03B, because the names become columns. A third
            // entry of the same annex would repeat the "B" name.
            QString n = prefixo + QStringLiteral("_ANX%1").arg(anexos[i], 2, 10, QLatin1Char('0'));
            if (nomes.contains(n))
                n += QStringLiteral("B");
            nomes << n;
        }
        escreveModelo(td.filePath(arquivo), nomes, 34, [=](int pos, int o) -> QString {
            if (pos == 1) {
                if (o == 1)
                    return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>%1 - Anexos</title></head><body>").arg(prefixo);
                // ORDEM 2 is the first annex: it takes anexos[0] and nomes[4], the first name
                // after the four static pages. The 17 RREO entries end at ORDEM 18, well before
                // the closing line at 34.
                if (o >= 2 && o <= 1 + int(anexos.size())) {
                    const int anexo = anexos[size_t(o - 2)];
                    if (rgfMenu && (anexo == 5 || anexo == 6))
                        return QStringLiteral("<p><a href=\"STN_RGF_ANX%1.PDF\">%2 (PDF)</a></p>")
                            .arg(anexo, 2, 10, QLatin1Char('0'))
                            .arg(nomes[o + 2]);
                    return QStringLiteral("<p><a href=\"%1.htm\">%1</a></p>").arg(nomes[o + 2]);
                }
                if (o == 34)
                    return QStringLiteral("<p><a href=\"../STN_INDEX.htm\">Início</a></p></body></html>");
                return QString();
            }
            // The menu pages lie one folder below the publication root, so the banner is reached
            // through "../".
            if (pos <= 4)
                return estatica(QStringLiteral("%1 - parte %2").arg(prefixo).arg(pos), o, QStringLiteral("../"));
            // Position 5 is the first annex. The number is taken from `anexos` and not from the
            // page name, so a "B" page offers the same PDFs as its twin.
            const QString anexo = QStringLiteral("%1").arg(anexos[size_t(pos - 5)], 2, 10, QLatin1Char('0'));
            // Choosing a period opens what its option names; back on the page the list shows no period again.
            if (o == 1)
                return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>%1 Anexo %2</title></head><body>"
                                      "<select autocomplete=\"off\" onchange=\"if (this.value) window.location.href = this.value;\">")
                    .arg(prefixo, anexo);
            // The empty value makes the onchange test fail, so choosing this entry opens nothing.
            if (o == 2)
                return QStringLiteral("<option value=\"\" selected>Escolha o período</option>");
            if (rgfMenu) {
                const char *periodos[] = {"1QUAD", "2QUAD", "3QUAD"};
                // The record number picks both parts: ORDEM 21 gives 1QUAD and "1º", ORDEM 23
                // gives 3QUAD and "3º". The semester options have their own records, 31 and 32.
                if (o >= 21 && o <= 23)
                    return QStringLiteral("<option value=\"STN_RGF_ANX%1_%2.PDF\">%3º Quadrimestre</option>")
                        .arg(anexo, QLatin1String(periodos[o - 21]))
                        .arg(o - 20);
                if (o == 31)
                    return QStringLiteral("<option value=\"STN_RGF_ANX%1_1SEM.PDF\">1º Semestre</option>").arg(anexo);
                if (o == 32)
                    return QStringLiteral("<option value=\"STN_RGF_ANX%1_7SEM.PDF\">2º Semestre</option>").arg(anexo);
            } else if (o >= 21 && o <= 26) {
                // ORDEM 21 to 26 are the six two-month periods, and the period follows the annex
                // without a separator: annex 3 with ORDEM 21 links to STN_RREO_ANX031.PDF.
                return QStringLiteral("<option value=\"STN_RREO_ANX%1%2.PDF\">%2º Bimestre</option>").arg(anexo).arg(o - 20);
            }
            if (o == 34)
                return QStringLiteral("</select><p><a href=\"%1_MENUP.htm\">Voltar</a></p></body></html>").arg(prefixo);
            return QString();
        });
        out << td.filePath(arquivo);
    };
    menu(rgf, QStringLiteral("RGF"), {1, 2, 3, 4, 5, 6, 7}, true);
    // The order of the numbers fixes the page positions from 5 on; the repeated ones, 3, 6, 9 and
    // 11, produce the "B" pages.
    menu(rreo, QStringLiteral("RREO"), {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 11, 12, 14}, false);

    // Small banners, one colour each.
    int cor = 0;
    for (const char *b : {"Banner440.JPG", "Banner441.JPG", "BannerSTN.jpg", "img_topo1.jpg", "Banner575.JPG", "Banner574.JPG",
                          "Banner462.JPG", "Banner407.JPG", "Banner637.JPG"}) {
        QImage img(120, 24, QImage::Format_RGB32);
        // Steps of 40 degrees give the nine images hues from 0 to 320 without a repeat.
        img.fill(QColor::fromHsv((cor++ * 40) % 360, 120, 200));
        const QString arq = td.filePath(QString::fromLatin1(b));
        // A banner that cannot be saved is left out of the returned paths and does not stop the
        // rest.
        if (img.save(arq, "JPG"))
            out << arq;
    }
    return out;
}

} // namespace siconfi
