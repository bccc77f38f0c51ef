/*
 * Turns a data set into text with one line per row, and checks such text against a file kept on
 * disk. dumpStoredTable loads a table into a data set of its own and passes it to dumpTable, which
 * builds each value through fieldText. matchesGolden takes finished text; in update mode it first
 * writes that text to the file, then runs the same comparison as otherwise.
 */
#include "GoldenDump.h"

#include "platform/data/ClientDataSet.h"
#include "rreo/frame/StoredTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>

namespace testsupport {

namespace {

QString escape(QString s)
{
    // The backslash goes first, because the later replacements add backslashes that would
    // otherwise be doubled. The value a;b becomes a\;b, so a separator or line break inside a
    // value cannot split a row.
    s.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    s.replace(QLatin1Char(';'), QLatin1String("\\;"));
    s.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    s.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return s;
}

QString fieldText(const TField &f)
{
    // Tested before the type, so a null amount reads differently from a zero, and a null text from
    // an empty one.
    if (f.IsNull())
        return QStringLiteral("NULL");
    if (isFloatType(f.DataType()))
        return QString::number(f.AsFloat(), 'g', QLocale::FloatingPointShortest);
    return escape(f.AsString());
}

}  // namespace

QString dumpTable(TClientDataSet &table, const QString &title)
{
    QString out = QStringLiteral("# ") + title + QLatin1Char('\n');
    QStringList names;
    for (const auto &f : table.Fields())
        names << f->FieldName();
    out += names.join(QLatin1Char(';')) + QLatin1Char('\n');
    // This walk moves the table's own cursor and leaves it past the last row.
    for (table.First(); !table.Eof(); table.Next()) {
        QStringList values;
        for (const auto &f : table.Fields())
            values << fieldText(*f);
        out += values.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    return out;
}

QString dumpStoredTable(rreo::IStoredTables &store, const QString &key)
{
    TClientDataSet t;
    if (!store.load(key, t))
        return QStringLiteral("# %1 (ausente)\n").arg(key);
    return dumpTable(t, key);
}

QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool updatingGoldens()
{
    return qEnvironmentVariable("W284_UPDATE_GOLDEN") == QLatin1String("1") ||
           qEnvironmentVariable("W284_ATUALIZA_GOLDEN") == QLatin1String("1");
}

::testing::AssertionResult matchesGolden(const QString &content, const QString &goldenPath)
{
    if (updatingGoldens()) {
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        QFile w(goldenPath);
        if (!w.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath.toStdString();
        w.write(content.toUtf8());
    }
    // The writing handle above has closed at the end of its block, so its data is flushed before
    // this read.
    QFile f(goldenPath);
    if (!f.open(QIODevice::ReadOnly))
        return ::testing::AssertionFailure() << "missing golden file " << goldenPath.toStdString()
                                             << " (run with W284_UPDATE_GOLDEN=1 to write it)";
    const QString golden = QString::fromUtf8(f.readAll());
    if (golden == content)
        return ::testing::AssertionSuccess();
    const QStringList a = golden.split(QLatin1Char('\n')), b = content.split(QLatin1Char('\n'));
    int i = 0;
    while (i < a.size() && i < b.size() && a.at(i) == b.at(i))
        ++i;
    int diferentes = 0;
    for (int j = 0; j < std::max(a.size(), b.size()); ++j)
        if (a.value(j) != b.value(j))
            ++diferentes;
    return ::testing::AssertionFailure()
           << QFileInfo(goldenPath).fileName().toStdString() << ": " << diferentes << " line(s) differ; first at line "
           << (i + 1) << "\n  golden:   " << a.value(i).toStdString() << "\n  produced: " << b.value(i).toStdString()
           << "\n(W284_UPDATE_GOLDEN=1 rewrites the golden files)";
}

}  // namespace testsupport
