// The search frame over a member list: the stored conditions of one table,
// the three inputs, and the filter texts of "查询", "在结果中查" and
// "保留结果"; the value list comes from the in-process server.
#include "foundation/shared/search_frame.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include "appserver/database.h"
#include "appserver/packet_service.h"
#include "appserver/rule_registry.h"
#include "proxies/members/search_condition_rule_client.h"
#include "foundation/shared/shared_routines.h"
#include "platform/filter_expression.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"

namespace {

inline void PrintSearchFrameText(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Each test gets a fresh frame and member list, while the server and its database are shared by
// the suite, so tests should leave the stored rows as they are.
class SearchFrameTest : public TRoutineServerTest {
 protected:
  // Runs once before the first test; the base class deletes the server afterwards. The three card
  // types carry only two different names, so the value list has a duplicate to drop.
  static void SetUpTestSuite() {
    StartServer(nullptr);
    // The card types' names are the value list of the stored condition.
    Sql(QStringLiteral(
        "INSERT INTO T_SEARCHCONDITION (F_AUTOID, F_TABLE, F_FIELDNAME, F_SHOWCAPTION, F_BASETABLE, F_BASEFIELD) "
        "VALUES (900001, 'T_CLIENT', 'F_CARDKIND', '卡类型', 'T_CARDTYPE', 'F_NAME');"
        "INSERT INTO T_CARDTYPE (F_ID, F_NAME) VALUES ('K1', 'VIP'), ('K2', '普通'), ('K3', 'VIP')"));
  }
  void SetUp() override {
    // The base goes first because it creates the modules: CdsDSSM, used below, is null until then.
    TRoutineServerTest::SetUp();
    // A fixed clock makes the date offered by the frame predictable.
    SetRoutineClock([] { return At(2024, 3, 20, 9, 0); });
    // Four of the five conditions belong to T_CLIENT; the T_TICKET row is there to be left out.
    // F_GONE names a column that the member list below does not have.
    FillTable(CdsDSSM->cdsSearchCondition(),
              {{"F_TABLE", ftString, 50}, {"F_FIELDNAME", ftString, 50}, {"F_SHOWCAPTION", ftString, 50},
               {"F_TYPE", ftString, 50}, {"F_BASETABLE", ftString, 50}, {"F_BASEFIELD", ftString, 50}},
              {{Variant(QStringLiteral("T_CLIENT")), Variant(QStringLiteral("F_NAME")), Variant(QStringLiteral(u"姓名"))},
               {Variant(QStringLiteral("T_TICKET")), Variant(QStringLiteral("F_NO")), Variant(QStringLiteral(u"券号"))},
               {Variant(QStringLiteral("T_CLIENT")), Variant(QStringLiteral("F_CARDKIND")),
                Variant(QStringLiteral(u"卡类型")), Variant(QString()), Variant(QStringLiteral("T_CARDTYPE")),
                Variant(QStringLiteral("F_NAME"))},
               {Variant(QStringLiteral("T_CLIENT")), Variant(QStringLiteral("F_JOINDATE")),
                Variant(QStringLiteral(u"入会日期")), Variant(QStringLiteral("DATE"))},
               {Variant(QStringLiteral("T_CLIENT")), Variant(QStringLiteral("F_GONE")), Variant(QStringLiteral(u"旧列"))}});
    // The rows are picked for the filters: two names start with "ab", two members are VIP, one
    // name contains a quote, and one date lies before 2024.
    FillTable(&FMembers, {{"F_NAME", ftString, 20}, {"F_CARDKIND", ftString, 20}, {"F_JOINDATE", ftDateTime}},
              {{Variant(QStringLiteral("abby")), Variant(QStringLiteral("VIP")), Variant(At(2024, 3, 20))},
               {Variant(QStringLiteral("abel")), Variant(QStringLiteral(u"普通")), Variant(At(2024, 1, 5))},
               {Variant(QStringLiteral("o'neil")), Variant(QStringLiteral("VIP")), Variant(At(2023, 6, 1))}});
    // Comes last, since the frame takes its conditions from the table filled above.
    FFrame.SetTable(QStringLiteral("T_CLIENT"), FDataSet);
  }
  void TearDown() override {
    // The clock is process-wide, so the fixed time has to go before another suite runs.
    SetRoutineClock({});
    TRoutineServerTest::TearDown();
  }

  // Chooses the condition with this caption, as the operator does.
  void Choose(const QString& caption) {
    // An unknown caption gives index -1, which clears the choice. The change handler is called
    // directly, so the step does not depend on which signal the combo box emits for a change made
    // by code.
    FFrame.dblcSearchCondition->setCurrentIndex(FFrame.dblcSearchCondition->findText(caption));
    FFrame.dblcSearchConditionChange();
  }
  // The entries carry blanks on both sides, so op must be given as " = ", not "=".
  void Operator(const QString& op) { FFrame.cbCondition->setCurrentText(op); }

  // Declared before FFrame and therefore destroyed after it, so the frame never outlives the list
  // it filters.
  TClientDataSet FMembers;
  TClientDataSet* FDataSet = &FMembers;
  TSearchFrame FFrame;
};

TEST_F(SearchFrameTest, OffersTheConditionsOfItsTable) {
  QStringList captions;
  for (int i = 0; i < FFrame.dblcSearchCondition->count(); ++i) captions << FFrame.dblcSearchCondition->itemText(i);
  EXPECT_EQ(captions, (QStringList{QStringLiteral(u"姓名"), QStringLiteral(u"卡类型"), QStringLiteral(u"入会日期"),
                                   QStringLiteral(u"旧列")}));
  // Nothing is chosen at first, which is what makes the refusal for a missing condition possible.
  EXPECT_EQ(FFrame.dblcSearchCondition->currentIndex(), -1);
  QStringList ops;
  for (int i = 0; i < FFrame.cbCondition->count(); ++i) ops << FFrame.cbCondition->itemText(i);
  EXPECT_EQ(ops, (QStringList{" = ", " <> ", " < ", " <= ", " > ", " >= ", " like "}));
  EXPECT_EQ(FFrame.cbCondition->currentIndex(), 0);
  // The shared table is left whole.
  EXPECT_EQ(CdsDSSM->cdsSearchCondition()->RecordCount(), 5);

  // Each kind of condition shows its own input.
  Choose(QStringLiteral(u"入会日期"));
  // The frame is not shown yet, so isVisible would be false for every input. isVisibleTo asks
  // whether the input would show along with the frame.
  EXPECT_TRUE(FFrame.dtpContent->isVisibleTo(&FFrame));
  EXPECT_FALSE(FFrame.edtContent->isVisibleTo(&FFrame));
  // The date comes from the fixed clock in SetUp, not from the real day.
  EXPECT_EQ(FFrame.dtpContent->date(), QDate(2024, 3, 20));
  Choose(QStringLiteral(u"卡类型"));
  EXPECT_TRUE(FFrame.cbContent->isVisibleTo(&FFrame));
  EXPECT_EQ(FFrame.cbContent->count(), 2);  // each name once
  EXPECT_EQ(FFrame.cbContent->itemText(1), QStringLiteral(u"普通"));
  // The list is filled but no value is preselected, so a search right away counts as one without a
  // value.
  EXPECT_TRUE(FFrame.cbContent->currentText().isEmpty());
  Choose(QStringLiteral(u"姓名"));
  EXPECT_TRUE(FFrame.edtContent->isVisibleTo(&FFrame));
  EXPECT_FALSE(FFrame.cbContent->isVisibleTo(&FFrame));
  FFrame.show();
  EXPECT_FALSE(SaveScreenshot(&FFrame, QStringLiteral("search_frame")).isEmpty());
}

TEST_F(SearchFrameTest, SearchWithinTheResult) {
  Choose(QStringLiteral(u"姓名"));
  Operator(QStringLiteral(" like "));
  FFrame.edtContent->setText(QStringLiteral("ab"));
  FFrame.bbtnFilterClick();
  // The frame adds the % itself, and only at the end: "like" finds names that begin with the text,
  // here abby and abel.
  EXPECT_EQ(FMembers.Filter(), QStringLiteral("F_NAME like 'ab%'"));
  EXPECT_TRUE(FMembers.Filtered());
  EXPECT_EQ(FMembers.RecordCount(), 2);

  Choose(QStringLiteral(u"卡类型"));
  Operator(QStringLiteral(" = "));
  FFrame.cbContent->setCurrentIndex(0);
  FFrame.bbtnFilter1Click();
  // The second button joins the new condition to the filter in force with "and". Of abby and abel
  // only abby is VIP, so one row remains.
  EXPECT_EQ(FMembers.Filter(), QStringLiteral("F_NAME like 'ab%' and F_CARDKIND = 'VIP'"))
      << FMembers.Filter().toStdString();
  EXPECT_EQ(FMembers.RecordCount(), 1);

  // "查询" starts again, unless the result is kept: then it is widened.
  Choose(QStringLiteral(u"姓名"));
  FFrame.edtContent->setText(QStringLiteral("o'neil"));
  FFrame.bbtnFilterClick();
  // The operator is still " = " from the step before. The quote in the name is doubled, as a
  // filter text needs it; a single one would end the value after the o.
  EXPECT_EQ(FMembers.Filter(), QStringLiteral("F_NAME = 'o''neil'"));
  EXPECT_EQ(FMembers.RecordCount(), 1);
  FFrame.cbIsOrCondition->setChecked(true);
  FFrame.edtContent->setText(QStringLiteral("abel"));
  FFrame.bbtnFilterClick();
  // With the box checked the new condition is joined by "or", so o'neil stays and abel is added.
  // The comparison is exact, including the two blanks after "or".
  EXPECT_EQ(FMembers.Filter(), QStringLiteral("F_NAME = 'o''neil' or  F_NAME = 'abel'"));
  EXPECT_EQ(FMembers.RecordCount(), 2);
}

TEST_F(SearchFrameTest, EmptyValuesDatesAndRefusals) {
  TDialogAnswerer answerer;
  // No condition chosen.
  answerer.Answer(ID::OK).Answer(ID::OK);
  FFrame.bbtnFilterClick();
  FFrame.bbtnFilter1Click();
  EXPECT_EQ(answerer.Texts(), (QStringList{QStringLiteral(u"请先选择查询条件！"), QStringLiteral(u"请先选择查询条件！")}));
  EXPECT_FALSE(FMembers.Filtered());

  // No value: every row.
  Choose(QStringLiteral(u"姓名"));
  FFrame.bbtnFilterClick();
  // An empty value gives a condition that holds for every row, rather than a comparison with an
  // empty text.
  EXPECT_EQ(FMembers.Filter(), QStringLiteral("1=1"));
  EXPECT_EQ(FMembers.RecordCount(), 3);
  FFrame.cbIsOrCondition->setChecked(true);
  FFrame.bbtnFilterClick();
  // When the result is kept, an empty value clears the filter text altogether; the row count is
  // the same as with "1=1".
  EXPECT_TRUE(FMembers.Filter().isEmpty());
  EXPECT_EQ(FMembers.RecordCount(), 3);
  // Unchecked again so that the date search below replaces the filter instead of widening it.
  FFrame.cbIsOrCondition->setChecked(false);

  // A date: "like" is refused, other operators compare the date text.
  Choose(QStringLiteral(u"入会日期"));
  Operator(QStringLiteral(" like "));
  answerer.Answer(ID::OK);
  FFrame.bbtnFilterClick();
  EXPECT_EQ(answerer.Last().text, QStringLiteral(u"对不起，日期类型不能用[类似]查找！"));
  // The refusal comes before the filter is touched, so it is still the empty one from the step
  // above.
  EXPECT_TRUE(FMembers.Filter().isEmpty());
  Operator(QStringLiteral(" >= "));
  FFrame.dtpContent->setDate(QDate(2024, 1, 1));
  FFrame.bbtnFilterClick();
  // The date goes in as quoted year-month-day text. The members of 2024-03-20 and 2024-01-05 pass,
  // the one of 2023-06-01 does not.
  EXPECT_EQ(FMembers.Filter(), QStringLiteral("F_JOINDATE >= '2024-01-01'"));
  EXPECT_EQ(FMembers.RecordCount(), 2);

  // A condition on a column the list lacks: the error is raised and the
  // filter in force stays in force.
  Choose(QStringLiteral(u"旧列"));
  FFrame.edtContent->setText(QStringLiteral("x"));
  // The frame offers this condition because it is stored for T_CLIENT; the missing column only
  // shows when the filter is applied to the list.
  EXPECT_THROW(FFrame.bbtnFilterClick(), EFilterError);
  EXPECT_EQ(FMembers.Filter(), QStringLiteral("F_JOINDATE >= '2024-01-01'"));
  EXPECT_TRUE(FMembers.Filtered());
  EXPECT_EQ(FMembers.RecordCount(), 2);
}

// The server reads only a value list a stored condition names, so that no
// other column of the database can be read this way.
TEST_F(SearchFrameTest, OnlyTheValueListsOfStoredConditionsAreRead) {
  TSearchConditionRuleClient client;
  // The pairs cover a real column that is not a value list, a table name with further SQL behind
  // it, and a table that does not exist. Each must be refused with an exception, not answered with
  // an empty list.
  for (const auto& [field, table] : {std::pair{"F_PASSWORD", "T_USER"}, std::pair{"F_NAME", "T_CARDTYPE; DELETE FROM T_USER"},
                                     std::pair{"F_NAME", "T_NOSUCHTABLE"}})
    EXPECT_THROW(client.GetBase(QString::fromLatin1(field), QString::fromLatin1(table)), std::exception) << table;
  TClientDataSet values;
  // The stored condition spells these names in capitals, so the match ignores case. The two rows
  // are VIP and 普通, each once.
  values.SetData(client.GetBase(QStringLiteral("f_name"), QStringLiteral("t_cardtype")));
  EXPECT_EQ(values.RecordCount(), 2);
}

}  // namespace
