// The card and system balance question: which warning each mismatch gets,
// the two boxes and their answers, and the relabelled buttons of the real
// Qt box.
#include "foundation/sync_card_balance_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "foundation/app_info.h"
#include "platform/client_data_set.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"

namespace {

inline void PrintSyncCardText(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The parts of a card that the cases vary; CardData holds the rest constant. An empty LastCost or
// LastRecharge stands for a card without such a record.
struct TCard {
  QString Balance;
  QString LastCost, CostShop;
  QString LastRecharge, RechargeShop;
};

// Builds the card as the list of 18 strings that the dialog functions read by position. Positions
// that get no value here stay empty. The cost amount at 9 is there even when LastCost is empty,
// while the recharge amount at 17 is filled only together with a recharge date.
QStringList CardData(const TCard& c) {
  QStringList d;
  // The list must have its full length first, because assigning through d[i] needs an existing
  // element.
  for (int i = 0; i < 18; ++i) d << QString();
  d[0] = QStringLiteral("C0001");
  d[1] = QStringLiteral(u"张三");
  d[6] = c.Balance;
  d[7] = c.LastCost;
  d[8] = c.CostShop;
  d[9] = QStringLiteral("30");
  // The report prints this as the card's own shop. Whether a cost or recharge counts as "here" is
  // varied through positions 8 and 16 instead.
  d[10] = QStringLiteral("01");
  d[15] = c.LastRecharge;
  d[16] = c.RechargeShop;
  d[17] = c.LastRecharge.isEmpty() ? QString() : QStringLiteral("500");
  return d;
}

// Fills the system's side of the comparison: a single member row with the last consumption date
// and the balance as a currency field. An empty lastDate means the system knows of no consumption.
void Member(TClientDataSet& ds, const QString& lastDate, double balance, const QString& id = QStringLiteral("V1")) {
  FillTable(&ds, {{"F_ID", ftString, 20}, {"F_LASTDATE", ftString, 20}, {"F_CANCOSTMONEY", ftCurrency}},
            {{Variant(id), Variant(lastDate), Variant(balance)}});
}

// The full warning texts, compared character for character. They are written out here so that a
// changed wording in the dialog shows up as a failure.
const QString CardDateEarlier = QStringLiteral(u"请注意：卡上记录的上一次消费日期比系统中更早, 存在严重问题");
const QString MoreAfterElsewhere = QStringLiteral(u"请注意：上一次在其它店消费后没有在其它店充过值但余额变多了,存在严重问题");
const QString MoreElsewhere = QStringLiteral(u"请注意：上一次在其它店消费过但余额变多了,确认是否在其它店有过充值");
const QString DiffersAfterHere = QStringLiteral(u"请注意：上一次在本店消费后没有在其它店充过值但余额不符,存在严重问题");
const QString DiffersHere = QStringLiteral(u"请注意：上一次在本店消费但余额不符,确认是否在其它店有过充值");
const QString NoCostOnCard = QStringLiteral(u"请注意：此卡在系统中有消费记录但卡上没有记录, 存在严重问题");
const QString NeverCostElsewhere = QStringLiteral(u"请注意：从未消费过但卡上余额不符, 确认是否又在其它店有过充值");
const QString NeverCostHere = QStringLiteral(u"请注意：上一次在本店充值后从未消费过但卡上余额不符, 存在严重问题");

// Sets the workstation's shop to "01" for each test and puts the former value back, since
// ComputerShopID is a global that other tests in the process share.
class SyncCardBalanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FSavedShop = ComputerShopID;
    ComputerShopID = QStringLiteral("01");
  }
  void TearDown() override { ComputerShopID = FSavedShop; }
  QString FSavedShop;
};

TEST_F(SyncCardBalanceTest, EachMismatchGetsItsWarning) {
  struct TCase {
    const char* name;
    TCard card;
    QString sysDate;
    double sysBalance;
    // One case leaves this empty: without a member id, a never-consumed card with a differing
    // balance (80 against 100) gives no warning.
    QString memberId;
    QString warning;
  };
  // The system's date is d2 or empty throughout, so d1 on the card is earlier than the system and
  // d3 is later.
  const QString d1 = QStringLiteral("2024-03-01"), d2 = QStringLiteral("2024-03-10"), d3 = QStringLiteral("2024-03-20");
  const QString here = QStringLiteral("01"), there = QStringLiteral("02");
  const QString id = QStringLiteral("V1");
  // The dates are judged before the balances: with d1 on the card and d2 in the system the first
  // case warns although both sides hold 100. With equal dates, a recharge excuses a difference
  // only when it is both later and elsewhere: 120 against 100 passes with d3 at shop 02, but not
  // with d1 at 02 or d3 at 01. "100.00" equals 100, so balances compare as numbers. Without a cost
  // date, the cost shop still chooses between the two never-consumed warnings.
  const TCase cases[] = {
      {"system consumed later, balances equal", {"100", d1, here, "", ""}, d2, 100, id, CardDateEarlier},
      {"system consumed later, elsewhere", {"80", d1, there, "", ""}, d2, 100, id, CardDateEarlier},
      {"elsewhere, more on card, recharge before system date", {"120", d2, there, d1, there}, d2, 100, id, MoreAfterElsewhere},
      {"elsewhere, more on card, recharge here", {"120", d2, there, d3, here}, d2, 100, id, MoreAfterElsewhere},
      {"none: elsewhere, more on card, later recharge elsewhere", {"120", d2, there, d3, there}, d2, 100, id, ""},
      {"elsewhere, more on card, no recharge", {"120", d2, there, "", ""}, d2, 100, id, MoreElsewhere},
      {"none: elsewhere, less on card", {"80", d2, there, "", ""}, d2, 100, id, ""},
      {"here, differs, recharge before system date", {"80", d2, here, d1, there}, d2, 100, id, DiffersAfterHere},
      {"here, differs, recharge here", {"120", d2, here, d3, here}, d2, 100, id, DiffersAfterHere},
      {"none: here, differs, later recharge elsewhere", {"120", d2, here, d3, there}, d2, 100, id, ""},
      {"here, differs, no recharge", {"80", d2, here, "", ""}, d2, 100, id, DiffersHere},
      {"none: here, equal", {"100.00", d2, here, "", ""}, d2, 100, id, ""},
      {"no consumption on card, system has one", {"100", "", here, "", ""}, d2, 100, id, NoCostOnCard},
      {"never consumed, elsewhere, differs", {"80", "", there, "", ""}, "", 100, id, NeverCostElsewhere},
      {"none: never consumed elsewhere, no member id", {"80", "", there, "", ""}, "", 100, "", ""},
      {"never consumed, here, differs", {"80", "", here, "", ""}, "", 100, id, NeverCostHere},
      {"none: never consumed, equal", {"100", "", there, "", ""}, "", 100, id, ""},
  };
  for (const TCase& c : cases) {
    // A new dataset for each case, so no row of the previous member can be read.
    TClientDataSet member;
    Member(member, c.sysDate, c.sysBalance, c.memberId);
    EXPECT_EQ(SyncCardBalanceWarning(CardData(c.card), &member), c.warning) << c.name;
  }
}

// The report opens with blank lines because the first box puts it directly behind the warning
// text.
TEST_F(SyncCardBalanceTest, ReportShowsTheCardsHistory) {
  const QString report = SyncCardBalanceReport(CardData({"80", "2024-03-10", "02", "2024-03-01", "03"}));
  EXPECT_TRUE(report.startsWith(QStringLiteral(u"\r\n\r\n卡上数据如下:\r\n卡号:[C0001] 姓名:[张三]卡上余额:[80] "
                                               u"所属店号:[01]\r\n上一次消费是[2024-03-10]在[02]店消费[30]\r\n"
                                               u"上一次充值是[2024-03-01]在[03]店充值[500]\r\n\r\n")))
      << report.toStdString();
  EXPECT_TRUE(report.endsWith(QStringLiteral(u"请按[卡->电脑]!\r\n先取消本次刷卡返回核实具体情况,请按[返回]!")));
  // Without a recharge date the whole recharge line is left out, not printed with empty brackets.
  EXPECT_FALSE(SyncCardBalanceReport(CardData({"80", "2024-03-10", "02", "", ""})).contains(u"上一次充值是"));
}

TEST_F(SyncCardBalanceTest, AnswersOfTheTwoBoxes) {
  TClientDataSet member;
  Member(member, QStringLiteral("2024-03-10"), 100);
  const QStringList card = CardData({"80", "2024-03-10", "01", "", ""});  // DiffersHere
  // The first answer picks the direction and the second confirms it. YES then YES copies the
  // system to the card, NO then YES the card to the system. A NO in the second box gives Back
  // whichever direction was picked, and CANCEL ends the question at once.
  struct TCase {
    std::vector<int> answers;
    int result;
  } cases[] = {{{ID::YES, ID::YES}, SyncCardBalance::SystemToCard},
               {{ID::NO, ID::YES}, SyncCardBalance::CardToSystem},
               {{ID::YES, ID::NO}, SyncCardBalance::Back},
               {{ID::NO, ID::NO}, SyncCardBalance::Back},
               {{ID::CANCEL}, SyncCardBalance::Back}};
  for (const TCase& c : cases) {
    TDialogAnswerer answerer;
    // The answers are queued before the dialog opens, because the call returns only after its last
    // box is answered.
    for (int a : c.answers) answerer.Answer(a);
    EXPECT_EQ(SyncCardBalanceDialog(card, &member, nullptr), c.result);
    const auto calls = answerer.Calls();
    // Must stop the test on a mismatch, as calls[0] is read next. The count also shows that CANCEL
    // brings up no second box.
    ASSERT_EQ(calls.size(), c.answers.size());
    EXPECT_EQ(calls[0].text, DiffersHere + SyncCardBalanceReport(card));
    EXPECT_EQ(calls[0].caption, QStringLiteral(u"岚舟软件提示: 电脑系统中和卡上的余额不符"));
    EXPECT_EQ(calls[0].flags, 0x223u);
    if (calls.size() > 1) {
      EXPECT_EQ(calls[1].text, SyncCardBalanceConfirmText);
      EXPECT_EQ(calls[1].caption, calls[0].caption);
      EXPECT_EQ(calls[1].flags, 0x124u);
    }
  }
}

TEST_F(SyncCardBalanceTest, NoWarningTakesTheCardWithoutAsking) {
  TClientDataSet member;
  Member(member, QStringLiteral("2024-03-10"), 100);
  TDialogAnswerer answerer;  // any box would fail the test
  // The card has 80 against the system's 100 with equal dates and the cost elsewhere, which the
  // table above lists as no warning, so the card's data is taken.
  EXPECT_EQ(SyncCardBalanceDialog(CardData({"80", "2024-03-10", "02", "", ""}), &member, nullptr),
            SyncCardBalance::CardToSystem);
  EXPECT_TRUE(answerer.Calls().empty());
}

TEST_F(SyncCardBalanceTest, TheQtBoxCarriesTheSyncCaptions) {
  TClientDataSet member;
  Member(member, QStringLiteral("2024-03-10"), 100);
  QStringList labels;
  QString shot;
  // Runs once the box's own event loop is up; Return presses the default "返回".
  QTimer::singleShot(0, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    for (QAbstractButton* b : box->buttons()) labels << b->text();
    shot = SaveScreenshot(box, QStringLiteral("sync_card_balance_dialog"));
    box->defaultButton()->click();
  });
  // The only click went to the default button, so a result of Back shows that the default is the
  // return button.
  EXPECT_EQ(SyncCardBalanceDialog(CardData({"80", "2024-03-10", "01", "", ""}), &member, nullptr),
            SyncCardBalance::Back);
  // The order matters as well as the text: the labels replace Yes, No and Cancel in that sequence.
  EXPECT_EQ(labels, (QStringList{QStringLiteral(u"电脑->卡&A"), QStringLiteral(u"卡->电脑&B"),
                                 QStringLiteral(u"返回&C")}));
  EXPECT_FALSE(shot.isEmpty());

  // The relabelling ends with that box: a later box of the same caption keeps its labels.
  QStringList later;
  QTimer::singleShot(0, qApp, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    for (QAbstractButton* b : box->buttons()) later << b->text();
    box->defaultButton()->click();
  });
  // Passes the sync caption on purpose. If the relabelling were tied to the caption and stayed
  // active, this box would show the sync labels too.
  TMessageBoxHost::Current().MessageBox(nullptr, QStringLiteral("x"), SyncCardBalanceCaption, MB::YESNOCANCEL);
  EXPECT_EQ(later, (QStringList{MessageBoxButtonText(ID::YES), MessageBoxButtonText(ID::NO),
                                MessageBoxButtonText(ID::CANCEL)}));
}

}  // namespace
