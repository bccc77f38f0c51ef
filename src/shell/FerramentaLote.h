#pragma once
// The start of the batch tools that print headless (w284-anexo,
// w284-exporta): an offscreen GUI application (the report engine writes
// PDFs through the GUI module, no window is ever opened), the module's
// version for the reports' footer, the module's folders; then the tool's
// own work with its arguments. Nothing escapes: an error ends the tool
// with 1 and its message on the error output.

#include <QString>
#include <QStringList>

#include <functional>

class QTextStream;

using CorpoFerramentaLote = std::function<int(QStringList argumentos, QTextStream &saida, QTextStream &erros)>;

// `argc` and `argv` are main's (the application keeps them); `nome` names
// the tool in its messages, `versao` is the module's version.
int EXECUTA_FERRAMENTA_LOTE(int &argc, char **argv, const QString &nome, const QString &versao,
                            const CorpoFerramentaLote &corpo);
