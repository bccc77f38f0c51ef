/*
 * Reads a layout file into the LayoutMS tree and writes such a tree back as a data packet. Reading
 * finds the file without regard to case, parses it, and walks the nested rows by field name, so
 * the order of the fields in the file does not matter. Writing goes by position, so each row's
 * values must follow the order in which the fields are defined. Failures to find, open or parse
 * the file are raised as ErroMS with its path in the message.
 */
#include "exports/tcems/LayoutMS.h"

#include "platform/data/DataPacket.h"
#include "platform/data/DataSet.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tcems {

namespace {

// Removes every leading separator, not just one. Otherwise QDir::filePath could take "/X.XML" as
// an absolute path and leave the folder out.
QString semBarra(const QString &nome)
{
    QString n = nome;
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return n;
}

// Position of a field by name, ignoring case, or -1. The same position indexes the values of a
// row, which is how texto and the nested reads use it.
int indice(const QList<TFieldDef> &campos, const char *nome)
{
    for (int i = 0; i < campos.size(); ++i) {
        if (campos.at(i).Name.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The text of a field of a row, by name; empty when the level lacks it.
QString texto(const QList<TFieldDef> &campos, const PacketRow &linha, const char *nome)
{
    const int i = indice(campos, nome);
    if (i < 0 || i >= linha.values.size() || linha.values.at(i).isNull())
        return QString();
    return linha.values.at(i).toString();
}


} // namespace

QString ProcuraArquivoSemCaixa(const QString &pasta, const QString &nome)
{
    // The isFile test also turns down a folder with the requested name, so callers have only the
    // empty result to check.
    const QString caminho = w284::ini::resolveCaseInsensitive(QDir(pasta).filePath(semBarra(nome)));
    return QFileInfo(caminho).isFile() ? caminho : QString();
}

LayoutMS CarregaLayoutMS(const QString &pastaTD, const QString &nome)
{
    LayoutMS layout;
    const QString caminho = ProcuraArquivoSemCaixa(pastaTD, nome);
    // The path as requested, kept for the message, because `caminho` is empty when nothing was
    // found.
    const QString mostrado = QDir(pastaTD).filePath(semBarra(nome));
    if (caminho.isEmpty())
        throw ErroMS(QStringLiteral("Arquivo de layout não encontrado: %1").arg(QDir::toNativeSeparators(mostrado)));
    layout.arquivo = caminho;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroMS(QStringLiteral("Não foi possível ler o arquivo de layout %1: %2")
                         .arg(QDir::toNativeSeparators(caminho), f.errorString()));
    DataPacket pacote;
    try {
        pacote = DataPacket::fromXml(f.readAll());
    } catch (const std::exception &e) {
        throw ErroMS(QStringLiteral("Arquivo de layout inválido %1: %2")
                         .arg(QDir::toNativeSeparators(caminho), QString::fromUtf8(e.what())));
    }
    // Only numero and grupo are demanded at the top level. A missing tipo or descricao just reads
    // as empty text.
    const int grupo = indice(pacote.fields, "grupo");
    if (grupo < 0 || indice(pacote.fields, "numero") < 0)
        throw ErroMS(QStringLiteral("Arquivo de layout inválido %1: faltam os campos numero e grupo.")
                         .arg(QDir::toNativeSeparators(caminho)));
    const QList<TFieldDef> &camposGrupo = pacote.fields.at(grupo).ChildDefs;
    // May be -1: a layout whose groups define no linha field is still accepted, and its groups end
    // up with empty line lists.
    const int linha = indice(camposGrupo, "linha");
    for (const PacketRow &ra : pacote.rows) {
        AnexoLayout a;
        a.numero = texto(pacote.fields, ra, "numero");
        a.tipo = texto(pacote.fields, ra, "tipo");
        a.descricao = texto(pacote.fields, ra, "descricao");
        // QList::value gives an empty QVariant when the row is shorter than the field list, where
        // at() would be out of range.
        for (const PacketRow &rg : DataPacket::nestedRows(ra.values.value(grupo))) {
            GrupoLayout g;
            g.numero = texto(camposGrupo, rg, "numero");
            g.descricao = texto(camposGrupo, rg, "descricao");
            if (linha >= 0) {
                const QList<TFieldDef> &camposLinha = camposGrupo.at(linha).ChildDefs;
                for (const PacketRow &rl : DataPacket::nestedRows(rg.values.value(linha)))
                    g.linhas.append({texto(camposLinha, rl, "numero"), texto(camposLinha, rl, "descricao")});
            }
            a.grupos.append(g);
        }
        layout.anexos.append(a);
    }
    return layout;
}

// The definitions are built from the innermost level outwards, since each level is assigned to the
// ChildDefs of the one above it. The field names are those CarregaLayoutMS looks up.
QByteArray LayoutComoPacote(const LayoutMS &layout)
{
    DataPacket p;
    TFieldDefs linha;
    linha.Add(QStringLiteral("numero"), ftString, 10);
    linha.Add(QStringLiteral("descricao"), ftString, 255);
    linha.Add(QStringLiteral("coluna"), ftString, 10);
    TFieldDefs grupo;
    grupo.Add(QStringLiteral("numero"), ftString, 10);
    grupo.Add(QStringLiteral("descricao"), ftString, 255);
    grupo.Add(QStringLiteral("linha"), ftDataSet).ChildDefs = linha;
    p.fields.Add(QStringLiteral("numero"), ftString, 10);
    p.fields.Add(QStringLiteral("tipo"), ftString, 10);
    p.fields.Add(QStringLiteral("descricao"), ftString, 255);
    p.fields.Add(QStringLiteral("grupo"), ftDataSet).ChildDefs = grupo;
    for (const AnexoLayout &a : layout.anexos) {
        PacketRows grupos;
        for (const GrupoLayout &g : a.grupos) {
            PacketRows linhas;
            // The third value stands for coluna, which LinhaLayout does not hold, so it is written
            // as null; without it the row would have fewer values than fields.
            for (const LinhaLayout &l : g.linhas)
                linhas.append(PacketRow{{l.numero, l.descricao, QVariant()}});
            grupos.append(PacketRow{{g.numero, g.descricao, DataPacket::nestedValue(linhas)}});
        }
        p.rows.append(PacketRow{{a.numero, a.tipo, a.descricao, DataPacket::nestedValue(grupos)}});
    }
    return p.toXml();
}

} // namespace tcems
