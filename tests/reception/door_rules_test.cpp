// The rules of the door windows without a window: business days and their
// presets, the guest-flow and open-bill filters, quick opening's lookups,
// lists and card-issue loop, the self-service entry and the free items.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "devices/lockers/cabinet_lock.h"
#include "devices/lockers/hand_brand_dispenser.h"
#include "devices/keyboard_wedge_reader.h"
#include "platform/message_box_host.h"
#include "tests/support/dialog_answerer.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/bill_finder_lockers.h"
#include "reception/entry_statistic_rules.h"
#include "reception/fast_invoice_rules.h"
#include "reception/gratis_consume_rules.h"
#include "reception/receive_browse_rules.h"
#include "reception/reception_day.h"
#include "reception/worker_input_consume_rules.h"

namespace {

// Turns a literal into the date-time type under test. Callers pass both full date-times and bare
// dates such as "2026-03-01", which the pick-up filter's cases use where the time of day plays no
// part.
TDateTime At(const char* aText) { return TDateTime::StrToDateTime(QString::fromLatin1(aText)); }

// A dataset of text columns from a header and rows.
std::unique_ptr<TClientDataSet> Table(const QStringList& aFields, const std::vector<QStringList>& aRows) {
  // Each column made here is text of at most 50 characters, even those that hold amounts or dates.
  // A rule tested on such a table reads its numbers by converting text. A test that needs real
  // date fields has to build its own columns.
  auto t = std::make_unique<TClientDataSet>();
  for (const QString& f : aFields) t->FieldDefs().Add(f, ftString, 50);
  t->CreateDataSet();
  for (const QStringList& row : aRows) {
    std::vector<Variant> v;
    // A null QString becomes a NULL field, while an empty but non-null string would be stored as a
    // value. Rows that mean "not set", such as an unstarted line's F_STARTDATETIME, must therefore
    // be written as QString().
    for (const QString& s : row) v.push_back(s.isNull() ? Variant::Null() : Variant(s));
    t->AppendRecord(v);
  }
  // Clears the change log, so the rows count as loaded data and not as pending inserts.
  t->MergeChangeLog();
  return t;
}

}  // namespace

// A business day is given by two clock times. When the end is earlier than the start, the day runs
// into the next calendar day. The date changes at the end time and not at the start: with 10:00 to
// 06:00, 05:59 on 10 March still belongs to 9 March, but 07:00 already belongs to 10 March
// although that day starts at 10:00.
TEST(ReceptionDay, BusinessDateAndPresets) {
  struct TCase {
    const char *start, *end, *now;
    TDayPreset preset;
    const char *from, *to;
  };
  // ThisMonth runs up to the end of yesterday's business day: at 07:00 on 10 March it stops at
  // 06:00 on 10 March. On the first of the month that rule would give an end of 1 March 06:00,
  // before the start at 10:00, so there the range covers the first day itself and stops at 2 March
  // 06:00.
  const TCase cases[] = {
      // A day within one calendar day.
      {"09:00:00", "23:00:00", "2026-03-10 08:00:00", TDayPreset::Today, "2026-03-10 09:00:00", "2026-03-10 23:00:00"},
      {"09:00:00", "23:00:00", "2026-03-10 08:00:00", TDayPreset::Yesterday, "2026-03-09 09:00:00", "2026-03-09 23:00:00"},
      // Past midnight, before its end: still yesterday's business day.
      {"10:00:00", "06:00:00", "2026-03-10 05:59:00", TDayPreset::Today, "2026-03-09 10:00:00", "2026-03-10 06:00:00"},
      {"10:00:00", "06:00:00", "2026-03-10 07:00:00", TDayPreset::Today, "2026-03-10 10:00:00", "2026-03-11 06:00:00"},
      {"10:00:00", "06:00:00", "2026-03-10 07:00:00", TDayPreset::Yesterday, "2026-03-09 10:00:00", "2026-03-10 06:00:00"},
      {"10:00:00", "06:00:00", "2026-03-10 07:00:00", TDayPreset::ThisMonth, "2026-03-01 10:00:00", "2026-03-10 06:00:00"},
      {"10:00:00", "06:00:00", "2026-03-01 07:00:00", TDayPreset::ThisMonth, "2026-03-01 10:00:00", "2026-03-02 06:00:00"},
      // The first of January before the end: the business date is 31 December.
      {"10:00:00", "06:00:00", "2026-01-01 03:00:00", TDayPreset::Today, "2025-12-31 10:00:00", "2026-01-01 06:00:00"},
  };
  for (const TCase& c : cases) {
    const TReceptionDayRange r = TReceptionDay(QString::fromLatin1(c.start), QString::fromLatin1(c.end)).Preset(c.preset, At(c.now));
    EXPECT_EQ(r.StartText(), QString::fromLatin1(c.from)) << c.now << " " << int(c.preset);
    EXPECT_EQ(r.EndText(), QString::fromLatin1(c.to)) << c.now << " " << int(c.preset);
  }
  const TReceptionDay day(QStringLiteral("10:00:00"), QStringLiteral("06:00:00"));
  // With true the period is the plain calendar day of the given time, whatever the business hours.
  // With false it is the business day, so the same 05:00 on 10 March gives a period that starts on
  // 9 March at 10:00.
  const TReceptionDayRange calendar = day.EntryStatisticPeriod(true, At("2026-03-10 05:00:00"));
  EXPECT_EQ(calendar.StartText(), QStringLiteral("2026-03-10 00:00:00"));
  EXPECT_EQ(calendar.EndText(), QStringLiteral("2026-03-10 23:59:59"));
  EXPECT_EQ(day.EntryStatisticPeriod(false, At("2026-03-10 05:00:00")).StartText(), QStringLiteral("2026-03-09 10:00:00"));
}

TEST(EntryStatisticRules, FilterOfTheTwoBoxesOnRows) {
  auto rows = Table({QStringLiteral("F_HandbrandShowID")}, {});
  // The helper makes text columns, and this filter compares times. The dataset is closed and its
  // definitions are replaced, so that the two time columns become real date-time fields before it
  // is created again.
  rows->Close();
  rows->FieldDefs().Clear();
  rows->FieldDefs().Add(QStringLiteral("F_HandbrandShowID"), ftString, 10);
  rows->FieldDefs().Add(QStringLiteral("F_EnterTime"), ftDateTime);
  rows->FieldDefs().Add(QStringLiteral("F_LeaveTime"), ftDateTime);
  rows->CreateDataSet();
  // Entered before the period and still here; entered in it and left; in it and here.
  rows->AppendRecord({Variant(QStringLiteral("1")), Variant(At("2026-03-09 20:00:00")), Variant::Null()});
  rows->AppendRecord({Variant(QStringLiteral("2")), Variant(At("2026-03-10 11:00:00")), Variant(At("2026-03-10 12:00:00"))});
  rows->AppendRecord({Variant(QStringLiteral("3")), Variant(At("2026-03-10 13:00:00")), Variant::Null()});
  const QString s = QStringLiteral("2026-03-10 10:00:00"), e = QStringLiteral("2026-03-11 06:00:00");
  struct TCase {
    bool entered, onScene;
    int rows;
  };
  // The two boxes add rows to each other and do not narrow the result. Entered alone keeps rows 2
  // and 3, on scene alone keeps rows 1 and 3, and both together keep all three; an "and" would
  // leave just row 3. With neither box set nothing is filtered.
  for (const TCase c : {TCase{false, false, 3}, TCase{true, true, 3}, TCase{false, true, 2}, TCase{true, false, 2}}) {
    const QString f = TEntryStatisticRules::RowFilter(c.entered, c.onScene, s, e);
    rows->SetFilter(f);
    // An empty filter text stands for "show everything", so filtering is switched off for it.
    rows->SetFiltered(!f.isEmpty());
    EXPECT_EQ(rows->RecordCount(), c.rows) << c.entered << c.onScene << " " << f.toStdString();
  }
}

TEST(ReceiveBrowseRules, PickUpFilterIgnoresTheYearAndRunsAcrossItsEnd) {
  struct TCase {
    const char *from, *to, *delivery;
    bool passes;
  };
  // Month and day decide, and both bounds are included, so a date in 2019 passes a range in 2026.
  // A range from 20 December to 5 January wraps: a day passes when it is on or after the first
  // bound or on or before the second. 31 December passes by the first half, 3 January by the
  // second, and 15 June by neither.
  const TCase cases[] = {
      {"2026-03-01", "2026-03-10", "2019-03-05", true},  {"2026-03-01", "2026-03-10", "2026-03-11", false},
      {"2026-03-01", "2026-03-10", "2026-03-01", true},  {"2026-03-01", "2026-03-10", "2026-03-10", true},
      {"2026-12-20", "2027-01-05", "2026-12-31", true},  {"2026-12-20", "2027-01-05", "2027-01-03", true},
      {"2026-12-20", "2027-01-05", "2026-06-15", false}, {"2026-12-20", "2027-01-05", "2027-01-06", false},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(TReceiveBrowseRules::PickUpPasses(true, At(c.delivery), At(c.from), At(c.to)), c.passes)
        << c.from << ".." << c.to << " " << c.delivery;
  // The range covers every day of the year, so the dates cannot refuse this row. The false flag
  // alone does.
  EXPECT_FALSE(TReceiveBrowseRules::PickUpPasses(false, TDateTime(), At("2026-01-01"), At("2026-12-31")));
}

TEST(ReceiveBrowseRules, SearchResolvesTagsAndQuotesTypedText) {
  // Tag B's chip id is the shown number of tag A: the chip id wins.
  auto tags = Table({QStringLiteral("F_ID"), QStringLiteral("F_SHOWID"), QStringLiteral("F_CARDID"), QStringLiteral("F_SHOPID")},
                    {{QStringLiteral("A"), QStringLiteral("101"), QStringLiteral("C1"), QStringLiteral("001")},
                     {QStringLiteral("B"), QStringLiteral("7"), QStringLiteral("101"), QStringLiteral("001")},
                     {QStringLiteral("C"), QStringLiteral("8"), QStringLiteral("C3"), QStringLiteral("002")},
                     {QStringLiteral("D"), QStringLiteral("8"), QStringLiteral("C4"), QStringLiteral("001")}});
  EXPECT_EQ(TReceiveBrowseRules::ResolveHandBrand(tags.get(), QStringLiteral("101"), QStringLiteral("001")), QStringLiteral("B"));
  // Tags C and D share the shown number 8. The shop passed in, 001, picks D, although C comes
  // first in the table.
  EXPECT_EQ(TReceiveBrowseRules::ResolveHandBrand(tags.get(), QStringLiteral("8"), QStringLiteral("001")), QStringLiteral("D"));
  // Text that matches no tag comes back unchanged, so the caller can still search for it as it was
  // typed.
  EXPECT_EQ(TReceiveBrowseRules::ResolveHandBrand(tags.get(), QStringLiteral("x'y"), QStringLiteral("001")), QStringLiteral("x'y"));

  auto bills = Table({QStringLiteral("F_ID"), QStringLiteral("F_HandBrandID"), QStringLiteral("F_RoomID")},
                     {{QStringLiteral("R1"), QStringLiteral("x'y"), QStringLiteral("r1")},
                      {QStringLiteral("R2"), QStringLiteral("B"), QStringLiteral("r2")}});
  // A typed quote is a character of the value, not the end of the text.
  bills->SetFilter(TReceiveBrowseRules::SearchFilter(QStringLiteral("x'y"), QString()));
  bills->SetFiltered(true);
  ASSERT_EQ(bills->RecordCount(), 1);
  EXPECT_EQ(bills->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("R1"));
  // Pasted into the filter as it stands, this text would add a condition that is true for each
  // row, and both bills would show. No rows means that the whole text was compared as one value.
  // Filtering is still switched on from the step before.
  bills->SetFilter(TReceiveBrowseRules::SearchFilter(QStringLiteral("x' or '1'='1"), QString()));
  EXPECT_EQ(bills->RecordCount(), 0);
  // With nothing to search for the filter text is empty, and not a condition that matches empty
  // fields.
  EXPECT_TRUE(TReceiveBrowseRules::SearchFilter(QString(), QString()).isEmpty());
}

TEST(ReceiveBrowseRules, DeleteAndOpenPermissions) {
  auto lines = Table({QStringLiteral("F_RECEIVEID"), QStringLiteral("F_GOODSID"), QStringLiteral("F_STARTDATETIME")},
                     {{QStringLiteral("R1"), QStringLiteral("Q1"), QString()},
                      {QStringLiteral("R1"), QStringLiteral("Q2"), QString()},
                      {QStringLiteral("R2"), QStringLiteral("Q1"), QStringLiteral("2026-03-10 10:00:00")},
                      {QStringLiteral("R3"), QStringLiteral("TEA"), QString()}});
  const QString queueItems = QStringLiteral("Q1,Q2");
  // A filter that hides R1 and R2 is set before the check. The check has to look past it, or it
  // would find no lines for R2 and wrongly answer true. It must also put the filter back, since a
  // window may be showing the same dataset; the two expectations after the calls hold it to that.
  lines->SetFilter(QStringLiteral("F_RECEIVEID = 'R3'"));
  lines->SetFiltered(true);
  // R1 passes because both its lines are queue items without a start time. R2 fails because its
  // line has started, and R3 because TEA is not in the list. R9 has no lines at all, so nothing
  // speaks against it and the answer is true.
  EXPECT_TRUE(TReceiveBrowseRules::OnlyUnstartedQueueItems(lines.get(), QStringLiteral("R1"), queueItems));
  EXPECT_FALSE(TReceiveBrowseRules::OnlyUnstartedQueueItems(lines.get(), QStringLiteral("R2"), queueItems));
  EXPECT_FALSE(TReceiveBrowseRules::OnlyUnstartedQueueItems(lines.get(), QStringLiteral("R3"), queueItems));
  EXPECT_TRUE(TReceiveBrowseRules::OnlyUnstartedQueueItems(lines.get(), QStringLiteral("R9"), queueItems));
  EXPECT_EQ(lines->Filter(), QStringLiteral("F_RECEIVEID = 'R3'"));
  EXPECT_EQ(lines->RecordCount(), 1);

  EXPECT_EQ(TReceiveBrowseRules::DeleteQuestion(QString(), QStringLiteral("R1")), QStringLiteral(u"您真的要删除单号为[R1]的接待单吗？"));
  EXPECT_EQ(TReceiveBrowseRules::DeleteQuestion(QStringLiteral("101"), QStringLiteral("R1")),
            QStringLiteral(u"您真的要删除房间[101]中单号为[R1]的接待单吗？"));
  const TDateTime opened = At("2026-03-01 10:00:00");
  // With both dates equal, the limit of days cannot be the reason. The first flag is false, and
  // that refuses the bill even though the second flag is true.
  EXPECT_EQ(TReceiveBrowseRules::CheckOpenCheckedOut(false, true, opened, opened, 3), QStringLiteral(u"对不起，您没有该权限！"));
  // The limit is inclusive to the second: exactly three days after 1 March 10:00 is still allowed,
  // and one second later is refused with the limit named in the text. A true second flag lifts the
  // limit, as the case a year later shows.
  EXPECT_TRUE(TReceiveBrowseRules::CheckOpenCheckedOut(true, false, opened, At("2026-03-04 10:00:00"), 3).isEmpty());
  EXPECT_EQ(TReceiveBrowseRules::CheckOpenCheckedOut(true, false, opened, At("2026-03-04 10:00:01"), 3),
            QStringLiteral(u"接待单已经结帐!并且已经超过重新录入员工的期限[3]天！请检查!"));
  EXPECT_TRUE(TReceiveBrowseRules::CheckOpenCheckedOut(true, true, opened, At("2027-03-04 10:00:01"), 3).isEmpty());
  int count = 0;
  // Text that is not a number is reported by the return value, so callers must test that before
  // they use the count.
  EXPECT_FALSE(TReceiveBrowseRules::ParsePersonCount(QStringLiteral("abc"), count));
  EXPECT_TRUE(TReceiveBrowseRules::ParsePersonCount(QStringLiteral("4"), count));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(TReceiveBrowseRules::PresetItems(false, true), (QStringList{QStringLiteral(u"当日"), QStringLiteral(u"昨日")}));
  EXPECT_TRUE(TReceiveBrowseRules::PresetItems(false, false).isEmpty());
}

TEST(FastInvoiceRules, LookupsInTheirOrder) {
  auto shopRooms = Table({QStringLiteral("F_ID"), QStringLiteral("F_SHOWID")}, {{QStringLiteral("R01"), QStringLiteral("101")}});
  auto rooms = Table({QStringLiteral("F_ID"), QStringLiteral("F_SHOWID")},
                     {{QStringLiteral("R01"), QStringLiteral("101")}, {QStringLiteral("R09"), QStringLiteral("901")}});
  EXPECT_EQ(TFastInvoiceLookup::Room(QStringLiteral("101"), shopRooms.get(), rooms.get()).ID, QStringLiteral("R01"));
  // R09 is missing from the shop's own rooms and is found in the second, wider list by its id. The
  // hit carries the shown number 901, so the caller can replace the typed id with it.
  const TFastInvoiceHit byId = TFastInvoiceLookup::Room(QStringLiteral("R09"), shopRooms.get(), rooms.get());
  EXPECT_EQ(byId.ShowID, QStringLiteral("901"));
  EXPECT_EQ(TFastInvoiceLookup::Room(QStringLiteral("555"), shopRooms.get(), rooms.get()).Message,
            QStringLiteral(u"您输入的房间店号错误,请检查!"));
  // Empty lists get a message of their own, which points to downloading the data, because a wrong
  // number is not the cause there. Empty input is accepted even then, as it means that no room was
  // entered.
  auto none = Table({QStringLiteral("F_ID"), QStringLiteral("F_SHOWID")}, {});
  EXPECT_EQ(TFastInvoiceLookup::Room(QStringLiteral("101"), none.get(), none.get()).Message,
            QStringLiteral(u"当前店内没有设置房间请检查！\r可尝试重新下载数据再进行操作。"));
  EXPECT_TRUE(TFastInvoiceLookup::Room(QString(), none.get(), none.get()).Ok());

  auto tags = Table({QStringLiteral("F_ID"), QStringLiteral("F_SHOWID"), QStringLiteral("F_CARDID"), QStringLiteral("F_CABINETLOCKCARDID")},
                    {{QStringLiteral("H1"), QStringLiteral("1"), QStringLiteral("101"), QStringLiteral("AA01")},
                     {QStringLiteral("H2"), QStringLiteral("101"), QStringLiteral("C2"), QStringLiteral("AA02")}});
  // "101" is the card id of H1 and also the shown number of H2. The card id is tried first, so H1
  // is found although H2 also matches.
  EXPECT_EQ(TFastInvoiceLookup::HandBrand(QStringLiteral("101"), tags.get(), tags.get()).ID, QStringLiteral("H1"));
  EXPECT_EQ(TFastInvoiceLookup::HandBrand(QStringLiteral("H2"), tags.get(), tags.get()).ShowID, QStringLiteral("101"));
  EXPECT_EQ(TFastInvoiceLookup::HandBrand(QStringLiteral("zz"), tags.get(), tags.get()).Message,
            QStringLiteral(u"您输入的手牌错误,请检查! \r可下载数据再重试。"));
  // These two lookups are each other's reverse: from the locker card to the tag's shown number,
  // and from the shown number to the locker card.
  EXPECT_EQ(TFastInvoiceLookup::HandBrandByLockerCard(tags.get(), QStringLiteral("AA02")), QStringLiteral("101"));
  EXPECT_EQ(TFastInvoiceLookup::LockerCardOf(tags.get(), QStringLiteral("1")), QStringLiteral("AA01"));
}

TEST(FastInvoiceRules, OpenedListTellsTagsApartWhole) {
  TFastInvoiceLists lists(At("2026-03-10 10:00:00"));
  // The checkout mark starts two minutes before the time given to the constructor, so checkouts
  // from just before the start are still picked up.
  EXPECT_EQ(lists.LastCheckoutTime, At("2026-03-10 09:58:00"));
  ASSERT_TRUE(lists.AddOpened({QStringLiteral("R1"), QStringLiteral("301"), QStringLiteral("101"), QString()}));
  // The bill id is the key. A second entry with the same id is refused even though its other parts
  // differ.
  EXPECT_FALSE(lists.AddOpened({QStringLiteral("R1"), QString(), QString(), QString()}));
  // The parts are joined with slashes, and an empty last part keeps its slash. A search for a tag
  // must therefore compare the tag's own field and not look for a piece of this text.
  EXPECT_EQ(lists.Opened().front().Value(), QStringLiteral("301/101/"));
  // "1" is part of "101" and of the room "301", but no bill carries tag 1.
  EXPECT_FALSE(lists.IsOpenWithHandBrand(QStringLiteral("1")));
  EXPECT_FALSE(lists.IsOpenWithHandBrand(QStringLiteral("301")));
  EXPECT_TRUE(lists.IsOpenWithHandBrand(QStringLiteral("101")));

  TClientDataSet rows;
  rows.FieldDefs().Add(QStringLiteral("F_SHOWID"), ftString, 10);
  rows.FieldDefs().Add(QStringLiteral("F_ID"), ftString, 30);
  rows.FieldDefs().Add(QStringLiteral("F_DATETIME"), ftDateTime);
  rows.CreateDataSet();
  // Both rows have the shown number 5. The first one, C1 at 10:01:00, is kept and the second is
  // skipped. The time mark still moves past the skipped row: the newest time 10:02:00 plus one
  // second gives 10:02:01.
  rows.AppendRecord({Variant(QStringLiteral("5")), Variant(QStringLiteral("C1")), Variant(At("2026-03-10 10:01:00"))});
  rows.AppendRecord({Variant(QStringLiteral("5")), Variant(QStringLiteral("C2")), Variant(At("2026-03-10 10:02:00"))});
  lists.MergeCheckouts(&rows);
  ASSERT_EQ(lists.CheckedOut().size(), 1u);
  EXPECT_EQ(lists.CheckedOut().front().Value(), QStringLiteral("C1 10:01:00"));
  EXPECT_EQ(lists.LastCheckoutTime, At("2026-03-10 10:02:01"));
  // Taking an entry also removes it, so the second call for the same number finds nothing.
  EXPECT_TRUE(lists.TakeCheckedOut(QStringLiteral("5")));
  EXPECT_FALSE(lists.TakeCheckedOut(QStringLiteral("5")));

  // A limit of 0 forbids deleting altogether, even at the moment of opening; it does not mean "no
  // limit". With a limit of 5, a bill of six minutes is refused and one of four minutes may go.
  EXPECT_EQ(TFastInvoiceRules::CheckDelete(0, At("2026-03-10 10:00:00"), At("2026-03-10 10:00:00")),
            QStringLiteral(u"系统不允许删除接待单，如有需要删除，请联系管理员设置."));
  EXPECT_EQ(TFastInvoiceRules::CheckDelete(5, At("2026-03-10 10:00:00"), At("2026-03-10 10:06:00")),
            QStringLiteral(u"接待时间已经超过系统设置的可删除时间[5]分钟，不可以删除."));
  EXPECT_TRUE(TFastInvoiceRules::CheckDelete(5, At("2026-03-10 10:00:00"), At("2026-03-10 10:04:00")).isEmpty());
}

// Puts the simulated dispenser behind the RF003 functions for one test. The simulator and the
// library source are shared by the whole process, so both are reset before and after each test;
// otherwise queued failures or a card left lying would leak into the next one.
class CardIssueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SimulatedHandBrandDispenser()->Reset();
    // The source is a function that hands out the library, so the code under test reaches the
    // simulator through the same calls it uses for a device.
    SetRF003LibrarySource([] { return SimulatedHandBrandDispenser(); });
  }
  void TearDown() override {
    SimulatedHandBrandDispenser()->Reset();
    SetRF003LibrarySource(nullptr);
  }
};

TEST_F(CardIssueTest, DispenserFailingTwiceIssuesOnceWithoutReentry) {
  TSimulatedHandBrandDispenser& d = *SimulatedHandBrandDispenser();
  d.PutCard(QStringLiteral("0A0B0C0D"));
  // Each queued code answers one try. Try 1 gets code 1, try 2 gets code 3, and try 3 finds the
  // queue empty and succeeds, which gives the two waits and three tries expected below.
  d.FailNextIssues({1, 3});
  TCardIssueLoop loop;
  QStringList shown;
  int waits = 0;
  // Starts with a value that is not the expected one, so the check for Busy fails if the inner
  // call never runs.
  TCardIssueLoop::TResult inner = TCardIssueLoop::TResult::Issued;
  TCardIssueLoop::THooks hooks;
  hooks.Issue = [](const QString& aCard, QString& aMessage) { return RF003SetCard(aCard, aMessage); };
  hooks.ShowFailure = [&](const QString& aText) { shown << aText; };
  // While the loop waits, window messages run: a second opening tries the
  // loop again and must be refused.
  hooks.Wait = [&] {
    ++waits;
    // Runs inside the outer Run, with the same loop and the same hooks. If the loop accepted it,
    // the inner run would use up a queued failure or issue the card itself, and the counts of
    // tries and issued cards would no longer fit.
    inner = loop.Run(QStringLiteral("0A0B0C0D"), hooks);
  };
  hooks.ReadAgain = [] { return QStringLiteral("0A0B0C0D"); };
  hooks.TakeAbort = [] { return false; };
  EXPECT_EQ(loop.Run(QStringLiteral("0A0B0C0D"), hooks), TCardIssueLoop::TResult::Issued);
  EXPECT_EQ(inner, TCardIssueLoop::TResult::Busy);
  EXPECT_EQ(waits, 2);
  EXPECT_EQ(d.Tries, 3);
  EXPECT_EQ(d.Issued, QStringList{QStringLiteral("0A0B0C0D")});
  // The last entry is empty: after the successful try the loop calls ShowFailure once more with no
  // text, which clears the message left by the try before.
  EXPECT_EQ(shown, (QStringList{QStringLiteral(u"操作失败:发卡器连接不正常"), QStringLiteral(u"操作失败:读卡出错"), QString()}));
  EXPECT_FALSE(loop.Running());
}

TEST_F(CardIssueTest, BackspaceOrAVanishedCardEndsTheTries) {
  TSimulatedHandBrandDispenser& d = *SimulatedHandBrandDispenser();
  d.PutCard(QStringLiteral("0A0B0C0D"));
  // Enough failures are queued that neither run ends by issuing the card. The first has to end by
  // the abort and the second by the vanished card.
  d.FailNextIssues({2, 2, 2});
  TCardIssueLoop loop;
  int waits = 0;
  // ShowFailure is left unset although tries fail, so the loop has to cope with that hook being
  // empty.
  TCardIssueLoop::THooks hooks;
  hooks.Issue = [](const QString& aCard, QString& aMessage) {
    return RF003SetCardWithBoxID(aCard, QStringLiteral("0012"), aMessage);
  };
  hooks.Wait = [&] { ++waits; };
  hooks.ReadAgain = [] { return QStringLiteral("0A0B0C0D"); };
  // Turns true after one wait, so the abort is seen between two tries and not before the first.
  hooks.TakeAbort = [&] { return waits == 1; };
  EXPECT_EQ(loop.Run(QStringLiteral("0A0B0C0D"), hooks), TCardIssueLoop::TResult::Aborted);
  hooks.TakeAbort = [] { return false; };
  // The second run uses the same loop object, which shows that an abort leaves it ready for use
  // and not marked as running. An empty id from reading again means that the card is gone.
  hooks.ReadAgain = [] { return QString(); };
  EXPECT_EQ(loop.Run(QStringLiteral("0A0B0C0D"), hooks), TCardIssueLoop::TResult::CardGone);
  EXPECT_TRUE(d.Issued.isEmpty());
}

TEST_F(CardIssueTest, DispenserCodesAndBoxIssue) {
  TSimulatedHandBrandDispenser& d = *SimulatedHandBrandDispenser();
  QString card, message;
  // An empty reader is no error: the id comes back empty while the device still counts as ready.
  // Callers tell "no card" from "no device" by DispenserReady.
  RF003ReadCardID(card);
  EXPECT_TRUE(card.isEmpty());
  EXPECT_TRUE(DispenserReady);
  EXPECT_FALSE(RF003SetCard(QStringLiteral("11223344"), message));
  EXPECT_EQ(message, QStringLiteral(u"准备写卡失败,可能卡位置移动了,请放回原位置..."));
  d.PutCard(QStringLiteral("11223344"));
  RF003ReadCardID(card);
  EXPECT_EQ(card, QStringLiteral("11223344"));
  // Another card than expected is never issued.
  EXPECT_FALSE(RF003SetCard(QStringLiteral("99999999"), message));
  EXPECT_EQ(message, QStringLiteral(u"卡号不匹配,请检查基础数据是否正确"));
  // The variant with a box also reports both ids, the expected one first and the one on the reader
  // second, divided by "|".
  EXPECT_FALSE(RF003SetCardWithBoxID(QStringLiteral("99999999"), QStringLiteral("12"), message));
  EXPECT_EQ(message, QStringLiteral(u"卡号不匹配|99999999|11223344"));
  // The mismatches were found before the library was asked to issue anything, so no try has been
  // counted yet.
  EXPECT_EQ(d.Tries, 0);
  // The box number is read as hexadecimal digits, so "12G" is refused because of its G.
  EXPECT_FALSE(RF003SetCardWithBoxID(QStringLiteral("11223344"), QStringLiteral("12G"), message));
  EXPECT_EQ(message, DispenserBoxIDText);
  // The codes of the library, 9 without a message.
  d.FailNextIssues({5, 9});
  EXPECT_FALSE(RF003SetCard(QStringLiteral("11223344"), message));
  EXPECT_EQ(message, QStringLiteral(u"写动态密码出错"));
  // Code 9 is still a failure although the message is empty, so callers must go by the return
  // value and not by the text. The call also clears the message of the code before it.
  EXPECT_FALSE(RF003SetCard(QStringLiteral("11223344"), message));
  EXPECT_TRUE(message.isEmpty());
  // Both queued codes are used up, so this try succeeds. The box number is padded to four digits:
  // "1A3" is issued as "01A3".
  EXPECT_TRUE(RF003SetCardWithBoxID(QStringLiteral("11223344"), QStringLiteral("1A3"), message));
  EXPECT_EQ(d.Issued, QStringList{QStringLiteral("11223344@01A3")});
  // Collecting with no expected id takes the card lying there, and makes
  // the box's QR code.
  d.PutCard(QStringLiteral("0A0B0C0D"));
  QString code;
  EXPECT_TRUE(RF003ClearCardAndMakeQrCode(QString(), QStringLiteral("7"), message, code));
  EXPECT_EQ(d.Collected, QStringList{QStringLiteral("0A0B0C0D")});
  EXPECT_EQ(code.size(), 22);
  // The code is built from the padded box, 7 becoming the bytes 00 07, and from the id of the
  // collected card, although no expected id was passed in.
  EXPECT_EQ(code, SimulatedBoxQrCode(QByteArray::fromHex("0007"), QByteArray::fromHex("0A0B0C0D")));
  d.PutCard(QStringLiteral("0A0B0C0D"));
  // Queued failures answer collecting as well as issuing. The card is put back first, because the
  // collecting before took it away.
  d.FailNextIssues({4});
  EXPECT_FALSE(RF003ClearCard(QString(), message));
  EXPECT_EQ(message, QStringLiteral(u"设置状态出错"));
  QByteArray box;
  // The digits are hexadecimal and not decimal: "12" gives the bytes 00 12, not 00 0C. Short input
  // is filled up with zeros on the left to two bytes.
  ASSERT_TRUE(DispenserBoxBytes(QStringLiteral("12"), box));
  EXPECT_EQ(box, QByteArray::fromHex("0012"));
  ASSERT_TRUE(DispenserBoxBytes(QStringLiteral("01A3"), box));
  EXPECT_EQ(box, QByteArray::fromHex("01A3"));
}

TEST_F(CardIssueTest, MissingLibraryOrDevice) {
  SetRF003LibrarySource(nullptr);  // no setting: no library
  TDialogAnswerer answers;
  QString card, message, code;
  // Each missing library leads to two message boxes, one for the file and one for the reader that
  // is not initialised, so two answers are queued. A box without an answer would fail the test.
  answers.Answer(ID::OK).Answer(ID::OK);
  RF003ReadCardID(card);
  EXPECT_TRUE(card.isEmpty());
  EXPECT_EQ(answers.Texts(), (QStringList{QStringLiteral(u"DLL文件:[RF003Reader.dll]不存在"),
                                          QStringLiteral(u"没有初始化成功,请重新连接读卡器!")}));
  answers.Clear();
  answers.Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(RF003ClearCardAndMakeQrCode(QString(), QStringLiteral("1"), message, code));
  EXPECT_EQ(answers.Texts().first(), QStringLiteral(u"DLL文件:[RF003Reader.dll]不存在"));
  EXPECT_FALSE(DispenserReady);
  // A device that does not open.
  SetRF003LibrarySource([] { return SimulatedHandBrandDispenser(); });
  // The library is present now, but opening the device fails. That gives one message box and not
  // two, and the card is not tried.
  SimulatedHandBrandDispenser()->OpenResult = 0;
  answers.Answer(ID::OK);
  EXPECT_FALSE(RF003SetCard(QStringLiteral("11223344"), message));
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"没有初始化成功,请重新连接读卡器!"));
  EXPECT_EQ(SimulatedHandBrandDispenser()->Tries, 0);
}

TEST(CabinetLock, MissingLibraryFailingReadingAndOneReadingAtATime) {
  TSimulatedCabinetLock& lock = *SimulatedCabinetLock();
  // This test has no fixture, so it resets the shared simulator itself at the start and at the
  // end.
  lock.Reset();
  lock.SetLibrary(false);
  try {
    // A missing library shows up as an exception from the constructor, so no driver object exists
    // without its library.
    TCabinetLock driver;
    FAIL() << "created without its library";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), CabinetLockLoadFailedText);
  }
  lock.SetLibrary(true);
  QString card;
  // Reading has three outcomes: false when no card is lying there, true with the id, and an
  // exception when the reader itself fails. Callers must not take the first for a fault.
  EXPECT_FALSE(TCabinetLock().ReadCardId(card));
  lock.PutCard(QStringLiteral("00112233445566AA"));
  EXPECT_TRUE(TCabinetLock().ReadCardId(card));
  EXPECT_EQ(card, QStringLiteral("00112233445566AA"));
  lock.FailNextReading(QStringLiteral(u"读卡器无响应"));
  EXPECT_THROW(TCabinetLock().ReadCardId(card), EWexoException);
  {
    // The guard holds the reading for as long as it lives. The second one is refused while the
    // first exists, and leaving the block frees the reading again, so an early return or an
    // exception cannot leave it busy.
    TLockerCardReading outer;
    ASSERT_TRUE(outer.Acquired());
    EXPECT_TRUE(TLockerCardReading::Busy());
    TLockerCardReading inner;  // a tick during the reading's message box
    EXPECT_FALSE(inner.Acquired());
  }
  EXPECT_FALSE(TLockerCardReading::Busy());
  lock.Reset();
}

TEST(KeyboardWedgeReader, ReadTypedAndPastedText) {
  qint64 now = 1000;
  // The watch takes its time from this clock, and the swipe moves it forward through the callback.
  // The test therefore needs no real waiting and does not depend on the speed of the machine.
  TKeyboardWedgeWatch::SetTickClock([&] { return now; });
  QLineEdit edit;
  TKeyboardWedgeWatch watch(&edit, 300);
  TSimulatedWedgeReader::Swipe(&edit, QStringLiteral("A1B2C3"), false, [&](int ms) { now += ms; });
  EXPECT_EQ(edit.text(), QStringLiteral("A1B2C3"));
  EXPECT_TRUE(watch.Judge());
  // Judging also resets the start of the input to 0, so the next input is timed afresh.
  EXPECT_EQ(watch.KeydownDatetime(), 0);
  // Typed by hand: slower than the reading time.
  edit.clear();
  // The 400 passed here lies above the 300 the watch was given, so the same kind of key events is
  // now judged as typed.
  TSimulatedWedgeReader::Swipe(&edit, QStringLiteral("101"), false, [&](int ms) { now += ms; }, 400);
  EXPECT_FALSE(watch.Judge());
  // Pasted text counts as typed, however fast.
  edit.clear();
  // The clock stands still during this key press, so time alone would speak for a reader. The
  // Ctrl+V key itself has to decide.
  QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
  QApplication::sendEvent(&edit, &paste);
  EXPECT_FALSE(watch.Judge());
  // The clock function holds a reference to the local variable above. Left in place, it would read
  // a dead variable in a later test.
  TKeyboardWedgeWatch::SetTickClock({});
}

TEST(WorkerInputConsumeEntry, SlotsWorkersPriceAndTheLine) {
  auto rules = Table({QStringLiteral("F_AUTOID"), QStringLiteral("F_GOODSID"), QStringLiteral("F_HEADSHIPID"),
                      QStringLiteral("F_MONEYFACTOR"), QStringLiteral("F_DEDUCT"), QStringLiteral("F_DEDUCTTYPE")},
                     {{QStringLiteral("7"), QStringLiteral("G1"), QStringLiteral("H1"), QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("1")},
                      {QStringLiteral("8"), QStringLiteral("G1"), QStringLiteral("H2"), QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("1")},
                      {QStringLiteral("9"), QStringLiteral("G1"), QStringLiteral("H3"), QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("1")},
                      {QStringLiteral("10"), QStringLiteral("G2"), QStringLiteral("H1"), QStringLiteral("100"), QStringLiteral("5"), QStringLiteral("1")}});
  auto workers = Table({QStringLiteral("F_ID"), QStringLiteral("F_ARCHIVESID")},
                       {{QStringLiteral("008"), QStringLiteral("A8")}, {QStringLiteral("009"), QStringLiteral("A9")}});
  TWorkerInputConsumeEntry entry;
  // One slot is made for each rule of the chosen goods: rules 7, 8 and 9 give three slots, and
  // rule 10 is left out because it belongs to G2.
  entry.BuildSlots(rules.get(), QStringLiteral("G1"), At("2026-03-10 10:00:00"));
  TClientDataSet* slotRows = entry.Slots();
  ASSERT_EQ(slotRows->RecordCount(), 3);
  // New slots carry the placeholder id -10000 until MakeLine gives them their real ones.
  EXPECT_EQ(slotRows->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("-10000"));

  QString message;
  // EnterWorker fills the current row, so the slot has to be chosen first. Record numbers start at
  // 1.
  slotRows->SetRecNo(1);
  // The "+" at the end is cut off before the lookup and sets the F_ISNAMED mark. The slot stores
  // the worker's archive id, A8, and not the typed number 008.
  ASSERT_TRUE(entry.EnterWorker(QStringLiteral("008+"), workers.get(), message));
  EXPECT_EQ(slotRows->FieldByName(QStringLiteral("F_WORKERID"))->AsString(), QStringLiteral("A8"));
  EXPECT_EQ(slotRows->FieldByName(QStringLiteral("F_ISNAMED"))->AsInteger(), 1);
  // Without "+" the mark stays as it was.
  ASSERT_TRUE(entry.EnterWorker(QStringLiteral("008"), workers.get(), message));
  EXPECT_EQ(slotRows->FieldByName(QStringLiteral("F_ISNAMED"))->AsInteger(), 1);
  slotRows->SetRecNo(2);
  // An unknown number leaves the slot empty and does not store the typed text, so HasEmptySlot
  // still reports it.
  EXPECT_FALSE(entry.EnterWorker(QStringLiteral("777"), workers.get(), message));
  EXPECT_EQ(message, QStringLiteral(u"您输入的[777]员工编号不存在，请检查！"));
  EXPECT_TRUE(slotRows->FieldByName(QStringLiteral("F_WORKERID"))->IsNull());
  EXPECT_TRUE(entry.HasEmptySlot());

  auto promotion = Table({QStringLiteral("F_NAME"), QStringLiteral("F_SERVEREBATE"), QStringLiteral("F_GOODSREBATE")},
                         {{QStringLiteral(u"春季"), QStringLiteral("80"), QStringLiteral("90")}});
  // The service rebate is a percentage of the price that remains: 100 at 80 gives 80. It applies
  // when the flag is set and the kind is a service; a false flag or another kind leaves the price
  // at 100, even though the promotion also holds a goods rebate of 90.
  EXPECT_EQ(TWorkerInputConsumeEntry::LinePrice(Currency(100), true, promotion.get(), QStringLiteral(u"服务项目")), Currency(80));
  EXPECT_EQ(TWorkerInputConsumeEntry::LinePrice(Currency(100), false, promotion.get(), QStringLiteral(u"服务项目")), Currency(100));
  EXPECT_EQ(TWorkerInputConsumeEntry::LinePrice(Currency(100), true, promotion.get(), QStringLiteral(u"其他")), Currency(100));

  TWorkerInputConsumeEntry::TItem item{QStringLiteral("G1"), QStringLiteral(u"服务项目"), QStringLiteral(u"未开始"), QStringLiteral("%"),
                                       Currency(100), Currency(10), true, false};
  // Turns the entry into one consume line with id 500 and numbers the filled slots from 42. The
  // two callbacks translate ids for the readable summary, A8 into 008 and H1 into its title.
  entry.MakeLine(QStringLiteral("R1"), item, promotion.get(), QStringLiteral(u"前台甲"), 500, 42, At("2026-03-10 10:00:00"),
                 [](const QString& a) { return a == QStringLiteral("A8") ? QStringLiteral("008") : QString(); },
                 [](const QString& h) { return h == QStringLiteral("H1") ? QStringLiteral(u"技师") : h; });
  ASSERT_EQ(slotRows->RecordCount(), 1);  // the two empty slotRows are dropped
  EXPECT_EQ(slotRows->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("42"));
  EXPECT_EQ(slotRows->FieldByName(QStringLiteral("F_CONSUMEID"))->AsString(), QStringLiteral("500"));
  EXPECT_EQ(slotRows->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString(), QStringLiteral("R1"));
  TClientDataSet* line = entry.Lines();
  ASSERT_EQ(line->RecordCount(), 1);
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString(), QStringLiteral("R1"));
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_OLDPRICE"))->AsCurrency(), Currency(100));
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency(), Currency(80));
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_OLDSUM"))->AsCurrency(), Currency(100));
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_RECEIVABLESUM"))->AsCurrency(), Currency(80));
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_GATHERINGSUM"))->AsCurrency(), Currency(80));
  // The cost is given as 10 with "%", and is reckoned on the rebated price: 10 percent of 80 is 8.
  // On the old price it would be 10.
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_COST"))->AsCurrency(), Currency(8));
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_USERID"))->AsString(), QStringLiteral(u"前台甲"));
  // The summary is put together from the worker's number, the "+" of a named worker, the title and
  // the money factor of the rule: 008, +, 技师, 100%.
  EXPECT_EQ(line->FieldByName(QStringLiteral("F_WORKERDEDUCT"))->AsString(), QStringLiteral(u"008+技师100%"));
}

TEST(GratisConsumeEdit, TeaBillsReturnsAndWhatASaveAnnounces) {
  TGratisConsumeEdit edit;
  edit.Load(QStringLiteral("R1"), {}, {});
  TClientDataSet* bills = edit.TeaBills();
  // Values go in by column position, so these rows depend on the order in which the edit defines
  // its columns. A new column in the middle would shift them.
  bills->AppendRecord({Variant(QStringLiteral("T1")), Variant(QStringLiteral("R1")), Variant(At("2026-03-10 09:00:00")),
                       Variant(At("2026-03-10 09:30:00"))});
  TClientDataSet* items = edit.Items();
  items->AppendRecord({Variant(QStringLiteral("001-000001")), Variant(QStringLiteral("R1")), Variant(QStringLiteral("TEA")),
                       Variant(Currency(5)), Variant(Currency(2)), Variant(QStringLiteral("1")), Variant::Null(),
                       Variant::Null(), Variant(At("2026-03-10 09:00:00")), Variant::Null(), Variant(QStringLiteral("T1")),
                       Variant::Null()});
  // Merging both change logs makes the rows count as saved, and the test rests on that: HasChanges
  // must start false, and later steps treat saved and new lines differently.
  items->MergeChangeLog();
  bills->MergeChangeLog();
  EXPECT_FALSE(edit.HasChanges(true));

  // The only tea bill is closed: the new line opens a second one.
  edit.AddGoods({QStringLiteral("NUT"), QStringLiteral("1"), Currency(3)}, true, true, [] { return QStringLiteral("T2"); },
                QString(), At("2026-03-10 10:00:00"));
  EXPECT_EQ(bills->RecordCount(), 2);
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_TEABILLID"))->AsString(), QStringLiteral("T2"));
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("-10000"));
  EXPECT_FALSE(edit.ReturnCurrent());  // an unsaved line is not returned

  // AddGoods leaves the new line current, so the saved one has to be found again before it can be
  // returned.
  ASSERT_TRUE(items->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-000001"))));
  // A return does not change the saved line. It adds a line with the opposite amount, 2 becoming
  // -2, for the same goods and on the same tea bill T1, although that bill is closed. The new line
  // is then current.
  ASSERT_TRUE(edit.ReturnCurrent());
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_AMOUNT"))->AsCurrency(), Currency(-2));
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_GOODSID"))->AsString(), QStringLiteral("TEA"));
  EXPECT_EQ(items->FieldByName(QStringLiteral("F_TEABILLID"))->AsString(), QStringLiteral("T1"));
  // A saved line's remark alone announces nothing; a new goods does.
  ASSERT_TRUE(items->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-000001"))));
  items->Edit();
  items->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(QStringLiteral(u"少糖"));
  items->Post();
  std::vector<TGratisConsumeEdit::TAnnounce> a = edit.ToAnnounce();
  // The new NUT line and the return are announced, in the order they were added. The saved line
  // with the changed remark is left out.
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].GoodsID, QStringLiteral("NUT"));
  EXPECT_EQ(a[1].Amount, Currency(-2));
  // The callback for a new bill number is empty here, so with both flags false the line has to be
  // added without asking for one.
  edit.AddGoods({QStringLiteral("FRUIT"), QStringLiteral("1"), Currency(8)}, false, false, {}, QString(), At("2026-03-10 10:00:00"));
  EXPECT_EQ(edit.ToAnnounce().size(), 3u);

  // A saved line is deleted only with the right.
  ASSERT_TRUE(items->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-000001"))));
  EXPECT_FALSE(edit.DeleteCurrent(false));
  EXPECT_TRUE(edit.DeleteCurrent(true));
}

TEST(GratisConsumeEdit, GoodsFilterQuotesTypedText) {
  auto goods = Table({QStringLiteral("F_ID"), QStringLiteral("F_NAME"), QStringLiteral("F_SHOWID")},
                     {{QStringLiteral("G1"), QStringLiteral(u"绿茶"), QStringLiteral("01")},
                      {QStringLiteral("G2"), QStringLiteral("Tom's tea"), QStringLiteral("02")}});
  // Typed text is matched as a part of the value: "'s t" is found inside "Tom's tea", and "0" is
  // in both shown numbers. The text with "or" is looked for literally and finds nothing, and empty
  // text keeps both rows.
  for (const auto& [text, rows] : std::vector<std::pair<QString, int>>{{QStringLiteral("'s t"), 1},
                                                                        {QStringLiteral("' or '1'='1"), 0},
                                                                        {QString(), 2},
                                                                        {QStringLiteral("0"), 2}}) {
    goods->SetFilter(GratisGoodsFilter(text));
    goods->SetFiltered(true);
    EXPECT_EQ(goods->RecordCount(), rows) << text.toStdString();
  }
}

// A locker card laid on the reader while the bill finder merges: the card
// names its hand tag; a free tag is told, a tag with a bill is merged and
// its card taken back; with cabinet boxes (type 2) also a tag merged
// already, and the box's QR ticket is printed with the tag's number.
TEST(BillFinderLockers, CardsNameTagsAndTicketsFollowTheBoxes) {
  auto tags = Table({"F_ID", "F_SHOWID", "F_CABINETLOCKCARDID"},
                    {{"HB1", "8001", "C1"}, {"HB2", "8002", "C2"}, {"HB3", "8003", "C3"}});
  // This is the list of bills merged so far. It holds HB1, so that tag counts as merged already,
  // while HB2 has a bill that is not yet in the list.
  auto bills = Table({"F_ID", "F_HANDBRANDID"}, {{"R1", "HB1"}});
  QStringList done;
  TBillFinderLockerActions a;
  a.IsFree = [](const QString& tag) { return tag == "HB3"; };
  a.Collect = [&](const QString& card) { done << "collect " + card; };
  a.CollectWithBox = [&](const QString& card, const QString& box, QString& qr) {
    done << "box " + card + " " + box;
    // One card gets a QR text and the other an empty one, so both the printing and the skipping of
    // the ticket are covered. The box number passed in is the tag's shown number.
    qr = card == "C2" ? QStringLiteral("QR-") + box : QString();
  };
  a.Merge = [&](const QString& shown) { done << "merge " + shown; };
  a.PrintQrTicket = [&](const QString& qr, const QString& id) {
    done << "ticket " + qr + " " + id;
    return 1;
  };
  a.Tell = [&](const QString& text) { done << text; };
  struct TCase {
    const char* card;
    int type;
    bool handled;
    QStringList done;
  };
  // The lists also fix the order of the steps: the card is taken back, then the tag is merged,
  // then the ticket is printed. C1 shows what the type changes: with type 1 a merged tag is left
  // alone, with type 2 its card is still collected with the box. A free tag is told to the user
  // but counts as not handled.
  const TCase cases[] = {
      {"C9", 0, false, {}},                                     // no tag
      {"C3", 0, false, {QStringLiteral(u"手牌[8003]没有接待单")}},  // free tag
      {"C2", 1, true, {"collect C2", "merge 8002"}},
      {"C1", 1, false, {}},  // merged already
      {"C1", 2, true, {"box C1 8001", "merge 8001"}},            // no QR text: no ticket
      {"C2", 2, true, {"box C2 8002", "merge 8002", "ticket QR-8002 8002"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.card) + " type " + std::to_string(c.type));
    // The callbacks write into one shared list, so it is emptied before each case.
    done.clear();
    EXPECT_EQ(HandleBillFinderLockerCard(QString::fromLatin1(c.card), c.type, tags.get(), bills.get(), a), c.handled);
    EXPECT_EQ(done, c.done);
  }
  // No working bill list: nothing.
  TClientDataSet closed;
  // C2 with type 1 was handled above, so the closed bill list is the one reason for the refusal
  // here.
  EXPECT_FALSE(HandleBillFinderLockerCard("C2", 1, tags.get(), &closed, a));
}
