/*
 * Exercises DataPacket, which turns field definitions and rows into DATAPACKET XML and back.
 * Helpers build field definitions and sample packets and compare field lists and rows recursively,
 * so nested datasets are checked to their last level. The tests go from exact round trips and
 * expected output text, through input in other encodings and spellings, to packets that must be
 * refused. Refusals are expected as EDatabaseError, and mostly judged by fragments of the
 * Portuguese message, so rewording a message can break a test.
 */
#include "platform/data/DataPacket.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace {

// For decimal types `size` is the number of decimals and `precision` the total digits: def("BCD",
// ftBCD, 2, 16) is written as WIDTH 16, DECIMALS 2. FieldNo is not set here, so a caller that
// wants numbering has to do it.
TFieldDef def(const QString &name, TFieldType t, int size = 0, int precision = 0, int attributes = 0)
{
    TFieldDef d;
    d.Name = name;
    d.DataType = t;
    d.Size = size;
    d.Precision = precision;
    d.Attributes = attributes;
    return d;
}

// Starts from text so that the decimal digits never pass through a double on their way into the
// Bcd.
QVariant bcd(const char *text) { return QVariant::fromValue(Bcd::fromString(QString::fromUtf8(text))); }

// Goes down through ChildDefs, so a difference inside a nested dataset is reported with the names
// of the fields around it. FieldNo is not compared. A failed ASSERT leaves only the current call;
// the caller carries on with its next field.
void expectSameDefs(const QList<TFieldDef> &a, const QList<TFieldDef> &b)
{
    // Must stop here on unequal sizes, because the loop indexes both lists with the same `i`.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(a[i].Name.toStdString());
        EXPECT_EQ(a[i].Name, b[i].Name);
        EXPECT_EQ(a[i].DataType, b[i].DataType) << fieldTypeName(a[i].DataType).toStdString() << " read back as "
                                                << fieldTypeName(b[i].DataType).toStdString();
        EXPECT_EQ(a[i].Size, b[i].Size);
        EXPECT_EQ(a[i].Precision, b[i].Precision);
        EXPECT_EQ(a[i].Attributes, b[i].Attributes);
        expectSameDefs(a[i].ChildDefs, b[i].ChildDefs);
    }
}

// Compares by position: value `f` of a row belongs to `defs[f]`. Rows in `a` must hold a value for
// each definition, since only the rows in `b` have their length checked before indexing.
void expectSameRows(const QList<TFieldDef> &defs, const PacketRows &a, const PacketRows &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (int r = 0; r < a.size(); ++r) {
        EXPECT_EQ(a[r].rowState, b[r].rowState);
        ASSERT_EQ(b[r].values.size(), defs.size());
        for (int f = 0; f < defs.size(); ++f) {
            SCOPED_TRACE(QStringLiteral("row %1 field %2").arg(r).arg(defs[f].Name).toStdString());
            const QVariant &x = a[r].values[f];
            const QVariant &y = b[r].values[f];
            // A nested field is compared only through the rows unpacked from it, using the child
            // definitions. The null and type checks below are skipped for it.
            if (defs[f].DataType == ftDataSet) {
                expectSameRows(defs[f].ChildDefs, DataPacket::nestedRows(x), DataPacket::nestedRows(y));
                continue;
            }
            EXPECT_EQ(x.isNull(), y.isNull());
            if (x.isNull())
                continue;
            // QVariant's == converts between numeric types, so an int 42 would equal a 64-bit 42.
            // Comparing the type as well catches a field that comes back with the right number in
            // the wrong type.
            EXPECT_EQ(x.userType(), y.userType()) << x.typeName() << " vs " << y.typeName();
            // Bcd is a custom type to QVariant, whose == would depend on how such types are
            // compared, so the decimal text is compared instead.
            if (x.userType() == qMetaTypeId<Bcd>())
                EXPECT_EQ(x.value<Bcd>().toString(), y.value<Bcd>().toString());
            else
                EXPECT_EQ(x, y) << x.toString().toStdString() << " vs " << y.toString().toStdString();
        }
    }
}

// One field of every kind the packet carries, and a nested dataset.
DataPacket everyKind()
{
    DataPacket p;
    QList<TFieldDef> &f = p.fields;
    f << def("TEXTO", ftString, 120, 0, faRequired) << def("FIXO", ftFixedChar, 2) << def("UNI", ftWideString, 30)
      << def("I1", ftShortint) << def("I2", ftSmallint) << def("I4", ftInteger, 0, 0, faReadonly) << def("AUTO", ftAutoInc)
      << def("I8", ftLargeint) << def("U1", ftByte) << def("U2", ftWord) << def("U4", ftLongWord)
      << def("R8", ftFloat) << def("CUR", ftCurrency) << def("R4", ftSingle) << def("R10", ftExtended)
      << def("BCD", ftBCD, 2, 16) << def("FMT", ftFMTBcd, 4, 18) << def("DATA", ftDate) << def("HORA", ftTime)
      << def("MOMENTO", ftDateTime) << def("CARIMBO", ftTimeStamp) << def("ATIVO", ftBoolean)
      << def("BLOB", ftBlob) << def("MEMO", ftMemo) << def("WMEMO", ftWideMemo) << def("FIGURA", ftGraphic)
      << def("BYTES", ftBytes, 4) << def("VBYTES", ftVarBytes, 8);
    TFieldDef nested = def("DETALHE", ftDataSet);
    nested.ChildDefs << def("numero", ftString, 10) << def("VALOR", ftCurrency);
    TFieldDef inner = def("linha", ftDataSet);
    inner.ChildDefs << def("coluna", ftInteger);
    nested.ChildDefs << inner;
    f << nested;
    // Runs after the nested field is appended, so the 29 top-level fields get numbers 1 to 29.
    // Child definitions keep their default FieldNo.
    for (int i = 0; i < f.size(); ++i)
        f[i].FieldNo = i + 1;

    // Holds the characters an XML attribute cannot carry as they are. A parser turns a raw CR, LF
    // or tab in an attribute into a space, so these survive only if written as character
    // references.
    const QString tricky = QString::fromUtf8("Ação “aspas” & <tag> \"q\" 'a' €\r\nsegunda linha\tcom tab; ]]>");
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty. The nine bytes mix non-text values with XML markup characters.
    const QByteArray binary("\x00\x01\xFF\x80 <&>\"", 9);
    PacketRow full;
    // Three levels are built from the inside out: these rows go into the `linha` field of the
    // first child row, and the children into DETALHE. The second row holds a NULL, so an empty row
    // element is covered below the top level too.
    PacketRows grandChildren{PacketRow{{7}, 0}, PacketRow{{QVariant()}, 0}};
    PacketRows children{PacketRow{{QString::fromUtf8("1.1 Ação"), 10.5, DataPacket::nestedValue(grandChildren)}, 0},
                        PacketRow{{QVariant(), QVariant(), QVariant()}, 0}};
    // Values follow the field order above, one per field. Several sit at the edge of their type:
    // 9007199254740993 is 2^53 + 1, which a double would round to ...992, and 4294967295 is the
    // largest unsigned 32-bit number, held here in a qint64.
    full.values = {tricky, QStringLiteral("AB"), QString::fromUtf8("日本 Ω ação"),
                   -128, -32768, std::numeric_limits<int>::min(), 42,
                   QVariant(qint64(9007199254740993LL)), 255, 65535, QVariant(qint64(4294967295LL)),
                   0.1, 1234.5678, double(1.5f), 1e300,
                   bcd("98765432109876.54"), bcd("-0.0001"), QDate(2015, 1, 31), QTime(14, 30, 5, 250),
                   QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)), QDateTime(QDate(2024, 2, 29), QTime(0, 0)),
                   true, binary, QStringLiteral("memo\r\nlinha 2"), QString::fromUtf8("memo largo ✓"),
                   QByteArray("\x89PNG", 4), QByteArray("abcd"), QByteArray(),
                   DataPacket::nestedValue(children)};
    // A non-zero state appears in the XML as RowState="4"; for rows with state 0 the attribute is
    // left out.
    full.rowState = 4;
    PacketRow nulls;
    for (int i = 0; i < f.size(); ++i)
        nulls.values << QVariant();
    PacketRow other = full;
    other.rowState = 0;
    // The indices count fields from 0 in the list above: 0 is TEXTO, 11 R8, 15 BCD, 21 ATIVO and
    // 28 DETALHE. Inserting a field before any of them means changing these numbers.
    other.values[0] = QString();      // empty string is a value, not a NULL
    other.values[11] = -2.5e-7;
    other.values[15] = bcd("-0.01");
    other.values[21] = false;
    other.values[28] = QVariant();
    p.rows << full << nulls << other;
    p.params << qMakePair(QStringLiteral("LCID"), QVariant(QStringLiteral("0")))
             << qMakePair(QStringLiteral("DEFAULT_ORDER"), QVariant(QStringLiteral("1")));
    return p;
}

} // namespace

// Checks the trip twice: first field by field and value by value, then by writing the packet that
// was read and comparing bytes. The second check also notices differences the helpers do not look
// at, such as the order of parameters.
TEST(DataPacket, EveryFieldKindRoundTripsWithNullsAndNesting)
{
    const DataPacket p = everyKind();
    const QByteArray xml = p.toXml();
    const DataPacket back = DataPacket::fromXml(xml);
    expectSameDefs(p.fields, back.fields);
    // The empty byte array of VBYTES is a value; it goes out as "" and comes back empty.
    DataPacket expected = p;
    expectSameRows(expected.fields, expected.rows, back.rows);
    ASSERT_EQ(back.params.size(), 2);
    // Asks for "lcid" although the packet holds "LCID", because parameter lookup ignores letter
    // case.
    EXPECT_EQ(back.param("lcid").toString(), "0");
    EXPECT_EQ(back.param("DEFAULT_ORDER").toString(), "1");
    // Writing what was read gives the same bytes.
    EXPECT_EQ(back.toXml(), xml);
}

// Pins the text of single values, which a round trip alone cannot do: a writer and reader that
// share the same odd format would still agree with each other.
TEST(DataPacket, ValueTextsAreExactAndShortest)
{
    const QString xml = QString::fromUtf8(everyKind().toXml());
    // Most pieces start with a space so that they match a whole attribute name. Times put three
    // digits of milliseconds straight after the seconds, so 14:30:05 and 250 ms become
    // 14:30:05250. A wide string's WIDTH is twice its Size, so UNI with 30 characters gives 60.
    // Apostrophes stay as they are because attributes are quoted with double quotes.
    for (const char *piece : {" BCD=\"98765432109876.54\"", " FMT=\"-0.0001\"", " R8=\"0.1\"", " R10=\"1e+300\"",
                              " CUR=\"1234.5678\"", " DATA=\"20150131\"", " HORA=\"14:30:05250\"",
                              " MOMENTO=\"19991231T23:59:59999\"", " ATIVO=\"TRUE\"", " ATIVO=\"FALSE\"",
                              " I8=\"9007199254740993\"", " BYTES=\"YWJjZA==\"",
                              "&quot;q&quot; 'a' €&#13;&#10;segunda linha&#9;com tab; ]]&gt;\"",
                              "<ROW RowState=\"4\" TEXTO=", "<DETALHE><ROWDETALHE numero=",
                              "<linha><ROWlinha coluna=\"7\"/><ROWlinha/></linha>",
                              "<FIELD attrname=\"BCD\" fieldtype=\"fixed\" WIDTH=\"16\" DECIMALS=\"2\"/>",
                              "<FIELD attrname=\"UNI\" fieldtype=\"string.uni\" WIDTH=\"60\"/>",
                              "<FIELD attrname=\"CUR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>",
                              "<FIELD attrname=\"DETALHE\" fieldtype=\"nested\"><FIELDS>"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(piece))) << piece;
    // The all-NULL row carries no attributes and no child element.
    EXPECT_TRUE(xml.contains("<ROW/>"));
    // A third of one written and read back is still the same double.
    DataPacket p;
    p.fields << def("X", ftFloat);
    // These doubles are easily lost in text: 1/3 becomes another number if cut to 15 digits,
    // negative zero may lose its sign, and 5e-324 is the smallest positive double.
    p.rows << PacketRow{{1.0 / 3.0}, 0} << PacketRow{{-0.0}, 0} << PacketRow{{5e-324}, 0};
    const DataPacket back = DataPacket::fromXml(p.toXml());
    EXPECT_EQ(back.rows[0].values[0].toDouble(), 1.0 / 3.0);
    // Negative zero compares equal to zero, so only the sign bit shows whether it survived.
    EXPECT_TRUE(std::signbit(back.rows[1].values[0].toDouble()));
    EXPECT_EQ(back.rows[2].values[0].toDouble(), 5e-324);
}

// Compares the whole output byte for byte, so attribute order, spacing and every omitted attribute
// count. Any change to the writer's layout shows up here.
TEST(DataPacket, GoldenPacketOfASmallTable)
{
    DataPacket p;
    // The last argument marks the field as required, which becomes required="true" in the expected
    // text.
    p.fields.Add("SEQ", ftInteger, 0, true);
    p.fields.Add("NOME", ftString, 40);
    p.fields.Add("VALOR", ftCurrency);
    p.fields.Add("DTLAN", ftDate);
    p.fields.Add("ATIVO", ftBoolean);
    p.params << qMakePair(QStringLiteral("LCID"), QVariant(0));
    // The second row leaves VALOR and DTLAN NULL; its element must lack both attributes rather
    // than carry them empty. The "&" in its name must come out as &amp;.
    p.rows << PacketRow{{1, QString::fromUtf8("TOTAL RECEITA CORRENTE LÍQUIDA"), 1234.5, QDate(2014, 12, 31), true}, 0}
           << PacketRow{{2, QStringLiteral("A & B"), QVariant(), QVariant(), false}, 0};
    const QByteArray expected = QByteArray(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"SEQ\" fieldtype=\"i4\" required=\"true\"/>"
        "<FIELD attrname=\"NOME\" fieldtype=\"string\" WIDTH=\"40\"/>"
        "<FIELD attrname=\"VALOR\" fieldtype=\"r8\" SUBTYPE=\"Money\"/>"
        "<FIELD attrname=\"DTLAN\" fieldtype=\"date\"/>"
        "<FIELD attrname=\"ATIVO\" fieldtype=\"boolean\"/>"
        "</FIELDS><PARAMS LCID=\"0\"/></METADATA><ROWDATA>"
        "<ROW SEQ=\"1\" NOME=\"TOTAL RECEITA CORRENTE L\xC3\x8DQUIDA\" VALOR=\"1234.5\" DTLAN=\"20141231\" ATIVO=\"TRUE\"/>"
        "<ROW SEQ=\"2\" NOME=\"A &amp; B\" ATIVO=\"FALSE\"/>"
        "</ROWDATA></DATAPACKET>");
    EXPECT_EQ(p.toXml(), expected);
}

// Puts one value through several encodings and expects the same text each time. The euro sign
// matters most: byte 0x80 is the euro in Windows-1252 but a control character in ISO-8859-1, so a
// packet declared as ISO-8859-1 still has to be read as Windows-1252.
TEST(DataPacket, ReadsWindows1252AndUtf8Packets)
{
    // "Ação €" in each of the ways older writers stored it.
    const QByteArray body("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"NOME\" fieldtype=\"string\" "
                          "WIDTH=\"20\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW NOME=\"@\"/></ROWDATA></DATAPACKET>");
    auto packet = [&](const char *decl, const QByteArray &value) {
        // replace() changes the array in place, so each packet works on its own copy and the "@"
        // placeholder stays in `body` for the next one.
        QByteArray b = body;
        return QByteArray(decl) + b.replace("@", value);
    };
    struct Case { const char *what; QByteArray bytes; };
    // These bytes are not valid UTF-8, since 0xE7 must be followed by continuation bytes and 0xE3
    // is not one. The cases without a declared encoding therefore cannot be read by assuming
    // UTF-8.
    const QByteArray cp1252("A\xE7\xE3o \x80");
    const QByteArray utf8("A\xC3\xA7\xC3\xA3o \xE2\x82\xAC");
    const Case cases[] = {
        {"declared ISO-8859-1", packet("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", cp1252)},
        {"declared windows-1252", packet("<?xml version='1.0' encoding='windows-1252' standalone='yes'?>\r\n", cp1252)},
        {"undeclared ANSI bytes", packet("<?xml version=\"1.0\" standalone=\"yes\"?>  ", cp1252)},
        {"no declaration, ANSI", packet("", cp1252)},
        {"declared UTF-8", packet("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", utf8)},
        {"UTF-8 with BOM", packet("\xEF\xBB\xBF<?xml version=\"1.0\"?>", utf8)},
        {"character references", packet("<?xml version=\"1.0\"?>", "A&#231;&#xE3;o &#8364;")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DataPacket p = DataPacket::fromXml(c.bytes);
        ASSERT_EQ(p.rows.size(), 1);
        EXPECT_EQ(p.rows[0].values[0].toString(), QString::fromUtf8("Ação €"));
    }
    // UTF-16 with a byte-order mark.
    const QString text = QString::fromUtf8(packet("<?xml version=\"1.0\" encoding=\"UTF-16\"?>", utf8));
    // FF FE is the little-endian mark. The code units appended next are in the machine's own byte
    // order, so mark and text agree on a little-endian machine. The byte count is twice size()
    // because size() counts 16-bit units.
    QByteArray utf16("\xFF\xFE");
    utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    EXPECT_EQ(DataPacket::fromXml(utf16).rows[0].values[0].toString(), QString::fromUtf8("Ação €"));
}

// Reads a packet whose names differ in case between definition and row, whose attributes come in
// another order, and whose values use forms the writer does not produce. Each value must still
// arrive in the type its field declares.
TEST(DataPacket, ToleratesLetterCaseOrderUnknownAttributesAndOtherValueForms)
{
    const QByteArray xml(
        "<?xml version=\"1.0\"?>\n<datapacket version=\"2.0\">\n  <metadata>\n    <fields>\n"
        "      <field fieldtype=\"I4\" ATTRNAME=\"Seq\" extra=\"x\"/>\n"
        "      <field width=\"5\" attrname=\"Nome\" fieldtype=\"string\" required=\"TRUE\"/>\n"
        "      <field attrname=\"Quando\" fieldtype=\"dateTime\"/>\n"
        "      <field attrname=\"Hora\" fieldtype=\"time\"/>\n"
        "      <field attrname=\"Dia\" fieldtype=\"date\"/>\n"
        "      <field attrname=\"Valor\" fieldtype=\"fixed\" decimals=\"2\" width=\"15\"/>\n"
        "      <field attrname=\"Taxa\" fieldtype=\"r8\" subtype=\"Percent\"/>\n"
        "      <field attrname=\"Ok\" fieldtype=\"boolean\"/>\n"
        "      <field attrname=\"Obs\" fieldtype=\"bin.hex\" subtype=\"text\"/>\n"
        "      <field attrname=\"grupo\" fieldtype=\"nested\"><fields><field attrname=\"numero\" fieldtype=\"string\" WIDTH=\"10\"/></fields><params/></field>\n"
        "    </fields>\n    <params lcid=\"1046\"/>\n  </metadata>\n  <rowdata>\n"
        "    <row quando=\"2015-01-31T14:30:05.25\" NOME=\"ab\" rowstate=\"8\" SEQ=\"12.0\" desconhecido=\"1\" hora=\"143005\""
        " dia=\"2015-01-31\" valor=\"1234,5\" taxa=\"1,25\" ok=\"t\" obs=\"a&#10;b\">"
        "<GRUPO><ROWgrupo NUMERO=\"1\"/><ROWgrupo/></GRUPO></row>\n"
        "    <row Quando=\"20150131\" Hora=\"14:30\" Dia=\"20150131T10:00:00000\"/>\n"
        "  </rowdata>\n</datapacket>\n");
    const DataPacket p = DataPacket::fromXml(xml);
    ASSERT_EQ(p.fields.size(), 10);
    EXPECT_EQ(p.fields[0].DataType, ftInteger);
    EXPECT_EQ(p.fields[0].Name, "Seq");
    EXPECT_EQ(p.fields[1].Size, 5);
    EXPECT_TRUE(p.fields[1].Required());
    // A "fixed" field maps its width to Precision and its decimals to Size, so width 15 with 2
    // decimals gives Precision 15 and Size 2.
    EXPECT_EQ(p.fields[5].DataType, ftBCD);
    EXPECT_EQ(p.fields[5].Precision, 15);
    EXPECT_EQ(p.fields[5].Size, 2);
    EXPECT_EQ(p.fields[6].DataType, ftFloat); // unknown subtype of a known type
    // The "text" subtype turns a binary field type into a memo, which is why its value is later
    // read as plain text with a line break.
    EXPECT_EQ(p.fields[8].DataType, ftMemo);
    EXPECT_EQ(p.fields[9].ChildDefs.size(), 1);
    EXPECT_EQ(p.param("LCID").toString(), "1046");
    ASSERT_EQ(p.rows.size(), 2);
    const QVariantList &r = p.rows[0].values;
    EXPECT_EQ(p.rows[0].rowState, 8);
    // "12.0" is accepted for an integer field because its fraction is zero, and the result is an
    // int rather than a double.
    EXPECT_EQ(r[0], QVariant(12));
    EXPECT_EQ(r[1].toString(), "ab");
    EXPECT_EQ(r[2].toDateTime(), QDateTime(QDate(2015, 1, 31), QTime(14, 30, 5, 250)));
    EXPECT_EQ(r[3].toTime(), QTime(14, 30, 5));
    EXPECT_EQ(r[4].toDate(), QDate(2015, 1, 31));
    // The comma in "1234,5" is taken as the decimal point, and the value is filled out to the
    // field's two decimals. The float field below accepts a comma in the same way.
    EXPECT_EQ(r[5].value<Bcd>().toString(), "1234.50");
    EXPECT_EQ(r[6].toDouble(), 1.25);
    EXPECT_EQ(r[7], QVariant(true));
    EXPECT_EQ(r[8].toString(), "a\nb");
    const PacketRows children = DataPacket::nestedRows(r[9]);
    ASSERT_EQ(children.size(), 2);
    EXPECT_EQ(children[0].values[0].toString(), "1");
    EXPECT_TRUE(children[1].values[0].isNull());
    const QVariantList &s = p.rows[1].values;
    // A date alone gives midnight in a date-time field, while a date field given a date and time
    // keeps only the date.
    EXPECT_EQ(s[2].toDateTime(), QDateTime(QDate(2015, 1, 31), QTime(0, 0)));
    EXPECT_EQ(s[3].toTime(), QTime(14, 30));
    EXPECT_EQ(s[4].toDate(), QDate(2015, 1, 31));
    // A field missing from the row element still has its place in the value list, as NULL. The
    // same holds for a nested field without a child element.
    EXPECT_TRUE(s[0].isNull());
    EXPECT_TRUE(s[9].isNull());
}

// Each damaged packet must raise EDatabaseError with the common prefix and with fragments that let
// a user find the fault: the value, the field, the row and what was expected. Another exception
// type would escape the catch and fail the test.
TEST(DataPacket, ReadErrorsNameWhatIsWrong)
{
    const QByteArray head("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"SEQ\" fieldtype=\"i2\"/>"
                          "<FIELD attrname=\"DIA\" fieldtype=\"date\"/><FIELD attrname=\"D\" fieldtype=\"nested\"><FIELDS>"
                          "<FIELD attrname=\"V\" fieldtype=\"r8\"/></FIELDS></FIELD></FIELDS><PARAMS/></METADATA><ROWDATA>");
    const QByteArray tail("</ROWDATA></DATAPACKET>");
    struct Case { const char *what; QByteArray xml; QStringList mustContain; };
    // Rows are counted from 1, so "abc" in the second ROW is reported at "linha 2". An i2 field
    // holds at most 32767, which makes 40000 a range error. A nested fault names the inner row
    // first and its parent row in brackets.
    const Case cases[] = {
        {"empty", QByteArray(), {"não é XML"}},
        {"truncated", "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIE", {"não é XML", "posição"}},
        {"text", "isto não é um pacote", {"não é XML"}},
        {"other root", "<?xml version=\"1.0\"?><html><body/></html>", {"não é um pacote de dados", "<html>"}},
        {"no metadata", "<DATAPACKET Version=\"2.0\"><ROWDATA/></DATAPACKET>", {"não é um pacote de dados", "METADATA"}},
        {"unknown field type",
         "<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"X\" fieldtype=\"complex\"/></FIELDS></METADATA></DATAPACKET>",
         {"X", "tipo desconhecido", "complex"}},
        {"field without name",
         "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>", {"não tem nome", "nº 1"}},
        {"bad integer", head + "<ROW SEQ=\"1\"/><ROW SEQ=\"abc\"/>" + tail, {"\"abc\"", "\"SEQ\"", "linha 2", "número inteiro"}},
        {"integer out of range", head + "<ROW SEQ=\"40000\"/>" + tail, {"\"40000\"", "\"SEQ\"", "linha 1", "i2"}},
        {"bad date", head + "<ROW DIA=\"20151332\"/>" + tail, {"\"20151332\"", "\"DIA\"", "linha 1", "data"}},
        {"bad nested value", head + "<ROW><D><ROWD V=\"1\"/><ROWD V=\"x\"/></D></ROW>" + tail,
         {"\"x\"", "\"V\"", "linha 2 de D (linha 1)", "número"}},
        {"unsupported encoding", "<?xml version=\"1.0\" encoding=\"klingon-9\"?><DATAPACKET/>", {"codificação", "klingon-9"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DataPacket::fromXml(c.xml);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Pacote de dados inválido: "))) << e.message().toStdString();
            for (const QString &part : c.mustContain)
                EXPECT_TRUE(e.message().contains(part)) << e.message().toStdString() << " lacks " << part.toStdString();
        }
    }
}

// The writer must raise an error rather than produce XML that could not be read back to the same
// data. Each case breaks one rule, and the message must name the field, character or count
// concerned.
TEST(DataPacket, WriterRefusesWhatItCannotWriteFaithfully)
{
    struct Case { const char *what; DataPacket packet; const char *mustContain; };
    // Wraps one definition and one value into a packet with a single row, so nothing but that pair
    // can cause the error.
    auto one = [](TFieldDef d, QVariant v) {
        DataPacket p;
        p.fields << d;
        p.rows << PacketRow{{v}, 0};
        return p;
    };
    // Names are matched without regard to case when reading, so these two could not be told apart.
    // The packet has no rows: the field list alone must be refused.
    DataPacket twins;
    twins.fields << def("Valor", ftInteger) << def("VALOR", ftInteger);
    DataPacket shortRow;
    shortRow.fields << def("A", ftInteger) << def("B", ftInteger);
    shortRow.rows << PacketRow{{1}, 0};
    // The literal "a\x01" "b" is split because b is a hex digit and would otherwise become part of
    // the escape. The name with a space is refused because field names become XML attribute names
    // in the rows.
    const Case cases[] = {
        {"control character", one(def("NOME", ftString, 10), QStringLiteral("a\x01" "b")), "U+0001"},
        {"infinity", one(def("X", ftFloat), std::numeric_limits<double>::infinity()), "finito"},
        {"NaN", one(def("X", ftCurrency), std::nan("")), "finito"},
        {"name with space", one(def("MEU CAMPO", ftInteger), 1), "MEU CAMPO"},
        {"names differing in case", twins, "maiúsculas"},
        {"row shorter than fields", shortRow, "1 valores para 2 campos"},
        {"value of another kind", one(def("N", ftInteger), QStringLiteral("doze")), "\"N\""},
        {"unsupported type", one(def("V", ftVariant), 1), "\"V\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.packet.toXml();
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mustContain))) << e.message().toStdString();
        }
    }
}

TEST(DataPacket, FilesAreWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("RREO_ANEXO03_TOT.XML");
    DataPacket p;
    p.fields << def("ANO", ftInteger) << def("NOME", ftString, 40);
    p.rows << PacketRow{{2014, QString::fromUtf8("Ação")}, 0};
    p.saveToFile(path);
    const DataPacket back = DataPacket::loadFromFile(path);
    ASSERT_EQ(back.rows.size(), 1);
    EXPECT_EQ(back.rows[0].values[1].toString(), QString::fromUtf8("Ação"));

    // A packet that cannot be written leaves the old file as it was, and no stray files.
    DataPacket bad = p;
    // Text in an integer field makes the writer fail, which gives a save that breaks down while a
    // good file already exists under the same path.
    bad.rows[0].values[0] = QStringLiteral("não é número");
    EXPECT_THROW(bad.saveToFile(path), EDatabaseError);
    EXPECT_EQ(DataPacket::loadFromFile(path).rows[0].values[0], QVariant(2014));
    // An exact list of one name shows that the failed save left no temporary file beside the old
    // one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"RREO_ANEXO03_TOT.XML"});

    try {
        DataPacket::loadFromFile(dir.filePath("FALTA.XML"));
        ADD_FAILURE();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("FALTA.XML"));
    }
    try {
        // The folder does not exist and saving must not create it; the error has to name the file.
        p.saveToFile(dir.filePath("sem/pasta/X.XML"));
        ADD_FAILURE();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("X.XML"));
    }
    QFile junk(dir.filePath("LIXO.XML"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("<DATAPACKET");
    // Closing flushes the bytes to disk before the file is opened again for reading. The message
    // must then give both the file name and the XML fault.
    junk.close();
    try {
        DataPacket::loadFromFile(junk.fileName());
        ADD_FAILURE();
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("LIXO.XML") && e.message().contains(QString::fromUtf8("não é XML")))
            << e.message().toStdString();
    }
}

// A packet nested `depth` levels deep (field N inside field N ...), with one
// row at every level when `withRows`.
static QByteArray nestedPacket(int depth, bool withRows)
{
    // Each level declares V and then N, so V is value 0 and N value 1 in every row that has a
    // nested level. The opening tags are written first and closed in a second loop, which keeps
    // the builder free of recursion even for 20,000 levels.
    QByteArray x("<DATAPACKET Version=\"2.0\"><METADATA><FIELDS>");
    for (int i = 0; i < depth; ++i)
        x += "<FIELD attrname=\"V\" fieldtype=\"i4\"/><FIELD attrname=\"N\" fieldtype=\"nested\"><FIELDS>";
    // The innermost level has only V, so `depth` counts the nested fields and not the field lists,
    // of which there is one more.
    x += "<FIELD attrname=\"V\" fieldtype=\"i4\"/>";
    for (int i = 0; i < depth; ++i)
        x += "</FIELDS></FIELD>";
    x += "</FIELDS><PARAMS/></METADATA><ROWDATA>";
    if (withRows) {
        // The outer row has V=0 and the row at level i has V=i, so a test can tell from the value
        // how deep it has come.
        x += "<ROW V=\"0\">";
        for (int i = 1; i <= depth; ++i)
            x += "<N><ROWN V=\"" + QByteArray::number(i) + "\">";
        for (int i = 0; i < depth; ++i)
            x += "</ROWN></N>";
        x += "</ROW>";
    }
    return x + "</ROWDATA></DATAPACKET>";
}

// Oversized numbers and extreme nesting must end in the same EDatabaseError as any other damaged
// packet, with a message of limited length.
TEST(DataPacket, HostilePacketsGiveTheReadError)
{
    // Width 18 with 4 decimals leaves 14 digits before the point, while 1e17 needs 18.
    const QByteArray fixedOutOfRange(
        "<DATAPACKET Version=\"2.0\"><METADATA><FIELDS><FIELD attrname=\"VALOR\" fieldtype=\"fixed\" WIDTH=\"18\" "
        "DECIMALS=\"4\"/></FIELDS><PARAMS/></METADATA><ROWDATA><ROW VALOR=\"1e17\"/></ROWDATA></DATAPACKET>");
    QByteArray bigScale = fixedOutOfRange;
    // The value is lowered to 1e3 along with the change to 40 decimals, so the number's own size
    // is not what gets it refused.
    bigScale.replace("DECIMALS=\"4\"", "DECIMALS=\"40\"").replace("1e17", "1e3");
    struct Case { const char *what; QByteArray xml; QStringList mustContain; };
    const Case cases[] = {
        // Once an overflow exception that skipped the damaged-packet handling.
        {"fixed value out of range", fixedOutOfRange, {"\"1e17\"", "\"VALOR\"", "linha 1", "número decimal"}},
        {"fixed with more decimals than a number holds", bigScale, {"\"1e3\"", "\"VALOR\"", "número decimal"}},
        // Once a crash (10,000-20,000 levels) or minutes and gigabytes (8,000).
        {"nested 33 levels", nestedPacket(33, false), {"\"N.N.N", "mais de 32 níveis"}},
        {"nested 10,000 levels", nestedPacket(10000, true), {"mais de 32 níveis"}},
        {"nested 20,000 levels", nestedPacket(20000, false), {"mais de 32 níveis"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            DataPacket::fromXml(c.xml);
            ADD_FAILURE() << "no error";
        } catch (const EDatabaseError &e) {
            EXPECT_TRUE(e.message().startsWith(QString::fromUtf8("Pacote de dados inválido: "))) << e.message().toStdString();
            for (const QString &part : c.mustContain)
                EXPECT_TRUE(e.message().contains(part)) << e.message().left(300).toStdString() << " lacks " << part.toStdString();
            // The path of a field 20,000 levels down would run to about 40,000 characters, so the
            // message has to shorten it.
            EXPECT_LT(e.message().size(), 1000);
        }
    }
}

// The counterpart to the refusals above: 31 levels lie within the limit of 32 and must be read,
// written and read again without loss.
TEST(DataPacket, NestingWithinTheBoundRoundTripsAndNamesDeepRows)
{
    const DataPacket p = DataPacket::fromXml(nestedPacket(31, true));
    EXPECT_EQ(DataPacket::fromXml(p.toXml()).toXml(), p.toXml());
    PacketRows level = p.rows;
    // Each step opens value 1, the N field, of the only row at that level. After 31 steps the row
    // reached is the innermost, whose V is 31.
    for (int i = 0; i < 31; ++i)
        level = DataPacket::nestedRows(level.at(0).values.at(1));
    ASSERT_EQ(level.size(), 1);
    EXPECT_EQ(level.at(0).values.at(0), QVariant(31));

    // A bad value deep down is named through every row that holds it.
    QByteArray bad = nestedPacket(3, true);
    // Only the deepest row has V="3", so the replacement damages that row alone. The expected
    // message lists three rows of N from the inside out and ends with the top-level row.
    bad.replace("V=\"3\"", "V=\"x\"");
    try {
        DataPacket::fromXml(bad);
        ADD_FAILURE() << "no error";
    } catch (const EDatabaseError &e) {
        EXPECT_TRUE(e.message().contains("linha 1 de N (linha 1 de N (linha 1 de N (linha 1)))")) << e.message().toStdString();
    }
}
