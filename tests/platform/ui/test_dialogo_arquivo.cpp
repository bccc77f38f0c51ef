// The program's file dialogs: they open on the folder and file name offered
// (never the working folder), and their list writes dates and sizes the
// Brazilian way whatever the session's locale.

#include "platform/ui/DialogoArquivo.h"

#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The home folder stands for the user's: a bare name must not land in the
// working folder the program was started from.
class PastaPessoal
{
public:
    explicit PastaPessoal(const QString &pasta) : m_antes(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(pasta)); }
    ~PastaPessoal() { qputenv("HOME", m_antes); }

private:
    QByteArray m_antes;
};

// What the list shows in a column for a file, once the dialog's model has
// read the folder (it reads in the background).
QString textoDaLista(QFileDialog &d, const QString &arquivo, int coluna)
{
    auto *proxy = qobject_cast<QAbstractProxyModel *>(d.proxyModel());
    auto *fs = proxy ? qobject_cast<QFileSystemModel *>(proxy->sourceModel()) : nullptr;
    if (!fs)
        return QStringLiteral("<sem modelo>");
    const QDeadlineTimer prazo(10000);
    QString texto;
    while (!prazo.hasExpired()) {
        const QModelIndex i = fs->index(arquivo, coluna);
        texto = proxy->mapFromSource(i).data().toString();
        if (i.isValid() && !texto.isEmpty() && fs->lastModified(i).isValid())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return texto;
}

} // namespace

TEST(DialogoArquivo, OpensOnTheOfferedFolderAndNameNeverTheWorkingFolder)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString exporta = raiz.filePath(QStringLiteral("exporta"));
    const QString pessoal = raiz.filePath(QStringLiteral("pessoal"));
    ASSERT_TRUE(QDir().mkpath(exporta) && QDir().mkpath(pessoal));
    PastaPessoal home(pessoal);

    struct Caso {
        QString inicial, pasta, nome;
    };
    const QList<Caso> casos = {
        {exporta + QStringLiteral("/STN_RREO_ANX011.PDF"), exporta, QStringLiteral("STN_RREO_ANX011.PDF")},
        {QStringLiteral("DCA_ANEXO_I.PDF"), pessoal, QStringLiteral("DCA_ANEXO_I.PDF")},         // a bare name
        {raiz.filePath(QStringLiteral("falta/x.pdf")), pessoal, QStringLiteral("x.pdf")},        // a folder that is gone
        {exporta, exporta, QString()},                                                           // a folder
        {QString(), pessoal, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.inicial.toStdString());
        QFileDialog d;
        w284::ui::preparaDialogoArquivo(d, c.inicial);
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(c.pasta).canonicalPath());
        if (!c.nome.isEmpty()) {
            ASSERT_FALSE(d.selectedFiles().isEmpty());
            EXPECT_EQ(QFileInfo(d.selectedFiles().first()).fileName(), c.nome);
        }
    }

    // Through the whole dialog: the name offered is what the user accepts.
    QString visto;
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!d)
            return;
        if (auto *nome = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            visto = nome->text();
        QMetaObject::invokeMethod(d, "accept");
    });
    const QString escolhido = w284::ui::arquivoParaSalvar(nullptr, QStringLiteral("Salvar como PDF"),
                                                          exporta + QStringLiteral("/STN_RREO_ANX011.PDF"),
                                                          QStringLiteral("Arquivos PDF (*.pdf)"));
    EXPECT_EQ(visto, QStringLiteral("STN_RREO_ANX011.PDF"));
    EXPECT_EQ(QFileInfo(escolhido).absolutePath(), QFileInfo(exporta).absoluteFilePath()) << escolhido.toStdString();
    EXPECT_EQ(QFileInfo(escolhido).fileName(), QStringLiteral("STN_RREO_ANX011.PDF"));
}

TEST(DialogoArquivo, DatesAndSizesAreWrittenTheBrazilianWay)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString arquivo = raiz.filePath(QStringLiteral("AN01-560.TXT"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(1536, 'x'));
        f.close();
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 3, 5), QTime(14, 7)), QFileDevice::FileModificationTime));
    }
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QFileDialog d;
    w284::ui::preparaDialogoArquivo(d, raiz.path());
    EXPECT_EQ(textoDaLista(d, arquivo, 3), QStringLiteral("05/03/2026 14:07"));
    EXPECT_EQ(textoDaLista(d, arquivo, 1), QStringLiteral("1,5 kB"));
    QLocale::setDefault(antes);
}
