// Results a user asked for (text files, PDFs) come out with the mode the
// user's umask gives a new file, not the private mode of the temporary file
// they were written through; a replaced file keeps its own mode.

#include "platform/io/AtomicFile.h"
#include "platform/report/ReportOutput.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

unsigned modo(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return unsigned(st.st_mode & 07777);
}

// Runs with a given umask and restores the previous one.
class ComUmask
{
public:
    explicit ComUmask(mode_t m) : m_antiga(::umask(m)) {}
    ~ComUmask() { ::umask(m_antiga); }

private:
    mode_t m_antiga;
};

} // namespace

TEST(AtomicFile, NewFilesFollowTheUmaskReplacedOnesKeepTheirMode)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const mode_t m : {mode_t(022), mode_t(002), mode_t(077)}) {
        ComUmask u(m);
        EXPECT_EQ(w284::io::newFileMode(), 0666u & ~unsigned(m));
        const QString txt = dir.filePath(QStringLiteral("AN03-560-%1.TXT").arg(m));
        w284::io::writeTextFileAtomically(txt, "linha\r\n");
        EXPECT_EQ(modo(txt), 0666u & ~unsigned(m)) << std::oct << m;
    }
    // An existing file's mode (chosen by its owner) survives the rewrite.
    const QString existente = dir.filePath(QStringLiteral("existente.txt"));
    w284::io::writeTextFileAtomically(existente, "a");
    ASSERT_EQ(::chmod(QFile::encodeName(existente).constData(), 0640), 0);
    w284::io::writeTextFileAtomically(existente, "b");
    EXPECT_EQ(modo(existente), 0640u);
}

TEST(AtomicFile, PdfsGetTheModeOfANewFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ComUmask u(022);
    rpt::Document doc;
    doc.pageSize = QSizeF(210, 297);
    doc.pages.resize(1);
    const QString pdf = dir.filePath(QStringLiteral("anexo.pdf"));
    rpt::writePdf(doc, pdf);
    EXPECT_EQ(modo(pdf), 0644u);
    ASSERT_EQ(::chmod(QFile::encodeName(pdf).constData(), 0600), 0);
    rpt::writePdf(doc, pdf);
    EXPECT_EQ(modo(pdf), 0600u);
}
