#include "exports/siconfi/ArquivosDemoSiconfi.h"

#include "exports/siconfi/ListasSiconfi.h"
#include "platform/workbook/Workbook.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

#include <QDir>
#include <QFile>

#include <zip.h>

#include <stdexcept>

#include <map>

namespace siconfi {

namespace {

QString col(TSQLQuery &q, int i)
{
    const TField *f = q.Fields().at(size_t(i)).get();
    return f->IsNull() ? QString() : f->AsString().trimmed();
}

// The code with every group after the first `grupos` set to zeros ("1.1.1.2.02.00.00", 1 -> "1.0.0.0.00.00.00").
QString pai(const QString &codigo, int grupos)
{
    QStringList p = codigo.split(u'.');
    for (int i = grupos; i < p.size(); ++i)
        p[i].fill(u'0');
    return p.join(u'.');
}

} // namespace

QStringList EscreveListasDemo(TSQLConnection &c, const QString &pastaTD)
{
    QDir().mkpath(pastaTD);
    QStringList escritos;
    auto escreve = [&](AnexoLista anexo, const QString &sql, int niveisPai) {
        std::map<QString, ContaSiconfi> contas;
        rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) {
            const QString codigo = col(q, 0);
            if (codigo.isEmpty())
                return;
            contas[codigo] = {codigo, col(q, 1), col(q, 2).isEmpty() ? QStringLiteral("A") : col(q, 2)};
            for (int g = 1; g <= niveisPai; ++g) {
                const QString p = pai(codigo, g);
                if (p != codigo && !contas.count(p))
                    contas[p] = {p, QStringLiteral("GRUPO ") + p, QStringLiteral("S")};
            }
        });
        std::vector<ContaSiconfi> lista;
        for (auto &[k, v] : contas)
            lista.push_back(v);
        const QString arq = QDir(pastaTD).filePath(Definicao(anexo).arquivo);
        GravaLista(arq, lista);
        escritos << arq;
    };
    escreve(AnexoLista::AB, QStringLiteral("SELECT CONTA_SICONFI, TITCO, TIPO FROM CONPLA_TCE WHERE BALCO LIKE '1%' OR BALCO LIKE '2%'"), 2);
    escreve(AnexoLista::C, QStringLiteral("SELECT CONTA_SICONFI, NOMRE, TIPO FROM RECTAB WHERE CODRE NOT LIKE '9%'"), 1);
    escreve(AnexoLista::DF, QStringLiteral("SELECT CONTA_SICONFI, NOME, TIPO_CAT FROM TABCATEC"), 2);
    escreve(AnexoLista::EG, QStringLiteral("SELECT CONTA_SICONFI, NOMESUBFUNCAO, 'A' FROM TABFUNCAOSUBFUNCAO"), 0);
    escreve(AnexoLista::HI, QStringLiteral("SELECT CONTA_SICONFI, TITCO, TIPO FROM CONPLA_TCE WHERE BALCO LIKE '3%' OR BALCO LIKE '4%'"), 2);
    return escritos;
}

namespace {

QByteArray xmlTexto(const QString &t)
{
    QString s = t;
    s.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    s.replace(u'"', QStringLiteral("&quot;"));
    return s.toUtf8();
}

QByteArray folhaXml(const FolhaDemo &f)
{
    std::map<int, std::map<int, QByteArray>> celulas;  // row -> col -> <c> element
    auto texto = [&](int r, const QString &t) {
        celulas[r][1] = "<c r=\"A" + QByteArray::number(r) + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xmlTexto(t) +
                        "</t></is></c>";
    };
    if (!f.a3.isEmpty())
        texto(3, f.a3);
    if (!f.a10.isEmpty())
        texto(10, f.a10);
    for (int i = 0; i < f.colunaA.size(); ++i)
        texto(f.primeira + i, f.colunaA[i]);
    for (const auto &[ref, v] : f.numeros) {
        const auto c = w284::workbook::parseCellRef(ref);
        celulas[c->row][c->col] = "<c r=\"" + ref.toLatin1() + "\"><v>" + QByteArray::number(v, 'g', 15) + "</v></c>";
    }
    QByteArray x = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    const int ultima = celulas.empty() ? 1 : celulas.rbegin()->first;
    x += "<dimension ref=\"A1:F" + QByteArray::number(ultima) + "\"/><sheetData>";
    for (const auto &[r, cols] : celulas) {
        x += "<row r=\"" + QByteArray::number(r) + "\">";
        for (const auto &[c, el] : cols)
            x += el;
        x += "</row>";
    }
    x += "</sheetData>";
    if (f.protegida)
        x += "<sheetProtection sheet=\"1\" objects=\"1\" scenarios=\"1\"/>";
    x += "</worksheet>";
    return x;
}

} // namespace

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
        const QByteArray n = QByteArray::number(qulonglong(i + 1));
        tipos += "<Override PartName=\"/xl/worksheets/sheet" + n +
                 ".xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
        livro += "<sheet name=\"" + xmlTexto(folhas[i].nome) + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet" + n +
                ".xml\"/>";
        partes.emplace_back("xl/worksheets/sheet" + n + ".xml", folhaXml(folhas[i]));
    }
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
    zip_t *z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error(QStringLiteral("Não foi possível criar a planilha %1.").arg(arquivo).toStdString());
    std::vector<QByteArray> guarda;
    guarda.reserve(partes.size());
    for (const auto &[nome, dados] : partes) {
        guarda.push_back(dados);
        zip_source_t *src = zip_source_buffer(z, guarda.back().constData(), zip_uint64_t(guarda.back().size()), 0);
        if (!src || zip_file_add(z, nome.constData(), src, ZIP_FL_ENC_UTF_8) < 0) {
            if (src)
                zip_source_free(src);
            zip_discard(z);
            throw std::runtime_error(QStringLiteral("Não foi possível gravar a planilha %1.").arg(arquivo).toStdString());
        }
    }
    if (zip_close(z) != 0) {
        zip_discard(z);
        throw std::runtime_error(QStringLiteral("Não foi possível gravar a planilha %1.").arg(arquivo).toStdString());
    }
}

std::vector<FolhaDemo> FolhasDemo(TSQLConnection &c, int exercicio, bool modelo2014)
{
    auto nome = [&](const char *letras) {
        if (modelo2014)
            return QStringLiteral("DCA-Anexo I-") + QLatin1String(letras);
        return (exercicio >= 2015 ? QStringLiteral("DCA-") : QString()) + QStringLiteral("Anexo I-") + QLatin1String(letras);
    };
    auto linhas = [&](const QString &sql, const QString &separador) {
        std::map<QString, QString> m;
        rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) {
            const QString k = col(q, 0);
            if (!k.isEmpty() && !m.count(k))
                m[k] = col(q, 1);
        });
        QStringList out;
        for (const auto &[k, d] : m)
            out << k + separador + d;
        return out;
    };
    const QString balanco = QStringLiteral("SELECT CONTA_SICONFI, TITCO FROM CONPLA_TCE WHERE ");
    std::vector<FolhaDemo> f(7);
    f[0] = {nome("AB"), 21, linhas(balanco + QStringLiteral("BALCO LIKE '1%' OR BALCO LIKE '2%'"), QStringLiteral(" ")),
            QStringLiteral("Balanço Patrimonial"), QStringLiteral("DCA - Declaração de Contas Anuais - VERSÃO: v3"), {}, false};
    f[1] = {nome("C"), 21, linhas(QStringLiteral("SELECT CONTA_SICONFI, NOMRE FROM RECTAB WHERE CODRE NOT LIKE '9%'"), QStringLiteral(" ")),
            {}, {}, {}, false};
    f[2] = {nome("D"), 21, linhas(QStringLiteral("SELECT CONTA_SICONFI, NOME FROM TABCATEC"), QStringLiteral(" ")), {}, {}, {}, false};
    f[3] = {nome("E"), 20, linhas(QStringLiteral("SELECT CONTA_SICONFI, NOMESUBFUNCAO FROM TABFUNCAOSUBFUNCAO"), QStringLiteral(" - ")),
            {}, {}, {}, false};
    f[4] = {nome("F"), 21, f[2].colunaA, {}, {}, {}, false};
    f[5] = {nome("G"), 20, f[3].colunaA, {}, {}, {}, false};
    f[6] = {nome("HI"), 21, linhas(balanco + QStringLiteral("BALCO LIKE '3%' OR BALCO LIKE '4%'"), QStringLiteral(" ")), {}, {}, {}, false};
    if (modelo2014)
        f[0].a10 = QStringLiteral("DCA 2014 - Declaração de Contas Anuais - VERSÃO: v3");
    return f;
}

QString EscrevePlanilhaDemo(TSQLConnection &c, int exercicio, const QString &pasta)
{
    QDir().mkpath(pasta);
    const QString arq = QDir(pasta).filePath(QStringLiteral("SICONFI_DCA_%1.xlsx").arg(exercicio));
    EscrevePlanilha(arq, FolhasDemo(c, exercicio, exercicio == 2014));
    return arq;
}

QStringList EscreveArquivosDemoSiconfi(const QString &baseDados, int exercicio, const QString &pastaTD)
{
    TSQLConnection c(QStringLiteral("ConexaoDemo"));
    c.SetConnectionName(QStringLiteral("FBConnection"));
    c.SetDriverName(QStringLiteral("Firebird"));
    c.Params.SetValue(QStringLiteral("Database"), baseDados);
    c.Params.SetValue(QStringLiteral("User_Name"), QStringLiteral("SYSDBA"));
    c.LoginPrompt = false;
    QStringList out = EscreveListasDemo(c, pastaTD);
    out << EscrevePlanilhaDemo(c, exercicio, pastaTD);
    c.Close();
    return out;
}

} // namespace siconfi
