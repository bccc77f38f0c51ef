/*
 * Turns an output dataset into the bytes of a SIGAP XML file and hands them on. GerarXML opens the
 * dataset if needed, lets ConteudoXml build the text row by row, with TextoElemento making each
 * value fit for the file, and closes the dataset. The bytes then go into the context's file set,
 * to be put in place later with the rest of the run, or straight to disk when there is no set.
 * Failures come back in the ResultadoArquivo instead of as exceptions.
 */
#include "exports/sigap/GerarXML.h"

#include "exports/sigap/ContextoSigap.h"
#include "platform/data/ClientDataSet.h"
#include "platform/io/AtomicFile.h"
#include "platform/text/Codecs.h"
#include "platform/ui/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace sigap {

// Works one UTF-16 unit at a time: "A&B – C" with a long dash becomes "A&amp;B - C", and a euro
// sign becomes "?".
QString TextoElemento(const QString &texto)
{
    QString r;
    r.reserve(texto.size() + 8);
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'&': r += QLatin1String("&amp;"); continue;
        case u'<': r += QLatin1String("&lt;"); continue;
        case u'>': r += QLatin1String("&gt;"); continue;
        default: break;
        }
        // Tab, line feed and carriage return are the only control characters kept; 0x7F to 0x9F
        // fall through to "?".
        const bool permitido = u == 0x09 || u == 0x0A || u == 0x0D || (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF);
        if (permitido) {
            r += c;
        } else if (u == 0x2013 || u == 0x2014 || u == 0x2012 || u == 0x2212) {
            r += QLatin1Char('-');
        } else if (u == 0x2018 || u == 0x2019 || u == 0x201A || u == 0x2032) {
            r += QLatin1Char('\'');
        } else if (u == 0x201C || u == 0x201D || u == 0x201E || u == 0x2033) {
            r += QLatin1Char('"');
        } else if (c.isLowSurrogate()) {
            // the pair's high half already gave its substitute
        } else {
            // The high half of a surrogate pair ends here and the low half adds nothing, so one
            // character outside the basic plane gives a single "?".
            r += QLatin1Char('?');
        }
    }
    return r;
}

namespace {

QString textoCampo(const TField &f)
{
    // A null field still gets its element, with nothing inside it.
    if (f.IsNull())
        return QString();
    switch (f.DataType()) {
    case ftDate:
    case ftDateTime:
    case ftTimeStamp:
        // Date and time fields are written as the date alone; the time of day is dropped.
        return f.AsDate().toString(QStringLiteral("yyyy-MM-dd"));
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftAutoInc:
        return QString::number(f.AsLargeInt());
    default:
        return f.AsString();
    }
}

QString pastaDe(const ContextoSigap &ctx)
{
    QString p = ctx.PastaSIGAP;
    // An empty folder stays empty: adding a slash would turn a relative file name into one at the
    // root.
    if (!p.isEmpty() && !p.endsWith(QLatin1Char('/')) && !p.endsWith(QLatin1Char('\\')))
        p += QLatin1Char('/');
    return p;
}

// The developer's copy of the dataset; a failure there is only a warning.
void copiaDesenvolvedor(const ContextoSigap &ctx, const QString &XMLName, TClientDataSet &CDS)
{
    if (ctx.pastaDesenvolvedor.isEmpty())
        return;
    const QString destino = QDir(ctx.pastaDesenvolvedor).filePath(XMLName + QStringLiteral(".xml"));
    try {
        QDir().mkpath(ctx.pastaDesenvolvedor);
        CDS.SaveToFile(destino);
    } catch (const std::exception &e) {
        w284::ui::aviso(QStringLiteral("Não foi possível gravar a cópia de desenvolvimento %1.\rErro: %2")
                            .arg(QDir::toNativeSeparators(destino), QString::fromUtf8(e.what())));
    }
}

} // namespace

QByteArray ConteudoXml(const QString &XMLName, TClientDataSet &CDS)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t;
    t += QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") + crlf;
    t += QLatin1Char('<') + XMLName + QLatin1Char('>') + crlf;
    // Each row sits in an element named after the file: XMLName "RREOProjecaoAtuarial" gives rows
    // of "ElemRREOProjecaoAtuarial". A dataset without rows gives just the root element.
    const QString elem = QStringLiteral("Elem") + XMLName;
    CDS.First();
    while (!CDS.Eof()) {
        t += QLatin1Char('<') + elem + QLatin1Char('>') + crlf;
        for (const auto &f : CDS.Fields()) {
            // The display label, when set, is the tag the file shows in place of the field name.
            // Labels and XMLName are written without escaping, so they must be valid XML names.
            const QString rotulo = f->DisplayLabel.isEmpty() ? f->FieldName() : f->DisplayLabel;
            t += QLatin1Char('<') + rotulo + QLatin1Char('>') + TextoElemento(textoCampo(*f)) + QStringLiteral("</") +
                 rotulo + QLatin1Char('>') + crlf;
        }
        t += QStringLiteral("</") + elem + QLatin1Char('>') + crlf;
        CDS.Next();
    }
    t += QStringLiteral("</") + XMLName + QLatin1Char('>') + crlf;
    // The conversion has to agree with the ISO-8859-1 declared in the first line of the file.
    return w284::text::toLatin1(t);
}

ResultadoArquivo GerarXML(const ContextoSigap &ctx, const QString &XMLName, TClientDataSet &CDS)
{
    ResultadoArquivo r;
    r.nome = XMLName + QStringLiteral(".xml");
    r.caminho = pastaDe(ctx) + r.nome;
    copiaDesenvolvedor(ctx, XMLName, CDS);
    QByteArray bytes;
    try {
        if (!CDS.Active())
            CDS.Open();
        bytes = ConteudoXml(XMLName, CDS);
    } catch (const std::exception &e) {
        // The dataset is closed on failure as well, so the caller gets it back closed either way.
        CDS.Close();
        r.erro = QStringLiteral("Ocorreu um erro ao acessar dados para a geração do arquivo %1!\rErro: %2\rArquivo será ignorado!")
                     .arg(XMLName, QString::fromUtf8(e.what()));
        w284::ui::message(w284::ui::MessageKind::Personalizada, r.erro);
        return r;
    }
    CDS.Close();
    if (ctx.arquivos) {
        ctx.arquivos->add(r.caminho, bytes);
        // Within a run this means only that the content was made. GeraArquivosSigap changes it to
        // retido or to a failure if the files do not reach their place.
        r.gerado = true;
        return r;
    }
    try {
        w284::io::writeTextFileAtomically(r.caminho, bytes);
        r.gerado = true;
        // Only after the new file has its name; if the write throws, other spellings of the name
        // are left alone.
        RemoveOutrasGrafias(r.caminho);
    } catch (const std::exception &e) {
        r.erro = QStringLiteral("Ocorreu um erro ao gerar o arquivo XML para %1!\rErro: %2\rArquivo será ignorado!")
                     .arg(XMLName, QString::fromUtf8(e.what()));
        w284::ui::message(w284::ui::MessageKind::Personalizada, r.erro);
    }
    return r;
}

void CRIAR_ARQ(const ContextoSigap &, const QString &)
{
    // Pending window events are handled inside this call, in the middle of the run. Both
    // parameters are ignored, and without an application object nothing happens.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void RemoveOutrasGrafias(const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    const QDir pasta = arquivo.absoluteDir();
    const QString nome = arquivo.fileName();
    // The exact comparison spares the file itself; the second one, blind to case, picks out its
    // other spellings.
    for (const QString &n : pasta.entryList(QDir::Files))
        if (n != nome && n.compare(nome, Qt::CaseInsensitive) == 0)
            QFile::remove(pasta.filePath(n));
}

} // namespace sigap
