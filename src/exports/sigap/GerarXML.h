#pragma once
// The SIGAP XML file writer: one element per row of an output dataset, one
// child element per field, ISO-8859-1, CR LF after every line. A file is
// written whole under a temporary name and renamed at the end, so a failure
// never leaves a half-written file under its final name.

#include <QString>

#include <stdexcept>

class TClientDataSet;

namespace sigap {

struct ContextoSigap;

// What became of one file of a run.
struct ResultadoArquivo {
    QString nome;     // "RREOProjecaoAtuarial.xml"
    QString caminho;  // full path (also when it failed)
    bool gerado = false;
    bool dispensado = false; // nothing to write for this run (no table yet), not a failure
    QString erro;     // the message the user was shown, when it failed
    bool falhou() const { return !gerado && !dispensado; }
};

// A file that cannot be written from what the store holds (a missing or
// damaged copy); the run names it among the failed files.
class ErroArquivoSigap : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the file for the dataset, from its first row in its current
// order (the dataset is left open, on its last row).
QByteArray ConteudoXml(const QString &XMLName, TClientDataSet &CDS);

// Text of an element: ISO-8859-1 characters kept; "&", "<", ">" as entities;
// each character the file cannot carry (outside ISO-8859-1, or a control
// character XML does not allow) becomes one substitute: "-" for dashes, the
// plain quote for typographic quotes, else "?".
QString TextoElemento(const QString &texto);

// Writes CDS as PastaSIGAP + XMLName + ".xml" and closes CDS. On failure the
// user is told (as the court's files always told it: "Arquivo será
// ignorado!") and the result carries the message; an earlier file of that
// name is gone (CRIAR_ARQ removed it).
ResultadoArquivo GerarXML(const ContextoSigap &ctx, const QString &XMLName, TClientDataSet &CDS);

// Removes an earlier file of that name from the run's folder (the name is
// compared without regard to case, "RREOResultadoNominal.XML" and ".xml"
// being the same file for the court).
void CRIAR_ARQ(const ContextoSigap &ctx, const QString &arq);

} // namespace sigap
