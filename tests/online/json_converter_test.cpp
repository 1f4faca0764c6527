// Datasets to JSON and back.
#include <gtest/gtest.h>

#include "tests/online/qstring_print.h"

#include "foundation/json_converter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"

namespace {

// One field of every type the converter knows, a calculated one, one left
// out by "0" and one with a key of its own.
struct TAllTypes {
  TClientDataSet ds;
  // A key is the field name without "F_" in lower case, so F_INTFLAG becomes "intflag". A
  // ConstraintErrorMessage replaces it, as with "tableName", and "0" leaves the field out. The
  // Origin " integer " makes a Boolean go out as 1 or 0; the blanks around it do not matter. The
  // fields must be in place before CreateDataSet.
  TAllTypes() {
    ds.AddField("F_TABLENAME", ftString, 20)->ConstraintErrorMessage = "tableName";
    ds.AddField("F_NAME", ftWideString, 20);
    ds.AddField("F_MEMO", ftMemo);
    ds.AddField("F_SMALL", ftSmallint);
    ds.AddField("F_COUNT", ftInteger);
    ds.AddField("F_BIG", ftLargeint);
    ds.AddField("F_RATE", ftFloat);
    ds.AddField("F_MONEY", ftCurrency);
    ds.AddField("F_FLAG", ftBoolean);
    ds.AddField("F_INTFLAG", ftBoolean)->Origin = " integer ";
    ds.AddField("F_DAY", ftDate);
    ds.AddField("F_WHEN", ftDateTime);
    ds.AddField("F_AT", ftTime);
    ds.AddField("F_PHOTO", ftBlob);
    ds.AddField("F_SECRET", ftString, 10)->ConstraintErrorMessage = "0";
    ds.AddField("F_CALC", ftString, 10, fkCalculated);
    ds.CreateDataSet();
  }
  // Appends and posts one record, which stays the current one. F_CALC is not set, as it is a
  // calculated field.
  void AddFull(const QString& name) {
    ds.Append();
    ds.FieldByName("F_TABLENAME")->SetAsString("T_CLIENT");
    ds.FieldByName("F_NAME")->SetAsString(name);
    // The line break and the quotes need escapes in JSON.
    ds.FieldByName("F_MEMO")->SetAsString("line\r\n\"q\"");
    ds.FieldByName("F_SMALL")->SetAsInteger(-3);
    ds.FieldByName("F_COUNT")->SetAsInteger(42);
    // This is 2^53 + 1, the first whole number a double cannot hold. If the value passed through a
    // double on its way, it would come out as 9007199254740992.
    ds.FieldByName("F_BIG")->SetAsLargeInt(9007199254740993LL);
    ds.FieldByName("F_RATE")->SetAsFloat(0.125);
    ds.FieldByName("F_MONEY")->SetAsCurrency(Currency::parse("12.5"));
    ds.FieldByName("F_FLAG")->SetAsBoolean(true);
    ds.FieldByName("F_INTFLAG")->SetAsBoolean(true);
    ds.FieldByName("F_DAY")->SetAsDateTime(TDateTime::EncodeDate(2024, 3, 5));
    ds.FieldByName("F_WHEN")->SetAsDateTime(TDateTime::EncodeDateTime(2024, 3, 5, 14, 30, 0, 0));
    ds.FieldByName("F_AT")->SetAsDateTime(TDateTime::EncodeTime(8, 5, 9));
    // The length is given, and the last byte must go out as 255 and not as -1, as a signed char
    // would give.
    ds.FieldByName("F_PHOTO")->SetAsBytes(QByteArray("\x01\x02\xff", 3));
    ds.FieldByName("F_SECRET")->SetAsString("pw");
    ds.Post();
  }
};

// The expected text of AddFull's record, in field order. F_SECRET and F_CALC are missing on
// purpose, and money is a text with at least two decimals.
constexpr const char* kFullRecord =
    R"({"tableName":"T_CLIENT","name":"张三","memo":"line\r\n\"q\"","small":-3,"count":42,"big":9007199254740993,)"
    R"("rate":0.125,"money":"12.50","flag":true,"intflag":1,"day":"2024-03-05","when":"2024-03-05T14:30:00",)"
    R"("at":"08:05:09","photo":[1,2,255]})";

TEST(JsonConverter, ARecordGoesOutByItsFieldTypesAndKeys) {
  TAllTypes t;
  t.AddFull(QStringLiteral(u"张三"));
  EXPECT_EQ(DataSetToJSONObjectText(&t.ds), QString::fromUtf8(kFullRecord));

  // Nulls: texts empty, numbers 0, money, dates and times null, blobs [].
  t.ds.Append();
  // Posted without setting a field, so every stored field is null.
  t.ds.Post();
  EXPECT_EQ(DataSetToJSONObjectText(&t.ds),
            R"({"tableName":"","name":"","memo":"","small":0,"count":0,"big":0,"rate":0,"money":null,"flag":false,)"
            R"("intflag":0,"day":null,"when":null,"at":null,"photo":[]})");
  t.ds.Edit();
  // Four decimals are kept as they are, while 12.5 above was filled up to "12.50".
  t.ds.FieldByName("F_MONEY")->SetAsCurrency(Currency::parse("12.3457"));
  t.ds.Post();
  EXPECT_TRUE(DataSetToJSONObjectText(&t.ds).contains(R"("money":"12.3457")"));
}

TEST(JsonConverter, RecordsComeBackAsTheyWent) {
  TAllTypes out;
  out.AddFull("a");
  out.AddFull("b");
  out.AddFull("c");
  // Money goes out as text and is read only from a number: it has no round
  // trip of its own (see ValuesComeInByTheFieldsType).
  for (out.ds.First(); !out.ds.Eof(); out.ds.Next()) {
    out.ds.Edit();
    out.ds.FieldByName("F_MONEY")->Clear();
    out.ds.Post();
  }
  // The conversion walks over all three records. Starting from the last one shows that it goes
  // back to where it was.
  out.ds.SetRecNo(3);
  const auto array = DataSetToJSONArray(&out.ds);
  ASSERT_TRUE(array);
  EXPECT_EQ(array->Count(), 3);
  EXPECT_EQ(out.ds.RecNo(), 3);  // the position is kept

  TAllTypes in;
  LoadDataSetFromJSONArray(&in.ds, &*array);
  EXPECT_EQ(in.ds.RecordCount(), 3);
  // Loaded records are not edits: the change count is zero, so nothing is pending.
  EXPECT_EQ(in.ds.ChangeCount(), 0);
  // Comparing the texts checks every field that is sent, for all three records at once.
  EXPECT_EQ(DataSetToJSONArrayText(&in.ds), QString::fromUtf8(array->ToJson()));
  in.ds.First();
  EXPECT_EQ(in.ds.FieldByName("F_SECRET")->AsString(), "");  // never sent
  EXPECT_EQ(in.ds.FieldByName("F_BIG")->AsLargeInt(), 9007199254740993LL);
  EXPECT_EQ(in.ds.FieldByName("F_PHOTO")->AsBytes(), QByteArray("\x01\x02\xff", 3));

  // Nulls come back as nulls; an empty blob as empty content.
  const auto nulls = TJsonValue::Parse(R"({"money":null,"day":null,"when":null,"at":null,"photo":null,"name":null})");
  // The record just loaded is the current one afterwards; the reads below rely on it.
  LoadDataSetFromJSONObject(&in.ds, *nulls);
  for (const char* name : {"F_MONEY", "F_DAY", "F_WHEN", "F_AT", "F_PHOTO"}) EXPECT_TRUE(in.ds.FieldByName(name)->IsNull()) << name;
  EXPECT_EQ(in.ds.FieldByName("F_NAME")->AsString(), "");
}

TEST(JsonConverter, ValuesComeInByTheFieldsType) {
  struct TCase {
    const char* field;
    const char* json;   // the pair's value
    const char* shown;  // the field's AsString afterwards
  };
  // A value that does not fit a number field becomes 0 instead of an error: 12.5 in an integer
  // field gives 0 and not 12, and a float field takes no text. An integer field does take the text
  // "17". Money is rounded to four decimals, 12.34567 to 12.3457. A text field keeps the number as
  // it was written, with the last zero of 12.50. A time with a Z is not shifted: 14:30 stays
  // 14:30.
  const std::vector<TCase> cases = {
      {"F_COUNT", R"("abc")", "0"},
      {"F_COUNT", "12.5", "0"},
      {"F_COUNT", R"("17")", "17"},
      {"F_RATE", R"("12.5")", "0"},
      {"F_RATE", "1.234567", "1.2346"},
      {"F_MONEY", "12.34567", "12.3457"},
      {"F_NAME", "12.50", "12.50"},
      {"F_NAME", "true", "true"},
      {"F_WHEN", R"("2024-03-05 14:30:00")", "2024-03-05 14:30:00"},
      {"F_WHEN", R"("2024-03-05T14:30:00.123Z")", "2024-03-05 14:30:00"},
      {"F_AT", R"("23:59:58")", "23:59:58"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.json);
    TAllTypes t;
    // "F_COUNT" gives "count". This works for the fields in the table, as none of them has a key
    // of its own.
    const QString key = QString::fromLatin1(c.field).mid(2).toLower();
    // The extra pair "nofield" belongs to no field and must be passed over without an error.
    const auto object = TJsonValue::Parse(QByteArray("{\"") + key.toLatin1() + "\":" + c.json + ",\"nofield\":1}");
    ASSERT_TRUE(object);
    // The dataset is still empty here: the call adds the record itself and leaves it current for
    // the read below.
    JSONObjectToDataSet(&t.ds, *object);
    EXPECT_EQ(t.ds.FieldByName(c.field)->AsString(), QString::fromUtf8(c.shown));
  }
  // A Boolean that is no JSON Boolean keeps its value.
  TAllTypes t;
  t.AddFull("x");
  // This writes into the current record and adds none, so the count stays at 1.
  JSONObjectToRecord(&t.ds, *TJsonValue::Parse(R"({"flag":"no","shopId":"001"})"));
  EXPECT_TRUE(t.ds.FieldByName("F_FLAG")->AsBoolean());
  EXPECT_EQ(t.ds.RecordCount(), 1);
}

TEST(JsonConverter, ErrorsNameTheFieldAndTheValue) {
  struct TCase {
    const char* json;
    QString text;
  };
  // Money is refused as text, even in the form in which it goes out. The day has the right form
  // but is not in the calendar. 256 is one past the largest byte.
  const std::vector<TCase> cases = {
      {R"({"money":"12.5"})", QStringLiteral(u"转换字段:\"F_MONEY\"时出错:Invalid class typecast 值:12.5")},
      {R"({"day":"2024-02-30"})", QStringLiteral(u"转换字段:\"F_DAY\"时出错:")},
      {R"({"photo":[1,256]})", QStringLiteral(u"转换字段:\"F_PHOTO\"时出错:Invalid byte value 值:[1,256]")},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.json);
    TAllTypes t;
    try {
      JSONObjectToDataSet(&t.ds, *TJsonValue::Parse(c.json));
      ADD_FAILURE() << "no exception";
    } catch (const EDataSetJSONConverterException& e) {
      // Only the start is compared, because some of the expected texts leave out how the message
      // goes on.
      EXPECT_TRUE(e.Message().startsWith(c.text)) << e.Message().toStdString();
    }
  }
  TClientDataSet odd;
  // The converter does not handle this field type. Going out, the error names the key "id"; coming
  // in, it names the field "F_ID" and the value.
  odd.AddField("F_ID", ftAutoInc);
  odd.CreateDataSet();
  // A record is needed, since an empty dataset gives nothing back before its fields matter.
  odd.Append();
  odd.Post();
  try {
    DataSetToJSONObject(&odd);
    ADD_FAILURE() << "no exception";
  } catch (const EDataSetJSONConverterException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"字段类型未知 \"id\""));
  }
  try {
    JSONObjectToDataSet(&odd, *TJsonValue::Parse(R"({"id":1})"));
    ADD_FAILURE() << "no exception";
  } catch (const EDataSetJSONConverterException& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"转换字段:\"F_ID\"时出错:无法确定字段: \"F_ID\" 的字段类型 值:1"));
  }
  // A converter without a source, be it dataset or JSON, raises instead of giving an empty result.
  EXPECT_THROW(TDataSetConverter().AsJSONArray(), EDataSetJSONConverterException);
  EXPECT_THROW(TJSONConverter().ToDataSet(&odd), EDataSetJSONConverterException);
}

TEST(JsonConverter, EmptyInputsGiveNothing) {
  TAllTypes t;
  // An empty dataset gives no array at all, not "[]". A nested one without records does go out as
  // "[]".
  EXPECT_FALSE(DataSetToJSONArray(&t.ds));
  EXPECT_EQ(DataSetToJSONObjectText(&t.ds), "");
  JSONArrayToDataSet(&t.ds, nullptr);
  EXPECT_TRUE(t.ds.IsEmpty());
}

TEST(JsonConverter, ToRecordWritesIntoTheRecordsInOrder) {
  TAllTypes t;
  t.AddFull("a");
  t.AddFull("b");
  t.AddFull("c");
  // Makes the three records the base data, so that the writes below change existing records and
  // not fresh inserts.
  t.ds.MergeChangeLog();
  // ToRecord starts at the current record and moves on by one for each element. After the appends
  // that would be "c", so the cursor has to go back first.
  t.ds.First();
  const auto counts = TJsonValue::Parse(R"([{"count":1},{"count":2},{"count":3}])");
  NewConverter().JSON(&*counts).ToRecord(&t.ds);
  EXPECT_EQ(t.ds.RecordCount(), 3);
  QStringList seen;
  for (t.ds.First(); !t.ds.Eof(); t.ds.Next())
    seen << t.ds.FieldByName("F_NAME")->AsString() + t.ds.FieldByName("F_COUNT")->AsString();
  EXPECT_EQ(seen, QStringList({"a1", "b2", "c3"}));
}

// A bill with a card (one record, "JSONObject"), its items (all records,
// "JSONArray") and an old list whose Origin is neither (never written).
struct TNested {
  TClientDataSet ds;
  // The nested datasets are obtained from their fields; the struct only keeps pointers and does
  // not delete them.
  TClientDataSet* card;
  TClientDataSet* items;
  TClientDataSet* old;
  // The nested datasets get their fields and are created first, the outer one last.
  TNested() {
    ds.AddField("F_ID", ftInteger);
    TField* f = ds.AddField("F_CARD", ftDataSet);
    f->Origin = "JSONObject";
    card = f->NestedDataSet();
    f = ds.AddField("F_ITEMS", ftDataSet);
    // The blanks and the lower case are there on purpose: the Origin is matched without regard to
    // either.
    f->Origin = " jsonarray ";
    items = f->NestedDataSet();
    f = ds.AddField("F_OLD", ftDataSet);
    f->Origin = "Unknown";
    old = f->NestedDataSet();
    card->AddField("F_NO", ftString, 10);
    card->AddField("F_LEFT", ftInteger);
    card->CreateDataSet();
    items->AddField("F_NAME", ftString, 10);
    items->AddField("F_QTY", ftInteger);
    items->CreateDataSet();
    old->AddField("F_X", ftInteger);
    old->CreateDataSet();
    ds.CreateDataSet();
  }
};

TEST(JsonConverter, NestedDataSetsGoOutAndComeBack) {
  TNested out;
  out.ds.AppendRecord({Variant(int32_t(7))});
  out.card->AppendRecord({Variant(QStringLiteral("C1")), Variant(int32_t(5))});
  // The second card is the current one after the append, so it alone goes out as "card". The items
  // go out together, whichever is current.
  out.card->AppendRecord({Variant(QStringLiteral("C2")), Variant(int32_t(6))});
  out.items->AppendRecord({Variant(QStringLiteral("tea")), Variant(int32_t(2))});
  out.items->AppendRecord({Variant(QStringLiteral("nuts")), Variant(int32_t(1))});
  // This record must not show up in the text, as its field's Origin is neither of the two known
  // words.
  out.old->AppendRecord({Variant(int32_t(1))});
  out.items->First();
  const QString text = DataSetToJSONObjectText(&out.ds);
  EXPECT_EQ(text, R"({"id":7,"card":{"no":"C2","left":6},"items":[{"name":"tea","qty":2},{"name":"nuts","qty":1}]})");
  EXPECT_EQ(out.items->RecNo(), 1);  // the nested position is kept

  TNested in;
  const auto object = TJsonValue::Parse(text.toUtf8());
  ASSERT_TRUE(object);
  LoadDataSetFromJSONObject(&in.ds, *object);
  EXPECT_EQ(in.ds.RecordCount(), 1);
  // One card comes back where there were two, since only the current one was sent.
  EXPECT_EQ(in.card->RecordCount(), 1);
  EXPECT_EQ(in.items->RecordCount(), 2);
  // A change count is not negative, so a sum of zero means that the nested datasets were loaded
  // without pending changes as well.
  EXPECT_EQ(in.items->ChangeCount() + in.card->ChangeCount() + in.ds.ChangeCount(), 0);
  EXPECT_EQ(DataSetToJSONObjectText(&in.ds), text);

  // An unknown Origin reads nothing either.
  JSONObjectToDataSet(&in.ds, *TJsonValue::Parse(R"({"id":8,"old":[{"x":1}]})"));
  EXPECT_TRUE(in.old->IsEmpty());
  // JSONObjectToDataSet adds to the record loaded before, which makes two.
  EXPECT_EQ(in.ds.RecordCount(), 2);
}

TEST(JsonConverter, NestedRecordsFollowTheOuterRecordNumber) {
  TNested t;
  const auto bills = TJsonValue::Parse(
      R"([{"id":1,"card":{"no":"A"},"items":[{"name":"x"}]},{"id":2,"card":{"no":"B"},"items":[{"name":"y"},{"name":"z"}]}])");
  LoadDataSetFromJSONArray(&t.ds, &*bills);
  EXPECT_EQ(t.ds.RecordCount(), 2);
  // The nested datasets are shared by all outer records: one item of the first bill and two of the
  // second make three in a single list.
  EXPECT_EQ(t.items->RecordCount(), 3);
  ASSERT_EQ(t.card->RecordCount(), 2);

  t.ds.First();
  // Both cursors must stand on the first record, as the nested one moves along with the outer one:
  // the first object writes to card A, the second to card B.
  t.card->First();
  // The objects hold no "no", so the card numbers stay and only F_LEFT is written.
  const auto lefts = TJsonValue::Parse(R"([{"card":{"left":7}},{"card":{"left":8}}])");
  NewConverter().JSON(&*lefts).ToRecord(&t.ds);
  EXPECT_EQ(t.card->RecordCount(), 2);
  QStringList seen;
  for (t.card->First(); !t.card->Eof(); t.card->Next())
    seen << t.card->FieldByName("F_NO")->AsString() + t.card->FieldByName("F_LEFT")->AsString();
  EXPECT_EQ(seen, QStringList({"A7", "B8"}));

  // Each outer record of an array carries the card's current record.
  t.card->First();
  const auto array = DataSetToJSONArray(&t.ds);
  ASSERT_TRUE(array);
  EXPECT_EQ(array->At(1).Find("card")->ToJson(), R"({"no":"A","left":7})");
}

TEST(JsonConverter, EmptyAndNullNestedDataSets) {
  TNested t;
  t.ds.AppendRecord({Variant(int32_t(1))});
  // Without records, the single-record kind gives null and the list kind an empty array.
  EXPECT_EQ(DataSetToJSONObjectText(&t.ds), R"({"id":1,"card":null,"items":[]})");
  // Null leaves the nested datasets as they are.
  t.card->AppendRecord({Variant(QStringLiteral("A"))});
  JSONObjectToRecord(&t.ds, *TJsonValue::Parse(R"({"id":2,"card":null,"items":null})"));
  EXPECT_EQ(t.card->RecordCount(), 1);
  EXPECT_TRUE(t.items->IsEmpty());
  EXPECT_EQ(t.ds.FieldByName("F_ID")->AsInteger(), 2);

  struct TCase {
    const char* json;
    QString text;
  };
  // The JSON must have the shape its Origin names: an array for the card fails, and so does an
  // object for the items. An empty text marks the case that must go through.
  const std::vector<TCase> cases = {
      {R"({"card":[{"no":"A"}]})", QStringLiteral(u"转换字段:\"F_CARD\"时出错:Invalid class typecast 值:[{\"no\":\"A\"}]")},
      {R"({"items":{"name":"x"}})", QStringLiteral(u"转换字段:\"F_ITEMS\"时出错:Invalid class typecast 值:")},
      {R"({"card":{"no":"A","left":"x","when":1}})", QString()},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.json);
    TNested n;
    if (c.text.isEmpty()) {
      JSONObjectToDataSet(&n.ds, *TJsonValue::Parse(c.json));  // pairs without a field are ignored
      // The text "x" in an integer field becomes 0, by the same rule as in a flat dataset.
      EXPECT_EQ(n.card->FieldByName("F_LEFT")->AsInteger(), 0);
      continue;
    }
    try {
      JSONObjectToDataSet(&n.ds, *TJsonValue::Parse(c.json));
      ADD_FAILURE() << "no exception";
    } catch (const EDataSetJSONConverterException& e) {
      EXPECT_TRUE(e.Message().startsWith(c.text)) << e.Message().toStdString();
    }
  }
}

TEST(RequestWriter, NamesAndValuesOfTheCloudRecharge) {
  // With true the writer leaves out empty texts, so "fremark" is missing from the result. The
  // default, used at the end, writes them.
  TRequestWriter w(true);
  w.Text("FclientId", "C1")
      .Text("fremark", "")
      .Money("Fmoney", Currency::parse("12.50"))
      .Money("FgiveMoney", Currency::fromInt64(100))
      .Integer("FCount", 3)
      .Float("Frate", 0.1)
      .Boolean("FisNew", true)
      .DateTime("FsupplementDate", TDateTime::EncodeDateTime(2024, 3, 5, 14, 30, 0, 5));
  // Names lose the F and begin in lower case, so "FCount" becomes "count". Money is a JSON number
  // here, 12.5, and not the text "12.50" of the dataset converter. The 5 milliseconds are filled
  // up to ".005".
  EXPECT_EQ(w.ToText(), R"({"clientId":"C1","money":12.5,"giveMoney":100,"count":3,"rate":0.1,"isNew":true,)"
                        R"("supplementDate":"2024-03-05T14:30:00.005Z"})");
  EXPECT_EQ(TRequestWriter().Text("Fremark", "").ToText(), R"({"remark":""})");
}

}  // namespace
