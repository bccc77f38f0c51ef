/*
 * Exercises the in-memory dataset from cursor moves and posting to change log, ordering, filters,
 * clones, packets and nested rows. Most tests start from fill, which builds a line table with
 * makeLines, posts five rows through addLine and merges the log, so later change counts start at
 * zero. Expected results are mostly lists of SEQ read by seqs, in physical order 30, 10, 20, 10,
 * 15 unless an index is set. Reading them moves the dataset's own cursor to the end, so a test
 * must position it again before editing a particular row.
 */
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A line table as the report builders make them.
void makeLines(TClientDataSet &cds)
{
    cds.FieldDefs().clear();
    // The last argument makes SEQ required: Post refuses a row where it is null. The tests on
    // refused posts depend on this.
    cds.FieldDefs().Add("SEQ", ftInteger, 0, true);
    cds.FieldDefs().Add("CODRE", ftString, 10);
    cds.FieldDefs().Add("DESCRICAO", ftString, 20);
    // For this type the size is the number of decimals, so 10.50 reads back as 10.50 and not 10.5.
    cds.FieldDefs().Add("VALOR", ftFMTBcd, 2).Precision = 18;
    cds.FieldDefs().Add("PAGINA", ftInteger);
    cds.CreateDataSet();
}

void addLine(TClientDataSet &cds, int seq, const QString &codre, const QString &desc, const char *valor, int pagina)
{
    cds.Append();
    cds.FieldByName("SEQ")->SetAsInteger(seq);
    cds.FieldByName("CODRE")->SetAsString(codre);
    // A null text or a null valor leaves the field null, which differs from an empty text or a
    // zero. The META row relies on this for its VALOR.
    if (!desc.isNull())
        cds.FieldByName("DESCRICAO")->SetAsString(desc);
    if (valor)
        cds.FieldByName("VALOR")->SetValue(QString::fromLatin1(valor));
    cds.FieldByName("PAGINA")->SetAsInteger(pagina);
    cds.Post();
}

QList<int> seqs(TClientDataSet &cds)
{
    QList<int> out;
    // This moves the real cursor and fires its events, and leaves the dataset at Eof on the last
    // visible row. An active filter or range limits what is collected.
    for (cds.First(); !cds.Eof(); cds.Next())
        out << cds.FieldByName("SEQ")->AsInteger();
    return out;
}

void fill(TClientDataSet &cds)
{
    makeLines(cds);
    addLine(cds, 30, "1112", "IPTU", "10.50", 1);
    addLine(cds, 10, "1113", "ISS", "200.00", 1);
    // The one row with a null VALOR; the filter and Locate tests use it to tell null from the 0 of
    // row 15.
    addLine(cds, 20, "META", "Meta", nullptr, 2);
    addLine(cds, 10, "1112", "ITBI", "-3.25", 2);
    addLine(cds, 15, "", "Taxas", "0", 3);
    // Makes the five rows base data. Without it they would count as inserted rows and
    // CancelUpdates would remove them.
    cds.MergeChangeLog();
}

} // namespace

TEST(ClientDataSet, CursorStatesAndNavigation)
{
    TClientDataSet cds("cdsLinhas");
    makeLines(cds);
    EXPECT_TRUE(cds.Active());
    EXPECT_TRUE(cds.Eof());
    EXPECT_TRUE(cds.Bof());
    EXPECT_TRUE(cds.IsEmpty());
    EXPECT_EQ(cds.RecordCount(), 0);
    EXPECT_THROW(cds.Delete(), EDatabaseError);
    EXPECT_THROW(cds.FieldByName("SEQ")->SetAsInteger(1), EDatabaseError); // browse mode

    addLine(cds, 1, "A", "um", "1", 1);
    addLine(cds, 2, "B", "dois", "2", 1);
    addLine(cds, 3, "C", "três", "3", 1);
    EXPECT_EQ(cds.RecordCount(), 3);
    EXPECT_EQ(cds.RecNo(), 3); // the posted row is current
    cds.First();
    EXPECT_TRUE(cds.Bof());
    EXPECT_FALSE(cds.Eof());
    cds.Next();
    cds.Next();
    EXPECT_EQ(cds.FieldByName("SEQ")->AsInteger(), 3);
    cds.Next();
    // Eof comes with the Next that finds no further row, not on arriving at the last one;
    // otherwise a loop such as the one in seqs would skip the last row.
    EXPECT_TRUE(cds.Eof());
    EXPECT_EQ(cds.FieldByName("SEQ")->AsInteger(), 3); // stays on the last row
    cds.Prior();
    EXPECT_FALSE(cds.Eof());
    EXPECT_EQ(cds.RecNo(), 2);
    cds.Last();
    // Last sets Eof at once, although its row can still be read.
    EXPECT_TRUE(cds.Eof());
    cds.SetRecNo(1);
    EXPECT_EQ(cds.FieldByName("CODRE")->AsString(), "A");

    // Insert goes before the current row, Cancel drops the new row.
    cds.SetRecNo(2);
    cds.Insert();
    EXPECT_EQ(cds.State(), dsInsert);
    cds.FieldByName("SEQ")->SetAsInteger(9);
    cds.Post();
    // With the cursor on the second row, Insert puts 9 between 1 and 2, whereas Append would have
    // put it after 3.
    EXPECT_EQ(seqs(cds), (QList<int>{1, 9, 2, 3}));
    cds.Append();
    cds.FieldByName("SEQ")->SetAsInteger(99);
    cds.Cancel();
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.RecordCount(), 4);

    // Edit and Cancel restore the row; navigation posts a pending edit.
    cds.First();
    cds.Edit();
    cds.FieldByName("CODRE")->SetAsString("X");
    cds.Cancel();
    EXPECT_EQ(cds.FieldByName("CODRE")->AsString(), "A");
    cds.Edit();
    cds.FieldByName("CODRE")->SetAsString("Z");
    // No Post is called here: leaving the row has to store Z and return the dataset to browse
    // state.
    cds.Next();
    EXPECT_EQ(cds.State(), dsBrowse);
    cds.First();
    EXPECT_EQ(cds.FieldByName("CODRE")->AsString(), "Z");

    // Edit on an empty dataset starts an insert; Delete of the last row empties it.
    cds.EmptyDataSet();
    EXPECT_EQ(cds.RecordCount(), 0);
    cds.Edit();
    EXPECT_EQ(cds.State(), dsInsert);
    cds.FieldByName("SEQ")->SetAsInteger(5);
    cds.Post();
    cds.Delete();
    EXPECT_TRUE(cds.IsEmpty());

    cds.Close();
    EXPECT_THROW(cds.First(), EDatabaseError);
    EXPECT_THROW(cds.Open(), EDatabaseError); // no provider, no packet
}

TEST(ClientDataSet, RequiredFieldsCutStringsAndReadOnly)
{
    TClientDataSet cds("cdsLinhas");
    makeLines(cds);
    cds.Append();
    // Thirteen characters for a field of ten. The text is cut without an error, so the refused
    // post below is due to the missing SEQ.
    cds.FieldByName("CODRE")->SetAsString("1234567890ABC");
    try {
        cds.Post();
        FAIL() << "a null required field was posted";
    } catch (const EDatabaseError &e) {
        EXPECT_EQ(e.message(), "Field 'SEQ' must have a value");
    }
    EXPECT_EQ(cds.State(), dsInsert); // the post was refused, the row is still being edited
    cds.FieldByName("SEQ")->SetAsInteger(1);
    cds.FieldByName("DESCRICAO")->SetAsString(QString::fromUtf8("Receita de Contribuições Sociais"));
    cds.Post();
    EXPECT_EQ(cds.FieldByName("CODRE")->AsString(), "1234567890");
    // The cut counts characters, not bytes: the first 20 of the text end at "Contribui".
    EXPECT_EQ(cds.FieldByName("DESCRICAO")->AsString(), QString::fromUtf8("Receita de Contribui"));
    EXPECT_EQ(cds.FieldByName("VALOR")->Value().isNull(), true);

    cds.ReadOnly = true;
    EXPECT_THROW(cds.Edit(), EDatabaseError);
    EXPECT_THROW(cds.Append(), EDatabaseError);
    EXPECT_THROW(cds.Delete(), EDatabaseError);
}

TEST(ClientDataSet, PostErrorHandlerFailsAbortsOrRetries)
{
    TClientDataSet cds("cdsLinhas");
    makeLines(cds);
    QStringList vistos;
    // The handler captures this by reference, so changing it between posts selects what the next
    // refused post does.
    TDataAction resposta = daFail;
    cds.OnPostError = [&](TDataSet &ds, const EDatabaseError &e, TDataAction &action) {
        EXPECT_EQ(action, daFail);
        vistos << e.message();
        action = resposta;
        // A retry needs a changed row, since SEQ is still null and the same check would refuse it
        // again.
        if (resposta == daRetry)
            ds.FieldByName("SEQ")->SetAsInteger(7); // mends the row, then asks for the post again
    };
    int depois = 0;
    cds.AfterPost = [&](TDataSet &) { ++depois; };

    cds.Append();
    EXPECT_THROW(cds.Post(), EDatabaseError); // daFail: the error goes on
    resposta = daAbort;
    EXPECT_THROW(cds.Post(), EAbort); // silent, the row still in insert
    EXPECT_EQ(cds.State(), dsInsert);
    EXPECT_EQ(depois, 0);
    resposta = daRetry;
    // The first try fails and calls the handler, which sets SEQ to 7; the second try succeeds
    // within the same Post call, so no exception reaches the caller.
    cds.Post();
    EXPECT_EQ(cds.State(), dsBrowse);
    EXPECT_EQ(cds.FieldByName("SEQ")->AsInteger(), 7);
    EXPECT_EQ(depois, 1);
    // Three refused tries, one per answer, gave three messages. AfterPost ran once, for the retry
    // that went through.
    EXPECT_EQ(vistos, QStringList(3, "Field 'SEQ' must have a value"));
    EXPECT_EQ(cds.RecordCount(), 1);

    // An error of BeforePost is the caller's, not a post error.
    cds.BeforePost = [](TDataSet &) { throw EDatabaseError("antes"); };
    cds.Edit();
    EXPECT_THROW(cds.Post(), EDatabaseError);
    // Still three: the exception from BeforePost reached the caller without passing through
    // OnPostError.
    EXPECT_EQ(vistos.size(), 3);
}

TEST(ClientDataSet, ChangeLogMergeCancelAndOldValues)
{
    TClientDataSet cds;
    fill(cds);
    EXPECT_EQ(cds.ChangeCount(), 0);

    cds.First(); // SEQ 30
    cds.Edit();
    cds.FieldByName("VALOR")->SetValue("11.00");
    cds.Post();
    EXPECT_EQ(cds.UpdateStatus(), usModified);
    EXPECT_EQ(cds.FieldByName("VALOR")->OldValue().value<Bcd>().toString(), "10.50");
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD().toString(), "11.00");
    // A second edit of the same row keeps the original old value.
    cds.Edit();
    cds.FieldByName("VALOR")->SetValue("12.00");
    cds.Post();
    EXPECT_EQ(cds.FieldByName("VALOR")->OldValue().value<Bcd>().toString(), "10.50");

    cds.Next(); // SEQ 10 ISS
    cds.Delete();
    addLine(cds, 40, "NEW", "nova", "1", 4);
    EXPECT_EQ(cds.UpdateStatus(), usInserted);
    // Three rows changed, not four edits counted: the two posts on SEQ 30 make one entry, next to
    // the deleted ISS row and the new row 40.
    EXPECT_EQ(cds.ChangeCount(), 3);
    EXPECT_EQ(cds.RecordCount(), 5);

    const QList<TDeltaRow> delta = cds.DeltaRows();
    ASSERT_EQ(delta.size(), 3);
    EXPECT_EQ(delta[0].status, usModified);
    EXPECT_EQ(delta[1].status, usDeleted);
    // Old values are indexed by field position, so 1 is CODRE. A deleted row has to keep them here
    // because it can no longer be read through the cursor.
    EXPECT_EQ(delta[1].oldValues[1].toString(), "1113");
    EXPECT_EQ(delta[2].status, usInserted);

    cds.CancelUpdates();
    EXPECT_EQ(cds.ChangeCount(), 0);
    // The deleted row returns to its old place between 30 and 20, and the inserted row 40 is gone.
    EXPECT_EQ(seqs(cds), (QList<int>{30, 10, 20, 10, 15}));
    cds.First();
    EXPECT_EQ(cds.FieldByName("VALOR")->AsBCD().toString(), "10.50");

    // Inserting and deleting the same row leaves nothing in the log.
    addLine(cds, 50, "TMP", "x", "1", 1);
    // addLine leaves its new row current, so this deletes row 50 and not one of the base rows.
    cds.Delete();
    EXPECT_EQ(cds.ChangeCount(), 0);

    // Merge: changes become base data; deleted rows are gone for good.
    cds.First();
    cds.Delete();
    cds.First();
    cds.Edit();
    cds.FieldByName("PAGINA")->SetAsInteger(7);
    cds.Post();
    cds.MergeChangeLog();
    EXPECT_EQ(cds.ChangeCount(), 0);
    EXPECT_EQ(cds.UpdateStatus(), usUnmodified);
    // After the merge the old value is the merged one, 7, not the 1 that the row was loaded with.
    EXPECT_EQ(cds.FieldByName("PAGINA")->OldValue().toInt(), 7);
    // Nothing is left to undo after a merge, so the deleted row 30 stays away and the next line
    // sees four rows.
    cds.CancelUpdates();
    EXPECT_EQ(seqs(cds), (QList<int>{10, 20, 10, 15}));

    // RevertRecord undoes one row only.
    cds.First();
    cds.Edit();
    cds.FieldByName("CODRE")->SetAsString("EDIT");
    cds.Post();
    cds.Last();
    cds.Edit();
    cds.FieldByName("CODRE")->SetAsString("KEEP");
    cds.Post();
    cds.First();
    cds.RevertRecord();
    EXPECT_EQ(cds.FieldByName("CODRE")->AsString(), "1113");
    // The remaining change is the KEEP edit on the last row.
    EXPECT_EQ(cds.ChangeCount(), 1);

    // A "delete or move on" loop visits every row once and ends.
    cds.MergeChangeLog();
    int visits = 0;
    cds.First();
    // Delete already puts the cursor on the following row, so calling Next after it would skip
    // one. Removing the last row must also set Eof even though 20 remains; falling back to 20
    // without it would make a fifth visit.
    while (!cds.Eof()) {
        ++visits;
        if (cds.FieldByName("SEQ")->AsInteger() != 20)
            cds.Delete();
        else
            cds.Next();
    }
    EXPECT_EQ(visits, 4);
    EXPECT_EQ(seqs(cds), (QList<int>{20}));

    // Without a log, changes are not recorded.
    cds.MergeChangeLog();
    // The log was merged just before, so the zero below speaks for this delete and insert alone.
    cds.LogChanges = false;
    cds.First();
    cds.Delete();
    addLine(cds, 60, "N", "n", "1", 1);
    EXPECT_EQ(cds.ChangeCount(), 0);
}

TEST(ClientDataSet, OrderByIndexFieldNamesAndIndexes)
{
    TClientDataSet cds;
    fill(cds);
    cds.SetIndexFieldNames("SEQ;CODRE");
    // The two rows with SEQ 10 are 1113 then 1112 in physical order; the second key turns them
    // round, so 1112 comes first.
    EXPECT_EQ(seqs(cds), (QList<int>{10, 10, 15, 20, 30}));
    cds.First();
    EXPECT_EQ(cds.FieldByName("CODRE")->AsString(), "1112");

    // Stable: equal keys keep their physical order.
    cds.SetIndexFieldNames("PAGINA");
    QStringList codes;
    for (cds.First(); !cds.Eof(); cds.Next())
        codes << cds.FieldByName("CODRE")->AsString();
    // Page 1 keeps 1112 before 1113, as loaded, although the previous order had put SEQ 10 ahead
    // of 30. Sorting works on the loaded order, not on the last view.
    EXPECT_EQ(codes, (QStringList{"1112", "1113", "META", "1112", ""}));

    // A posted row moves to its place in the order, the cursor follows it.
    cds.SetIndexFieldNames("SEQ");
    addLine(cds, 12, "NEW", "n", "1", 1);
    EXPECT_EQ(cds.RecNo(), 3);
    EXPECT_EQ(seqs(cds), (QList<int>{10, 10, 12, 15, 20, 30}));
    cds.First();
    cds.Edit();
    cds.FieldByName("SEQ")->SetAsInteger(99);
    cds.Post();
    // The first row, SEQ 10, becomes 99 and goes to the end of six rows. Code that edits a key
    // field while looping must expect the cursor to jump like this.
    EXPECT_EQ(cds.RecNo(), 6);
    EXPECT_EQ(cds.FieldByName("SEQ")->AsInteger(), 99);

    // Descending index, case-insensitive fields.
    cds.AddIndex("IDX_DESC", "SEQ", ixDescending);
    cds.SetIndexName("IDX_DESC");
    // An order by field names and a named index replace each other: choosing the index clears the
    // field names.
    EXPECT_EQ(cds.IndexFieldNames(), "");
    EXPECT_EQ(seqs(cds), (QList<int>{99, 30, 20, 15, 12, 10}));
    // The last argument lists the fields that run downwards. Pages rise while SEQ falls within a
    // page: (1,99), (1,30), (1,12), (2,20), (2,10), (3,15).
    cds.AddIndex("IDX_MIX", "PAGINA;SEQ", 0, "SEQ");
    cds.SetIndexName("IDX_MIX");
    QList<QPair<int, int>> pairs;
    for (cds.First(); !cds.Eof(); cds.Next())
        pairs << qMakePair(cds.FieldByName("PAGINA")->AsInteger(), cds.FieldByName("SEQ")->AsInteger());
    for (int i = 1; i < pairs.size(); ++i) {
        EXPECT_LE(pairs[i - 1].first, pairs[i].first);
        if (pairs[i - 1].first == pairs[i].first) {
            EXPECT_GE(pairs[i - 1].second, pairs[i].second);
        }
    }

    cds.SetIndexFieldNames("DESCRICAO");
    QStringList names;
    for (cds.First(); !cds.Eof(); cds.Next())
        names << cds.FieldByName("DESCRICAO")->AsString();
    EXPECT_EQ(names.first(), "IPTU"); // upper case sorts before lower case by code point
    cds.AddIndex("IDX_CI", "DESCRICAO", ixCaseInsensitive);
    cds.SetIndexName("IDX_CI");
    names.clear();
    for (cds.First(); !cds.Eof(); cds.Next())
        names << cds.FieldByName("DESCRICAO")->AsString();
    // The row "n" shows the difference: by code point it would follow Taxas, but without regard to
    // case it stands between Meta and Taxas.
    EXPECT_EQ(names, (QStringList{"IPTU", "ISS", "ITBI", "Meta", "n", "Taxas"}));

    EXPECT_THROW(cds.SetIndexFieldNames("NOPE"), EDatabaseError);
    EXPECT_EQ(cds.IndexName(), "IDX_CI"); // a bad order leaves the old one
    EXPECT_THROW(cds.SetIndexName("MISSING"), EDatabaseError);
}

TEST(ClientDataSet, FilterExpressions)
{
    TClientDataSet cds("cdsFiltro");
    fill(cds);
    struct Case {
        const char *filter;
        QList<int> seqs;
    };
    // Expected rows are in physical order. LIKE is case-sensitive, so NOT LIKE '%T%' keeps Meta,
    // whose t is small, while Upper lets '%TA%' find it. SUBSTRING counts from 1: two characters
    // from the third of 1112 are 12. A comparison with a null VALOR is false even for <>, but =
    // NULL finds it, as IS NULL does.
    const Case cases[] = {
        {"PAGINA = 1", {30, 10}},
        {"pagina=2", {20, 10}},
        {"(SEQ < 11) OR (SEQ > 19)", {30, 10, 20, 10}},
        {"SEQ<>10 and SEQ<>30", {20, 15}},
        {"NOT (PAGINA = 1)", {20, 10, 15}},
        {"(PAGINA=1) AND (SEQ<20)", {10}},
        {"CODRE='META'", {20}},
        {"CODRE = 'META   '", {20}},                  // trailing blanks do not count
        {"CODRE <> ''", {30, 10, 20, 10}},           // the empty code is left out
        {"VALOR <> 0", {30, 10, 10}},                 // null VALOR compares false
        {"VALOR > 100", {10}},
        {"VALOR < -3.2", {10}},
        {"SEQ = '15'", {15}},                          // text read as number
        {"SEQ IN (15, 20)", {20, 15}},
        {"VALOR IS NULL", {20}},
        {"VALOR = NULL", {20}},
        {"DESCRICAO LIKE 'I%'", {30, 10, 10}},
        {"DESCRICAO LIKE '_SS'", {10}},
        {"NOT DESCRICAO LIKE '%T%'", {10, 20}},
        {"Upper(DESCRICAO) like '%TA%'", {20, 15}},
        {" Trim(CODRE)  like '111%'", {30, 10, 10}},
        {"((PAGINA = 1) OR (PAGINA = 3)) AND VALOR >= 0", {30, 10, 15}},
        {"SEQ + 1 = 16", {15}},
        {"[CODRE] = '1112' and PAGINA = 2", {10}},
        {"SUBSTRING(CODRE, 3, 2) = '12'", {30, 10}},
    };
    cds.SetFiltered(true);
    for (const Case &c : cases) {
        // Filtering is already on, so a new text takes effect at once, with no reopening.
        cds.SetFilter(QString::fromLatin1(c.filter));
        EXPECT_EQ(seqs(cds), c.seqs) << c.filter;
        EXPECT_EQ(cds.RecordCount(), c.seqs.size()) << c.filter;
    }

    // Turning filtering off shows every row; the text stays.
    cds.SetFilter("PAGINA = 1");
    cds.SetFiltered(false);
    EXPECT_EQ(cds.RecordCount(), 5);
    EXPECT_EQ(cds.Filter(), "PAGINA = 1");
    cds.SetFiltered(true);
    EXPECT_EQ(cds.RecordCount(), 2);

    // A row posted outside the filter leaves the view.
    cds.First();
    cds.Edit();
    cds.FieldByName("PAGINA")->SetAsInteger(5);
    cds.Post();
    // Page 1 showed SEQ 30 and 10; moving 30 to page 5 hides it but does not delete it, as the
    // count of 5 below confirms.
    EXPECT_EQ(cds.RecordCount(), 1);
    cds.SetFiltered(false);
    cds.SetFilter(QString());
    EXPECT_EQ(cds.RecordCount(), 5);
}

TEST(ClientDataSet, FilterErrorsNameTheFilter)
{
    TClientDataSet cds("cdsFiltro");
    fill(cds);
    cds.SetFiltered(true);
    const char *bad[] = {"PAGINA = ", "(SEQ < 11 OR SEQ > 19", "SEQ = 'abc", "PAGINAS = 1", "SEQ", "SEQ = 1 AND",
                         "SEQ == 1", "Foo(SEQ) = 1", "SEQ = 1 2", "AND SEQ = 1", "SEQ # 1"};
    for (const char *f : bad) {
        try {
            // With the dataset open and filtered, the text is checked inside this call, so the
            // error arises here and not at the next navigation.
            cds.SetFilter(QString::fromLatin1(f));
            ADD_FAILURE() << "accepted: " << f;
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(f))) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Expressão de filtro inválida"))) << e.message().toStdString();
        }
    }
    try {
        cds.SetFilter("PAGINAS = 1");
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("PAGINAS")) << e.message().toStdString();
    }
    // The dataset keeps working with its previous (empty) filter.
    EXPECT_EQ(cds.RecordCount(), 5);

    // A bad filter set while closed fails the open.
    TClientDataSet other;
    other.FieldDefs().Add("A", ftInteger);
    // Accepted for now, because the dataset is closed; CreateDataSet is where it fails, and the
    // dataset must then remain closed.
    other.SetFilter("A = = 1");
    other.SetFiltered(true);
    EXPECT_THROW(other.CreateDataSet(), EDatabaseError);
    EXPECT_FALSE(other.Active());
}

TEST(ClientDataSet, ClonesShareRowsButNotCursors)
{
    TClientDataSet cds("cdsAnx");
    fill(cds);
    TClientDataSet parte1("cdsParteI"), parte2("cdsParteII");
    parte1.CloneCursor(&cds, true);
    parte1.SetFilter(" (PAGINA = 1)");
    parte1.SetFiltered(true);
    parte2.CloneCursor(&cds, true);
    parte2.SetFilter("PAGINA = 2");
    parte2.SetFiltered(true);
    parte2.SetIndexFieldNames("SEQ");
    EXPECT_EQ(seqs(parte1), (QList<int>{30, 10}));
    EXPECT_EQ(seqs(parte2), (QList<int>{10, 20}));
    EXPECT_EQ(cds.RecordCount(), 5);

    // A change through one cursor is seen through the others.
    cds.Locate("SEQ", {15});
    cds.Edit();
    cds.FieldByName("PAGINA")->SetAsInteger(2);
    cds.Post();
    // Row 15 was moved to page 2 through cds, so it enters this clone's view at its place in the
    // clone's own SEQ order.
    EXPECT_EQ(seqs(parte2), (QList<int>{10, 15, 20}));
    parte1.First();
    // The first row of page 1 is SEQ 30. Deleting it through the clone removes it from the shared
    // rows, so the source drops from 5 to 4.
    parte1.Delete();
    EXPECT_EQ(cds.RecordCount(), 4);
    EXPECT_EQ(cds.ChangeCount(), 2); // one change log for all cursors
    parte2.Append();
    parte2.FieldByName("SEQ")->SetAsInteger(1);
    parte2.FieldByName("PAGINA")->SetAsInteger(2);
    parte2.Post();
    EXPECT_EQ(cds.RecordCount(), 5);
    EXPECT_EQ(seqs(parte2), (QList<int>{1, 10, 15, 20}));

    // Copying the source's settings, positioned on its row.
    cds.SetFilter("PAGINA = 2");
    cds.SetFiltered(true);
    cds.Locate("SEQ", {20});
    TClientDataSet copy;
    copy.CloneCursor(&cds, false, false);
    EXPECT_TRUE(copy.Filtered());
    EXPECT_EQ(copy.FieldByName("SEQ")->AsInteger(), 20);
    // Page 2 now holds 20, 10, 15 and the new 1; the copied filter hides the remaining page 1 row.
    EXPECT_EQ(copy.RecordCount(), 4);

    // Reloading the source gives it new rows; the clones keep the old ones.
    const DataPacket p = cds.Data();
    cds.SetData(p);
    // Empties the rows that SetData just gave the source. Had the clones still shared them, parte2
    // would be empty too.
    cds.EmptyDataSet();
    EXPECT_EQ(cds.RecordCount(), 0);
    EXPECT_EQ(parte2.RecordCount(), 4);
}

TEST(ClientDataSet, LocateAndLookup)
{
    TClientDataSet cds;
    fill(cds);
    int scrolls = 0;
    cds.AfterScroll = [&](TDataSet &) { ++scrolls; };
    // Two rows have SEQ 10; the second key picks ITBI rather than ISS, which comes first.
    EXPECT_TRUE(cds.Locate("SEQ;CODRE", {10, "1112"}));
    EXPECT_EQ(cds.FieldByName("DESCRICAO")->AsString(), "ITBI");
    EXPECT_TRUE(cds.Locate("descricao", {"ip"}, loCaseInsensitive | loPartialKey));
    EXPECT_EQ(cds.FieldByName("SEQ")->AsInteger(), 30);
    // The text is compared as a number, so 200 matches the stored 200.00.
    EXPECT_TRUE(cds.Locate("VALOR", {"200"}));
    EXPECT_EQ(cds.FieldByName("SEQ")->AsInteger(), 10);
    // A null key finds a null field, here the META row, and not the row whose VALOR is 0.
    EXPECT_TRUE(cds.Locate("VALOR", {QVariant()}));
    EXPECT_EQ(cds.FieldByName("SEQ")->AsInteger(), 20);
    const int rec = cds.RecNo();
    EXPECT_FALSE(cds.Locate("SEQ", {77}));
    EXPECT_EQ(cds.RecNo(), rec); // stays where it was
    EXPECT_FALSE(cds.Locate("CODRE", {"meta"}));
    EXPECT_GT(scrolls, 0);
    EXPECT_THROW(cds.Locate("NOPE", {1}), EDatabaseError);

    // Reset after the earlier moves so that the final zero shows that Lookup reads another row
    // without moving the cursor or firing AfterScroll.
    scrolls = 0;
    EXPECT_EQ(cds.Lookup("CODRE", {"1113"}, "DESCRICAO").toString(), "ISS");
    EXPECT_TRUE(cds.Lookup("CODRE", {"XXXX"}, "DESCRICAO").isNull());
    EXPECT_EQ(cds.RecNo(), rec);
    EXPECT_EQ(scrolls, 0);
}

TEST(ClientDataSet, RangeOnTheCurrentIndex)
{
    TClientDataSet cds;
    fill(cds);
    // A range is set on the fields of the current order, so without one it is refused.
    EXPECT_THROW(cds.SetRange({10}, {20}), EDatabaseError);
    cds.SetIndexFieldNames("SEQ");
    cds.SetRange({10}, {15});
    // Both limits are included: the two rows with 10 and the row with 15 remain.
    EXPECT_EQ(seqs(cds), (QList<int>{10, 10, 15}));
    cds.CancelRange();
    EXPECT_EQ(cds.RecordCount(), 5);
}

TEST(ClientDataSet, PacketsFilesAndStreams)
{
    QTemporaryDir dir;
    TClientDataSet cds("cdsTabela");
    fill(cds);
    cds.First();
    cds.Edit();
    cds.FieldByName("DESCRICAO")->SetAsString(QString::fromUtf8("Ação"));
    cds.Post();

    QBuffer buf;
    buf.open(QIODevice::ReadWrite);
    cds.SaveToStream(buf);
    // Saving leaves the position at the end of the buffer; reading from there would find no
    // packet.
    buf.seek(0);
    TClientDataSet back;
    back.LoadFromStream(buf);
    // The source still had an unmerged edit, but rows loaded from the stream count as base data.
    // The edited text itself must arrive.
    EXPECT_EQ(back.ChangeCount(), 0);
    EXPECT_EQ(seqs(back), seqs(cds));
    back.First();
    EXPECT_EQ(back.FieldByName("DESCRICAO")->AsString(), QString::fromUtf8("Ação"));
    EXPECT_EQ(back.FieldByName("VALOR")->AsBCD().toString(), "10.50");
    EXPECT_EQ(back.FieldByName("SEQ")->Required, true);
    EXPECT_EQ(back.FieldByName("DESCRICAO")->Size(), 20);

    // FileName: read on open, written on close.
    const QString path = dir.filePath("RREO_ANEXO03_TOT.XML");
    cds.SaveToFile(path);
    TClientDataSet fromFile;
    fromFile.FileName = path;
    fromFile.Open();
    EXPECT_EQ(fromFile.RecordCount(), 5);
    fromFile.First();
    fromFile.Delete();
    // There is no explicit save: closing writes the file because FileName is set. The second
    // dataset reads four rows back to confirm it.
    fromFile.Close();
    TClientDataSet again;
    again.LoadFromFile(path);
    EXPECT_EQ(again.RecordCount(), 4);

    // XMLData round trip, and a packet that is not one.
    TClientDataSet x;
    x.SetXMLData(cds.XMLData());
    EXPECT_EQ(x.RecordCount(), 5);
    EXPECT_THROW(x.SetXMLData("not xml at all"), EDatabaseError);
    EXPECT_THROW(x.LoadFromFile(dir.filePath("missing.xml")), EDatabaseError);
}

TEST(ClientDataSet, NestedDetailRowsLiveInTheMasterRow)
{
    TClientDataSet plano("CdsPlanoC"), detalhe("CdsDetalhe");
    plano.FieldDefs().Add("tipoplano", ftString, 10);
    plano.FieldDefs().Add("Ativo", ftString, 1);
    TFieldDef &contas = plano.FieldDefs().Add("contas", ftDataSet);
    TFieldDef tipo;
    tipo.Name = "TIPO";
    tipo.DataType = ftString;
    tipo.Size = 10;
    TFieldDef conta = tipo;
    conta.Name = "CONTA";
    conta.Size = 20;
    // The columns of the nested table must be in place before CreateDataSet, which builds the
    // fields from these definitions.
    contas.ChildDefs << tipo << conta;
    plano.CreateDataSet();
    // Ties the detail to the contas field of the master's current row, so moving plano changes
    // which rows detalhe shows.
    detalhe.SetDataSetField(&plano, "contas");
    detalhe.Open();

    plano.Append();
    plano.FieldByName("tipoplano")->SetAsString("PCASP");
    plano.FieldByName("Ativo")->SetAsString("S");
    for (const char *c : {"2111", "2112", "2188"}) {
        // The master row is still being inserted, yet detail rows can be posted into it; they are
        // kept with it when plano posts.
        detalhe.Append();
        detalhe.FieldByName("TIPO")->SetAsString("FILTRA");
        detalhe.FieldByName("CONTA")->SetAsString(QString::fromLatin1(c));
        detalhe.Post();
    }
    plano.Post();
    plano.Append();
    plano.FieldByName("tipoplano")->SetAsString("SIAFI");
    EXPECT_EQ(detalhe.RecordCount(), 0);
    detalhe.Append();
    detalhe.FieldByName("TIPO")->SetAsString(QString::fromUtf8("NÃO FILTRA"));
    detalhe.FieldByName("CONTA")->SetAsString("3");
    detalhe.Post();
    plano.Post();

    plano.First();
    EXPECT_EQ(detalhe.RecordCount(), 3);
    detalhe.Last();
    EXPECT_EQ(detalhe.FieldByName("CONTA")->AsString(), "2188");
    // Editing detail rows with the master in browse mode changes the master row.
    detalhe.Delete();
    plano.Next();
    EXPECT_EQ(detalhe.RecordCount(), 1);
    plano.First();
    // Going to SIAFI and back shows that the deletion was stored in the PCASP row, which went from
    // three accounts to two.
    EXPECT_EQ(detalhe.RecordCount(), 2);

    // The nested rows travel in the packet.
    TClientDataSet back;
    back.SetXMLData(plano.XMLData());
    TClientDataSet backDet;
    backDet.SetDataSetField(&back, "contas");
    backDet.Open();
    // Moving the reloaded master also moves its detail, here to the single row of SIAFI.
    back.Locate("tipoplano", {"SIAFI"});
    ASSERT_EQ(backDet.RecordCount(), 1);
    EXPECT_EQ(backDet.FieldByName("TIPO")->AsString(), QString::fromUtf8("NÃO FILTRA"));
    back.First();
    EXPECT_EQ(backDet.RecordCount(), 2);
}

TEST(ClientDataSet, EventsFireInOrder)
{
    TClientDataSet cds;
    makeLines(cds);
    QStringList log;
    cds.BeforeInsert = [&](TDataSet &) { log << "BeforeInsert"; };
    // Runs between BeforeInsert and AfterInsert with the new row already writable, so it can
    // supply defaults. The PAGINA set here survives the post.
    cds.OnNewRecord = [&](TDataSet &ds) { log << "OnNewRecord"; ds.FieldByName("PAGINA")->SetAsInteger(1); };
    cds.AfterInsert = [&](TDataSet &) { log << "AfterInsert"; };
    cds.BeforePost = [&](TDataSet &) { log << "BeforePost"; };
    cds.AfterPost = [&](TDataSet &) { log << "AfterPost"; };
    cds.BeforeDelete = [&](TDataSet &) { log << "BeforeDelete"; };
    cds.AfterDelete = [&](TDataSet &) { log << "AfterDelete"; };
    cds.Append();
    cds.FieldByName("SEQ")->SetAsInteger(1);
    cds.Post();
    EXPECT_EQ(cds.FieldByName("PAGINA")->AsInteger(), 1);
    cds.Delete();
    EXPECT_EQ(log, (QStringList{"BeforeInsert", "OnNewRecord", "AfterInsert", "BeforePost", "AfterPost",
                                "BeforeDelete", "AfterDelete"}));
}

TEST(ClientDataSet, ManyAppendsInIndexOrderStayFast)
{
    TClientDataSet cds;
    cds.FieldDefs().Add("K", ftInteger);
    cds.FieldDefs().Add("T", ftString, 10);
    cds.CreateDataSet();
    cds.SetIndexFieldNames("K");
    for (int i = 0; i < 20000; ++i) {
        cds.Append();
        // 7919 shares no factor with 20000, so the keys 0 to 19999 come once each but scattered:
        // 0, 7919, 15838, 3757. A post therefore often has to place its row in the middle of the
        // index. The product stays below the int limit.
        cds.FieldByName("K")->SetAsInteger((i * 7919) % 20000);
        cds.FieldByName("T")->SetAsString("x");
        cds.Post();
    }
    EXPECT_EQ(cds.RecordCount(), 20000);
    cds.First();
    // Starts below the smallest key, 0, so the first comparison holds.
    int prev = -1;
    bool ordered = true;
    for (; !cds.Eof(); cds.Next()) {
        const int k = cds.FieldByName("K")->AsInteger();
        ordered = ordered && k >= prev;
        prev = k;
    }
    EXPECT_TRUE(ordered);
}
