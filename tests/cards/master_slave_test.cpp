// Master and slave consumption cards over the in-process server: the
// editor's checks, the one save with the slaves' balances moved to the
// master, the list's search and unbinding, and the two windows.
#include <gtest/gtest.h>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>

#include "appserver/database.h"
#include "cards/forms/master_slave_forms.h"
#include "cards/master_slave.h"
#include "foundation/app_info.h"
#include "foundation/data_set_model.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "serverlink/cds_dssm.h"
#include "tests/cards/cards_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"
#include "tests/support/window_keys.h"

namespace {

class MasterSlave : public TCardsServerTest<class MasterSlave> {
 protected:
  void SetUp() override {
    CdsDSSM = &FModule;
    CurrentShopID = Q("001");
    LoginUserName = Q("管理员");
  }
  void TearDown() override {
    CdsDSSM = nullptr;
    Sql(Q("DELETE FROM T_ExpenseCard WHERE F_ID LIKE 'MS-%'; DELETE FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID LIKE 'MS-%';"
          "DELETE FROM T_EXPENSECARDMONEYCHANGE WHERE F_InCardID LIKE 'MS-%'; DELETE FROM T_EXPENSECARDLOG WHERE F_ExpenseCardID LIKE 'MS-%';"
          "DELETE FROM T_HANDBRAND WHERE F_ID LIKE 'MS%'; DELETE FROM T_CLIENT WHERE F_ID LIKE 'MS-%';"));
  }
  // A consumption card; its internal number is "I" + the card number.
  static void Card(const char* aCard, int aBalance, const char* aType = "消费卡", const char* aState = "可用",
                   const char* aUnique = "") {
    Sql(Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_INTERNALCARDID, F_UniqueCode, F_NAME, F_MOVETEL, F_TYPE, F_STATE, "
          "F_CANCOSTMONEY, F_MoneyIn, F_MoneyOut, F_SHOPID) VALUES ('%1', '%1', 'I%1', '%2', '钱七', '13900000000', '%3', "
          "'%4', %5, 10, 0, '001')")
            .arg(Q(aCard), Q(aUnique), Q(aType), Q(aState))
            .arg(aBalance));
  }
  static void Master(TMasterSlaveEditor& e, const char* aCard) {
    e.FormShow();
    e.edtMasterCardID = Q("I") + Q(aCard);
    e.edtMasterCardIDExit();
  }
  static bool Slave(TMasterSlaveEditor& e, const char* aCard) {
    e.edtSlave = Q("I") + Q(aCard);
    return e.edtSlaveExit();
  }

  TCdsDSSM FModule;
  TDialogAnswerer boxes;
};

// Two slaves with 30 and 20 bound in one save to a master with 100.
TEST_F(MasterSlave, TwoSlavesMoveTheirBalancesToTheMaster) {
  Card("MS-M", 100, "消费卡", "可用", "U-M");
  Card("MS-A", 30);
  Card("MS-B", 20);
  TMasterSlaveEditor e;
  Master(e, "MS-M");
  EXPECT_EQ(e.edtMasterCardID, Q("MS-M"));
  EXPECT_EQ(e.lblCanCostMoney, Q("100"));
  EXPECT_EQ(e.lblMemberName, Q("钱七"));
  boxes.Answer(ID::YES).Answer(ID::YES);
  EXPECT_TRUE(Slave(e, "MS-A"));
  EXPECT_TRUE(Slave(e, "MS-B"));
  EXPECT_TRUE(boxes.Texts().value(0).startsWith(Q("消费卡[MS-A]  可用金额[30],\r绑定主卡将自动")))
      << boxes.Texts().value(0).toStdString();
  EXPECT_TRUE(e.edtSlave.isEmpty());
  ASSERT_EQ(e.cdsSlaveAdd->RecordCount(), 2);
  e.cdsSlaveAdd->First();
  EXPECT_EQ(masterslave::LimitMoneyText(e.cdsSlaveAdd->FieldByName(Q("F_LimitMoney"))->AsString()), Q("无限额"));
  EXPECT_EQ(e.cdsSlaveAdd->FieldByName(Q("F_LimitDateTime"))->AsDateTime().FormatDateTime(Q("yyyy-mm-dd hh:nn")),
            TDateTime(TDateTime::Date().value() + 1).FormatDateTime(Q("yyyy-mm-dd")) + Q(" 12:00"));
  boxes.Clear();
  EXPECT_TRUE(e.btnSaveClick());
  EXPECT_TRUE(boxes.Texts().isEmpty());
  EXPECT_TRUE(e.pnlAWokeShown);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = 'MS-M' AND F_ID <> '-10000'")), Q("2"));
  EXPECT_EQ(One(Q("SELECT group_concat(CAST(F_InCanCostMoney AS INTEGER), ',') FROM (SELECT F_InCanCostMoney FROM "
                  "T_EXPENSECARDMONEYCHANGE WHERE F_InCardID = 'MS-M' ORDER BY F_InCanCostMoney)")),
            Q("100,130"));
  EXPECT_EQ(One(Q("SELECT CAST(F_CANCOSTMONEY AS INTEGER) || '/' || CAST(F_MoneyIn AS INTEGER) FROM T_ExpenseCard "
                  "WHERE F_ID = 'MS-M'")),
            Q("150/60"));
  EXPECT_EQ(One(Q("SELECT group_concat(CAST(F_CANCOSTMONEY AS INTEGER) || ':' || CAST(F_MoneyOut AS INTEGER) || ':' || "
                  "F_UniqueCode || ':' || F_STATE, ',') FROM (SELECT * FROM T_ExpenseCard WHERE F_ID IN ('MS-A', 'MS-B') "
                  "ORDER BY F_ID)")),
            Q("0:30:U-M:可用,0:20:U-M:可用"));
  EXPECT_TRUE(e.LastLog.startsWith(Q("主从卡绑定: 主卡[MS-M][从卡:MS-A 限制金额:999999"))) << e.LastLog.toStdString();
  EXPECT_TRUE(e.LastLog.endsWith(Q("[从卡MS-A自动转出余额:30][从卡MS-B自动转出余额:20][主卡MS-M自动转入余额:50]")))
      << e.LastLog.toStdString();
  EXPECT_EQ(One(Q("SELECT F_Content FROM T_EXPENSECARDLOG WHERE F_ExpenseCardID = 'MS-M'")), e.LastLog);
  EXPECT_TRUE(e.edtMasterCardID.isEmpty());
  EXPECT_EQ(e.cdsSlaveAdd->RecordCount(), 0);
  // Beside its bindings the master shows the balance moved in, and binds
  // on from its new row.
  EXPECT_EQ(e.lblCanCostMoney, Q("150"));
  EXPECT_EQ(e.cdsMasterSlaveRelation->RecordCount(), 2);
  Card("MS-C", 5);
  e.edtMasterCardID = Q("MS-M");
  boxes.Answer(ID::YES);
  EXPECT_TRUE(Slave(e, "MS-C"));
  EXPECT_TRUE(e.btnSaveClick());
  EXPECT_EQ(e.lblCanCostMoney, Q("155"));
  boxes.Clear();
  // Nothing collected: nothing saved, nothing shown.
  e.edtMasterCardID = Q("MS-M");
  EXPECT_FALSE(e.btnSaveClick());
  EXPECT_TRUE(boxes.Texts().isEmpty());
}

// The checks of the master and of each slave.
TEST_F(MasterSlave, ChecksOfMasterAndSlaves) {
  Card("MS-V", 0, "会员", "可用", "U-V");
  Card("MS-Z", 0);
  Card("MS-P", 5);
  Card("MS-X", 0, "消费卡", "禁用");
  Sql(Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_MOVETEL, F_CANCOSTMONEY, F_SHOPID, F_STATE) VALUES "
        "('MS-V', '孙八', '13700000000', 88, '001', '正常')"));
  TMasterSlaveEditor e;
  Master(e, "MS-V");
  EXPECT_EQ(e.lblMemberName, Q("孙八"));
  EXPECT_EQ(e.lblCanCostMoney.toDouble(), 88.0);
  // A zero balance binds to a member's card without a question; a positive one is refused.
  EXPECT_TRUE(Slave(e, "MS-Z"));
  boxes.Answer(ID::OK);
  EXPECT_FALSE(Slave(e, "MS-P"));
  EXPECT_EQ(boxes.Texts().value(0), Q("消费卡[MS-P]  可用金额[5],\r不允许绑定到会员卡"));
  EXPECT_TRUE(e.edtSlave.isEmpty());
  boxes.Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(Slave(e, "MS-Z"));
  EXPECT_FALSE(Slave(e, "MS-V"));
  EXPECT_EQ(boxes.Texts().value(1), Q("消费卡[MS-Z]已经存在,不能重复新增!"));
  EXPECT_EQ(boxes.Texts().value(2), Q("从卡和主卡卡号不能重复!"));
  // No card has the typed internal number: the box is emptied, nothing shown.
  e.edtSlave = Q("NOSUCH");
  EXPECT_FALSE(e.edtSlaveExit());
  EXPECT_TRUE(e.edtSlave.isEmpty());
  EXPECT_EQ(boxes.Texts().size(), 3);
  EXPECT_TRUE(e.btnSaveClick());
  // A slave already bound names its master; a slave cannot be a master.
  TMasterSlaveEditor other;
  Card("MS-O", 0, "消费卡", "可用", "U-O");
  Master(other, "MS-O");
  boxes.Clear();
  boxes.Answer(ID::OK).Answer(ID::OK).Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(Slave(other, "MS-Z"));
  EXPECT_EQ(boxes.Texts().value(0), Q("消费卡[MS-Z]已经是[MS-V]的从卡,不允许重复绑定"));
  TMasterSlaveEditor third;
  Master(third, "MS-Z");
  EXPECT_EQ(boxes.Texts().value(1), Q("消费卡[MS-Z]已经是其他卡的从卡,不允许作为主卡"));
  EXPECT_EQ(third.Focus, TMasterSlaveEditor::TFocus::Master);
  Master(third, "MS-X");
  EXPECT_EQ(boxes.Texts().value(2), Q("消费卡[MS-X]处于禁用状态,请先对主卡进行充值激活"));
  third.edtMasterCardID.clear();
  EXPECT_FALSE(third.btnSaveClick());
  EXPECT_EQ(boxes.Texts().value(3), Q("主卡不能为空!"));
}

// The server moves a slave's money only by the save's move rows, each the
// slave's whole balance, and binds a card to one master only: a packet
// saying otherwise is refused whole.
TEST_F(MasterSlave, ServerRefusesBindingsTheCardsDoNotBear) {
  Card("MS-M", 100, "消费卡", "可用", "U-M");
  Card("MS-N", 0, "消费卡", "可用", "U-N");
  Card("MS-A", 30);
  Card("MS-B", 0);
  const auto state = [] {
    return One(Q("SELECT group_concat(F_ID || ':' || CAST(F_CANCOSTMONEY AS INTEGER), ',') FROM (SELECT * FROM "
                 "T_ExpenseCard WHERE F_ID LIKE 'MS-%' ORDER BY F_ID)")) +
           u'|' + One(Q("SELECT COUNT(*) FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID LIKE 'MS-%'")) + u'|' +
           One(Q("SELECT COUNT(*) FROM T_EXPENSECARDMONEYCHANGE WHERE F_InCardID LIKE 'MS-%'"));
  };
  const QString untouched = Q("MS-A:30,MS-B:0,MS-M:100,MS-N:0|0|0");
  ASSERT_EQ(state(), untouched);
  const QString mismatch = Q("有错误产生，请检查！消费卡[MS-A]的余额变动与本次保存的记录不符,不能保存!");
  // The move says 300 where the slave holds 30 (the master would get 300).
  {
    TMasterSlaveEditor e;
    Master(e, "MS-M");
    boxes.Answer(ID::YES);
    ASSERT_TRUE(Slave(e, "MS-A"));
    e.cdsExpenseCardChange->Edit();
    e.cdsExpenseCardChange->FieldByName(Q("F_CANCOSTMONEY"))->SetAsString(Q("300"));
    e.cdsExpenseCardChange->Post();
    boxes.Clear();
    boxes.Answer(ID::OK);
    EXPECT_FALSE(e.btnSaveClick());
    EXPECT_EQ(boxes.Texts().value(0), mismatch);
    EXPECT_EQ(state(), untouched);
  }
  // The slave's balance moved without its move row (the master gets nothing
  // recorded).
  {
    TMasterSlaveEditor e;
    Master(e, "MS-M");
    boxes.Clear();
    boxes.Answer(ID::YES);
    ASSERT_TRUE(Slave(e, "MS-A"));
    e.cdsExpenseCardChange->EmptyDataSet();
    e.cdsExpenseCardSlave->Edit();
    e.cdsExpenseCardSlave->FieldByName(Q("F_CANCOSTMONEY"))->SetAsString(Q("0"));
    e.cdsExpenseCardSlave->Post();
    boxes.Clear();
    boxes.Answer(ID::OK);
    EXPECT_FALSE(e.btnSaveClick());
    EXPECT_EQ(boxes.Texts().value(0), mismatch);
    EXPECT_EQ(state(), untouched);
  }
  // A member's card takes no balance, even from a workstation that lets
  // it (here one whose copy of the master says otherwise until the save).
  {
    Card("MS-V", 0, "消费卡", "可用", "U-V");
    TMasterSlaveEditor e;
    Master(e, "MS-V");
    boxes.Clear();
    boxes.Answer(ID::YES);
    ASSERT_TRUE(Slave(e, "MS-A"));
    Sql(Q("UPDATE T_ExpenseCard SET F_TYPE = '会员' WHERE F_ID = 'MS-V'"));
    e.cdsExpenseCard->Edit();
    e.cdsExpenseCard->FieldByName(Q("F_TYPE"))->SetAsString(Q("会员"));
    e.cdsExpenseCard->Post();
    e.cdsExpenseCard->MergeChangeLog();
    boxes.Clear();
    boxes.Answer(ID::OK);
    EXPECT_FALSE(e.btnSaveClick());
    EXPECT_EQ(boxes.Texts().value(0), Q("有错误产生，请检查！消费卡[MS-A]  可用金额[30],\r不允许绑定到会员卡"));
    Sql(Q("DELETE FROM T_ExpenseCard WHERE F_ID = 'MS-V'"));
    EXPECT_EQ(state(), untouched);
  }
  // Two windows collect the same blank slave, and the later one a master
  // the earlier made a slave: only the first binding is stored.
  TMasterSlaveEditor first, second, third;
  Master(first, "MS-M");
  Master(second, "MS-N");
  Master(third, "MS-B");
  ASSERT_TRUE(Slave(first, "MS-B"));
  ASSERT_TRUE(Slave(second, "MS-B"));
  ASSERT_TRUE(Slave(third, "MS-N"));
  EXPECT_TRUE(first.btnSaveClick());
  boxes.Clear();
  boxes.Answer(ID::OK).Answer(ID::OK);
  EXPECT_FALSE(second.btnSaveClick());
  EXPECT_FALSE(third.btnSaveClick());
  EXPECT_TRUE(boxes.Texts().value(0).startsWith(Q("有错误产生，请检查！"))) << boxes.Texts().value(0).toStdString();
  EXPECT_EQ(boxes.Texts().value(1), Q("有错误产生，请检查！消费卡[MS-B]已经是其他卡的从卡,不允许作为主卡"));
  EXPECT_EQ(One(Q("SELECT group_concat(F_MasterCARDID || '>' || F_SlaveCARDID, ',') FROM T_MASTERSLAVERELATION "
                  "WHERE F_MasterCARDID LIKE 'MS-%'")),
            Q("MS-M>MS-B"));
}

// The list: search by card, a slave refused while a hand tag is bound to
// it, then unbound; a master unbound with all its slaves.
TEST_F(MasterSlave, ListSearchAndUnbinding) {
  Card("MS-M", 0, "消费卡", "可用", "U-M");
  Card("MS-A", 0);
  Card("MS-B", 0);
  Card("MS-N", 0, "消费卡", "可用", "U-N");
  Card("MS-C", 0);
  for (auto [master, slaves] : {std::pair{"MS-M", std::vector{"MS-A", "MS-B"}}, std::pair{"MS-N", std::vector{"MS-C"}}}) {
    TMasterSlaveEditor e;
    Master(e, master);
    for (const char* s : slaves) ASSERT_TRUE(Slave(e, s));
    ASSERT_TRUE(e.btnSaveClick());
  }
  TMasterSlaveList list;
  list.FormShow();
  list.cdsMasterSlaveRelation->SetFilter(Q("F_MasterCARDID = 'MS-M' or F_MasterCARDID = 'MS-N'"));
  list.cdsMasterSlaveRelation->SetFiltered(true);
  EXPECT_EQ(list.cdsMasterSlaveRelation->RecordCount(), 3);
  list.edtSearch = Q("IMS-B");
  list.Search();
  EXPECT_EQ(list.edtSearch, Q("MS-B"));
  ASSERT_EQ(list.cdsMasterSlaveRelation->RecordCount(), 1);
  EXPECT_EQ(list.CurrentMaster(), Q("MS-M"));
  Sql(Q("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_BindExpenseCardID) VALUES ('MS1', '088', '001', 'MS-B')"));
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(list.mmiSlaveClick());
  EXPECT_EQ(boxes.Texts().value(0), Q("确认解绑从卡[MS-B]吗？"));
  EXPECT_EQ(boxes.Texts().value(1), Q("消费卡[MS-B]未解绑[088]手牌,\r不允许解绑主从关系,请先解绑手牌!"));
  Sql(Q("DELETE FROM T_HANDBRAND WHERE F_ID = 'MS1'"));
  boxes.Answer(ID::YES);
  EXPECT_TRUE(list.mmiSlaveClick());
  EXPECT_TRUE(list.LastLog.startsWith(Q("从卡解绑: 主卡[MS-M][从卡:MS-B 状态->[禁用] 唯一码[U-M]->[] 限制金额:999999")))
      << list.LastLog.toStdString();
  EXPECT_EQ(One(Q("SELECT F_STATE || '/' || COALESCE(F_UniqueCode, '') FROM T_ExpenseCard WHERE F_ID = 'MS-B'")), Q("禁用/"));
  EXPECT_EQ(list.cdsMasterSlaveRelation->RecordCount(), 0);  // the search stays
  list.edtSearch = Q("IMS-A");
  list.Search();
  boxes.Answer(ID::YES);
  EXPECT_TRUE(list.mmiMasterClick());
  EXPECT_TRUE(boxes.Texts().last().startsWith(Q("主卡[MS-M]解绑,\r将会解绑主卡下所有的从卡")));
  EXPECT_TRUE(list.LastLog.startsWith(Q("主卡解绑: 主卡[MS-M][从卡:MS-A 状态->[禁用]"))) << list.LastLog.toStdString();
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = 'MS-M'")), Q("0"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = 'MS-N'")), Q("1"));
  // Refusing the question unbinds nothing.
  list.edtSearch = Q("IMS-C");
  list.Search();
  boxes.Answer(ID::NO);
  EXPECT_FALSE(list.mmiSlaveClick());
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MASTERSLAVERELATION WHERE F_MasterCARDID = 'MS-N'")), Q("1"));
}

// The windows: the editor with a bound slave and a collected one, the
// list, both fitting the smallest screen.
TEST_F(MasterSlave, Windows) {
  Card("MS-M", 100, "消费卡", "可用", "U-M");
  Card("MS-A", 0);
  Card("MS-B", 0);
  {
    TMasterSlaveEditor e;
    Master(e, "MS-M");
    ASSERT_TRUE(Slave(e, "MS-A"));
    ASSERT_TRUE(e.btnSaveClick());
  }
  TMasterSlaveEditForm form;
  form.SetID(Q("MS-M"));
  form.FormShow();
  EXPECT_EQ(form.lblCanCostMoney->text(), Q("100"));
  form.edtSlave->setText(Q("IMS-B"));
  form.edtSlaveExit();
  EXPECT_EQ(form.lblAddCount->text(), Q("合计:1"));
  EXPECT_EQ(form.lblSlaveCount->text(), Q("合计:1"));
  const QModelIndex limit = form.cxGridSlaveAdd->model()->index(0, 1);
  EXPECT_EQ(limit.data().toString(), Q("无限额"));
  EXPECT_EQ(FitProblems(&form, false), QStringList());
  EXPECT_FALSE(SaveScreenshot(&form, Q("master_slave_editor")).isEmpty());
  // Enter moves on from box to box; in the slave box it checks the card
  // once, and the slave box keeps the focus.
  Card("MS-C", 0);
  Card("MS-X", 0, "消费卡", "禁用");
  form.show();
  EXPECT_TRUE(EnterMovesOnFrom(form.edtMasterCardID));
  EXPECT_EQ(QApplication::focusWidget(), form.edtSlave);
  form.edtSlave->setText(Q("IMS-C"));
  QTest::keyClick(form.edtSlave, Qt::Key_Return);
  EXPECT_EQ(form.lblAddCount->text(), Q("合计:2"));
  EXPECT_TRUE(form.edtSlave->hasFocus());
  EXPECT_TRUE(EnterMovesOnFrom(form.edtSlave));
  // A refused master is told once and takes the focus back.
  boxes.Answer(ID::OK);
  form.edtMasterCardID->setFocus();
  form.edtMasterCardID->setText(Q("IMS-X"));
  QTest::keyClick(form.edtMasterCardID, Qt::Key_Return);
  EXPECT_EQ(boxes.Texts(), QStringList{Q("消费卡[MS-X]处于禁用状态,请先对主卡进行充值激活")});
  EXPECT_TRUE(form.edtMasterCardID->hasFocus());
  EXPECT_TRUE(form.isVisible());
  TMasterSlaveRelationForm list;
  list.FormShow();
  list.edtSearch->setText(Q("IMS-A"));
  list.Search();
  EXPECT_EQ(list.lblCount->text(), Q("合计:1"));
  EXPECT_EQ(FitProblems(&list, false), QStringList());
  EXPECT_FALSE(SaveScreenshot(&list, Q("master_slave_list")).isEmpty());
}

}  // namespace
