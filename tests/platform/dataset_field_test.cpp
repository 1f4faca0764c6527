/*
 * Writes and reads values through TField objects of a TClientDataSet and compares the results and
 * error texts with literals. The FieldConversion fixture leaves one appended, unposted row open,
 * so its tests set a field and read it back without posting. The Field tests build datasets of
 * their own and follow them through Edit, Post and Cancel, validation, required checks, a nested
 * dataset field and look-up by name. Where a message matters, the call is followed by ADD_FAILURE
 * inside the try block, so a missing exception fails the test as well.
 */
#include <gtest/gtest.h>

#include "dataset_test_util.h"
#include "platform/client_data_set.h"

namespace {

// One field of each kind, in edit mode on a fresh row.
class FieldConversion : public ::testing::Test {
 protected:
  // The order matters: CreateDataSet makes the fields from the definitions, and Append then opens
  // the row for writing. Without Append the setters would raise the edit-mode error. Googletest
  // builds a new fixture for each test, so values never carry over from one test to the next,
  // though they do between the cases of one loop.
  void SetUp() override {
    auto& defs = ds.FieldDefs();
    defs.Add("S", ftString, 5);
    defs.Add("M", ftMemo);
    defs.Add("SI", ftSmallint);
    defs.Add("I", ftInteger);
    defs.Add("L", ftLargeint);
    defs.Add("B", ftBoolean);
    defs.Add("F", ftFloat);
    defs.Add("C", ftCurrency);
    // The size argument of a BCD field is its scale. With 2 here, "2.345" is stored as 2.35.
    defs.Add("N", ftBCD, 2).Precision = 18;
    defs.Add("D", ftDate);
    defs.Add("T", ftTime);
    defs.Add("DT", ftDateTime);
    defs.Add("BL", ftBlob);
    ds.CreateDataSet();
    ds.Append();
  }
  // An unknown name raises an error instead of giving a null pointer, so the tests can dereference
  // the result directly.
  TField* f(const char* name) { return ds.FieldByName(QString::fromUtf8(name)); }
  TClientDataSet ds;
};

TEST_F(FieldConversion, SetTextReadsBackPerKind) {
  struct Case {
    const char* field;
    const char* text;
    const char* asString;
  };
  // The samples sit on the edges of each kind. 9007199254740993 is 2^53 + 1, which a double cannot
  // hold, so it would come back changed if a largeint passed through one. Currency keeps four
  // decimals, so "0.00005" is exactly half a unit and goes up to "0.0001". Blanks around an
  // integer and commas between thousands are dropped.
  const Case cases[] = {
      {"S", "abcdefg", "abcde"},  // cut to the size
      {"M", "long text beyond any size", "long text beyond any size"},
      {"SI", "-32768", "-32768"},
      {"I", " 42 ", "42"},
      {"L", "9007199254740993", "9007199254740993"},
      {"B", "yes", "True"},
      {"B", "F", "False"},
      {"F", "0.1", "0.1"},
      {"F", "1e15", "1E15"},
      {"C", "1,234.5", "1234.5"},
      {"C", "0.00005", "0.0001"},
      {"N", "2.345", "2.35"},  // rounded to the scale
      {"D", "2024-02-29", "2024-02-29"},
      {"T", "08:05:09", "08:05:09"},
      {"DT", "2024-05-01 10:30:00", "2024-05-01 10:30:00"},
      {"DT", "2024-05-01", "2024-05-01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + c.text);
    f(c.field)->SetAsString(QString::fromUtf8(c.text));
    EXPECT_EQ(f(c.field)->AsString(), QString::fromUtf8(c.asString));
    EXPECT_FALSE(f(c.field)->IsNull());
  }
}

TEST_F(FieldConversion, BadTextRaisesTheOriginalMessages) {
  struct Case {
    const char* field;
    const char* good;
    const char* text;
    const char* message;
  };
  // The good value is written first so that the null check at the end can tell a refused write
  // from one that cleared the field. For 'SI', 40000 does parse as an integer and fails on the
  // smallint range, so its message gives the field and the limits instead of calling the text
  // invalid.
  const Case cases[] = {
      {"I", "1", "12.5", "'12.5' is not a valid integer value"},
      {"I", "1", "abc", "'abc' is not a valid integer value"},
      {"F", "1", "1,5", "'1,5' is not a valid floating point value"},
      {"C", "1", "12a", "'12a' is not a valid floating point value"},
      {"D", "2024-01-01", "2024-02-30", "'2024-02-30' is not a valid date"},
      {"T", "08:00", "25:00", "'25:00' is not a valid time"},
      {"B", "T", "maybe", "'maybe' is not a valid boolean value for field 'B'"},
      {"SI", "1", "40000", "40000 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    f(c.field)->SetAsString(QString::fromUtf8(c.good));
    try {
      f(c.field)->SetAsString(QString::fromUtf8(c.text));
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      // Caught as std::exception, so the text is compared but not the exception's type.
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_FALSE(f(c.field)->IsNull());  // the old value stays
  }
}

TEST_F(FieldConversion, NullIsDistinctFromEmptyAndReadsAsDefaults) {
  // Empty text counts as a value for a string field, while Clear makes it null. Both read back as
  // "", so IsNull is what tells them apart.
  f("S")->SetAsString("");
  EXPECT_FALSE(f("S")->IsNull());
  f("S")->Clear();
  EXPECT_TRUE(f("S")->IsNull());
  EXPECT_EQ(f("S")->AsString(), "");
  EXPECT_TRUE(f("S")->AsVariant().isNull());
  // Empty text clears a number.
  f("I")->SetAsString("5");
  // A 5 is stored first, so that IsNull afterwards proves the empty text removed it.
  f("I")->SetAsString("");
  EXPECT_TRUE(f("I")->IsNull());
  EXPECT_EQ(f("I")->AsInteger(), 0);
  EXPECT_EQ(f("I")->AsString(), "");
  // F, C, B and DT are not written in this test. They are still null from Append and read as their
  // kind's zero value.
  EXPECT_EQ(f("F")->AsFloat(), 0.0);
  EXPECT_EQ(f("C")->AsCurrency(), Currency());
  EXPECT_FALSE(f("B")->AsBoolean());
  EXPECT_EQ(f("DT")->AsDateTime(), TDateTime());
  // A null text does not read as a number, as the original.
  EXPECT_THROW(f("S")->AsInteger(), EConvertError);
}

TEST_F(FieldConversion, NumbersConvertBetweenKindsWithRounding) {
  // 2.5 and 3.5 both lie halfway. Half to even gives 2 and 4, where rounding up would give 3 and
  // 4.
  f("I")->SetAsFloat(2.5);
  EXPECT_EQ(f("I")->AsInteger(), 2);  // half to even
  f("I")->SetAsFloat(3.5);
  EXPECT_EQ(f("I")->AsInteger(), 4);
  f("I")->SetAsCurrency(Currency::parse("7.5"));
  EXPECT_EQ(f("I")->AsInteger(), 8);
  EXPECT_EQ(f("I")->AsCurrency(), Currency(8));
  // Currency counts ten-thousandths, so 0.85 is exactly 8500, although the double 0.85 is not
  // exact. Read as an integer it rounds to 1 and is not cut to 0.
  f("C")->SetAsFloat(0.85);
  EXPECT_EQ(f("C")->AsCurrency().raw(), 8500);
  EXPECT_EQ(f("C")->AsInteger(), 1);
  f("C")->SetAsInteger(3);
  EXPECT_EQ(f("C")->AsString(), "3");
  f("F")->SetAsCurrency(Currency::parse("1.25"));
  EXPECT_DOUBLE_EQ(f("F")->AsFloat(), 1.25);
  f("L")->SetAsLargeInt(INT64_MAX);
  EXPECT_EQ(f("L")->AsLargeInt(), INT64_MAX);
  // The two directions raise different types. Reading a value too wide for 32 bits is an
  // EConvertError, while storing 2^40 in an integer field is an EDatabaseError.
  EXPECT_THROW(f("L")->AsInteger(), EConvertError);
  EXPECT_THROW(f("I")->SetAsLargeInt(int64_t(1) << 40), EDatabaseError);
  f("S")->SetAsInteger(12);
  EXPECT_EQ(f("S")->AsInteger(), 12);
  // A boolean stored in a string field becomes "T", not the "True" that a boolean field gives as
  // text, and it reads back as a boolean.
  f("S")->SetAsBoolean(true);
  EXPECT_EQ(f("S")->AsString(), "T");
  EXPECT_TRUE(f("S")->AsBoolean());
  f("D")->SetAsDateTime(TDateTime::EncodeDateTime(2024, 5, 1, 10, 30, 0));
  EXPECT_EQ(f("D")->AsDateTime(), TDateTime::EncodeDate(2024, 5, 1));  // date part only
  f("T")->SetAsDateTime(TDateTime::EncodeDateTime(2024, 5, 1, 10, 30, 0));
  EXPECT_EQ(f("T")->AsString(), "10:30:00");
}

TEST_F(FieldConversion, UnsupportedAccessNamesTheType) {
  // The access is kept as a function so that getters and setters fit in one table. The message
  // names the kind that was asked for, not the field's own kind.
  struct Case {
    const char* field;
    std::function<void(TField*)> access;
    const char* message;
  };
  // The fields are still null here, so the refusal depends on the kind of the field and not on its
  // value.
  const Case cases[] = {
      {"I", [](TField* x) { x->AsBoolean(); }, "Cannot access field 'I' as type Boolean"},
      {"B", [](TField* x) { x->AsInteger(); }, "Cannot access field 'B' as type Integer"},
      {"F", [](TField* x) { x->AsDateTime(); }, "Cannot access field 'F' as type DateTime"},
      {"DT", [](TField* x) { x->SetAsBoolean(true); }, "Cannot access field 'DT' as type Boolean"},
      {"BL", [](TField* x) { x->AsFloat(); }, "Cannot access field 'BL' as type Float"},
  };
  for (const Case& c : cases) {
    try {
      c.access(f(c.field));
      ADD_FAILURE() << c.field;
    } catch (const EDatabaseError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(FieldConversion, VariantsAssignByTheFieldsKind) {
  // True in a Variant becomes -1 in an integer field, not 1.
  f("I")->SetAsVariant(Variant(true));
  EXPECT_EQ(f("I")->AsInteger(), -1);
  f("C")->SetAsVariant(Variant("12.34"));
  EXPECT_EQ(f("C")->AsVariant(), Variant(Currency::parse("12.34")));
  f("S")->SetAsVariant(Variant(1.5));
  EXPECT_EQ(f("S")->AsString(), "1.5");
  // The length is given because the first byte is zero, and a plain C string would end there.
  f("BL")->SetAsVariant(Variant(QByteArray("\x00\x01", 2)));
  EXPECT_EQ(f("BL")->AsBytes(), QByteArray("\x00\x01", 2));
  f("DT")->SetAsVariant(Variant::Null());
  EXPECT_TRUE(f("DT")->IsNull());
  // The variant's type follows the field, not the value: 1 in a largeint field reads as Int64. N
  // was never written, so its type is Null.
  EXPECT_EQ(f("I")->AsVariant().type(), TVarType::Integer);
  f("L")->SetAsInteger(1);
  EXPECT_EQ(f("L")->AsVariant().type(), TVarType::Int64);
  EXPECT_EQ(f("N")->AsVariant().type(), TVarType::Null);
}

TEST_F(FieldConversion, DisplayFormatAndTextHooks) {
  f("C")->SetAsString("1234.5");
  // The format changes DisplayText alone. Text keeps the plain form "1234.5" for editing.
  f("C")->DisplayFormat = "#,##0.00";
  EXPECT_EQ(f("C")->DisplayText(), "1,234.50");
  EXPECT_EQ(f("C")->Text(), "1234.5");
  f("DT")->SetAsString("2024-05-01 10:30:00");
  f("DT")->DisplayFormat = "MM-dd HH:mm";
  EXPECT_EQ(f("DT")->DisplayText(), "05-01 10:30");
  // With this hook the field shows a tick for 1 when read for display, and empty text in other
  // cases.
  f("I")->OnGetText = [](TField* s, QString& text, bool display) {
    text = display && s->AsInteger() == 1 ? QStringLiteral("√") : QString();
  };
  f("I")->OnSetText = [](TField* s, const QString& text) {
    s->SetAsInteger(text == QStringLiteral("√") ? 1 : 0);
  };
  // SetText goes through OnSetText, which turns the tick into 1. DisplayText then goes through
  // OnGetText and turns the 1 back into the tick.
  f("I")->SetText("√");
  EXPECT_EQ(f("I")->AsInteger(), 1);
  EXPECT_EQ(f("I")->DisplayText(), "√");
}

// An edit reads the row's stored values until a field is set; a refused
// first value leaves nothing to post, and the required check sees both.
TEST(Field, AnEditReadsTheRowUntilAFieldIsSet) {
  TClientDataSet ds;
  MakePeople(ds, {{"1", "甲", 20, "0", nullptr}, {"2", "乙", 30, "0", nullptr}});
  // Merging first makes the ChangeCount checks below count just the edits of this test.
  ds.MergeChangeLog();
  TField* age = ds.FieldByName("F_AGE");
  TField* name = ds.FieldByName("F_NAME");
  age->OnValidate = [](TField* s) {
    if (s->AsInteger() < 0) throw EDatabaseError("年龄不能为负");
  };
  ds.First();
  ds.Edit();
  EXPECT_EQ(age->AsInteger(), 20);
  EXPECT_EQ(name->AsString(), QStringLiteral(u"甲"));
  EXPECT_TRUE(ds.FieldByName("F_TIME")->IsNull());
  // This is the first write of the edit. As it is refused, the field still reads the stored 20,
  // and the Post that follows logs no change.
  EXPECT_THROW(age->SetAsInteger(-1), EDatabaseError);
  EXPECT_EQ(age->AsInteger(), 20);
  ds.Post();
  EXPECT_EQ(ds.ChangeCount(), 0);
  ds.Edit();
  name->SetAsString(QStringLiteral(u"丙"));
  EXPECT_EQ(name->AsString(), QStringLiteral(u"丙"));
  EXPECT_EQ(age->AsInteger(), 20);
  // OldValue keeps the name from before this edit while AsString already gives the new one.
  EXPECT_EQ(name->OldValue().toString(), QStringLiteral(u"甲"));
  ds.Post();
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(name->AsString(), QStringLiteral(u"丙"));
  ds.Edit();
  // F_ID is a required field, so Post refuses the cleared value. The row stays in edit mode after
  // that, and Cancel brings back "1".
  ds.FieldByName("F_ID")->Clear();
  EXPECT_THROW(ds.Post(), EDatabaseError);
  ds.Cancel();
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "1");
}

TEST(Field, ValidateSeesTheNewValueAndCanRefuseIt) {
  TClientDataSet ds;
  MakePeople(ds, {{"1", "甲", 20, "0", nullptr}});
  TField* age = ds.FieldByName("F_AGE");
  int changes = 0;
  // The handler reads the new value through the field itself, so the value must already be visible
  // while it runs. Throwing takes it back.
  age->OnValidate = [&](TField* s) {
    if (s->AsInteger() < 0) throw EDatabaseError("年龄不能为负");
  };
  age->OnChange = [&](TField*) { ++changes; };
  ds.Edit();
  age->SetAsInteger(30);
  EXPECT_THROW(age->SetAsInteger(-1), EDatabaseError);
  // The refused -1 gives way to 30, the last accepted value of this edit, not to the stored 20.
  // OnChange ran for 30 and not for -1, so the count is 1.
  EXPECT_EQ(age->AsInteger(), 30);
  EXPECT_EQ(changes, 1);
  ds.Post();
  EXPECT_EQ(age->AsInteger(), 30);
}

TEST(Field, WritesNeedEditModeAndAWritableField) {
  // The name is given because it opens the error messages checked below.
  TClientDataSet ds("cdsPeople");
  MakePeople(ds, {{"1", "甲", 20, "0", nullptr}});
  try {
    ds.FieldByName("F_AGE")->SetAsInteger(1);
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "cdsPeople: Dataset not in edit or insert mode");
  }
  ds.FieldByName("F_NAME")->ReadOnly = true;
  ds.Edit();
  try {
    ds.FieldByName("F_NAME")->SetAsString("x");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "cdsPeople: Field 'F_NAME' cannot be modified");
  }
  try {
    ds.FieldByName("F_NONE");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "cdsPeople: Field 'F_NONE' not found");
  }
  // The look-up ignores letter case and gives the same field object, not an equal copy.
  EXPECT_EQ(ds.FieldByName("f_name"), ds.FindField("F_NAME"));
}

TEST(Field, RequiredFieldRefusesThePostWithTheOriginalText) {
  TClientDataSet ds;
  MakePeople(ds, {});
  ds.Append();
  ds.FieldByName("F_NAME")->SetAsString("x");
  try {
    ds.Post();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'F_ID' must have a value");
  }
  // A refused Post leaves the row in insert mode, so the missing value can be filled in and Post
  // called again.
  EXPECT_EQ(ds.State(), dsInsert);
  ds.FieldByName("F_ID")->SetDisplayLabel("编号");
  ds.FieldByName("F_ID")->SetAsString("");  // empty text is a value
  ds.Post();
  EXPECT_EQ(ds.RecordCount(), 1);
}

// A nested-dataset field: its child is a dataset of its own; the field has
// no value and no column, and nothing that walks the fields trips on it.
TEST(Field, NestedDataSetFieldOwnsItsChild) {
  TClientDataSet ds("cdsBill");
  ds.AddField("F_ID", ftInteger)->Required = true;
  TField* items = ds.AddField("F_ITEMS", ftDataSet);
  items->Required = true;  // holds no value, so it cannot refuse the post
  ASSERT_NE(items->NestedDataSet(), nullptr);
  EXPECT_EQ(ds.FieldByName("F_ID")->NestedDataSet(), nullptr);
  // The child is owned by the field, so the reference is good as long as the parent dataset keeps
  // that field.
  TClientDataSet& child = *items->NestedDataSet();
  child.AddField("F_NAME", ftString, 10);
  child.CreateDataSet();
  ds.CreateDataSet();
  // A value is given for each field in field order, with an empty Variant in the nested field's
  // place. The ids go in as 2, then 1, so that sorting visibly changes the order later.
  ds.AppendRecord({Variant(int32_t(2)), Variant()});
  ds.AppendRecord({Variant(int32_t(1)), Variant()});
  child.AppendRecord({Variant(QStringLiteral("tea"))});

  EXPECT_EQ(FieldTypeName(items->DataType()), "DataSet");
  EXPECT_TRUE(items->IsNull());
  EXPECT_EQ(items->AsString(), "");
  // Edit comes first so that the refusal is about the field and not about the missing edit mode.
  ds.Edit();
  try {
    items->SetAsString("x");
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "cdsBill: Field 'F_ITEMS' cannot be modified");
  }
  EXPECT_THROW(items->Clear(), EDatabaseError);
  ds.Post();

  // Order, search and filter over the field do not reach for a column.
  ds.SetIndexFieldNames("F_ITEMS;F_ID");
  // The nested field is null in both rows and decides nothing, so F_ID orders them and 1 comes
  // first.
  ds.First();
  EXPECT_EQ(ds.FieldByName("F_ID")->AsInteger(), 1);
  EXPECT_FALSE(ds.Locate("F_ITEMS", Variant(QStringLiteral("x"))));
  // A null field does not equal 'x', so the filter hides both rows. It is switched off again
  // before the packet is taken.
  ds.SetFilter("F_ITEMS = 'x'");
  ds.SetFiltered(true);
  EXPECT_TRUE(ds.IsEmpty());
  ds.SetFiltered(false);

  // The packet carries the parent's columns only; the field stays.
  const QByteArray packet = ds.DataPacket();
  // Fields made with AddField outlive Close, so the pointer held in items must still be the field
  // found after the load, and the child must keep its own row.
  ds.Close();
  ds.SetDataPacket(packet);
  EXPECT_EQ(ds.RecordCount(), 2);
  EXPECT_EQ(ds.FindField("F_ITEMS"), items);
  EXPECT_EQ(child.RecordCount(), 1);
  // A column of the field's name cannot bind to it.
  TClientDataSet texts;
  texts.AddField("F_ID", ftInteger);
  texts.AddField("F_ITEMS", ftString, 10);
  texts.CreateDataSet();
  EXPECT_THROW(ds.SetDataPacket(texts.DataPacket()), EDatabaseError);
  EXPECT_EQ(ds.RecordCount(), 2);

  TClientDataSet defs;
  // A nested dataset field is made with AddField. As a definition, CreateDataSet refuses it.
  defs.FieldDefs().Add("F_ITEMS", ftDataSet);
  EXPECT_THROW(defs.CreateDataSet(), EDatabaseError);
}

}  // namespace

// Look-ups by name without regard to letter case: blanks at the ends
// trimmed, letters beyond ASCII by Qt's upper case.
TEST(Field, FindFieldIgnoresLetterCase) {
  TClientDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("F_Name"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_ÄRGER"), ftString, 10);
  ds.FieldDefs().Add(QStringLiteral("F_ID"), ftInteger);
  ds.CreateDataSet();
  // The field number is the place in the order of the definitions above. "F_NAM" and "F_NAMEX"
  // check that neither a shorter nor a longer name matches.
  const struct {
    const char* query;
    int field;  // -1: none
  } cases[] = {{"F_Name", 0},  {"F_NAME", 0},  {"f_name", 0},  {" F_NAME ", 0}, {"F_NAMEX", -1},
               {"F_NAM", -1},  {"F_ärger", 1}, {"F_ÄRGER", 1}, {"f_id", 2},     {"", -1}};
  for (const auto& c : cases) {
    TField* f = ds.FindField(QString::fromUtf8(c.query));
    EXPECT_EQ(f, c.field < 0 ? nullptr : ds.Fields(c.field)) << c.query;
  }
  // A field added while closed is found too.
  ds.Close();
  ds.AddField(QStringLiteral("F_Extra"), ftInteger);
  EXPECT_NE(ds.FindField(QStringLiteral("F_EXTRA")), nullptr);
}
