/*
 * Checks the JSON packet in which datasets hand over their fields, rows and change states. Packets
 * are written by a dataset, by TDataPacket::ToJson or by the packet_codec Writer, and read by
 * TDataPacket::Parse or loaded into a dataset. Many tests take two routes to one result and
 * compare them: bytes against text, this Base64 against Qt's, or a direct load against a load of
 * the written packet. Others check that a refused packet gives its reason, and that a failed load
 * leaves an open dataset with the rows it had.
 */
#include <gtest/gtest.h>

#include "dataset_test_util.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/name_hash.h"
#include "platform/packet_codec.h"

namespace {

// Defines the columns on the caller's dataset and returns that same dataset, created and empty.
// The order of the definitions is the order of the values in AppendRecord and in the expected
// packet, so a new kind has to be added in all three places.
TClientDataSet& allKinds(TClientDataSet& ds) {
  auto& defs = ds.FieldDefs();
  defs.Add("F_Text", ftString, 10).InKey = true;
  defs.Add("F_WIDE", ftWideString, 20);
  defs.Add("F_S", ftSmallint);
  // The last argument makes the field required, and the packet carries that as "required":true.
  defs.Add("F_I", ftInteger, 0, true);
  defs.Add("F_L", ftLargeint);
  defs.Add("F_A", ftAutoInc);
  defs.Add("F_B", ftBoolean);
  defs.Add("F_F", ftFloat);
  defs.Add("F_C", ftCurrency);
  defs.Add("F_N", ftBCD, 2).Precision = 18;
  defs.Add("F_D", ftDate);
  defs.Add("F_T", ftTime);
  defs.Add("F_DT", ftDateTime);
  defs.Add("F_M", ftMemo);
  defs.Add("F_BL", ftBlob);
  ds.CreateDataSet();
  return ds;
}

TEST(DataPacket, WritesTheDocumentedForm) {
  TClientDataSet ds;
  allKinds(ds);
  // The autoinc field gets an empty Variant and numbers itself, 1 here and 2 in the row appended
  // later. The empty memo text must stay "" in the packet, apart from the null memo of the second
  // row.
  ds.AppendRecord({Variant("a\"b"), Variant("张三"), Variant(-5), Variant(7),
                   Variant(int64_t(9007199254740993)), Variant(), Variant(true), Variant(0.1),
                   Variant(Currency::parse("-12.5")), Variant(Currency::parse("3")),
                   Variant(TDateTime::EncodeDate(2024, 5, 1)), Variant(TDateTime::EncodeTime(8, 30, 0, 250)),
                   Variant(TDateTime::EncodeDateTime(1899, 12, 29, 6, 0, 0)), Variant(""),
                   Variant(QByteArray("\x00\xff", 2))});
  // Merging turns the first row into an unmodified one, which is written as a bare array. The row
  // appended afterwards is still a logged change and is written as an object with its state.
  ds.MergeChangeLog();
  ds.Append();
  ds.FieldByName("F_I")->SetAsInteger(1);
  ds.Post();
  // Money and BCD values are quoted, so their decimals do not pass through a floating-point
  // number. Milliseconds appear when they are not zero: 08:30:00.250 has them and 06:00:00 does
  // not. The two blob bytes 00 ff give "AP8=".
  const QByteArray expected =
      R"({"format":"wexo-packet","version":1,"fields":[)"
      R"({"name":"F_Text","type":"string","size":10,"key":true},{"name":"F_WIDE","type":"widestring","size":20},)"
      R"({"name":"F_S","type":"smallint"},{"name":"F_I","type":"integer","required":true},)"
      R"({"name":"F_L","type":"largeint"},{"name":"F_A","type":"autoinc"},{"name":"F_B","type":"boolean"},)"
      R"({"name":"F_F","type":"float"},{"name":"F_C","type":"currency"},)"
      R"({"name":"F_N","type":"bcd","precision":18,"scale":2},{"name":"F_D","type":"date"},)"
      R"({"name":"F_T","type":"time"},{"name":"F_DT","type":"datetime"},{"name":"F_M","type":"memo"},)"
      R"({"name":"F_BL","type":"blob"}],"rows":[)"
      R"(["a\"b","张三",-5,7,9007199254740993,1,true,0.1,"-12.5","3","2024-05-01","08:30:00.250",)"
      R"("1899-12-29 06:00:00","","AP8="],)"
      R"({"state":"inserted","values":[null,null,null,1,null,2,null,null,null,null,null,null,null,null,null]}]})";
  EXPECT_EQ(QString::fromUtf8(ds.DataPacket()), QString::fromUtf8(expected));
  // And reads back into the same values.
  TClientDataSet back;
  back.SetDataPacket(expected);
  // Writing the loaded data again must give the same bytes, which takes the keys, sizes, required
  // marks and row states as well as the values.
  EXPECT_EQ(back.DataPacket(), expected);
  EXPECT_EQ(back.FieldByName("F_L")->AsLargeInt(), 9007199254740993);
  // This moment lies before Delphi's day zero, 1899-12-30. There the day number is negative while
  // the time of day still counts forward, so it is the case where the two are easily combined
  // wrongly.
  EXPECT_EQ(back.FieldByName("F_DT")->AsDateTime(), TDateTime::EncodeDateTime(1899, 12, 29, 6, 0, 0));
  EXPECT_EQ(back.FieldByName("F_BL")->AsBytes(), QByteArray("\x00\xff", 2));
  EXPECT_FALSE(back.FieldByName("F_M")->IsNull());
  EXPECT_TRUE(back.FieldByName("F_Text")->InKey);
  EXPECT_TRUE(back.FieldByName("F_I")->Required);
  EXPECT_EQ(back.FieldByName("f_text")->FieldName(), "F_Text");
  back.Last();
  EXPECT_TRUE(back.FieldByName("F_M")->IsNull());
  EXPECT_EQ(back.UpdateStatus(), usInserted);
}

TEST(DataPacket, ReaderTakesBlanksUnknownKeysAndEscapes) {
  // Keys may come in another order, here version before format and type before name. Unknown keys
  // are skipped with whatever is nested in them, and an unmodified row may also be written as an
  // object. Rows must still follow fields, as the refusals below show.
  const QByteArray text = R"( { "version" : 1 , "format":"wexo-packet", "extra":{"a":[1,2,{"b":null}]},
    "fields" : [ {"type":"string","name":"F_X","comment":"x"}, {"name":"F_Y","type":"float"} ],
    "rows" : [ ["\u5f20\ud83d\ude00\t\/", 1.5e3], {"values":["", -0.0], "state":"unmodified"} ] } )";
  const TDataPacket p = TDataPacket::Parse(text);
  ASSERT_EQ(p.Rows.size(), 2u);
  EXPECT_EQ(p.Rows[0].Values[0], Variant(QString::fromUtf8("张😀\t/")));
  EXPECT_EQ(p.Rows[0].Values[1], Variant(1500.0));
  EXPECT_EQ(p.Rows[1].Values[0], Variant(""));
  // The same text goes through the dataset as well, since Parse above gives a TDataPacket and does
  // not show what a dataset loads.
  TClientDataSet ds;
  ds.SetDataPacket(text);
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FieldByName("F_X")->AsString(), QString::fromUtf8("张😀\t/"));
}

// PlainUtf8 decides whether bytes may go straight to Utf8Value. It must refuse what is not
// well-formed UTF-8, such as f4 90 80 80, which would be U+110000, one past the last code point.
TEST(DataPacket, TextCellsFromUtf8BytesAreWrittenAsFromTheirText) {
  // A text cell written from its UTF-8 bytes reads as the same cell written
  // from the text; bytes a QString would not hold as they are go the
  // text's way.
  const std::vector<TPacketField> fields{{QStringLiteral("F_X"), ftWideString, 50}};
  // Both lambdas make the same calls around one cell: BeginRow, BeginValues, one value for each
  // field, EndValues, EndRow and Finish. They differ only in how the value is given, so a
  // difference in the output comes from there.
  const auto fromText = [&](const QString& t) {
    packet_codec::Writer w(fields);
    w.BeginRow(TPacketRowState::Unmodified);
    w.BeginValues(false);
    w.JsonValue(packet_codec::TextJson(t));
    w.EndValues();
    w.EndRow();
    return w.Finish();
  };
  const auto fromBytes = [&](const QByteArray& b) {
    packet_codec::Writer w(fields);
    w.BeginRow(TPacketRowState::Unmodified);
    w.BeginValues(false);
    w.Utf8Value(b.constData(), size_t(b.size()));
    w.EndValues();
    w.EndRow();
    return w.Finish();
  };
  // The samples mix quotes, backslashes, control bytes and characters of one to four bytes. Some
  // put the special byte after sixteen or more plain ones, to reach code that takes several bytes
  // at a time. The literal with \x1f is split in two because the digits after it would otherwise
  // be read as part of the escape.
  for (const char* text :
       {"", "abc", "张三 第1队", "a\"b\\c\td\ne\x01\x1f\x7f", "😀 \xee\x80\x80 \xef\xbf\xbd end",
        "sixteen plain bytes and more, then \"quoted\" and a back\\slash",
        "0123456789abcdef\x1f"
        "0123456789abcdef\n",
        "plain ascii of eight 张三 and then 😀 more ascii"}) {
    const QByteArray bytes(text);
    // An ASSERT, because Utf8Value is meant for bytes that passed this check, and comparing the
    // output would mean nothing without it.
    ASSERT_TRUE(packet_codec::PlainUtf8(bytes.constData(), size_t(bytes.size()))) << text;
    EXPECT_EQ(fromBytes(bytes), fromText(QString::fromUtf8(bytes))) << text;
    EXPECT_EQ(TDataPacket::Parse(fromBytes(bytes)).Rows.at(0).Values.at(0), Variant(QString::fromUtf8(bytes)))
        << text;
  }
  // Broken, overlong, surrogate and out-of-range sequences.
  for (const char* bytes :
       {"\xe5\xbc", "a\x80", "\xc0\xaf", "\xe0\x80\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xff",
        "0123456789abcdef\xe5\xbc", "01234567\xed\xa0\x80 and plain bytes after"})
    EXPECT_FALSE(packet_codec::PlainUtf8(bytes, std::strlen(bytes))) << bytes;
}

TEST(DataPacket, RefusesMalformedPacketsWithAReason) {
  // The head stops inside the open rows array, so each case adds its rows and the closing brackets
  // itself.
  const QByteArray head = R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_I","type":"integer"},)"
                          R"({"name":"F_C","type":"currency"},{"name":"F_D","type":"date"},)"
                          R"({"name":"F_B","type":"blob"}],"rows":[)";
  // The reason is searched for inside the message, so a case may give just a part of it.
  struct Case {
    QByteArray text;
    const char* reason;
  };
  // Most cases break one rule by the smallest step. 2147483648 is one past the largest 32-bit
  // integer, "1.00001" has a fifth decimal, and 2023 has no 29 February. The case with the \x80
  // byte uses an ordinary literal, because a raw one would keep the escape as four characters.
  const Case cases[] = {
      {"", "not a data packet"},
      {"[]", "not a data packet"},
      {R"({"format":"other","version":1,"fields":[],"rows":[]})", "not a data packet"},
      {R"({"format":"wexo-packet","version":2,"fields":[],"rows":[]})", "unsupported packet version 2"},
      {R"({"format":"wexo-packet","version":1,"rows":[],"fields":[]})", "rows before fields"},
      {R"({"format":"wexo-packet","version":1,"fields":[{"name":"F","type":"decimal"}],"rows":[]})",
       "unknown field type 'decimal'"},
      {R"({"format":"wexo-packet","version":1,"fields":[{"name":"F","type":"date"},{"name":"f","type":"date"}],"rows":[]})",
       "duplicate field name 'f'"},
      // Names that differ by letter case beyond ASCII: the Kelvin sign folds to k, Deseret letters in pairs.
      {R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_K","type":"date"},{"name":"f_\u212a","type":"date"}],"rows":[]})",
       "duplicate field name 'f_\u212a'"},
      {R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_\ud801\udc00","type":"date"},{"name":"F_\ud801\udc28","type":"date"}],"rows":[]})",
       "duplicate field name 'F_\U00010428'"},
      {head + R"([1,"1","2024-01-01",""]]})" + "x", "unexpected data after the packet"},
      {head + R"([1,"1","2024-01-01"]]})", "row has fewer values than fields"},
      {head + R"([1,"1","2024-01-01","",2]]})", "row has more values than fields"},
      {head + R"(["1","1","2024-01-01",""]]})", "integer expected in field 'F_I'"},
      {head + R"([1.5,"1","2024-01-01",""]]})", "integer expected"},
      {head + R"([2147483648,"1","2024-01-01",""]]})", "integer out of range in field 'F_I'"},
      {head + R"([1,"1.00001","2024-01-01",""]]})", "invalid money value in field 'F_C'"},
      {head + R"([1,"1e3","2024-01-01",""]]})", "invalid money value"},
      {head + R"([1,"1","2023-02-29",""]]})", "invalid date or time in field 'F_D'"},
      {head + R"([1,"1","2024-01-01","@@"]]})", "invalid Base64 in field 'F_B'"},
      {head + R"({"state":"modified","values":[1,"1","2024-01-01",""]}]})",
       "row without its state or values"},
      {head + R"({"state":"gone","values":[1,"1","2024-01-01",""]}]})", "unknown row state 'gone'"},
      {head + "[1,\"\x80\",\"2024-01-01\",\"\"]]}", "invalid UTF-8"},
      {head + R"([1,"1","2024-01-01",""])", "unexpected end of data"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    try {
      TDataPacket::Parse(c.text);
      ADD_FAILURE() << "accepted";
    } catch (const EDataPacketError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      // Searching backwards from position 0 can match at the start only, so this checks that the
      // message begins with the prefix.
      EXPECT_EQ(std::string(e.what()).rfind("Invalid data packet: ", 0), 0u);
    }
  }
}

// Money read from the document's bytes (quoted or a bare number) and from a
// text with escapes: the same exact value, or the same refusal at the range's ends.
TEST(DataPacket, MoneyTextsReadExactlyToTheRangesEnds) {
  // The head stops inside an open row. Each case adds one value and then closes the row, the rows
  // and the packet.
  const QByteArray head =
      R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_C","type":"currency"}],"rows":[[)";
  // The raw number counts ten-thousandths, so 12.5 is 125000. It is not looked at when the value
  // is refused.
  struct Case {
    QByteArray value;
    int64_t raw;
    bool refused;
  };
  // The first two are the largest and smallest 64-bit counts. 922337203685477.5808 is allowed with
  // a minus sign and not without one. 184467440737095516160 is ten times 2^64, so arithmetic that
  // wrapped around unnoticed would read it as 0 instead of refusing it.
  const Case cases[] = {
      {R"("922337203685477.5807")", INT64_MAX, false},
      {R"("-922337203685477.5808")", INT64_MIN, false},
      {R"("+12.5")", 125000, false},
      {R"("\u0031\u0032.5")", 125000, false},
      {"12.5", 125000, false},
      {R"("000000000000000000012.5")", 125000, false},
      {R"("922337203685477.5808")", 0, true},
      {R"("-922337203685477.5809")", 0, true},
      {R"("184467440737095516160")", 0, true},
      {"922337203685478", 0, true},
      {R"("1.")", 0, true},
      {R"("-")", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    // A new dataset for each case, so that no field or value of an earlier case can take part.
    TClientDataSet ds;
    if (c.refused) {
      EXPECT_THROW(ds.SetDataPacket(head + c.value + "]]}"), EDataPacketError);
      continue;
    }
    ds.SetDataPacket(head + c.value + "]]}");
    EXPECT_EQ(ds.FieldByName("F_C")->AsCurrency().raw(), c.raw);
  }
}

// Names equal under Qt's comparison without letter case hash alike and are
// one name to a dataset's columns, beyond ASCII too; others are two.
TEST(DataPacket, NamesInAnyLetterCaseAreOneColumn) {
  // The pairs go from plain ASCII to the Kelvin sign, which folds to k, a Greek capital before
  // Chinese text, and Deseret letters, which take two UTF-16 units each and cannot be folded unit
  // by unit.
  const std::pair<const char16_t*, const char16_t*> same[] = {
      {u"F_ID", u"f_id"}, {u"F_K", u"f_\u212a"}, {u"\u03a3金额", u"\u03c3金额"}, {u"F_\U00010400", u"f_\U00010428"}};
  // For these pairs no hash is compared, because different names may share a hash. What counts is
  // that both columns can be created.
  const std::pair<const char16_t*, const char16_t*> other[] = {{u"F_ID", u"F_IE"}, {u"F_ID", u"F_I"}, {u"金额", u"余额"}};
  // Returns false when the dataset refuses the second name as a duplicate. An error with another
  // text still fails the test, so an unrelated refusal cannot pass for the expected one.
  const auto twoColumns = [](const QString& a, const QString& b) {
    TClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("F_OTHER"), ftInteger);
    ds.FieldDefs().Add(a, ftInteger);
    ds.FieldDefs().Add(b, ftInteger);
    try {
      ds.CreateDataSet();
    } catch (const EDatabaseError& e) {
      EXPECT_NE(std::string(e.what()).find("Duplicate field name"), std::string::npos) << e.what();
      return false;
    }
    return true;
  };
  for (const auto& [a, b] : same) {
    const QString name = QString::fromUtf16(a), asked = QString::fromUtf16(b);
    SCOPED_TRACE(asked.toStdString());
    // Asks Qt first whether the two names are equal. Only then does a difference in the hash say
    // something about FoldedNameHash.
    ASSERT_EQ(name.compare(asked, Qt::CaseInsensitive), 0);
    EXPECT_EQ(FoldedNameHash(name), FoldedNameHash(asked));
    EXPECT_FALSE(twoColumns(name, asked));
  }
  for (const auto& [a, b] : other) EXPECT_TRUE(twoColumns(QString::fromUtf16(a), QString::fromUtf16(b)));
}

// A blob's Base64 is read as Qt's decoder reads it, whether canonical (read
// at once) or not (left to Qt's decoder): the same bytes, or the same refusal.
TEST(DataPacket, BlobTextsDecodeAsQtDecodesThem) {
  // The head ends inside an open string, and each text is followed by the closing quote and
  // brackets.
  const QByteArray head =
      R"({"format":"wexo-packet","version":1,"fields":[{"name":"F_B","type":"blob"}],"rows":[[")";
  // All byte values once, so that the encoded texts use the whole Base64 alphabet, '+' and '/'
  // included.
  QByteArray all;
  for (int i = 0; i < 256; ++i) all.append(char(i));
  // Several texts are close to canonical. "QQ==" is one byte, while "QR==" has the same length
  // with bits set that belong to no byte. Others lack padding, have too much of it, or have a
  // blank or padding in the middle.
  QList<QByteArray> texts = {"",         "QQ==", "QUI=",     "QUJD", "QR==",  "QUJ=",
                             "QQ",       "QUI",  "Q===",     "QQ=A", "QUJD/", "QU JD",
                             "QUJD====", "=QUJ", "QUJDRA==", "4pyT", "@@",    "QUJ\u0044"};
  // Gives lengths 0 to 7 from the middle and 6 to 13 from the end of the bytes, so each remainder
  // by three, and with it each form of padding, occurs several times.
  for (int n = 0; n <= 7; ++n) texts << all.mid(100, n).toBase64() << all.mid(250 - n).toBase64();
  // 256 is 3 * 85 + 1, so the first text ends in "==" and the second is the same text without it.
  texts << all.toBase64() << all.toBase64(QByteArray::OmitTrailingEquals);
  for (const QByteArray& text : texts) {
    SCOPED_TRACE(text.toStdString());
    const QByteArray unescaped = QByteArray(text).replace("\\/", "/").replace("\\u0044", "D");
    // Qt's strict decoder sets the expected result. It stops at an error instead of skipping the
    // character, so it can refuse a text as the packet reader does.
    const auto qt = QByteArray::fromBase64Encoding(unescaped, QByteArray::AbortOnBase64DecodingErrors);
    try {
      const TDataPacket p = TDataPacket::Parse(head + text + R"("]]})");
      ASSERT_TRUE(bool(qt)) << "accepted what Qt refuses";
      EXPECT_EQ(p.Rows.at(0).Values.at(0).toBytes(), qt.decoded);
      // An empty blob must also agree with Qt on being null or merely empty, which comparing the
      // bytes does not show.
      EXPECT_EQ(p.Rows.at(0).Values.at(0).toBytes().isNull(), qt.decoded.isNull());
    } catch (const EDataPacketError& e) {
      // A refusal is right only if Qt refuses the text too, and the message has to name the field.
      EXPECT_FALSE(bool(qt)) << e.what();
      EXPECT_NE(std::string(e.what()).find("invalid Base64 in field 'F_B'"), std::string::npos) << e.what();
    }
  }
}

// A blob is written as Qt's encoder writes it, padding included, however
// its length falls against the writer's blocks.
TEST(DataPacket, BlobsAreWrittenAsQtEncodesThem) {
  QByteArray all;
  // Multiplying by 7 runs through all byte values in each 256 bytes, and adding i / 256 shifts
  // every following stretch by one. A block written twice or in the wrong place therefore changes
  // the result.
  for (int i = 0; i < 10000; ++i) all.append(char(i * 7 + i / 256));
  // 3072 bytes make exactly 4096 Base64 characters without padding. Its neighbours end in one "="
  // (3071 and 3074) or two (3073), so padding is checked on both sides of that length.
  for (const int n : {1, 2, 3, 4, 5, 255, 3071, 3072, 3073, 3074, 10000}) {
    SCOPED_TRACE(n);
    const QByteArray bytes = all.left(n);
    TClientDataSet ds;
    ds.FieldDefs().Add(QStringLiteral("F_B"), ftBlob);
    ds.CreateDataSet();
    ds.Append();
    ds.FieldByName(QStringLiteral("F_B"))->SetAsVariant(Variant(bytes));
    ds.Post();
    const QByteArray packet = ds.Data().toBytes();
    // The brackets and quotes are part of the search, so the whole cell has to match. A text with
    // something missing or added at either end would not be found.
    EXPECT_TRUE(packet.contains("[\"" + bytes.toBase64() + "\"]")) << packet.right(80).toStdString();
    TClientDataSet back;
    back.SetData(ds.Data());
    EXPECT_EQ(back.FieldByName(QStringLiteral("F_B"))->AsVariant().toBytes(), bytes);
  }
}

TEST(DataPacket, BuiltByHandAndConvertedToTheFieldKinds) {
  TDataPacket p;
  p.Fields = {{"F_ID", ftInteger, 0, 0, 0, true, false, true}, {"F_MONEY", ftCurrency}, {"F_AT", ftDateTime}};
  // The values are of other kinds than their fields. ToJson converts them: the text "12" becomes
  // the number 12 and the number 1.25 becomes the money text "1.25".
  p.Rows.push_back(
      {TPacketRowState::Unmodified, {Variant("12"), Variant(1.25), Variant("2024-05-01 08:00:00")}, {}});
  // A deleted row has no current values, just the original ones, and it is written with "original"
  // and without "values".
  p.Rows.push_back({TPacketRowState::Deleted, {}, {Variant(3), Variant::Null(), Variant::Null()}});
  const QByteArray json = p.ToJson();
  EXPECT_TRUE(json.contains(R"(["12")") == false);
  EXPECT_TRUE(json.contains(R"([12,"1.25","2024-05-01 08:00:00"])"));
  EXPECT_TRUE(json.contains(R"({"state":"deleted","original":[3,null,null]})"));
  // Text that is not a number cannot become an integer, so writing is refused instead of putting a
  // quoted text in an integer column.
  p.Rows[0].Values[0] = Variant("abc");
  EXPECT_THROW(p.ToJson(), EDataPacketError);
  p.Rows[0].Values.pop_back();
  EXPECT_THROW(p.ToJson(), EDataPacketError);
}

// The fields a packet is written with: names equal in any letter case
// (beyond ASCII too) are one name given twice.
TEST(DataPacket, WrittenOnlyWithNamedTypedFieldsOfDistinctNames) {
  // The field at fault comes last in each refused list. "F_AB" in the first list starts like "F_A"
  // and must still count as a name of its own.
  const struct {
    std::vector<TPacketField> fields;
    const char* refusal;  // nullptr: written
  } cases[] = {
      {{{"F_A", ftInteger}, {"F_B", ftInteger}, {"F_AB", ftInteger}}, nullptr},
      {{{"F_A", ftInteger}, {"F_B", ftInteger}, {"f_a", ftDate}}, "duplicate field name 'f_a'"},
      {{{"F_K", ftDate}, {"f_\u212a", ftDate}}, "duplicate field name 'f_\u212a'"},
      {{{"F_\U00010400", ftDate}, {"F_\U00010428", ftDate}}, "duplicate field name 'F_\U00010428'"},
      {{{"F_A", ftInteger}, {"", ftInteger}}, "field without name or type"},
      {{{"F_A", ftInteger}, {"F_B", ftUnknown}}, "field without name or type"},
  };
  for (const auto& c : cases) {
    TDataPacket p;
    p.Fields = c.fields;
    // The last name marks the case in the trace, since it is the one the refusal is about.
    SCOPED_TRACE(c.fields.back().Name.toStdString());
    if (!c.refusal) {
      EXPECT_NO_THROW(p.ToJson());
      continue;
    }
    try {
      p.ToJson();
      ADD_FAILURE() << "written";
    } catch (const EDataPacketError& e) {
      // The search is done on QString because both the message and the expected text hold UTF-8
      // beyond ASCII.
      EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QString::fromUtf8(c.refusal)), -1) << e.what();
    }
  }
}

TEST(DataPacket, PersistentFieldsOfAnotherNumberKindTakeThePacketsValues) {
  TDataPacket p;
  p.Fields = {{"F_AMOUNT", ftFloat}, {"F_COUNT", ftLargeint}};
  p.Rows.push_back({TPacketRowState::Unmodified, {Variant(12.345), Variant(int64_t(7))}, {}});
  TClientDataSet ds;
  // Fields added before the load keep their kind. The packet's float becomes a Currency and its
  // 64-bit 7 an integer on the way in.
  ds.AddField("F_AMOUNT", ftCurrency);
  ds.AddField("F_COUNT", ftInteger);
  ds.SetDataPacket(p.ToJson());
  EXPECT_EQ(ds.FieldByName("F_AMOUNT")->AsCurrency(), Currency::parse("12.345"));
  EXPECT_EQ(ds.FieldByName("F_COUNT")->AsVariant(), Variant(7));
  // 2^40 is valid for the packet's largeint but not for the dataset's integer field, so the load
  // fails. The 7 read afterwards shows that the earlier data is still there.
  p.Rows[0].Values[1] = Variant(int64_t(1) << 40);
  EXPECT_THROW(ds.SetDataPacket(p.ToJson()), EDataPacketError);
  EXPECT_EQ(ds.FieldByName("F_COUNT")->AsInteger(), 7);
}

// An open dataset takes a packet of other columns: its dynamic fields go
// with the data they were made for, while a persistent field still needs
// its column.
TEST(DataPacket, AnOpenDataSetTakesThePacketsOwnColumns) {
  TDataPacket first;
  first.Fields = {{"F_FLAG", ftInteger}, {"F_ID", ftString, 10}};
  first.Rows.push_back({TPacketRowState::Unmodified, {Variant(1), Variant(QStringLiteral("R1"))}, {}});
  TDataPacket second;
  // The columns change their order as well, and the flag comes back with another kind and other
  // letter case. A field that stayed bound by position or by its old kind would show up here.
  second.Fields = {{"F_ID", ftString, 10}, {"F_flag", ftString, 4}};
  second.Rows.push_back({TPacketRowState::Unmodified, {Variant(QStringLiteral("R2")), Variant(QStringLiteral("是"))}, {}});
  TDataPacket noFlag;
  noFlag.Fields = {{"F_ID", ftString, 10}};
  noFlag.Rows.push_back({TPacketRowState::Unmodified, {Variant(QStringLiteral("R3"))}, {}});

  TClientDataSet ds(QStringLiteral("cdsReceive"));
  ds.SetDataPacket(first.ToJson());
  // The fields of the first load were made by that load, so they go with it, and F_FLAG is now a
  // string field.
  ds.SetDataPacket(second.ToJson());
  EXPECT_EQ(ds.FieldByName("F_FLAG")->DataType(), ftString);
  EXPECT_EQ(ds.FieldByName("F_FLAG")->AsString(), QStringLiteral("是"));
  // The column is gone from this packet, and its dynamic field goes with it.
  ds.SetDataPacket(noFlag.ToJson());
  EXPECT_EQ(ds.FindField("F_FLAG"), nullptr);
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), QStringLiteral("R3"));

  TClientDataSet kept(QStringLiteral("cdsReceive"));
  // AddField makes these fields persistent, and that is the one difference from the dataset above.
  kept.AddField("F_FLAG", ftInteger);
  kept.AddField("F_ID", ftString, 10);
  kept.SetDataPacket(first.ToJson());
  try {
    kept.SetDataPacket(noFlag.ToJson());
    ADD_FAILURE() << "a persistent field without its column was taken";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "cdsReceive: Field 'F_FLAG' not found");
  }
  // The row of the first packet is still readable after the refusal.
  EXPECT_EQ(kept.FieldByName("F_ID")->AsString(), QStringLiteral("R1"));
}

}  // namespace

namespace {

// What loading another dataset's data makes, compared with a load of its
// written packet: the packet, the fields and the row count.
void ExpectLoadsAsItsPacket(TClientDataSet& source, TClientDataSet& direct, TClientDataSet& viaPacket) {
  // The load through the written packet comes first and gives the result that the direct load has
  // to match.
  viaPacket.SetData(source.Data());
  direct.SetDataFrom(source);
  // A closed source may leave the targets closed. Both must then agree on it, and the remaining
  // checks are skipped because there is no data to read.
  ASSERT_EQ(direct.Active(), viaPacket.Active());
  if (!direct.Active()) return;
  // The packets cover the values, row states and field descriptions. The checks below look at the
  // field objects, which may be persistent and differ from the columns.
  EXPECT_EQ(QString::fromUtf8(direct.DataPacket()), QString::fromUtf8(viaPacket.DataPacket()));
  ASSERT_EQ(direct.FieldCount(), viaPacket.FieldCount());
  for (int i = 0; i < direct.FieldCount(); ++i) {
    EXPECT_EQ(direct.Fields(i)->FieldName(), viaPacket.Fields(i)->FieldName());
    EXPECT_EQ(direct.Fields(i)->DataType(), viaPacket.Fields(i)->DataType());
    EXPECT_EQ(direct.Fields(i)->Size(), viaPacket.Fields(i)->Size());
    EXPECT_EQ(direct.Fields(i)->Required, viaPacket.Fields(i)->Required);
  }
  EXPECT_EQ(direct.RecordCount(), viaPacket.RecordCount());
  EXPECT_EQ(direct.ChangeCount(), viaPacket.ChangeCount());
}

}  // namespace

TEST(DataPacket, SetDataFromLoadsWhatTheWrittenPacketLoads) {
  // Each case changes one thing about the same three rows. PersistentTarget changes the receiving
  // datasets and Closed the state of the source, while the others change the data.
  enum TCase { Plain, ChangeLog, Blob, PersistentTarget, LoneSurrogate, Closed };
  for (TCase c : {Plain, ChangeLog, Blob, PersistentTarget, LoneSurrogate, Closed}) {
    SCOPED_TRACE(int(c));
    TClientDataSet source;
    // Without the log the rows have no change state. The ChangeLog case needs it to get modified,
    // deleted and inserted rows.
    source.LogChanges = c == ChangeLog;
    auto& defs = source.FieldDefs();
    defs.Add("F_Text", ftString, 10).InKey = true;
    defs.Add("F_WIDE", ftWideString, 20);
    defs.Add("F_I", ftInteger, 0, true);
    defs.Add("F_B", ftBoolean);
    defs.Add("F_F", ftFloat);
    defs.Add("F_C", ftCurrency);
    defs.Add("F_N", ftBCD, 2).Precision = 18;
    defs.Add("F_D", ftDate);
    defs.Add("F_T", ftTime);
    defs.Add("F_DT", ftDateTime);
    if (c == Blob) defs.Add("F_BL", ftBlob);
    source.CreateDataSet();
    for (int row = 0; row < 3; ++row) {
      source.Append();
      source.FieldByName("F_Text")->SetAsString(row == 1 ? QStringLiteral("张三") : QStringLiteral("a\"b"));
      // Half of a surrogate pair has no UTF-8 form, so the written packet cannot carry it as it
      // is. The direct load has to give what the packet's reader makes of it.
      if (c == LoneSurrogate && row == 2) source.FieldByName("F_WIDE")->SetAsString(QString(QChar(0xD800)));
      source.FieldByName("F_I")->SetAsInteger(row);
      // The middle row leaves these fields unset, so nulls are loaded beside values in the same
      // columns.
      if (row != 1) {
        source.FieldByName("F_B")->SetAsBoolean(row == 2);
        source.FieldByName("F_F")->SetAsFloat(row == 2 ? 0.1 : -1e300);
        source.FieldByName("F_C")->SetAsString(QStringLiteral("-12.5"));
        source.FieldByName("F_N")->SetAsString(QStringLiteral("3.25"));
        // Values between milliseconds, a date with a time and a time with a
        // day, as edits can leave them.
        source.FieldByName("F_D")->SetAsDateTime(TDateTime(45000.123456789));
        source.FieldByName("F_T")->SetAsDateTime(TDateTime(2.000000123));
        source.FieldByName("F_DT")->SetAsDateTime(TDateTime(45000.987654321));
      }
      if (c == Blob) source.FieldByName("F_BL")->SetAsString(QStringLiteral("x"));
      source.Post();
    }
    if (c == ChangeLog) {
      // A changed, a deleted and an inserted row beside an unchanged one.
      source.MergeChangeLog();
      // After the merge the first row is changed, the second deleted and the third left alone. The
      // new row fills just F_I, which is the required field.
      source.First();
      source.Edit();
      source.FieldByName("F_Text")->SetAsString(QStringLiteral("改"));
      source.Post();
      source.Next();
      source.Delete();
      source.Append();
      source.FieldByName("F_I")->SetAsInteger(7);
      source.Post();
    }
    // Closed last, after the rows are in, so the case checks a dataset that had data and is not
    // open now.
    if (c == Closed) source.Close();
    TClientDataSet direct, viaPacket;
    if (c == PersistentTarget) {
      // Both targets get the same persistent field. The source has F_I as an integer, so each way
      // of loading has to convert it to a float.
      direct.AddField(QStringLiteral("F_I"), ftFloat);
      viaPacket.AddField(QStringLiteral("F_I"), ftFloat);
    }
    // The first load finds the two targets closed, and the second one meets the fields and rows
    // that the first has left.
    ExpectLoadsAsItsPacket(source, direct, viaPacket);
    // Loaded over an open dataset too.
    ExpectLoadsAsItsPacket(source, direct, viaPacket);
  }
}

// Cells handed to the dataset load what the packet written of them loads,
// through persistent fields of another number kind too; a producer that
// raises leaves the dataset as it was.
TEST(DataPacket, SetDataCellsLoadsWhatTheWrittenPacketLoads) {
  std::vector<TPacketField> fields(3);
  fields[0].Name = "F_DAY";
  fields[0].DataType = ftDate;
  fields[1].Name = "F_NAME";
  fields[1].DataType = ftWideString;
  fields[1].Size = 4;
  fields[2].Name = "F_MONEY";
  fields[2].DataType = ftCurrency;
  const QString names[] = {QStringLiteral("张三"), QString(), QStringLiteral("a\"\\b")};
  // Builds the same cell for both ways of loading. The null name in the second row leaves the cell
  // at its default kind. The text pointer looks into the names array, which therefore has to live
  // as long as the cells are used, and textLen counts UTF-16 units.
  const auto cellOf = [&](int r, int c) {
    packet_codec::Cell cell;
    if (c == 0) {
      cell.kind = packet_codec::Cell::Double;
      cell.d = 45000 + r;
    } else if (c == 1 && !names[r].isNull()) {
      cell.kind = packet_codec::Cell::Text;
      cell.text = reinterpret_cast<const char16_t*>(names[r].utf16());
      cell.textLen = names[r].size();
    } else if (c == 2) {
      cell.kind = packet_codec::Cell::Money;
      // Money is a count of ten-thousandths: the third row has -250000, which is -25.0.
      cell.i = -125000 * r;
    }
    return cell;
  };
  packet_codec::Writer w(fields);
  for (int r = 0; r < 3; ++r) {
    w.BeginRow(TPacketRowState::Unmodified);
    w.BeginValues(false);
    // The Writer takes its cells by position, so they must come in field order. The sink below is
    // told the column number with each cell.
    for (int c = 0; c < 3; ++c) w.Value(cellOf(r, c));
    w.EndValues();
    w.EndRow();
  }
  TClientDataSet viaPacket, direct;
  // F_MONEY is a persistent float field in both datasets while the cells carry money, so the
  // conversion is compared too. The other two fields are made by the load.
  for (TClientDataSet* ds : {&viaPacket, &direct}) ds->AddField("F_MONEY", ftFloat);
  viaPacket.SetDataPacket(w.Finish());
  // The producer gives the fields once, before the first row. Each row is then BeginValues, a
  // value for each column, and EndRow with the row's state, which the Writer above is told at the
  // start of the row instead.
  direct.SetDataCells([&](packet_codec::Sink& sink) {
    sink.Fields(fields);
    for (int r = 0; r < 3; ++r) {
      sink.BeginValues(false);
      for (int c = 0; c < 3; ++c) sink.Value(c, cellOf(r, c));
      sink.EndRow(TPacketRowState::Unmodified);
    }
  });
  EXPECT_EQ(QString::fromUtf8(direct.DataPacket()), QString::fromUtf8(viaPacket.DataPacket()));
  ASSERT_EQ(direct.RecordCount(), 3);
  // The rows were handed over as unmodified, so loading them logs no change.
  EXPECT_EQ(direct.ChangeCount(), 0);
  EXPECT_EQ(direct.FieldByName("F_NAME")->Size(), 4);
  direct.Last();
  EXPECT_DOUBLE_EQ(direct.FieldByName("F_MONEY")->AsFloat(), -25.0);
  // The producer raises after it has already announced the fields. The exception must reach the
  // caller, and the three rows loaded before must still be there.
  EXPECT_THROW(direct.SetDataCells([&](packet_codec::Sink& sink) {
    sink.Fields(fields);
    throw EDataPacketError(QStringLiteral("date out of range"));
  }),
               EDataPacketError);
  EXPECT_EQ(direct.RecordCount(), 3);
}
