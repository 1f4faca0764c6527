// The checks before save and checkout, on small bills without a server.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_base_behavior.h"
#include "foundation/app_info.h"
#include "platform/message_box_host.h"
#include "serverlink/cds_dssm.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {


// Drives the checks run before saving and checking out a bill, and pins both their answers and the
// state they leave behind. Each case builds its own TBillFixture, fills goods, a reception, lines
// and technician rows, then calls the check through the current session or as a static. Checks
// that ask the cashier read an answer queued beforehand in TDialogAnswerer. Shop switches, the
// rights string and the advert text live outside the fixture, so tests set them before the call
// and put them back after it. SetField writes to the row its dataset stands on, so that row must
// be current first.
void SetField(TClientDataSet* ds, const char* name, const Variant& v) {
  ds->Edit();
  ds->FieldByName(Q(name))->SetAsVariant(v);
  ds->Post();
}

TEST(CashChecks, CheckoutMoneyMustEqualTheLines) {
  struct {
    const char* total;
    bool equal;
  } cases[] = {{"30", true}, {"29.9999", false}, {"30.0001", false}};
  // The two lines add up to 10 + 20 = 30, and a difference of 0.0001 in either direction is
  // already refused, so the comparison has no tolerance.
  for (const auto& c : cases) {
    TBillFixture bill;
    bill.Goods({"G1", "10"});
    bill.Goods({"G2", "20"});
    bill.Reception({"R1"});
    bill.Line({"L1", "G1"});
    bill.Line({"L2", "G2"});
    bill.CheckOut();
    // Replaces the amount on the checkout row, which must exist by now; that is why CheckOut comes
    // first.
    SetField(CurrentBillSession()->cdsCheckOut, "F_CONSUME", Money(c.total));
    EXPECT_EQ(CurrentBillSession()->Assist().VerifyCheckoutMoney(), c.equal) << c.total;
  }
}

TEST(CashChecks, TechnicianRowsMustMatchTheNames) {
  struct {
    const char* names;
    int rows;
    // Names are parted by a bar, so "张三|李四" asks for two technician rows. One row is too few for
    // it, and one row without a name is too many.
    bool ok;
  } cases[] = {{"", 0, true}, {"张三", 1, true}, {"张三|李四", 2, true}, {"张三|李四", 1, false}, {"", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.names);
    TBillFixture bill;
    ShopParameter.IsCheckConsumewokerCount = true;
    bill.Goods({"G1", "10"});
    bill.Reception({"R1"});
    bill.Line({"L1", "G1"});
    SetField(CurrentBillSession()->cdsConsume, "F_WORKERDEDUCT", Q(c.names));
    for (int i = 0; i < c.rows; ++i) {
      // The named array keeps the bytes behind constData alive until Worker has returned.
      const QByteArray id = QByteArray("W") + QByteArray::number(i);
      bill.Worker({id.constData(), "L1", "WK"});
    }
    EXPECT_EQ(TCashAssistBehavior::CheckConsumeWorkerCount(CurrentBillSession()->cdsConsume, CurrentBillSession()->cdsConsumeWorker), c.ok);
    // With the switch off, the same bill passes even where the counts differ, for example two
    // names and one row.
    ShopParameter.IsCheckConsumewokerCount = false;
    EXPECT_TRUE(TCashAssistBehavior::CheckConsumeWorkerCount(CurrentBillSession()->cdsConsume, CurrentBillSession()->cdsConsumeWorker));
  }
}

// Lines the member's card may not pay: declined leaves the bill alone,
// accepted moves them (counted-use lines excepted) to reception "-2".
TEST(CashChecks, LinesTheCardMayNotPayMoveToASplitReception) {
  for (const bool accept : {false, true}) {
    SCOPED_TRACE(accept);
    TBillFixture bill;
    TDialogAnswerer answers;
    bill.Goods({"S1", "10", "服务项目"});
    bill.Goods({"P1", "20", "产品1"});
    bill.Goods({"X1", "5", "其它"});
    bill.Reception({"R1"});
    TMemberSpec member;
    member.CanGoodsTypes = "1,2";
    bill.Member(member);
    bill.Line({"L1", "S1"});
    bill.Line({"L2", "P1"});
    bill.Line({"L3", "X1"});
    TClientDataSet* lines = CurrentBillSession()->cdsConsume;
    // Gives each line the type name the check goes by. With this card only S1's line, 服务项目, stays
    // payable; P1 and X1 are refused.
    for (lines->First(); !lines->Eof(); lines->Next()) {
      const QString goods = lines->FieldByName(Q("F_GOODSID"))->AsString();
      SetField(lines, "F_GoodsTypeName",
               goods == Q("S1") ? Q("服务项目") : goods == Q("P1") ? Q("产品1") : Q("其它"));
    }
    // The answer has to be queued before the check, because the question is asked inside that
    // call.
    answers.Answer(accept ? ID::YES : ID::NO);
    EXPECT_EQ(CurrentBillSession()->Assist().CheckAllCanGoodsType(), accept);
    const QString text = answers.Last().text;
    EXPECT_TRUE(text.startsWith(Q("此卡不能消费以下项目:\r"))) << text.toStdString();
    // Each refused line is listed as goods name, three spaces, then amount*price.
    EXPECT_TRUE(text.contains(Q("P1   1*20"))) << text.toStdString();
    EXPECT_TRUE(text.contains(Q("X1   1*5")));
    EXPECT_FALSE(text.contains(Q("S1")));
    // DEFMASK cuts out the bits naming the default button. The second button is the default, so
    // pressing Enter does not move the lines.
    EXPECT_EQ(answers.Last().flags & MB::DEFMASK, MB::DEFBUTTON2);
    QStringList moved;
    for (lines->First(); !lines->Eof(); lines->Next())
      if (lines->FieldByName(Q("F_RECEIVEID"))->AsString() == Q("-2")) moved << lines->FieldByName(Q("F_ID"))->AsString();
    EXPECT_EQ(moved, accept ? (QStringList{Q("L2"), Q("L3")}) : QStringList());
    // The form learns of the new reception only after a yes; after a no its id stays empty.
    EXPECT_EQ(bill.Form().splitReceiveID, accept ? Q("-2") : QString());
  }
}

TEST(CashChecks, PackageLinesAreAllOfOneKind) {
  struct {
    std::vector<int> flags;
    // A mixed bill such as 1, 1, 0 cannot be checked out. Two package lines can, and so can two
    // ordinary ones, but only the former report allPackage.
    bool canCheckOut, allPackage;
  } cases[] = {{{1, 1, 0}, false, false}, {{1, 1}, true, true}, {{0, 0}, true, false}};
  for (const auto& c : cases) {
    TBillFixture bill;
    bill.Reception({"R1"});
    int i = 0;
    for (int flag : c.flags) {
      const QByteArray cls = "C" + QByteArray::number(i), goods = "G" + QByteArray::number(i),
                       line = "L" + QByteArray::number(i);
      // The package flag sits on the goods class. The check gets from a line to its goods and from
      // there through Type1Id to this row, so all three ids must agree.
      bill.Row(CdsDSSM->cdsGoodsType1(), {{"F_ID", cls.constData()}, {"F_ISPACKAGE", flag}});
      TGoodsSpec g{goods.constData(), "10"};
      g.Type1Id = cls.constData();
      bill.Goods(g);
      bill.Line({line.constData(), goods.constData()});
      ++i;
    }
    // The starting values are the reverse of at least one expected result in every case, so a
    // check that left its outputs untouched would fail each time.
    bool can = false, all = true;
    CurrentBillSession()->Assist().CheckAllConsumeIsPackAge(can, all);
    EXPECT_EQ(can, c.canCheckOut);
    EXPECT_EQ(all, c.allPackage);
  }
}

// Every commission of a line's goods outside the excluded headships needs a
// technician row of that line on it; the commissions are left filtered on
// the last line looked at (on the missing one when one is missing), the
// technicians unfiltered.
TEST(CashChecks, EveryCommissionOfALineNeedsItsTechnician) {
  // A technician row counts for a commission only by line and commission number together; the case
  // where L1 holds commission 3 shows that the number alone does not cover L2.
  struct TWorker {
    const char* line;
    const char* headship;
    int commission;
  };
  struct {
    const char* name;
    const char* secondLine;  // the second line's id (a trailing * is read as a prefix by the filter)
    const char* excluded;    // quoted headship ids the check leaves out
    std::vector<TWorker> workers;
    bool ok;
    const char* lastGoods;
    int missingAutoID;  // the commissions' row after a refusal
  } cases[] = {
      {"all there", "L2", "'H9'", {{"L1", "H1", 1}, {"L1", "H2", 2}, {"L2", "H1", 3}}, true, "G3", 0},
      {"second commission missing", "L2", "'H9'", {{"L1", "H1", 1}, {"L2", "H1", 3}}, false, "G1", 2},
      {"technician of an excluded headship", "L2", "'H9'", {{"L1", "H1", 1}, {"L1", "H2", 2}, {"L2", "H9", 3}}, false,
       "G2", 3},
      {"technician of another line", "L2", "'H9'", {{"L1", "H1", 1}, {"L1", "H2", 2}, {"L1", "H1", 3}}, false, "G2", 3},
      {"nothing excluded", "L2", "", {{"L1", "H1", 1}, {"L1", "H2", 2}, {"L2", "H1", 3}}, false, "G3", 4},
      {"an id read as a prefix", "L2*", "'H9'", {{"L1", "H1", 1}, {"L1", "H2", 2}, {"L2x", "H1", 3}}, true, "G3", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TBillFixture bill;
    TCdsDSSM& m = bill.Module();
    for (const char* g : {"G1", "G2", "G3"}) bill.Goods({g, "10"});
    // G3 has only a commission for H9. While H9 is excluded, L3 needs nobody and the walk ends on
    // an empty G3 filter; with nothing excluded, row 4 is the missing one.
    const std::tuple<int, const char*, const char*> commissions[] = {{1, "G1", "H1"}, {2, "G1", "H2"}, {3, "G2", "H1"},
                                                                      {4, "G3", "H9"}};
    for (const auto& [id, goods, headship] : commissions)
      bill.Row(m.cdsVGoodsDeductDetailIsSale(), {{"F_AUTOID", id}, {"F_GOODSID", goods}, {"F_HEADSHIPID", headship}});
    bill.Reception({"R1"});
    bill.Line({"L1", "G1"});
    bill.Line({c.secondLine, "G2"});
    bill.Line({"L3", "G3"});
    int n = 0;
    for (const TWorker& w : c.workers) {
      const QByteArray id = "W" + QByteArray::number(++n);
      bill.Worker({id.constData(), w.line, "A1", w.headship, 0, 0, w.commission});
    }
    CurrentBillSession()->Context().SetHeadShipIDs(Q(c.excluded));
    EXPECT_EQ(CurrentBillSession()->Assist().CheckSaveByWorker(), c.ok);
    CurrentBillSession()->Context().SetHeadShipIDs(QString());
    TClientDataSet* deductRows = m.cdsVGoodsDeductDetailIsSale();
    // Rebuilds the filter text the check is expected to leave, character by character. An empty
    // exclusion list adds no condition at all, since "in ()" would have nothing in it.
    const QString condition = *c.excluded ? Q(" and (not F_HEADSHIPID in (") + Q(c.excluded) + Q("))") : QString();
    EXPECT_TRUE(deductRows->Filtered());
    EXPECT_EQ(deductRows->Filter(), Q("F_GOODSID = '") + Q(c.lastGoods) + Q("'") + condition);
    if (c.missingAutoID) {
      EXPECT_EQ(deductRows->FieldByName(Q("F_AUTOID"))->AsInteger(), c.missingAutoID);
    } else {
      // When nothing is missing, the walk has run past the last matching commission.
      EXPECT_TRUE(deductRows->Eof());
    }
    EXPECT_FALSE(CurrentBillSession()->cdsConsumeWorker->Filtered());
    // RecNo counts from 1, so the technicians are back on their first row after the check.
    EXPECT_EQ(CurrentBillSession()->cdsConsumeWorker->RecNo(), c.workers.empty() ? 0 : 1);
  }
}

TEST(CashChecks, SavedPackageLinesCannotBeEdited) {
  TBillFixture bill;
  TDialogAnswerer answers;
  TClientDataSet* goods = CdsDSSM->cdsVGoods();
  // Columns can only be added while the dataset is closed; CreateDataSet then builds it anew with
  // the extra flag.
  goods->Close();
  goods->FieldDefs().Add(Q("F_ISPACKAGE"), ftInteger);
  goods->CreateDataSet();
  bill.Goods({"PK", "10"});
  SetField(goods, "F_ISPACKAGE", 1);
  bill.Reception({"R1"});
  bill.Line({"L1", "PK"});
  // a new line may be edited by anyone
  EXPECT_TRUE(bill.Bill().Assist().CheckIsCanModifyConsume(Q("PK")));
  // Merging the change log makes the line count as saved rather than newly inserted, which is what
  // brings the rights check into play.
  bill.Bill().cdsConsume->MergeChangeLog();
  UserPopedom = QString(200, u'0');
  answers.Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Assist().CheckIsCanModifyConsume(Q("PK")));
  EXPECT_EQ(answers.Last().text, Q("对不起，您没有该权限！"));
  // Rights are counted from 1 and characters from 0, hence 184 for right 185. With the right
  // granted the refusal remains but its text changes, so the right is tested before the package
  // flag.
  UserPopedom[184] = u'6';  // right 185
  answers.Answer(ID::OK);
  EXPECT_FALSE(bill.Bill().Assist().CheckIsCanModifyConsume(Q("PK")));
  EXPECT_EQ(answers.Last().text, Q("套票项目不能修改"));
  UserPopedom.clear();
}

TEST(CashChecks, WithoutABirthdayTheAdvertStandsAlone) {
  TBillFixture bill;
  TClientDataSet* list = CdsDSSM->cdsClientBirthday();
  list->Close();
  list->FieldDefs().Clear();
  list->FieldDefs().Add(Q("F_ID"), ftWideString, 20);
  list->FieldDefs().Add(Q("F_NAME"), ftWideString, 20);
  list->CreateDataSet();
  // The function hands out a reference to the shared text, so assigning to it sets the advert, and
  // it is cleared again at the end.
  TCashAssistBehavior::CustomerAdvertText() = Q("本周足疗八折");
  QString message;
  EXPECT_FALSE(TCashAssistBehavior::CheckClientISBirthday(Q("M1"), message));
  // Nobody is on the birthday list yet, so the result is false, but the message is still filled:
  // the advert followed by three spaces.
  EXPECT_EQ(message, Q("本周足疗八折   "));
  bill.Row(list, {{"F_ID", "M1"}, {"F_NAME", "李红"}});
  // The same string is passed in again with the advert still in it. The greeting replaces it
  // instead of being appended.
  EXPECT_TRUE(TCashAssistBehavior::CheckClientISBirthday(Q("M1"), message));
  EXPECT_EQ(message, Q("恭祝贵宾李红生日快乐。"));
  TCashAssistBehavior::CustomerAdvertText().clear();
}

}  // namespace
