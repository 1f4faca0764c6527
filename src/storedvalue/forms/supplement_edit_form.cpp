/*
 * Runs one window for three jobs: a new recharge, the correction of a saved one and a cash back,
 * told apart by FAutoID and FSupplementType. The member arrives by typing, card, scanned code,
 * confirmation or finger and ends in LoadMember, mostly by way of CheckMember; choosing a card
 * type then fills the money and discount boxes. On saving, SaveClick tests the times,
 * SaveSupplement copies the boxes into the datasets and hands them to TSupplementLogic, and
 * HandleAddResult and Complete finish a new recharge with card writing, printing and messages. The
 * boxes, not the datasets, hold the operator's input until TakeEdits and TakeShares run. FLoading
 * silences the change handlers while code fills the boxes, and FShareCheck does the same for
 * cursor moves in the sellers' grid.
 */
#include "storedvalue/forms/supplement_edit_form.h"

#include <QCheckBox>
#include <QShowEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QApplication>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/card_content.h"
#include "cards/card_dataset_fields.h"
#include "cards/forms/select_card_id_form.h"
#include "cards/icard_logic.h"
#include "cards/icard_reader.h"
#include "cards/verification_word.h"
#include "checkout/client_cash_screen.h"
#include "checkout/input_check_out_rules.h"
#include "checkout/open_bill.h"
#include "devices/client_finger_verify_zk_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/camera_record.h"
#include "foundation/key_preview.h"
#include "foundation/log4wexo.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/sync_card_balance_dialog.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_system.h"
#include "members/forms/client_browse_form.h"
#include "members/integral_change.h"
#include "online/member_code.h"
#include "pay/recharge_payment.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "proxies/members/integral_project_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "reportengine/report.h"
#include "reportengine/report_preview_form.h"
#include "reports/supplement_receipt.h"
#include "rights/temp_accredit.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/forms/supplement_edit_online_form.h"
#include "storedvalue/recharge/member_balance.h"
#include "storedvalue/recharge/supplement_completion.h"

using namespace cardfields;

namespace {

QPointer<TSupplementEdiTForm> OpenSupplementForm;

// One path for both the constructor, which reads the receipt ticks and copies, and the destructor,
// which writes them back.
QString SupplementEditStore() { return WexoAppPath() + QStringLiteral("GridIni/SupplementEdit.ini"); }

QString MoneyBoxText(Currency c) { return c.toString(); }

// Reads an amount box without ever failing: unreadable text gives zero, and oOk-style reporting is
// left to the optional flag. "12.5" gives 12.5 with ok true, an empty box gives 0 with ok true,
// and "abc" gives 0 with ok false. A caller that must tell a wrong entry from a zero has to pass
// ok.
Currency BoxMoney(const QLineEdit* e, bool* ok = nullptr) {
  Currency c;
  const bool good = Currency::tryParse(e->text().trimmed(), &c);
  if (ok) *ok = good || e->text().trimmed().isEmpty();
  return good ? c : Currency();
}

// Does nothing when no reader window is registered or its slot is unfilled, so callers need no
// test of their own.
void ShowCardReaderWindow(TICardReader& aReader) {
  if (const TICardWindow* w = FindService<TICardWindow>(); w && w->ShowModal) w->ShowModal(aReader);
}

// The shared workers that may be named (all of them with IsInputAllWorker).
TClientDataSet* NamedWorkers() {
  // Callers have to expect null, which is returned when the shared datasets are absent. If the
  // view that fits the parameter is missing or not open, the plain list of all workers is taken
  // instead.
  if (!CdsDSSM) return nullptr;
  TClientDataSet* w = SystemParameter.IsInputAllWorker ? CdsDSSM->cdsVWorkerAllNatural() : CdsDSSM->cdsVWorkerNatural();
  return w && w->Active() ? w : CdsDSSM->cdsWorkerAllNatural();
}

// Fills one of the form's own datasets from the shared one, or through aLoad when the shared one
// is missing or closed, so the loader's cost is paid only then. The form needs its own dataset
// because it filters and moves through it, which would disturb other users of the shared cursor.
// Merging the change log makes the loaded rows count as unchanged.
void CopyShared(TClientDataSet* aTarget, TClientDataSet* aShared, const std::function<Variant()>& aLoad) {
  if (aShared && aShared->Active())
    aTarget->SetData(aShared->Data());
  else
    aTarget->SetData(aLoad());
  if (aTarget->Active()) aTarget->MergeChangeLog();
}

}  // namespace

// The order matters: datasets, widgets, shared tables, signal connections, the kept receipt
// settings, and last SetAutoID with an empty ID, which writes to nearly everything made before it.
// The window is therefore a complete new recharge when the constructor returns; a caller then
// turns it into something else with SetAutoID, SetSupplementType or SetClientID.
TSupplementEdiTForm::TSupplementEdiTForm(QWidget* aOwner) : TBaseForm(aOwner) {
  OpenSupplementForm = this;
  setObjectName(QStringLiteral("SupplementEdiTForm"));
  setWindowTitle(QStringLiteral(u"充值"));
  // Created before anything else, since the loading steps further down and DataSets() use these
  // pointers without testing them.
  for (auto* p : {&cdsClient, &cdsSupplement, &cdsShop, &cdsSupplementByTime, &cdsVCardTypeByTime, &cdsMemberByTime,
                  &cdsArrearage, &cdsSupplementWorker, &cdsVCardType, &cdsSupplementPayment, &cdsSupplementPay,
                  &cdsVClientSupplementCount})
    *p = std::make_unique<TClientDataSet>();

  auto* root = new QVBoxLayout(this);
  auto* member = new QGridLayout;
  edtID = new QLineEdit(this);
  edtID->setObjectName(QStringLiteral("edtID"));
  edtID->installEventFilter(this);
  lblName = new QLabel(this);
  lblBalance = new QLabel(this);
  lblCardTypeName = new QLabel(this);
  bbtnReadICard = new QPushButton(QStringLiteral(u"读IC卡F12"), this);
  btnSlashCode = new QPushButton(QStringLiteral(u"扫码"), this);
  member->addWidget(new QLabel(QStringLiteral(u"卡号(客户编号)"), this), 0, 0);
  member->addWidget(edtID, 0, 1);
  cbClientClone = new QComboBox(this);
  cbClientClone->setObjectName(QStringLiteral("cbClientClone"));
  cbClientClone->hide();
  // The chooser shares the grid cell of the number box. ShowChooser hides one and shows the other,
  // so the two must never be visible together.
  member->addWidget(cbClientClone, 0, 1);
  member->addWidget(bbtnReadICard, 0, 2);
  member->addWidget(btnSlashCode, 0, 3);
  member->addWidget(new QLabel(QStringLiteral(u"姓名"), this), 1, 0);
  member->addWidget(lblName, 1, 1);
  member->addWidget(new QLabel(QStringLiteral(u"余额"), this), 1, 2);
  member->addWidget(lblBalance, 1, 3);
  member->addWidget(new QLabel(QStringLiteral(u"会员卡类型"), this), 2, 0);
  member->addWidget(lblCardTypeName, 2, 1);
  imgWeChat = new QLabel(this);
  imgWeChat->setObjectName(QStringLiteral("imgWeChat"));
  imgWeChat->setAlignment(Qt::AlignCenter);
  imgWeChat->setFixedSize(96, 96);
  imgWeChat->setWordWrap(true);
  imgWeChat->setVisible(ShopParameter.IsUseWeChatGetClientID);
  member->addWidget(imgWeChat, 0, 4, 3, 1);
  root->addLayout(member);
  tmrWeChat = new QTimer(this);
  // One question a second at most; the timer is started further down and only when members are
  // confirmed by WeChat.
  tmrWeChat->setInterval(1000);

  pcMain = new QTabWidget(this);
  auto* page = new QWidget(pcMain);
  auto* g = new QGridLayout(page);
  auto box = [&](const QString& name) {
    auto* e = new QLineEdit(page);
    e->setObjectName(name);
    return e;
  };
  dbcbCardType = new QComboBox(page);
  dbcbCardType->setObjectName(QStringLiteral("dbcbCardType"));
  dbedtMoney = box(QStringLiteral("dbedtMoney"));
  dbedtCanCostMoney = box(QStringLiteral("dbedtCanCostMoney"));
  dbedtPresentMoney = box(QStringLiteral("dbedtPresentMoney"));
  dbedtGoodsRebate = box(QStringLiteral("dbedtGoodsRebate"));
  dbedtServeRebate = box(QStringLiteral("dbedtServeRebate"));
  dbedtGoodsRebate1 = box(QStringLiteral("dbedtGoodsRebate1"));
  dbedtServeRebate1 = box(QStringLiteral("dbedtServeRebate1"));
  dbedtServeRebate2 = box(QStringLiteral("dbedtServeRebate2"));
  dbedtServeRebate3 = box(QStringLiteral("dbedtServeRebate3"));
  edtArrearageMoney = box(QStringLiteral("edtArrearageMoney"));
  dbedtNotCanCostMoney = box(QStringLiteral("dbedtNotCanCostMoney"));
  dbedtCreditMoney = box(QStringLiteral("dbedtCreditMoney"));
  dbedtIntegral = box(QStringLiteral("dbedtIntegral"));
  dbedtRemark = box(QStringLiteral("dbedtRemark"));
  edtMorePay = box(QStringLiteral("edtMorePay"));
  edtMorePay->setReadOnly(true);
  edtMorePay->hide();
  dbcbType = new QComboBox(page);
  dbcbType->setObjectName(QStringLiteral("dbcbType"));
  btnPayment = new QPushButton(QStringLiteral("+"), page);
  dtpDateTime = new QDateTimeEdit(page);
  dtpDateTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd hh:mm"));
  lblMoney = new QLabel(QStringLiteral(u"金额"), page);
  lblCanCostMoney = new QLabel(QStringLiteral(u"可消费金额"), page);
  lblGoods = new QLabel(SystemParameter.GTGoods + QStringLiteral("(%)"), page);
  lblServe = new QLabel(SystemParameter.GTServe + QStringLiteral("(%)"), page);
  lblGoods1 = new QLabel(SystemParameter.GTGoods1 + QStringLiteral("(%)"), page);
  lblServe1 = new QLabel(SystemParameter.GTServe1 + QStringLiteral("(%)"), page);
  lblServe2 = new QLabel(SystemParameter.GTServe2 + QStringLiteral("(%)"), page);
  lblServe3 = new QLabel(SystemParameter.GTServe3 + QStringLiteral("(%)"), page);
  int r = 0;
  // Adds one line of up to two label and box pairs and moves r to the next free row. Widgets
  // placed by hand after a call must therefore use r - 1 for the line just added.
  auto row2 = [&](QWidget* l1, QWidget* w1, QWidget* l2, QWidget* w2) {
    g->addWidget(l1, r, 0);
    g->addWidget(w1, r, 1);
    if (l2) g->addWidget(l2, r, 2);
    if (w2) g->addWidget(w2, r, 3);
    ++r;
  };
  auto label = [&](const QString& t) { return new QLabel(t, page); };
  lblCardType = label(QStringLiteral(u"卡类型"));
  lblDateTime = label(QStringLiteral(u"充值时间"));
  row2(lblCardType, dbcbCardType, lblDateTime, dtpDateTime);
  row2(lblMoney, dbedtMoney, lblCanCostMoney, dbedtCanCostMoney);
  row2(label(QStringLiteral(u"赠送金额")), dbedtPresentMoney, label(QStringLiteral(u"积分")), dbedtIntegral);
  row2(lblGoods, dbedtGoodsRebate, lblServe, dbedtServeRebate);
  row2(lblGoods1, dbedtGoodsRebate1, lblServe1, dbedtServeRebate1);
  row2(lblServe2, dbedtServeRebate2, lblServe3, dbedtServeRebate3);
  row2(label(QStringLiteral(u"欠款金额")), edtArrearageMoney, label(QStringLiteral(u"不可消费金额")), dbedtNotCanCostMoney);
  QLabel* lblCreditMoney = label(QStringLiteral(u"信用额度"));
  lblCreditMoney->setVisible(SystemParameter.IsUseCredit);
  // This label and the card type's are members, as SetSupplementType later moves or hides them;
  // labels that stay put are not kept.
  lblPayType = label(QStringLiteral(u"充值类型"));
  row2(lblCreditMoney, dbedtCreditMoney, lblPayType, dbcbType);
  // "+" and the mixed payment's summary beside the pay type.
  g->addWidget(btnPayment, r - 1, 4);
  // r already points at the remark's row here, so the summary stands directly under the pay type.
  // The remark's own call passes no second pair, which leaves column 3 free for it.
  g->addWidget(edtMorePay, r, 3);
  row2(label(QStringLiteral(u"备注")), dbedtRemark, nullptr, nullptr);
  grdWorker = new QTableWidget(0, 2, page);
  grdWorker->setObjectName(QStringLiteral("grdWorker"));
  grdWorker->setHorizontalHeaderLabels({QStringLiteral(u"员工编号"), QStringLiteral(u"业绩比例(%)")});
  grdWorker->horizontalHeader()->setStretchLastSection(true);
  grdWorker->setMaximumHeight(130);
  lblSellers = label(QStringLiteral(u"销售人员:  输入工号，按回车。    多个售卡员工的业绩之和 = 100%"));
  g->addWidget(lblSellers, r++, 0, 1, 4);
  g->addWidget(grdWorker, r, 0, 1, 4);
  g->setRowStretch(r, 1);  // the sellers' grid takes the free height, its hint stays above it
  // The sellers' navigator: its delete button.
  btnDeleteSeller = new QToolButton(page);
  btnDeleteSeller->setText(QStringLiteral("-"));
  btnDeleteSeller->setToolTip(QStringLiteral(u"增加\\删除销售人员"));
  btnDeleteSeller->setFocusPolicy(Qt::NoFocus);
  g->addWidget(btnDeleteSeller, r, 4, Qt::AlignTop);
  connect(btnDeleteSeller, &QToolButton::clicked, this, &TSupplementEdiTForm::DeleteSeller);
  pcMain->addTab(page, QStringLiteral(u"充值"));
  auto* timed = new QWidget(pcMain);
  auto* tl = new QVBoxLayout(timed);
  grdByTime = new QTableWidget(0, 5, timed);
  grdByTime->setHorizontalHeaderLabels({QStringLiteral(u"消费项目编号"), QStringLiteral(u"消费项目名称"),
                                        QStringLiteral(u"价格"), QStringLiteral(u"数量"), QStringLiteral(u"备注")});
  grdByTime->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tl->addWidget(grdByTime);
  pcMain->addTab(timed, QStringLiteral(u"按次项目"));
  root->addWidget(pcMain);

  auto* buttons = new QHBoxLayout;
  cbAutoPrint = new QCheckBox(QStringLiteral(u"充值打印"), this);
  cbViewCard = new QCheckBox(QStringLiteral(u"打印可视卡"), this);
  cbViewCard->setVisible(ShopParameter.IsUseViewCard);
  edtPrintPages = new QLineEdit(QStringLiteral("1"), this);
  edtPrintPages->setToolTip(QStringLiteral(u"帐单打印数量"));
  edtPrintPages->setMaximumWidth(40);
  edtPrintPages->setEnabled(HasPopedom(20));
  bbtnSave = new QPushButton(QStringLiteral(u"保存(&S)"), this);
  bbtnReturn = new QPushButton(QStringLiteral(u"返回(&R)"), this);
  bbtnPrint = new QPushButton(QStringLiteral(u"打印(&P)"), this);
  for (QWidget* w : std::initializer_list<QWidget*>{cbAutoPrint, cbViewCard, edtPrintPages})
    buttons->addWidget(w);
  buttons->addStretch();
  for (QPushButton* b : {bbtnPrint, bbtnSave, bbtnReturn}) buttons->addWidget(b);
  root->addLayout(buttons);
  bbtnReadICard->setVisible(SystemParameter.IsMoneySaveCard != 0);
  resize(860, 640);

  // The pay types, card types, shops and points rules.
  dbcbType->addItems({QStringLiteral(u"现金"), QStringLiteral(u"银行卡")});
  // Cash and bank card are in the box from the start, so it is usable without the shared list.
  // "银行卡" is skipped in the loop to keep it from appearing twice, and rows without a name are
  // dropped.
  if (CdsDSSM && CdsDSSM->cdsCheckoutTypeSuplent() && Row(CdsDSSM->cdsCheckoutTypeSuplent())) {
    TClientDataSet* t = CdsDSSM->cdsCheckoutTypeSuplent();
    for (t->First(); !t->Eof(); t->Next())
      if (Text(t, "F_Name") != u"银行卡" && !Text(t, "F_Name").isEmpty()) dbcbType->addItem(Text(t, "F_Name"));
  }
  CopyShared(cdsVCardType.get(), CdsDSSM ? CdsDSSM->cdsVCardType() : nullptr,
             [] { return TCardTypeRuleClient().GetVAll(true); });
  CopyShared(cdsVCardTypeByTime.get(), CdsDSSM ? CdsDSSM->cdsVCardTypeByTime() : nullptr,
             [] { return TCardTypeRuleClient().GetVCardTypeByTimeAll(true); });
  CopyShared(cdsShop.get(), CdsDSSM ? CdsDSSM->cdsShop() : nullptr, [] { return Variant::Null(); });
  // The blank first entry carries an empty ID and means that no card type is chosen. NewSupplement
  // selects index 0 and relies on it.
  dbcbCardType->addItem(QString(), QString());
  if (Row(cdsVCardType.get()))
    for (cdsVCardType->First(); !cdsVCardType->Eof(); cdsVCardType->Next()) {
      // Types with state "1" are not offered. A type that belongs to a shop is offered in that
      // shop, or anywhere with right 151: a type of shop "02" is missing in shop "01" without the
      // right, while one with an empty shop is listed in both. Later findData calls can therefore
      // return -1 and have to be tested.
      if (Text(cdsVCardType.get(), "F_STATE") == u"1") continue;
      const QString shop = Text(cdsVCardType.get(), "F_SHOPID");
      if (!HasPopedom(151) && !shop.isEmpty() && shop != CurrentShopID) continue;
      dbcbCardType->addItem(Text(cdsVCardType.get(), "F_NAME"), Text(cdsVCardType.get(), "F_ID"));
    }
  TIntegralProjectRuleClient points;
  // The points rules are read once per window and handed to the save through TSupplementAddValues,
  // so one opening works with the same rates throughout.
  IntegralSupplementMoney = points.GetIntegralSupplementMoney();
  IsIntegralMod = points.GetIntegralMod();
  IntroducerBonusRate = points.GetIntroducerBonusRate();
  IntroducerFirstBonusRate = points.GetIntroducerFirstBonusRate();
  dbedtPresentMoney->setEnabled(SystemParameter.EnableClientPresentMoney);
  dbedtCreditMoney->setEnabled(HasPopedom(159));
  dbedtCreditMoney->setVisible(SystemParameter.IsUseCredit);
  dtpDateTime->setEnabled(HasPopedom(205));
  lblGoods1->setVisible(SystemParameter.ShowGTGoods1);
  dbedtGoodsRebate1->setVisible(SystemParameter.ShowGTGoods1);
  lblServe->setVisible(SystemParameter.ShowGTServe);
  dbedtServeRebate->setVisible(SystemParameter.ShowGTServe);
  lblServe1->setVisible(SystemParameter.ShowGTServe1);
  dbedtServeRebate1->setVisible(SystemParameter.ShowGTServe1);
  lblServe2->setVisible(SystemParameter.ShowGTServe2);
  dbedtServeRebate2->setVisible(SystemParameter.ShowGTServe2);
  lblServe3->setVisible(SystemParameter.ShowGTServe3);
  dbedtServeRebate3->setVisible(SystemParameter.ShowGTServe3);

  connect(bbtnSave, &QPushButton::clicked, this, &TSupplementEdiTForm::SaveClick);
  connect(bbtnReturn, &QPushButton::clicked, this, &QWidget::close);
  connect(bbtnPrint, &QPushButton::clicked, this, [this] { PrintClick(true); });
  connect(bbtnReadICard, &QPushButton::clicked, this, &TSupplementEdiTForm::ReadMemberCard);
  // The signal activated comes from a choice by the operator, not from ShowChooser filling the
  // box. The choice goes through CheckMember as a typed number, so the rights for entering numbers
  // by hand apply to it.
  connect(cbClientClone, &QComboBox::activated, this, [this](int aIndex) {
    const QString id = cbClientClone->itemData(aIndex).toString();
    cbClientClone->hide();
    edtID->show();
    edtID->setText(id);
    edtID->setFocus();
    CheckMember(false);
  });
  for (QLineEdit* e : {dbedtMoney, dbedtCanCostMoney, dbedtPresentMoney, dbedtGoodsRebate, dbedtServeRebate,
                       dbedtGoodsRebate1, dbedtServeRebate1, dbedtServeRebate2, dbedtServeRebate3})
    e->installEventFilter(this);
  // Gives FHundred the time of each released key, as milliseconds since the window was built.
  FHundredClock.start();
  connect(btnSlashCode, &QPushButton::clicked, this, &TSupplementEdiTForm::SlashCodeClick);
  // The share grid's boxes are checked as the cursor leaves them.
  grdWorker->installEventFilter(this);
  // Runs after the cursor has already moved, so a refused box is restored by moving back. An old
  // row or column below 0 means there was no current cell before and nothing to check.
  connect(grdWorker, &QTableWidget::currentCellChanged, this, [this](int aRow, int aColumn, int aOldRow, int aOldColumn) {
    if (!FShareCheck || FLoading || aOldRow < 0 || aOldColumn < 0) return;
    LeaveShareBox(aOldRow, aOldColumn, aRow, aColumn, grdWorker);
  });
  // Leaving the grid altogether does not change its current cell, so the focus change of the whole
  // application is watched instead. Three cases are passed over: the old focus was outside the
  // grid, the new one is still in the grid or its editor, or it went to another window.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* aOld, QWidget* aNow) {
    if (!aOld || !aNow || (aOld != grdWorker && !grdWorker->isAncestorOf(aOld))) return;
    // A message box of the check itself takes the focus out of the window.
    if (aNow == grdWorker || grdWorker->isAncestorOf(aNow) || aNow->window() != this) return;
    ShareGridLeft(aNow);
  });
  connect(btnPayment, &QPushButton::clicked, this, &TSupplementEdiTForm::PaymentClick);
  ChooseCard = [this](const QString& aIDs) { return ChooseCardID(aIDs, this); };
  connect(tmrWeChat, &QTimer::timeout, this, &TSupplementEdiTForm::WeChatConfirmTick);
  if (ShopParameter.IsUseWeChatGetClientID) tmrWeChat->start();
  // Enter moves on, except in the timed-item grid; in the number box it
  // takes a snapshot first (the preview installed last sees a key first).
  // From the number the focus goes on to the card type (F12 reads a card).
  // The boxes in the order they stand, the buttons that act (card read,
  // scan, mixed payment) after the save: Enter never presses them.
  {
    QWidget* const order[] = {edtID, dbcbCardType, dtpDateTime, dbedtMoney, dbedtCanCostMoney, dbedtPresentMoney,
                              dbedtIntegral, dbedtGoodsRebate, dbedtServeRebate, dbedtGoodsRebate1,
                              dbedtServeRebate1, dbedtServeRebate2, dbedtServeRebate3, edtArrearageMoney,
                              dbedtNotCanCostMoney, dbedtCreditMoney, dbcbType, edtMorePay, dbedtRemark, grdWorker,
                              bbtnSave, bbtnReturn, bbtnPrint, bbtnReadICard, btnSlashCode, btnPayment,
                              cbAutoPrint, cbViewCard, edtPrintPages};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  }
  // The general rule that Enter moves to the next box is switched off for both grids; the sellers'
  // grid gets its own handling below.
  SetEnterMovesOn({grdByTime, grdWorker}, false);
  // In the sellers grid Enter and Tab check the box as leaving it does and
  // move on inside the grid: number, share, the next seller or the save
  // button (the grid's own Tab would wrap to the first row and edit it).
  InstallKeyPreview(this, [this](QKeyEvent* aKey, QWidget* aControl) {
    // A Tab counts only without modifiers, so Shift+Tab still goes backwards. For a key pressed in
    // the grid or in its cell editor the preview returns true, which keeps it from the grid's own
    // handling.
    const bool tab = aKey->type() == QEvent::KeyPress && aKey->key() == Qt::Key_Tab &&
                     aKey->modifiers() == Qt::NoModifier;
    if ((!IsEnterPress(aKey) && !tab) || !aControl || (aControl != grdWorker && !grdWorker->isAncestorOf(aControl)))
      return false;
    ShareGridEnter();
    return true;
  });
  InstallKeyPreview(this, [this](QKeyEvent* aKey, QWidget* aControl) {
    // Returns false in every case, so the Enter that triggers the snapshot still goes on to move
    // the focus.
    if (aControl == edtID && IsEnterPress(aKey)) TakeSnapshot();
    return false;
  });
  connect(edtID, &QLineEdit::editingFinished, this, [this] {
    // Only text the operator typed sets the modified flag; setText from a card, scan or chooser
    // clears it, and those paths call CheckMember themselves.
    if (!FLoading && !edtID->text().trimmed().isEmpty() && edtID->isModified()) {
      // The speed of entry decides whether a number was typed or came from a keyboard-like reader:
      // the time runs from the first key, started in eventFilter, to the end of the entry. With a
      // wait of 500, a number complete after 80 ms counts as read, one that took 3000 ms as typed
      // by hand.
      const bool reader = FKeyTimer.isValid() && FKeyTimer.elapsed() <= SystemParameter.ReadCardWaitMillisecond;
      // Cleared before the check, because its message boxes take the focus away and can end the
      // editing a second time; the flag stops the repeated check.
      edtID->setModified(false);
      CheckMember(reader);
    }
  });
  // Code that sets the card type under FLoading must call ChooseCardType itself if it wants the
  // type's values.
  connect(dbcbCardType, &QComboBox::currentIndexChanged, this, [this](int) {
    if (!FLoading) ChooseCardType(dbcbCardType->currentData().toString());
  });
  connect(dbedtMoney, &QLineEdit::editingFinished, this, &TSupplementEdiTForm::MoneyEntered);
  connect(dbedtCanCostMoney, &QLineEdit::editingFinished, this, &TSupplementEdiTForm::StoredValueChanged);
  // Connected after MoneyEntered and StoredValueChanged on purpose: slots run in the order of
  // connection, and the frozen amount has to be worked out from the stored value those two may
  // have changed.
  for (QLineEdit* e : {dbedtMoney, dbedtCanCostMoney})
    connect(e, &QLineEdit::editingFinished, this, [this] { ShowFrozenMoney(); });
  connect(edtArrearageMoney, &QLineEdit::editingFinished, this, &TSupplementEdiTForm::ArrearsEntered);
  // Passing true marks the amount as the operator's own, so later recalculations can be told from
  // a typed value.
  connect(dbedtNotCanCostMoney, &QLineEdit::editingFinished, this, [this] { ShowFrozenMoney(true); });
  connect(edtPrintPages, &QLineEdit::editingFinished, this, [this] {
    bool ok = false;
    // An emptied box falls back to one copy without a message; text that is no whole number brings
    // the cursor back.
    if (edtPrintPages->text().trimmed().isEmpty()) edtPrintPages->setText(QStringLiteral("1"));
    edtPrintPages->text().trimmed().toInt(&ok);
    if (!ok) {
      AppInfo(QStringLiteral(u"请输入整数!"));
      edtPrintPages->setFocus();
    }
  });
  {
    // The ticks and copies of the receipt, kept between openings.
    const TIniFile ini(SupplementEditStore());
    const QString section = QStringLiteral("SupplementEdiTForm");
    cbAutoPrint->setChecked(ini.ReadBool(section, QStringLiteral("cbAutoPrint.Checked"), false));
    // A tick kept from earlier is ignored when visual cards are switched off, since the box is
    // then hidden and could not be cleared.
    cbViewCard->setChecked(ShopParameter.IsUseViewCard && ini.ReadBool(section, QStringLiteral("cbViewCard.Checked"), false));
    edtPrintPages->setText(ini.ReadString(section, QStringLiteral("edtPrintPages.Text"), QStringLiteral("1")));
  }
  // Sets up the empty recharge; it needs the boxes, card types and points rules from above.
  SetAutoID(QString());
  ApplyBoxRights();
}

TSupplementEdiTForm::~TSupplementEdiTForm() {
  // The folder may not exist on a first run, so it is made before the settings are written.
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  TIniFile ini(SupplementEditStore());
  const QString section = QStringLiteral("SupplementEdiTForm");
  ini.WriteBool(section, QStringLiteral("cbAutoPrint.Checked"), cbAutoPrint->isChecked());
  ini.WriteBool(section, QStringLiteral("cbViewCard.Checked"), cbViewCard->isChecked());
  ini.WriteString(section, QStringLiteral("edtPrintPages.Text"), edtPrintPages->text());
  // A background finger search must not go on after its window is gone.
  if (FFingerArmed) TClientFingerVerifyZKForm::EndFingerVerify();
  // The member confirmation code leaves the second screen with the window.
  if (TClientCashScreen* screen = ClientCashScreen()) screen->HideQRCode();
  // The child widgets are destroyed after this body, when the form's own members are already gone,
  // and they can still emit signals while they go. Cutting their connections here keeps the slots
  // and lambdas from running on a window that is half destroyed.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

TSupplementDataSets TSupplementEdiTForm::DataSets() const { return SupplementDataSetsOf(*this); }

// The one switch between a new recharge and a saved one. FAutoID is set before either branch,
// because ShowFrozenMoney, TakeEdits and SaveSupplement read it to decide which of the two they
// serve. CheckCard also calls it with an empty ID to start afresh after a failed card read.
void TSupplementEdiTForm::SetAutoID(const QString& aAutoID) {
  FAutoID = aAutoID;
  if (aAutoID.isEmpty())
    NewSupplement();
  else
    LoadSaved();
}

// Resets rows and boxes to an empty recharge and is used for the first opening as well as by
// Reload. FLoading covers all of it, so setting the card type or the amounts does not start the
// handlers that calculate from them.
void TSupplementEdiTForm::NewSupplement() {
  FLoading = true;
  bbtnPrint->hide();
  dbedtNotCanCostMoney->setEnabled(false);
  TSupplementLogic::OpenSupplementStructures(DataSets());
  cdsSupplement->Append();
  Put(cdsSupplement.get(), "F_ID", Variant(QStringLiteral("-999")));
  // Amounts begin as zero instead of null in the new row. The row is posted at once, so any later
  // writer has to put it into edit state again, which is what the Edit calls before Put are for.
  for (const char* f : {"F_MONEY", "F_CANCOSTMONEY", "F_DEDUCT", "F_CARDCANCOSTMONEY", "F_CARDMONEY", "F_FACTMONEY",
                        "F_CLIENTCANCOSTMONEY", "F_CREDITMONEY", "F_NOTCANCOSTMONEY", "F_INTEGRAL", "F_PRESENTMONEY"})
    PutMoney(cdsSupplement.get(), f, Currency());
  Put(cdsSupplement.get(), "F_DATETIME", Variant(TDateTime::Now()));
  Put(cdsSupplement.get(), "F_USERID", Variant(LoginUserName));
  Put(cdsSupplement.get(), "F_TYPE", Variant(QStringLiteral(u"现金")));
  if (!CurrentShopID.isEmpty()) Put(cdsSupplement.get(), "F_SHOPID", Variant(CurrentShopID));
  cdsSupplement->Post();
  dtpDateTime->setDateTime(TDateTime::Now().toQDateTime());
  dbcbCardType->setCurrentIndex(0);
  for (QLineEdit* e : {dbedtMoney, dbedtCanCostMoney, dbedtPresentMoney, dbedtIntegral, dbedtCreditMoney})
    e->setText(QStringLiteral("0"));
  edtArrearageMoney->clear();
  dbedtNotCanCostMoney->setText(QStringLiteral("0"));
  FFrozenTyped = false;
  dbedtRemark->clear();
  grdWorker->setRowCount(1);
  // A single seller starts with the whole share; entering less than 100 makes LeaveShareValueBox
  // open a second row with the rest.
  grdWorker->setItem(0, 1, new QTableWidgetItem(QStringLiteral("100")));
  ShowDiscounts(nullptr);
  FullValue = TFullValue();
  // Has to follow ShowDiscounts, since it copies what the discount boxes show at this moment.
  KeepShownRebates();
  CloseMember();
  cdsMemberByTime->SetData(TClientRuleClient().GetMemberByTimeByID(QString()));
  ShowTimedItems();
  // Each new recharge gets a fresh confirmation code, so an answer to the one before is no longer
  // asked for.
  if (ShopParameter.IsUseWeChatGetClientID) MakeWeChatCode();
  FLoading = false;
}

// The saved rows come first, then the member they name, then the boxes, and last the locking of
// what a correction may not touch. Most boxes are display only here: SaveSupplement's correction
// branch writes the pay type and the sellers.
void TSupplementEdiTForm::LoadSaved() {
  FLoading = true;
  TSupplementLogic::OpenSupplementStructures(DataSets());
  LoadSavedRows();
  bbtnPrint->show();
  edtID->setText(Text(cdsSupplement.get(), "F_CLIENTID"));
  LoadMember(edtID->text());
  dbedtMoney->setText(MoneyBoxText(Money(cdsSupplement.get(), "F_MONEY")));
  dbedtCanCostMoney->setText(MoneyBoxText(Money(cdsSupplement.get(), "F_CANCOSTMONEY")));
  dbedtPresentMoney->setText(MoneyBoxText(Money(cdsSupplement.get(), "F_PRESENTMONEY")));
  dbedtIntegral->setText(MoneyBoxText(Money(cdsSupplement.get(), "F_INTEGRAL")));
  dbedtCreditMoney->setText(MoneyBoxText(Money(cdsSupplement.get(), "F_CREDITMONEY")));
  // The arrears are not stored as such but derived from the amount due less the amount paid: 1000
  // in F_MONEY with 800 in F_FACTMONEY shows 200.
  edtArrearageMoney->setText(
      MoneyBoxText(Money(cdsSupplement.get(), "F_MONEY") - Money(cdsSupplement.get(), "F_FACTMONEY")));
  dbedtNotCanCostMoney->setText(MoneyBoxText(Money(cdsSupplement.get(), "F_NOTCANCOSTMONEY")));
  dbedtRemark->setText(Text(cdsSupplement.get(), "F_REMARK"));
  // The time it was made; a correction keeps it.
  if (!cdsSupplement->FieldByName(QStringLiteral("F_DATETIME"))->IsNull())
    dtpDateTime->setDateTime(cdsSupplement->FieldByName(QStringLiteral("F_DATETIME"))->AsDateTime().toQDateTime());
  // The stored pay type stays the box's text, also when the list lacks it,
  // so that a correction saves only a type the operator chose.
  const QString payType = Text(cdsSupplement.get(), "F_TYPE");
  if (!payType.isEmpty() && dbcbType->findText(payType) < 0) dbcbType->addItem(payType);
  // Index -1 is used for a row without a pay type; SaveSupplement tests for it and then leaves the
  // field alone.
  dbcbType->setCurrentIndex(payType.isEmpty() ? -1 : dbcbType->findText(payType));
  const int cardType = dbcbCardType->findData(Text(cdsSupplement.get(), "F_CARDTYPEID"));
  // If the type is not offered in the box, for instance because it was stopped or belongs to
  // another shop, the selection stays as it was.
  if (cardType >= 0) dbcbCardType->setCurrentIndex(cardType);
  grdWorker->setRowCount(0);
  for (cdsSupplementWorker->First(); !cdsSupplementWorker->Eof(); cdsSupplementWorker->Next()) {
    const int row = grdWorker->rowCount();
    grdWorker->insertRow(row);
    // The dataset keeps the worker's archive ID while the grid shows the job number. TakeShares
    // translates the other way, so the two lookups have to stay a pair.
    grdWorker->setItem(row, 0, new QTableWidgetItem(GetWorkerIDByArchivesID(Text(cdsSupplementWorker.get(), "F_WORKERID"))));
    grdWorker->setItem(row, 1, new QTableWidgetItem(Money(cdsSupplementWorker.get(), "F_MONEYFACTOR").toString()));
  }
  // A blank last row leaves room to add a seller; TakeShares passes over rows without a job
  // number.
  grdWorker->insertRow(grdWorker->rowCount());
  // A row that names another one in F_UNSUPPLEMENTID is treated as a reversal, and pay type,
  // sellers and credit are locked as well.
  const bool reversal = !Text(cdsSupplement.get(), "F_UNSUPPLEMENTID").isEmpty();
  for (QWidget* w : std::initializer_list<QWidget*>{edtID, dbcbCardType, dbedtMoney, dbedtCanCostMoney, dbedtPresentMoney,
                                                    dbedtIntegral, dbedtGoodsRebate, dbedtServeRebate, dbedtGoodsRebate1,
                                                    dbedtServeRebate1, dbedtServeRebate2, dbedtServeRebate3,
                                                    edtArrearageMoney, dbedtRemark, bbtnReadICard, grdByTime,
                                                    dtpDateTime})
    w->setEnabled(false);
  dbcbType->setEnabled(HasPopedom(207) && !reversal);
  grdWorker->setEnabled(!reversal);
  btnDeleteSeller->setEnabled(!reversal);
  dbedtCreditMoney->setEnabled(!reversal && HasPopedom(159));
  FLoading = false;
}

// A member handed over by another window counts as read by a card reader, so the rights for typing
// a number are not asked. The kept FClientID also stops showEvent from starting the finger search.
void TSupplementEdiTForm::SetClientID(const QString& aClientID) {
  FClientID = aClientID;
  edtID->setText(aClientID);
  if (!aClientID.isEmpty()) CheckMember(true);
}

// Must be called before SetClientID: CheckMember looks at FSupplementType to decide whether it
// fills in the cash-back amounts. For the default type just the value is stored, as the
// constructor has already built the recharge layout.
void TSupplementEdiTForm::SetSupplementType(TSupplementType aType) {
  FSupplementType = aType;
  if (aType != TSupplementType::TSTDiscount) return;
  setWindowTitle(QStringLiteral(u"退卡返现"));
  pcMain->setTabText(0, QStringLiteral(u"返现"));
  pcMain->setTabVisible(1, false);
  lblCanCostMoney->setText(QStringLiteral(u"会员余额"));
  lblMoney->setText(QStringLiteral(u"返现金额"));
  cbAutoPrint->setText(QStringLiteral(u"返现打印"));
  lblDateTime->setText(QStringLiteral(u"返现时间"));
  dbcbCardType->setEnabled(false);
  dbcbCardType->hide();
  // The pay type takes the card type's place; the window keeps one page.
  lblCardType->hide();
  // Adding a widget to the layout again takes it out of its old cell, so nothing has to be removed
  // first.
  if (auto* g = qobject_cast<QGridLayout*>(dbcbType->parentWidget()->layout())) {
    g->addWidget(lblPayType, 0, 0);
    g->addWidget(dbcbType, 0, 1);
    g->addWidget(btnPayment, 0, 4);
  }
  grdWorker->hide();
  lblSellers->hide();
  btnDeleteSeller->hide();
  cbViewCard->hide();
  // CheckMember fills this box with the member's balance as a negative amount; the operator
  // changes at most the amount paid out.
  dbedtCanCostMoney->setEnabled(false);
  // The hidden rows leave free height, so the window shrinks to what its remaining boxes need.
  resize(width(), minimumSizeHint().height());
}

// The visibility of the summary is more than looks: FillUIValue passes it to the save logic, the
// confirmation text includes it, and a correction keeps the stored pay type while it is shown. An
// empty text hides it and takes the red off the button.
void TSupplementEdiTForm::SetMorePayment(const QString& aText) {
  edtMorePay->setText(aText);
  edtMorePay->setVisible(!aText.isEmpty());
  btnPayment->setStyleSheet(aText.isEmpty() ? QStringLiteral("color: black") : QStringLiteral("color: red"));
}

// Opens the split-payment window and takes over its answer. The earlier split goes along in the
// request, with the other pay type read back out of the summary text, so a second opening
// continues from the first.
void TSupplementEdiTForm::PaymentClick() {
  const TRechargePaymentWindow* dialog = ServiceOrNotice<TRechargePaymentWindow>();
  if (!dialog || !dialog->Show) return;
  // The amount is locked before it is handed over, so the split cannot drift from the total it was
  // made for.
  dbedtMoney->setEnabled(false);
  FMicroPayID.clear();
  TRechargePaymentRequest request;
  // The payment window gets a pointer to the member itself. A non-empty FMicroPayID after Show is
  // the sign that a mobile payment took place, which is why it is cleared first and tested below
  // apart from answer.OK.
  request.MicroPayID = &FMicroPayID;
  request.SupplementPay = cdsSupplementPay.get();
  request.ClientCardID = Text(cdsClient.get(), "F_ID");
  request.SupplementMoney = dbedtMoney->text();
  request.OtherType = OtherPayTypeOfSummary(edtMorePay->text());
  request.OtherPayMoney = FOtherMoney;
  request.CashPayMoney = FCashMoney;
  request.BankPayMoney = FBankMoney;
  if (const TOpenBillReception* bill = FindService<TOpenBillReception>(); bill && bill->ReceptionID)
    request.ReflectID = bill->ReceptionID();
  const TRechargePaymentAnswer answer = dialog->Show(this, request);
  if (answer.OK) {
    // An empty part of the answer is kept as "0", so the three amounts can be passed on as numbers
    // next time.
    const auto zeroWhenEmpty = [](const QString& t) { return t.isEmpty() ? QStringLiteral("0") : t; };
    FCashMoney = zeroWhenEmpty(answer.CashPayType);
    FBankMoney = zeroWhenEmpty(answer.BankPayType);
    FOtherMoney = zeroWhenEmpty(answer.OtherPayType);
    SetMorePayment(answer.MorePayment);
  }
  if (!FMicroPayID.isEmpty()) {
    // A mobile payment fixes the pay type, the remark and the money.
    const QString type = answer.PayType.isEmpty() ? QStringLiteral(u"支付宝支付") : answer.PayType;
    // The pay type may be missing from the list, so it is added before it is selected. For an
    // amount of 200 the summary becomes "微支付200", and the payment number is appended to the
    // remark, which is then locked so that it cannot be lost.
    if (dbcbType->findText(type) < 0) dbcbType->addItem(type);
    dbcbType->setCurrentIndex(dbcbType->findText(type));
    Edit(cdsSupplement.get());
    Put(cdsSupplement.get(), "F_TYPE", Variant(type));
    cdsSupplement->Post();
    dbedtRemark->setText(dbedtRemark->text() + QStringLiteral(u" 移动支付单号:") + FMicroPayID);
    dbedtRemark->setEnabled(false);
    dbedtMoney->setEnabled(false);
    SetMorePayment(QStringLiteral(u"微支付") + request.SupplementMoney);
  }
  if (grdWorker->isVisible() && grdWorker->isEnabled()) grdWorker->setFocus();
}

void TSupplementEdiTForm::SlashCodeClick() {
  const TMemberCodeWindow* scanner = ServiceOrNotice<TMemberCodeWindow>();
  if (!scanner || !scanner->Scan) return;
  const QString id = scanner->Scan(this);
  // A cancelled or empty scan leaves the member shown so far untouched.
  if (id.isEmpty()) return;
  FClientID = id;
  EnterConfirmedMember(id);
}

void TSupplementEdiTForm::MakeWeChatCode() {
  // Cleared first, so that without the service WeChatConfirmTick finds an empty number and asks
  // nothing. The number goes into the picture and is later sent back as the key under which the
  // confirmation is looked up.
  FWeiXinSupplementID.clear();
  const TSupplementWeChatConfirm* confirm = ServiceOrNotice<TSupplementWeChatConfirm>();
  if (!confirm || !confirm->NewNonce) return;
  FWeiXinSupplementID = confirm->NewNonce();
  const QImage code = confirm->QrCode ? confirm->QrCode(FWeiXinSupplementID, CurrentShopID) : QImage();
  imgWeChat->setPixmap(QPixmap::fromImage(code).scaled(imgWeChat->size(), Qt::KeepAspectRatio));
  // The customer scans from the second screen; the destructor hides the picture there again.
  if (TClientCashScreen* screen = ClientCashScreen()) screen->ShowQRCode(code, QString());
}

void TSupplementEdiTForm::WeChatConfirmTick() {
  // The timer stands still while the answer is handled, because ChooseCard and the message boxes
  // run their own event loop in which further ticks would start a second round. The guard starts
  // it again on every return below.
  tmrWeChat->stop();
  const auto restart = qScopeGuard([this] {
    if (ShopParameter.IsUseWeChatGetClientID) tmrWeChat->start();
  });
  // Nothing is asked once a member is set in the row or any number stands in the box, so a
  // confirmation cannot overwrite one.
  if (!Text(cdsSupplement.get(), "F_CLIENTID").isEmpty() || !edtID->text().trimmed().isEmpty()) return;
  if (FWeiXinSupplementID.isEmpty()) {
    LogInfo(QStringLiteral("微信确认会员 FWeiXinSupplementID = '' "));
    return;
  }
  const TSupplementWeChatConfirm* confirm = FindService<TSupplementWeChatConfirm>();
  if (!confirm || !confirm->ClientIDs) return;
  const bool cloud = ShopParameter.EnableOnlineMemberService;
  QString ids = confirm->ClientIDs(FWeiXinSupplementID, cloud).trimmed();
  // The cloud answers "null" while nobody has confirmed.
  if (cloud && ids == u"null") ids.clear();
  if (ids.isEmpty()) {
    LogInfo(QStringLiteral("微信确认会员 ClientID = '' "));
    return;
  }
  // One person can hold several cards, answered as a list such as "1001,1002". If the operator
  // picks none, this round ends without a member and the next tick asks again.
  if (ids.contains(u',')) {
    ids = ChooseCard ? ChooseCard(ids) : QString();
    if (ids.isEmpty()) return;
    dbedtRemark->setText(QStringLiteral(u"微信扫码确认会员 ") + dbedtRemark->text());
  }
  EnterConfirmedMember(ids);
}

// A member named by a scanned code or a confirmation counts as read by a
// card reader.
void TSupplementEdiTForm::EnterConfirmedMember(const QString& aClientID) {
  // The member goes into the recharge row before the check, since StoredValueChanged takes the
  // member from F_CLIENTID and not from the box.
  Edit(cdsSupplement.get());
  Put(cdsSupplement.get(), "F_CLIENTID", Variant(aClientID));
  cdsSupplement->Post();
  edtID->setText(aClientID);
  FKeyTimer.start();
  CheckMember(true);
}

// Reads the recharge and its three detail sets under the same auto ID, so all of them belong to
// one saved recharge before any box is filled from them.
void TSupplementEdiTForm::LoadSavedRows() {
  TSupplementRuleClient rule;
  cdsSupplement->SetData(rule.GetByAutoID(FAutoID));
  cdsSupplementByTime->SetData(rule.GetSupplementByTimeByAutoID(FAutoID));
  cdsSupplementWorker->SetData(rule.GetSupplementWorkerByAutoID(FAutoID));
  cdsSupplementPayment->SetData(rule.GetSupplementPaymentDataBySupplenmentAutoID(FAutoID));
}

void TSupplementEdiTForm::FetchMember(const QString& aID, TClientDataSet& oMember) {
  oMember.SetData(TClientRuleClient().GetByID(aID.trimmed()));
}

// The text is put into upper case before the search, so letters typed small are looked for as
// capitals. Several rows can come back, which LoadMember sorts out.
void TSupplementEdiTForm::SearchMembers(const QString& aText, TClientDataSet& oFound) {
  oFound.SetData(TClientRuleClient().GetByNameByPhoneByMoveTelByNameABCOrderByShopId(aText.trimmed().toUpper(),
                                                                                    CurrentShopID));
}

void TSupplementEdiTForm::LoadMemberDetails(const QString& aID) {
  cdsMemberByTime->SetData(TClientRuleClient().GetMemberByTimeByID(aID));
  cdsVClientSupplementCount->SetData(TClientRuleClient().GetVSupplementCount(aID));
}

// FullValue carries the discounts last kept by KeepShownRebates into the save, beside the texts
// now in the boxes from FillUIValue.
TResultValue TSupplementEdiTForm::SaveAddRecharge(const TSupplementAddValues& aValues) {
  return TSupplementLogic::SaveAdd(DataSets(), FillUIValue(), aValues, FullValue);
}

TResultValue TSupplementEdiTForm::SaveEditRecharge() { return TSupplementLogic::SaveDataByEdit(DataSets(), FillUIValue()); }

// Looks the text up as a member ID first and then, if the number box is open, by name and phone.
// True means that the member is loaded and shown. False has several causes: nobody found, a failed
// verification word, or several matches, where the chooser is now open and the operator still has
// to pick. CheckMember tells the last case by the chooser being visible.
bool TSupplementEdiTForm::LoadMember(const QString& aID) {
  FMicroPayID.clear();
  // Only a found member enters the member dataset (an empty answer types
  // its fields otherwise).
  TClientDataSet member;
  FetchMember(aID, member);
  if (!Row(&member) && edtID->isEnabled()) {
    TClientDataSet found;
    SearchMembers(aID, found);
    if (found.RecordCount() == 1) {
      // With exactly one match the box gets the real ID in place of the typed name or phone, and
      // the full member row is read by that ID.
      edtID->setText(Text(&found, "F_ID"));
      FetchMember(Text(&found, "F_ID"), member);
    } else if (found.RecordCount() > 1) {
      CloseMember();
      ShowChooser(found);
      return false;
    }
  }
  if (!Row(&member)) {
    CloseMember();
    return false;
  }
  cdsClient->SetData(member.Data());
  // A row whose verification word does not hold is closed before the message appears, so the
  // window does not go on with its balance or discounts.
  if (!MemberWordHolds(cdsClient.get())) {
    CloseMember();
    AppInfo(VerificationFailedText());
    return false;
  }
  TSupplementLogic::ProcessClient(cdsClient.get(), cdsSupplement.get(), IntegralSupplementMoney);
  cdsSupplement->CheckBrowseMode();
  cdsClient->Locate(QStringLiteral("F_ID"), Variant(edtID->text().trimmed()));
  LoadMemberDetails(Text(cdsClient.get(), "F_ID"));
  ShowMember();
  ApplyBoxRights();
  return true;
}

void TSupplementEdiTForm::CloseMember() {
  // The order counts: with the dataset closed, ShowMember finds no row and empties the labels.
  cdsClient->Close();
  ShowMember();
}

// The member's name, balance and card type; empty without a member.
void TSupplementEdiTForm::ShowMember() {
  const bool member = Row(cdsClient.get());
  lblName->setText(Text(cdsClient.get(), "F_NAME"));
  lblBalance->setText(member ? Money(cdsClient.get(), "F_CANCOSTMONEY").toFixed(2) : QString());
  QString typeName;
  if (member && Row(cdsVCardType.get()))
    typeName = cdsVCardType->Lookup(QStringLiteral("F_ID"), Variant(Text(cdsClient.get(), "F_CARDTYPEID")),
                                    QStringLiteral("F_NAME"))
                   .toString();
  lblCardTypeName->setText(typeName);
}

// Without a source row each discount box shows 100, which as a percentage means the full price.
// Callers pass the member's or the card type's dataset; both carry the same six field names.
void TSupplementEdiTForm::ShowDiscounts(TClientDataSet* aSource) {
  auto text = [&](const char* f) { return aSource && Row(aSource) ? Money(aSource, f).toString() : QStringLiteral("100"); };
  dbedtGoodsRebate->setText(text("F_GOODSREBATE"));
  dbedtServeRebate->setText(text("F_SERVEREBATE"));
  dbedtGoodsRebate1->setText(text("F_GOODSREBATE1"));
  dbedtServeRebate1->setText(text("F_SERVEREBATE1"));
  dbedtServeRebate2->setText(text("F_SERVEREBATE2"));
  dbedtServeRebate3->setText(text("F_SERVEREBATE3"));
}

void TSupplementEdiTForm::ShowTimedItems() {
  const QString cardType = dbcbCardType->currentData().toString();
  // Quotes in the ID are doubled to keep the filter expression whole: O'B becomes 'O''B'. Without
  // a card type the filter asks for an empty ID, and each call replaces the filter of the one
  // before.
  cdsVCardTypeByTime->SetFilter(QStringLiteral("F_CARDTYPEID = '%1'").arg(QString(cardType).replace(u'\'', QStringLiteral("''"))));
  cdsVCardTypeByTime->SetFiltered(true);
  grdByTime->setRowCount(0);
  for (cdsVCardTypeByTime->First(); !cdsVCardTypeByTime->Eof(); cdsVCardTypeByTime->Next()) {
    const int row = grdByTime->rowCount();
    grdByTime->insertRow(row);
    const QString goods = Text(cdsVCardTypeByTime.get(), "F_GOODSID");
    const QStringList cells{goods, GetGoodsName(goods), Money(cdsVCardTypeByTime.get(), "F_PRICE").toString(),
                            Money(cdsVCardTypeByTime.get(), "F_AMOUNT").toString(),
                            Text(cdsVCardTypeByTime.get(), "F_REMARK")};
    for (int c = 0; c < cells.size(); ++c) grdByTime->setItem(row, c, new QTableWidgetItem(cells[c]));
  }
}

// The boxes are made read-only instead of disabled so that they still take the focus and the F4
// key, with which TempGrant can open them. LoadMember calls this again, so a temporary grant ends
// when another member is loaded.
void TSupplementEdiTForm::ApplyBoxRights() {
  const bool rebates = HasPopedom(73);
  for (QLineEdit* e : {dbedtGoodsRebate, dbedtServeRebate, dbedtGoodsRebate1, dbedtServeRebate1, dbedtServeRebate2,
                       dbedtServeRebate3, dbedtIntegral})
    e->setReadOnly(!rebates);
  const bool money = HasPopedom(235);
  dbedtMoney->setReadOnly(!money);
  dbedtCanCostMoney->setReadOnly(!money);
  dbedtPresentMoney->setReadOnly(!money);
}

// Decides whether the number in the box may be recharged and prepares the row for it. True means
// all tests passed; on false the operator has usually seen the reason, except for an empty box, a
// declined master card or an open chooser. aFromReader says that the number was not typed by hand
// and spares the two rights for manual entry.
bool TSupplementEdiTForm::CheckMember(bool aFromReader) {
  QString number = edtID->text().trimmed();
  if (number.isEmpty()) return false;
  // The measured time belongs to this number only; the next entry starts its own.
  FKeyTimer.invalidate();
  if (ShopParameter.IsUseRURMode) {
    // A slave card's recharge goes onto its master card (a card with a
    // master is one of a group).
    TClientDataSet card;
    card.SetData(TExpenseCardRuleClient().GetByCardID(number));
    const QString master = Row(&card) ? GetMasterIDBySlaveID(number) : QString();
    if (!master.isEmpty() && master != number) {
      // The safer answer is preselected: without a clear yes the number is cleared and nothing is
      // loaded. With yes, everything from here on works with the master's number.
      if (AppMessageBox(QStringLiteral(u"消费卡[") + number + QStringLiteral(u"] 是从卡,充值将会把金额充入主卡,确认要给主卡充值么？"),
                        AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) {
        edtID->clear();
        return false;
      }
      number = master;
      edtID->setText(master);
    }
  }
  const QString before = Text(cdsClient.get(), "F_ID");
  const bool loaded = LoadMember(number);
  // Several members matched and the chooser is waiting. This is no failure, so no message is
  // shown; the choice calls CheckMember again.
  if (!loaded && cbClientClone->isVisibleTo(this)) return false;
  // The mark of a read card holds for the member on that card. When a different member is loaded
  // whose number is not the card's first line, it is dropped, or SaveSupplement would ask for that
  // card in mode 3.
  if (loaded && Text(cdsClient.get(), "F_ID") != before && !(ICardContentItems.value(0) == number)) IsReadICCard = false;
  if (loaded) {
    const TResultValue used = TSupplementLogic::CheckClientIsUsed(cdsClient.get(), cdsShop.get());
    if (used.ErrorType == TErrorType::etCheckUsedIsStop) {
      AppInfo(QStringLiteral(u"该会员已停用，不能进行充值操作！"));
      return false;
    }
    if (used.ErrorType == TErrorType::etCheckUsedNoSupplent) {
      AppInfo(Text(cdsClient.get(), "F_SHOPID") + QStringLiteral(u"店会员已暂停充值，不能进行充值操作！"));
      return false;
    }
  }
  if (!FIsTmpAddSupplement && FSupplementType == TSupplementType::TSTDiscount) {
    if (!loaded) {
      AppInfo(QStringLiteral(u"您输入的会员不存在，请检查！"));
      return false;
    }
    for (QLineEdit* e : {dbedtGoodsRebate, dbedtServeRebate, dbedtGoodsRebate1, dbedtServeRebate1, dbedtServeRebate2,
                         dbedtServeRebate3})
      e->setText(QStringLiteral("100"));
    // The share paid back is held between 0 and 100 percent. A balance of 500 with a factor of 80
    // gives -500 stored value and -400 money; a factor of 120 is cut to 100 and gives -500 for
    // both.
    Currency factor = Money(cdsClient.get(), "F_REBATE");
    if (factor > Currency::fromInt64(100)) factor = Currency::fromInt64(100);
    if (factor < Currency()) factor = Currency();
    const Currency balance = Money(cdsClient.get(), "F_CANCOSTMONEY");
    dbedtCanCostMoney->setText((-balance).toString());
    dbedtMoney->setText((-(balance * factor / 100)).toString());
    return true;
  }
  const QString shop = Text(cdsClient.get(), "F_SHOPID");
  // A number equal to the first line of the card just read was not typed by hand, whatever the
  // caller says, so the two rights below do not apply.
  const bool sameCard = !ICardContentItems.isEmpty() && ICardContentItems.first() == number;
  if (loaded && !sameCard && !aFromReader) {
    // Typing the number of another shop's member needs right 153, typing one of this shop's needs
    // right 152. On refusal the member is closed and the box emptied, so that nothing of the
    // member stays on screen.
    if (shop != ComputerShopID && !HasPopedom(153)) {
      AppInfo(QStringLiteral(u"对不起！你没有手工输入其它店卡号的权限，请刷卡！"));
      CloseMember();
      edtID->clear();
      return false;
    }
    if (shop == ComputerShopID && !HasPopedom(152)) {
      AppInfo(QStringLiteral(u"对不起！你没有手工输入卡号的权限，请刷卡！"));
      CloseMember();
      edtID->clear();
      return false;
    }
  }
  if (!loaded) {
    AppInfo(QStringLiteral(u"您输入的会员不存在，请检查！"));
    return false;
  }
  const bool groupAllows =
      CdsDSSM && ShopGroupAllows(CdsDSSM->cdsShopGroup(), CdsDSSM->cdsShopGroupDetail(), ComputerShopID, shop);
  // This test holds for read cards too. A member of another shop needs both right 110 and a shop
  // group that allows it; one of the two is not enough. When the computer has no shop ID the test
  // is left out.
  if (!ComputerShopID.isEmpty() && shop != ComputerShopID && !(HasPopedom(110) && groupAllows)) {
    AppInfo(QStringLiteral(u"对不起!您不能对") + shop + QStringLiteral(u"店的会员进行充值！"));
    CloseMember();
    return false;
  }
  // A fixed card type is the recharge's; otherwise the card type by prefix.
  const QString memberType = Text(cdsClient.get(), "F_CARDTYPEID");
  if (!FIsTmpAddSupplement && Row(cdsVCardType.get()) && !memberType.isEmpty() &&
      cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(memberType)) &&
      Text(cdsVCardType.get(), "F_ISFIXED") == u"1") {
    if (Text(cdsVCardType.get(), "F_STATE") != u"0" && !Text(cdsVCardType.get(), "F_STATE").isEmpty()) {
      AppInfo(QStringLiteral(u"您输入的会员卡类型已停用，不行进行充值！"));
      return false;
    }
    // Selecting the type fires ChooseCardType if the index really changes, which fills the
    // amounts. The box is locked afterwards, since a fixed type leaves the operator no choice.
    const int i = dbcbCardType->findData(memberType);
    if (i >= 0) dbcbCardType->setCurrentIndex(i);
    dbcbCardType->setEnabled(false);
  } else if (!FIsAddedCosts && !FIsTmpAddSupplement && Row(cdsVCardType.get())) {
    for (cdsVCardType->First(); !cdsVCardType->Eof(); cdsVCardType->Next()) {
      const QString prefix = Text(cdsVCardType.get(), "F_CLIENTPREFIX").trimmed();
      // The first type in dataset order whose prefix fits wins, not the longest one: with prefixes
      // "8" and "88" the number 8801 takes whichever comes first. A matching type that is not
      // offered in the box still ends the search.
      if (!prefix.isEmpty() && number.startsWith(prefix)) {
        const int i = dbcbCardType->findData(Text(cdsVCardType.get(), "F_ID"));
        if (i >= 0) dbcbCardType->setCurrentIndex(i);
        break;
      }
    }
  }
  Edit(cdsSupplement.get());
  const bool again = Row(cdsVClientSupplementCount.get()) && Money(cdsVClientSupplementCount.get(), "F_COUNT") > Currency();
  // A member with at least one recharge so far is marked "续充", otherwise "新增".
  Put(cdsSupplement.get(), "F_SUPPLEMENTTYPE", Variant(again ? QStringLiteral(u"续充") : QStringLiteral(u"新增")));
  cdsSupplement->Post();
  // With no card type chosen and no averaging, the member's own discounts are the starting point.
  // With a type, ChooseCardType has already shown the right ones.
  if ((!SystemParameter.IsAerageRebate || FIsTmpAddSupplement) && dbcbCardType->currentData().toString().isEmpty())
    ShowDiscounts(cdsClient.get());
  return true;
}

// Takes over what the chosen type prescribes: points, price, stored value, credit, discounts and
// which boxes may be changed. The blank entry or an unknown ID undoes the type and the credit and
// goes back to the member's discounts, or to 100 without a member; the money boxes keep their
// contents then.
void TSupplementEdiTForm::ChooseCardType(const QString& aCardTypeID) {
  ShowTimedItems();
  Edit(cdsSupplement.get());
  if (aCardTypeID.isEmpty() || !Row(cdsVCardType.get()) ||
      !cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(aCardTypeID))) {
    Put(cdsSupplement.get(), "F_CARDTYPEID", Variant::Null());
    PutMoney(cdsSupplement.get(), "F_CREDITMONEY", Currency());
    cdsSupplement->Post();
    dbedtCreditMoney->setText(QStringLiteral("0"));
    ShowDiscounts(Row(cdsClient.get()) ? cdsClient.get() : nullptr);
    return;
  }
  TClientDataSet* t = cdsVCardType.get();
  Put(cdsSupplement.get(), "F_CARDTYPEID", Variant(aCardTypeID));
  Currency points;
  // The type gives points only when its F_INTEGRALTYPE is "1"; otherwise the box becomes 0. That
  // mark is read fresh from the server, unless FCardTypeFromList is set and the local row is used,
  // while the number of points comes from the local row both times.
  if (!FIsAddedCosts && !FCardTypeFromList) {
    TClientDataSet fresh;
    fresh.SetData(TCardTypeRuleClient().GetByID(aCardTypeID));
    if (fresh.RecordCount() == 1 && Text(&fresh, "F_INTEGRALTYPE") == u"1") points = Money(t, "F_INTEGRAL");
  } else if (!FIsAddedCosts && Text(t, "F_INTEGRALTYPE") == u"1") {
    points = Money(t, "F_INTEGRAL");
  }
  dbedtIntegral->setText(points.toString());
  dbedtMoney->setText(Money(t, "F_PRICE").toString());
  // With gift money the bonus is split off. A type with price 1000 and F_CANCOSTMONEY 1200 shows
  // 1000 as stored value and 200 as gift; without gift money it shows 1200 as stored value.
  if (SystemParameter.EnableClientPresentMoney) {
    dbedtCanCostMoney->setText(Money(t, "F_PRICE").toString());
    dbedtPresentMoney->setText((Money(t, "F_CANCOSTMONEY") - Money(t, "F_PRICE")).toString());
  } else {
    dbedtCanCostMoney->setText(Money(t, "F_CANCOSTMONEY").toString());
  }
  // The type must allow changes and the operator needs right 235; an empty flag counts as no. The
  // stored value is locked in addition for types that copy it from the money, since MoneyEntered
  // would overwrite anything typed there.
  const bool change = Text(t, "F_CANCHANGEMONEY") != u"0" && !Text(t, "F_CANCHANGEMONEY").isEmpty();
  dbedtMoney->setReadOnly(!(HasPopedom(235) && change));
  dbedtCanCostMoney->setReadOnly(!(HasPopedom(235) && change) || Text(t, "F_ISCOPYMONEY") == u"1");
  const QString copyHint = QStringLiteral(u"该卡类型启用了:") + u'\r';
  dbedtCanCostMoney->setToolTip(
      Text(t, "F_ISCOPYMONEY") == u"1"            ? copyHint + QStringLiteral(u"同步充值金额到可消费金额(可消费金额无法修改)")
      : Text(t, "F_ISCOPYMONEYWITHSCALE") == u"1" ? copyHint + QStringLiteral(u"按比例同步充值金额到可消费金额(可消费金额无法修改)")
                                                  : QStringLiteral(u"获取权限请按F4"));
  if (Text(t, "F_ISCOPYMONEYWITHSCALE") == u"1") dbedtCanCostMoney->setReadOnly(true);
  dbedtCreditMoney->setText(Money(t, "F_CREDITMONEY").toString());
  cdsSupplement->Post();
  // Needs the new money and stored value in the boxes, so it stands after them.
  ShowFrozenMoney();
  // There are three ways for the discounts: averaged with the member's when that parameter is on,
  // taken from the type otherwise, and left as they are for a timed type.
  if (SystemParameter.IsAerageRebate && !FIsTmpAddSupplement)
    StoredValueChanged();
  else if (Text(t, "F_ISTIME") != u"1")
    ShowDiscounts(t);
  KeepShownRebates();
  if (!SystemParameter.IsSupplementForDifferCardType && Row(cdsClient.get()) && !FIsAddedCosts) {
    // This is an early warning and blocks nothing; SaveSupplement makes the same comparison again
    // and refuses there.
    const QString diff = DiscountDifferences(false);
    if (!diff.isEmpty())
      AppInfo(QStringLiteral(u"【卡类型:") + dbcbCardType->currentText() + QStringLiteral(u"】与【会员:") +
              edtID->text() + QStringLiteral(u"】折扣不同！") + u'\r' +
              QStringLiteral("-----------------------------------------------") + diff + u'\r' +
              QStringLiteral(u"不能进行充值操作。"));
  }
}

// Compares the discount boxes, not the type's own fields, with the member's, and returns one line
// per difference or an empty text if all agree. An empty text also comes back when there is
// nothing to compare: no member, a member without a type, no chosen type, or a timed one.
// Discounts whose boxes are hidden by the settings are passed over. A member at 90 against a box
// of 80 gives a line with "会员:90 卡类型:80", each line starting with its own break.
QString TSupplementEdiTForm::DiscountDifferences(bool) const {
  if (!Row(cdsClient.get()) || Text(cdsClient.get(), "F_CARDTYPEID").isEmpty()) return QString();
  const QString typeID = dbcbCardType->currentData().toString();
  if (typeID.isEmpty() || !cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(typeID)) ||
      Text(cdsVCardType.get(), "F_ISTIME") == u"1")
    return QString();
  const struct {
    QLabel* label;
    QLineEdit* box;
    const char* field;
  } kinds[] = {{lblGoods, dbedtGoodsRebate, "F_GOODSREBATE"},     {lblGoods1, dbedtGoodsRebate1, "F_GOODSREBATE1"},
               {lblServe, dbedtServeRebate, "F_SERVEREBATE"},     {lblServe1, dbedtServeRebate1, "F_SERVEREBATE1"},
               {lblServe2, dbedtServeRebate2, "F_SERVEREBATE2"},  {lblServe3, dbedtServeRebate3, "F_SERVEREBATE3"}};
  QString lines;
  for (const auto& k : kinds) {
    if (!k.box->isVisibleTo(this)) continue;
    const Currency member = Money(cdsClient.get(), k.field);
    if (BoxMoney(k.box) != member)
      lines += u'\r' + k.label->text() + QStringLiteral(u" 会员:") + member.toString() + QStringLiteral(u" 卡类型:") +
               k.box->text();
  }
  return lines;
}

// Copies the boxes into the recharge row. The three main amounts are tested before the row is
// touched, so a refused entry leaves it unchanged. The row stays in edit state on success.
bool TSupplementEdiTForm::TakeEdits() {
  bool ok = true;
  const Currency money = BoxMoney(dbedtMoney, &ok);
  bool ok2 = true;
  const Currency stored = BoxMoney(dbedtCanCostMoney, &ok2);
  bool ok3 = true;
  const Currency arrears = BoxMoney(edtArrearageMoney, &ok3);
  if (!ok || !ok2 || !ok3) {
    AppInfo(QStringLiteral(u"您输入的数据不合法,请检查!"));
    return false;
  }
  if (arrears < Currency()) {
    AppInfo(QStringLiteral(u"请确认您输入的数据大于0!"));
    return false;
  }
  TClientDataSet* s = cdsSupplement.get();
  Edit(s);
  PutMoney(s, "F_MONEY", money);
  PutMoney(s, "F_CANCOSTMONEY", stored);
  PutMoney(s, "F_PRESENTMONEY", BoxMoney(dbedtPresentMoney));
  PutMoney(s, "F_INTEGRAL", BoxMoney(dbedtIntegral));
  PutMoney(s, "F_CREDITMONEY", BoxMoney(dbedtCreditMoney));
  if (FAutoID.isEmpty()) {
    // An amount the operator typed himself is kept; otherwise it is worked out again from the
    // boxes as they are now. Without arrears nothing is frozen, whatever the box shows.
    if (!FFrozenTyped) ShowFrozenMoney();
    PutMoney(s, "F_NOTCANCOSTMONEY", arrears.isZero() ? Currency() : BoxMoney(dbedtNotCanCostMoney));
  }
  Put(s, "F_REMARK", Variant(dbedtRemark->text()));
  Put(s, "F_TYPE", Variant(dbcbType->currentText()));
  Put(s, "F_DATETIME", Variant(TDateTime::fromQDateTime(dtpDateTime->dateTime())));
  // The loaded member's ID goes before the text of the box, which may still differ from it, for
  // example in blanks.
  Put(s, "F_CLIENTID", Variant(Text(cdsClient.get(), "F_ID").isEmpty() ? edtID->text().trimmed() : Text(cdsClient.get(), "F_ID")));
  return true;
}

// Handles Enter and Tab inside the sellers' grid. The same cell is given as source and target and
// no widget as goal, which tells LeaveShareBox that it may choose the next place for the cursor
// itself.
void TSupplementEdiTForm::ShareGridEnter() {
  const int row = grdWorker->currentRow(), column = grdWorker->currentColumn();
  // There is no current cell in an empty grid, so the key is simply used up.
  if (row < 0 || column < 0) return;
  // An open editor hands its text to the cell as it loses the cursor.
  if (QApplication::focusWidget() != grdWorker) grdWorker->setFocus();
  LeaveShareBox(row, column, row, column, nullptr);
}

void TSupplementEdiTForm::ShareGridLeft(QWidget* aTo) {
  // Called when the focus has gone to another widget. The target row of -1 tells the check that
  // the cursor left the grid, so on success it leaves the focus where the operator put it.
  if (!FShareCheck || FLoading) return;
  const int row = grdWorker->currentRow(), column = grdWorker->currentColumn();
  if (row >= 0 && column >= 0) LeaveShareBox(row, column, -1, -1, aTo);
}

// Common entry of the checks when a box of the sellers' grid is left; true means that the cursor
// may go. The box checks get a null widget for moves inside the grid and then set the cursor
// themselves, and the real widget when the focus went elsewhere. The column moved to is not used.
bool TSupplementEdiTForm::LeaveShareBox(int aRow, int aColumn, int aToRow, int, QWidget* aTo) {
  // Going to the return button is never held up, so the window can be left with a wrong number in
  // the grid.
  if (aTo == bbtnReturn) return true;
  // The row may have been removed in the meantime, and then there is nothing left to check.
  if (aRow >= grdWorker->rowCount()) return true;
  // Moving between the two boxes of a row checks the box left.
  const bool keep = aColumn == 0 ? LeaveWorkerBox(aRow, aToRow < 0 ? aTo : nullptr)
                                 : LeaveShareValueBox(aRow, aToRow < 0 ? aTo : nullptr);
  if (!keep) {
    // Putting the cursor back raises the same cell change that brought us here. With FShareCheck
    // off for the moment, the check does not start itself again; the rollback restores the old
    // value when the block ends.
    const QScopedValueRollback<bool> quiet(FShareCheck, false);
    grdWorker->setCurrentCell(aRow, aColumn);
    grdWorker->setFocus();
  }
  return keep;
}

// Cells that were never filled have no item, which is normal for the number in a new row; they
// read as empty.
static QString CellText(const QTableWidget* aGrid, int aRow, int aColumn) {
  const QTableWidgetItem* item = aGrid->item(aRow, aColumn);
  return item ? item->text().trimmed() : QString();
}

// The worker number: known, or the box keeps the cursor; a known one moves
// it to the share box, an empty one to the save button.
bool TSupplementEdiTForm::LeaveWorkerBox(int aRow, QWidget* aTo) {
  const QString job = CellText(grdWorker, aRow, 0);
  QTableWidgetItem* item = grdWorker->item(aRow, 0);
  if (job.isEmpty()) {
    if (!aTo) bbtnSave->setFocus();
    return true;
  }
  const QString archives = GetWorkerArchivesID(job);
  if (archives.isEmpty()) {
    AppInfo(QStringLiteral(u"您输入的工号不存在,请检查!"));
    if (item) item->setData(Qt::UserRole, QVariant());
    return false;
  }
  // The archive ID stays attached to the cell even when its text is erased later.
  // LeaveShareValueBox uses this to tell a row whose number was deleted from one that never had
  // one.
  if (item) item->setData(Qt::UserRole, archives);
  if (!aTo) {
    const QScopedValueRollback<bool> quiet(FShareCheck, false);
    grdWorker->setCurrentCell(aRow, 1);
  }
  return true;
}

// Adds the shares of rows with a worker number; rows without one or with an unreadable share do
// not count. With A at 60, B at 30 and a blank row at 10, an aExceptRow of -1 gives 90 and an
// aExceptRow of 0 gives 30.
Currency TSupplementEdiTForm::GivenShares(int aExceptRow) const {
  Currency given;
  for (int r = 0; r < grdWorker->rowCount(); ++r) {
    Currency share;
    if (r != aExceptRow && !CellText(grdWorker, r, 0).isEmpty() && Currency::tryParse(CellText(grdWorker, r, 1), &share))
      given = given + share;
  }
  return given;
}

// The share: a number above 0 within what the other sellers leave; the
// rest goes to a new row, or the cursor to the save button.
bool TSupplementEdiTForm::LeaveShareValueBox(int aRow, QWidget* aTo) {
  const QString text = CellText(grdWorker, aRow, 1);
  if (text.isEmpty()) return true;
  Currency share;
  if (!Currency::tryParse(text, &share)) {
    AppInfo(QStringLiteral(u"您输入的数据不合法,请检查!"));
    return false;
  }
  const QString job = CellText(grdWorker, aRow, 0);
  const QTableWidgetItem* worker = grdWorker->item(aRow, 0);
  // The row had a worker whose number is now gone. The share is cleared and the cursor goes to the
  // number box; true is returned so that LeaveShareBox does not pull it back to the share.
  if (job.isEmpty() && worker && !worker->data(Qt::UserRole).toString().isEmpty()) {
    AppInfo(QStringLiteral(u"您先输入员工编号，再输入提成比例"));
    grdWorker->item(aRow, 1)->setText(QString());
    const QScopedValueRollback<bool> quiet(FShareCheck, false);
    grdWorker->setCurrentCell(aRow, 0);
    return true;
  }
  const Currency hundred = Currency::fromInt64(100);
  // The row's own share is left out, as it is the one being judged. When the others hold 60, 40
  // are free: 50 is refused, 40 completes the hundred and sends the cursor to the save button, and
  // 25 opens a new row with the remaining 15.
  const Currency free = hundred - GivenShares(aRow);
  if (share <= Currency() || share > free) {
    AppInfo(QStringLiteral(u"您输入的数据不合法,请检查!"));
    return false;
  }
  if (job.isEmpty() || share == free) {
    if (!aTo) bbtnSave->setFocus();
    return true;
  }
  // A new row is added just behind the last one; from a row further up the cursor goes to the row
  // that already follows.
  if (aRow == grdWorker->rowCount() - 1) AppendShareRow();
  if (!aTo) {
    const QScopedValueRollback<bool> quiet(FShareCheck, false);
    grdWorker->setCurrentCell(aRow + 1, 0);
  }
  return true;
}

// The current seller's row goes; the share it held waits in a new row
// for the next seller.
void TSupplementEdiTForm::DeleteSeller() {
  // Removing B from A 60 and B 40 leaves a named last row, so a new one with 40 is added. With A
  // 60, B 25 and a blank row holding 15, the blank row stays and its share is raised to 40.
  const int row = grdWorker->currentRow();
  if (row < 0 || !grdWorker->isEnabled()) return;
  {
    // Removing the row moves the current cell, and the check of a box that no longer exists must
    // not run.
    const QScopedValueRollback<bool> quiet(FShareCheck, false);
    grdWorker->removeRow(row);
  }
  const int last = grdWorker->rowCount() - 1;
  if (last < 0 || !CellText(grdWorker, last, 0).isEmpty()) {
    AppendShareRow();
  } else {
    const Currency rest = Currency::fromInt64(100) - GivenShares(last);
    grdWorker->setItem(last, 1, new QTableWidgetItem(rest.toString()));
  }
}

// A new seller's row with the share still free (100 for the first).
void TSupplementEdiTForm::AppendShareRow() {
  // No row is excluded, so the rest is what all named sellers leave. At 100 or more nothing is
  // added. The number cell gets no item, which is why readers go through a null test.
  const Currency rest = Currency::fromInt64(100) - GivenShares(-1);
  if (rest <= Currency()) return;
  const int row = grdWorker->rowCount();
  grdWorker->insertRow(row);
  grdWorker->setItem(row, 1, new QTableWidgetItem(rest.toString()));
}

// Moves the sellers from the grid into cdsSupplementWorker. All rows are read and tested first, so
// a wrong number or share returns false before the dataset has changed.
bool TSupplementEdiTForm::TakeShares() {
  TClientDataSet* w = cdsSupplementWorker.get();
  // The saved rows stay rows; the grid's rows replace them by position.
  std::vector<std::pair<QString, Currency>> rows;
  for (int r = 0; r < grdWorker->rowCount(); ++r) {
    const QString job = grdWorker->item(r, 0) ? grdWorker->item(r, 0)->text().trimmed() : QString();
    const QString shareText = grdWorker->item(r, 1) ? grdWorker->item(r, 1)->text().trimmed() : QString();
    if (job.isEmpty()) continue;
    const QString archives = GetWorkerArchivesID(job);
    if (archives.isEmpty()) {
      AppInfo(QStringLiteral(u"您输入的工号不存在,请检查!"));
      return false;
    }
    Currency share;
    if (!Currency::tryParse(shareText, &share) || share <= Currency()) {
      AppInfo(QStringLiteral(u"您输入的数据不合法,请检查!"));
      return false;
    }
    rows.emplace_back(archives, share);
  }
  // ChosenCardType also puts cdsVCardType on the chosen row, which the two reads below depend on;
  // without a type the commission is zero and the category empty.
  const bool typed = ChosenCardType();
  const Currency deduct = typed ? Money(cdsVCardType.get(), "F_DEDUCT") : Currency();
  const QString category = typed ? Text(cdsVCardType.get(), "F_CANGOODSTYPE") : QString();
  // With the deduct type 1 the seller's own rate of the card type's goods
  // category, else the card type's commission.
  const auto factor = [&](const QString& aArchives) {
    // Any setting other than 1 takes the card type's commission for all sellers. With 1, a missing
    // type, list or worker gives zero.
    if (SystemParameter.CardDeductType != 1) return deduct;
    TClientDataSet* workers = NamedWorkers();
    if (!typed || !workers || !workers->Locate(QStringLiteral("F_ARCHIVESID"), Variant(aArchives))) return Currency();
    return WorkerDeductByCategory(workers, category);
  };
  w->First();
  size_t i = 0;
  while (!w->Eof() && i < rows.size()) {
    w->Edit();
    // A saved row that still names the same seller at its position keeps the commission it was
    // saved with, even if the rates have changed since. Another seller, or an empty commission,
    // gets the present one. With saved A, B and the grid showing A, C, the first row keeps its
    // rate and the second is worked out for C.
    const bool same = Text(w, "F_WORKERID") == rows[i].first && !Text(w, "F_DEDUCTFACTOR").isEmpty();
    Put(w, "F_WORKERID", Variant(rows[i].first));
    PutMoney(w, "F_MONEYFACTOR", rows[i].second);
    if (!same) PutMoney(w, "F_DEDUCTFACTOR", factor(rows[i].first));
    w->Post();
    w->Next();
    ++i;
  }
  while (!w->Eof()) w->Delete();
  // Reached with i behind the last reused row; rows the grid no longer has were deleted just
  // above. The temporary ID depends on i and so differs between the added rows: -10000 for i = 0,
  // -9999 for i = 1.
  for (; i < rows.size(); ++i) {
    w->Append();
    Put(w, "F_ID", Variant(QString::number(int(i) - 10000)));
    Put(w, "F_WORKERID", Variant(rows[i].first));
    PutMoney(w, "F_MONEYFACTOR", rows[i].second);
    PutMoney(w, "F_DEDUCTFACTOR", factor(rows[i].first));
    PutMoney(w, "F_DEDUCT", Currency::fromInt64(-10000));
    Put(w, "F_SUPPLEMENTIID", Variant(QStringLiteral("-10000")));
    Put(w, "F_SUPPLEMENTID", Variant(QStringLiteral("-10000")));
    w->Post();
  }
  return true;
}

// Passes the texts as the operator sees them, labels included, so that the save logic can judge
// and report on them without knowing the widgets.
TUIValue TSupplementEdiTForm::FillUIValue() const {
  TUIValue u;
  u.ID = edtID->text().trimmed();
  u.ServerRebate = dbedtServeRebate->text();
  u.GoodsRebate = dbedtGoodsRebate->text();
  u.ServerRebate1 = dbedtServeRebate1->text();
  u.GoodsRebate1 = dbedtGoodsRebate1->text();
  u.ServerRebate2 = dbedtServeRebate2->text();
  u.ServerRebate3 = dbedtServeRebate3->text();
  u.lblServe = lblServe->text();
  u.lblGoods = lblGoods->text();
  u.lblService1 = lblServe1->text();
  u.lblGoods1 = lblGoods1->text();
  u.lblService2 = lblServe2->text();
  u.lblService3 = lblServe3->text();
  u.ArrearageMoney = edtArrearageMoney->text().trimmed();
  u.CardType = dbcbCardType->currentText();
  // isVisibleTo asks whether the summary was hidden on its own account, and so gives the right
  // answer even while the window itself is not on screen.
  u.MorePayVisible = edtMorePay->isVisibleTo(this);
  u.SupplementAutoID = FAutoID;
  return u;
}

// Makes the tests that depend on time and origin before SaveSupplement looks at the contents: no
// time inside a closed day, no change to a saved recharge with a trade number, and no time in the
// future.
void TSupplementEdiTForm::SaveClick() {
  if (ShopParameter.IsUseDayReport && !IsInDayLockFreeTime(TDateTime::fromQDateTime(dtpDateTime->dateTime()))) {
    AppInfo(QStringLiteral(u"充值时间不能在已日结时间范围,请确认充值时间是否正确!"));
    return;
  }
  if (!Text(cdsSupplement.get(), "F_TRADENO").isEmpty() && !FAutoID.isEmpty()) {
    AppInfo(QStringLiteral(u"通过微信充值的金额不允许修改!"));
    return;
  }
  // One minute of tolerance is given, so a time taken as now is not refused for a small
  // difference: at 10:00:00, 10:00:50 passes and 10:02:00 does not.
  if (dtpDateTime->dateTime() > QDateTime::currentDateTime().addSecs(60)) {
    AppInfo(QStringLiteral(u"充值时间不允许比当前时间更晚!"));
    return;
  }
  // The guard of a mobile payment holds until the recharge is saved.
  TakeSnapshot();
  SaveSupplement();
  // Set from the result, so a failed save keeps FormCloseQuery holding the window after a mobile
  // payment.
  IsPushOK = FSaved;
}

// Has three branches that do not mix: the correction of a saved recharge, the cash back and the
// new recharge. FSaved becomes true just on success, and an early return leaves the window open
// with the operator's entries.
void TSupplementEdiTForm::SaveSupplement() {
  if (edtID->text().trimmed().isEmpty()) {
    AppError(QStringLiteral(u"卡号不能为空！"));
    edtID->setFocus();
    return;
  }
  if (!FAutoID.isEmpty()) {
    // A summary of how it was paid, or a locked box, keeps the stored type.
    if (dbcbType->isEnabled() && !edtMorePay->isVisibleTo(this) && dbcbType->currentIndex() >= 0) {
      Edit(cdsSupplement.get());
      Put(cdsSupplement.get(), "F_TYPE", Variant(dbcbType->currentText()));
      cdsSupplement->Post();
    }
    if (!TakeShares()) return;
    // Runs after the pay type and the sellers are in the datasets, since these are what this
    // branch takes from the window.
    const TResultValue r = SaveEditRecharge();
    if (r.ErrorType == TErrorType::etSaveEditSuccess) {
      FSaved = true;
      accept();
    } else {
      AppInfo(r.ErrorMsg);
    }
    return;
  }
  // From here on the checks read the amounts from the recharge row instead of the boxes, so both
  // copies must have succeeded first.
  if (!TakeEdits() || !TakeShares()) return;
  // For pay types that need approval, a user without right 303 can still go on if someone who
  // holds it confirms in the temporary login. The text names the pay type and the operator.
  if (IsCheckoutTypeNeedAuthorize(dbcbType->currentText()) && !HasPopedom(303) &&
      !IsSuccessfulTempLogin(303, QStringLiteral(u"充值"),
                             QStringLiteral(u"支付方式[") + dbcbType->currentText() + QStringLiteral(u"]操作员[") +
                                 LoginUserName + u']',
                             true))
    return;
  if (!TSupplementLogic::CheckLeastMoney(cdsVCardType.get(), cdsSupplement.get(), FIsAddedCosts)) {
    AppInfo(QStringLiteral(u"本卡型不允许充值金额小于最低充值额") + Money(cdsVCardType.get(), "F_LEASTMONEY").toString());
    dbedtMoney->setFocus();
    return;
  }
  if (!Row(cdsClient.get())) {
    AppInfo(QStringLiteral(u"您输入的会员不存在，请检查！"));
    return;
  }
  const QString number = edtID->text().trimmed();
  const QString name = Text(cdsClient.get(), "F_NAME");
  const Currency balance = Money(cdsClient.get(), "F_CANCOSTMONEY");
  TClientDataSet* s = cdsSupplement.get();
  if (FSupplementType == TSupplementType::TSTDiscount) {
    Currency money = Money(s, "F_MONEY"), stored = Money(s, "F_CANCOSTMONEY");
    auto abs = [](Currency c) { return c < Currency() ? -c : c; };
    // Amounts are compared without their sign, because the operator may type the payout as
    // positive: 400 or -400 pass for a stored value of -500, 600 does not.
    if (abs(money) > abs(stored)) {
      AppInfo(QStringLiteral(u"退现金额不能大于余额！"));
      return;
    }
    // Both amounts are stored as negative, so a typed 400 becomes -400 and reduces the balance
    // when it is added.
    if (money > Currency()) money = -money;
    if (stored > Currency()) stored = -stored;
    PutMoney(s, "F_MONEY", money);
    PutMoney(s, "F_CANCOSTMONEY", stored);
    const QString q = QStringLiteral(u"      退卡返现确认     ") + QStringLiteral("\r\r") + QStringLiteral(u"卡号：") + number +
                      u'\r' + QStringLiteral(u"姓名：") + name + QStringLiteral("\r\r") + QStringLiteral(u"余额：") +
                      balance.toString() + QStringLiteral("\r\r") + QStringLiteral(u"返现金额：") + money.toString();
    // The operator is asked first and CanSaveCashBack after that, so its work is done only for a
    // cash back that is really wanted.
    if (!AppAsk(q)) return;
    if (!CanSaveCashBack()) return;
    const TResultValue r = TSupplementLogic::SaveDataByDiscount(DataSets(), FillUIValue());
    if (r.ErrorType != TErrorType::etSaveDiscountSuccess) {
      AppInfo(r.ErrorMsg);
      return;
    }
    FSaved = true;
    // The receipt is printed before accept() closes the window, as it uses the datasets and the
    // copies box.
    if (cbAutoPrint->isChecked()) PrintClick(false);
    if (ShopParameter.IsUseViewCard && !cbViewCard->isChecked()) EjectViewCard();
    accept();
    return;
  }
  if (!FIsTmpAddSupplement) {
    if (!SystemParameter.IsSupplementForDifferCardType && !FIsAddedCosts) {
      // Here the comparison with the member's discounts is final and ends the save.
      const QString diff = DiscountDifferences(true);
      if (!diff.isEmpty()) {
        AppInfo(QStringLiteral(u"【卡类型:") + dbcbCardType->currentText() + QStringLiteral(u"】与【会员:") + number +
                QStringLiteral(u"】折扣不同!") + u'\r' + QString(36, u'-') + diff + u'\r' +
                QStringLiteral(u"不能进行充值操作。"));
        return;
      }
    }
    if (!SystemParameter.IsAerageRebate && Row(cdsClient.get()) && dbcbCardType->currentData().toString().isEmpty()) {
      // The operator sees each discount he changed by hand.
      QString lines;
      const std::pair<QLabel*, QLineEdit*> boxes[] = {{lblGoods, dbedtGoodsRebate},   {lblGoods1, dbedtGoodsRebate1},
                                                      {lblServe, dbedtServeRebate},   {lblServe1, dbedtServeRebate1},
                                                      {lblServe2, dbedtServeRebate2}, {lblServe3, dbedtServeRebate3}};
      const char* fields[] = {"F_GOODSREBATE", "F_GOODSREBATE1", "F_SERVEREBATE", "F_SERVEREBATE1", "F_SERVEREBATE2",
                              "F_SERVEREBATE3"};
      for (int i = 0; i < 6; ++i) {
        // boxes and fields are matched by index and must keep the same order. Hidden discounts are
        // not listed, since the operator could not have changed them.
        if (!boxes[i].second->isVisibleTo(this)) continue;
        const Currency member = Money(cdsClient.get(), fields[i]);
        if (BoxMoney(boxes[i].second) == member) continue;
        lines += boxes[i].first->text() + QStringLiteral(u"：") + member.toString() + QStringLiteral("->") +
                 boxes[i].second->text() + QStringLiteral("\n\r");
      }
      if (!lines.isEmpty() &&
          AppMessageBox(QStringLiteral(u"该会员的折扣发生以下变化：") + QStringLiteral("\n\r") + lines +
                            QStringLiteral(u"是否继续保存信息？"),
                        AppCaption, MB::YESNO | MB::ICONWARNING | MB::DEFBUTTON2) != ID::YES) {
        // Declining puts the member's own discounts back and leaves the rest of the window as it
        // is.
        ShowDiscounts(cdsClient.get());
        return;
      }
    }
    const QString oldType = lblCardTypeName->text();
    // The figures come from the row filled by TakeEdits. The new balance is the old one plus the
    // stored value, not plus the money: 300 with 1200 stored for 1000 paid shows 1500, and 1000 as
    // the amount received.
    QString q = QStringLiteral(u"          充值确认         ") + QStringLiteral("\r\r") + QStringLiteral(u"卡号：") +
                      number + u'\r' + QStringLiteral(u"姓名：") + name + QStringLiteral("\r\r") +
                      QStringLiteral(u"-----------充值前-----------") + QStringLiteral("\r\r") + QStringLiteral(u"卡类型：") +
                      oldType + u'\r' + QStringLiteral(u"余额：") + balance.toString() + QStringLiteral("\r\r") +
                      QStringLiteral(u"-----------充值后-----------") + QStringLiteral("\r\r") + QStringLiteral(u"卡类型：") +
                      dbcbCardType->currentText() + u'\r' + QStringLiteral(u"本次充值：") +
                      Money(s, "F_CANCOSTMONEY").toString() + u'\r' + QStringLiteral(u"余额：") +
                      (balance + Money(s, "F_CANCOSTMONEY")).toString() + QStringLiteral("\r\r") +
                      QStringLiteral(u"-----------收  款-----------") + QStringLiteral("\r\r") + QStringLiteral(u"金额：") +
                      Money(s, "F_MONEY").toString();
    if (SystemParameter.EnableClientPresentMoney)
      q += QStringLiteral("\r\r") + QStringLiteral(u"----------赠送金额----------") + QStringLiteral("\r\r") +
           QStringLiteral(u"赠送金额: ") + Money(s, "F_PRESENTMONEY").toString() + u'\r';
    if (edtMorePay->isVisibleTo(this)) q += u'\r' + edtMorePay->text();
    if (!AppAsk(q)) return;
  }
  // Mode 1 asks for the card at each recharge, mode 3 only if the member came from a card.
  // CheckCard stands after the question and directly before the save, so the card tested is the
  // one lying on the reader now.
  if ((SystemParameter.IsMoneySaveCard == 1 || (SystemParameter.IsMoneySaveCard == 3 && IsReadICCard)) && !CheckCard())
    return;
  TSupplementAddValues v;
  v.MicroPayID = FMicroPayID;
  v.OldCardType = lblCardTypeName->text();
  // Without a chosen type the old name is passed as the new one as well, so both names agree and
  // no change of type is reported.
  v.NewCardType = dbcbCardType->currentText().isEmpty() ? v.OldCardType : dbcbCardType->currentText();
  v.IsTmpAddSupplement = FIsTmpAddSupplement;
  v.IsAddedCosts = FIsAddedCosts;
  v.IsIntegralMod = IsIntegralMod;
  v.IntegralSupplementMoney = IntegralSupplementMoney;
  v.IntroducerBonusRate = IntroducerBonusRate;
  v.IntroducerFirstBonusRate = IntroducerFirstBonusRate;
  Edit(s);
  HandleAddResult(SaveAddRecharge(v));
}

// Translates the result of a new recharge into what the window does next: finish and close, close
// with an error, start over with the entries kept, or just show the message.
void TSupplementEdiTForm::HandleAddResult(const TResultValue& r) {
  switch (r.ErrorType) {
    case TErrorType::etSuccessAndClose:
      // Set before Complete, because the recharge exists from here on and trouble with printer or
      // messages must not make it look unsaved.
      FSaved = true;
      Complete();
      accept();
      return;
    case TErrorType::etClose:
      AppError(r.ErrorMsg);
      reject();
      return;
    case TErrorType::etArrearageMoney:
    case TErrorType::etFactor:
    case TErrorType::etSalesDouble:
    case TErrorType::SaveWrong:
    case TErrorType::etExitProcs:
    case TErrorType::etRebate:
      AppInfo(r.ErrorMsg);
      // The save may have left the datasets partly filled, so they are built anew instead of being
      // tried again. The focus is set after Reload, on the box that belongs to the reason.
      Reload();
      if (r.ErrorType == TErrorType::etArrearageMoney) edtArrearageMoney->setFocus();
      if (r.ErrorType == TErrorType::etRebate) edtID->setFocus();
      return;
    default:
      AppInfo(r.ErrorMsg);
      return;
  }
}

// The window as a new recharge of the same member and card type; the
// operator's money, shares and arrears stay in the boxes.
void TSupplementEdiTForm::Reload() {
  // All values are taken before NewSupplement, which empties the boxes and the grid.
  const int cardType = dbcbCardType->currentIndex();
  const QString number = edtID->text();
  const QStringList keep{dbedtMoney->text(), dbedtCanCostMoney->text(), edtArrearageMoney->text()};
  std::vector<QStringList> shares;
  for (int row = 0; row < grdWorker->rowCount(); ++row)
    shares.push_back({grdWorker->item(row, 0) ? grdWorker->item(row, 0)->text() : QString(),
                      grdWorker->item(row, 1) ? grdWorker->item(row, 1)->text() : QString()});
  NewSupplement();
  edtID->setText(number);
  CheckMember(true);
  // The type is selected silently and ChooseCardType is then called once by hand, so it also runs
  // when the index did not change.
  FLoading = true;
  dbcbCardType->setCurrentIndex(cardType);
  FLoading = false;
  ChooseCardType(dbcbCardType->currentData().toString());
  // Has to come after ChooseCardType, which puts the type's price and stored value into these
  // boxes and would otherwise wipe out what the operator had entered.
  dbedtMoney->setText(keep[0]);
  dbedtCanCostMoney->setText(keep[1]);
  edtArrearageMoney->setText(keep[2]);
  grdWorker->setRowCount(int(shares.size()));
  for (int row = 0; row < int(shares.size()); ++row)
    for (int c = 0; c < 2; ++c) grdWorker->setItem(row, c, new QTableWidgetItem(shares[size_t(row)][c]));
}

// Does what follows a saved recharge: card, receipt, visual card, member list, door, WeChat or
// text message. Nothing here can undo the recharge, so errors are gathered in kept and shown in
// one message at the end.
void TSupplementEdiTForm::Complete() {
  QString kept;
  // In mode 3 a card is written only if its lines were read before; in mode 1 CheckCard has just
  // filled them. A write error is noted and the printing and messages still go on.
  if (SystemParameter.IsMoneySaveCard == 1 || (SystemParameter.IsMoneySaveCard == 3 && !ICardContentItems.isEmpty())) {
    const QStringList lines =
        SupplementCompletion::CardLines(cdsClient.get(), cdsSupplement.get(), ICardContentItems, ComputerShopID);
    TICardReader reader;
    if (!reader.WriteEncryptAsciiData(TICardContent::Join(lines), CardContentKey(SystemParameter.CardPassword)))
      kept = QStringLiteral(u"写储值卡错误,请检查IC卡设置");
  }
  try {
    if (cbAutoPrint->isChecked()) PrintClick(false);
    if (cbViewCard->isVisible() && cbViewCard->isChecked() && !FIsTmpAddSupplement) {
      // The visual card prints on its own template.
      TReport report;
      report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/ViewCardSupplementEdit.frf"));
      report.BindDataSet(QStringLiteral("cdsSupplement"), cdsSupplement.get());
      report.BindDataSet(QStringLiteral("cdsMemberByTime"), cdsMemberByTime.get());
      // The connection to the card device is closed before the printer driver of the same card
      // gets to work.
      CloseViewCardCom();
      report.PrinterName = TAppInfo().ViewCardPrinter();
      report.Print(1);
    } else if (ShopParameter.IsUseViewCard && !cbViewCard->isChecked()) {
      EjectViewCard();
    }
    if (ClientBrowseForm) ClientBrowseForm->UpdateVClient(Text(cdsSupplement.get(), "F_CLIENTID"));
    RunOpenDoor();
    // Puts the cursor on the recharged member again, since the receipt and the texts below read
    // the current row.
    cdsClient->Locate(QStringLiteral("F_ID"), Variant(Text(cdsSupplement.get(), "F_CLIENTID")));
    SupplementCompletion::TSupplementMsgNew msg;
    QString shopName, shopPhone;
    if (Row(cdsShop.get()) && cdsShop->Locate(QStringLiteral("F_ID"), Variant(CurrentShopID))) {
      shopName = Text(cdsShop.get(), "F_NAME");
      shopPhone = Text(cdsShop.get(), "F_PHONE");
    }
    // The member gets one kind of message: the WeChat notice if one can be made, otherwise a text
    // message if the settings give any text. With a notice but no push service, only its title is
    // logged.
    if (!SupplementCompletion::WeChatNotice(cdsClient.get(), cdsSupplement.get(), dbcbCardType->currentText(), shopName,
                                            shopPhone, msg)) {
      FLastSmsText = SupplementCompletion::SmsText(cdsClient.get(), cdsSupplement.get(), cdsSupplementByTime.get(),
                                                   cdsMemberByTime.get(), SupplementCompletion::TSmsSettings::Load());
      if (!FLastSmsText.isEmpty()) SendSMSByFile(Text(cdsClient.get(), "F_MOVETEL"), FLastSmsText, 1);
      if (FCardTypeFromList)
        LogInfo(QStringLiteral(u"[微信推送]卡号:") + Text(cdsClient.get(), "F_NAME") + QStringLiteral(u" OpenId.WexoUserID为空 "));
      else
        LogInfo(QStringLiteral("[PushSupplementMsgToWeChat]CardID:") + Text(cdsClient.get(), "F_NAME") +
                QStringLiteral(" OpenId empty "));
    } else if (const auto* push = FindService<TSupplementWeChatPush>(); push && push->Push) {
      push->Push(msg);
    } else {
      LogInfo(QStringLiteral("[PushSupplementMsgToWeChat]") + msg.Title);
    }
  } catch (const std::exception& e) {
    // Joined to a card error from above by a line break, so neither message hides the other. The
    // text says first that the recharge itself has succeeded.
    if (!kept.isEmpty()) kept += u'\r';
    kept += QStringLiteral(u"充值已成功。处理【打印/短信】有错误") + u'\r' + QStringLiteral(u"错误消费：") +
            QString::fromUtf8(e.what());
  }
  if (!kept.isEmpty()) AppInfo(kept);
}

void TSupplementEdiTForm::PrintClick(bool aPreview) {
  // Without an open recharge row or a number there is nothing to print, and the call ends without
  // a message.
  if (!cdsSupplement->Active() || edtID->text().trimmed().isEmpty()) return;
  TReport report;
  const QString name = FSupplementType == TSupplementType::TSTDiscount ? QStringLiteral(u"退卡返现.frf")
                                                                       : QStringLiteral("SupplementEdit.frf");
  report.LoadFromFile(WexoAppPath() + QStringLiteral("Report/") + name);
  BindSupplementReceipt(report, cdsSupplement.get(), cdsMemberByTime.get(), cdsSupplementWorker.get());
  report.PrinterName = TAppInfo().SupplementPrinter();
  bool ok = false;
  const int copies = edtPrintPages->text().trimmed().toInt(&ok);
  if (aPreview)
    TReportPreviewForm::ShowReport(report, this);
  else
    report.Print(ok && copies > 0 ? copies : 1);
  // Sets the working folder back to the program's, in case the preview or a printer driver changed
  // it.
  QDir::setCurrent(WexoAppPath());
}

// The base class decides first and its refusal stands. The clean-up of finger search and camera
// comes after the last refusal, because a window that stays open still needs both.
void TSupplementEdiTForm::FormCloseQuery(bool& CanClose) {
  TBaseForm::FormCloseQuery(CanClose);
  if (!CanClose) return;
  // Every way out (Escape too) is refused while a mobile payment waits for
  // its recharge.
  if (!FMicroPayID.isEmpty() && !IsPushOK && !FSaved) {
    AppInfo(QStringLiteral(u"客人已经支付成功，必须保存数据!"));
    CanClose = false;
    return;
  }
  if (FFingerArmed) TClientFingerVerifyZKForm::EndFingerVerify();
  FFingerArmed = false;
  CameraRecord::EndNew(false);
}

// F12 and Ctrl+Backspace are taken here and go no further; F12 is left to the base class when no
// card is in use.
void TSupplementEdiTForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_F12 && SystemParameter.IsMoneySaveCard != 0) {
    ReadMemberCard();
    return;
  }
  if (aEvent->key() == Qt::Key_Backspace && aEvent->modifiers() == Qt::ControlModifier) {
    EjectViewCard();
    return;
  }
  TBaseForm::keyPressEvent(aEvent);
}

void TSupplementEdiTForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A saved recharge opens on its sellers, the one thing mostly corrected.
  if (!aEvent->spontaneous() && !FAutoID.isEmpty() && grdWorker->isEnabled() && grdWorker->rowCount() > 0) {
    const QScopedValueRollback<bool> quiet(FShareCheck, false);
    // The check is off because the cursor is set by code and no box has really been left.
    grdWorker->setCurrentCell(0, 0);
    grdWorker->setFocus();
  }
  // The finger search starts once, for an empty new recharge only: not when the window is merely
  // restored by the system, not twice, and not when a member or a saved recharge was handed in.
  if (aEvent->spontaneous() || FFingerArmed || !FClientID.isEmpty() || !FAutoID.isEmpty() ||
      TAppInfo::GetUseFingerDev() != 1)
    return;
  // A member found by his finger while the number box is still empty.
  QPointer<TSupplementEdiTForm> self(this);
  // The result can arrive when the window is already deleted, hence the guarded pointer in place
  // of this. A number entered in the meantime goes before the finger. The member found counts as
  // read, so the rights for typing are not asked.
  FFingerArmed = TClientFingerVerifyZKForm::FindClientBackGround([self](bool aFound, const TFingerVerifyResult& aResult) {
    if (!self || !aFound || !self->edtID->text().trimmed().isEmpty()) return;
    self->edtID->setText(aResult.rtnClientID);
    self->CheckMember(true);
  });
}

// More than a test: on true, cdsVCardType stands on the chosen type and callers read its fields
// straight away. On false its current row means nothing for this recharge.
bool TSupplementEdiTForm::ChosenCardType() const {
  const QString id = dbcbCardType->currentData().toString();
  return !id.isEmpty() && Row(cdsVCardType.get()) && cdsVCardType->Locate(QStringLiteral("F_ID"), Variant(id));
}

// Carries the typed money over to the stored value for types that copy it one to one or in
// proportion. Other types leave early, since their stored value stays as it is and the discounts
// need no new average.
void TSupplementEdiTForm::MoneyEntered() {
  if (!ChosenCardType()) return;
  TClientDataSet* t = cdsVCardType.get();
  bool ok = false;
  const Currency money = BoxMoney(dbedtMoney, &ok);
  const Currency price = Money(t, "F_PRICE");
  if (Text(t, "F_ISCOPYMONEY") == u"1") {
    dbedtCanCostMoney->setText(dbedtMoney->text());
    if (SystemParameter.EnableClientPresentMoney) dbedtPresentMoney->setText(QStringLiteral("0"));
  } else if (Text(t, "F_ISCOPYMONEYWITHSCALE") == u"1") {
    if (SystemParameter.EnableClientPresentMoney) {
      dbedtCanCostMoney->setText(money.toString());
      // With price 1000 and F_CANCOSTMONEY 1200, a typed 500 gives 500 stored and 1200 / 1000 *
      // 500 - 500 = 100 as gift; without gift money the stored value becomes 600. A price of zero
      // is tested first, as it would be a division by zero.
      dbedtPresentMoney->setText(!price.isZero() && !money.isZero()
                                     ? (Money(t, "F_CANCOSTMONEY") / price * money - money).toString()
                                     : QStringLiteral("0"));
    } else if (!price.isZero() && !money.isZero()) {
      dbedtCanCostMoney->setText((Money(t, "F_CANCOSTMONEY") / price * money).toString());
    }
  } else {
    return;
  }
  StoredValueChanged();
}

// Works out how much of the stored value is frozen while part of the money is owed. It leaves a
// saved recharge alone, as well as one being filled by code. aTyped is true when the operator
// wrote the amount himself, which is then remembered in FFrozenTyped and kept.
void TSupplementEdiTForm::ShowFrozenMoney(bool aTyped) {
  if (FLoading || !FAutoID.isEmpty() || dbcbType->currentText().isEmpty()) return;
  const Currency arrears = BoxMoney(edtArrearageMoney);
  dbedtNotCanCostMoney->setEnabled(!arrears.isZero());
  // A typed amount counts only as long as there are arrears; without them the box goes back to
  // zero.
  FFrozenTyped = aTyped && !arrears.isZero();
  if (FFrozenTyped) return;
  // The stored value less what has really been paid: 1200 stored for 1000, of which 300 are owed,
  // freezes 1200 - (1000 - 300) = 500. If more was paid than is stored, the result would be
  // negative and is shown as zero.
  const Currency frozen =
      arrears.isZero() ? Currency() : BoxMoney(dbedtCanCostMoney) - (BoxMoney(dbedtMoney) - arrears);
  dbedtNotCanCostMoney->setText(MoneyBoxText(frozen < Currency() ? Currency() : frozen));
}

void TSupplementEdiTForm::ArrearsEntered() {
  const QString text = edtArrearageMoney->text().trimmed();
  bool ok = true;
  const Currency arrears = BoxMoney(edtArrearageMoney, &ok);
  // An empty box means no arrears and passes. On a wrong entry the frozen amount is not
  // recalculated, so it still fits the last valid arrears.
  if (!text.isEmpty() && (!ok || arrears < Currency())) {
    AppInfo(ok ? QStringLiteral(u"请确认您输入的数据大于0!") : QStringLiteral(u"您输入的数据不合法,请检查!"));
    edtArrearageMoney->setFocus();
    return;
  }
  ShowFrozenMoney();
}

// With averaging switched on, shows for each discount the value that AveragedRebate makes from the
// member's balance and discount, the card type's stored value and discount, and the amount being
// stored now. Without a member there is nothing to average with, and the type's own discounts or
// 100 are shown.
void TSupplementEdiTForm::StoredValueChanged() {
  if (!SystemParameter.IsAerageRebate || FIsTmpAddSupplement) return;
  const bool typed = ChosenCardType();
  const QString member = Text(cdsSupplement.get(), "F_CLIENTID");
  const struct {
    QLineEdit* box;
    const char* field;
  } kinds[] = {{dbedtGoodsRebate, "F_GOODSREBATE"},   {dbedtServeRebate, "F_SERVEREBATE"},
               {dbedtGoodsRebate1, "F_GOODSREBATE1"}, {dbedtServeRebate1, "F_SERVEREBATE1"},
               {dbedtServeRebate2, "F_SERVEREBATE2"}, {dbedtServeRebate3, "F_SERVEREBATE3"}};
  if (member.isEmpty()) {
    ShowDiscounts(typed ? cdsVCardType.get() : nullptr);
  } else if (Row(cdsClient.get()) && cdsClient->Locate(QStringLiteral("F_ID"), Variant(member))) {
    const Currency stored = BoxMoney(dbedtCanCostMoney);
    // AveragedRebate may return nothing, and then the box keeps its text.
    for (const auto& k : kinds)
      if (const auto text = AveragedRebate(Money(cdsClient.get(), "F_CANCOSTMONEY"), Money(cdsClient.get(), k.field),
                                           Money(cdsVCardType.get(), "F_CANCOSTMONEY"), Money(cdsVCardType.get(), k.field),
                                           stored, typed))
        k.box->setText(*text);
  }
  KeepShownRebates();
}

// The discounts shown become the ones a typed stored value is measured from.
void TSupplementEdiTForm::KeepShownRebates() {
  FullValue.OldGoods = dbedtGoodsRebate->text();
  FullValue.OldServe = dbedtServeRebate->text();
  FullValue.OldGoods1 = dbedtGoodsRebate1->text();
  FullValue.OldServe1 = dbedtServeRebate1->text();
  FullValue.OldServe2 = dbedtServeRebate2->text();
  FullValue.OldServe3 = dbedtServeRebate3->text();
}

void TSupplementEdiTForm::ShowChooser(TClientDataSet& aFound) {
  cbClientClone->clear();
  for (aFound.First(); !aFound.Eof(); aFound.Next())
    cbClientClone->addItem(QStringList{Text(&aFound, "F_ID"), Text(&aFound, "F_NAME"),
                                       Money(&aFound, "F_CANCOSTMONEY").toString(), Text(&aFound, "F_CardTypeName"),
                                       Text(&aFound, "F_MOVETEL"), Text(&aFound, "F_TELEPHONE"), Text(&aFound, "F_SHOPID")}
                               .join(QStringLiteral("  ")),
                           Text(&aFound, "F_ID"));
  // No row is selected at first, so the operator has to pick one. The text of an entry is for
  // reading only; the ID comes from its item data, where the handler in the constructor fetches
  // it.
  cbClientClone->setCurrentIndex(-1);
  edtID->hide();
  cbClientClone->show();
  cbClientClone->setFocus();
  // The list drops down by itself only in a visible window; before that the box is merely ready.
  if (isVisible()) cbClientClone->showPopup();
}

// Asks for a temporary login for one right and then opens the boxes that belong to it: the three
// amounts for 235, the discounts for 73. Nothing is stored about the grant; it lasts until code
// sets the boxes read-only again, as ApplyBoxRights and ChooseCardType do.
void TSupplementEdiTForm::TempGrant(int aPopedom) {
  if (!IsSuccessfulTempLogin(aPopedom, QStringLiteral(u"充值"), QStringLiteral(u"会员编号:") + edtID->text().trimmed(), true))
    return;
  if (aPopedom == 235) {
    for (QLineEdit* e : {dbedtMoney, dbedtCanCostMoney, dbedtPresentMoney}) e->setReadOnly(false);
    return;
  }
  for (QLineEdit* e : {dbedtGoodsRebate, dbedtServeRebate, dbedtGoodsRebate1, dbedtServeRebate1, dbedtServeRebate2,
                       dbedtServeRebate3})
    e->setReadOnly(false);
}

void TSupplementEdiTForm::TakeSnapshot() { CameraRecord::TakeOne(); }

// Reads the card according to the mode: mode 2 takes just a number from it, modes 1 and 3 take its
// lines, whose first one is the member's number. Any other mode returns without reading.
void TSupplementEdiTForm::ReadMemberCard() {
  const int mode = SystemParameter.IsMoneySaveCard;
  TICardReader reader;
  if (mode == 2) {
    QString number;
    if (!IntegralChange::ReadCardNumber(reader, number)) return;
    edtID->setText(number);
    CheckMember(true);
  } else if (mode == 1 || mode == 3) {
    QStringList lines;
    if (const IntegralChange::CardLines read = IntegralChange::ReadCardLines(reader, lines);
        read != IntegralChange::CardLines::Read) {
      // Lines of an earlier card are dropped when this one could not be read, so that they are not
      // taken for the card now on the reader.
      if (read == IntegralChange::CardLines::Unread) ICardContentItems.clear();
      return;
    }
    ICardContentItems = lines;
    edtID->setText(lines[0]);
    if (mode == 3) {
      // Set before CheckMember, which clears it again if the loaded member does not fit the card.
      IsReadICCard = true;
      edtID->setFocus();
      CheckMember(true);
    } else {
      // In mode 1 the card itself carries balance and discounts, so the member is loaded directly
      // and the two sides are compared in the dialog before anything else. Going back there closes
      // the whole window.
      const bool known = LoadMember(lines[0]);
      if (!known && !cdsClient->Active()) return;
      const int answer = known ? SyncCardBalanceDialog(lines, cdsClient.get(), this) : SyncCardBalance::CardToSystem;
      if (answer == SyncCardBalance::Back) {
        reject();
        return;
      }
      if (answer == SyncCardBalance::CardToSystem && known) {
        // The card holds the stored value: its balance and discounts win.
        TClientDataSet* c = cdsClient.get();
        storedvalue::TakeCardIntoMember(c, lines, cdsShop.get());
        c->Post();
        ShowMember();
      }
      if (known && FSupplementType != TSupplementType::TSTDiscount && !FIsTmpAddSupplement) {
        const bool again =
            Row(cdsVClientSupplementCount.get()) && Money(cdsVClientSupplementCount.get(), "F_COUNT") > Currency();
        Edit(cdsSupplement.get());
        // CheckMember is not called in this mode, so the mark for a first or repeated recharge is
        // set here as well.
        Put(cdsSupplement.get(), "F_SUPPLEMENTTYPE", Variant(again ? QStringLiteral(u"续充") : QStringLiteral(u"新增")));
        cdsSupplement->Post();
      }
    }
  } else {
    return;
  }
  if (isVisible() && !FIsTmpAddSupplement && FSupplementType != TSupplementType::TSTDiscount && dbcbCardType->isEnabled())
    dbcbCardType->setFocus();
}

// Reads the card once more just before the save and compares it with the member. The card may have
// been exchanged since ReadMemberCard, and its contents are needed fresh for the writing in
// Complete.
bool TSupplementEdiTForm::CheckCard() {
  TICardReader reader;
  QString content;
  if (!reader.ReadEncryptAsciiData(content, CardContentKey(SystemParameter.CardPassword))) {
    AppInfo(QStringLiteral(u"读储值卡错误,保存失败,请检查!"));
    ShowCardReaderWindow(reader);
    // After a failed read the window starts over with an empty recharge, so the member has to be
    // entered again.
    SetAutoID(QString());
    edtID->clear();
    return false;
  }
  const QStringList lines = TICardContent::Split(content);
  // The first line may hold either the member's number or the internal card ID; an empty one is
  // refused outright.
  const QString first = lines.value(0).trimmed();
  if (first.isEmpty() ||
      (first != edtID->text().trimmed() && first != Text(cdsClient.get(), "F_INTERNALCARDID"))) {
    AppInfo(QStringLiteral(u"不能将其他卡的信息保存到本卡上,请检查!"));
    return false;
  }
  // The lines are filled up with empty ones to at least 19, so a card with 12 lines gets 7 more
  // and Complete receives a list of the full length.
  ICardContentItems = lines;
  while (ICardContentItems.size() < 19) ICardContentItems << QString();
  return true;
}

bool TSupplementEdiTForm::eventFilter(QObject* aObject, QEvent* aEvent) {
  // Entering the share grid puts the cursor on a worker box.
  if (aObject == grdWorker && aEvent->type() == QEvent::FocusIn && isVisible() && grdWorker->isEnabled() &&
      grdWorker->rowCount() > 0 && grdWorker->currentColumn() != 0 &&
      (static_cast<QFocusEvent*>(aEvent)->reason() == Qt::TabFocusReason ||
       static_cast<QFocusEvent*>(aEvent)->reason() == Qt::BacktabFocusReason)) {
    // Moves to the number box of the current row, or of row 0 when there is none. The check is off
    // because no box is being left.
    const QScopedValueRollback<bool> quiet(FShareCheck, false);
    grdWorker->setCurrentCell(std::max(0, grdWorker->currentRow()), 0);
  }
  const auto type = aEvent->type();
  if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && aObject != edtID) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    const bool moneyBox = aObject == dbedtMoney || aObject == dbedtCanCostMoney || aObject == dbedtPresentMoney;
    if (type == QEvent::KeyPress && key->key() == Qt::Key_F4) {
      // F4 asks for right 235 in the three amount boxes and for 73 in the other filtered ones. The
      // key is used up, so neither box nor window sees it.
      TempGrant(moneyBox ? 235 : 73);
      return true;
    }
    // The money box of a hundred-rule card type collects its digits itself.
    if (aObject == dbedtMoney && !dbedtMoney->isReadOnly() && ChosenCardType() &&
        Text(cdsVCardType.get(), "F_ISHUNDRED") == u"1" && key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) {
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      // Digits are taken when the key is released, so the press is swallowed to keep the line edit
      // from writing them too. Enter passes both times, as it also has to move the focus on.
      if (type == QEvent::KeyPress) return !enter;
      const int digit = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 ? key->key() - Qt::Key_0 : -1;
      // FHundred may return nothing, and then the box stays as it is. New text is set by code,
      // which raises no end of editing, so MoneyEntered is called directly.
      if (const auto text = FHundred.KeyReleased(digit, enter, FHundredClock.elapsed())) {
        dbedtMoney->setText(*text);
        MoneyEntered();
      }
      return !enter;
    }
  }
  if (aObject == edtID && aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    // An empty box or fully selected text means that this key begins a new number, and the time
    // runs from here. The end of editing, connected in the constructor, compares it with the
    // reader's waiting time.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter &&
        (edtID->text().isEmpty() || edtID->selectedText() == edtID->text()))
      FKeyTimer.start();
  }
  return TBaseForm::eventFilter(aObject, aEvent);
}

// The recharge and cash-back entries of the module come through here. The type is set before the
// member, because the check started by SetClientID already depends on it; an empty ID leaves the
// number box to the operator.
void ShowSupplementEditForm(QWidget* aOwner, const QString& aClientID, TSupplementType aType) {
  std::unique_ptr<TSupplementEdiTForm> form;
  if (ShopParameter.EnableOnlineMemberService)
    form = std::make_unique<TSupplementEdiTOnlineForm>(aOwner);
  else
    form = std::make_unique<TSupplementEdiTForm>(aOwner);
  form->SetSupplementType(aType);
  if (!aClientID.isEmpty()) form->SetClientID(aClientID);
  form->exec();
}
