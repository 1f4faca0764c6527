// The door windows on the demo shop under the offscreen platform: the menu
// items that open them, guest flow, quick opening with its locker cards,
// the open-bill browser and the free items; screenshots of each.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "devices/hand_brand_dispenser.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/cashier_host.h"
#include "reception/entry_statistic_form.h"
#include "reception/fast_invoice_form.h"
#include "reception/gratist_consume_edit_form.h"
#include "reception/gratis_consume_rules.h"
#include "reception/receive_browse_form.h"
#include "reception/reception_module.h"
#include "reception/worker_input_consume_form.h"
#include "serverlink/cds_dssm.h"
#include "tests/reception/door_fixture.h"
#include "tests/support/screenshot.h"

namespace {

// The cashier as quick opening sees it: each new bill is written to the
// server's bill table directly, with the values asked for.
class TRecordingCashForm : public TCashierHost {
 public:
  explicit TRecordingCashForm(std::function<void(const QString&)> aSql) : FSql(std::move(aSql)) {}
  bool AppendAndSaveReceive(const QString& aRoomID, const QString& aHandBrandID, const QString&, QString& oReceiveID,
                            const QString& aJoinID) override {
    oReceiveID = QStringLiteral("Q-%1").arg(++FNext);
    Opened << (aRoomID + u'|' + aHandBrandID + u'|' + aJoinID);
    FSql(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_HANDBRANDID, F_JOINID, F_DATETIME) "
                        "VALUES ('%1', '001', %2, %3, %4, '%5')")
             .arg(oReceiveID, Quoted(aRoomID), Quoted(aHandBrandID), Quoted(aJoinID),
                  TDateTime::Now().FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss.zzz"))));
    return true;
  }
  void ShowReceive(const QString& aReceiveID, bool) override { Shown << aReceiveID; }
  void AddToCheckOut(int aType, const QString& aValue, bool) override { Shown << QString::number(aType) + aValue; }
  void LoadHangReceiveCaption(const QString&) override {}
  void AppendConsumeWorkers(const Variant&) override {}
  void RemoveConsumeWorkersOf(const QString&) override {}
  void SetReceiveID(const QString&) override {}
  void SetIsUseHandBrand(bool) override {}
  void SaveCheckOut(const QString&) override {}
  void ClearPayOrder() override {}
  QStringList Opened, Shown;

 private:
  static QString Quoted(const QString& v) { return v.isEmpty() ? QStringLiteral("NULL") : u'\'' + v + u'\''; }
  std::function<void(const QString&)> FSql;
  int FNext = 0;
};

class DoorWindowTest : public TDoorTest {
 protected:
  void SetUp() override {
    TDoorTest::SetUp();
    SetCashierHost(&FCash);
    SimulatedHandBrandDispenser()->Reset();
    Sql(QStringLiteral("DELETE FROM T_RECEIVE WHERE F_ID LIKE 'Q-%'"));
  }
  void TearDown() override {
    SetCashierHost(nullptr);
    SimulatedHandBrandDispenser()->Reset();
    delete ReceiveBrowseForm;
    TDoorTest::TearDown();
  }
  TRecordingCashForm FCash{[](const QString& s) { Sql(s); }};
};

TEST_F(DoorWindowTest, MenuItemsTestTheirRights) {
  ModuleRegistry().Clear();
  RegisterReceptionModule(ModuleRegistry());
  for (const char* item : {"mmiReceiveBrowse", "mmiFastInvoice", "mmiWorkerInputConsume", "pmmiEntryStatistic"})
    EXPECT_TRUE(ModuleRegistry().HasCommand(QString::fromLatin1(item))) << item;
  UserPopedom[3] = u'0';  // right 4
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(ModuleRegistry().RunCommand(QStringLiteral("mmiFastInvoice"), nullptr));
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"对不起，您没有该权限！"));
  // The browser is the one modeless window: a second command shows the same.
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiReceiveBrowse"), nullptr));
  TReceiveBrowseForm* first = ReceiveBrowseForm;
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(ModuleRegistry().RunCommand(QStringLiteral("mmiReceiveBrowse"), nullptr));
  EXPECT_EQ(ReceiveBrowseForm, first);
  ModuleRegistry().Clear();
}

TEST_F(DoorWindowTest, GuestFlowWindowCountsAndFilters) {
  TEntryStatisticForm form;
  form.show();
  form.cbEnter->setChecked(false);
  form.cbOnScene->setChecked(true);
  form.Query();
  ASSERT_TRUE(form.cdsEntryStatistic()->Active());
  // The demo shop's open hand-tag bills are all on the premises.
  EXPECT_GE(form.cdsEntryStatistic()->RecordCount(), 1);
  EXPECT_EQ(form.lblTotal->text(), QStringLiteral(u"合计:") + QString::number(form.cdsEntryStatistic()->RecordCount()));
  EXPECT_NE(form.edtStaySum->text(), QStringLiteral("0"));
  SaveScreenshot(&form, QStringLiteral("entry_statistic_form"));
}

TEST_F(DoorWindowTest, QuickOpeningGroupsAndTellsOpenTagsByExactNumber) {
  TFastInvoiceForm form;
  form.show();
  form.ToggleGroup();
  const QString group = form.edtJoinID->text();
  EXPECT_NE(group, QStringLiteral(u"按小键盘[+]号组团"));
  form.edtRoomID->setText(QStringLiteral("108"));
  form.edtHandBrand->setText(QStringLiteral("001-H012"));
  form.OpenBill();
  ASSERT_EQ(FCash.Opened.size(), 1);
  EXPECT_EQ(FCash.Opened[0], QStringLiteral("001-R108|001-H012|") + group);
  EXPECT_TRUE(form.edtHandBrand->text().isEmpty());
  // A second "+" puts the placeholder back; the next one is a new number.
  form.ToggleGroup();
  EXPECT_EQ(form.edtJoinID->text(), QStringLiteral(u"按小键盘[+]号组团"));
  form.ToggleGroup();
  EXPECT_NE(form.edtJoinID->text(), group);
  EXPECT_TRUE(form.Lists().IsOpenWithHandBrand(QStringLiteral("012")));
  EXPECT_FALSE(form.Lists().IsOpenWithHandBrand(QStringLiteral("12")));
  // A tag with an open bill is refused by the server's check.
  form.edtHandBrand->setText(QStringLiteral("001"));
  FAnswerer.Answer(ID::OK);
  form.OpenBill();
  EXPECT_EQ(FCash.Opened.size(), 1);
  EXPECT_EQ(FAnswerer.Calls().size(), 1u);
  SaveScreenshot(&form, QStringLiteral("fast_invoice_form"));
}

TEST_F(DoorWindowTest, QuickOpeningIssuesTheLockerCardAfterTwoFailures) {
  ShopParameter.IsUseCabinetLock = true;
  ShopParameter.CabinetLockType = 1;
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_CABINETLOCKCARDID = 'CAFE0013' WHERE F_ID = '001-H013'"));
  CdsDSSM->cdsHandBrand->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-H013")));
  CdsDSSM->cdsHandBrand->Edit();
  CdsDSSM->cdsHandBrand->FieldByName(QStringLiteral("F_CABINETLOCKCARDID"))->SetAsString(QStringLiteral("CAFE0013"));
  CdsDSSM->cdsHandBrand->Post();
  TSimulatedHandBrandDispenser& d = *SimulatedHandBrandDispenser();
  d.PutCard(QStringLiteral("CAFE0013"));
  d.FailNextIssues({QStringLiteral(u"卡机忙"), QStringLiteral(u"卡机忙")});
  TFastInvoiceForm form;
  form.show();
  form.edtHandBrand->setFocus();
  form.ReadLockerCard();  // the card on the reader opens the bill
  ASSERT_EQ(FCash.Opened.size(), 1);
  EXPECT_EQ(d.Tries, 3);
  EXPECT_EQ(d.Issued, QStringList{QStringLiteral("CAFE0013")});
  EXPECT_TRUE(form.lblError->isHidden());
  // The same card again opens nothing: the tag is listed already.
  d.PutCard(QStringLiteral("CAFE0013"));
  form.edtHandBrand->setText(QStringLiteral("013"));
  form.ReadLockerCard();
  EXPECT_EQ(FCash.Opened.size(), 1);
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_CABINETLOCKCARDID = NULL WHERE F_ID = '001-H013'"));
}

TEST_F(DoorWindowTest, BrowserListsOpenBillsAndRefusesAPreCheckedOutDelete) {
  OpenReceiveBrowseForm(nullptr);
  TReceiveBrowseForm* form = ReceiveBrowseForm;
  ASSERT_NE(form, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->bbtnRefresh->isEnabled() && form->cdsReceive()->Active(); }, 20000));
  TClientDataSet* bills = form->cdsReceive();
  EXPECT_GE(bills->RecordCount(), 9);
  ASSERT_TRUE(bills->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("D-R0005"))));
  FAnswerer.Answer(ID::OK);
  form->bbtnDeleteClick();
  EXPECT_EQ(FAnswerer.Last().text,
            QStringLiteral(u"已经预结帐的账单不能删除！\r需转成结账单，在营业流水报表中进行删单操作。"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'D-R0005'")), QStringLiteral("1"));
  // The room search: typed room 101 finds its bill.
  form->edtRoom->setText(QStringLiteral("101"));
  form->bbtnSearchClick();
  ASSERT_EQ(bills->RecordCount(), 1);
  EXPECT_EQ(bills->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("D-R0001"));
  EXPECT_TRUE(form->cdsConsume()->Filtered());
  SaveScreenshot(form, QStringLiteral("receive_browse_form"));
}

TEST_F(DoorWindowTest, FreeItemsWindowSavesAnnouncesAndReloads) {
  Sql(QStringLiteral("DELETE FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0002'"));
  TGratistConsumeEdiTForm form;
  form.LoadDataSource(QStringLiteral("D-R0002"), false);
  form.show();
  FAnswerer.Answer(ID::OK);
  form.Save();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"没有需要保存的信息！"));
  TGratisConsumeEdit& edit = form.Edit();
  edit.AddGoods({QStringLiteral("T1"), QStringLiteral("1"), Currency(10)}, true, false, {}, QString(), TDateTime::Now());
  form.Save();
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_GRATISCONSUME WHERE F_RECEIVEID = 'D-R0002'")), QStringLiteral("1"));
  EXPECT_EQ(edit.Items()->RecordCount(), 1);
  EXPECT_FALSE(TGratisConsumeEdit::IsUnsaved(edit.Items()->FieldByName(QStringLiteral("F_ID"))->AsString()));
  SaveScreenshot(&form, QStringLiteral("gratist_consume_edit_form"));
}

}  // namespace

namespace {

TEST_F(DoorWindowTest, SelfServiceEntryNeedsTheBillFoundForTheBox) {
  TWorkerInputConsumeForm form;
  form.show();
  form.rbHandBrand->setChecked(true);
  form.edtHandBrand->setText(QStringLiteral("001-H001"));
  form.FindBill();
  ASSERT_TRUE(form.cdsReceive()->Active());
  EXPECT_EQ(form.cdsReceive()->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("D-R0001"));
  // The box now names a tag without a bill: the entry is refused before any
  // numbering or save.
  form.edtHandBrand->setText(QStringLiteral("001-H030"));
  form.edtGoods->setText(QStringLiteral("x"));
  FAnswerer.Answer(ID::OK);
  EXPECT_FALSE(form.EnterLine());
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您输入的手牌/接待单号未开单或不存在,请检查!"));
  FAnswerer.Answer(ID::OK);
  form.FindBill();
  EXPECT_EQ(FAnswerer.Last().text, QStringLiteral(u"您输入的手牌/接待单号未开单或不存在,请检查!"));
  SaveScreenshot(&form, QStringLiteral("worker_input_consume_form"));
}

}  // namespace
