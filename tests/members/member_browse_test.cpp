// The member browser: the read the rights choose, pages and totals from the
// background load, a page step during a load ignored, the masked and scaled
// texts, and the window with a member list (screenshot); the reads and
// commands on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>
#include <utility>

#include "cards/card_change.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/search_frame.h"
#include "foundation/system_parameter.h"
#include "members/client_browse.h"
#include "members/forms/change_primary_key_form.h"
#include "members/forms/client_browse_form.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/member_form_parts.h"
#include "platform/field.h"
#include "proxies/members/search_condition_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "reportengine/report.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

// The test bodies that need both databases are protected methods here, so that the SQLite fixture
// and the PostgreSQL one built on it run the same steps; each has two short TEST_F wrappers. A
// body written straight into TEST_F runs on SQLite alone.
class MemberBrowseTest : public MembersOf001Test {
 protected:
  void SetUp() override {
    MembersOf001Test::SetUp();
    // Copied after the base SetUp, so the copy holds whatever that set. The tests change the page
    // size, the balance percentage and the hand-tag mode in the global.
    FShop = ShopParameter;
  }
  void TearDown() override {
    // Put back before the base TearDown, the reverse of the order in SetUp.
    ShopParameter = FShop;
    MembersOf001Test::TearDown();
  }
  TShopWorkerQueueParameter FShop;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void PagesTotalsAStepDuringALoadAndTheShownTexts();
  void SearchOnAPageFindsAMemberOfAnotherPage();
  void AFoundListShowsTheLargestBalanceFirst();
  void TheClickedRowIsTheMemberTheCommandsTake();
  void AStateCommandKeepsTheFoundList();
  void CardReturnWithCashBackOpensTheRechargeOnTheMember();
  void ARenumberedCardShowsItsNewNumberInTheList();
  void ShopBoxFooterAndGridCommands();
};
using MemberBrowseTestOnPostgres = MemberServerOnPostgres<MemberBrowseTest>;

TEST_F(MemberBrowseTest, TheRightsChooseTheRead) {
  // Builds a rights string of 400 characters, '0' for refused and '6' for granted. Right n sits at
  // index n - 1, so right 167 is written to r[166].
  const auto rights = [](std::initializer_list<int> granted) {
    QString r(400, u'0');
    for (int n : granted) r[n - 1] = u'6';
    return r;
  };
  // One row for each outcome. Right 6 alone reads by number, name or phone even with no search
  // text; no right at all gives an empty method name. Right 167 with a text searches the other
  // shops too, and without one lists by shop. Pages are read only when right 108 is there as well,
  // the text is empty and "show all" is off.
  struct Case {
    std::initializer_list<int> granted;
    const char* search;
    bool all;
    const char* method;
  } cases[] = {{{6}, "", false, "GetVByIDNamePhoneMoveTel"},
               {{}, "", false, ""},
               {{167}, "张", false, "GetVByIDNamePhoneMoveTelOtherShop"},
               {{167}, "", false, "GetVByShopID"},
               {{167, 108}, "", true, "GetVByShopID"},
               {{167, 108}, "", false, "GetVPageByShopID"}};
  for (const Case& c : cases) {
    MemberBrowse::TRequest r;
    r.Rights = rights(c.granted);
    r.SearchValue = Q(c.search);
    r.IsShowAllClient = c.all;
    // The method name is streamed so that a failing row of the table can be told from the others.
    EXPECT_EQ(MemberBrowse::ListMethod(r), Q(c.method)) << c.method;
  }
  // 101 members at 50 a page need 3 pages. With the last argument true the 1 is left out, and the
  // remaining 100 fill exactly 2.
  EXPECT_EQ(MemberBrowse::Pages(101, 1, 50, true), 2);
  EXPECT_EQ(MemberBrowse::Pages(101, 1, 50, false), 3);
  // A page size of zero or below falls back to 50, so a shop without a setting still gets usable
  // pages.
  EXPECT_EQ(MemberBrowse::TopCount(0), 50);
  EXPECT_EQ(MemberBrowse::TopCount(-3), 50);
}

void MemberBrowseTest::PagesTotalsAStepDuringALoadAndTheShownTexts() {
  // MT001 to MT007 hold 100 to 700, and only MT002 is stopped. The numbers are padded to three
  // digits so that their order as text is also their order as numbers.
  for (int i = 1; i <= 7; ++i)
    AddMember(Q("MT%1").arg(i, 3, 10, QChar(u'0')), Q("会员%1").arg(i), i == 2 ? Q("停用") : Q("正常"),
              QString::number(i * 100));
  Sql(Q("UPDATE T_CLIENT SET F_INTEGRAL = 10 WHERE F_ID LIKE 'MT%'"));
  // Three a page makes 7 members fill 3 pages, the last with a single row. It has to be set before
  // the form loads.
  ShopParameter.PageTypeTopCount = 3;
  // Has no effect on the totals checked first; it shows only once right 108 is taken away further
  // down.
  ShopParameter.BusinessPercentage = 50;
  TClientBrowseForm form;
  form.resize(1000, 600);
  form.show();
  form.LoadMembers(QString());
  // LoadMembers returns while the read still runs in the background. The wait keeps the event loop
  // going, which the form needs to take the result, and gives up after 10 seconds.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  EXPECT_EQ(form.View().RecordCount(), 3);
  EXPECT_EQ(form.MaxPage(), 3);
  EXPECT_EQ(form.lblTotalPage->text(), Q("共 3 页"));
  EXPECT_EQ(form.lblAllCount->text(), Q("7"));
  // 100 + 200 + ... + 700 = 2800, over all pages and not just the 3 rows shown. The stopped sum is
  // MT002's 200, and the points are 7 × 10 = 70, of which 10 are stopped. The texts are compared
  // as numbers, so their decimals do not matter.
  EXPECT_EQ(form.lblAllMoney->text().toDouble(), 2800);
  EXPECT_EQ(form.lblStopMoney->text().toDouble(), 200);
  EXPECT_EQ(form.lblAllIntegral->text().toDouble(), 70);
  EXPECT_EQ(form.lblStopIntegral->text().toDouble(), 10);
  // Lets the window paint the loaded rows before the picture is taken.
  QTest::qWait(50);
  EXPECT_FALSE(SaveScreenshot(&form, Q("client_browse")).isEmpty());

  form.NextPage();
  // Must hold at once after the step, or the second NextPage would not fall inside a load and the
  // check below would prove nothing.
  ASSERT_TRUE(form.Loading());
  // A second step while page 2 loads changes nothing.
  form.NextPage();
  // The page box would read 3 if the second step had counted.
  EXPECT_EQ(form.edtPage->text(), Q("2"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  form.View().First();
  // Page 1 holds MT001 to MT003, so page 2 begins with MT004.
  EXPECT_EQ(form.View().FieldByName(Q("F_ID"))->AsString(), Q("MT004"));

  // Without rights 91 and 108: masked mobile, scaled balance.
  UserPopedom[90] = u'0';
  UserPopedom[107] = u'0';
  form.LoadMembers(QString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  // All 7 come although the page size is still 3: without right 108 the list is not read in pages.
  ASSERT_EQ(form.View().RecordCount(), 7);
  form.View().First();
  EXPECT_EQ(form.View().FieldByName(Q("F_MOVETEL"))->DisplayText(), Q("*********"));
  // MT001's balance of 100 at 50 percent. Mask and scaling are checked on DisplayText, the text
  // the grid and the report take.
  EXPECT_EQ(form.View().FieldByName(Q("F_CANCOSTMONEY"))->DisplayText(), Q("50"));
  EXPECT_EQ(form.View().FieldByName(Q("F_REBATE"))->DisplayText().right(1), Q("%"));

  // The shipped list print reads the shown texts: no mobile, the scaled balance.
  TReport report;
  report.LoadFromFile(TestReportDir() + Q("/Client.frf"));
  // The report finds its data by this name, so the name has to match the one used in the shipped
  // layout.
  report.BindDataSet(Q("cdsVClient"), &form.View());
  const QStringList texts = report.Prepare().PageTexts(0);
  EXPECT_TRUE(texts.contains(Q("会员1")));
  EXPECT_TRUE(texts.contains(Q("*********")));
  // The page texts are joined because contains on a string list matches whole entries only, and a
  // mobile number printed inside a longer text would slip past.
  EXPECT_FALSE(texts.join(u' ').contains(Q("1390000")));
  EXPECT_TRUE(texts.contains(Q("50")));
  const QString pdf = TestBuildPath(Q("tests/members/client_list.pdf"));
  // A PDF left from an earlier run would pass the size check even if this export wrote nothing.
  QFile::remove(pdf);
  report.ExportPdf(pdf);
  EXPECT_GT(QFileInfo(pdf).size(), 0);
}
TEST_F(MemberBrowseTest, PagesTotalsAStepDuringALoadAndTheShownTexts) { PagesTotalsAStepDuringALoadAndTheShownTexts(); }
TEST_F(MemberBrowseTestOnPostgres, PagesTotalsAStepDuringALoadAndTheShownTexts) { PagesTotalsAStepDuringALoadAndTheShownTexts(); }

// 查询 on a page finds the members of the other pages: the list then holds
// every member under the frame's filter.
void MemberBrowseTest::SearchOnAPageFindsAMemberOfAnotherPage() {
  // With 3 a page MS006 falls on page 2, so it is absent from the page the form opens with.
  for (int i = 1; i <= 7; ++i) AddMember(Q("MS%1").arg(i, 3, 10, QChar(u'0')), Q("查找%1").arg(i), Q("正常"), Q("100"));
  ShopParameter.PageTypeTopCount = 3;
  // The search frame offers its conditions from this data set; without it findData below has no
  // F_ID entry to find.
  FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  TClientBrowseForm form;
  form.resize(1000, 600);
  form.show();
  form.SetFindValue(QString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  ASSERT_EQ(form.View().RecordCount(), 3);
  // Proves that the member is not on the loaded page, so a filter over the rows at hand could not
  // find it.
  ASSERT_FALSE(form.View().Locate(Q("F_ID"), Variant(Q("MS006"))));
  TSearchFrame& search = *form.SearchFrame1;
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findData(Q("F_ID")));
  // Setting the index from code emits no activated signal, so the handler is called directly to
  // make the frame take the new condition.
  search.dblcSearchConditionChange();
  search.edtContent->setText(Q("MS006"));
  search.bbtnFilter->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  // The search switches the form from pages to the whole list by itself; the test never ticks this
  // box.
  EXPECT_TRUE(form.chkShowAllClient->isChecked());
  ASSERT_EQ(form.View().RecordCount(), 1);
  EXPECT_EQ(form.View().FieldByName(Q("F_ID"))->AsString(), Q("MS006"));
  // Enter moves on from the search text and from the list.
  EXPECT_TRUE(EnterMovesOnFrom(search.edtContent));
  EXPECT_TRUE(EnterMovesOnFrom(form.grdMember));
}
TEST_F(MemberBrowseTest, SearchOnAPageFindsAMemberOfAnotherPage) { SearchOnAPageFindsAMemberOfAnotherPage(); }
TEST_F(MemberBrowseTestOnPostgres, SearchOnAPageFindsAMemberOfAnotherPage) { SearchOnAPageFindsAMemberOfAnotherPage(); }

// A find lists its members by balance, largest first, under the sort mark of
// the balance column, and a later load keeps that order; the plain list of
// the shops stays in card number order.
void MemberBrowseTest::AFoundListShowsTheLargestBalanceFirst() {
  // MT002 and MT004 share the balance 300 on purpose, to pin the order among equals.
  for (const auto& [id, money] : {std::pair{"MT001", "100"}, {"MT002", "300"}, {"MT003", "200"}, {"MT004", "300"}})
    AddMember(Q(id), Q("会员") + Q(id), Q("正常"), Q(money));
  TClientBrowseForm form;
  form.resize(1000, 600);
  form.show();
  // Reads the card numbers through the grid's model, so the order is the one shown on screen. The
  // column is found by its caption, and rows of members other than the test's are dropped.
  const auto ids = [&form] {
    QStringList list;
    const int column = form.grdMember->model()->columnCount();
    for (int row = 0; row < form.grdMember->model()->rowCount(); ++row)
      for (int c = 0; c < column; ++c)
        if (form.grdMember->model()->headerData(c, Qt::Horizontal).toString() == Q("卡号"))
          list << form.grdMember->model()->index(row, c).data().toString();
    return list.filter(Q("MT"));
  };
  // Ticking the box starts the load itself; no refresh is needed.
  form.chkShowAllClient->setChecked(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  EXPECT_EQ(ids(), (QStringList{Q("MT001"), Q("MT002"), Q("MT003"), Q("MT004")}));
  form.SetFindValue(Q("1390000MT"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  // 300, 300, 200, 100: the two equal balances keep card number order, MT002 before MT004.
  EXPECT_EQ(ids(), (QStringList{Q("MT002"), Q("MT004"), Q("MT003"), Q("MT001")}));
  QHeaderView* header = form.grdMember->horizontalHeader();
  EXPECT_TRUE(header->isSortIndicatorShown());
  // The marked section is looked up by its caption, so the check does not depend on where the
  // balance column stands.
  EXPECT_EQ(form.grdMember->model()->headerData(header->sortIndicatorSection(), Qt::Horizontal).toString(), Q("余额"));
  EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
  // A plain refresh repeats the find, and the order must not fall back to card numbers.
  form.bbtnRefresh->click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  EXPECT_EQ(ids(), (QStringList{Q("MT002"), Q("MT004"), Q("MT003"), Q("MT001")}));
}
TEST_F(MemberBrowseTest, AFoundListShowsTheLargestBalanceFirst) { AFoundListShowsTheLargestBalanceFirst(); }
TEST_F(MemberBrowseTestOnPostgres, AFoundListShowsTheLargestBalanceFirst) { AFoundListShowsTheLargestBalanceFirst(); }

// The row the operator clicks is the member the commands take: 停卡 from the
// list's menu stops the clicked member and leaves the first one alone.
void MemberBrowseTest::TheClickedRowIsTheMemberTheCommandsTake() {
  for (const char* id : {"MT001", "MT002", "MT003"}) AddMember(Q(id), Q("会员") + Q(id));
  TClientBrowseForm form;
  form.resize(1000, 600);
  form.show();
  form.chkShowAllClient->setChecked(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  QAbstractItemModel* model = form.grdMember->model();
  const int idColumn = 0;
  // The column number is fixed here, so the caption is checked first; a moved column fails at this
  // line and not in a puzzling way later.
  ASSERT_EQ(model->headerData(idColumn, Qt::Horizontal).toString(), Q("卡号"));
  int row = -1;
  for (int r = 0; r < model->rowCount(); ++r)
    if (model->index(r, idColumn).data().toString() == Q("MT003")) row = r;
  // Rules out both "not found" (-1) and the first row. On row 0 the click would prove nothing, as
  // the data set already stands there.
  ASSERT_GT(row, 0);
  // Puts the data set on another member, so that only the click can bring it to MT003.
  form.View().First();
  const QModelIndex cell = model->index(row, 1);
  // Item views take mouse events on their viewport, and visualRect gives coordinates of that same
  // viewport.
  QTest::mouseClick(form.grdMember->viewport(), Qt::LeftButton, {}, form.grdMember->visualRect(cell).center());
  EXPECT_EQ(form.View().FieldByName(Q("F_ID"))->AsString(), Q("MT003"));

  QAction* stop = nullptr;
  for (QAction* a : form.pmClient->actions())
    if (a->text() == Q("停卡")) stop = a;
  ASSERT_NE(stop, nullptr);
  TDialogAnswerer answers;
  // Answers are used in the order given: yes to the question, then OK to the message that reports
  // the result.
  answers.Answer(ID::YES).Answer(ID::OK);
  stop->trigger();
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'MT003'")), Q("停用"));
  // Both other members must still be normal; the first row is the one that would be stopped if the
  // command ignored the click.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID IN ('MT001', 'MT002') AND F_STATE = '正常'")), Q("2"));
}
TEST_F(MemberBrowseTest, TheClickedRowIsTheMemberTheCommandsTake) { TheClickedRowIsTheMemberTheCommandsTake(); }
TEST_F(MemberBrowseTestOnPostgres, TheClickedRowIsTheMemberTheCommandsTake) { TheClickedRowIsTheMemberTheCommandsTake(); }

// 停卡 and 注销卡 change the member's row alone: the found list stays as
// found, the cancelled card under its prefixed number, the stopped ones
// marked grey.
void MemberBrowseTest::AStateCommandKeepsTheFoundList() {
  for (const char* id : {"MT001", "MT002", "MT003"}) AddMember(Q(id), Q("会员") + Q(id));
  TClientBrowseForm form;
  form.resize(1000, 600);
  form.show();
  form.SetFindValue(Q("1390000MT"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  ASSERT_EQ(form.View().RecordCount(), 3);
  // Moves the data set to the member and triggers the menu command by its text. The ASSERT inside
  // leaves only this lambda, not the whole test.
  const auto run = [&form](const char* aID, const char* aCommand) {
    ASSERT_TRUE(form.View().Locate(Q("F_ID"), Variant(Q(aID))));
    for (QAction* a : form.pmClient->actions())
      if (a->text() == Q(aCommand)) a->trigger();
  };
  {
    TDialogAnswerer answers;
    answers.Answer(ID::YES).Answer(ID::OK);
    run("MT003", "停卡");
    // Entry 0 is the question, entry 1 the result. value() gives an empty string when there is no
    // second dialog, so the test fails without a crash.
    EXPECT_EQ(answers.Texts().value(1), Q("停卡操作成功！"));
  }
  {
    TDialogAnswerer answers;
    // The input answer is the prefix for the cancelled number: "L" turns MT002 into LMT002. The
    // prompt adds no entry to Texts, so the success message is still at index 1.
    answers.Answer(ID::YES).AnswerInput(Q("L")).Answer(ID::OK);
    run("MT002", "注销卡");
    EXPECT_EQ(answers.Texts().value(1), Q("卡注销操作成功！"));
  }
  // The commands must not start a new load, as they change the one row in place. The short wait
  // after this gives a delayed reload the chance to show itself in the checks below.
  EXPECT_FALSE(form.Loading());
  QTest::qWait(100);
  ASSERT_EQ(form.View().RecordCount(), 3);
  EXPECT_EQ(form.View().Lookup(Q("F_ID"), Variant(Q("MT003")), Q("F_STATE")).toString(), Q("停用"));
  // The cancelled member is found under its new number in the list already held, and the next
  // check finds the same in the table.
  EXPECT_EQ(form.View().Lookup(Q("F_ID"), Variant(Q("LMT002")), Q("F_STATE")).toString(), Q("停用"));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'LMT002'")), Q("停用"));
  // The stopped member's card number is drawn on grey, a normal one's not.
  QAbstractItemModel* model = form.grdMember->model();
  // Takes the colour from a picture of the grid, two pixels inside the cell's corner, where the
  // background shows and not the text. A number that is not in the list gives an invalid colour.
  const auto cellColour = [&](const char* aID) {
    for (int r = 0; r < model->rowCount(); ++r)
      if (model->index(r, 0).data().toString() == Q(aID)) {
        const QRect rect = form.grdMember->visualRect(model->index(r, 0));
        return form.grdMember->viewport()->grab().toImage().pixelColor(rect.topLeft() + QPoint(2, 2));
      }
    return QColor();
  };
  EXPECT_EQ(cellColour("MT003"), QColor(Qt::gray));
  EXPECT_NE(cellColour("MT001"), QColor(Qt::gray));
}
TEST_F(MemberBrowseTest, AStateCommandKeepsTheFoundList) { AStateCommandKeepsTheFoundList(); }
TEST_F(MemberBrowseTestOnPostgres, AStateCommandKeepsTheFoundList) { AStateCommandKeepsTheFoundList(); }

// 退卡返现 opens the recharge window's card-return mode on the member taken;
// in the hand-tag member mode a member with a card type, or one whose
// consumption card still holds a hand tag, is refused first.
void MemberBrowseTest::CardReturnWithCashBackOpensTheRechargeOnTheMember() {
  AddMember(Q("MT001"), Q("会员一"));
  // Binds hand tag MT9 to the member's card from the start. The first cash-back still opens,
  // because the tag counts only in the hand-tag mode.
  Sql(Q("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_BindExpenseCardID) VALUES ('MT-H1', 'MT9', '001', 'MT001')"));
  QStringList opened;
  // Stands in for the recharge window and just notes the member it is asked to open for.
  ModuleRegistry().Refill<TMemberRechargeWindow>().ShowCashBack = [&](QWidget*, const QString& aClientID) {
    opened << aClientID;
  };
  TClientBrowseForm form;
  form.show();
  form.chkShowAllClient->setChecked(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  ASSERT_TRUE(form.View().Locate(Q("F_ID"), Variant(Q("MT001"))));
  QAction* cashBack = nullptr;
  for (QAction* a : form.pmClient->actions())
    if (a->text() == Q("退卡返现")) cashBack = a;
  ASSERT_NE(cashBack, nullptr);
  EXPECT_TRUE(cashBack->isVisible());
  cashBack->trigger();
  EXPECT_EQ(opened, QStringList{Q("MT001")});
  TDialogAnswerer answers;
  // Changed while the form is open: the command reads the mode when it is triggered, not when the
  // form is made.
  ShopParameter.IsUseRURMode = true;
  answers.Answer(ID::OK);
  cashBack->trigger();
  // The message names the tag by F_SHOWID, the MT9 an operator can read, and not by its key MT-H1.
  EXPECT_EQ(answers.Texts(), QStringList{Q("未解绑[MT9]手牌,不允许退款,请先解绑手牌!")});
  Sql(Q("UPDATE T_CLIENT SET F_CARDTYPEID = 'D1' WHERE F_ID = 'MT001'"));
  // The open list does not reread the table, so the card type is written to the row in the view as
  // well.
  form.View().Edit();
  form.View().FieldByName(Q("F_CARDTYPEID"))->SetAsString(Q("D1"));
  form.View().Post();
  answers.Answer(ID::OK);
  cashBack->trigger();
  // The tag is still bound, yet the card type is what is reported, so that check comes first.
  // Index 1 is used because the texts of the earlier refusal are still in the list.
  EXPECT_EQ(answers.Texts().value(1), Q("储值会员不允许退款!"));
  // Still the one opening from before the mode was switched on; both refusals stopped ahead of the
  // window.
  EXPECT_EQ(opened.size(), 1);
  Sql(Q("DELETE FROM T_HANDBRAND WHERE F_ID = 'MT-H1'"));
  // The lambda holds references to locals of this test, so it must not stay registered after the
  // test ends.
  ModuleRegistry().Empty<TMemberRechargeWindow>();
  // 换卡 opens the card change window on the member taken.
  QStringList changes;
  ModuleRegistry().Refill<TCardChangeWindow>().Show = [&](const TCardChangeWindow::TOpen& aOpen, QWidget*) {
    // Caption and old card number go into one string, so one comparison covers both.
    changes << aOpen.Caption + u':' + aOpen.OldCardID;
  };
  for (QAction* a : form.pmClient->actions())
    if (a->text() == Q("换卡")) a->trigger();
  EXPECT_EQ(changes, QStringList{Q("换卡:MT001")});
  ModuleRegistry().Empty<TCardChangeWindow>();
  // Without right 252 the command is not offered.
  UserPopedom = QString(400, u'6');
  UserPopedom[251] = u'0';
  // A new form, never shown: an action's visible flag does not depend on its window being on
  // screen.
  TClientBrowseForm without;
  for (QAction* a : without.pmClient->actions())
    if (a->text() == Q("退卡返现")) EXPECT_FALSE(a->isVisible());
}
TEST_F(MemberBrowseTest, CardReturnWithCashBackOpensTheRechargeOnTheMember) { CardReturnWithCashBackOpensTheRechargeOnTheMember(); }
TEST_F(MemberBrowseTestOnPostgres, CardReturnWithCashBackOpensTheRechargeOnTheMember) { CardReturnWithCashBackOpensTheRechargeOnTheMember(); }

// A search of the frame without matches fits the columns to their captions
// alone; the next search that finds members fits them to those members.
TEST_F(MemberBrowseTest, ColumnsFitTheMembersAfterASearchWithoutMatches) {
  // A long name and a long balance, so that columns fitted to their captions alone would be too
  // narrow for them.
  AddMember(Q("MT001"), Q("宽列会员一号"), Q("正常"), Q("123456.78"));
  FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  TClientBrowseForm form;
  form.resize(1000, 600);
  form.show();
  form.SetFindValue(QString());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
  TSearchFrame& search = *form.SearchFrame1;
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findData(Q("F_ID")));
  search.dblcSearchConditionChange();
  // The order matters: MTX finds nothing and shrinks the columns, and MT001 must then widen them
  // again.
  for (const char* id : {"MTX", "MT001"}) {
    search.edtContent->setText(Q(id));
    search.bbtnFilter->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000)) << id;
  }
  ASSERT_EQ(form.View().RecordCount(), 1);
  QAbstractItemModel* model = form.grdMember->model();
  const QFontMetrics metrics = form.grdMember->fontMetrics();
  for (int column = 0; column < model->columnCount(); ++column) {
    // A hidden column reports width 0 and would fail the comparison.
    if (form.grdMember->isColumnHidden(column)) continue;
    const QString cell = model->index(0, column).data().toString();
    // Each shown column must be at least as wide as its text in the grid's own font; any margin
    // comes on top.
    EXPECT_GE(form.grdMember->columnWidth(column), metrics.horizontalAdvance(cell)) << cell.toStdString();
  }
}

// The rebate columns of the item types the shop shows, captioned with the
// types' names, and 指纹; the columns chosen under 设置 stay for the next
// opening, through the grid's saved layout.
TEST_F(MemberBrowseTest, TheRebateColumnsAndTheColumnsChosenForTheNextOpening) {
  AddMember(Q("MT001"), Q("折扣会员"), Q("正常"), Q("100"));
  // The changes go into a copy that replaces the parameter as a whole; the untouched one is kept
  // for the end of the test.
  TSystemParameter s = SystemParameter;
  s.GTGoods1 = Q("酒水");
  s.GTServe1 = Q("足疗");
  s.GTServe2 = Q("按摩");
  s.GTServe3 = Q("桑拿");
  // Shown and hidden types alternate, so a flag applied to the neighbouring type's column would be
  // noticed.
  s.ShowGTGoods1 = false;
  s.ShowGTServe1 = true;
  s.ShowGTServe2 = false;
  s.ShowGTServe3 = true;
  const TSystemParameter kept = SystemParameter;
  ReplaceSystemParameter(std::move(s));
  const QString layout = WexoAppFile(Q("GridIni/ClientBrowseForm.ini"));
  // A layout saved by an earlier run could hide columns this test expects to see.
  QFile::remove(layout);
  // A shared_ptr calls its deleter even for a null pointer, so this runs on every way out, a
  // failed ASSERT included. It is declared before the forms and so runs after they are gone, which
  // also removes a layout written while a form closes.
  const std::shared_ptr<void> restore(nullptr, [&](void*) {
    ReplaceSystemParameter(TSystemParameter(kept));
    QFile::remove(layout);
  });
  // Gives the column with this caption, or -1 if there is none.
  const auto column = [](TClientBrowseForm& f, const QString& caption) {
    QAbstractItemModel* m = f.grdMember->model();
    for (int c = 0; c < m->columnCount(); ++c)
      if (m->headerData(c, Qt::Horizontal).toString() == caption) return c;
    return -1;
  };
  const auto load = [](TClientBrowseForm& f) {
    f.bbtnRefresh->click();
    return QTest::qWaitFor([&] { return !f.Loading(); }, 10000);
  };
  // Declared outside the block because the second form is checked for the same column after the
  // first one is gone.
  int mobile = -1;
  {
    TClientBrowseForm form;
    form.show();
    ASSERT_TRUE(load(form));
    for (const auto& [caption, shown] : {std::pair{"酒水折扣", false}, {"足疗折扣", true}, {"按摩折扣", false},
                                         {"桑拿折扣", true}, {"指纹", true}}) {
      const int c = column(form, Q(caption));
      // The column of a type that is not shown still exists in the model; it is only hidden.
      ASSERT_GE(c, 0) << caption;
      EXPECT_EQ(!form.grdMember->isColumnHidden(c), shown) << caption;
    }
    EXPECT_EQ(form.grdMember->model()->index(0, column(form, Q("指纹"))).data().toString(), QString());
    mobile = column(form, Q("手机"));
    ASSERT_GE(mobile, 0);
    // On a 1024 × 768 screen the list of every column leaves "确定" in view.
    form.resize(1024, 740);
    form.findChild<QAction*>(Q("miSetup"))->trigger();
    // The panel has to be laid out before the button's place on the form can be measured.
    QApplication::processEvents();
    const QPushButton* ok = form.pnlSetup->findChild<QPushButton*>(Q("btnSetupOk"));
    ASSERT_TRUE(ok);
    // Takes the button's lower edge in the form's coordinates: at most 740 means the whole button
    // lies within the form's height.
    EXPECT_LE(ok->mapTo(&form, QPoint(0, ok->height())).y(), 740);
    // The check boxes stand in the order of the model's columns, so the column number is also the
    // index here.
    form.pnlSetup->Checks[size_t(mobile)]->setChecked(false);
    form.pnlSetup->Apply();
  }
  TClientBrowseForm form;
  form.show();
  ASSERT_TRUE(load(form));
  // This is a new form, so the hidden column can only come from the layout that Apply led to being
  // saved.
  EXPECT_TRUE(form.grdMember->isColumnHidden(mobile));
  EXPECT_FALSE(form.grdMember->isColumnHidden(column(form, Q("卡号"))));
  EXPECT_FALSE(form.grdMember->isColumnHidden(column(form, Q("足疗折扣"))));
  // Loading again must not bring back the column that was switched off.
  ASSERT_TRUE(load(form));
  EXPECT_TRUE(form.grdMember->isColumnHidden(mobile));
}

// A card renumbered in the editor shows under its new number in the open
// browser, before any save of the editor.
void MemberBrowseTest::ARenumberedCardShowsItsNewNumberInTheList() {
  AddMember(Q("MT001"), Q("改号会员"));
  TClientBrowseForm browser;
  browser.show();
  browser.chkShowAllClient->setChecked(true);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.Loading(); }, 10000));
  // The old number has to be in the list first, or its absence at the end would say nothing.
  ASSERT_TRUE(browser.View().Locate(Q("F_ID"), Variant(Q("MT001"))));
  TClientEdiTForm editor;
  editor.SetID(Q("MT001"));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  // The click opens the renumber dialog modally, so the second function does the work on that
  // dialog while the click is still waiting for it.
  ModalTitle([&] { editor.btnChangeID->click(); },
             [](QWidget* w) {
               auto* dialog = qobject_cast<TChangePrimaryKeyForm*>(w);
               ASSERT_NE(dialog, nullptr);
               dialog->editNewKey->setText(Q("MT009"));
               dialog->RenumberKey();
             });
  EXPECT_EQ(answers.Texts(), QStringList{Q("修改成功!")});
  // The editor takes over the new number without being saved or reopened.
  EXPECT_EQ(editor.dbeID->text(), Q("MT009"));
  // The renumbering may have started a load in the browser; the rows are checked only after it has
  // ended.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !browser.Loading(); }, 10000));
  EXPECT_TRUE(browser.View().Locate(Q("F_ID"), Variant(Q("MT009"))));
  EXPECT_FALSE(browser.View().Locate(Q("F_ID"), Variant(Q("MT001"))));
}
TEST_F(MemberBrowseTest, ARenumberedCardShowsItsNewNumberInTheList) { ARenumberedCardShowsItsNewNumberInTheList(); }
TEST_F(MemberBrowseTestOnPostgres, ARenumberedCardShowsItsNewNumberInTheList) { ARenumberedCardShowsItsNewNumberInTheList(); }

// The list and its totals take the shops ticked in the shop box; under the
// list the count and the sums of the members shown (the count and the
// balance need right 108); the member menu prints the grid, chooses the
// columns and gives the layout back.
void MemberBrowseTest::ShopBoxFooterAndGridCommands() {
  // Two shops of their own: this workstation's X1 and X2.
  Sql(Q("DELETE FROM T_SHOP WHERE F_ID IN ('X1', 'X2');"
        "INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('X1', '甲店'), ('X2', '乙店')"));
  // The shop box is filled from this data set, so it is read again after the two shops were added
  // and before a form is made.
  FModule.cdsShop()->SetData(TShopRuleClient().GetAll(true));
  // Keeps the former shop, which is put back at the end.
  const QString shop = std::exchange(CurrentShopID, Q("X1"));
  // The list is in the quoted form that goes into an SQL IN clause.
  DefaultShopList = Q("'X1','X2'");
  AddMember(Q("MT001"), Q("本店会员"), Q("正常"), Q("100"), Q("X1"));
  AddMember(Q("MT002"), Q("乙店会员"), Q("正常"), Q("200"), Q("X2"));
  // The underscore stands for exactly one character, so MT001 and MT002 are both reached. MT002
  // then gets a rebate of 80 and a last visit ten days ago, the source of the 260, the 160 and the
  // 10 checked below.
  Sql(Q("UPDATE T_CLIENT SET F_INTEGRAL = 5, F_ARREARAGEMONEY = 12.5, F_REBATE = 100 WHERE F_ID LIKE 'MT00_';"
        "UPDATE T_CLIENT SET F_REBATE = 80, F_LASTDATE = '%1' WHERE F_ID = 'MT002'")
          .arg(QDate::currentDate().addDays(-10).toString(Q("yyyy-MM-dd")) + Q(" 00:00:00.000")));
  // One timed item for MT001 and two for MT002, so the row count alone tells whose items are
  // shown.
  Sql(Q("DELETE FROM T_MEMBERBYTIME WHERE F_ID LIKE 'MTT%';"
        "INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT, F_PRICE, F_STATE) VALUES "
        "('MTT1', 'MT001', 'G1', 3, 10, '正常'), ('MTT2', 'MT002', 'G1', 5, 10, '正常'), ('MTT3', 'MT002', 'G2', 1, 20, '正常')"));
  {
    TClientBrowseForm form;
    EXPECT_TRUE(FitProblems(&form, true).isEmpty()) << FitProblems(&form, true).join(u'\n').toStdString();
    ASSERT_TRUE(form.cxccbShop->isEnabled());
    ASSERT_GE(form.cxccbShop->ItemCount(), 2);
    // Ticks the shops whose code starts with X and unticks the others, so members of other shops
    // cannot get into the sums.
    const auto tick = [&form] {
      for (int i = 0; i < form.cxccbShop->ItemCount(); ++i)
        form.cxccbShop->SetChecked(i, form.cxccbShop->ShortDescription(i).startsWith(u'X'));
    };
    const auto load = [&form] {
      form.bbtnRefresh->click();
      return QTest::qWaitFor([&] { return !form.Loading(); }, 10000);
    };
    ASSERT_TRUE(load());
    EXPECT_EQ(form.View().RecordCount(), 1);  // the current shop's only
    EXPECT_EQ(form.lblAllCount->text(), Q("1"));
    EXPECT_EQ(form.lblFooter->text(), Q("数量:1    余额:100    剩余实际金额:100    欠款:12.5    充值总额:0    消费总额:0    积分:5"));
    tick();
    ASSERT_TRUE(load());
    EXPECT_EQ(form.View().RecordCount(), 2);
    EXPECT_EQ(form.lblAllCount->text(), Q("2"));
    // Balance 100 + 200 = 300; actual balance 100 × 100% + 200 × 80% = 260; arrears 2 × 12.5 = 25;
    // points 2 × 5 = 10.
    EXPECT_EQ(form.lblFooter->text(), Q("数量:2    余额:300    剩余实际金额:260    欠款:25    充值总额:0    消费总额:0    积分:10"));
    // The timed items shown are those of the member the operator clicks.
    for (const auto& [member, items] : {std::pair{"MT002", 2}, std::pair{"MT001", 1}}) {
      int row = 0;
      // Stops at the member's row, or at the row count when the member is missing, which the next
      // ASSERT catches.
      while (row < form.grdMember->model()->rowCount() &&
             form.grdMember->model()->index(row, 0).data().toString() != Q(member))
        ++row;
      ASSERT_LT(row, form.grdMember->model()->rowCount()) << member;
      const QModelIndex cell = form.grdMember->model()->index(row, 1);
      QTest::mouseClick(form.grdMember->viewport(), Qt::LeftButton, {}, form.grdMember->visualRect(cell).center());
      ASSERT_EQ(form.grdMemberByTime->model()->rowCount(), items) << member;
      for (int r = 0; r < items; ++r) EXPECT_EQ(form.grdMemberByTime->model()->index(r, 1).data().toString(), Q(member));
    }
    // MT002 is the current member: its balance at its rebate and its days away.
    ASSERT_EQ(form.View().FieldByName(Q("F_ID"))->AsString(), Q("MT001"));
    // The last click left the list on MT001, so the calculated fields are read only after moving
    // to MT002.
    form.View().Locate(Q("F_ID"), Variant(Q("MT002")));
    // 200 at a rebate of 80 percent is 160.
    EXPECT_EQ(form.View().FieldByName(Q("F_Money"))->AsCurrency(), Currency::fromInt64(160));
    EXPECT_EQ(form.View().FieldByName(Q("F_NotComeDays"))->AsInteger(), 10);
    // 微信查询消费 in words, by its value.
    TField* weixin = form.View().FieldByName(Q("F_IsAllowWeiXinCheckConsume"));
    // 0, 1 and 2 each have their own words; 7 stands for every value without any and shows the
    // general text.
    for (const auto& [value, text] : {std::pair{0, "微信不能访问消费明细"}, std::pair{1, "微信可以访问消费明细"},
                                      std::pair{2, "微信凭密码访问消费明细"}, std::pair{7, "其它"}}) {
      form.View().Edit();
      weixin->SetAsInteger(value);
      form.View().Post();
      EXPECT_EQ(weixin->DisplayText(), Q(text)) << value;
    }
    QTest::qWait(50);
    EXPECT_FALSE(SaveScreenshot(&form, Q("client_browse_shops")).isEmpty());

    QStringList commands;
    for (QAction* a : form.pmClient->actions()) commands << a->text();
    for (const char* command : {"打印表格", "设置", "还原表格"})
      EXPECT_TRUE(commands.contains(Q(command))) << command;
    form.findChild<QAction*>(Q("miSetup"))->trigger();
    ASSERT_TRUE(form.pnlSetup->isVisible());
    // One check box for each column of the model, which is what lets a column number serve as
    // index.
    ASSERT_EQ(int(form.pnlSetup->Checks.size()), form.grdMember->model()->columnCount());
    // An unticked column stays hidden when the list is loaded again.
    const int mobile = form.grdMember->model()->columnCount() > 3 ? 3 : 0;
    // Confirms that the assumed column really is the mobile number before it is hidden.
    ASSERT_EQ(form.pnlSetup->Checks[size_t(mobile)]->text(), Q("手机"));
    form.pnlSetup->Checks[size_t(mobile)]->setChecked(false);
    form.pnlSetup->Apply();
    EXPECT_TRUE(form.grdMember->isColumnHidden(mobile));
    ASSERT_TRUE(load());
    EXPECT_TRUE(form.grdMember->isColumnHidden(mobile));
    // The neighbouring column stays in view, so the choice is not applied one column off.
    EXPECT_FALSE(form.grdMember->isColumnHidden(mobile + 1));
    {
      TDialogAnswerer answers;
      // "No" leaves the window open; only "yes" gives the layout back and closes it.
      answers.Answer(ID::NO);
      form.findChild<QAction*>(Q("miRenewGrid"))->trigger();
      EXPECT_EQ(answers.Texts(), QStringList{Q("你真的要还原表格吗？\r还原后窗体会自动关闭!")});
    }
    EXPECT_TRUE(form.isVisible());
    {
      TDialogAnswerer answers;
      answers.Answer(ID::YES);
      form.findChild<QAction*>(Q("miRenewGrid"))->trigger();
    }
    EXPECT_FALSE(form.isVisible());
  }
  {
    // Without right 108 the whole list, no count and no balance or arrears
    // sums; without right 79 one row at a time.
    UserPopedom[107] = u'0';
    UserPopedom[78] = u'0';
    TClientBrowseForm form;
    EXPECT_EQ(form.grdMember->selectionMode(), QAbstractItemView::SingleSelection);
    form.show();
    for (int i = 0; i < form.cxccbShop->ItemCount(); ++i)
      form.cxccbShop->SetChecked(i, form.cxccbShop->ShortDescription(i).startsWith(u'X'));
    form.bbtnRefresh->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form.Loading(); }, 10000));
    // Count, balance and arrears are left out of the text altogether, not shown as zero. The
    // actual balance stays: 100 + 160 = 260.
    EXPECT_EQ(form.lblFooter->text(), Q("剩余实际金额:260    充值总额:0    消费总额:0    积分:10"));
  }
  {
    // "打开时只取得缓存数据" and "不显示停用卡" keep their state for the next opening.
    auto form = std::make_unique<TClientBrowseForm>();
    EXPECT_EQ(form->cbNotReGet->text(), Q("打开时只取得缓存数据"));
    EXPECT_FALSE(form->cbNotReGet->isChecked());
    form->cbNotReGet->setChecked(true);
    form->cbStopCard->setChecked(true);
    // The new form is built before the assignment destroys the old one, so the state must have
    // been stored when the boxes were ticked and not when the form goes away.
    form = std::make_unique<TClientBrowseForm>();
    EXPECT_TRUE(form->cbNotReGet->isChecked());
    EXPECT_TRUE(form->cbStopCard->isChecked());
    // Unticked again, since the stored state outlives the form and the next run expects the box to
    // start unticked.
    form->cbNotReGet->setChecked(false);
    form->cbStopCard->setChecked(false);
  }
  // Put back for the tests that follow; the fixture's own SetUp and TearDown above look after
  // ShopParameter only.
  CurrentShopID = shop;
  Sql(Q("DELETE FROM T_SHOP WHERE F_ID IN ('X1', 'X2')"));
  Sql(Q("DELETE FROM T_MEMBERBYTIME WHERE F_ID LIKE 'MTT%'"));
}
TEST_F(MemberBrowseTest, ShopBoxFooterAndGridCommands) { ShopBoxFooterAndGridCommands(); }
TEST_F(MemberBrowseTestOnPostgres, ShopBoxFooterAndGridCommands) { ShopBoxFooterAndGridCommands(); }

}  // namespace
