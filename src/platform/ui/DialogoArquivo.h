#pragma once
// The program's file dialogs: Qt's own dialog (the same on every desktop)
// in Portuguese, with the files' dates and sizes written the Brazilian way
// ("17/12/2026 21:07", "1,5 kB") whatever the session's locale, starting
// in the folder and on the file name the caller offers.

#include <QString>

class QFileDialog;
class QWidget;

namespace w284::ui {

// The workbooks a user may choose for the program to fill: the open formats
// first, then the old one, which the fill refuses with its own message.
inline const QString kFiltroPlanilhasExcel = QStringLiteral("Planilhas Excel (*.xlsx *.xlsm *.xls)");

// `inicial` may be a folder or a file's path: a file's path opens its folder
// with its name filled in. Each returns the path chosen, empty when the user
// cancels; `filtroEscolhido` (optional) receives the filter in use.
QString arquivoParaAbrir(QWidget *parent, const QString &titulo, const QString &inicial, const QString &filtros,
                         QString *filtroEscolhido = nullptr);
QString arquivoParaSalvar(QWidget *parent, const QString &titulo, const QString &inicial, const QString &filtros,
                          QString *filtroEscolhido = nullptr);
QString pastaEscolhida(QWidget *parent, const QString &titulo, const QString &inicial);

// What the three do to their dialog before showing it (tests look at it).
void preparaDialogoArquivo(QFileDialog &dialogo, const QString &inicial);

} // namespace w284::ui
