#pragma once
// The court's "LRF Transparência" document: the element tree the annex
// writers fill (lrf > anexo > grupo > linha), its text form and the file.
//
// The text form is fixed byte for byte, because the court's validator reads
// it: the declaration line, two blanks of indent per level below the root,
// one element per line (an element with text keeps start tag, text and end
// tag on one line), "&", "<" and ">" escaped, the root self-closed when it has
// no annex. SALVA_ARQUIVO writes the lines in ISO-8859-1 ("?" for what it
// cannot hold), each ended by CR LF, under a temporary name that is renamed
// over the target at the end, so a failed run never spoils the previous file.

#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tcems {

// An element: a name, and either text or child elements.
class NoXml {
public:
    explicit NoXml(QString nome, QString texto = QString()) : m_nome(std::move(nome)), m_texto(std::move(texto)) {}

    const QString &nome() const { return m_nome; }
    const QString &texto() const { return m_texto; }
    const std::vector<std::unique_ptr<NoXml>> &filhos() const { return m_filhos; }

    // Appends a child element as the last child and returns it.
    NoXml &acrescenta(const QString &nome, const QString &texto = QString());

private:
    QString m_nome, m_texto;
    std::vector<std::unique_ptr<NoXml>> m_filhos;
};

// The root `lrf` with its schema location; the writers append `anexo`
// elements to raiz().
class DocumentoLrf {
public:
    explicit DocumentoLrf(QString schemaLocation) : m_raiz(QStringLiteral("lrf")), m_schema(std::move(schemaLocation)) {}

    NoXml &raiz() { return m_raiz; }
    const NoXml &raiz() const { return m_raiz; }

    // The document as the DOM gives its text, split into lines: the bare
    // declaration `<?xml version="1.0"?>` first, then the root.
    QStringList linhas() const;

private:
    NoXml m_raiz;
    QString m_schema;
};

// The namespace of the root's schema-location attribute.
inline const QString kNamespaceXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// The three file names by period kind: "BIM", "QUA", anything else.
QString NomeArquivoLrf(const QString &tipoPER);

// Writes `xml` to `arquivo`: with `tipoXml` "ISO" the bare declaration becomes
// `<?xml version="1.0" encoding="ISO-8859-1" standalone="yes"?>`; every
// ` xmlns=""` is removed; ISO-8859-1, CR LF after every line. Throws
// std::runtime_error with a Portuguese message naming the file when it
// cannot be written; the previous file is then left as it was.
void SALVA_ARQUIVO(const QStringList &xml, const QString &arquivo, const QString &tipoXml);

} // namespace tcems
