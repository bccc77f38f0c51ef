#pragma once
// A SIGAP run over a memory store and a private output folder, for the tests
// of the file writers: the run's choices, the copies a test stores and the
// bytes of what was written.
#include "exports/sigap/EscritorSigap.h"
#include "platform/data/ClientDataSet.h"
#include "rreo/frame/StoredTables.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

struct CenarioSigap {
    QTemporaryDir dir;
    rreo::TMemoryStoredTables tabelas;
    sigap::ContextoSigap ctx;

    CenarioSigap(sigap::TipoReferencia tipo, int indice, const QString &exercicio, sigap::Layout layout,
                 const QString &codEntidade)
    {
        ctx.layout = layout;
        ctx.CodEntidade = codEntidade;
        ctx.Exercicio = exercicio;
        ctx.periodo = sigap::Periodo{tipo, indice};
        ctx.PastaSIGAP = dir.path() + QLatin1Char('/');
        ctx.DataReferencia = sigap::DataReferencia(exercicio, ctx.periodo);
        ctx.tabelas = &tabelas;
    }

    // Stores a table of these columns and rows under the key.
    void guarda(const QString &chave, const QList<sigap::DefCampo> &campos, const QList<QVariantList> &linhas)
    {
        TClientDataSet t;
        for (const sigap::DefCampo &c : campos)
            t.FieldDefs().Add(c.nome, c.tipo, c.tamanho);
        t.CreateDataSet();
        for (const QVariantList &l : linhas) {
            t.Append();
            for (int i = 0; i < l.size(); ++i)
                t.Fields().at(i)->SetValue(l.at(i));
            t.Post();
        }
        tabelas.save(chave, t);
    }

    // The same with the columns written "NAME:f" (float), "NAME:i" (integer),
    // else text.
    void guardaColunas(const QString &chave, const QStringList &colunas, const QList<QVariantList> &linhas)
    {
        QList<sigap::DefCampo> campos;
        for (const QString &c : colunas) {
            const QString tipo = c.section(QLatin1Char(':'), 1, 1);
            campos.append({c.section(QLatin1Char(':'), 0, 0),
                           tipo == QLatin1String("f")   ? ftFloat
                           : tipo == QLatin1String("i") ? ftInteger
                                                        : ftString,
                           tipo.isEmpty() ? 255 : 0});
        }
        guarda(chave, campos, linhas);
    }

    QByteArray bytes(const QString &nome) const
    {
        QFile f(dir.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace testsupport
