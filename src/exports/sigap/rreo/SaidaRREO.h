#pragma once
// The output dataset of an RREO annex file: the frame's common elements, the
// file's value elements (each row starts with all of them at "0.00"), and the
// few operations every RREO writer repeats.

#include "exports/sigap/EscritorSigap.h"
#include "platform/data/ClientDataSet.h"

namespace sigap {

class SaidaRREO {
public:
    // `valores` are the value elements' names without the prefix.
    // `extras` come between the common elements and the values; value
    // elements take `prefixoValores` when the file gives them their own.
    SaidaRREO(ContextoSigap &ctx, const QString &nomeDataset, const QString &prefixo, const QStringList &valores,
              const QList<DefCampo> &extras = {}, const QString &prefixoValores = {});

    // Appends a row with the common elements, this code and description and
    // every value at "0.00"; the row stays open until `grava`.
    void nova(const QString &conta, const QString &descricao);
    // A stored amount into a value element (cut to cents).
    void valor(const QString &elemento, const QVariant &armazenado);
    // An amount the writer computed itself (rounded to cents).
    void calculado(const QString &elemento, double valor);
    // Text already formatted.
    void texto(const QString &elemento, const QString &texto);
    void grava();
    // A heading row: code, description, all values "0.00".
    void cabecalho(const QString &conta, const QString &descricao);
    // Whether a row has exactly this code (untrimmed, case-sensitive).
    bool temConta(const QString &conta);

    // A column of the current source line.
    using Leitor = std::function<QVariant(const char *coluna)>;
    // Each line of the stored copy `chave`, in `ordem`, whose code is
    // selected: a row with that code and the `descricao` column, which
    // `preenche` fills and which is then posted. The progress moves per line.
    void linhasSelecionadas(const QString &chave, TClientDataSet &fonte, const QString &ordem, const char *descricao,
                            const std::function<void(const Leitor &)> &preenche);

    // Orders the rows by account code and writes the file.
    ResultadoArquivo gera(const QString &xml);

    TClientDataSet &dataset() { return m_saida; }

private:
    ContextoSigap &m_ctx;
    QString m_prefixo;
    QString m_prefixoValores;
    QStringList m_valores;
    TClientDataSet m_saida;
};

// Texts of the writers' tables: codes and element names are ASCII, the
// court's descriptions UTF-8 in the source.
inline QString L(const char *s) { return QString::fromLatin1(s); }
inline QString U(const char *s) { return QString::fromUtf8(s); }

struct LinhaFixa {
    const char *conta;
    const char *descricao; // UTF-8
};

// A deduction the court wants with the opposite sign: a stored 1500 is
// written "-1500.00", zero or empty "-0.00"; a stored negative amount is
// negated like any other ("1500.00"), never "--1500.00".
QString RetInvertido(const QVariant &valor);

// A stored revenue percentage of 999 or more means "no base to compare
// with": the court gets zero.
QVariant PercentualLimitado(const QVariant &percentual);

// Key of a copy of the run's bimester: "BIM3" + suffix.
QString ChaveBimestre(const ContextoSigap &ctx, const char *sufixo);

} // namespace sigap
