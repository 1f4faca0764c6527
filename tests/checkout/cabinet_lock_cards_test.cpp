// Cabinet-lock cards issued and collected on the three kinds of locker
// hardware, against the simulated lock reader and card dispenser.
#include <gtest/gtest.h>

#include <functional>

#include "checkout/cash_assist_behavior.h"
#include "devices/lockers/cabinet_lock.h"
#include "devices/lockers/hand_brand_dispenser.h"
#include "foundation/app_message_box.h"
#include "foundation/wexo_errors.h"
#include "tests/checkout/bill_fixture.h"
#include "tests/support/dialog_answerer.h"

namespace {


// An operator who may do something at the hardware before answering a box.
class TOperator : public TDialogAnswerer {
 public:
  // Runs before the prepared answer is given, with the number of the box counted from 1. Left
  // empty, it is skipped.
  std::function<void(int box)> BeforeAnswer;
  int MessageBox(QWidget* parent, const QString& text, const QString& caption, unsigned flags) override {
    if (BeforeAnswer) BeforeAnswer(++FBoxes);
    return TDialogAnswerer::MessageBox(parent, text, caption, flags);
  }

 private:
  int FBoxes = 0;
};

// The flags expected on a box that asks to repeat: DEFBUTTON2 makes No the preselected button, so
// a bare Enter does not start the operation again.
constexpr unsigned Question = MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2;
constexpr unsigned Information = MB::OK | MB::ICONINFORMATION;

// Puts both simulated devices in a fresh state around each test, and gives the bill's module a
// small table of hand tags that ties a tag's chip to its locker card and to the box number shown
// to the operator.
class CabinetLockCards : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedCabinetLock()->Reset();
    SimulatedHandBrandDispenser()->Reset();
    SetRF003LibrarySource([] { return SimulatedHandBrandDispenser(); });
    TClientDataSet* tags = bill.Module().cdsHandBrand();
    tags->Close();
    tags->FieldDefs().Clear();
    for (const char* f : {"F_ID", "F_CARDID", "F_CABINETLOCKCARDID", "F_SHOWID"})
      tags->FieldDefs().Add(Q(f), ftWideString, 50);
    tags->CreateDataSet();
    // Hand tag 8 carries chip AA01 and opens locker card 1C000008; 9: BB02/1C000009.
    bill.Row(tags, {{"F_ID", "H8"}, {"F_CARDID", "AA01"}, {"F_CABINETLOCKCARDID", "1C000008"}, {"F_SHOWID", "A08"}});
    bill.Row(tags, {{"F_ID", "H9"}, {"F_CARDID", "BB02"}, {"F_CABINETLOCKCARDID", "1C000009"}, {"F_SHOWID", "A09"}});
    // The locker-card reader reads ids of 16 hexadecimal digits: tags 8 and 9
    // as the reader knows them.
    bill.Row(tags, {{"F_ID", "H18"}, {"F_CARDID", "000000000000AA01"}, {"F_CABINETLOCKCARDID", "000000001C000008"},
                    {"F_SHOWID", "A08"}});
    bill.Row(tags, {{"F_ID", "H19"}, {"F_CARDID", "000000000000BB02"}, {"F_CABINETLOCKCARDID", "000000001C000009"},
                    {"F_SHOWID", "A09"}});
    ShopParameter.IsUseCabinetLock = true;
  }
  void TearDown() override {
    // A test's own source may hold references to its locals, as the driver count in
    // YesRepeatsTheWholeOperation does, so it must not outlive the test.
    SetCabinetLockSource(nullptr);
    SimulatedCabinetLock()->Reset();
    SimulatedHandBrandDispenser()->Reset();
    SetRF003LibrarySource(nullptr);
  }
  static TSimulatedCabinetLock& Lock() { return *SimulatedCabinetLock(); }
  static TSimulatedHandBrandDispenser& Dispenser() { return *SimulatedHandBrandDispenser(); }

  TBillFixture bill;
};

TEST_F(CabinetLockCards, NothingTouchesTheHardwareWithoutTheSwitch) {
  ShopParameter.IsUseCabinetLock = false;
  // Both devices hold a card, so a call that got past the switch would find something to read and
  // show up in the counts below.
  Lock().PutCard(Q("000000000000AA01"));
  Dispenser().PutCard(Q("1C000008"));
  TDialogAnswerer noBoxes;
  for (int type : {0, 1, 2}) {
    ShopParameter.CabinetLockType = type;
    TCashAssistBehavior::IssuingCards(Q("000000000000AA01"));
    TCashAssistBehavior::IssuingCards(QString());
    TCashAssistBehavior::CollectCards(Q("000000001C000008"));
    // The old text shows that the code is emptied even when the switch stops the call.
    QString code = Q("old");
    TCashAssistBehavior::CollectCardsWithBoxId(Q("000000001C000008"), Q("A08"), code);
    EXPECT_TRUE(code.isEmpty());
  }
  EXPECT_EQ(Lock().Readings, 0);
  EXPECT_TRUE(Lock().Written.isEmpty());
  EXPECT_EQ(Dispenser().Tries, 0);
}

// The lock reader (type 0), each case answered No where it asks.
TEST_F(CabinetLockCards, LockReaderChecksTheCardBeforeWriting) {
  ShopParameter.CabinetLockType = 0;
  struct {
    const char* name;
    bool issue;
    const char* id;
    const char* onReader;  // "" nothing
    // Only null or not matters to the loop: any text makes the next write fail.
    const char* writeFailure;
    // One reading to compare the card with the id, none when no id is given, as there is nothing
    // to compare.
    int readings;
    const char* written;   // "" nothing
    const char* question;  // "" none
  } cases[] = {
      {"issue without id writes at once", true, "", "000000000000AA01", nullptr, 0, "issue:000000000000AA01", ""},
      {"issue on the tag's card", true, "000000000000aa01", "000000000000AA01", nullptr, 1, "issue:000000000000AA01", ""},
      {"issue on another card", true, "000000000000AA01", "000000000000BB02", nullptr, 1, "", "柜锁发卡失败，请放置号码为[A08]的手牌"},
      {"issue without a card", true, "000000000000AA01", "", nullptr, 1, "", "柜锁发卡失败，是否重新发卡？"},
      {"issue not written", true, "000000000000AA01", "000000000000AA01", "写卡错误", 1, "", "柜锁信息未写入,请把卡放回感应位置!"},
      {"collect without id", false, "", "000000001C000009", nullptr, 0, "collect:000000001C000009", ""},
      {"collect the locker card", false, "000000001C000008", "000000001C000008", nullptr, 1, "collect:000000001C000008", ""},
      {"collect another card", false, "000000001C000008", "000000001C000009", nullptr, 1, "", "柜锁收卡失败，请放置号码为[A08]的手牌"},
      {"collect without a card", false, "000000001C000008", "", nullptr, 1, "", "柜锁收卡失败，是否重新收卡？"},
      {"collect not cleared", false, "000000001C000008", "000000001C000008", "清卡错误", 1, "", "柜锁收卡失败，是否重新收卡？"},
  };
  // Case does not matter: aa01 on the call matches AA01 on the reader. The number in a wrong-card
  // message is the tag's F_SHOWID, reached from the chip on issuing and from the locker card on
  // collecting: 000000000000AA01 and 000000001C000008 both belong to row H18, so both messages
  // name A08.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Lock().Reset();
    Lock().PutCard(Q(c.onReader));
    if (c.writeFailure) Lock().FailNextWrites(1);
    TDialogAnswerer answerer;
    // No ends the operation after one pass, so the expected readings stay at 1.
    if (*c.question) answerer.Answer(ID::NO);
    if (c.issue)
      TCashAssistBehavior::IssuingCards(Q(c.id));
    else
      TCashAssistBehavior::CollectCards(Q(c.id));
    EXPECT_EQ(Lock().Readings, c.readings);
    EXPECT_EQ(Lock().Written.join(u','), Q(c.written));
    if (*c.question) {
      EXPECT_EQ(answerer.Last().text, Q(c.question));
      EXPECT_EQ(answerer.Last().caption, AppCaption);
      EXPECT_EQ(answerer.Last().flags, Question);
    } else {
      EXPECT_TRUE(answerer.Calls().empty());
    }
  }
}

// Yes starts again from the beginning, with a new driver each time, until
// the operator has put the right card down.
TEST_F(CabinetLockCards, YesRepeatsTheWholeOperation) {
  ShopParameter.CabinetLockType = 0;
  int drivers = 0;
  // The source is called for each new driver, so its calls count the passes.
  SetCabinetLockSource([&] {
    ++drivers;
    return SimulatedCabinetLock();
  });
  Lock().PutCard(Q("000000000000BB02"));
  TOperator op;
  op.BeforeAnswer = [](int box) {
    if (box == 1) Lock().TakeCard();         // wrong card: takes it away
    if (box == 2) Lock().PutCard(Q("000000000000AA01"));  // no card: puts the tag's
  };
  // Two answers for three passes: BB02 is refused, the empty reader is refused, and AA01 is
  // written without a box.
  op.Answer(ID::YES).Answer(ID::YES);
  TCashAssistBehavior::IssuingCards(Q("000000000000AA01"));
  EXPECT_EQ(op.Texts(), QStringList({Q("柜锁发卡失败，请放置号码为[A08]的手牌"), Q("柜锁发卡失败，是否重新发卡？")}));
  EXPECT_EQ(drivers, 3);
  EXPECT_EQ(Lock().Readings, 3);
  EXPECT_EQ(Lock().Written, QStringList({Q("issue:000000000000AA01")}));

  // A failed clearing asked again, and cleared on the second pass.
  Lock().Reset();
  Lock().PutCard(Q("000000001C000008"));
  // Just the first clearing fails. Written holds the one that succeeded, so a failed write leaves
  // no entry.
  Lock().FailNextWrites(1);
  TDialogAnswerer again;
  again.Answer(ID::YES);
  TCashAssistBehavior::CollectCards(Q("000000001C000008"));
  EXPECT_EQ(Lock().Written, QStringList({Q("collect:000000001C000008")}));
}

TEST_F(CabinetLockCards, MissingReaderLibraryRaisesTheDriversError) {
  ShopParameter.CabinetLockType = 0;
  Lock().SetLibrary(false);
  TDialogAnswerer noBoxes;
  try {
    TCashAssistBehavior::IssuingCards(QString());
    // FAIL records the failure and returns from the test; it does not throw, so the catch below
    // cannot take it for the driver's error.
    FAIL() << "no error";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), CabinetLockLoadFailedText);
  }
  // Collecting with an id, where the card is to be read before it is cleared, must raise the error
  // as well.
  EXPECT_THROW(TCashAssistBehavior::CollectCards(Q("000000001C000008")), EWexoException);
}

// The card dispenser (types 1 and 2).
TEST_F(CabinetLockCards, DispenserIssuesAndCollectsTheTagsLockerCard) {
  struct {
    const char* name;
    int type;
    char op;  // 'i' issue, 'c' collect, 'b' collect with box id
    const char* id;
    const char* box;
    const char* inDispenser;
    // What the dispenser has to record: type 1 gives the bare card id, type 2 adds the box, so tag
    // AA01 with box A08 becomes 1C000008@0A08.
    const char* issued;
    const char* collected;
    const char* message;  // "" none
    // Expected for op b only. On success it is put together from the box and the card: A08 is
    // padded to 0A08 and followed by 1C000008, between CABINET and -QR.
    const char* code;
  } cases[] = {
      {"1: issue the card lying there", 1, 'i', "", "", "1C000009", "1C000009", "", "", ""},
      {"1: issue the tag's locker card", 1, 'i', "AA01", "", "1C000008", "1C000008", "", "", ""},
      {"1: another card lies there", 1, 'i', "AA01", "", "1C000009", "", "", "发卡失败：卡号不匹配,请检查基础数据是否正确", ""},
      {"1: unknown hand tag", 1, 'i', "CC03", "", "1C000008", "", "", "", ""},
      {"1: empty dispenser", 1, 'i', "AA01", "", "", "", "", "", ""},
      {"2: issue bound to the tag's box", 2, 'i', "AA01", "", "1C000008", "1C000008@0A08", "", "", ""},
      {"2: no id issues nothing", 2, 'i', "", "", "1C000008", "", "", "", ""},
      {"1: collect any card", 1, 'c', "", "", "1C000009", "", "1C000009", "", ""},
      {"1: collect the expected card", 1, 'c', "1C000008", "", "1C000008", "", "1C000008", "", ""},
      {"1: collect another card", 1, 'c', "1C000008", "", "1C000009", "", "", "收卡失败:卡号不匹配,请检查基础数据是否正确", ""},
      {"1: collect from an empty dispenser", 1, 'c', "1C000008", "", "", "", "", "", ""},
      {"2: collect into the box of the card read", 2, 'c', "1C000009", "", "1C000009", "", "1C000009", "", ""},
      {"2: collect with box id", 2, 'b', "1C000008", "A08", "1C000008", "", "1C000008", "", "CABINET0A081C000008-QR"},
      {"2: box id refused", 2, 'b', "1C000008", "X-1", "1C000008", "", "", "收卡失败:柜号格式错误", ""},
      {"1: box id needs type 2", 1, 'b', "1C000008", "A08", "1C000008", "", "", "", ""},
      {"2: box id, empty dispenser", 2, 'b', "1C000008", "A08", "", "", "", "", ""},
  };
  // An id that names no tag, such as CC03, and an empty dispenser both end quietly, with nothing
  // issued and no box. A box appears when a card lies there but is not the one expected, as when
  // AA01 calls for 1C000008 and finds 1C000009, or when the box id X-1 is refused.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShopParameter.CabinetLockType = c.type;
    Dispenser().Reset();
    Dispenser().PutCard(Q(c.inDispenser));
    TDialogAnswerer answerer;
    // One OK is enough: a mismatch at the dispenser is reported and not tried again.
    if (*c.message) answerer.Answer(ID::OK);
    QString code = Q("old");
    if (c.op == 'i')
      TCashAssistBehavior::IssuingCards(Q(c.id));
    else if (c.op == 'c')
      TCashAssistBehavior::CollectCards(Q(c.id));
    else
      TCashAssistBehavior::CollectCardsWithBoxId(Q(c.id), Q(c.box), code);
    EXPECT_EQ(Dispenser().Issued.join(u','), Q(c.issued));
    EXPECT_EQ(Dispenser().Collected.join(u','), Q(c.collected));
    // The other calls never receive code, so there it would still hold the old text.
    if (c.op == 'b') { EXPECT_EQ(code, Q(c.code)); }
    if (*c.message) {
      EXPECT_EQ(answerer.Last().text, Q(c.message));
      EXPECT_EQ(answerer.Last().flags, Information);
    } else {
      EXPECT_TRUE(answerer.Calls().empty());
    }
  }
}

}  // namespace
