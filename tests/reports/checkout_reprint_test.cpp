// The takings journal's receipt reprint without a window: the template of
// the bill's type, the payment rows split at "|", the rooms and hand tags
// of the lines, the job-title order of the technicians, the variables and
// the receipt's text objects with the print count and the reprint mark.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/engines/checkout_reprint.h"
#include "tests/support/table_fill.h"

namespace {

using namespace checkout_reprint;

// Runs the reprint helpers on hand-filled tables, on template files written into the report folder
// and on a map of text objects in place of a report. TMemos implements the memo interface, so the
// helpers change lines that the test can read back, and Bill gives the payment and variable tests
// the same amounts under a chosen type. Each test passes in the tables it needs and reads the
// result from those tables or from the returned values.
QString U(const char* s) { return QString::fromUtf8(s); }

// Text objects by name, as a template holds them.
class TMemos : public TReportMemos {
 public:
  // A name with an empty list still counts as a text object, because HasMemo looks for the key and
  // not for lines.
  QMap<QString, QStringList> Lines;
  bool HasMemo(const QString& aName) const override { return Lines.contains(aName); }
  QStringList MemoLines(const QString& aName) const override { return Lines.value(aName); }
  void SetMemoLines(const QString& aName, const QStringList& aLines) override { Lines[aName] = aLines; }
};

// A journal row: its pay-type columns and the bill's type.
void Bill(TClientDataSet& ds, const char* type) {
  // The amounts are filled whatever the type says, so a test can tell a payment taken from the
  // type's pieces from one taken from a filled column.
  FillTable(&ds, {{"F_ID", ftWideString, 20}, {"F_TYPE", ftWideString, 100}, {"现金", ftCurrency}, {"银行卡", ftCurrency},
                  {"储值卡", ftCurrency}, {"美团", ftCurrency}},
            {{U("C9"), U(type), Currency(70), Currency(40), Currency(0), Currency::parse(U("12.5"))}});
}

TEST(CheckOutReprint, TheTemplateOfTheBillsType) {
  // The templates are real files under the application path. Files with the names listed below are
  // deleted there before each case and again at the end.
  const QString folder = WexoAppPath() + U("Report/");
  QDir().mkpath(folder);
  const QStringList names{U("CheckOut.frf"), U("CheckOut1.frf"), U("CheckOut储值卡.frf"), U("ViewCard.frf"),
                          U("CheckOut现金.frf")};
  // Stored value alone tries CheckOut1.frf, then the template named after the type, then
  // CheckOut.frf. With ViewCard set there is no such fallback: the result is ViewCard.frf or
  // nothing, and one stored-value piece in the type is enough.
  struct {
    const char* Type;
    QStringList Present;
    bool ViewCard;
    const char* Expected;  // "" no template
  } cases[] = {
      {"储值卡", {U("CheckOut1.frf"), U("CheckOut储值卡.frf")}, false, "CheckOut1.frf"},
      {"储值卡", {U("CheckOut储值卡.frf")}, false, "CheckOut储值卡.frf"},
      {"储值卡", {}, false, "CheckOut.frf"},
      {"储值卡|现金", {U("CheckOut1.frf")}, false, "CheckOut.frf"},  // exactly "储值卡" only
      {"现金", {U("CheckOut现金.frf"), U("CheckOut1.frf")}, false, "CheckOut现金.frf"},
      {"储值卡|现金", {U("ViewCard.frf")}, true, "ViewCard.frf"},
      {"储值卡", {}, true, ""},         // ViewCard.frf missing
      {"现金", {U("ViewCard.frf")}, true, ""},  // not paid by stored value
  };
  for (const auto& c : cases) {
    // Clear what the previous case left, or its templates would win over the ones this case is
    // about.
    for (const QString& n : names) QFile::remove(folder + n);
    // CheckOut.frf is present in every case, so an empty result comes from the rule and not from a
    // lack of files.
    for (const QString& n : c.Present + QStringList{U("CheckOut.frf")}) {
      QFile f(folder + n);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString file = ReprintTemplate(U(c.Type), c.ViewCard);
    EXPECT_EQ(file.isEmpty() ? QString() : QFileInfo(file).fileName(), U(c.Expected)) << c.Type << c.ViewCard;
  }
  for (const QString& n : names) QFile::remove(folder + n);
}

TEST(CheckOutReprint, PaymentRowsOfEachPieceOfTheType) {
  // An empty piece between two bars keeps its row, so "现金||挂账" gives three rows, the middle one
  // with no type and a zero amount.
  struct {
    const char* Type;
    std::vector<std::pair<QString, Currency>> Rows;
  } cases[] = {
      {"现金|银行卡", {{U("现金"), Currency(70)}, {U("银行卡"), Currency(40)}}},
      {"美团", {{U("美团"), Currency::parse(U("12.5"))}}},
      {"现金||挂账", {{U("现金"), Currency(70)}, {QString(), Currency()}, {U("挂账"), Currency()}}},  // no column: 0
  };
  for (const auto& c : cases) {
    TClientDataSet bill, rows;
    Bill(bill, c.Type);
    // The rows data set arrives without any fields; FillPaymentRows gives it the columns read
    // below.
    FillPaymentRows(rows, bill);
    std::vector<std::pair<QString, Currency>> got;
    for (rows.First(); !rows.Eof(); rows.Next()) {
      EXPECT_EQ(rows.FieldByName(U("F_CHECKOUTID"))->AsString(), U("C9"));
      got.emplace_back(rows.FieldByName(U("F_TYPE"))->AsString(), rows.FieldByName(U("F_GATHERING"))->AsCurrency());
    }
    EXPECT_EQ(got, c.Rows) << c.Type;
  }
}

TEST(CheckOutReprint, RoomsAndTagsOfTheLinesAndTechniciansInTitleOrder) {
  TClientDataSet lines;
  FillTable(&lines, {{"F_ID", ftWideString}, {"F_ROOMID", ftWideString}, {"F_HANDBRANDID", ftWideString}},
            {{U("L1"), U("R10"), U("008")}, {U("L2"), U("R1"), U("008")}, {U("L3"), U("R10"), Variant::Null()}});
  // Each distinct value is added behind a space, in line order. Values are compared whole, so R1
  // is kept although R10 already contains it.
  EXPECT_EQ(LineTexts(lines, U("F_ROOMID")), U(" R10 R1"));
  // The second 008 is a duplicate, but the null tag of L3 counts as one more value and leaves the
  // trailing space.
  EXPECT_EQ(LineTexts(lines, U("F_HANDBRANDID")), U(" 008 "));
  EXPECT_EQ(LineTexts(lines, U("F_NONE")), QString());

  TClientDataSet workers, titles;
  FillTable(&titles, {{"F_ID", ftWideString}, {"F_ORDERINDEX", ftInteger}}, {{U("H1"), 20}, {U("H2"), 3}});
  FillTable(&workers, {{"F_ID", ftWideString}, {"F_CONSUMEID", ftWideString}, {"F_HEADSHIPID", ftWideString}},
            {{U("W1"), U("L1"), U("H1")}, {U("W2"), U("L1"), U("H2")}, {U("W3"), U("L1"), U("HX")}, {U("W4"), U("L0"), U("H1")}});
  // Workers are ordered by consumption line, then by title. The title id is overwritten with its
  // order index padded to ten digits, because as plain text "20" would come before "3". HX has no
  // title row, keeps its id and sorts after the digits.
  SortWorkersByTitle(workers, &titles);
  QStringList order;
  for (workers.First(); !workers.Eof(); workers.Next())
    order << workers.FieldByName(U("F_ID"))->AsString() + u':' + workers.FieldByName(U("F_HEADSHIPID"))->AsString();
  EXPECT_EQ(order, (QStringList{U("W4:0000000020"), U("W2:0000000003"), U("W1:0000000020"), U("W3:HX")}));

  TClientDataSet list, named;
  FillTable(&list, {{"F_ID", ftWideString}, {"F_ARCHIVESID", ftWideString}}, {{U("12"), U("A1")}});
  FillTable(&named, {{"F_WORKERID", ftWideString}}, {{U("A1")}, {U("A9")}, {Variant::Null()}});
  // The archive id in F_WORKERID is replaced by the number from the list, A1 becoming 12; an
  // unknown or null id ends up empty.
  ShowWorkerNumbers(named, &list);
  QStringList numbers;
  for (named.First(); !named.Eof(); named.Next()) numbers << named.FieldByName(U("F_WORKERID"))->AsString();
  EXPECT_EQ(numbers, (QStringList{U("12"), QString(), QString()}));
}

TEST(CheckOutReprint, VariablesAndTextObjects) {
  TClientDataSet bill;
  Bill(bill, "现金|美团");
  // The names asked for come first and in their own order, then cash, stored value and bank card,
  // whether or not the bill's type names them. A name without a column, such as 挂账, gives "0".
  const auto vars = ReprintVariables(bill, {U("美团"), U("挂账")});
  EXPECT_EQ(vars, (std::vector<std::pair<QString, QString>>{{U("美团"), U("12.5")}, {U("挂账"), U("0")},
                                                            {U("现金"), U("70")}, {U("储值卡"), U("0")},
                                                            {U("银行卡"), U("40")}}));
  // Only a count above 1 writes the print-count line; 0 and 1 leave the template's text as it was.
  for (const int count : {0, 1, 2}) {
    TMemos memos;
    // The two-line memo shows that only the first line is replaced, and the empty one that a line
    // is added where there was none.
    memos.Lines = {{U("PrintCount"), {U("原样")}}, {U("MemoGathering"), {U("0.00")}}, {U("MemoChange"), {U("9"), U("x")}},
                   {U("MemoRoomID"), {}}, {U("MemoTitle"), {U("欢迎光临"), U("二行")}}};
    SetReprintMemos(memos, {U("110.00"), U(" R1"), U(" 008"), count});
    memos.Lines[U("MemoTitle")][0] = U("岚舟足道");  // the shop's title put in
    // Marking comes after the title is put in, since the star is appended to the first line and a
    // later title would overwrite it.
    MarkReprint(memos);
    EXPECT_EQ(memos.Lines[U("PrintCount")], QStringList{count > 1 ? U("第2次打印") : U("原样")}) << count;
    EXPECT_EQ(memos.Lines[U("MemoGathering")], QStringList{U("110.00")});
    EXPECT_EQ(memos.Lines[U("MemoChange")], (QStringList{U("0"), U("x")}));
    EXPECT_EQ(memos.Lines[U("MemoRoomID")], QStringList{U(" R1")});
    EXPECT_EQ(memos.Lines[U("MemoTitle")], (QStringList{U("岚舟足道*"), U("二行")}));
    EXPECT_FALSE(memos.HasMemo(U("MemoDetail")) || memos.HasMemo(U("MemoHandBrandID")));  // absent ones stay absent
  }
}

}  // namespace
