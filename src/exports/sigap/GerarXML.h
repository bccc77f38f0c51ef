#pragma once
// The SIGAP XML file writer: one element per row of an output dataset, one
// child element per field, ISO-8859-1, CR LF after every line. A file is
// written whole under a temporary name and renamed at the end, so a failure
// never leaves a half-written file under its final name; within a generation
// run every file waits for the others, and the run renames them together
// only when all of them were written.

#include <QString>

#include <stdexcept>

class TClientDataSet;

namespace sigap {

struct ContextoSigap;

// What became of one file of a run.
struct ResultadoArquivo {
    QString nome;     // "RREOProjecaoAtuarial.xml"
    QString caminho;  // full path (also when it failed)
    bool gerado = false;     // in place under its name
    bool dispensado = false; // nothing to write for this run (no table yet), not a failure
    bool retido = false;     // made whole, but kept back because another file of the run failed: the previous one stays
    QString erro;     // the message the user was shown, when it failed
    bool falhou() const { return !gerado && !dispensado && !retido; }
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

// Makes CDS into the file PastaSIGAP + XMLName + ".xml" and closes CDS: into
// the run's set of files when the context has one (the run puts it in place
// with the others), else written and renamed at once. On failure the user is
// told (as the court's files always told it: "Arquivo será ignorado!"), the
// result carries the message and an earlier file of that name stays.
ResultadoArquivo GerarXML(const ContextoSigap &ctx, const QString &XMLName, TClientDataSet &CDS);

// Called by each writer as it starts its file: lets the window repaint. The
// earlier file of that name is no longer removed here: it stays until the
// new one takes its place.
void CRIAR_ARQ(const ContextoSigap &ctx, const QString &arq);

// Once a file is in place: removes the files of its folder whose name differs
// from its own only in case ("RREOResultadoNominal.XML" beside ".xml"), the
// same file for the court.
void RemoveOutrasGrafias(const QString &caminho);

} // namespace sigap
