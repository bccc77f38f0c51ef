/*
 * Turns a tree of elements into indented XML lines, then joins such lines into one text and stores
 * it. Writers fill the tree under raiz(); linhas() prints the root itself, because only the root
 * carries attributes, and hands each of its children to the recursive escreve. SALVA_ARQUIVO never
 * sees the tree: it edits and encodes finished lines, so elements added after linhas() was called
 * do not reach the file.
 */
#include "exports/tcems/DocumentoLrf.h"

#include "platform/io/AtomicFile.h"
#include "platform/text/Codecs.h"

namespace tcems {

NoXml &NoXml::acrescenta(const QString &nome, const QString &texto)
{
    // Children are held by pointer, so growth of the vector moves pointers only, and a reference
    // returned earlier stays valid while siblings are added.
    m_filhos.push_back(std::make_unique<NoXml>(nome, texto));
    return *m_filhos.back();
}

namespace {

QString escapa(const QString &texto, bool atributo)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&': r += QLatin1String("&amp;"); break;
        case u'<': r += QLatin1String("&lt;"); break;
        case u'>': r += QLatin1String("&gt;"); break;
        case u'"':
            // A double quote would end an attribute value, so it is escaped there; in element text
            // it passes unchanged.
            if (atributo) {
                r += QLatin1String("&quot;");
                break;
            }
            r += c;
            break;
        default: r += c;
        }
    }
    return r;
}

void escreve(const NoXml &no, int nivel, QStringList &linhas)
{
    const QString recuo(nivel * 2, QLatin1Char(' '));
    // Text is looked at only when there are no children, so a node must hold one or the other.
    if (no.filhos().empty()) {
        if (no.texto().isEmpty())
            linhas << recuo + QLatin1Char('<') + no.nome() + QLatin1String("/>");
        else
            linhas << recuo + QLatin1Char('<') + no.nome() + QLatin1Char('>') + escapa(no.texto(), false) +
                          QLatin1String("</") + no.nome() + QLatin1Char('>');
        return;
    }
    linhas << recuo + QLatin1Char('<') + no.nome() + QLatin1Char('>');
    for (const auto &f : no.filhos())
        escreve(*f, nivel + 1, linhas);
    linhas << recuo + QLatin1String("</") + no.nome() + QLatin1Char('>');
}

} // namespace

QStringList DocumentoLrf::linhas() const
{
    QStringList r;
    r << QStringLiteral("<?xml version=\"1.0\"?>");
    const QString abre = QStringLiteral("<lrf xmlns:xsi=\"") + kNamespaceXsi + QStringLiteral("\" xsi:schemaLocation=\"") +
                         escapa(m_schema, true) + QLatin1Char('"');
    if (m_raiz.filhos().empty()) {
        r << abre + QLatin1String("/>");
        return r;
    }
    r << abre + QLatin1Char('>');
    for (const auto &f : m_raiz.filhos())
        escreve(*f, 1, r);
    r << QStringLiteral("</lrf>");
    return r;
}

QString NomeArquivoLrf(const QString &tipoPER)
{
    if (tipoPER == QLatin1String("BIM"))
        return QStringLiteral("LRF_TRANSPARENCIA_BIM.XML");
    if (tipoPER == QLatin1String("QUA"))
        return QStringLiteral("LRF_TRANSPARENCIA_QUAD.XML");
    return QStringLiteral("LRF_TRANSPARENCIA_SEMESTRAL.XML");
}

void SALVA_ARQUIVO(const QStringList &xml, const QString &arquivo, const QString &tipoXml)
{
    static const QString declaracao = QStringLiteral("<?xml version=\"1.0\"?>");
    static const QString declaracaoIso =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>");
    QString texto;
    for (QString linha : xml) {
        if (tipoXml == QLatin1String("ISO"))
            linha.replace(declaracao, declaracaoIso);
        // The match includes the leading blank and the empty quotes, so the root's xmlns:xsi
        // attribute is not touched.
        linha.remove(QStringLiteral(" xmlns=\"\""));
        texto += linha;
        texto += QLatin1String("\r\n");
    }
    try {
        w284::io::writeTextFileAtomically(arquivo, w284::text::toLatin1(texto));
    } catch (const w284::io::FileWriteError &e) {
        throw std::runtime_error(e.what());
    }
}

} // namespace tcems
