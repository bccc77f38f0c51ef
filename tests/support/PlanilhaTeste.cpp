/*
 * Builds a minimal workbook package from XML strings and reads zip parts and cells back.
 * criaPlanilhaTeste gathers the parts in memory and then writes them through libzip; the sheets,
 * styles, shared strings and relationships refer to one another by index or id, so they have to
 * change together. leCelula gets its sheet through leParteZip and parses it with pugixml.
 * partesZip works apart from these, on bytes already in memory, and reduces an archive to a form
 * that can be compared.
 */
#include "PlanilhaTeste.h"

#include <QFile>

#include <pugixml.hpp>
#include <zip.h>

#include <stdexcept>

namespace testsupport {

namespace {

const char *const kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char *const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// The sheet number goes into the formula, so sheets can be told apart: sheet 3 has A2*3 in B2. In
// A1, t="s" makes the 0 an index into the shared strings, and s="1" picks the second cell format
// of the styles part.
std::string folha(int n)
{
    return std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet xmlns=")") + kNs +
           R"("><dimension ref="A1:B2"/><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetData>)"
           R"(<row r="1"><c r="A1" s="1" t="s"><v>0</v></c></row>)"
           R"(<row r="2"><c r="B2"><f>A2*)" + std::to_string(n) + R"(</f><v>0</v></c></row>)"
           R"(</sheetData></worksheet>)";
}

}  // namespace

void criaPlanilhaTeste(const QString &caminho, int folhas)
{
    std::string tipos = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                        R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
                        R"(<Default Extension="xml" ContentType="application/xml"/>)"
                        R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
                        R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
                        R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)";
    std::string livro = std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><workbook xmlns=")") + kNs +
                        R"(" xmlns:r=")" + kRelNs + R"("><sheets>)";
    std::string rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                       R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)";
    // Owns the text of each part until the archive is closed; libzip is given pointers into these
    // strings, not copies.
    std::vector<std::pair<std::string, std::string>> partes;
    // Each sheet needs four matching entries: a content type, a sheet element, a relationship and
    // the part itself. For i = 2, rId2 in the workbook leads to worksheets/sheet2.xml, the name
    // under which leCelula looks for it.
    for (int i = 1; i <= folhas; ++i) {
        const std::string n = std::to_string(i);
        tipos += R"(<Override PartName="/xl/worksheets/sheet)" + n +
                 R"(.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)";
        livro += R"(<sheet name="Folha)" + n + R"(" sheetId=")" + n + R"(" r:id="rId)" + n + R"("/>)";
        rels += R"(<Relationship Id="rId)" + n +
                R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet)" + n +
                R"(.xml"/>)";
        partes.emplace_back("xl/worksheets/sheet" + n + ".xml", folha(i));
    }
    tipos += "</Types>";
    livro += "</sheets><calcPr calcId=\"191029\"/></workbook>";
    // The ids rS and rT cannot clash with the numbered rId1, rId2 and so on, whatever the number
    // of sheets.
    rels += R"(<Relationship Id="rS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)"
            R"(<Relationship Id="rT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)"
            "</Relationships>";
    partes.emplace_back("[Content_Types].xml", tipos);
    partes.emplace_back("_rels/.rels",
                        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                        R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
                        R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>)"
                        R"(</Relationships>)");
    partes.emplace_back("xl/workbook.xml", livro);
    partes.emplace_back("xl/_rels/workbook.xml.rels", rels);
    // The second entry of cellXfs uses fontId 1, the bold font; inserting a format before it would
    // change what s="1" in the sheets means.
    partes.emplace_back("xl/styles.xml",
                        std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><styleSheet xmlns=")") + kNs +
                            R"("><fonts count="2"><font><sz val="11"/><name val="Calibri"/></font><font><b/><sz val="11"/><name val="Calibri"/></font></fonts>)"
                            R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
                            R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
                            R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
                            R"(<cellXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
                            R"(<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/></cellXfs></styleSheet>)");
    partes.emplace_back("xl/sharedStrings.xml",
                        std::string(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><sst xmlns=")") + kNs +
                            R"(" count="1" uniqueCount="1"><si><t>Demonstrativo</t></si></sst>)");

    int err = 0;
    // With the truncate flag, an archive already at this path is replaced rather than added to.
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z)
        throw std::runtime_error("zip_open");
    for (const auto &[nome, dados] : partes) {
        // The last argument, 0, leaves the buffer's ownership with the caller. libzip reads it
        // only in zip_close, so the strings must neither move nor change before then.
        zip_source_t *s = zip_source_buffer(z, dados.data(), dados.size(), 0);
        if (!s || zip_file_add(z, nome.c_str(), s, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("zip_file_add");
    }
    // The archive is written here, not when parts are added, so an output file that cannot be
    // written shows up as a failure of this call.
    if (zip_close(z) != 0)
        throw std::runtime_error("zip_close");
}

std::string leParteZip(const QString &caminho, const std::string &parte)
{
    int err = 0;
    zip_t *z = zip_open(QFile::encodeName(caminho).constData(), ZIP_RDONLY, &err);
    // An archive that cannot be opened gives the same empty result as a missing part.
    if (!z)
        return {};
    std::string dados;
    zip_stat_t st;
    if (zip_stat(z, parte.c_str(), 0, &st) == 0) {
        // st.size is the uncompressed length, so the whole part fits in one read.
        dados.resize(st.size);
        zip_file_t *f = zip_fopen(z, parte.c_str(), 0);
        zip_fread(f, dados.data(), st.size);
        zip_fclose(f);
    }
    zip_discard(z);
    return dados;
}

QByteArray partesZip(const QByteArray &arquivo)
{
    const QByteArray invalido = QByteArrayLiteral("<não é um zip inteiro>") + arquivo;
    zip_error_t erro;
    zip_error_init(&erro);
    // The archive is read in place from the caller's bytes, which have to stay alive until
    // zip_discard below.
    zip_source_t *fonte = zip_source_buffer_create(arquivo.constData(), zip_uint64_t(arquivo.size()), 0, &erro);
    // ZIP_CHECKCONS adds stricter consistency checks on opening, so a damaged archive is more
    // likely to be refused here than read in part.
    zip_t *z = fonte ? zip_open_from_source(fonte, ZIP_RDONLY | ZIP_CHECKCONS, &erro) : nullptr;
    zip_error_fini(&erro);
    if (!z) {
        // A successful open takes over the source; after a failed one it still belongs to this
        // function and must be freed here.
        if (fonte)
            zip_source_free(fonte);
        return invalido;
    }
    QByteArray r;
    bool inteiro = true;
    // Stops at the first entry that cannot be read in full; what was gathered up to then is
    // dropped in favour of the marked input.
    for (zip_int64_t i = 0, n = zip_get_num_entries(z, 0); i < n && inteiro; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        zip_file_t *f = zip_stat_index(z, zip_uint64_t(i), 0, &st) == 0 ? zip_fopen_index(z, zip_uint64_t(i), 0) : nullptr;
        QByteArray dados(qsizetype(f ? st.size : 0), '\0');
        // A short read or an error (-1) differs from the expected size and fails the whole
        // archive. An empty part passes, since 0 bytes are expected and read.
        inteiro = f && zip_fread(f, dados.data(), st.size) == zip_int64_t(st.size);
        if (f)
            zip_fclose(f);
        // Writing the length before the contents keeps the boundaries clear: a part named a
        // holding xyz gives a, a zero byte, 3, a zero byte, xyz. Order counts, so the same parts
        // stored in another order compare as different.
        r += QByteArray(st.name ? st.name : "") + '\0' + QByteArray::number(dados.size()) + '\0' + dados;
    }
    zip_discard(z); // frees the source too
    return inteiro ? r : invalido;
}

CelulaLida leCelula(const QString &caminho, int folha, const std::string &celula)
{
    CelulaLida out;
    pugi::xml_document doc;
    // The number selects the part's file name, not the sheet's position or title in the workbook.
    const std::string xml = leParteZip(caminho, "xl/worksheets/sheet" + std::to_string(folha) + ".xml");
    // A missing part arrives as empty text, which pugixml rejects for want of a root element, so
    // the result keeps existe false.
    if (!doc.load_string(xml.c_str()))
        return out;
    // Searches depth first and compares the literal element name, so a cell written with a
    // namespace prefix would not be found.
    pugi::xml_node c = doc.document_element().find_node([&](pugi::xml_node n) {
        return std::string(n.name()) == "c" && n.attribute("r").value() == celula;
    });
    if (!c)
        return out;
    out.existe = true;
    out.tipo = c.attribute("t").value();
    out.estilo = c.attribute("s").value();
    out.formula = c.child_value("f");
    // A shared string yields its index, not its text: A1 of a freshly made workbook reads as 0
    // with tipo s, not as Demonstrativo. Only inline strings give their text here.
    out.valor = out.tipo == "inlineStr" ? c.child("is").child_value("t") : c.child_value("v");
    return out;
}

}  // namespace testsupport
