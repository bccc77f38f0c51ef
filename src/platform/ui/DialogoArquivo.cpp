/*
 * Runs Qt's file dialog for opening a file, saving one or picking a folder, and returns the chosen
 * path or an empty string. Open and save share arquivoEscolhido and differ just in the accept
 * mode; the folder picker builds its own dialog. All three pass through preparaDialogoArquivo,
 * which sets the language, the starting place and the proxy that rewrites the size and date
 * columns, and end in escolhido, which runs the dialog and reads the result.
 */
#include "platform/ui/DialogoArquivo.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLocale>

namespace w284::ui {

namespace {

// The dialog's list with its size and date columns in Brazilian form: the
// file system model writes them in the session's locale.
class ColunasBrasileiras : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // In QFileSystemModel column 1 is the size and column 3 the modification date; other columns
    // and roles go through unchanged.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole && (index.column() == 1 || index.column() == 3)) {
            if (const auto *fs = qobject_cast<const QFileSystemModel *>(sourceModel())) {
                const QModelIndex origem = mapToSource(index);
                const QLocale br(QLocale::Portuguese, QLocale::Brazil);
                if (index.column() == 3)
                    return br.toString(fs->lastModified(origem), QLocale::ShortFormat);
                // A folder has no size to format, so its cell falls through to the source model's
                // own text. A file of 1536 bytes gives "1,5 kB": one decimal, in units of 1024.
                if (!fs->isDir(origem))
                    return br.formattedDataSize(fs->size(origem), 1, QLocale::DataSizeTraditionalFormat);
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

// The filter is written back after acceptance alone, so a cancelled dialog leaves the caller's
// string as it was.
QString escolhido(QFileDialog &d, QString *filtroEscolhido)
{
    if (d.exec() != QDialog::Accepted)
        return QString();
    if (filtroEscolhido)
        *filtroEscolhido = d.selectedNameFilter();
    return d.selectedFiles().value(0);
}

QString arquivoEscolhido(QWidget *parent, const QString &titulo, const QString &inicial, const QString &filtros,
                         QString *filtroEscolhido, QFileDialog::AcceptMode modo)
{
    QFileDialog d(parent, titulo, QString(), filtros);
    preparaDialogoArquivo(d, inicial);
    d.setAcceptMode(modo);
    // ExistingFile accepts just a file that is there; AnyFile lets the user type a new name when
    // saving.
    d.setFileMode(modo == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (filtroEscolhido && !filtroEscolhido->isEmpty())
        d.selectNameFilter(*filtroEscolhido);
    return escolhido(d, filtroEscolhido);
}

} // namespace

void preparaDialogoArquivo(QFileDialog &d, const QString &inicial)
{
    // The proxy model below works with Qt's own dialog alone; a native one would ignore it.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The dialog is the proxy's parent and frees it.
    d.setProxyModel(new ColunasBrasileiras(&d));
    if (inicial.isEmpty()) {
        d.setDirectory(QDir::homePath());
        return;
    }
    const QFileInfo fi(inicial);
    // A trailing slash marks a folder even when it does not exist; the dialog then starts in the
    // home folder with no name filled in.
    if (fi.isDir() || inicial.endsWith(QLatin1Char('/'))) {
        d.setDirectory(fi.isDir() ? fi.absoluteFilePath() : QDir::homePath());
        return;
    }
    // A file's path, existing or not: its folder, its name; a bare name in
    // the home folder, not the working folder the program started in.
    const QString pasta = inicial.contains(QLatin1Char('/')) ? fi.absolutePath() : QString();
    // With "/dados/x/a.xlsx" and no folder /dados/x, the dialog opens in the home folder and still
    // offers a.xlsx.
    d.setDirectory(!pasta.isEmpty() && QFileInfo(pasta).isDir() ? pasta : QDir::homePath());
    d.selectFile(fi.fileName());
}

QString arquivoParaAbrir(QWidget *parent, const QString &titulo, const QString &inicial, const QString &filtros,
                         QString *filtroEscolhido)
{
    return arquivoEscolhido(parent, titulo, inicial, filtros, filtroEscolhido, QFileDialog::AcceptOpen);
}

QString arquivoParaSalvar(QWidget *parent, const QString &titulo, const QString &inicial, const QString &filtros,
                          QString *filtroEscolhido)
{
    return arquivoEscolhido(parent, titulo, inicial, filtros, filtroEscolhido, QFileDialog::AcceptSave);
}

QString pastaEscolhida(QWidget *parent, const QString &titulo, const QString &inicial)
{
    QFileDialog d(parent, titulo);
    // Anything but an existing folder is passed as empty, so a file's path starts at home instead
    // of filling in a file name.
    preparaDialogoArquivo(d, QFileInfo(inicial).isDir() ? inicial : QString());
    d.setFileMode(QFileDialog::Directory);
    d.setOption(QFileDialog::ShowDirsOnly);
    return escolhido(d, nullptr);
}

} // namespace w284::ui
