#include "exports/siconfi/ArquivosDemoSiconfi.h"

#include "exports/siconfi/ConsultaSiconfi.h"

#include "exports/siconfi/ListasSiconfi.h"
#include "exports/siconfi/PlanilhaSiconfi.h"
#include "platform/data/ClientDataSet.h"
#include "platform/workbook/Workbook.h"
#include "rreo/frame/ConsultaSql.h"
#include "sqlset/SQLConnection.h"
#include "sqlset/SQLDataSet.h"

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
            const QString codigo = TextoColuna(q, 0);
            if (codigo.isEmpty())
                return;
            contas[codigo] = {codigo, TextoColuna(q, 1), TextoColuna(q, 2).isEmpty() ? QStringLiteral("A") : TextoColuna(q, 2)};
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
    auto nome = [&](const char *letras) { return NomeFolha(QLatin1String(letras), modelo2014, exercicio); };
    auto linhas = [&](const QString &sql, const QString &separador) {
        std::map<QString, QString> m;
        rreo::PercorreConsulta(c, sql, static_cast<int *>(nullptr), [&](TSQLQuery &q) {
            const QString k = TextoColuna(q, 0);
            if (!k.isEmpty() && !m.count(k))
                m[k] = TextoColuna(q, 1);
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

namespace {

// A template: ORDEM and one column per page, `linhas` records; `celula(posicao, ordem)`
// gives a page's line (empty: no line on a static page).
void escreveModelo(const QString &arquivo, const QStringList &paginas, int linhas,
                   const std::function<QString(int, int)> &celula)
{
    TClientDataSet cds(QStringLiteral("cdsModelo"));
    cds.FieldDefs().Add(QStringLiteral("ORDEM"), ftInteger);
    for (const QString &p : paginas)
        cds.FieldDefs().Add(p, ftString, 250);
    cds.CreateDataSet();
    for (int o = 1; o <= linhas; ++o) {
        cds.Append();
        cds.FieldByName(QStringLiteral("ORDEM"))->SetAsInteger(o);
        for (int i = 0; i < paginas.size(); ++i) {
            const QString t = celula(i + 1, o);
            if (!t.isNull())
                cds.FieldByName(paginas[i])->SetAsString(t);
        }
        cds.Post();
    }
    cds.MergeChangeLog();
    cds.SaveToFile(arquivo);
}

// `raiz`: the way from the page's folder to the publication root, where the banners lie.
QString estatica(const QString &titulo, int ordem, const QString &raiz = QString())
{
    switch (ordem) {
    case 1: return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>%1</title></head>").arg(titulo);
    case 2: return QStringLiteral("<body><img src=\"%1BannerSTN.jpg\" alt=\"Publicações\">").arg(raiz);
    case 3: return QStringLiteral("<h1>%1</h1>").arg(titulo);
    case 4: return QStringLiteral("</body></html>");
    default: return QString();
    }
}

} // namespace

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
                      case 8: return QStringLiteral("<p>RGF</p>");
                      case 9: return QStringLiteral("</a></p>");
                      case 10: return QStringLiteral("<p>RREO</p>");
                      case 11: return QStringLiteral("</a></p>");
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
            QString n = prefixo + QStringLiteral("_ANX%1").arg(anexos[i], 2, 10, QLatin1Char('0'));
            if (nomes.contains(n))
                n += QStringLiteral("B");
            nomes << n;
        }
        escreveModelo(td.filePath(arquivo), nomes, 34, [=](int pos, int o) -> QString {
            if (pos == 1) {
                if (o == 1)
                    return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>%1 - Anexos</title></head><body>").arg(prefixo);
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
            if (pos <= 4)
                return estatica(QStringLiteral("%1 - parte %2").arg(prefixo).arg(pos), o, QStringLiteral("../"));
            const QString anexo = QStringLiteral("%1").arg(anexos[size_t(pos - 5)], 2, 10, QLatin1Char('0'));
            // Choosing a period opens what its option names.
            if (o == 1)
                return QStringLiteral("<html><head><meta charset=\"windows-1252\"><title>%1 Anexo %2</title></head><body>"
                                      "<select onchange=\"if (this.value) window.location.href = this.value;\">")
                    .arg(prefixo, anexo);
            if (o == 2)
                return QStringLiteral("<option value=\"\" selected>Escolha o período</option>");
            if (rgfMenu) {
                const char *periodos[] = {"1QUAD", "2QUAD", "3QUAD"};
                if (o >= 21 && o <= 23)
                    return QStringLiteral("<option value=\"STN_RGF_ANX%1_%2.PDF\">%3º Quadrimestre</option>")
                        .arg(anexo, QLatin1String(periodos[o - 21]))
                        .arg(o - 20);
                if (o == 31)
                    return QStringLiteral("<option value=\"STN_RGF_ANX%1_1SEM.PDF\">1º Semestre</option>").arg(anexo);
                if (o == 32)
                    return QStringLiteral("<option value=\"STN_RGF_ANX%1_7SEM.PDF\">2º Semestre</option>").arg(anexo);
            } else if (o >= 21 && o <= 26) {
                return QStringLiteral("<option value=\"STN_RREO_ANX%1%2.PDF\">%2º Bimestre</option>").arg(anexo).arg(o - 20);
            }
            if (o == 34)
                return QStringLiteral("</select><p><a href=\"%1_MENUP.htm\">Voltar</a></p></body></html>").arg(prefixo);
            return QString();
        });
        out << td.filePath(arquivo);
    };
    menu(rgf, QStringLiteral("RGF"), {1, 2, 3, 4, 5, 6, 7}, true);
    menu(rreo, QStringLiteral("RREO"), {1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 11, 12, 14}, false);

    // Small banners, one colour each.
    int cor = 0;
    for (const char *b : {"Banner440.JPG", "Banner441.JPG", "BannerSTN.jpg", "img_topo1.jpg", "Banner575.JPG", "Banner574.JPG",
                          "Banner462.JPG", "Banner407.JPG", "Banner637.JPG"}) {
        QImage img(120, 24, QImage::Format_RGB32);
        img.fill(QColor::fromHsv((cor++ * 40) % 360, 120, 200));
        const QString arq = td.filePath(QString::fromLatin1(b));
        if (img.save(arq, "JPG"))
            out << arq;
    }
    return out;
}

} // namespace siconfi
