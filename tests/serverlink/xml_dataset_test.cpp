// Datasets as XML data packets: every field kind survives writing and
// reading, the common table of the companion service, the fixed layout,
// and the errors of texts that are not data packets.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <cfloat>
#include <climits>
#include <cmath>
#include <memory>

#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/gbk.h"
#include "serverlink/wexo_service.h"

namespace {
// One column of each kind.
struct TKind {
  // Size goes to the field definition as it stands: characters for text, digits after the point
  // for ftBCD, and 0 for kinds without a size.
  const char* Name;
  TFieldType Type;
  int Size;
};
// The order is the column order. The rows below list their values by position, and the tests use
// fixed numbers such as Fields(0) for F_TEXT and Fields(3) for F_INT, so a new kind belongs at the
// end and needs a value in each full row.
const TKind Kinds[] = {{"F_TEXT", ftString, 50},   {"F_WIDE", ftWideString, 4000}, {"F_SMALL", ftSmallint, 0},
                       {"F_INT", ftInteger, 0},    {"F_LARGE", ftLargeint, 0},     {"F_AUTO", ftAutoInc, 0},
                       {"F_FLAG", ftBoolean, 0},   {"F_FLOAT", ftFloat, 0},        {"F_MONEY", ftCurrency, 0},
                       {"F_BCD", ftBCD, 4},        {"F_DATE", ftDate, 0},          {"F_TIME", ftTime, 0},
                       {"F_STAMP", ftDateTime, 0}, {"F_MEMO", ftMemo, 0},          {"F_BLOB", ftBlob, 0}};

std::unique_ptr<TClientDataSet> AllKinds() {
  auto ds = std::make_unique<TClientDataSet>(QStringLiteral("cdsKinds"));
  for (const TKind& k : Kinds) {
    TFieldDef& def = ds->FieldDefs().Add(QString::fromLatin1(k.Name), k.Type, k.Size);
    // For ftBCD the size holds only the decimals, so the total number of digits has to be set
    // apart: 20 digits, 4 of them after the point.
    if (k.Type == ftBCD) def.Precision = 20;
  }
  // The definitions must be complete before CreateDataSet builds the columns from them. The
  // required mark on the first column is later checked in the packet read back.
  ds->FieldDefs()[0].Required = true;
  ds->CreateDataSet();
  return ds;
}

QByteArray AllBytes() {
  QByteArray b;
  // Every byte value once, including 0, so that a blob treated as text or cut at a zero byte would
  // not come back equal.
  for (int i = 0; i < 256; ++i) b.append(char(i));
  return b;
}

// Chinese text, XML's own characters, line breaks, tabs and a character
// outside the basic plane.
const QString XmlOdd = QStringLiteral("岚舟 <&>\"' 足浴\r\n\t第二行 \U0001F375 ①");

// Each row gives 15 values in the order of Kinds. Currency::fromRaw counts in units of 1/10000, so
// 1285000 is 128.5 and -5 is -0.0005. INT64_MAX / 10000 * 10000 - 1 gives 9223372036854769999, an
// amount with four nines after the point close to the upper limit, where a detour through a
// floating point number would lose digits. -DBL_MIN / 4 is a subnormal number, and the text widths
// 50 and 4000 are filled completely.
const std::vector<std::vector<Variant>> Rows = {
    {Variant(QStringLiteral("足浴")), Variant(XmlOdd), Variant(int32_t(12)), Variant(305),
     Variant(int64_t(1) << 40), Variant(1), Variant(true), Variant(0.1), Variant(Currency::fromRaw(1285000)),
     Variant(Currency::fromRaw(-5)), Variant(TDateTime::EncodeDate(2024, 3, 1)),
     Variant(TDateTime::EncodeTime(10, 30, 15, 250)),
     Variant(TDateTime::EncodeDateTime(1850, 6, 15, 13, 45, 30, 500)),
     Variant(QString(3000, QChar(u'钟')) + XmlOdd), Variant(AllBytes())},
    // Empty values: not null.
    {Variant(QString()), Variant(QString()), Variant(int32_t(0)), Variant(0), Variant(int64_t(0)), Variant(0),
     Variant(false), Variant(0.0), Variant(Currency()), Variant(Currency()), Variant(TDateTime()),
     Variant(TDateTime()), Variant(TDateTime()), Variant(QString()), Variant(QByteArray())},
    // Null everywhere but the required text.
    {Variant(QStringLiteral("空")), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
     Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null(),
     Variant::Null(), Variant::Null(), Variant::Null(), Variant::Null()},
    // The largest values.
    {Variant(QString(50, QChar(u'岚'))), Variant(QString(4000, QChar(u'舟'))), Variant(int32_t(INT16_MAX)),
     Variant(INT32_MAX), Variant(INT64_MAX), Variant(INT32_MAX), Variant(true), Variant(DBL_MAX),
     Variant(Currency::max()), Variant(Currency::fromRaw(INT64_MAX / 10000 * 10000 - 1)),
     Variant(TDateTime::EncodeDate(9999, 12, 31)), Variant(TDateTime::EncodeTime(23, 59, 59, 999)),
     Variant(TDateTime::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)), Variant(QString(20000, QChar(u'x'))),
     Variant(AllBytes().repeated(40))},
    {Variant(QStringLiteral("-")), Variant(QStringLiteral(" ")), Variant(int32_t(INT16_MIN)),
     Variant(INT32_MIN), Variant(INT64_MIN), Variant(INT32_MIN), Variant(false), Variant(-DBL_MIN / 4),
     Variant(Currency::min()), Variant(Currency::fromRaw(-(INT64_MAX / 10000 * 10000 - 1))),
     Variant(TDateTime::EncodeDate(1, 1, 1)), Variant(TDateTime::EncodeTime(0, 0, 0, 1)),
     Variant(TDateTime::EncodeDateTime(1, 1, 2, 23, 59, 59, 999)), Variant(QStringLiteral("\n")),
     Variant(QByteArray(1, '\0'))},
};

// Copies all cells by row and column number, so two datasets can be compared as a whole and the
// copy stays as it was when the dataset changes later.
std::vector<std::vector<Variant>> ValuesOf(TClientDataSet& ds) {
  std::vector<std::vector<Variant>> rows;
  for (int r = 0; r < ds.RecordCount(); ++r) {
    auto& row = rows.emplace_back();
    for (int f = 0; f < ds.FieldCount(); ++f) row.push_back(ds.ValueAt(r, f));
  }
  return rows;
}

// Text for failure messages. Bytes are given by their count and other values cut to 60 characters,
// because some cells hold up to 20000. The type name is included, since two values can look alike
// and differ only in type.
QString Describe(const Variant& v) {
  if (v.isNull()) return QStringLiteral("null");
  if (v.type() == TVarType::Bytes) return QStringLiteral("bytes(%1)").arg(v.toBytes().size());
  return v.typeName() + u':' + v.toString().left(60);
}
}  // namespace

TEST(XmlDataPacket, EveryKindRoundTrips) {
  auto ds = AllKinds();
  for (const auto& row : Rows) ds->AppendRecord(row);
  // Taken before writing, because CreateXMLByDataSet changes the dataset it is given: it merges
  // the change log.
  const auto before = ValuesOf(*ds);
  const QString xml = TWexoService::CreateXMLByDataSet(*ds);
  EXPECT_TRUE(TWexoService::CheckStrIsXML(xml));
  const std::unique_ptr<TClientDataSet> back = TWexoService::XMLToDataSet(xml);
  ASSERT_TRUE(back->Active());
  // Rows read from a packet count as the original state, not as insertions, so a dataset just
  // loaded reports no changes.
  EXPECT_EQ(back->ChangeCount(), 0);
  // An assertion that stops the test, since the loops below use the same column numbers on both
  // datasets and on Kinds.
  ASSERT_EQ(back->FieldCount(), int(std::size(Kinds)));
  for (int f = 0; f < back->FieldCount(); ++f) {
    const TField* a = ds->Fields(f);
    const TField* b = back->Fields(f);
    EXPECT_EQ(b->FieldName(), a->FieldName());
    EXPECT_EQ(b->DataType(), a->DataType()) << a->FieldName().toStdString();
    // The size has to be brought back to characters: for wide text the packet holds twice the
    // number, as the layout test shows with 20 and 40.
    EXPECT_EQ(b->Size(), a->Size()) << a->FieldName().toStdString();
    EXPECT_EQ(b->Precision(), a->Precision()) << a->FieldName().toStdString();
    EXPECT_EQ(b->Scale(), a->Scale()) << a->FieldName().toStdString();
  }
  EXPECT_TRUE(back->Fields(0)->Required);
  const auto after = ValuesOf(*back);
  // The comparison below runs over the old rows and uses the same index on the new ones, so a
  // different row count must end the test here.
  ASSERT_EQ(after.size(), before.size());
  for (size_t r = 0; r < before.size(); ++r)
    for (size_t f = 0; f < before[r].size(); ++f)
      EXPECT_TRUE(after[r][f] == before[r][f])
          << "row " << r << " " << Kinds[f].Name << ": " << Describe(before[r][f]).toStdString() << " became "
          << Describe(after[r][f]).toStdString();

  // Not-a-number and the infinities of a float column.
  auto floats = std::make_unique<TClientDataSet>();
  // These values have a dataset of their own because not-a-number is not equal to itself, so the
  // cell comparison above would fail even after a correct round trip. It is checked with isnan
  // instead.
  floats->FieldDefs().Add(QStringLiteral("F_FLOAT"), ftFloat);
  floats->CreateDataSet();
  for (double d : {std::nan(""), HUGE_VAL, -HUGE_VAL}) floats->AppendRecord({Variant(d)});
  auto readFloats = TWexoService::XMLToDataSet(TWexoService::CreateXMLByDataSet(*floats));
  readFloats->First();
  EXPECT_TRUE(std::isnan(readFloats->Fields(0)->AsFloat()));
  readFloats->Next();
  EXPECT_EQ(readFloats->Fields(0)->AsFloat(), HUGE_VAL);
  readFloats->Next();
  EXPECT_EQ(readFloats->Fields(0)->AsFloat(), -HUGE_VAL);
}

TEST(XmlDataPacket, WriterMergesTheChangeLog) {
  auto ds = AllKinds();
  for (const auto& row : Rows) ds->AppendRecord(row);
  // The rows become the original state first, so the deletion and the edit that follow are real
  // entries in the change log, not changes to rows that were just inserted.
  ds->MergeChangeLog();
  ds->First();
  ds->Delete();  // the first row goes
  // After the deletion the cursor stands on the row that followed, the one with empty values. It
  // is now the first row and gets the new text.
  ds->Edit();
  ds->Fields(0)->SetAsString(QStringLiteral("改"));
  ds->Post();
  // One value for 15 columns: it goes to the required text column, and the others are left without
  // a value.
  ds->AppendRecord({Variant(QStringLiteral("新"))});
  ds->Edit();
  ds->Fields(3)->SetAsInteger(9);  // an edit still pending
  // Makes sure that there is something to merge; otherwise the zero after writing would prove
  // nothing.
  ASSERT_GT(ds->ChangeCount(), 0);
  const QString xml = TWexoService::CreateXMLByDataSet(*ds);
  // Writing has an effect on the source: the open edit is posted, the log is merged and the state
  // is back to browsing. A caller that needs the change log has to use it before making the
  // packet.
  EXPECT_EQ(ds->ChangeCount(), 0);
  EXPECT_EQ(ds->State(), dsBrowse);
  auto back = TWexoService::XMLToDataSet(xml);
  // Five rows, less the deleted one, plus the new one, gives five again. The texts at both ends,
  // checked below, show that the right rows are there.
  EXPECT_EQ(back->RecordCount(), int(Rows.size()));
  EXPECT_TRUE(ValuesOf(*back) == ValuesOf(*ds));
  back->First();
  EXPECT_EQ(back->Fields(0)->AsString(), u"改");
  back->Last();
  EXPECT_EQ(back->Fields(0)->AsString(), u"新");
  // The 9 was never posted by the test, so it can be in the packet only because the writer
  // completed the pending edit.
  EXPECT_EQ(back->Fields(3)->AsInteger(), 9);

  TClientDataSet closed;
  // A closed dataset is reported as a database error, not as a packet error, so callers that catch
  // EDataPacketError alone will not get it.
  EXPECT_THROW(TWexoService::CreateXMLByDataSet(closed), EDatabaseError);
}

TEST(XmlDataPacket, Layout) {
  TClientDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 10).Required = true;
  // WIDTH counts bytes for this type, two for each character, so the size 20 is written as 40. For
  // the plain string above the number is written unchanged.
  ds.FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 20);
  // The size 2 becomes DECIMALS and the precision 8 becomes WIDTH. The amount below is written as
  // 128.5, without a zero to fill the second decimal.
  ds.FieldDefs().Add(QStringLiteral("F_MONEY"), ftBCD, 2).Precision = 8;
  ds.FieldDefs().Add(QStringLiteral("F_AT"), ftDateTime);
  ds.CreateDataSet();
  // In the expected time, 5 seconds and 7 milliseconds are written together as 05007, with two and
  // three digits and no point between them.
  ds.AppendRecord({Variant("A1"), Variant("岚&舟"), Variant(Currency::fromRaw(1285000)),
                   Variant(TDateTime::EncodeDateTime(2024, 3, 1, 10, 30, 5, 7))});
  // An empty text and a null must stay different: the empty one is written as an attribute without
  // content, the null has no attribute at all. The second row therefore shows F_ID alone.
  ds.AppendRecord({Variant(""), Variant::Null(), Variant::Null(), Variant::Null()});
  // The whole text is compared, so the order of the attributes, the empty PARAMS element and the
  // absence of any white space are part of the fixed layout.
  EXPECT_EQ(TWexoService::CreateXMLByDataSet(ds),
            QStringLiteral(
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"F_ID\" fieldtype=\"string\" WIDTH=\"10\" required=\"true\"/>"
                "<FIELD attrname=\"F_NAME\" fieldtype=\"string.uni\" WIDTH=\"40\"/>"
                "<FIELD attrname=\"F_MONEY\" fieldtype=\"fixed\" DECIMALS=\"2\" WIDTH=\"8\"/>"
                "<FIELD attrname=\"F_AT\" fieldtype=\"dateTime\"/></FIELDS><PARAMS/></METADATA>"
                "<ROWDATA><ROW F_ID=\"A1\" F_NAME=\"岚&amp;舟\" F_MONEY=\"128.5\" "
                "F_AT=\"20240301T10:30:05007\"/><ROW F_ID=\"\"/></ROWDATA></DATAPACKET>"));

  // A packet of another writer: attributes in another letter case, a memo
  // as GBK text, markers of no field, layout white space.
  const QString other =
      QStringLiteral(
          "<?xml version=\"1.0\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">\n<METADATA><FIELDS>\n"
          "<FIELD attrname=\"F_ID\" fieldtype=\"i4\"/>\n<FIELD attrname=\"F_NOTE\" fieldtype=\"bin.hex\" "
          "SUBTYPE=\"Text\"/>\n"
          "</FIELDS><PARAMS LCID=\"2052\"/></METADATA>\n<ROWDATA>\n<ROW RowState=\"4\" f_id=\"3\" "
          "F_NOTE=\"%1\"/>\n"
          "</ROWDATA>\n</DATAPACKET>\n")
          .arg(QString::fromLatin1(Gbk::encode(QStringLiteral("加钟")).toBase64()));
  auto back = TWexoService::XMLToDataSet(other);
  ASSERT_EQ(back->RecordCount(), 1);
  // The row spells the attribute f_id, so values are assigned to fields without regard to letter
  // case. RowState matches no field and must be passed over.
  EXPECT_EQ(back->FieldByName("F_ID")->AsInteger(), 3);
  // The type bin.hex alone does not say that the column is text; the subtype makes it a memo, and
  // its Base64 content is then decoded to text.
  EXPECT_EQ(back->FieldByName("F_NOTE")->DataType(), ftMemo);
  EXPECT_EQ(back->FieldByName("F_NOTE")->AsString(), u"加钟");
}

TEST(XmlDataPacket, CommonClientDataSet) {
  const std::unique_ptr<TClientDataSet> ds = TWexoService::CreateCommonClientDataSet();
  ASSERT_TRUE(ds->Active());
  EXPECT_TRUE(ds->IsEmpty());
  struct TExpected {
    const char* Name;
    TFieldType Type;
    int Size;
  };
  // The order matters as much as the names, because rows are appended by position. The last number
  // is the size in characters, or the decimals for ftBCD.
  const TExpected expected[] = {{"F_COMMAND", ftString, 50},
                                {"F_WORKERROOM", ftString, 20},
                                {"F_ROOMNAME", ftString, 20},
                                {"F_WORKERNAME", ftString, 200},
                                {"F_TYPE", ftString, 20},
                                {"F_GOODSNAME", ftString, 20},
                                {"F_AMOUNT", ftBCD, 2},
                                {"F_MONEY", ftBCD, 2},
                                {"F_CHECKOUTID", ftString, 50},
                                {"F_HANDBRANDID", ftString, 50},
                                {"F_CONMESUMEID", ftString, 50},
                                {"F_REMARK", ftString, 8000},
                                {"F_CDS", ftBlob, 0}};
  // Checked with an assertion, since the loop takes its count from the dataset and uses it as an
  // index into the expected list.
  ASSERT_EQ(ds->FieldCount(), int(std::size(expected)));
  for (int i = 0; i < ds->FieldCount(); ++i) {
    EXPECT_EQ(ds->Fields(i)->FieldName(), QLatin1String(expected[i].Name));
    EXPECT_EQ(ds->Fields(i)->DataType(), expected[i].Type) << expected[i].Name;
    // For these columns the size is not compared directly; the scale stands for it, and the total
    // of 8 digits is checked as well.
    if (expected[i].Type == ftBCD) {
      EXPECT_EQ(ds->Fields(i)->Precision(), 8) << expected[i].Name;
      EXPECT_EQ(ds->Fields(i)->Scale(), 2) << expected[i].Name;
    } else {
      EXPECT_EQ(ds->Fields(i)->Size(), expected[i].Size) << expected[i].Name;
    }
  }

  // A nested packet in the blob, Chinese text and the widest values.
  auto inner = TWexoService::CreateCommonClientDataSet();
  inner->AppendRecord({Variant(QStringLiteral("加钟"))});
  // The inner packet is stored as UTF-8 bytes in the blob column, so its quotes and angle brackets
  // cannot disturb the outer XML.
  const QByteArray nested = TWexoService::CreateXMLByDataSet(*inner).toUtf8();
  // The raw amounts 9999999900 and -9999999900 are 999999.99 and its negative, the widest values
  // for 8 digits with 2 decimals. The texts of 200 and 8000 characters fill their columns to the
  // end.
  ds->AppendRecord({Variant(QStringLiteral("打印")), Variant(QStringLiteral("技师房1")),
                    Variant(QStringLiteral("贵宾305")), Variant(QString(200, QChar(u'王'))),
                    Variant(QStringLiteral("点钟")), Variant(QStringLiteral("足浴")),
                    Variant(Currency::fromRaw(9999999900)), Variant(Currency::fromRaw(-9999999900)),
                    Variant(QStringLiteral("JZ-0001")), Variant(QStringLiteral("12")),
                    Variant(QStringLiteral("XF-1")), Variant(QString(8000, QChar(u'备'))), Variant(nested)});
  // A row given no values at all must be kept as a row of its own and not be lost on writing or
  // reading.
  ds->AppendRecord({});
  auto back = TWexoService::XMLToDataSet(TWexoService::CreateXMLByDataSet(*ds));
  EXPECT_TRUE(ValuesOf(*back) == ValuesOf(*ds));
  // Puts the cursor on the first row, since FieldByName reads the current record and the second
  // row has no blob content.
  back->First();
  auto again = TWexoService::XMLToDataSet(QString::fromUtf8(back->FieldByName("F_CDS")->AsBytes()));
  EXPECT_EQ(again->FieldByName("F_COMMAND")->AsString(), u"加钟");
}

TEST(XmlDataPacket, BadTexts) {
  const QString fields =
      QStringLiteral("<METADATA><FIELDS><FIELD attrname=\"F_N\" fieldtype=\"%1\"/></FIELDS></METADATA>");
  // The type is put between the quotes of an attribute without escaping. One case below uses this:
  // its type text closes the quote and adds a SUBTYPE attribute. The value is filled into the
  // second part alone, before the parts are joined.
  auto packet = [&](const QString& type, const QString& value) {
    return QStringLiteral("<DATAPACKET Version=\"2.0\">") + fields.arg(type) +
           QStringLiteral("<ROWDATA><ROW F_N=\"%1\"/></ROWDATA></DATAPACKET>").arg(value);
  };
  // Not XML: the parser's error.
  for (const QString& text : {QString(), QStringLiteral("岚舟"), QStringLiteral("<DATAPACKET><METADATA>"),
                              QStringLiteral("<DATAPACKET></DATAPACKET><x/>"), QStringLiteral("<a b=c/>")}) {
    // Not being XML has its own error type and is found before any question about the packet. The
    // last two texts have a second root and an attribute value without quotes.
    EXPECT_THROW(TWexoService::XMLToDataSet(text), EXmlParseError) << text.toStdString();
  }
  // XML, but not a data packet or a value that does not fit.
  const std::vector<std::pair<QString, QString>> bad = {
      {QStringLiteral("<TTSData><WorkerID>8</WorkerID></TTSData>"), QStringLiteral("not DATAPACKET")},
      {QStringLiteral("<DATAPACKET><ROWDATA/></DATAPACKET>"), QStringLiteral("before the field list")},
      {QStringLiteral("<DATAPACKET/>"), QStringLiteral("no field list")},
      {packet(QStringLiteral("money"), QStringLiteral("1")), QStringLiteral("unknown type 'money'")},
      {packet(QStringLiteral("i4"), QStringLiteral("12x")), QStringLiteral("'12x' is not a valid")},
      {packet(QStringLiteral("i2"), QStringLiteral("32768")), QStringLiteral("'32768'")},
      {packet(QStringLiteral("i8"), QStringLiteral("9223372036854775808")),
       QStringLiteral("field 'F_N' in row 1")},
      {packet(QStringLiteral("boolean"), QStringLiteral("yes")), QStringLiteral("'yes'")},
      {packet(QStringLiteral("r8"), QStringLiteral("1,5")), QStringLiteral("'1,5'")},
      {packet(QStringLiteral("date"), QStringLiteral("20240230")), QStringLiteral("'20240230'")},
      {packet(QStringLiteral("dateTime"), QStringLiteral("20240301")), QStringLiteral("'20240301'")},
      {packet(QStringLiteral("time"), QStringLiteral("25:00:00000")), QStringLiteral("'25:00:00000'")},
      {packet(QStringLiteral("bin.hex"), QStringLiteral("@@@")), QStringLiteral("'@@@'")},
      {packet(QStringLiteral("r8\" SUBTYPE=\"Money"), QStringLiteral("0.00001")),
       QStringLiteral("'0.00001'")},
      {QStringLiteral("<DATAPACKET><METADATA><FIELDS><FIELD attrname=\"A\" fieldtype=\"i4\"/>"
                      "<FIELD attrname=\"a\" fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>"),
       QStringLiteral("duplicate field name 'a'")},
      {QStringLiteral(
           "<DATAPACKET><METADATA><FIELDS><FIELD fieldtype=\"i4\"/></FIELDS></METADATA></DATAPACKET>"),
       QStringLiteral("no attrname")},
  };
  // Each text comes with a part of the message it must cause, so a case cannot pass by failing for
  // another reason. Several values are just out of range: 32768 is one above the 16-bit limit,
  // 9223372036854775808 one above the 64-bit limit, February 30 does not exist, and 0.00001 has
  // five decimals where money holds four.
  for (const auto& [text, reason] : bad) {
    try {
      TWexoService::XMLToDataSet(text);
      // Reached only when the call above raised nothing. An exception of another type is not
      // caught here and fails the test as well.
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const EDataPacketError& e) {
      const QString what = QString::fromUtf8(e.what());
      // The fixed beginning is checked along with the reason, and the reasons name the value, or
      // the field and the row, counted from 1, so that a user can find the fault in the packet.
      EXPECT_TRUE(what.startsWith(u"Invalid data packet: ") && what.contains(reason))
          << what.toStdString() << " for " << text.toStdString();
    }
  }

  // Writing what XML cannot carry is refused, not written broken.
  TClientDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("F_TEXT"), ftString, 20);
  ds.CreateDataSet();
  // XML 1.0 does not allow the character 1 in any form, not even as a character reference, so
  // unlike the tab and the line break it cannot be saved by escaping.
  ds.AppendRecord({Variant(QStringLiteral("a\x01"))});
  EXPECT_THROW(TWexoService::CreateXMLByDataSet(ds), EDataPacketError);
  TClientDataSet spaced;
  // Field names become attribute names in each row, and those cannot contain a space.
  spaced.FieldDefs().Add(QStringLiteral("F A"), ftString, 20);
  spaced.CreateDataSet();
  // This dataset has no rows, so the name is already checked when the field list is written and
  // not first when a value appears.
  EXPECT_THROW(TWexoService::CreateXMLByDataSet(spaced), EDataPacketError);
}
