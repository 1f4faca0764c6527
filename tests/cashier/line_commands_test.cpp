// The cashier's line menu on a bill of the demo shop: the menu's enabled
// items, each command's refusals and effects, the stop records, the item
// check sheets, the never-started free lines and the add-clock start.
#include "cashier/cash_bill_commands.h"
#include "cashier/not_start_is_free_edit_form.h"
#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "foundation/shared/shared_routines.h"
#include "platform/message_box_host.h"
#include "serverlink/wexo_service.h"
#include "tests/cashier/bill_lines_host.h"
#include "tests/reception/reception_fixture.h"

namespace {

using checkout::Int;
using checkout::IsNull;
using checkout::LocateText;
using checkout::Str;

// A line counts as not started while this field is null and as unfinished while the end field is
// null, so the tests clear either one by writing a null Variant.
const QString FStart = QStringLiteral("F_STARTDATETIME");
const QString FEnd = QStringLiteral("F_ENDDATETIME");

// The base fixture has a member FBill of its own that holds the datasets, and the FBill declared
// here hides it. Inside these tests a plain FBill is the command object, and the datasets need the
// TReceptionTest:: prefix.
class LineCommands : public TReceptionTest {
 public:

 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    ShopParameter.IsAllowSetHandBrandNull = true;
    ShopParameter.IsAllowSetRoomNull = true;
    // Rights are numbered from 1 and the array from 0, so number 268 sits at index 267. In these
    // tests '0' means not held and '6' means held.
    UserPopedom[267] = u'0';  // 268 restricts
    FHost.emplace();
    FBill.emplace(*FHost);
    FHost->SetReceiveID(QString());
    // Two lines serve every test: this one with a technician, on whom stops and check sheets
    // depend, and a tea line without one. The D1 given here is what the sheet test later matches
    // against its list.
    FFoot = FBill->AppendConsume(QStringLiteral("D001"), true, QStringLiteral("001-DA01"), QStringLiteral("D1"), false, true,
                                 false, QString());
    FTea = FBill->AppendConsume(QStringLiteral("D008"), true, QString(), QString(), false, true, false, QString());
    // A fatal failure in SetUp keeps the test body from running, so no test works with an empty
    // line id.
    ASSERT_FALSE(FFoot.isEmpty());
    ASSERT_FALSE(FTea.isEmpty());
  }
  void TearDown() override {
    // The commands were built on the host, so they go first, and the base fixture with the
    // datasets goes last.
    FBill.reset();
    FHost.reset();
    TReceptionTest::TearDown();
  }
  TClientDataSet* Lines() { return TReceptionTest::FBill.cdsConsume; }
  // The commands act on the current row, so a test calls this before a command and again before
  // reading fields whenever the command may have moved the cursor. A failed assertion here returns
  // from this helper alone; the test carries on.
  void On(const QString& line) { ASSERT_TRUE(LocateText(Lines(), QStringLiteral("F_ID"), line)); }
  // Leaves the cursor on the line it changed. The post adds an entry to the change log, so a test
  // that needs a saved line with this value must call MarkSaved afterwards.
  void SetLine(const QString& line, const QString& field, const Variant& value) {
    On(line);
    Lines()->Edit();
    Lines()->FieldByName(field)->SetAsVariant(value);
    Lines()->Post();
  }
  // The line as saved: a server id, no change left.
  void MarkSaved() { Lines()->MergeChangeLog(); }
  // Searches through a cloned cursor, so the current row of the lines stays where it is. Passing
  // true drops the source's filter and index settings, so a line hidden by a filter would still be
  // found.
  bool Has(const QString& line) {
    TClientDataSet all;
    all.CloneCursor(Lines(), true);
    return all.Locate(QStringLiteral("F_ID"), Variant(line));
  }

  std::optional<TBillLinesHost> FHost;
  std::optional<TCashBillCommands> FBill;
  QString FFoot, FTea;
};

// The row with an unsaved line has to run first: MarkSaved merges the change log for good, and
// nothing later in the loop makes the line unsaved again. An online booking can be deleted while
// unsaved but not once saved, whereas a present line stays fully editable even when saved.
TEST_F(LineCommands, TheMenuFollowsTheLine) {
  struct TCase {
    const char* field;
    int value;
    bool saved;
    bool enabled;  // present, storage, price, amount, return
    bool deleteEnabled;
  } cases[] = {
      {"F_ISONLINEDESTINE", 1, false, false, true},
      {"F_ISPRIOR", 1, true, false, false},
      {"F_ISONLINEDESTINE", 1, true, false, false},
      {"F_ISPRESENT", 1, true, true, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.field);
    SetLine(FTea, QString::fromLatin1(c.field), c.value);
    if (c.saved) MarkSaved();
    const auto menu = FBill->pmConsumePopup();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->IsPresentEnabled, c.enabled);
    EXPECT_EQ(menu->IsStorageEnabled, c.enabled);
    EXPECT_EQ(menu->PriceEnabled, c.enabled);
    EXPECT_EQ(menu->AmountEnabled, c.enabled);
    EXPECT_EQ(menu->ReturnEnabled, c.enabled);
    EXPECT_EQ(menu->DeleteEnabled, c.deleteEnabled);
    EXPECT_EQ(menu->IsPresentChecked, QString::fromLatin1(c.field) == u"F_ISPRESENT");
    // The same tea line serves the next case, so the flag is cleared to let each case see its own
    // flag alone.
    SetLine(FTea, QString::fromLatin1(c.field), 0);
  }
  // Right 162 gives 赠送.
  UserPopedom[161] = u'0';
  // All the flags are back to 0 here, so the lost right is the one reason left for the item to be
  // disabled.
  EXPECT_FALSE(FBill->pmConsumePopup()->IsPresentEnabled);
  // With the lines closed there is no row to judge, and the popup gives no menu at all.
  Lines()->Close();
  EXPECT_FALSE(FBill->pmConsumePopup());
}

// Each case prepares its state, takes a snapshot, runs the command and compares. Rights and data
// set by one case stay for the later ones, so order matters: the sheet case needs an unsaved line
// and must come before the last case, which calls MarkSaved.
TEST_F(LineCommands, RefusalsLeaveTheLineAlone) {
  TDialogAnswerer answers;
  // This stop stays open through all the cases; the check at the end proves that no refused
  // command closed it.
  FHost->Stop(FFoot, true);
  struct TCase {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> command;
    // A null text means the command must return silently, without a dialog.
    const char* text;  // the message, or null for none
  } cases[] = {
      {"add clock on a stopped line", [&] { On(FFoot); }, [&] { FBill->pmiAddClockConsumeClick(); },
       "该技师当前正处于停钟状态,请先结束停钟！"},
      {"technicians of a stopped line", [&] { On(FFoot); }, [&] { FBill->pmiInputWorkerClick(); },
       "该技师当前正处于停钟状态,不允许换技师,请先结束停钟！"},
      {"technicians with restriction 268", [&] { UserPopedom[267] = u'6'; On(FTea); }, [&] { FBill->pmiInputWorkerClick(); },
       "对不起!您[录单不允许改员工]，请检查!"},
      {"start without right 216", [&] { UserPopedom[215] = u'0'; On(FTea); }, [&] { FBill->pmiJiaZhongClick(); },
       "对不起,您没有权限执行操作!"},
      {"cancel start without right 195", [&] { UserPopedom[194] = u'0'; SetLine(FTea, FStart, TDateTime::Now()); },
       [&] { FBill->pmmiCanelStartTimeClick(); }, nullptr},
      {"sheet of an unsaved line", [&] { On(FTea); }, [&] { FBill->pmiWorkerConsumePrintClick(); },
       "项目核对单支持打印次数,打印请保存以后再操作."},
      {"delete of a group-buy line",
       [&] {
         // The ticket dataset is rebuilt with just the four fields these cases use. It also serves
         // the next case, which needs the same rows.
         TClientDataSet* t = TReceptionTest::FBill.cdsTicketEdit;
         t->Close();
         t->FieldDefs().Clear();
         t->FieldDefs().Add(QStringLiteral("F_ConsumeID"), ftWideString, 50);
         t->FieldDefs().Add(QStringLiteral("F_IsECoupon"), ftInteger);
         t->FieldDefs().Add(QStringLiteral("F_TYPE"), ftWideString, 10);
         t->FieldDefs().Add(QStringLiteral("F_FACTORTYPE"), ftInteger);
         t->CreateDataSet();
         // Both tickets belong to the tea line. The one with coupon 1 makes the delete refuse, and
         // the two types A and B together make the coupon input refuse.
         for (auto [coupon, type] : {std::pair{1, "A"}, {0, "B"}}) {
           t->Append();
           t->FieldByName(QStringLiteral("F_ConsumeID"))->SetAsString(FTea);
           t->FieldByName(QStringLiteral("F_IsECoupon"))->SetAsInteger(coupon);
           t->FieldByName(QStringLiteral("F_TYPE"))->SetAsString(QString::fromLatin1(type));
           t->Post();
         }
         On(FTea);
       },
       [&] { FBill->pmiDeleteClick(); }, "线上团购项目不能直接删除"},
      {"coupons of mixed types", [&] { On(FTea); }, [&] { FBill->InputConsumeTicket(); },
       "快捷消费券不支持同一项目不同类型消费券\n\r请到结账界面进行更多操作~！"},
      {"return of a satisfaction-card line",
       [&] { MarkSaved(); SetLine(FTea, QStringLiteral("F_SATISFYCOMSUMEWORKERID"), QStringLiteral("W1")); },
       [&] { FBill->pmiReturnConsumeClick(); }, "满意卡项目不允许退消费"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.prepare();
    // Taken after the preparation, so its own edits don't count as changes made by the command.
    // The whole packet is compared, which covers every line and not just the current one.
    const QByteArray before = Lines()->DataPacket();
    const int calls = FHost->Calls.size();
    // The answer must be queued before the command runs, because the dialog opens inside it.
    if (c.text) answers.Answer(ID::OK);
    c.command();
    if (c.text) { EXPECT_EQ(answers.Texts().last(), QString::fromUtf8(c.text)); }
    // Nothing left pending proves that the expected dialog really came up and used its answer.
    EXPECT_EQ(answers.Pending(), 0u);
    EXPECT_EQ(Lines()->DataPacket(), before);
    EXPECT_EQ(FHost->Calls.size(), calls) << FHost->Calls.join(u' ').toStdString();
    answers.Clear();
  }
  EXPECT_TRUE(FBill->CheckIsStopByConusmeId(FFoot));
}

// The steps build on each other: each leaves its start, end and flags on the two lines for the
// next, so moving a block means setting up its state again.
TEST_F(LineCommands, StartFinishAndPresent) {
  TDialogAnswerer answers;
  // 开始 with right 195 shows the panel, whose 确定 sets the start.
  On(FTea);
  FBill->pmiJiaZhongClick();
  ASSERT_TRUE(FHost->Calls.last().startsWith(QStringLiteral(u"ShowStartTimePanel:当日日期:")));
  // The true argument picks the day before, hence yesterday's date in the expected value. The
  // second call passes a text that is no time and gets a message instead.
  FBill->bbtnUpdateDateClick(true, QStringLiteral("09:30:00"));
  EXPECT_EQ(Lines()->FieldByName(FStart)->AsDateTime().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss")),
            TDateTime::Now().IncDay(-1).FormatDateTime(QStringLiteral("yyyy-mm-dd")) + QStringLiteral(" 09:30:00"));
  answers.Answer(ID::OK);
  FBill->bbtnUpdateDateClick(false, QStringLiteral("9点半"));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"开始时间[9点半]不正确,请检查!"));
  // Without right 195 it starts now; 取消开始 needs 195.
  UserPopedom[194] = u'0';
  // Cleared first, so that a start found afterwards can only come from the command.
  SetLine(FTea, FStart, Variant::Null());
  FBill->pmiJiaZhongClick();
  EXPECT_FALSE(IsNull(Lines(), FStart));
  UserPopedom[194] = u'6';
  FBill->pmmiCanelStartTimeClick();
  EXPECT_TRUE(IsNull(Lines(), FStart));

  // 完成项目 closes the line and its open stops; on a finished line No
  // keeps the end, Yes sets a new one.
  FHost->Stop(FFoot, true);
  On(FFoot);
  FBill->pmiEndConsumeClick();
  On(FFoot);
  ASSERT_FALSE(IsNull(Lines(), FEnd));
  EXPECT_FALSE(FBill->CheckIsStopByConusmeId(FFoot));
  // A fixed moment far in the past can't equal the current time, so the checks tell a kept end
  // from a new one.
  const TDateTime old = TDateTime::EncodeDateTime(2024, 5, 1, 10, 0, 0);
  SetLine(FFoot, FEnd, old);
  answers.Answer(ID::NO);
  FBill->pmiEndConsumeClick();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"该项目已经完成,要修改完成时间吗？"));
  On(FFoot);
  EXPECT_EQ(Lines()->FieldByName(FEnd)->AsDateTime(), old);
  answers.Answer(ID::YES);
  FBill->pmiEndConsumeClick();
  On(FFoot);
  EXPECT_NE(Lines()->FieldByName(FEnd)->AsDateTime(), old);
  // 取消完成项目 clears the end and the technicians' back times, and the
  // technician list keeps its filter.
  FBill->pmiCannelEndConsumeClick();
  // Read without moving the cursor first, so this also relies on the command leaving it on the
  // foot line.
  EXPECT_TRUE(IsNull(Lines(), FEnd));
  EXPECT_FALSE(TReceptionTest::FBill.cdsConsumeWorker->Filtered());
  // 完成所有项目 ends every line.
  FBill->pmiAllDoneClick();
  for (Lines()->First(); !Lines()->Eof(); Lines()->Next()) EXPECT_FALSE(IsNull(Lines(), FEnd));

  // 赠送 twice: back as it was, the line recalculated each time.
  On(FTea);
  // A present line costs nothing, so its sum drops to zero; the second click brings back the full
  // 20.
  FBill->pmiIsPresentClick();
  On(FTea);
  EXPECT_EQ(Int(Lines(), QStringLiteral("F_ISPRESENT")), 1);
  EXPECT_EQ(checkout::Money(Lines(), QStringLiteral("F_GATHERINGSUM")), Currency());
  FBill->pmiIsPresentClick();
  On(FTea);
  EXPECT_EQ(Int(Lines(), QStringLiteral("F_ISPRESENT")), 0);
  EXPECT_EQ(checkout::Money(Lines(), QStringLiteral("F_GATHERINGSUM")), Currency(20));
  On(FTea);
  // The starting value is read rather than assumed, so 1 - storage expects the flip either way: 0
  // becomes 1, and 1 becomes 0.
  const int storage = Int(Lines(), QStringLiteral("F_ISSTORAGE"));
  FBill->pmiIsStorageClick();
  On(FTea);
  EXPECT_EQ(Int(Lines(), QStringLiteral("F_ISSTORAGE")), 1 - storage);
  // 加钟 runs the window's add-clock step with the series flag on.
  On(FTea);
  FBill->pmiAddClockConsumeClick();
  // The host records the series flag as it stood during the call. The next check shows that the
  // command switches it off again afterwards.
  EXPECT_EQ(FHost->Calls.last(), QStringLiteral("AppendAddClockConsume:series"));
  EXPECT_FALSE(FHost->State().FIsSeries);
}

TEST_F(LineCommands, ReturnAndDelete) {
  TDialogAnswerer answers;
  MarkSaved();
  // The open stop lets the test see that a successful return also ends the line's stop.
  FHost->Stop(FTea, true);
  On(FTea);
  FBill->pmiReturnConsumeClick();
  QString back;
  // The return line is a new row that names the original in F_BACKCONSUMEID, and its id can be
  // learned only by searching for that link.
  for (Lines()->First(); !Lines()->Eof(); Lines()->Next())
    if (Str(Lines(), QStringLiteral("F_BACKCONSUMEID")) == FTea) back = Str(Lines(), QStringLiteral("F_ID"));
  ASSERT_FALSE(back.isEmpty());
  EXPECT_FALSE(FBill->CheckIsStopByConusmeId(FTea));
  // A second return, or a return of the return line, is refused.
  FHost->Stop(FTea, true);
  On(FTea);
  answers.Answer(ID::OK);
  FBill->pmiReturnConsumeClick();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"不允许多次退消费"));
  EXPECT_TRUE(FBill->CheckIsStopByConusmeId(FTea));
  On(back);
  answers.Answer(ID::OK);
  FBill->pmiReturnConsumeClick();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"退消费项目不允许退消费"));
  // Deleting the returned line deletes its return line too.
  On(FTea);
  FBill->pmiDeleteClick();
  EXPECT_FALSE(Has(FTea));
  EXPECT_FALSE(Has(back));
  // Deleting ends the line's open stop as well, so no stop record is left pointing to a line that
  // is gone.
  EXPECT_FALSE(FBill->CheckIsStopByConusmeId(FTea));
  EXPECT_EQ(FHost->Calls.last(), QStringLiteral("FocusGoodsEdit"));
  EXPECT_TRUE(Has(FFoot));
}

TEST_F(LineCommands, ItemCheckSheets) {
  TDialogAnswerer answers;
  std::vector<std::pair<QString, QString>> printed;
  // The printer is a static hook that outlives the test. The recorder holds references to a local
  // vector, so it must be replaced before the test returns.
  TCashBillCommands::SheetPrinter() = [&](const QString& type, const QString& content, const QString& goods) {
    printed.emplace_back(type, content + u'|' + goods);
  };
  // Sheets are refused for unsaved lines, so both the lines and their technician rows are marked
  // as saved.
  MarkSaved();
  TReceptionTest::FBill.cdsConsumeWorker->MergeChangeLog();
  // The technician's D1 is not in this list, so nothing prints and no message appears. With D1,D2
  // exactly one sheet comes out.
  ShopParameter.WorkerConsumePrintHeadShipIDs = QStringLiteral("D2");
  On(FFoot);
  FBill->pmiWorkerConsumePrintClick();
  EXPECT_TRUE(printed.empty());
  ShopParameter.WorkerConsumePrintHeadShipIDs = QStringLiteral("D1,D2");
  FBill->pmiWorkerConsumePrintClick();
  ASSERT_EQ(printed.size(), 1u);
  EXPECT_EQ(printed[0].first, QStringLiteral(u"项目核对单"));
  EXPECT_TRUE(printed[0].second.contains(QStringLiteral(u"<GPCt>排钟</GPCt>"))) << printed[0].second.toStdString();
  // The recorder joins content and goods id with a bar, so this ending checks the goods argument.
  EXPECT_TRUE(printed[0].second.endsWith(QStringLiteral("|D001")));
  EXPECT_FALSE(TReceptionTest::FBill.cdsConsumeWorker->Filtered());
  TCashBillCommands::SheetPrinter() = [](const QString& aType, const QString& aContent, const QString& aGoodsID) {
    TWexoService::SendMsgToPrint(aType, QString(), aContent, aGoodsID, QString());
  };
  // The clock type of a technician row.
  TClientDataSet w;
  w.FieldDefs().Add(QStringLiteral("F_ISNAMED"), ftInteger);
  w.FieldDefs().Add(QStringLiteral("F_ISADDCLOCK"), ftInteger);
  w.CreateDataSet();
  // The two flags are independent, and all four combinations have a text of their own: named and
  // added together give 点加钟, not one of the single texts.
  for (auto [named, added, text] : {std::tuple{0, 0, u"排钟"}, {1, 0, u"点钟"}, {0, 1, u"加钟"}, {1, 1, u"点加钟"}}) {
    w.Append();
    w.FieldByName(QStringLiteral("F_ISNAMED"))->SetAsInteger(named);
    w.FieldByName(QStringLiteral("F_ISADDCLOCK"))->SetAsInteger(added);
    w.Post();
    EXPECT_EQ(TCashBillCommands::GetClockTypeText(&w), QString::fromUtf16(text));
  }
}

TEST_F(LineCommands, NeverStartedFreeLinesWaitForTheCashier) {
  EXPECT_TRUE(FBill->CheckNotStartIsFree());  // no goods class listed
  SetLine(FFoot, FStart, Variant::Null());
  ShopParameter.NotStartIsFreedGoodType = QStringLiteral("D11,D12");
  QStringList listed;
  // Stands in for the cashier's dialog: it notes the lines offered and answers false, which makes
  // the whole check fail.
  FHost->FreeAnswer = [&](TClientDataSet& list) {
    for (list.First(); !list.Eof(); list.Next()) listed << Str(&list, QStringLiteral("F_CONSUMEID"));
    return false;
  };
  EXPECT_FALSE(FBill->CheckNotStartIsFree());
  EXPECT_EQ(listed, QStringList{FFoot});
  // Made free, it keeps its amount; kept later, it gets it back.
  TClientDataSet list;
  CreateNotStartIsFreeList(list);
  list.Append();
  // Flag 0 makes the line free, and flag 1 further down keeps it.
  list.FieldByName(QStringLiteral("F_FLAG"))->SetAsInteger(0);
  list.FieldByName(QStringLiteral("F_CONSUMEID"))->SetAsString(FFoot);
  list.Post();
  SetLine(FFoot, QStringLiteral("F_AMOUNT"), Currency(2));
  ApplyNotStartIsFree(list, Lines());
  On(FFoot);
  EXPECT_EQ(checkout::Money(Lines(), QStringLiteral("F_AMOUNT")), Currency());
  EXPECT_EQ(Int(Lines(), QStringLiteral("F_NOTSTARTISFREEAMOUNT")), 2);
  // Applying the same choice twice must not store the amount again: it is 0 by now, and the
  // remembered 2 would be lost.
  ApplyNotStartIsFree(list, Lines());
  EXPECT_EQ(Int(Lines(), QStringLiteral("F_NOTSTARTISFREEAMOUNT")), 2);
  SetLine(FFoot, QStringLiteral("F_REMARK"), QStringLiteral("x"));
  list.Edit();
  list.FieldByName(QStringLiteral("F_FLAG"))->SetAsInteger(1);
  list.Post();
  // Keeping the line restores the amount of 2, empties the remark and sets a start time.
  ApplyNotStartIsFree(list, Lines());
  On(FFoot);
  EXPECT_EQ(checkout::Money(Lines(), QStringLiteral("F_AMOUNT")), Currency(2));
  EXPECT_EQ(Str(Lines(), QStringLiteral("F_REMARK")), QString());
  EXPECT_FALSE(IsNull(Lines(), FStart));
  // Started, it is no longer listed.
  EXPECT_TRUE(FBill->CheckNotStartIsFree());
}

TEST_F(LineCommands, AddClockStart) {
  // The routine clock is pinned to noon, so starting now has an exact expected value. It is
  // global, and the null at the end of the test removes the pin.
  SetRoutineClock([] { return TDateTime::EncodeDateTime(2024, 5, 1, 12, 0, 0); });
  const TDateTime ten = TDateTime::EncodeDateTime(2024, 5, 1, 10, 0, 0);
  const TDateTime noon = TDateTime::EncodeDateTime(2024, 5, 1, 12, 0, 0);
  // Never started: none.
  SetLine(FFoot, FStart, Variant::Null());
  EXPECT_FALSE(FBill->GetAddClockStartTime(false).Start);
  // 60 minutes × 0.7583 = 45.498: the base line ends at 10:45, the new one
  // starts at 10:46.
  SetLine(FFoot, FStart, ten);
  SetLine(FFoot, QStringLiteral("F_AMOUNT"), Currency::parse(QStringLiteral("0.7583")));
  TAddClockStart r = FBill->GetAddClockStartTime(false);
  // Both values are optional, so they are checked before being dereferenced. The start follows the
  // planned end by one minute even though the clock says noon.
  ASSERT_TRUE(r.Start && r.PlannedEnd);
  EXPECT_EQ(*r.PlannedEnd, TDateTime::EncodeDateTime(2024, 5, 1, 10, 45, 0));
  EXPECT_EQ(*r.Start, TDateTime::EncodeDateTime(2024, 5, 1, 10, 46, 0));
  // Ended: the base line keeps its end, the new one starts now.
  const TDateTime end = TDateTime::EncodeDateTime(2024, 5, 1, 11, 0, 0);
  SetLine(FFoot, FEnd, end);
  r = FBill->GetAddClockStartTime(true);
  EXPECT_EQ(*r.Start, noon);
  EXPECT_EQ(*r.PlannedEnd, end);
  // A present line starts now.
  SetLine(FFoot, QStringLiteral("F_ISPRESENT"), 1);
  r = FBill->GetAddClockStartTime(false);
  EXPECT_EQ(*r.Start, noon);
  EXPECT_FALSE(r.PlannedEnd);
  SetRoutineClock(nullptr);
}

TEST_F(LineCommands, AmountAndPriceThroughTheDialog) {
  TDialogAnswerer answers;
  // True stands for a confirmed edit, after which the command resets the goods input.
  FHost->EditAnswer = [](bool) { return true; };
  On(FTea);
  FBill->pmiAmountClick();
  EXPECT_TRUE(FHost->Calls.contains(QStringLiteral("EditConsume:amount")));
  EXPECT_EQ(FHost->Calls.last(), QStringLiteral("ResetGoodsInput"));
  // A timed goods keeps its price.
  CdsDSSM->cdsVGoods()->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D008")));
  CdsDSSM->cdsVGoods()->Edit();
  CdsDSSM->cdsVGoods()->FieldByName(QStringLiteral("F_TIMINGTYPE"))->SetAsInteger(1);
  CdsDSSM->cdsVGoods()->Post();
  // Emptied so that the checks below prove that a refused command neither opens the edit dialog
  // nor resets the input.
  FHost->Calls.clear();
  On(FTea);
  answers.Answer(ID::OK);
  FBill->pmiPriceClick();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您不能修改计时消费项目单价！"));
  EXPECT_TRUE(FHost->Calls.isEmpty());
  // A checked-out bill keeps both.
  TReceptionTest::FBill.cdsReceive->Edit();
  TReceptionTest::FBill.cdsReceive->FieldByName(QStringLiteral("F_CHECKOUTID"))->SetAsString(QStringLiteral("C1"));
  TReceptionTest::FBill.cdsReceive->Post();
  answers.Answer(ID::OK);
  FBill->pmiAmountClick();
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"您不能修改已结账单的消费项目单价！"));
  EXPECT_TRUE(FHost->Calls.isEmpty());
}

}  // namespace
