#pragma once
// The court's layout files of the transparency document ("ID_ANX1_RGF_2013.XML",
// ...): data packets of three nested levels, anexo (numero, tipo, descricao,
// grupo) > grupo (numero, descricao, linha) > linha (numero, descricao,
// coluna), read in file order. They live in the table-definitions folder
// (folder code "TD") and are found there without regard to case.

#include <QList>
#include <QString>

#include <stdexcept>

namespace tcems {

// A failure of the export that ends the run, with its Portuguese message.
class ErroMS : public std::runtime_error {
public:
    explicit ErroMS(const QString &mensagem) : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem) {}
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

struct LinhaLayout {
    QString numero, descricao;
};
struct GrupoLayout {
    QString numero, descricao;
    QList<LinhaLayout> linhas;
};
struct AnexoLayout {
    QString numero, tipo, descricao;
    QList<GrupoLayout> grupos;
};

struct LayoutMS {
    QString arquivo; // the file read
    QList<AnexoLayout> anexos;
};

// The file of that name in the folder, its letter case ignored; empty when
// there is none.
QString ProcuraArquivoSemCaixa(const QString &pasta, const QString &nome);

// Reads the layout `nome` ("\ID_ANX1_RGF_2013.XML": a leading "\" or "/" is
// dropped) from `pastaTD`. Throws ErroMS naming the file when it is missing
// or is not a layout.
LayoutMS CarregaLayoutMS(const QString &pastaTD, const QString &nome);

// The layout as a data packet (how the demo layouts are written).
QByteArray LayoutComoPacote(const LayoutMS &layout);

} // namespace tcems
