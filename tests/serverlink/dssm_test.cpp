// The shared dataset modules: their fields, display texts, calculations and
// change handlers, which must stay in place whatever packet is set.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/app_info.h"
#include "checkout/bill_session.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/hex_text.h"
#include "tests/support/table_fill.h"

namespace {

// A data packet with the columns and rows given, without change log.
Variant Packet(std::initializer_list<TColumn> cols, std::initializer_list<std::vector<Variant>> rows) {
  // The rows are built in a local dataset and only its data is returned. The columns keep the
  // order given here, which tests rely on when they read a column by its index.
  TClientDataSet ds;
  FillTable(&ds, cols, rows);
  return ds.Data();
}

// Text() gives what a grid would show, after the field's display handler has run. F() gives the
// field itself, for its raw value, its label and its handlers.
QString Text(TClientDataSet* ds, const char* field) { return ds->FieldByName(QString::fromLatin1(field))->DisplayText(); }
TField* F(TClientDataSet* ds, const char* field) { return ds->FieldByName(QString::fromLatin1(field)); }

// The shop's module M holds the lookup lists, and the open bill B holds the rows whose handlers
// read them. The handlers find M through the global CdsDSSM, and M finds the bill's lines through
// the registry, so both must be set before data is loaded.
class DssmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    // Set before the module is made, because its constructor already reads a setting.
    SetWexoAppPath(FDir.path());
    // Kept because tests switch this global mode; TearDown restores it.
    FRurMode = ShopParameter.IsUseRURMode;
    M = std::make_unique<TCdsDSSM>();
    FOldModule = CdsDSSM;
    CdsDSSM = M.get();
    B = std::make_unique<TBillSession>();
    // The function reads B when it is called and not now, so it always gives the lines of the bill
    // this fixture holds.
    ModuleRegistry().Refill<TOpenBillLines>().Lines = [this] { return B->cdsConsume; };
  }
  void TearDown() override {
    // The reverse of SetUp: the registry entry goes before the bill it returns, and the global
    // pointer is set back before the module is deleted.
    ModuleRegistry().Empty<TOpenBillLines>();
    B.reset();
    CdsDSSM = FOldModule;
    M.reset();
    ShopParameter.IsUseRURMode = FRurMode;
    SetWexoAppPath(QString());
  }

  // The goods list that show ids come from.
  void LoadGoodsList() {
    // G1 and G2 are the only known goods. Ids such as G5 and G9 are left out on purpose, so tests
    // can see what is shown when the lookup finds nothing.
    M->cdsVGoodsList()->SetData(Packet({{"F_ID", ftWideString}, {"F_ShowID", ftWideString}, {"F_NAME", ftWideString}},
                                     {{"G1", "S01", "足浴"}, {"G2", "S02", "推拿"}}));
  }

  QTemporaryDir FDir;
  bool FRurMode = false;
  std::unique_ptr<TCdsDSSM> M;
  TCdsDSSM* FOldModule = nullptr;
  std::unique_ptr<TBillSession> B;  // the open bill, whose handlers read M's lists
};

TEST_F(DssmTest, MasksMemberNamesAndCardNumbersAfterEveryLoad) {
  // The width is the number of characters left readable at the end of a card number.
  EXPECT_EQ(M->FDefaultClientFormatID, 4);  // the setting's default
  const QString id25 = QStringLiteral("1234567890123456789012345");
  // Loaded twice: the calculated fields stay with the dataset.
  for (int load = 0; load < 2; ++load) {
    B->cdsClient->SetData(Packet({{"F_ID", ftWideString}, {"F_NAME", ftWideString}, {"F_EXTRA", ftInteger}},
                                 {{"12345678", "张", 1}, {"1234", "张三丰", 2}, {id25, "李四", 3}, {"", "", 4}}));
    // With a width of 4, eight digits show four stars and the last four, and an id of just four
    // characters is shown whole. The 25-character id comes out shorter than it is, but still ends
    // in its last four digits. A name keeps its first character and, from three on, its last.
    struct {
      const char16_t* name;
      QString id;
    } const want[] = {{u"张", QStringLiteral("****5678")},
                      {u"张*丰", QStringLiteral("1234")},
                      {u"李*", QStringLiteral("***************2345")},
                      {u"", QString()}};
    B->cdsClient->First();
    for (const auto& w : want) {
      SCOPED_TRACE(B->cdsClient->RecNo());
      EXPECT_EQ(F(B->cdsClient, "F_CLIENTSHORTNAME")->AsString(), QString::fromUtf16(w.name));
      EXPECT_EQ(F(B->cdsClient, "F_CLIENTSHORTID")->AsString(), w.id);
      B->cdsClient->Next();
    }
  }
  // Boundary cases of the mask itself.
  EXPECT_EQ(MaskClientCardID(QStringLiteral("12345"), 4), QStringLiteral("*2345"));
  // A width of 0 or less hides the whole number and does not show it all.
  EXPECT_EQ(MaskClientCardID(QStringLiteral("1234"), 0), QStringLiteral("****"));
  EXPECT_EQ(MaskClientCardID(QStringLiteral("1234"), -3), QStringLiteral("****"));
  // Each of these characters takes two UTF-16 units. Three characters are six units, so a mask
  // that counted units would cut a character in half.
  EXPECT_EQ(MaskClientName(QString::fromUtf16(u"𠀀𠀁𠀂")), QString::fromUtf16(u"𠀀*𠀂"));  // outside the BMP

  // The mask width comes from the SMS settings.
  TAppInfo().SetFormatClientCardByMsg(8);
  // A new module is made because M took its width before the setting was changed.
  EXPECT_EQ(TCdsDSSM().FDefaultClientFormatID, 8);
}

TEST_F(DssmTest, CheckoutTotals) {
  // The odd amount of 0.0001 is the smallest step of the currency type, so any rounding to cents
  // would show in the total.
  B->cdsCheckOut->SetData(Packet({{"F_CONSUME", ftCurrency},
                                  {"F_EARNEST", ftCurrency},
                                  {"F_REBATEMONEY", ftCurrency},
                                  {"F_ODDMENT", ftCurrency},
                                  {"F_TICKET", ftCurrency}},
                                 {{Currency::parse("100.5"), Currency(10), Currency::parse("0.25"),
                                   Currency::parse("0.0001"), Currency(20)}}));
  // What was received is the consumption less the other four amounts: 100.5 - 10 - 0.25 - 0.0001 -
  // 20 = 70.2499.
  EXPECT_EQ(F(B->cdsCheckOut, "F_Gatheringed")->AsCurrency(), Currency::parse("70.2499"));
  EXPECT_EQ(F(B->cdsCheckOut, "F_ConsumeCHN")->AsString(),
            TWexoSystem::GetCapitalWord(Currency::parse("100.5"), true));
  EXPECT_EQ(F(B->cdsCheckOut, "F_Gatheringed")->DisplayLabel(), QString::fromUtf16(u"实收"));
}

TEST_F(DssmTest, ConsumptionLineDisplayTexts) {
  LoadGoodsList();
  // The three lookup lists must be loaded before the lines are shown, since the display texts are
  // found in them.
  M->cdsHandBrand()->SetData(Packet({{"F_ID", ftWideString}, {"F_ShowID", ftWideString}}, {{"H1", "A08"}}));
  M->cdsWorker()->SetData(Packet({{"F_ID", ftWideString}, {"F_Name", ftWideString}, {"F_ARCHIVESID", ftWideString}},
                               {{"007", "王五", "AR7"}}));
  // L1 finds all its references, L2 finds none of them and has a null flag, and L3 has no goods at
  // all.
  const auto lines = Packet({{"F_ID", ftWideString},
                             {"F_GOODSID", ftWideString},
                             {"F_GoodsName", ftWideString},
                             {"F_CANREBATE", ftInteger},
                             {"F_ISPRESENT", ftInteger},
                             {"F_ISSTORAGE", ftInteger},
                             {"F_ISTIME", ftInteger},
                             {"F_TIMEMEMBERID", ftWideString},
                             {"F_HandBrandID", ftWideString},
                             {"F_MINISTERID", ftWideString}},
                            {{"L1", "G1", "足浴", 1, 0, 1, 1, "M9", "H1", "AR7"},
                             {"L2", "G9", "茶", 0, 1, Variant::Null(), 0, "M9", "H2", "nobody"},
                             {"L3", Variant::Null(), "开台费", 0, 0, 0, 0, "", "", ""}});
  for (int load = 0; load < 2; ++load) {
    // The second load shows that display handlers and labels stay in place when a new packet is
    // set.
    B->cdsConsume->SetData(lines);
    // Set on each pass, because the first pass leaves the mode switched on.
    ShopParameter.IsUseRURMode = false;
    TClientDataSet* c = B->cdsConsume;
    c->First();
    // A flag shows a tick for 1 and nothing for 0 or null.
    EXPECT_EQ(Text(c, "F_CANREBATE"), QString::fromUtf16(u"√"));
    EXPECT_EQ(Text(c, "F_ISPRESENT"), QString());
    EXPECT_EQ(Text(c, "F_ISSTORAGE"), QString::fromUtf16(u"√"));
    // A line paid by counted uses shows the tick followed by its member id. L2 has the same id,
    // but its flag is 0 and it shows nothing.
    EXPECT_EQ(Text(c, "F_ISTIME"), QString::fromUtf16(u"√M9"));
    EXPECT_EQ(Text(c, "F_GOODSID"), QString::fromUtf16(u"S01-足浴"));
    EXPECT_EQ(Text(c, "F_HandBrandID"), QStringLiteral("A08"));
    // The field holds the archives id AR7, which is looked up in the worker list. The number 007
    // is shown normally, and the name when the mode is on.
    EXPECT_EQ(Text(c, "F_MINISTERID"), QStringLiteral("007"));
    ShopParameter.IsUseRURMode = true;
    EXPECT_EQ(Text(c, "F_MINISTERID"), QString::fromUtf16(u"王五"));
    EXPECT_EQ(F(c, "F_HandBrandID")->DisplayLabel(), QString::fromUtf16(u"手牌"));
    EXPECT_EQ(F(c, "F_GoodsName")->DisplayLabel(), QString::fromUtf16(u"消费项目"));
    EXPECT_EQ(Text(c, "F_GoodsName"), QString::fromUtf16(u"足浴"));
    // The second line: nothing found, flags off.
    EXPECT_EQ(c->DisplayTextAt(1, F(c, "F_GOODSID")->Index()), QString::fromUtf16(u"G9-茶"));
    // A hand brand or goods id that is not found is shown as it is, while an unknown minister
    // gives an empty text.
    EXPECT_EQ(c->DisplayTextAt(1, F(c, "F_HandBrandID")->Index()), QStringLiteral("H2"));
    EXPECT_EQ(c->DisplayTextAt(1, F(c, "F_MINISTERID")->Index()), QString());
    EXPECT_EQ(c->DisplayTextAt(1, F(c, "F_ISTIME")->Index()), QString());
    EXPECT_EQ(c->DisplayTextAt(1, F(c, "F_ISPRESENT")->Index()), QString::fromUtf16(u"√"));
    EXPECT_EQ(c->DisplayTextAt(1, F(c, "F_ISSTORAGE")->Index()), QString());
  }

  // Vouchers name their line by show id and goods name.
  B->cdsTicketEdit->SetData(Packet({{"F_ConsumeID", ftWideString}, {"F_FACTORTYPE", ftInteger}},
                                   {{"L1", 0}, {"L2", 2}, {"L7", Variant::Null()}, {"L3", 0}}));
  // Each voucher row is looked up among the consumption lines still loaded from above, and that
  // line's goods give the show id. L7 matches no line and stays empty.
  TClientDataSet* t = B->cdsTicketEdit;
  EXPECT_EQ(t->DisplayTextAt(0, F(t, "F_ConsumeID")->Index()), QString::fromUtf16(u"S01-足浴"));
  EXPECT_EQ(t->DisplayTextAt(1, F(t, "F_ConsumeID")->Index()), QString::fromUtf16(u"G9-茶"));
  EXPECT_EQ(t->DisplayTextAt(2, F(t, "F_ConsumeID")->Index()), QString());
  EXPECT_EQ(t->DisplayTextAt(3, F(t, "F_ConsumeID")->Index()), QString::fromUtf16(u"-开台费"));  // a line without goods
  EXPECT_EQ(t->DisplayTextAt(0, F(t, "F_FACTORTYPE")->Index()), QString::fromUtf16(u"金额"));
  EXPECT_EQ(t->DisplayTextAt(1, F(t, "F_FACTORTYPE")->Index()), QString::fromUtf16(u"折扣"));

  // The mixed-queue rule shows the current line's goods name.
  M->cdsHeadShipMixed()->SetData(Packet({{"F_GOODSID", ftWideString}}, {{"G2"}}));
  // The text mixes two sources: S02 belongs to the rule's own G2, but the name comes from the
  // current consumption line. That is still L1, so any earlier step that moved its cursor would
  // change this result.
  EXPECT_EQ(Text(M->cdsHeadShipMixed(), "F_GOODSID"), QString::fromUtf16(u"S02-足浴"));
}

TEST_F(DssmTest, GoodsRoomAndShopGroupTexts) {
  LoadGoodsList();
  // These four show the show id alone, without the name, and fall back to the raw id for the
  // unknown G5. The last one belongs to the bill and still reads the shop's goods list.
  for (TClientDataSet* ds : {M->cdsTea(), M->cdsList(), M->cdsShopCarCopy(), B->cdsVMemberByTime}) {
    ds->SetData(Packet({{"F_GOODSID", ftWideString}}, {{"G2"}, {"G5"}}));
    EXPECT_EQ(ds->DisplayTextAt(0, 0), QStringLiteral("S02")) << ds->Name.toStdString();
    EXPECT_EQ(ds->DisplayTextAt(1, 0), QStringLiteral("G5")) << ds->Name.toStdString();
  }
  // Here the goods table's own id is shown as its show id, so the same lookup serves F_ID as well.
  M->cdsVGoods()->SetData(Packet({{"F_NAME", ftWideString}, {"F_ID", ftWideString}}, {{"x", "G1"}}));
  EXPECT_EQ(Text(M->cdsVGoods(), "F_ID"), QStringLiteral("S01"));

  // The value 2 is included to show that only 1 counts as set; other numbers and null give no
  // tick.
  M->cdsVRoom()->SetData(Packet({{"F_ISAUDIOMUTING", ftInteger},
                               {"F_ISAUTOTEAREMIND", ftInteger},
                               {"F_ISCHARGE", ftInteger},
                               {"F_ISLEAST", ftInteger}},
                              {{1, 0, 2, Variant::Null()}}));
  EXPECT_EQ(Text(M->cdsVRoom(), "F_ISAUDIOMUTING"), QString::fromUtf16(u"√"));
  for (const char* f : {"F_ISAUTOTEAREMIND", "F_ISCHARGE", "F_ISLEAST"}) EXPECT_EQ(Text(M->cdsVRoom(), f), QString()) << f;

  // Value 2 has no text of its own and is shown as empty.
  M->cdsShopGroup()->SetData(Packet({{"F_UNIVERSALLYTYPE", ftInteger}}, {{0}, {1}, {2}}));
  EXPECT_EQ(M->cdsShopGroup()->DisplayTextAt(0, 0), QString::fromUtf16(u"所有店通用"));
  EXPECT_EQ(M->cdsShopGroup()->DisplayTextAt(1, 0), QString::fromUtf16(u"店组内通用"));
  EXPECT_EQ(M->cdsShopGroup()->DisplayTextAt(2, 0), QString());

  // A new goods name brings its spell code.
  M->cdsGoods()->SetData(Packet({{"F_NAME", ftWideString}, {"F_NAMEABC", ftWideString}}, {}));
  // The packet has columns but no rows, so a row is added first. The code is then filled by the
  // change handler of F_NAME, without a post.
  M->cdsGoods()->Append();
  F(M->cdsGoods(), "F_NAME")->SetAsString(QString::fromUtf16(u"足浴按摩"));
  EXPECT_EQ(F(M->cdsGoods(), "F_NAMEABC")->AsString(), TWexoSystem::MakeSpellCode(QString::fromUtf16(u"足浴按摩"), 4, 100));
  // Guards against both sides of the comparison above being empty.
  EXPECT_FALSE(F(M->cdsGoods(), "F_NAMEABC")->AsString().isEmpty());
}

// The rules are that the total is at least 1, the men cannot exceed the total, and the women are
// the total less the men. The women's count is derived, so a change to either of the others
// updates it.
TEST_F(DssmTest, GuestCountsStayConsistent) {
  TClientDataSet* r = B->cdsReceive;
  r->SetData(Packet({{"F_ID", ftWideString}, {"F_AMOUNT", ftInteger}, {"F_MALEAMOUNT", ftInteger},
                     {"F_FEMALEAMOUNT", ftInteger}, {"F_PersonAmount", ftInteger}},
                    {{"R1", 3, 1, 2, 5}}));
  EXPECT_EQ(Text(r, "F_FEMALEAMOUNT"), QStringLiteral("2"));
  r->Edit();
  // The total 0 is raised to 1. One man is still within it, so he stays and no women are left.
  F(r, "F_AMOUNT")->SetAsInteger(0);
  EXPECT_EQ(F(r, "F_AMOUNT")->AsInteger(), 1);
  EXPECT_EQ(F(r, "F_MALEAMOUNT")->AsInteger(), 1);
  EXPECT_EQ(F(r, "F_FEMALEAMOUNT")->AsInteger(), 0);
  // Four men are more than the total of 1, so the total is raised to 4 and the women stay at 0.
  F(r, "F_MALEAMOUNT")->SetAsInteger(4);
  EXPECT_EQ(F(r, "F_AMOUNT")->AsInteger(), 4);
  EXPECT_EQ(F(r, "F_FEMALEAMOUNT")->AsInteger(), 0);
  // Raising the total leaves the men at 4, so the women become 6 - 4 = 2.
  F(r, "F_AMOUNT")->SetAsInteger(6);
  EXPECT_EQ(F(r, "F_FEMALEAMOUNT")->AsInteger(), 2);
  F(r, "F_AMOUNT")->SetAsInteger(2);  // below the men: the men follow
  EXPECT_EQ(F(r, "F_MALEAMOUNT")->AsInteger(), 2);
  EXPECT_EQ(F(r, "F_FEMALEAMOUNT")->AsInteger(), 0);
  r->Post();

  // The twins count heads in F_PersonAmount, without the minimum of 1.
  F(r, "F_AMOUNT")->OnChange = nullptr;
  // The handlers are swapped in place on the same dataset, and the one on F_AMOUNT has been taken
  // off so that only the new ones act.
  F(r, "F_MALEAMOUNT")->OnChange = [&](TField* f) { M->cdsReceiveF_MALEAMOUNTChangeByPersonAmount(f); };
  F(r, "F_PersonAmount")->OnChange = [&](TField* f) { M->cdsReceiveF_PersonAmountChange(f); };
  F(r, "F_FEMALEAMOUNT")->OnGetText = [&](TField* f, QString& t, bool d) {
    M->cdsReceiveF_FEMALEAMOUNTGetTextByPersonAmount(f, t, d);
  };
  r->Edit();
  // Seven men lift F_PersonAmount from 5 to 7, while F_AMOUNT keeps its 2, which shows that the
  // two counts are independent.
  F(r, "F_MALEAMOUNT")->SetAsInteger(7);
  EXPECT_EQ(F(r, "F_PersonAmount")->AsInteger(), 7);
  EXPECT_EQ(F(r, "F_AMOUNT")->AsInteger(), 2);
  // Zero is accepted here, and the men drop to 0 with it.
  F(r, "F_PersonAmount")->SetAsInteger(0);
  EXPECT_EQ(F(r, "F_PersonAmount")->AsInteger(), 0);
  EXPECT_EQ(F(r, "F_MALEAMOUNT")->AsInteger(), 0);
  // With no men left, the women are shown as 3 - 0 = 3.
  F(r, "F_PersonAmount")->SetAsInteger(3);
  EXPECT_EQ(Text(r, "F_FEMALEAMOUNT"), QStringLiteral("3"));
}

TEST_F(DssmTest, NewTechnicianLinesAndTheirJobTitleFilter) {
  B->cdsConsume->SetData(Packet({{"F_ID", ftWideString}, {"F_GOODSID", ftWideString}, {"F_CANREBATE", ftInteger},
                                 {"F_ISPRESENT", ftInteger}, {"F_ISSTORAGE", ftInteger}, {"F_ISTIME", ftInteger},
                                 {"F_MINISTERID", ftWideString}},
                                {{"L1", "G1", 0, 0, 0, 0, ""}, {"L2", "G2", 0, 0, 0, 0, ""}}));
  // New technician lines take the id of the current consumption line, so the cursor is placed on
  // L2 before anything is appended.
  B->cdsConsume->Last();
  M->cdsWorkerQueued()->SetData(Packet({{"F_WORKERID", ftWideString}, {"F_HEADSHIPID", ftWideString}},
                                     {{"W1", "01"}, {"W2", "02"}, {"W3", "01"}}));
  // An empty packet supplies the columns only; the rows come from Append, whose handler fills in
  // the defaults.
  B->cdsConsumeWorker->SetData(Packet({{"F_ID", ftInteger},
                                       {"F_CONSUMEID", ftWideString},
                                       {"F_WORKERID", ftWideString},
                                       {"F_HEADSHIPID", ftWideString},
                                       {"F_ISNAMED", ftInteger},
                                       {"F_DEDUCT", ftCurrency},
                                       {"F_MONEY", ftCurrency},
                                       {"F_MONEYFACTOR", ftCurrency},
                                       {"F_DEDUCTFACTOR", ftCurrency},
                                       {"F_DEDUCTTYPE", ftWideString}},
                                      {}));
  TClientDataSet* w = B->cdsConsumeWorker;
  for (int id : {0, 1}) {
    w->Append();
    EXPECT_EQ(F(w, "F_ID")->AsInteger(), id - 10000);  // temporary ids count up from -10000
    EXPECT_EQ(F(w, "F_CONSUMEID")->AsString(), QStringLiteral("L2"));
    EXPECT_EQ(F(w, "F_DEDUCTTYPE")->AsString(), QStringLiteral("%"));
    EXPECT_EQ(F(w, "F_ISNAMED")->AsInteger(), 0);
    // The factor must be set and not null, and the money starts at zero, so later sums need no
    // special case for new rows.
    EXPECT_FALSE(F(w, "F_DEDUCTFACTOR")->IsNull());
    EXPECT_EQ(F(w, "F_MONEY")->AsCurrency(), Currency());
    // The first line gets a job title and the second none, which the filter checks below depend
    // on.
    F(w, "F_HEADSHIPID")->SetAsString(id == 0 ? QStringLiteral("01") : QString());
    w->Post();
  }
  // The counter holds the next id to give out: -10000 and -9999 are used. Negative ids cannot meet
  // positive ones.
  EXPECT_EQ(B->ConsumeWorkerAutoID, -9998);
  // Moving to a line filters the queue by that line's job title. Title 01 leaves W1 and W3, so two
  // rows are visible.
  w->First();
  EXPECT_TRUE(M->cdsWorkerQueued()->Filtered());
  EXPECT_EQ(M->cdsWorkerQueued()->RecordCount(), 2);
  // A line without a title removes the filter, so the whole queue is offered.
  w->Next();
  EXPECT_FALSE(M->cdsWorkerQueued()->Filtered());
  EXPECT_EQ(M->cdsWorkerQueued()->RecordCount(), 3);
}

TEST(DeductPair, ChoosesByNamingAddedClockAndMoneyFactor) {
  const QString pct = QStringLiteral("%"), yuan = QString::fromUtf16(u"元");
  // A pair is an amount with its type, percent or yuan. The normal pair is the same in all cases,
  // and cases that do not test the named pair share this one.
  const TDeductPair normal{Currency(10), pct}, named{Currency(20), pct};
  // The named pair is used for a named line and the added pair for an added clock. When both
  // apply, the added pair wins only if it is strictly higher. If the types differ, the percent
  // amount is first multiplied by the factor: 2 x 20 = 40 is below 41, so added wins, but against
  // 40 named stays.
  struct {
    const char* what;
    bool isNamed, isAddClock;
    Currency factor;
    TDeductPair named, added, want;
  } const cases[] = {
      {"plain line", false, false, Currency(1), named, {Currency(30), pct}, normal},
      {"added clock, not named", false, true, Currency(1), named, {Currency(30), pct}, {Currency(30), pct}},
      {"named", true, false, Currency(1), named, {Currency(30), pct}, named},
      {"named added clock, same type, added more", true, true, Currency(1), named, {Currency(25), pct},
       {Currency(25), pct}},
      {"named added clock, same type, equal", true, true, Currency(1), named, {Currency(20), pct}, named},
      {"named % vs added 元: factor x named below added", true, true, Currency(2), {Currency(20), pct},
       {Currency(41), yuan}, {Currency(41), yuan}},
      {"named % vs added 元: not below", true, true, Currency(2), {Currency(20), pct}, {Currency(40), yuan},
       {Currency(20), pct}},
      {"named 元 vs added %: named below added x factor", true, true, Currency::parse("1.5"), {Currency(29), yuan},
       {Currency(20), pct}, {Currency(20), pct}},
      {"named 元 vs added %: not below", true, true, Currency::parse("1.5"), {Currency(30), yuan},
       {Currency(20), pct}, {Currency(30), yuan}},
      // 0.0001 x 1.5 = 0.00015 is 0.0002 in money, not below 0.0002.
      {"products in four decimals", true, true, Currency::parse("0.0001"), {Currency::parse("1.5"), pct},
       {Currency::parse("0.0002"), yuan}, {Currency::parse("1.5"), pct}},
  };
  // All cases run even if one fails, and the text printed with a failure names the case.
  for (const auto& c : cases)
    EXPECT_EQ(ChooseDeductPair(c.isNamed, c.isAddClock, c.factor, normal, c.named, c.added), c.want) << c.what;
}

TEST_F(DssmTest, NamingATechnicianPicksTheCommissionOfTheGoods) {
  // Row 5 has a different amount for each way of choosing: 10 normal, 15 named and 12 yuan for an
  // added clock. Row 6 must not be used, so its small amounts would show a wrong lookup.
  M->cdsVGoodsDeductDetailIsSaleTmp()->SetData(Packet({{"F_AUTOID", ftInteger},
                                                     {"F_MONEYFACTOR", ftCurrency},
                                                     {"F_DEDUCT", ftCurrency},
                                                     {"F_DEDUCTTYPE", ftWideString},
                                                     {"F_NAMEDEDUCT", ftCurrency},
                                                     {"F_NAMEDEDUCTTYPE", ftWideString},
                                                     {"F_ADDDEDUCT", ftCurrency},
                                                     {"F_ADDDEDUCTTYPE", ftWideString}},
                                                    {{5, Currency(1), Currency(10), "%", Currency(15), "%",
                                                      Currency(12), "元"},
                                                     {6, Currency(1), Currency(1), "%", Currency(2), "%",
                                                      Currency(3), "%"}}));
  TClientDataSet* w = B->cdsConsumeWorker;
  // The first line refers to rule 5 by its id as text, while the rule table holds it as an
  // integer. The second line has no rule id.
  const auto lines = Packet({{"F_WORKERID", ftWideString},
                             {"F_ISNAMED", ftInteger},
                             {"F_ISADDCLOCK", ftInteger},
                             {"F_GOODSDEDUCTAUTOID", ftWideString},
                             {"F_DEDUCTFACTOR", ftCurrency},
                             {"F_DEDUCTTYPE", ftWideString}},
                            {{"W1", 0, 0, "5", Currency(), "%"}, {"W2", 0, 0, "", Currency(7), "%"}});
  // The second pass shows that the change handler is still attached after the packet is replaced.
  for (int load = 0; load < 2; ++load) {
    w->SetData(lines);
    w->First();
    w->Edit();
    F(w, "F_ISNAMED")->SetAsInteger(1);
    EXPECT_EQ(F(w, "F_DEDUCTFACTOR")->AsCurrency(), Currency(15));
    F(w, "F_ISADDCLOCK")->SetAsInteger(1);  // no handler on the added clock by itself
    // This change runs the choice again, now with the added clock set. The line is no longer
    // named, so the added pair applies and both the amount and its type change.
    F(w, "F_ISNAMED")->SetAsInteger(0);
    EXPECT_EQ(F(w, "F_DEDUCTFACTOR")->AsCurrency(), Currency(12));
    EXPECT_EQ(F(w, "F_DEDUCTTYPE")->AsString(), QString::fromUtf16(u"元"));
    w->Post();
    EXPECT_EQ(M->cdsVGoodsDeductDetailIsSaleTmp()->RecordCount(), 1);  // left filtered to the goods' row
    // A line without commission rule keeps its values.
    w->Next();
    w->Edit();
    // With no rule to look up, the factor stays at 7 instead of becoming empty or zero.
    F(w, "F_ISNAMED")->SetAsInteger(1);
    EXPECT_EQ(F(w, "F_DEDUCTFACTOR")->AsCurrency(), Currency(7));
    // Discards the edit, so the next pass loads its packet into a dataset that is not being
    // edited.
    w->Cancel();
  }
}

TEST_F(DssmTest, TechnicianNumberShownAndWorkerIdCorrectedOnTheCurrentLineOnly) {
  // Each technician has two ids: the number that is shown and the archives id that the lines
  // should store.
  M->cdsWorkerNameList()->SetData(Packet({{"F_ID", ftWideString}, {"F_ARCHIVESID", ftWideString}},
                                       {{"007", "AR7"}, {"008", "AR8"}}));
  TClientDataSet* w = B->cdsConsumeWorker;
  // The rows hold an archives id, two worker numbers and an unknown value. The cursor starts on
  // the first, which is already in the right form.
  w->SetData(Packet({{"F_WORKERID", ftWideString}, {"F_ISNAMED", ftInteger}},
                    {{"AR7", 0}, {"008", 0}, {"007", 0}, {"x", 0}}));
  const int col = F(w, "F_WORKERID")->Index();
  EXPECT_EQ(w->DisplayTextAt(0, col), QStringLiteral("007"));
  EXPECT_EQ(w->DisplayTextAt(3, col), QStringLiteral("x"));
  // Painting another row shows its number and leaves the current row alone.
  EXPECT_EQ(w->DisplayTextAt(1, col), QStringLiteral("008"));
  // Asking for another row's text must have no side effect: no edit is opened, the current value
  // stays and no change is logged.
  EXPECT_EQ(w->State(), dsBrowse);
  EXPECT_EQ(F(w, "F_WORKERID")->AsString(), QStringLiteral("AR7"));
  EXPECT_EQ(w->ChangeCount(), 0);
  // The current row holding a worker id is corrected to the archives id.
  w->Next();
  // Reading the text of the current row is what triggers the correction. The same 008 is shown,
  // but the field now holds AR8 and the dataset is left in edit state, so the caller has to post
  // or cancel.
  EXPECT_EQ(Text(w, "F_WORKERID"), QStringLiteral("008"));
  EXPECT_EQ(w->State(), dsEdit);
  EXPECT_EQ(F(w, "F_WORKERID")->AsString(), QStringLiteral("AR8"));
  w->Post();
  // After the correction the row is found by its archives id and still shows 008. The third row
  // holds a plain 007 that was not corrected, as it has not been the current row.
  EXPECT_EQ(w->DisplayTextAt(1, col), QStringLiteral("008"));
  EXPECT_EQ(w->DisplayTextAt(2, col), QStringLiteral("007"));
}

TEST_F(DssmTest, ModulesHoldEveryDatasetNamedAndCloseThemAtTheEnd) {
  TBaseDSSM base;
  // The counts are exact, so adding or removing a dataset in one of these modules means changing
  // the number here.
  EXPECT_EQ(base.DataSets().size(), 37u);
  EXPECT_EQ(M->DataSets().size(), 91u);
  EXPECT_EQ(B->DataSets().size(), 33u);
  // The lookup ignores upper and lower case, and gives null for a name that the module does not
  // hold.
  EXPECT_EQ(B->FindDataSet(QStringLiteral("cdsconsume")), B->cdsConsume);
  EXPECT_EQ(M->FindDataSet(QStringLiteral("cdsConsume")), nullptr);
  // The bill's member, its counted uses, its WeChat payment, charges,
  // prints and reservations are the bill's, not the shop's.
  for (const char* name :
       {"cdsClient", "cdsMemberByTime", "cdsWeiXinPayLocal", "cdsSynBusiness", "cdsVMemberByTime",
        "cdsBathAmount", "cdsOverNightAmount", "cdsTeaBill", "cdsAwokeCheckout", "cdsReceiveExpenseCard",
        "cdsWorkerQueueStatistics", "cdsDestine"}) {
    EXPECT_EQ(M->FindDataSet(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_NE(B->FindDataSet(QString::fromLatin1(name)), nullptr) << name;
  }
  // Save packets, logs and the rows of one window or engine live with
  // their owner.
  for (const char* name : {"cdsSave", "cdsNotice", "cdsConsumption", "cdsUserInfo", "cdsExpenseCardLog",
                           "cdsOneDayDestine", "cdsVConsumeState", "cdsVRoomCall", "cdsWorkerQueueLog",
                           "cdsWorkerQueue", "cdsVWorkerQueue", "cdsSupplement", "cdsSupplementWorker",
                           "cdsSupplementByTime", "cdsSupplementPay", "cdsSupplementPayment", "cdsVClient"})
    EXPECT_EQ(M->FindDataSet(QString::fromLatin1(name)), nullptr) << name;
  EXPECT_EQ(B->FindDataSet(QStringLiteral("cdsClient")), B->cdsClient);
  EXPECT_EQ(base.FindDataSet(QStringLiteral("cdst_headship")), base.cdsT_HEADSHIP);
  EXPECT_EQ(M->FindDataSet(QStringLiteral("cdsVGoodsFilter")), M->cdsVGoodsFilter());
  EXPECT_EQ(M->FindDataSet(QStringLiteral("cdsNothing")), nullptr);

  // Base tables: the persistent fields bind, other columns come along.
  base.cdsT_ROOMTYPE->SetData(Packet({{"F_ID", ftWideString},
                                      {"F_NAME", ftWideString},
                                      {"F_SHOPID", ftWideString},
                                      {"F_ORDERINDEX", ftInteger},
                                      {"F_AVAILABLE", ftInteger},
                                      {"F_EXTRA", ftWideString}},
                                     {{"01", "豪华包", "S1", 1, 1, "e"}}));
  EXPECT_EQ(base.cdsT_ROOMTYPE->FieldNames(),
            (QStringList{"F_ID", "F_NAME", "F_ORDERINDEX", "F_AVAILABLE", "F_SHOPID", "F_EXTRA"}));
  EXPECT_EQ(F(base.cdsT_ROOMTYPE, "F_NAME")->AsString(), QString::fromUtf16(u"豪华包"));
  // No packet has been loaded into these tables, so the fields counted here are the ones the
  // module itself creates.
  EXPECT_EQ(base.cdsT_TICKETTYPE->FieldCount(), 25);
  EXPECT_EQ(base.cdsT_HEADSHIP->FieldCount(), 12);
  EXPECT_EQ(base.cdsT_CONTACTTYPE->FieldNames(), (QStringList{"F_ID", "F_NAME"}));
  // The local name lists are made on the client from their one field.
  base.cdsHarimass->CreateDataSet();
  base.cdsHarimass->AppendRecord({QString::fromUtf16(u"花粉")});
  EXPECT_EQ(base.cdsHarimass->RecordCount(), 1);
  // A packet lacking a table's column is refused with its name.
  try {
    // The packet leaves out F_ORDERINDEX, which the table has as a fixed field. The error must
    // name the column, so that a mismatch with the server can be traced.
    base.cdsT_UNIT->SetData(Packet({{"F_ID", ftWideString}, {"F_NAME", ftWideString}}, {}));
    ADD_FAILURE() << "loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(QString::fromUtf8(e.what()).indexOf(QStringLiteral("F_ORDERINDEX")), -1) << e.what();
  }

  // A clone of a module dataset outlives the module.
  TClientDataSet clone;
  // A cursor can only be cloned from an active dataset, so it is created first.
  M->cdsGoods()->CreateDataSet();
  clone.CloneCursor(M->cdsGoods());
  // The global is set back before the module is deleted, so nothing can reach it through the old
  // pointer. TearDown repeats both steps without harm.
  CdsDSSM = FOldModule;
  M.reset();
  EXPECT_TRUE(clone.Active());
}

TEST(HexText, BytesAndHexDigits) {
  // The zero byte is data like any other and does not end the text; digits above 9 are written in
  // upper case.
  EXPECT_EQ(AnsiStringToHex(QByteArray::fromHex("00ff1a7f80")), QStringLiteral("00FF1A7F80"));
  EXPECT_EQ(AnsiStringToHex(QByteArray()), QString());
  EXPECT_EQ(HexToAnsiString(QStringLiteral("00FF1A7F80")), QByteArray::fromHex("00ff1a7f80"));
  EXPECT_EQ(HexToAnsiString(QStringLiteral("ABC")), QByteArray::fromHex("ab"));  // odd tail ignored
  // The flag selects the half of the byte: true gives the high digit, A, and false the low one, 5.
  EXPECT_EQ(HexDigitChar(0xA5, true), QChar(u'A'));
  EXPECT_EQ(HexDigitChar(0xA5, false), QChar(u'5'));
  // Characters that are no upper-case digits count with their own code.
  EXPECT_EQ(HexPairToByte(u'0', u'a'), uint8_t(97));
  // G has code 71, so the sum is 16 + 71 = 87. No error is raised for a character that is not a
  // hex digit.
  EXPECT_EQ(HexPairToByte(u'1', u'G'), uint8_t(0x10 + 71));
  // 71 shifted by four is 1136, and only the low eight bits are kept: 1136 - 1024 = 112.
  EXPECT_EQ(HexPairToByte(u'G', u'0'), uint8_t(71 << 4));

  const uint8_t raw[] = {1, 2, 3, 4};
  // The length is passed to QByteArray so that it does not depend on a closing zero.
  EXPECT_EQ(BufferToAnsiString(raw, 3), QByteArray("\x01\x02\x03", 3));
  // A count above the length is cut to what is there, and a negative count gives an empty result.
  EXPECT_EQ(BufferToAnsiString(QByteArray("abc"), 5), QByteArray("abc"));
  EXPECT_EQ(BufferToAnsiString(raw, -1), QByteArray());
  // Filled with 9 so that bytes the call does not write can be recognised.
  uint8_t out[4] = {9, 9, 9, 9};
  // The room is 4 but the text has 2 bytes, so 2 are copied and reported. The third byte keeps its
  // 9, which shows that the rest is not padded.
  EXPECT_EQ(AnsiStringToBuffer(QByteArray("xy"), out, 4), 2);
  EXPECT_EQ(out[0], uint8_t('x'));
  EXPECT_EQ(out[2], uint8_t(9));
}

}  // namespace
