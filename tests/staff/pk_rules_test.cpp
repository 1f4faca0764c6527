// Team PK rules: the item picker as a table of moves, and the rule windows
// on the in-process server.
// The rule windows and the scored week run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <QSet>

#include "appserver/program/demo_shop.h"
#include "appserver/rules/server_now.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/forms/pk_rule_forms.h"
#include "staff/item_picker.h"
#include "staff/pk_rules.h"
#include "proxies/staff/pk_score_rule_client.h"
#include "staff_fixture.h"
#include "tests/support/window_keys.h"
#include "tests/support/screenshot.h"

using namespace Qt::StringLiterals;

namespace {

// Items: 足疗 twice (two job titles), 推拿, SPA护理.
void PickerItems(TClientDataSet& aItems) {
  aItems.AddField(u"F_ID"_s, ftString, 30);
  aItems.AddField(u"F_NAME"_s, ftString, 100);
  aItems.AddField(u"F_HeadShipNAME"_s, ftString, 50);
  aItems.CreateDataSet();
  for (auto [id, name, title] : {std::tuple{"G1", "足疗", "技师"}, std::tuple{"G1", "足疗", "经理"},
                                 std::tuple{"G2", "推拿", "技师"}, std::tuple{"G3", "SPA护理", "技师"}})
    aItems.AppendRecord({Variant(QString::fromUtf8(id)), Variant(QString::fromUtf8(name)), Variant(QString::fromUtf8(title))});
}

// G3 stands in both R2, as part of an & list, and R3, whose kind is empty, so whether it is hidden
// depends on the kind that is asked for.
void PickerRules(TClientDataSet& aRules) {
  aRules.AddField(u"F_ID"_s, ftString, 20);
  aRules.AddField(u"F_ClockType"_s, ftString, 30);
  aRules.AddField(u"F_GoodsID"_s, ftString, 30);
  aRules.CreateDataSet();
  aRules.AppendRecord({Variant(u"R1"_s), Variant(u"点钟"_s), Variant(u"G1"_s)});
  aRules.AppendRecord({Variant(u"R2"_s), Variant(u"排钟"_s), Variant(u"G2&G3"_s)});
  aRules.AppendRecord({Variant(u"R3"_s), Variant(QString()), Variant(u"G3"_s)});
}

// Shown() holds positions in Items(), not rows, so an item with two visible titles is listed
// twice.
QStringList Names(const TItemPicker& p) {
  QStringList out;
  for (int i : p.Shown()) out << p.Items()[size_t(i)].Name;
  return out;
}

}  // namespace

TEST(ItemPicker, MovesSearchAndAvailability) {
  TClientDataSet items, rules;
  PickerItems(items);
  PickerRules(rules);
  struct Case {
    const char* what;
    std::function<void(TItemPicker&)> act;
    QStringList shown, selected;
  };
  const QStringList all{u"足疗"_s, u"足疗"_s, u"推拿"_s, u"SPA护理"_s};
  // Hides the items that a rule of the given kind already uses, passing over the rule whose id is
  // except. With 点钟, R1 uses G1 and both 足疗 rows go. With 排钟, R2's G2&G3 takes 推拿 and SPA护理. With
  // an empty kind R3 alone counts and takes SPA护理. With R2 excepted, no other 排钟 rule is left and
  // the four rows stay.
  auto freeOf = [&](TItemPicker& p, const QString& kind, const QString& except = QString()) {
    p.RemoveUsedGoods([&](const QString& n) { return IsGoodsFree(p, n, rules, "F_ClockType", kind, "F_GoodsID", except); });
  };
  for (const Case& c : std::vector<Case>{
           {"search by name", [](TItemPicker& p) { p.SetSearch(u"推"_s); }, {u"推拿"_s}, {}},
           {"search by id, case ignored", [](TItemPicker& p) { p.SetSearch(u"g3"_s); }, {u"SPA护理"_s}, {}},
           {"> takes the first shown row",
            [](TItemPicker& p) {
              // The letter matches SPA护理 alone, so that row is the first shown though it was
              // loaded last. The search is cleared afterwards because the expected list is the
              // full remainder, not the matches.
              p.SetSearch(u"a"_s);
              p.SelectFirst();
              p.SetSearch(QString());
            },
            {u"足疗"_s, u"足疗"_s, u"推拿"_s},
            {u"SPA护理"_s}},
           {">> selects each name once", [](TItemPicker& p) { p.SelectAll(); }, {}, {u"足疗"_s, u"推拿"_s, u"SPA护理"_s}},
           {"< returns the first selected from the pristine copy",
            [](TItemPicker& p) {
              // SelectAll merges the two 足疗 rows into one selected name, and ReturnFirst gives
              // back one row for it, so 足疗 is shown once. Restore, in the next case, brings back
              // both.
              p.SelectAll();
              p.ReturnFirst();
            },
            {u"足疗"_s},
            {u"推拿"_s, u"SPA护理"_s}},
           {"<< restores every row",
            [](TItemPicker& p) {
              p.SelectAll();
              p.Restore();
            },
            all,
            {}},
           {"点钟 hides only the items of 点钟 rules", [&](TItemPicker& p) { freeOf(p, u"点钟"_s); }, {u"推拿"_s, u"SPA护理"_s}, {}},
           {"排钟 over an & list", [&](TItemPicker& p) { freeOf(p, u"排钟"_s); }, {u"足疗"_s, u"足疗"_s}, {}},
           {"no kind: the rules without one", [&](TItemPicker& p) { freeOf(p, QString()); }, {u"足疗"_s, u"足疗"_s, u"推拿"_s}, {}},
           {"<< leaves out the rule being edited", [&](TItemPicker& p) { freeOf(p, u"排钟"_s, u"R2"_s); }, all, {}},
       }) {
    SCOPED_TRACE(c.what);
    TItemPicker p;
    p.Load(items);
    c.act(p);
    EXPECT_EQ(Names(p), c.shown);
    EXPECT_EQ(p.Selected(), c.selected);
  }
}

// The shop that the rule windows work on: two items, each with two job titles, and one card type.
// The test bodies are members so that the SQLite and the PostgreSQL fixture run the same steps.
class PkRulesTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    // The tests compare whole-table counts, such as two rows in T_GOODSSCORERULE, so rows left by
    // the base set-up would shift them.
    for (const char* t : {"T_GOODS", "T_GOODSTYPE1", "T_GOODSDEDUCTDETAIL", "T_SHOPGOODS", "T_GOODSSCORERULE",
                          "T_SUPPLEMENTSCORERULE", "T_CARDTYPE"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    Sql("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE) VALUES ('T1', '足浴', 1)");
    int n = 0;
    for (auto [id, name] : {std::pair{"G1", "足疗"}, std::pair{"G2", "推拿"}}) {
      Sql(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_GOODSTYPE1ID, F_AVAILABLE) VALUES ('%1', '%1', '%2', 'T1', 1)")
              .arg(QLatin1String(id), QString::fromUtf8(name)));
      Sql(QStringLiteral("INSERT INTO T_SHOPGOODS (F_ID, F_GOODSID, F_SHOPID) VALUES ('%1', '%1', '001')").arg(QLatin1String(id)));
      // A row per job title is what doubles an item in the picker: 2 items by 2 titles make 4
      // rows. After .arg(++n) has used up %1, the two-string arg fills the lowest markers left, %2
      // and %3.
      for (const char* title : {"H1", "H2"})
        Sql(QStringLiteral("INSERT INTO T_GOODSDEDUCTDETAIL (F_AUTOID, F_GOODSID, F_HEADSHIPID, F_DEDUCT, F_DEDUCTTYPE) "
                           "VALUES (%1, '%2', '%3', 10, '金额')")
                .arg(++n)
                .arg(QLatin1String(id), QLatin1String(title)));
    }
    Sql("INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_STATE, F_SHOPID) VALUES ('C1', '金卡', 0, '001')");
    FModule.cdsVGoods()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT F_ID, F_NAME FROM T_GOODS"_s));
  }
  // Walked on SQLite and on PostgreSQL.
  void ItemRulesSavedEditedAndDeleted();
  void RechargeRulesOncePerCardType();
};

using PkRulesOnPostgres = ShopServerOnPostgres<PkRulesTest>;

// Each stage counts on the rows of the one before: two rules saved with 2.5, one replaced by a
// rule with 4, then one deleted. A step put in between shifts the counts and the sum further down.
void PkRulesTest::ItemRulesSavedEditedAndDeleted() {
  TGoodsScoreRuleBrowseForm browse;
  EXPECT_EQ(browse.windowTitle(), u"PK积分设置浏览"_s);
  TGoodsScoreRuleEditForm edit(&browse);
  edit.shopID = u"001"_s;
  edit.SetID(QString());
  EXPECT_EQ(edit.picker->gridItems->rowCount(), 4);  // two items, two titles each
  edit.show();
  EXPECT_TRUE(EnterMovesOnFrom(edit.cbbClockType));
  EXPECT_TRUE(EnterMovesOnFrom(edit.edtScore));
  EXPECT_EQ(edit.cbbClockType->count(), 4);

  // The save's refusals, in order.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"钟态不能为空！"_s);
  // Fills just the field that was refused, so the next Save gets past that check and stops at the
  // following one: kind, then score, then items.
  edit.cbbClockType->setCurrentText(u"点钟"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"奖励积分不能为空！"_s);
  edit.edtScore->setText(u"2.5"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"已选项目不能为空！\r如要删除全部项目,请在浏览界面删除！"_s);

  edit.picker->btnAll->click();
  EXPECT_EQ(edit.picker->lstSelected->count(), 2);
  ASSERT_TRUE(edit.Save());
  // The save writes a rule for each selected item, not one rule with an & list, so two items give
  // two rows.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_GOODSSCORERULE WHERE F_ClockType = '点钟' AND F_SHOPID = '001' AND F_Score = 2.5"),
            u"2"_s);
  // The test has not reloaded the browse window, so the save itself must have brought the new rows
  // there.
  ASSERT_EQ(browse.GoodsRules().RecordCount(), 2);
  // The items now have 点钟 rules: a new 点钟 rule finds none free, 排钟 all.
  edit.cbbClockType->setCurrentText(u"排钟"_s);
  // The box was last set to 点钟 above, and setting the same entry again would emit no change
  // signal. Going by 排钟 first makes this a real change that filters the picker anew.
  edit.cbbClockType->setCurrentText(u"点钟"_s);
  EXPECT_EQ(edit.picker->gridItems->rowCount(), 0);
  edit.cbbClockType->setCurrentText(u"排钟"_s);
  EXPECT_EQ(edit.picker->gridItems->rowCount(), 4);

  // An edit replaces the rule it loaded; "<<" gives back its own item.
  browse.GoodsRules().First();
  const QString first = browse.GoodsRules().FieldByName(u"F_ID"_s)->AsString();
  TGoodsScoreRuleEditForm change(&browse);
  change.shopID = u"001"_s;
  change.SetID(first);
  EXPECT_EQ(change.picker->lstSelected->count(), 1);
  EXPECT_EQ(change.picker->gridItems->rowCount(), 0);  // both items have 点钟 rules
  change.picker->btnAllBack->click();
  EXPECT_EQ(change.picker->gridItems->rowCount(), 2);  // its own item, twice
  // "<<" emptied the selection, and Save refuses an empty one. The two rows shown are one item, so
  // the save writes one rule in place of the old.
  change.picker->btnAll->click();
  change.edtScore->setText(u"4"_s);
  ASSERT_TRUE(change.Save());
  EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T_GOODSSCORERULE WHERE F_ID = '%1'").arg(first)), u"0"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_GOODSSCORERULE"), u"2"_s);
  // The untouched rule's 2.5 plus the new 4. These values are exact in binary, so comparing
  // doubles for equality holds.
  EXPECT_EQ(Value("SELECT SUM(F_Score) FROM T_GOODSSCORERULE").toDouble(), 6.5);

  // Deleting asks, No by default.
  browse.LoadDataSource();
  Answers.Answer(ID::NO);
  browse.DeleteGoodsScoreRule();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_GOODSSCORERULE"), u"2"_s);
  Answers.Answer(ID::YES);
  browse.DeleteGoodsScoreRule();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_GOODSSCORERULE"), u"1"_s);
  EXPECT_EQ(browse.GoodsRules().RecordCount(), 1);
  browse.resize(1024, 768);
  EXPECT_FALSE(SaveScreenshot(&browse, u"pk_score_rule_browse_form"_s).isEmpty());
}
TEST_F(PkRulesTest, ItemRulesSavedEditedAndDeleted) { ItemRulesSavedEditedAndDeleted(); }
TEST_F(PkRulesOnPostgres, ItemRulesSavedEditedAndDeleted) { ItemRulesSavedEditedAndDeleted(); }

void PkRulesTest::RechargeRulesOncePerCardType() {
  TGoodsScoreRuleBrowseForm browse;
  browse.AppendSupplementScore();
  Answers.Answer(ID::OK);
  browse.SaveSupplementScore();
  EXPECT_EQ(Answers.Texts().last(), u"卡类型不能为空！"_s);
  // Chosen by the card type id kept as the entry's data. findData gives -1 for an unknown id,
  // which would clear the choice, and the save would be refused again.
  browse.cbbCardType->setCurrentIndex(browse.cbbCardType->findData(u"C1"_s));
  browse.edtSupplementScore->setText(u"5"_s);
  browse.SaveSupplementScore();
  EXPECT_EQ(Value("SELECT F_Score FROM T_SUPPLEMENTSCORERULE WHERE F_CardTypeID = 'C1' AND F_SHOPID = '001'")
                .toDouble(),
            5);
  // A second rule for the card type is refused before it is sent.
  browse.AppendSupplementScore();
  browse.cbbCardType->setCurrentIndex(browse.cbbCardType->findData(u"C1"_s));
  browse.edtSupplementScore->setText(u"7"_s);
  Answers.Answer(ID::OK);
  browse.SaveSupplementScore();
  EXPECT_EQ(Answers.Texts().last(), u"店号:  001\n卡类型: "_s + browse.cbbCardType->currentText() + u"\n已经存在不能重复添加！"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_SUPPLEMENTSCORERULE"), u"1"_s);
  // Editing the stored rule skips the check.
  browse.btnSupplementCancel->click();
  browse.SupplementRules().First();
  browse.edtSupplementScore->setText(u"8"_s);
  // setText does not emit textEdited, which Qt keeps for typing, so the test emits it to run what
  // the window does when a user types.
  browse.edtSupplementScore->textEdited(u"8"_s);
  browse.SaveSupplementScore();
  EXPECT_EQ(Value("SELECT F_Score FROM T_SUPPLEMENTSCORERULE").toDouble(), 8);
}
TEST_F(PkRulesTest, RechargeRulesOncePerCardType) { RechargeRulesOncePerCardType(); }
TEST_F(PkRulesOnPostgres, RechargeRulesOncePerCardType) { RechargeRulesOncePerCardType(); }

// The demo week scored on the server: events of services and recharges with
// their teams, and "重新计算" stored twice without doubling.
static void TheDemoWeekScoredAndRecalculatedTwice(TSqlDialect::Kind aKind) {
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 24, 12, 0, 0);
  TProxyFixture fixture({}, 4, {}, aKind);
  TCdsDSSM module;
  ASSERT_TRUE(OpenDemoShop(fixture, module, [now] { return now; }));
  // A business day opens at 10:00 and closes at 02:00 the next morning. PkDefaultPeriod,
  // PkDayWindows and RecalcTeamDailyScore must get the same two times, or the sums compared below
  // are cut at different hours.
  const auto [from, to] = PkDefaultPeriod(now.toQDateTime(), QTime(10, 0), QTime(2, 0));
  const QString f = from.toString(u"yyyy-MM-dd HH:mm:ss"_s), t = to.toString(u"yyyy-MM-dd HH:mm:ss"_s);
  TClientDataSet events, teams, totals;
  events.SetData(TPKScoreRuleClient().GetPKScoreDetailData(f, t, u"'001'"_s));
  ASSERT_GT(events.RecordCount(), 0);
  QSet<QString> types;
  double scored = 0;
  for (events.First(); !events.Eof(); events.Next()) {
    types << events.FieldByName(u"F_Type"_s)->AsString();
    EXPECT_FALSE(events.FieldByName(u"F_TeamID"_s)->AsString().isEmpty());  // every technician is in a team
    scored += events.FieldByName(u"F_Score"_s)->AsFloat();
  }
  EXPECT_TRUE(types.contains(u"排钟"_s) || types.contains(u"点钟"_s));
  EXPECT_TRUE(types.contains(u"充值"_s));
  teams.SetData(TPacketService(fixture.Server().Database()).Query(u"SELECT F_ID, F_NAME FROM T_TEAM ORDER BY F_ORDERINDEX"_s));
  // The stored days are the business days: events between a day's end and
  // the next start count in none.
  double inDays = 0;
  // Adds up the windows to get the figure that the stored days must reach. An event at 05:00 lies
  // between two windows: it is in scored but not in inDays, hence "at most" and not "equal".
  for (const auto& [ws, we] : PkDayWindows(from, to, QTime(10, 0), QTime(2, 0))) {
    TClientDataSet day;
    day.SetData(TPKScoreRuleClient().GetScoreToTeamPkTable(ws, we, u"001"_s));
    for (day.First(); !day.Eof(); day.Next()) inDays += day.FieldByName(u"F_TotalScore"_s)->AsFloat();
  }
  EXPECT_GT(inDays, 0);
  EXPECT_LE(inDays, scored);
  QString message;
  // The second run meets the days stored by the first. Were they added to and not replaced, the
  // sum would be twice inDays.
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    ASSERT_TRUE(RecalcTeamDailyScore(f, t, u"001"_s, teams, QTime(10, 0), QTime(2, 0), message)) << message.toStdString();
    totals.SetData(TPKScoreRuleClient().GetTeamTotalScore(f, t, u"001"_s));
    ASSERT_EQ(totals.RecordCount(), 2);
    double sum = 0, last = 1e18;
    for (totals.First(); !totals.Eof(); totals.Next()) {
      const double v = totals.FieldByName(u"F_SumScore"_s)->AsFloat();
      EXPECT_LE(v, last);  // highest first
      last = v;
      sum += v;
    }
    // The total is summed by team here and by day above, so rounding may differ slightly.
    EXPECT_NEAR(sum, inDays, 1e-6);
  }
  EXPECT_EQ(PkChartSeries(teams, totals).size(), 2u);
  {
    // A recalculation's rows are its shops' and its days': a row of another
    // shop or day is refused, and the stored days stay as they were.
    const QString stored = u"SELECT COUNT(*) || ' ' || SUM(F_TotalScore) FROM T_TEAMDAILYSCORE"_s;
    const QString kept = fixture.Server().Database().Scalar(stored).toString();
    // Each pair breaks one limit and keeps the other: another shop on the first day, then the
    // right shop a day before the period and a day after it.
    for (const auto& [shop, day] : {std::pair{"002", from.date()}, std::pair{"001", from.date().addDays(-1)},
                                    std::pair{"001", to.date().addDays(1)}}) {
      TClientDataSet daily;
      daily.AddField(u"F_ID"_s, ftString, 20);
      daily.AddField(u"F_Date"_s, ftDateTime);
      daily.AddField(u"F_ShopID"_s, ftString, 10);
      daily.AddField(u"F_TEAMID"_s, ftString, 10);
      daily.AddField(u"F_TEAMNAME"_s, ftString, 30);
      daily.AddField(u"F_TotalScore"_s, ftCurrency);
      daily.CreateDataSet();
      daily.AppendRecord({Variant(u"X1"_s), Variant(TDateTime::fromQDate(day)), Variant(QString::fromLatin1(shop)),
                          Variant(teams.FieldByName(u"F_ID"_s)->AsString()), Variant(u"红队"_s), Variant(Currency(999))});
      int errors = 0;
      // The period and shop passed here are the limits the row is held against. The refusal must
      // also leave the period's stored days uncleared, which the comparison with kept shows.
      TPKScoreRuleClient().SaveTeamDailyScore(f, t, u"001"_s, daily.Delta(), errors, message);
      EXPECT_GT(errors, 0) << shop << " " << day.toString().toStdString();
      EXPECT_TRUE(message.contains(u"不在重新计算的日期或店号内"_s)) << message.toStdString();
      EXPECT_EQ(fixture.Server().Database().Scalar(stored).toString(), kept);
    }
  }
  // The global module pointer and the two clocks outlive this function, while module and fixture
  // are local to it. They are reset so that a later test in the process does not meet a destroyed
  // module or a clock stopped in June 2024.
  CdsDSSM = nullptr;
  SetServerNow(nullptr);
  SetRoutineClock(nullptr);
}
TEST(PkScoresTest, TheDemoWeekScoredAndRecalculatedTwice) {
  TheDemoWeekScoredAndRecalculatedTwice(TSqlDialect::Kind::SQLite);
}
TEST(PkScoresOnPostgres, TheDemoWeekScoredAndRecalculatedTwice) {
  TheDemoWeekScoredAndRecalculatedTwice(TSqlDialect::Kind::PostgreSQL);
}
