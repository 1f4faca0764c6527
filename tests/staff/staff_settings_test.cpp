// Staff settings on the in-process server: the mixed rotation rules (saved,
// listed and read by the next rotation statistics), the satisfaction-card
// rules (availability by feedback, the scan's CheckByGoodID), technician
// rooms coded per shop, and the ZK fingerprint window on the simulated
// sensor.
// The rules, rooms and fingerprint roads run on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTableView>

#include "admin/master_data_editor.h"
#include "appserver/program/demo_shop.h"
#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/zk_finger_engine.h"
#include "foundation/alert_window.h"
#include "foundation/module_registry.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"
#include "proxies/members/satisfy_card_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/worker_room_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/base_dssm.h"
#include "staff/forms/finger_print_zk_form.h"
#include "staff/forms/head_ship_mixed_forms.h"
#include "staff/forms/pk_rule_forms.h"
#include "staff/forms/satisfy_card_forms.h"
#include "staff/forms/staff_setting_commands.h"
#include "staff/forms/worker_room_form.h"
#include "staff/head_ship.h"
#include "staff/staff_settings.h"
#include "staff_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"
#include "tests/support/window_keys.h"

using namespace Qt::StringLiterals;

namespace {

// Fixture for the rule and room tests. The walks are member functions rather than test bodies, so
// StaffSettingsOnPostgres can call them again on its own server. A walk drives the forms with
// prepared dialog answers, then checks the tables with Value and the data sets the forms hold.
class StaffSettingsTest : public StaffServerTest {
 protected:
  // The order matters: the base fixture brings up the server, the tables are emptied and filled,
  // and only then are the client data sets loaded from queries. They hold what the query returned
  // at that moment, so a row inserted after line-up would be missing from the forms' boxes.
  void SetUp() override {
    StaffServerTest::SetUp();
    BaseDSSM = &FBase;
    // The walks expect exact row counts and exact new codes, so rows left in these tables would
    // break them.
    for (const char* t : {"T_GOODS", "T_GOODSTYPE1", "T_GOODSDEDUCTDETAIL", "T_SHOPGOODS", "T_HEADSHIPMIXED", "T_SATISFYCARD",
                          "T_WORKERROOM", "T_SHOP", "T_WORKERQUEUE", "T_EFFECT"})
      Sql(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    // The titles are not inserted here. H1 and H2 must already exist, and the walks expect them to
    // be named 技师 and 经理.
    Sql("UPDATE T_HEADSHIP SET F_TYPE = 0");
    Sql("INSERT INTO T_GOODSTYPE1 (F_ID, F_NAME, F_ISSALE) VALUES ('T1', '足浴', 1)");
    int n = 0;
    // The show id is the id with an S in front, so G1 becomes SG1, the text the rule list is
    // expected to show.
    for (auto [id, name] : {std::pair{"G1", "足疗"}, std::pair{"G2", "推拿"}, std::pair{"G3", "SPA护理"}}) {
      Sql(QStringLiteral("INSERT INTO T_GOODS (F_ID, F_ShowID, F_NAME, F_GOODSTYPE1ID, F_AVAILABLE, F_TURNTIME) "
                         "VALUES ('%1', 'S%1', '%2', 'T1', 1, 1)")
              .arg(QLatin1String(id), QString::fromUtf8(name)));
      Sql(QStringLiteral("INSERT INTO T_SHOPGOODS (F_ID, F_GOODSID, F_SHOPID) VALUES ('%1', '%1', '001')").arg(QLatin1String(id)));
      // n runs on across the items, so F_AUTOID goes from 1 to 6: G1 gets 1 and 2, G2 gets 3 and
      // 4, G3 gets 5 and 6. These item and title pairs are the six rows the satisfaction picker
      // starts with; an item without such a row, like GX later, is not offered.
      for (const char* title : {"H1", "H2"})
        Sql(QStringLiteral("INSERT INTO T_GOODSDEDUCTDETAIL (F_AUTOID, F_GOODSID, F_HEADSHIPID, F_DEDUCT, F_DEDUCTTYPE) "
                           "VALUES (%1, '%2', '%3', 10, '金额')")
                .arg(++n)
                .arg(QLatin1String(id), QLatin1String(title)));
    }
    for (auto [id, name] : {std::pair{"E1", "满意"}, std::pair{"E2", "一般"}})
      Sql(QStringLiteral("INSERT INTO T_EFFECT (F_ID, F_NAME, F_ORDERINDEX) VALUES ('%1', '%2', 1)")
              .arg(QLatin1String(id), QString::fromUtf8(name)));
    Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店')");
    Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('002', '分店')");
    TPacketService packets(FFixture->Server().Database());
    FModule.cdsVGoods()->SetData(packets.Query(u"SELECT F_ID, F_NAME, F_ShowID FROM T_GOODS"_s));
    FModule.cdsVGoodsList()->SetData(packets.Query(u"SELECT F_ID, F_NAME, F_ShowID FROM T_GOODS"_s));
    FModule.cdsVGoodsIsSale()->SetData(packets.Query(u"SELECT F_ID, F_NAME FROM T_GOODS ORDER BY F_ID"_s));
    FModule.cdsShop()->SetData(packets.Query(u"SELECT F_ID, F_NAME FROM T_SHOP ORDER BY F_ID"_s));
    FBase.cdsT_EFFECT->SetData(packets.Query(u"SELECT * FROM T_EFFECT ORDER BY F_ID"_s));
    ReloadSharedHeadShips();
  }
  // The shop parameter is put back to its defaults because two walks switch options on, which
  // would otherwise reach the next case. BaseDSSM is cleared because it points into this fixture
  // object, which is about to be destroyed.
  void TearDown() override {
    ReplaceShopParameter(TShopWorkerQueueParameter());
    BaseDSSM = nullptr;
    StaffServerTest::TearDown();
  }
  // Qt sends activated for a user's choice but not for setCurrentIndex, so it is emitted by hand
  // to reach code that listens to that signal. A text that is not in the box gives index -1, which
  // clears the choice.
  static void Choose(QComboBox* aBox, const QString& aText) {
    aBox->setCurrentIndex(aBox->findText(aText));
    emit aBox->activated(aBox->currentIndex());
  }
  static QStringList Listed(QListWidget* aList) {
    QStringList out;
    for (int i = 0; i < aList->count(); ++i) out << aList->item(i)->text();
    return out;
  }
  // Reads the item names from column 1. An item has a grid row per title, so the repeats are
  // dropped: six rows for three items give three names, in the order of their first rows.
  static QStringList Shown(TItemPickerBox* aPicker) {
    QStringList out;
    for (int r = 0; r < aPicker->gridItems->rowCount(); ++r) out << aPicker->gridItems->item(r, 1)->text();
    out.removeDuplicates();
    return out;
  }
  // Adds the item of aSearch through the search box and ">".
  static void Pick(TItemPickerBox* aPicker, const QString& aSearch) {
    aPicker->edtSearch->setText(aSearch);
    aPicker->btnOne->click();
    // The search is emptied again so that a following Shown reads the grid without this filter.
    aPicker->edtSearch->clear();
  }
  // BaseDSSM points here from SetUp to TearDown, and SetUp loads its feedback texts.
  TBaseDSSM FBase;
  // Walked on SQLite and on PostgreSQL.
  void MixedRuleSavedListedAndUsedByTheNextStatisticsWithoutARestart();
  void SatisfactionRulesOnePerItemAndFeedbackText();
  void RoomCodesPerShop();
  void SatisfactionRulesWithoutFeedbackAndTheScansCheck();
};

using StaffSettingsOnPostgres = ShopServerOnPostgres<StaffSettingsTest>;

// One rule is followed from the editor to the table, the list, the shared data set and the
// rotation statistics. The stages build on each other: the rule H2,H1 saved for G1 at the start is
// the one that produces the extra turn at the end.
void StaffSettingsTest::MixedRuleSavedListedAndUsedByTheNextStatisticsWithoutARestart() {
  THeadShipMixedBrowseForm browse;
  EXPECT_EQ(browse.windowTitle(), u"混排规则管理"_s);
  THeadShipMixedEdiTForm edit;
  // An empty id opens the editor on a new rule.
  edit.SetID(QString());
  EXPECT_EQ(Listed(edit.lstAll), (QStringList{u"技师"_s, u"经理"_s}));
  Choose(edit.cbbGoods, u"足疗"_s);
  // Row -1 takes the highlight away, so the click has no title to add.
  edit.lstAll->setCurrentRow(-1);
  edit.btnOne->click();
  EXPECT_TRUE(Listed(edit.lstSelected).isEmpty()) << "'>' without a highlighted title adds nothing";
  // Row 1 is 经理. The second click must not add it again, and the selected list keeps the order of
  // adding, not the order of the left list: 经理 then 技师, stored as H2,H1.
  edit.lstAll->setCurrentRow(1);
  edit.btnOne->click();
  edit.btnOne->click();
  edit.lstAll->setCurrentRow(0);
  edit.btnOne->click();
  EXPECT_EQ(Listed(edit.lstSelected), (QStringList{u"经理"_s, u"技师"_s}));
  ASSERT_TRUE(edit.Save());
  EXPECT_EQ(Value("SELECT F_CASCADEHEADSHIP || '/' || F_SHOPID FROM T_HEADSHIPMIXED WHERE F_GOODSID = 'G1'"), u"H2,H1/001"_s);
  // The walk never enters a number, so this checks that the new row got a positive one on its way
  // to the table.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_HEADSHIPMIXED WHERE F_AUTOID > 0"), u"1"_s);
  // The answer is prepared before the call because the message box appears inside Save, which does
  // not return until it is closed.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"内容没有改变无需保存"_s);
  SaveScreenshot(&edit, u"混排规则编辑"_s);

  // One rule an item: a second one for 足疗 is refused; 推拿 without titles is saved empty.
  THeadShipMixedEdiTForm twice;
  twice.SetID(QString());
  Choose(twice.cbbGoods, u"足疗"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(twice.Save());
  EXPECT_EQ(Answers.Texts().last(), u"有错误产生，请检查！项目[G1]已有混排规则!"_s);
  THeadShipMixedEdiTForm empty;
  empty.SetID(QString());
  Choose(empty.cbbGoods, u"推拿"_s);
  ASSERT_TRUE(empty.Save());
  // COALESCE makes the check hold whether the column has null or an empty text.
  EXPECT_EQ(Value("SELECT COALESCE(F_CASCADEHEADSHIP, '') FROM T_HEADSHIPMIXED WHERE F_GOODSID = 'G2'"), QString());

  // The list shows the items' show ids and the titles' names in the rule's order.
  browse.LoadMixed();
  // This is the form's own data set, not a copy. The later LoadMixed calls show through it, and
  // the row has to be located again after them.
  TClientDataSet& rules = browse.Rules();
  // The two rows are G1 and G2; the refused second rule for G1 did not get in.
  ASSERT_EQ(rules.RecordCount(), 2);
  ASSERT_TRUE(rules.Locate(u"F_GOODSID"_s, Variant(u"G1"_s)));
  EXPECT_EQ(rules.FieldByName(u"F_GOODSSHOWID"_s)->AsString(), u"SG1"_s);
  EXPECT_EQ(rules.FieldByName(u"F_CASCADENAMES"_s)->AsString(), u"经理,技师"_s);
  EXPECT_EQ(browse.lblCount->text(), u"合计:2"_s);
  // Long joined titles are read whole (the column cut them off).
  Sql("UPDATE T_HEADSHIPMIXED SET F_CASCADEHEADSHIP = 'H2,H1,H2,H1,H2' WHERE F_GOODSID = 'G1'");
  // The update above went straight to the table, so the list has to be loaded again to see it.
  browse.LoadMixed();
  // The column is addressed by position, and the header check after it makes a changed column
  // order fail there instead of measuring some other column.
  const int titles = 2;
  ASSERT_EQ(browse.grid->model()->headerData(titles, Qt::Horizontal).toString(), u"关联职务"_s);
  // The text is measured in the grid's own font, so the check does not depend on the font of the
  // machine.
  EXPECT_GE(browse.grid->columnWidth(titles), browse.grid->fontMetrics().horizontalAdvance(u"经理,技师,经理,技师,经理"_s));
  // Puts back the rule that the edit and the statistics below expect.
  Sql("UPDATE T_HEADSHIPMIXED SET F_CASCADEHEADSHIP = 'H2,H1' WHERE F_GOODSID = 'G1'");
  browse.LoadMixed();
  ASSERT_TRUE(rules.Locate(u"F_GOODSID"_s, Variant(u"G1"_s)));
  // An edit loads the rule; deleting goes by the item, after the question.
  THeadShipMixedEdiTForm change;
  // The editor is opened by the item's id, not by the rule's F_AUTOID.
  change.SetID(u"G1"_s);
  EXPECT_EQ(change.cbbGoods->currentText(), u"足疗"_s);
  EXPECT_EQ(Listed(change.lstSelected), (QStringList{u"经理"_s, u"技师"_s}));
  ASSERT_TRUE(rules.Locate(u"F_GOODSID"_s, Variant(u"G2"_s)));
  // DeleteMixed works on the current row, located just before. After No both rules must still be
  // there; the same call answered with Yes then leaves G1's rule alone.
  Answers.Answer(ID::NO);
  browse.DeleteMixed();
  EXPECT_EQ(Answers.Texts().last(), u"您真的要删除[推拿]的职务关联吗？"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_HEADSHIPMIXED"), u"2"_s);
  Answers.Answer(ID::YES);
  browse.DeleteMixed();
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_HEADSHIPMIXED"), u"1"_s);
  EXPECT_EQ(browse.Rules().RecordCount(), 1);

  // Closing the list reloads the shared rules; the next statistics of a
  // 足疗 served under 技师 add the turn to 经理, the technician's other queue.
  EXPECT_FALSE(FModule.cdsHeadShipMixed()->Active() && !FModule.cdsHeadShipMixed()->IsEmpty());
  browse.show();
  // The reload belongs to closing the list, so the form is shown and then rejected as a user would
  // close it. FModule's data set must then be open with the one remaining rule.
  browse.reject();
  ASSERT_TRUE(FModule.cdsHeadShipMixed()->Active());
  ASSERT_EQ(FModule.cdsHeadShipMixed()->RecordCount(), 1);
  TShopWorkerQueueParameter p;
  // The statistics get the rules as an argument, but the shop must also have mixed rotation
  // switched on. TearDown switches it off again.
  p.IsUseHeadShipMixed = true;
  ReplaceShopParameter(std::move(p));
  Worker("A1", "01", "H1");
  // The technician stands in two queues, QA1H1 and QA1H2. The second is the queue the rule is
  // expected to reach when the service is done under H1.
  for (const char* title : {"H1", "H2"})
    Sql(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_INDEX, F_STATE, F_CURRENTINDEX, "
                       "F_ORIGINALINDEX, F_NEXTINDEX, F_TRUNTIMES, F_WORKERSTATE, F_QUEUESTATE) "
                       "VALUES ('QA1%1', '001', 'A1', '%1', 1, 0, 1, 1, 0, 0, 1, 2)")
            .arg(QLatin1String(title)));
  Sql("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_DATETIME) VALUES ('R1', '001', 'RM1', '2024-06-10 09:30:00.000')");
  // Of these, lines and workers are filled below. The others go in empty, and virtualRows must
  // come back open with the added turns.
  TClientDataSet lines, workers, statistics, history, virtualRows, headShips;
  FillTable(&lines, {{"F_ID", ftWideString, 20}, {"F_GOODSID", ftWideString, 30}, {"F_AMOUNT", ftFloat}}, {{"L1", "G1", 1.0}});
  // A new line technician: appended, not merged.
  for (const char* f : {"F_ID", "F_WORKERID", "F_HEADSHIPID", "F_ConsumeId", "F_RECEIVEID"})
    workers.FieldDefs().Add(QLatin1String(f), ftWideString, 20);
  // With the text fields above and the time below, this fixes the field order that AppendRecord
  // relies on.
  for (const char* f : {"F_ISNAMED", "F_ISADDCLOCK", "F_SelClock", "F_WALKTHROUGHINDEX"})
    workers.FieldDefs().Add(QLatin1String(f), ftInteger);
  workers.FieldDefs().Add(u"F_ENTERDATETIME"_s, ftDateTime);
  workers.CreateDataSet();
  // The values go by position: row CW1, technician A1, title H1, service line L1, receipt R1, four
  // zero flags and the time. Moving a field definition above would shift them.
  workers.AppendRecord({Variant("CW1"), Variant("A1"), Variant("H1"), Variant("L1"), Variant("R1"), Variant(0), Variant(0),
                        Variant(0), Variant(0), Variant(FNow)});
  // The pending messages are kept by the class, not by an object, so leftovers from an earlier
  // case could mix in. They are dropped again after the call so that none reach a later case.
  TWorkerQueueStatisticsRule::DropPendingClockMessages();
  // The rules passed here are FModule's, reloaded when the list closed. That is what shows that a
  // saved rule takes effect without a restart.
  TWorkerQueueStatisticsRule::UpdateWorkerQueueStatistics(u"001"_s, u"admin"_s, &lines, &workers, &statistics, &history,
                                                          FModule.cdsVGoods(), &virtualRows, FModule.cdsHeadShipMixed(),
                                                          &headShips, false);
  TWorkerQueueStatisticsRule::DropPendingClockMessages();
  ASSERT_TRUE(virtualRows.Active());
  // The rule H2,H1 contains the served title H1, which leaves H2 as the one other title. One row
  // is therefore expected, for H2.
  ASSERT_EQ(virtualRows.RecordCount(), 1);
  EXPECT_EQ(virtualRows.FieldByName(u"F_TYPE"_s)->AsString(), u"混排自动加一轮"_s);
  EXPECT_EQ(virtualRows.FieldByName(u"F_HEADSHIPID"_s)->AsString(), u"H2"_s);
}
TEST_F(StaffSettingsTest, MixedRuleSavedListedAndUsedByTheNextStatisticsWithoutARestart) {
  MixedRuleSavedListedAndUsedByTheNextStatisticsWithoutARestart();
}
TEST_F(StaffSettingsOnPostgres, MixedRuleSavedListedAndUsedByTheNextStatisticsWithoutARestart) {
  MixedRuleSavedListedAndUsedByTheNextStatisticsWithoutARestart();
}

// Walks the satisfaction rules with the feedback option off. S1 takes G1 and G3 and S2 takes G2,
// so at that point no item is free, which the later edit of S1 depends on.
void StaffSettingsTest::SatisfactionRulesWithoutFeedbackAndTheScansCheck() {
  TSatisfyCardBrowseForm browse;
  EXPECT_EQ(browse.windowTitle(), u"满意卡浏览"_s);
  // The editor is given the list form, and its saves are expected to show up there without a
  // reload by the test.
  TSatisfyCardEdiTForm edit(&browse);
  edit.shopID = u"001"_s;
  edit.SetID(QString());
  // The form has not been shown, so isVisible would be false for any widget in it. isVisibleTo
  // tells whether the box would appear together with the form.
  EXPECT_FALSE(edit.cbbEffect->isVisibleTo(&edit)) << "feedback off";
  EXPECT_EQ(edit.edtMoney->text(), u"0"_s);
  EXPECT_EQ(edit.picker->gridItems->rowCount(), 6);  // three items, two titles each
  // The number is checked before the items: with both missing the message is about the number, and
  // once S1 is entered it is about the items.
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"编号不能为空！"_s);
  edit.edtID->setText(u"S1"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"已选项目不能为空！\r如要删除全部项目,请在浏览界面删除！"_s);
  Pick(edit.picker, u"G1"_s);
  Pick(edit.picker, u"G3"_s);
  edit.edtMoney->setText(u"5"_s);
  ASSERT_TRUE(edit.Save());
  // The items are joined with an ampersand. The empty text between the two slashes is the missing
  // feedback, and 001 is the shop set on the editor.
  EXPECT_EQ(Value("SELECT F_CONTACTITEM || '/' || COALESCE(F_EFFECT, '') || '/' || F_SHOPID FROM T_SATISFYCARD WHERE F_ID = 'S1'"),
            u"G1&G3//001"_s);
  // The editor goes on with a new rule: the saved items are taken.
  EXPECT_EQ(Shown(edit.picker), QStringList{u"推拿"_s});
  // The list already has the new rule although LoadDataSource was not called.
  EXPECT_EQ(browse.Rules().RecordCount(), 1);
  browse.Rules().First();
  EXPECT_EQ(browse.Rules().FieldByName(u"F_CONTACTNAMES"_s)->AsString(), u"足疗,SPA护理"_s);
  // The number box keeps "S1": the server refuses it in words, and the row
  // waits for another number.
  Pick(edit.picker, u"G2"_s);
  edit.edtMoney->setText(u"3"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"有错误产生，请检查！编号[S1]已存在!"_s);
  // The refused row was kept, so a new number is enough; G2 and the amount 3 do not have to be
  // entered again.
  edit.edtID->setText(u"S2"_s);
  ASSERT_TRUE(edit.Save());

  // The scan asks the server about the served item.
  Currency money;
  // The result says whether a rule names the item, and the amount comes back through money. G3
  // stands second in S1's list, so a match must not depend on the position.
  EXPECT_TRUE(TSatisfyCardRuleClient().CheckByGoodID(u"G3"_s, money));
  EXPECT_EQ(money, Currency::parse(u"5"_s));
  EXPECT_TRUE(TSatisfyCardRuleClient().CheckByGoodID(u"G2"_s, money));
  EXPECT_EQ(money, Currency::parse(u"3"_s));
  EXPECT_FALSE(TSatisfyCardRuleClient().CheckByGoodID(u"GX"_s, money));

  // Editing S1: "<<" gives back its own items, S2's stays taken. An item
  // without a commission row leaves the rule when it is saved again.
  Sql("UPDATE T_SATISFYCARD SET F_CONTACTITEM = 'G1&GX&G3' WHERE F_ID = 'S1'");
  // GX was written behind the form's back, so the list is loaded again before S1 is opened.
  browse.LoadDataSource();
  TSatisfyCardEdiTForm change(&browse);
  change.shopID = u"001"_s;
  change.SetID(u"S1"_s);
  // Three items are stored but two are listed, because GX has no commission row.
  EXPECT_EQ(Listed(change.picker->lstSelected), (QStringList{u"足疗"_s, u"SPA护理"_s}));
  // Nothing is left to offer: G1 and G3 are selected here, and G2 belongs to S2.
  EXPECT_TRUE(Shown(change.picker).isEmpty());
  change.picker->btnAllBack->click();
  EXPECT_EQ(Shown(change.picker), (QStringList{u"足疗"_s, u"SPA护理"_s}));
  Pick(change.picker, u"G1"_s);
  Pick(change.picker, u"G3"_s);
  ASSERT_TRUE(change.Save());
  EXPECT_EQ(Value("SELECT F_CONTACTITEM FROM T_SATISFYCARD WHERE F_ID = 'S1'"), u"G1&G3"_s);
  // Compared as a number, so it does not matter whether a database writes the amount as 5 or 5.00.
  EXPECT_EQ(Value("SELECT F_MONEY FROM T_SATISFYCARD WHERE F_ID = 'S1'").toDouble(), 5);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_SATISFYCARD"), u"2"_s) << "an edit changes its one row";

  // Deleting asks first; closing the list reloads the shared rules.
  ASSERT_TRUE(browse.Rules().Locate(u"F_ID"_s, Variant(u"S2"_s)));
  Answers.Answer(ID::YES);
  // Deletes the current row, S2, after the question.
  browse.DeleteSatisfyCard();
  EXPECT_EQ(Answers.Texts().last(), u"您真的要删除[S2]的对应项目吗？"_s);
  EXPECT_FALSE(TSatisfyCardRuleClient().CheckByGoodID(u"G2"_s, money));
  browse.show();
  // Closing reloads FModule's copy, which must hold S1 alone now.
  browse.reject();
  ASSERT_TRUE(FModule.cdsSatisfyCard()->Active());
  EXPECT_EQ(FModule.cdsSatisfyCard()->RecordCount(), 1);
}
TEST_F(StaffSettingsTest, SatisfactionRulesWithoutFeedbackAndTheScansCheck) {
  SatisfactionRulesWithoutFeedbackAndTheScansCheck();
}
TEST_F(StaffSettingsOnPostgres, SatisfactionRulesWithoutFeedbackAndTheScansCheck) {
  SatisfactionRulesWithoutFeedbackAndTheScansCheck();
}

// Walks the same editor with the feedback option on, where an item may appear once for each
// feedback text instead of once in total.
void StaffSettingsTest::SatisfactionRulesOnePerItemAndFeedbackText() {
  TShopWorkerQueueParameter p;
  // This option brings out the feedback box that stays hidden in the other walk. It is set before
  // the editor is created and opened.
  p.IsEvaluationCombineDeduct = true;
  ReplaceShopParameter(std::move(p));
  TSatisfyCardBrowseForm browse;
  TSatisfyCardEdiTForm edit(&browse);
  edit.shopID = u"001"_s;
  edit.SetID(QString());
  ASSERT_TRUE(edit.cbbEffect->isVisibleTo(&edit));
  edit.cbbEffect->setCurrentText(u"满意"_s);
  edit.edtID->setText(u"F1"_s);
  edit.edtMoney->setText(u"8"_s);
  Pick(edit.picker, u"G1"_s);
  ASSERT_TRUE(edit.Save());
  // The same feedback finds 足疗 taken; another feedback finds it free.
  edit.cbbEffect->setCurrentText(u"一般"_s);
  // A combo box sends no change signal when it is given the text it already shows. Going to 一般 and
  // back ensures a real change to 满意, whatever the box showed after the save.
  edit.cbbEffect->setCurrentText(u"满意"_s);
  EXPECT_EQ(Shown(edit.picker), (QStringList{u"推拿"_s, u"SPA护理"_s}));
  edit.cbbEffect->setCurrentText(u"一般"_s);
  // F1 took 足疗 under 满意, so all three items are free under 一般.
  EXPECT_EQ(Shown(edit.picker).size(), 3);
  edit.edtID->setText(u"F2"_s);
  edit.edtMoney->setText(u"6"_s);
  Pick(edit.picker, u"G1"_s);
  edit.resize(900, 560);
  SaveScreenshot(&edit, u"满意卡提成编辑"_s);
  ASSERT_TRUE(edit.Save());
  EXPECT_EQ(Value("SELECT F_EFFECT FROM T_SATISFYCARD WHERE F_ID = 'F2'"), u"一般"_s);

  // The server refuses an item twice under one feedback text, and the row
  // stays pending for a correction.
  edit.cbbEffect->setCurrentText(u"满意"_s);
  edit.edtID->setText(u"F3"_s);
  // The grid no longer offers 足疗 under this feedback, so a click could not select it. Adding it to
  // the selection directly lets the save get as far as the server's own check.
  edit.picker->Picker().AddSelected(u"足疗"_s);
  Answers.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(Answers.Texts().last(), u"有错误产生，请检查！项目[G1]已在满意卡规则[F1]中!"_s);
  // The refused row is still an unsaved change, so after the item is exchanged the same row can be
  // saved as F3.
  EXPECT_GT(edit.Rule().ChangeCount(), 0);
  edit.picker->Picker().ClearSelected();
  Pick(edit.picker, u"G2"_s);
  ASSERT_TRUE(edit.Save());
  EXPECT_EQ(Value("SELECT F_CONTACTITEM FROM T_SATISFYCARD WHERE F_ID = 'F3'"), u"G2"_s);

  // The scan takes a rule without feedback before the others.
  Currency money;
  // F1 and F2 both name G1, with 8 and 6, and the answer is F1's 8.
  EXPECT_TRUE(TSatisfyCardRuleClient().CheckByGoodID(u"G1"_s, money));
  EXPECT_EQ(money, Currency::parse(u"8"_s));
  // F_EFFECT is left out and so stays null. G1 is second in the list, and the answer must still
  // change from 8 to 2.
  Sql("INSERT INTO T_SATISFYCARD (F_ID, F_CONTACTITEM, F_SHOPID, F_MONEY) VALUES ('F9', 'G3&G1', '001', 2)");
  EXPECT_TRUE(TSatisfyCardRuleClient().CheckByGoodID(u"G1"_s, money));
  EXPECT_EQ(money, Currency::parse(u"2"_s));
}
TEST_F(StaffSettingsTest, SatisfactionRulesOnePerItemAndFeedbackText) {
  SatisfactionRulesOnePerItemAndFeedbackText();
}
TEST_F(StaffSettingsOnPostgres, SatisfactionRulesOnePerItemAndFeedbackText) {
  SatisfactionRulesOnePerItemAndFeedbackText();
}

// A room is identified by its shop and code together, so 003 may exist in both shops. The walk
// adds such a second 003 and checks that saving it and looking it up stay within the right shop.
void StaffSettingsTest::RoomCodesPerShop() {
  Sql("INSERT INTO T_WORKERROOM (F_ID, F_SHOPID, F_NAME) VALUES ('001', '001', '一号'), ('002', '001', '二号'), "
      "('A1', '001', '贵宾'), ('003', '002', '分店三号')");
  // Rights are counted from 1 and the string from 0, so right 113 is at index 112. It is taken
  // away before the form is created.
  UserPopedom[112] = u'0';  // right 113: the row's shop is fixed
  TWorkerRoomForm form;
  EXPECT_EQ(form.windowTitle(), u"技师房编辑"_s);
  TClientDataSet* rooms = form.Editor().DataSet();
  EXPECT_EQ(rooms->RecordCount(), 3) << "the ticked shop's rooms only";
  EXPECT_EQ(form.lblCount->text(), u"合计:3"_s);
  // SaveData reports an unchanged table by throwing. If it returned normally, ADD_FAILURE would
  // fail the test.
  try {
    form.Editor().SaveData();
    ADD_FAILURE() << "nothing to save";
  } catch (const EWexoException& x) {
    EXPECT_EQ(x.Message(), NothingToSaveText);
  }
  form.bbtnAdd->click();
  // The highest numeric code of shop 001 is 002, so the next one is 003, padded to three digits.
  // A1 is not a number, and the 003 already stored belongs to shop 002.
  EXPECT_EQ(rooms->FieldByName(u"F_ID"_s)->AsString(), u"003"_s) << "the text code ignored, 002's code given again";
  EXPECT_EQ(rooms->FieldByName(u"F_SHOPID"_s)->AsString(), u"001"_s);
  EXPECT_TRUE(form.edtKey->isReadOnly());
  EXPECT_FALSE(form.cbbShop->isEnabled());
  form.edtName->setText(u"三号"_s);
  // setText does not send textEdited, which Qt keeps for typing, so the signal is emitted by hand.
  emit form.edtName->textEdited(u"三号"_s);
  form.bbtnSave->click();
  EXPECT_EQ(Value("SELECT F_NAME FROM T_WORKERROOM WHERE F_ID = '003' AND F_SHOPID = '001'"), u"三号"_s);
  // The other shop's room with the same code must keep its name.
  EXPECT_EQ(Value("SELECT F_NAME FROM T_WORKERROOM WHERE F_ID = '003' AND F_SHOPID = '002'"), u"分店三号"_s);
  EXPECT_EQ(rooms->RecordCount(), 4);
  EXPECT_EQ(form.lblCount->text(), u"合计:4"_s);
  // A technician's room is the room of the technician's own shop.
  Worker("A1", "01");
  // The technician's row stores the bare code 003, which now fits two rooms.
  Sql("UPDATE T_WORKER SET F_WORKERROOMID = '003' WHERE F_ARCHIVESID = 'A1'");
  TClientDataSet workers;
  workers.SetData(TWorkerRuleClient().GetVNaturalByShopID(u"001"_s));
  // A lookup by code alone would find both rooms and could return the technician twice; the name
  // check after it shows that the own shop's room was taken.
  ASSERT_EQ(workers.RecordCount(), 1);
  EXPECT_EQ(workers.FieldByName(u"F_WORKERROOMNAME"_s)->AsString(), u"三号"_s);
  // Enter moves on from the room list too.
  form.show();
  EXPECT_TRUE(EnterMovesOnFrom(form.grid));
}
TEST_F(StaffSettingsTest, RoomCodesPerShop) { RoomCodesPerShop(); }
TEST_F(StaffSettingsOnPostgres, RoomCodesPerShop) { RoomCodesPerShop(); }

// Checks that the commands are registered under their names and that running one without its right
// is refused with a reason.
TEST_F(StaffSettingsTest, CommandsTestTheirRights) {
  TModuleRegistry registry;
  RegisterStaffSettingCommands(registry);
  for (const char* name : {"mniHeadShipMixed", "mmiSatisfyCard", "N77", "NFingerPrintZK"})
    EXPECT_TRUE(registry.HasCommand(QString::fromLatin1(name))) << name;
  UserPopedom = QString(300, u'6');
  // Index 180 is right 181. The other positions keep the same non-zero mark, so a refusal can only
  // come from this one.
  UserPopedom[180] = u'0';
  QString refusal;
  Answers.Answer(ID::OK);
  EXPECT_FALSE(registry.RunCommand({u"mmiSatisfyCard"_s}, nullptr, refusal)) << "right 181";
  EXPECT_FALSE(refusal.isEmpty());
}

// ---- The ZK fingerprint window ----

class ZkFingerPrintTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartServer(TSqlDialect::Kind::SQLite); }
  // Starts the one server that the cases of a suite share, with a demo shop whose passwords the
  // enrolment walk types in. The derived suite calls it with the other database.
  static void StartServer(TSqlDialect::Kind aKind) {
    FFixture = new TProxyFixture(nullptr, 4, {}, aKind);
    InitDemoShop(FFixture->Server().Database(), {u"admin-pw"_s, u"cashier-pw"_s});
  }
  // Both suites use the same static pointer, so it is released and cleared before the next suite
  // starts its own server.
  static void TearDownTestSuite() {
    delete FFixture;
    FFixture = nullptr;
  }
  void SetUp() override {
    SetWexoAppPath(FFixture->Folder());
    CurrentShopID = u"001"_s;
    LoginUserName = u"管理员"_s;
    BaseDSSM = &FBase;
    // The database lives as long as the suite, so prints saved by an earlier case are removed. D03
    // and D04 stay.
    FFixture->Server().Database().Exec(u"DELETE FROM T_FINGERPLATE WHERE F_ID NOT IN ('D03', 'D04')"_s, {});
    // The sensor has to be there before a window is created, since the window connects while it
    // opens.
    SimulatedFingerReader()->Attach();
  }
  // The verification window is kept as a single instance beyond a case, so it is freed here, while
  // the sensor and BaseDSSM are still in place.
  void TearDown() override {
    TClientFingerVerifyZKForm::FreeInstance();
    FreeAlert();
    SimulatedFingerReader()->Detach();
    BaseDSSM = nullptr;
    CurrentShopID.clear();
    LoginUserName.clear();
  }
  // Acts as one finger press. The text stands for the fingerprint template, so equal texts are the
  // same finger; the quality is the value that appears in the log.
  static void Press(const QString& aFeatures, int aQuality = 90) { SimulatedFingerReader()->Capture(aFeatures, aQuality); }
  static QString LastLog(TFingerPrintZKForm& f) { return f.memLog->toPlainText().split(u'\n').last(); }
  // Returns the first value of the first row, or a marker when there is no row, so a missing row
  // cannot be mistaken for an empty value.
  static QString One(const QString& sql) {
    QSqlQuery q = FFixture->Server().Database().Exec(sql, {});
    return q.next() ? q.value(0).toString() : u"<none>"_s;
  }
  // Shared by the cases of a suite and, one after the other, by the derived suite.
  inline static TProxyFixture* FFixture = nullptr;
  TBaseDSSM FBase;
  TDialogAnswerer Answers;
  // Walked on SQLite and on PostgreSQL.
  void EnrolmentRefusedForAStoredFingerCancelledCompletedAndOverwritten();
  void ATestMatchesOperatorsFirstAndClosingGivesTheSensorBack();
};

// Its SetUpTestSuite hides the one of the base, so googletest starts PostgreSQL for this suite;
// the rest of the set-up and clean-up is inherited.
class ZkFingerPrintOnPostgres : public ZkFingerPrintTest {
 protected:
  static void SetUpTestSuite() { StartServer(TSqlDialect::Kind::PostgreSQL); }
};

// Follows the enrolment through its states. The button's text and IsRegister show whether one is
// running, and the last log line shows the outcome of each step.
void ZkFingerPrintTest::EnrolmentRefusedForAStoredFingerCancelledCompletedAndOverwritten() {
  TFingerPrintZKForm f;
  ASSERT_TRUE(f.DeviceAvailable());
  EXPECT_EQ(f.windowTitle(), u"指纹识别   指纹仪已连接 SensorNum:SIM-0001"_s);
  EXPECT_EQ(f.Engine()->FPEngineVersion, u"9"_s);
  EXPECT_EQ(f.cbFinger->count(), 10);
  // The operator who is logged in is chosen when the window opens, so the password asked for is
  // that operator's.
  ASSERT_EQ(f.cbUser->currentData().toString(), u"管理员"_s);

  // 左手拇指 is stored for the operator: refused before the password.
  Answers.Answer(ID::OK);
  f.btnEnroll->click();
  EXPECT_EQ(Answers.Texts().last(), u"已存在指纹[左手拇指]"_s);
  // No call may be a password question, which shows that the stored finger is found first.
  for (const TDialogAnswerer::Call& c : Answers.Calls()) EXPECT_NE(c.kind, TDialogAnswerer::Kind::InputQuery);
  // Another finger: the server checks the password.
  f.cbFinger->setCurrentText(u"右手拇指"_s);
  // Two dialogs follow one click: the password input and then the error message, so both answers
  // are prepared.
  Answers.AnswerInput(u"wrong"_s);
  Answers.Answer(ID::OK);
  f.btnEnroll->click();
  EXPECT_EQ(Answers.Texts().last(), u"密码错误!"_s);
  EXPECT_FALSE(f.Engine()->IsRegister());
  Answers.AnswerInput(u"admin-pw"_s);
  f.btnEnroll->click();
  EXPECT_EQ(f.btnEnroll->text(), ZkCancelEnrollText);
  EXPECT_TRUE(f.Engine()->IsRegister());
  EXPECT_EQ(LastLog(f), u"请按手指:右手拇指"_s);
  // "取消录入" cancels and starts nothing.
  f.btnEnroll->click();
  EXPECT_EQ(f.btnEnroll->text(), ZkEnrollText);
  EXPECT_FALSE(f.Engine()->IsRegister());
  EXPECT_EQ(LastLog(f), u"取消注册指纹"_s);

  // Three presses; the engine's quality of each is logged.
  Answers.AnswerInput(u"admin-pw"_s);
  f.btnEnroll->click();
  // The log gives the presses still needed before this one is counted, so three presses show 3, 2
  // and 1.
  Press(u"U-RT"_s, 90);
  EXPECT_EQ(LastLog(f), u"注册状态: 请继续按手指 3 次! 指纹质量 不错, 质量=90"_s);
  Press(u"U-RT"_s, 30);
  EXPECT_EQ(LastLog(f), u"注册状态: 请继续按手指 2 次! 指纹质量 不是很好, 质量=30"_s);
  Press(u"U-RT"_s, -1);
  // The third press writes its own line and then the success line, so its text is searched in the
  // whole log instead of the last line.
  EXPECT_TRUE(f.memLog->toPlainText().contains(u"注册状态: 请继续按手指 1 次! 指纹质量 不是很好, 可疑的指纹, 质量=-1"_s));
  EXPECT_EQ(LastLog(f), u"添加[管理员]的用于[用户授权]的[右手拇指]指纹成功!"_s);
  EXPECT_EQ(f.btnEnroll->text(), ZkEnrollText);
  // One print was stored before and one has just been added.
  EXPECT_EQ(f.cdsFingerPrint->RecordCount(), 2);

  // A failed enrolment leaves no row and the button cancelling.
  f.cbFinger->setCurrentText(u"右手食指"_s);
  Answers.AnswerInput(u"admin-pw"_s);
  f.btnEnroll->click();
  // The second press is a different finger, so the three do not make one template.
  for (const QString& press : {u"A"_s, u"B"_s, u"A"_s}) Press(press);
  EXPECT_EQ(f.cdsFingerPrint->RecordCount(), 2);
  EXPECT_EQ(f.btnEnroll->text(), ZkCancelEnrollText);
  // The enrolment is still open, so this click cancels it. Without it, the next click meant to
  // start would cancel instead.
  f.btnEnroll->click();

  // A finger chosen again during the enrolment: the overwrite question, Yes.
  f.cbFinger->setCurrentText(u"右手中指"_s);
  Answers.AnswerInput(u"admin-pw"_s);
  f.btnEnroll->click();
  // 右手中指 has no print, so the enrolment could start. The finger chosen when the last press arrives
  // is the one that counts, and 右手拇指 already has a row, which leads to the question.
  f.cbFinger->setCurrentText(u"右手拇指"_s);
  Answers.Answer(ID::YES);
  for (int i = 0; i < 3; ++i) Press(u"U-RT-2"_s);
  EXPECT_EQ(LastLog(f), u"[管理员]的用于[用户授权]的[右手拇指]指纹已更新!"_s);
  // The existing row was replaced, so the count does not grow to 3.
  EXPECT_EQ(f.cdsFingerPrint->RecordCount(), 2);
  QString reason;
  // The enrolments so far changed the window's data set; SaveData sends them to the database,
  // which is read directly afterwards.
  ASSERT_TRUE(f.SaveData(reason)) << reason.toStdString();
  EXPECT_EQ(One(u"SELECT F_FINGERPRINT FROM T_FINGERPLATE WHERE F_IDENTITYID = '管理员' AND F_FINGER = '右手拇指'"_s), u"U-RT-2"_s);
  SaveScreenshot(&f, u"指纹识别ZK"_s);
}
TEST_F(ZkFingerPrintTest, EnrolmentRefusedForAStoredFingerCancelledCompletedAndOverwritten) {
  EnrolmentRefusedForAStoredFingerCancelledCompletedAndOverwritten();
}
TEST_F(ZkFingerPrintOnPostgres, EnrolmentRefusedForAStoredFingerCancelledCompletedAndOverwritten) {
  EnrolmentRefusedForAStoredFingerCancelledCompletedAndOverwritten();
}

// An engine that does not start ends the opening before the window's lists
// are read.
TEST_F(ZkFingerPrintTest, AnEngineThatDoesNotStartEndsTheOpening) {
  // SetUp attached the sensor, so it is taken away before the window is created and looks for it.
  SimulatedFingerReader()->Detach();
  TFingerPrintZKForm f;
  EXPECT_FALSE(f.DeviceAvailable());
  EXPECT_EQ(f.windowTitle(), u"指纹识别   指纹仪连接失败"_s);
  EXPECT_EQ(f.lblStatus->text(), u"指纹仪未连接"_s);
  EXPECT_EQ(f.cbShop->count(), 0);
  EXPECT_EQ(f.cbUser->count(), 0);
}

// Checks who a press is matched to, and that the sensor passes from the member verification window
// to this one and back.
void ZkFingerPrintTest::ATestMatchesOperatorsFirstAndClosingGivesTheSensorBack() {
  // The same template for an operator and a technician.
  FFixture->Server().Database().Exec(u"INSERT INTO T_FINGERPLATE (F_ID, F_TYPE, F_IDENTITYID, F_FINGER, F_FINGERPRINT, F_SHOPID) "
                                     "VALUES ('T1', '用户授权', '收银员', '右手拇指', 'BOTH', '001'), "
                                     "('T2', '管理授权', '001-DA02', '右手拇指', 'BOTH', '001')"_s,
                                     {});
  TClientFingerVerifyZKForm* member = TClientFingerVerifyZKForm::GetInstance();
  // The member window takes the sensor first, so that there is an owner to take it from and give
  // it back to.
  ASSERT_TRUE(member->LoadFingerEngine(false));
  {
    // The block ends the window's life before the last check, because the sensor is returned when
    // the window goes.
    TFingerPrintZKForm f;
    EXPECT_FALSE(member->Engine()->Active()) << "the window has the sensor";
    Press(u"BOTH"_s);
    // The operator 收银员 and a technician have the same template, and the operator must win. The
    // elapsed time differs from run to run, so the pattern accepts any number.
    EXPECT_TRUE(LastLog(f).contains(QRegularExpression(u"^认证成功,耗时:\\d+ms  您好!  收银员$"_s))) << LastLog(f).toStdString();
    Press(u"DEMO-ZK-WORKER"_s);
    EXPECT_TRUE(LastLog(f).endsWith(u"您好!  李娜"_s)) << LastLog(f).toStdString();
    Press(u"nobody"_s);
    EXPECT_EQ(LastLog(f), u"认证失败"_s);
    EXPECT_EQ(f.lblStatus->text(), u"认证失败"_s);
    // A technician's new print: saved, but the test knows it after "刷新" only.
    f.cbType->setCurrentIndex(1);
    // The type is chosen by code, so activated is sent by hand, as in Choose.
    emit f.cbType->activated(1);
    f.cbWorker->setCurrentIndex(f.cbWorker->findData(u"001-DA03"_s));
    // No password is prepared here, unlike in the operator's enrolment.
    f.btnEnroll->click();
    for (int i = 0; i < 3; ++i) Press(u"W-3"_s);
    QString reason;
    ASSERT_TRUE(f.SaveData(reason)) << reason.toStdString();
    Press(u"W-3"_s);
    EXPECT_EQ(LastLog(f), u"认证失败"_s);
    f.btnRefresh->click();
    Press(u"W-3"_s);
    EXPECT_TRUE(LastLog(f).startsWith(u"认证成功"_s)) << LastLog(f).toStdString();
  }
  EXPECT_TRUE(member->Engine()->Active()) << "closing gives the sensor back";
}
TEST_F(ZkFingerPrintTest, ATestMatchesOperatorsFirstAndClosingGivesTheSensorBack) {
  ATestMatchesOperatorsFirstAndClosingGivesTheSensorBack();
}
TEST_F(ZkFingerPrintOnPostgres, ATestMatchesOperatorsFirstAndClosingGivesTheSensorBack) {
  ATestMatchesOperatorsFirstAndClosingGivesTheSensorBack();
}

// The first argument tells whether an enrolment is running, and the second is the count of presses
// still needed, shown only then. The third decides the wording: 0 is good, 1 is poor, -1 is poor
// and suspicious. The last is printed as it is.
TEST(ZkFeatureText, PressTexts) {
  EXPECT_EQ(ZkFeatureText(false, 0, 0, 88), u" 指纹质量 不错, 质量=88"_s);
  EXPECT_EQ(ZkFeatureText(false, 0, 1, 20), u" 指纹质量 不是很好, 质量=20"_s);
  EXPECT_EQ(ZkFeatureText(true, 2, -1, 0), u"注册状态: 请继续按手指 2 次! 指纹质量 不是很好, 可疑的指纹, 质量=0"_s);
}

}  // namespace

// ---- The settings' server rules on both databases ----

namespace {

// Calls the server rules through their clients without any form. The server is an ordinary member
// here, so a test instance has its own, on the database given by the parameter.
class StaffSettingRulesTest : public ::testing::TestWithParam<TSqlDialect::Kind> {
 protected:
  StaffSettingRulesTest() : FFixture({}, 4, {}, GetParam()) {}
  TProxyFixture FFixture;
};

// The result becomes part of the test's name, which may hold only letters, digits and underscores.
std::string DialectName(const ::testing::TestParamInfo<TSqlDialect::Kind>& info) {
  return info.param == TSqlDialect::Kind::SQLite ? "SQLite" : "PostgreSQL";
}

TEST_P(StaffSettingRulesTest, RoomsByShopAndCodeOneMixedRuleAnItemAndTheScansRules) {
  // One code in two shops; the same code twice in one shop is refused.
  TClientDataSet rooms;
  // Loading first gives the data set its fields; the new rows are then appended to it and sent as
  // its delta.
  rooms.SetData(TWorkerRoomRuleClient().GetWorkerRoomData(u"001"_s));
  for (auto [id, shop] : {std::pair{"1", "001"}, std::pair{"1", "002"}})
    rooms.AppendRecord({Variant(QString::fromLatin1(id)), Variant(QString::fromLatin1(shop)), Variant(u"技师房"_s)});
  int errors = 0;
  QString message;
  TWorkerRoomRuleClient().Save(rooms.Delta(), errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  // The argument may be a bare shop id, as above, or a quoted list of several shops.
  rooms.SetData(TWorkerRoomRuleClient().GetWorkerRoomData(u"'001','002'"_s));
  EXPECT_EQ(rooms.RecordCount(), 2);
  rooms.AppendRecord({Variant(u"1"_s), Variant(u"001"_s), Variant(u"重复"_s)});
  TWorkerRoomRuleClient().Save(rooms.Delta(), errors, message);
  EXPECT_GT(errors, 0);

  // A second mixed rule of an item is refused; deleting goes by the item.
  TClientDataSet mixed;
  mixed.SetData(THeadShipRuleClient().GetMixedByGoodID(QString()));
  mixed.Append();
  // There is no editor to number the row here, so the test gives the number itself.
  mixed.FieldByName(u"F_AUTOID"_s)->SetAsInteger(1);
  mixed.FieldByName(u"F_GOODSID"_s)->SetAsString(u"G1"_s);
  mixed.FieldByName(u"F_CASCADEHEADSHIP"_s)->SetAsString(u"H1,H2"_s);
  mixed.Post();
  THeadShipRuleClient().SaveMixed(mixed.Delta(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  // Marks the saved row as unchanged. Otherwise the next delta would send the first rule again
  // along with the second.
  mixed.MergeChangeLog();
  mixed.Append();
  mixed.FieldByName(u"F_AUTOID"_s)->SetAsInteger(2);
  mixed.FieldByName(u"F_GOODSID"_s)->SetAsString(u"G1"_s);
  mixed.Post();
  THeadShipRuleClient().SaveMixed(mixed.Delta(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, u"项目[G1]已有混排规则!"_s);
  EXPECT_FALSE(THeadShipRuleClient().DeleteByGOODSID(u"G9"_s, message));
  EXPECT_EQ(message, u"混排规则不存在!"_s);
  EXPECT_TRUE(THeadShipRuleClient().DeleteByGOODSID(u"G1"_s, message));

  // Satisfaction rules: an item once per feedback text; the scan's answer.
  TClientDataSet cards;
  cards.SetData(TSatisfyCardRuleClient().GetByID(QString()));
  // Appends one rule and leaves it as a pending change, so the delta carries the cards added since
  // the last merge or cancel.
  auto card = [&](const char* id, const char* items, const char* effect, int money) {
    cards.Append();
    cards.FieldByName(u"F_ID"_s)->SetAsString(QString::fromLatin1(id));
    cards.FieldByName(u"F_CONTACTITEM"_s)->SetAsString(QString::fromLatin1(items));
    cards.FieldByName(u"F_EFFECT"_s)->SetAsString(QString::fromUtf8(effect));
    cards.FieldByName(u"F_SHOPID"_s)->SetAsString(u"001"_s);
    cards.FieldByName(u"F_MONEY"_s)->SetAsCurrency(Currency::parse(QString::number(money)));
    cards.Post();
  };
  card("S1", "G1&G2", "满意", 8);
  // G2 is in S1 as well, but under 满意, and this rule has no feedback, so the two do not clash.
  card("S2", "G2", "", 5);
  TSatisfyCardRuleClient().Save(cards.Delta(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  cards.MergeChangeLog();
  card("S3", "G3&G1", "满意", 9);
  TSatisfyCardRuleClient().Save(cards.Delta(), errors, message);
  EXPECT_EQ(message, u"项目[G1]已在满意卡规则[S1]中!"_s);
  // Drops the refused S3, so that the next save sends only the card added after it.
  cards.CancelUpdates();
  // G3 is in no stored rule, so the repeated number is the one thing left to refuse.
  card("S1", "G3", "", 1);
  TSatisfyCardRuleClient().Save(cards.Delta(), errors, message);
  EXPECT_EQ(message, u"编号[S1]已存在!"_s);
  // An old duplicate of two stored rules blocks only the saves of those two.
  cards.CancelUpdates();
  // Written by SQL because Save would refuse the second rule for G7 under the same feedback.
  FFixture.Server().Database().ExecuteScript(
      QString::fromUtf8("INSERT INTO T_SATISFYCARD (F_ID, F_SHOPID, F_EFFECT, F_CONTACTITEM, F_MONEY) VALUES "
                        "('S8', '001', '满意', 'G7', 1), ('S9', '001', '满意', 'G7', 1)"));
  card("S4", "G4", "满意", 2);
  TSatisfyCardRuleClient().Save(cards.Delta(), errors, message);
  // The zero also shows that Save sets errors anew, after the refusals before it.
  EXPECT_EQ(errors, 0) << message.toStdString();
  TClientDataSet old;
  old.SetData(TSatisfyCardRuleClient().GetByID(u"S9"_s));
  old.Edit();
  old.FieldByName(u"F_MONEY"_s)->SetAsCurrency(Currency::parse(u"3"_s));
  old.Post();
  // Only the amount of S9 was changed, yet the rule is checked again as a whole and S8 is found to
  // hold the same item.
  TSatisfyCardRuleClient().Save(old.Delta(), errors, message);
  EXPECT_EQ(message, u"项目[G7]已在满意卡规则[S8]中!"_s);
  Currency money;
  // G2 is in S1 with 8 and in S2 with 5.
  EXPECT_TRUE(TSatisfyCardRuleClient().CheckByGoodID(u"G2"_s, money));
  EXPECT_EQ(money, Currency::parse(u"5"_s)) << "the rule without feedback first";
  EXPECT_TRUE(TSatisfyCardRuleClient().CheckByGoodID(u"G1"_s, money));
  EXPECT_EQ(money, Currency::parse(u"8"_s));
  // G is the beginning of the stored ids but not an id itself, so items must be compared whole and
  // not as parts of the joined text.
  EXPECT_FALSE(TSatisfyCardRuleClient().CheckByGoodID(u"G"_s, money));
  // The second call finds the rule gone and must say so instead of reporting success.
  EXPECT_TRUE(TSatisfyCardRuleClient().DeleteByID(u"S1"_s, message));
  EXPECT_FALSE(TSatisfyCardRuleClient().DeleteByID(u"S1"_s, message));
  EXPECT_EQ(message, u"满意卡规则不存在!"_s);
}

INSTANTIATE_TEST_SUITE_P(Databases, StaffSettingRulesTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL), DialectName);

}  // namespace
