/*
 * Runs the consumption card manager, the dialog that enters new cards and the card log window,
 * leaving the card rules to FManage, FEditor and the rule clients. In the manager a command
 * changes or reloads a dataset, the TDataSetModel over it is refreshed, and the footers are
 * counted again. The current tab decides what Search, Refresh and Enter do. Windows of other
 * modules are reached through Slot, and commands bound to a user right go through Run. The manager
 * and the entry dialog read their settings in the constructor and write them in the destructor.
 */
#include "storedvalue/expensecards/forms/expense_card_manage_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "cards/card_change.h"
#include "cards/card_dataset_fields.h"
#include "cards/master_slave.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/popedom.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "members/forms/card_change_form.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/member_amply_form.h"
#include "members/forms/members_module.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "reports/supplement_browse_form.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/expense_card_windows.h"
#include "storedvalue/expensecards/expense_card_rows.h"
#include "storedvalue/expensecards/expense_card_texts.h"
#include "storedvalue/expensecards/forms/expense_card_money_change_form.h"
#include "storedvalue/expensecards/forms/expense_supplement_form.h"
#include "storedvalue/recharge/supplement_logic.h"

using namespace cardfields;
using namespace expensecards;

namespace {

// Both settings paths are appended to WexoAppPath() as they stand, so that path has to end with a
// separator.
const QString ManageSettings = QStringLiteral("GridIni/ExpenseCardManageForm.Ini");
const QString CardSettings = QStringLiteral("GridIni/ExpenseCardForm.Ini");
// The values are page positions and must follow the order of the addTab calls in the constructor.
// Search, Refresh and TabChanged compare against them, and Set/Tab stores the bare number, so a
// page put in the middle also shifts the remembered tab: a stored 3 opens TabConsume only while
// three pages stand before it.
enum { TabUsable, TabDisabled, TabHand, TabConsume, TabMember, TabRefund };

// The usable list's look: the row's tone from its remaining minutes, the
// master-card column always white with black text.
class TUsableCardView : public QIdentityProxyModel {
 public:
  // The warning comes as a callback and not as a number, so each colour request sees what the box
  // holds at that moment. FSource is kept beside the base's source model because ColumnOf belongs
  // to TDataSetModel.
  TUsableCardView(TDataSetModel* aSource, std::function<int()> aWarning, QObject* aParent)
      : QIdentityProxyModel(aParent), FSource(aSource), FWarning(std::move(aWarning)) {
    setSourceModel(aSource);
  }
  // Only the two colour roles are decided here. The early return for other roles also lets the
  // method read a cell through index().data(): that call comes back in with the display role and
  // goes straight to the base.
  QVariant data(const QModelIndex& aIndex, int aRole) const override {
    if (aRole != Qt::BackgroundRole && aRole != Qt::ForegroundRole) return QIdentityProxyModel::data(aIndex, aRole);
    if (aIndex.column() == FSource->ColumnOf(QStringLiteral("F_MASTERCARDID")))
      return aRole == Qt::BackgroundRole ? QVariant(QColor(Qt::white)) : QVariant(QColor(Qt::black));
    if (aRole == Qt::ForegroundRole) return QIdentityProxyModel::data(aIndex, aRole);
    // The minutes are read from the displayed column, so F_REMAINMINUTES has to stay among the
    // columns of CardColumns(true); without it RowTone would get Null for every row.
    const QString minutes = index(aIndex.row(), FSource->ColumnOf(QStringLiteral("F_REMAINMINUTES"))).data().toString();
    // RowTone takes a limit time, so the minutes are turned back into one: 45 in the cell becomes
    // now plus 45 minutes, judged against the warning. An empty cell is passed as Null, which
    // keeps a card without remaining minutes apart from one with 0 minutes left.
    const TRowTone tone = RowTone(minutes.isEmpty() ? Variant::Null() : Variant(TDateTime::Now().IncMinute(minutes.toLongLong())),
                                  TDateTime::Now(), FWarning());
    // A row without a tone of its own keeps the background the source model gives.
    return tone.Coloured ? QVariant(QColor(tone.Red, tone.Green, tone.Blue)) : QIdentityProxyModel::data(aIndex, aRole);
  }

 private:
  TDataSetModel* FSource;
  std::function<int()> FWarning;
};

// Whole rows are selected because the commands work on a record and not on a cell; CurrentMember
// and AskLimitMoney, for instance, read the dataset's current row.
QTableView* Grid(QWidget* aParent, TDataSetModel* aModel, const char* aName) {
  auto* grid = new QTableView(aParent);
  grid->setObjectName(QString::fromLatin1(aName));
  grid->setModel(aModel);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(grid, aModel);
  return grid;
}

// The usable and the disabled list share one column order. Only the usable one gets the two
// transfer sums, before the limit time, and the remaining minutes, right after it.
std::vector<std::pair<QString, QString>> CardColumns(bool aUsable) {
  std::vector<std::pair<QString, QString>> c = {
      {QStringLiteral("F_MASTERCARDID"), S(u"主卡卡号")},   {QStringLiteral("F_CARDID"), S(u"消费卡卡号")},
      {QStringLiteral("F_NAME"), S(u"姓名")},               {QStringLiteral("F_MOVETEL"), S(u"手机")},
      {QStringLiteral("F_UNIQUECODE"), S(u"唯一码")},       {QStringLiteral("F_TYPE"), S(u"类型")},
      {QStringLiteral("F_CANCOSTMONEY"), S(u"可用金额")},   {QStringLiteral("F_CURRENTUSEDMONEY"), S(u"当前累计消费")},
      {QStringLiteral("F_SUPPLEMENTTOTALMONEY"), S(u"累计充值总额")}, {QStringLiteral("F_LIMITMONEYTEXT"), S(u"限制金额")}};
  if (aUsable) {
    c.emplace_back(QStringLiteral("F_MONEYIN"), S(u"转入金额"));
    c.emplace_back(QStringLiteral("F_MONEYOUT"), S(u"转出金额"));
  }
  c.emplace_back(QStringLiteral("F_LIMITDATETIME"), S(u"到期时间"));
  if (aUsable) c.emplace_back(QStringLiteral("F_REMAINMINUTES"), S(u"剩余时间"));
  for (const auto& [f, t] : {std::pair{u"F_STATE", u"状态"}, {u"F_USERID", u"操作员"}, {u"F_DATETIME", u"操作时间"},
                              {u"F_SHOPID", u"店号"}, {u"F_REMARK", u"备注"}})
    c.emplace_back(S(f), S(t));
  return c;
}

// One list serves both the consumption details page and the refunded cards' page, so a column
// added here appears on both.
const std::vector<std::pair<QString, QString>> ConsumeColumns = {
    {QStringLiteral("F_EXPENSECARDID"), QStringLiteral(u"消费卡")},      {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目")},
    {QStringLiteral("F_AMOUNT"), QStringLiteral(u"数量")},                {QStringLiteral("F_OLDSUM"), QStringLiteral(u"金额")},
    {QStringLiteral("F_WORKERDEDUCT"), QStringLiteral(u"技师")},          {QStringLiteral("F_HANDBRANDSHOW"), QStringLiteral(u"手牌")},
    {QStringLiteral("F_ROOMSHOW"), QStringLiteral(u"房间")},              {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")},
    {QStringLiteral("F_REBATE"), QStringLiteral(u"折扣")},                {QStringLiteral("F_TICKETMONEY"), QStringLiteral(u"券金额")},
    {QStringLiteral("F_RECEIVABLESUM"), QStringLiteral(u"应收")},         {QStringLiteral("F_EXPENSECARDCODE"), QStringLiteral(u"唯一码")},
    {QStringLiteral("F_RECEIVEID"), QStringLiteral(u"接待单号")},         {QStringLiteral("F_RECEIVECHECKOUTID"), QStringLiteral(u"结账单号")},
    {QStringLiteral("F_ENTERDATETIME"), QStringLiteral(u"录入时间")}};

// Looks up a window slot by its type. When there is none the user is told here and null comes
// back, so callers only have to skip the call and need no message of their own.
template <typename TSlot>
TSlot* Slot() {
  TSlot* slot = ModuleRegistry().Find<TSlot>();
  if (!slot) AppInfo(NotAvailableText);
  return slot;
}

}  // namespace

// The construction order matters: FManage and cdsMember exist before the models bind to their
// datasets, the models before the grids, and all controls before the saved settings and the refund
// range are written into them.
TExpenseCardManageForm::TExpenseCardManageForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      FManage(std::make_unique<TExpenseCardManage>()),
      cdsMember(std::make_unique<TClientDataSet>(QStringLiteral("cdsMember"))) {
  setObjectName(QStringLiteral("ExpenseCardManageForm"));
  setWindowTitle(S(u"消费卡管理"));
  // "剩余实际金额": the balance at the member's discount.
  cdsMember->AddField(QStringLiteral("F_REALMONEY"), ftCurrency, 0, fkCalculated);
  // F_REBATE is a percentage: a balance of 200 with a rebate of 80 gives 200 * 80 / 100 = 160.
  // FindField is used because the rows may come without that field, in which case the plain
  // balance is shown.
  cdsMember->OnCalcFields = [](TClientDataSet* d) {
    const TField* rebate = d->FindField(QStringLiteral("F_REBATE"));
    d->FieldByName(QStringLiteral("F_REALMONEY"))
        ->SetAsCurrency(rebate ? Money(d, "F_CANCOSTMONEY") * rebate->AsCurrency() / 100 : Money(d, "F_CANCOSTMONEY"));
  };
  auto* root = new QVBoxLayout(this);
  auto* search = new QHBoxLayout;
  lblCaption = new QLabel(S(u"查 询 消 费 卡"), this);
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  btnSearch = new QPushButton(S(u"查询"), this);
  btnRefresh = new QPushButton(S(u"刷新"), this);
  edtWarning = new QLineEdit(QStringLiteral("60"), this);
  // Up to six digits may be typed, so the number fits an int. The empty box is allowed as well and
  // is handled by WarningMinutes.
  edtWarning->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), edtWarning));
  edtWarning->setMaximumWidth(60);
  search->addWidget(lblCaption);
  search->addWidget(edtSearch, 1);
  search->addWidget(btnSearch);
  search->addWidget(btnRefresh);
  search->addWidget(new QLabel(S(u"剩余时间"), this));
  search->addWidget(edtWarning);
  search->addWidget(new QLabel(S(u"分钟预警"), this));
  root->addLayout(search);

  auto* buttons = new QGridLayout;
  // Each entry holds the address of the form's button member, so the loop below both creates the
  // button and stores it. The connects further down need these members set. The order here is the
  // order on screen.
  const std::pair<QPushButton**, const char16_t*> commands[] = {
      {&btnNewCard, u"新增消费卡"},     {&btnRecharge, u"消费卡充值"},     {&btnRefund, u"消费卡退卡"},
      {&btnSupplementList, u"充值/退卡浏览"}, {&btnTransfer, u"消费卡转卡"}, {&btnGroups, u"主从卡管理"},
      {&btnBindHand, u"绑定手牌"},      {&btnFastConsume, u"快速消费"},     {&btnPackageTickets, u"套票发放浏览"},
      {&btnFindMember, u"查找会员(&F)"}, {&btnNewMember, u"新增会员(&H)"},  {&btnMemberAmply, u"综合信息(&Z)"},
      {&btnMemberRecharge, u"会员充值续卡"}, {&btnMemberRechargeList, u"会员充值管理"}, {&btnMemberTransfer, u"会员转卡"},
      {&btnReturn, u"返回(&R)"}};
  int i = 0;
  for (const auto& [button, caption] : commands) {
    *button = new QPushButton(S(caption), this);
    (*button)->setAutoDefault(false);
    // Eight buttons make a row: entry 7 lands in row 0, column 7, and entry 8 in row 1, column 0.
    buttons->addWidget(*button, i / 8, i % 8);
    ++i;
  }
  root->addLayout(buttons);

  tabs = new QTabWidget(this);
  // The models sit on datasets owned by FManage and by this form. Commands change the dataset and
  // then call Refresh on its model to bring the grid up to date.
  FUsableModel = std::make_unique<TDataSetModel>(FManage->cdsUsable.get());
  FDisabledModel = std::make_unique<TDataSetModel>(FManage->cdsDisabled.get());
  FHandModel = std::make_unique<TDataSetModel>(FManage->cdsHandBrand.get());
  FConsumeModel = std::make_unique<TDataSetModel>(FManage->cdsConsume.get());
  FMemberModel = std::make_unique<TDataSetModel>(cdsMember.get());
  FRefundModel = std::make_unique<TDataSetModel>(FManage->cdsRefundConsume.get());
  // The grids only show data; changes go through the commands.
  for (TDataSetModel* m : {FUsableModel.get(), FDisabledModel.get(), FHandModel.get(), FConsumeModel.get(),
                           FMemberModel.get(), FRefundModel.get()})
    m->SetReadOnly(true);
  FUsableModel->SetColumns(CardColumns(true));
  FDisabledModel->SetColumns(CardColumns(false));
  FHandModel->SetColumns({{QStringLiteral("F_CARDID"), S(u"手牌内码")},
                          {QStringLiteral("F_SHOWID"), S(u"手牌")},
                          {QStringLiteral("F_TYPE"), S(u"性别")},
                          {QStringLiteral("F_HANDBRANDTYPEID"), S(u"手牌类型")},
                          {QStringLiteral("F_BINDEXPENSECARDID"), S(u"绑定卡号")},
                          {QStringLiteral("F_BINDDATETIME"), S(u"绑定时间")}});
  FConsumeModel->SetColumns(ConsumeColumns);
  FRefundModel->SetColumns(ConsumeColumns);

  // Builds one tab page: the optional bar on top, the grid taking the free height, the footer
  // below. The controls were created on the form and move to the page here.
  auto page = [this](QTableView* aGrid, QLabel* aFooter, QWidget* aExtra = nullptr) {
    auto* w = new QWidget(tabs);
    auto* v = new QVBoxLayout(w);
    if (aExtra) v->addWidget(aExtra);
    aGrid->setParent(w);
    v->addWidget(aGrid, 1);
    if (aFooter) {
      aFooter->setParent(w);
      v->addWidget(aFooter);
    }
    return w;
  };
  grdUsable = Grid(this, FUsableModel.get(), "grdUsable");
  // The colour view stands between the grid and FUsableModel. Code that reloads the list still
  // refreshes FUsableModel, not the view.
  FUsableView = new TUsableCardView(FUsableModel.get(), [this] { return WarningMinutes(); }, this);
  grdUsable->setModel(FUsableView);
  grdDisabled = Grid(this, FDisabledModel.get(), "grdDisabled");
  grdHandBrand = Grid(this, FHandModel.get(), "grdHandBrand");
  grdConsume = Grid(this, FConsumeModel.get(), "grdConsume");
  grdMember = Grid(this, FMemberModel.get(), "grdMember");
  grdRefundConsume = Grid(this, FRefundModel.get(), "grdRefundConsume");
  lblUsableFooter = new QLabel(this);
  lblDisabledFooter = new QLabel(this);
  lblHandFooter = new QLabel(this);
  lblConsumeFooter = new QLabel(S(u"合计:0"), this);
  lblRefundFooter = new QLabel(S(u"合计:0"), this);
  lblMemberFooter = new QLabel(S(u"数量:0"), this);
  auto* refundBar = new QWidget(this);
  {
    auto* h = new QHBoxLayout(refundBar);
    edtRefundCard = new QLineEdit(refundBar);
    edtRefundCard->setObjectName(QStringLiteral("edtRefundCard"));
    edtRefundStart = new QLineEdit(refundBar);
    edtRefundEnd = new QLineEdit(refundBar);
    btnRefundSearch = new QPushButton(S(u"查询(&F)"), refundBar);
    btnRefundSearch->setAutoDefault(false);
    h->addWidget(new QLabel(S(u"退卡卡号"), refundBar));
    h->addWidget(edtRefundCard);
    h->addWidget(new QLabel(S(u"从"), refundBar));
    h->addWidget(edtRefundStart);
    h->addWidget(new QLabel(S(u"到"), refundBar));
    h->addWidget(edtRefundEnd);
    h->addWidget(btnRefundSearch);
  }
  tabs->addTab(page(grdUsable, lblUsableFooter), S(u"可用消费卡"));
  tabs->addTab(page(grdDisabled, lblDisabledFooter), S(u"禁用消费卡"));
  tabs->addTab(page(grdHandBrand, lblHandFooter), S(u"在用手牌"));
  tabs->addTab(page(grdConsume, lblConsumeFooter), S(u"消费卡明细"));
  tabs->addTab(page(grdMember, lblMemberFooter), S(u"会员信息"));
  tabs->addTab(page(grdRefundConsume, lblRefundFooter, refundBar), S(u"退卡消费明细"));
  root->addWidget(tabs, 1);

  pmUsable = new QMenu(this);
  pmUsable->addAction(S(u"延时一天"), this, [this] { FManage->UpdateCardLimitDate(1); FUsableModel->Refresh(); });
  pmUsable->addAction(S(u"设置到期时间"), this, [this] { AskLimitDays(); });
  pmUsable->addAction(S(u"设置限制金额"), this, [this] { AskLimitMoney(); });
  // Clearing the limit uses the same method as extending it, with ClearLimitDays in place of a day
  // count. The limit amount is cleared in the same manner with NoLimitMoney.
  pmUsable->addAction(S(u"取消到期时间"), this, [this] {
    FManage->UpdateCardLimitDate(ClearLimitDays);
    FUsableModel->Refresh();
  });
  pmUsable->addAction(S(u"取消限制金额"), this, [this] {
    FManage->UpdateCardLimitMoney(NoLimitMoney);
    FUsableModel->Refresh();
  });
  grdUsable->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdUsable, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmUsable->popup(grdUsable->viewport()->mapToGlobal(p)); });

  pmMember = new QMenu(this);
  pmMember->addAction(S(u"新增会员"), this, [this] { Run(7, [this] { OpenClientAdd(this); }); });
  pmMember->addAction(S(u"修改会员"), this, [this] {
    // With no member row there is nothing to edit, so the dialog is not opened with an empty
    // number.
    if (CurrentMember().isEmpty()) return;
    TClientEdiTForm form(this);
    form.SetCanChangeID(true);
    form.SetID(CurrentMember());
    form.exec();
  });
  pmMember->addAction(S(u"综合信息"), this, [this] {
    // This entry tests right 6 itself and shows its own refusal, while the button for the same
    // window goes through Run and shows the text that CheckPopedom returns.
    if (!HasPopedom(6)) {
      AppInfo(S(u"对不起，您没有该权限！"));
      return;
    }
    ShowMemberAmply(this, CurrentMember());
  });
  pmMember->addAction(S(u"充值续卡"), this, [this] {
    Run(9, [this] {
      if (auto* w = Slot<TMemberRechargeWindow>()) w->Show(this, CurrentMember(), false);
    });
  });
  // Shared by the transfer and the replacement of a member card. The caption is more than a title:
  // with no current member, "转卡" opens the list of changes, while "换卡" still goes to the editor
  // with an empty old card. A new wording must therefore be changed in the comparison and in the
  // callers together. The lambda is copied into the connections, since the local itself ends with
  // the constructor.
  const auto cardChange = [this](const QString& aCaption, int aRight) {
    Run(aRight, [this, aCaption] {
      if (CurrentMember().isEmpty() && aCaption == S(u"转卡")) {
        TCardChangeForm list(this);
        list.exec();
      } else if (auto* w = Slot<TCardChangeWindow>()) {
        TCardChangeWindow::TOpen open;
        open.Caption = aCaption;
        open.OldCardID = CurrentMember();
        w->Show(open, this);
      }
      // The reload stands inside the command, so a user refused by Run causes no server call.
      FManage->RefreshCardList(S(u"可用"));
      ShowFooters();
    });
  };
  pmMember->addAction(S(u"会员转卡"), this, [cardChange] { cardChange(S(u"转卡"), 117); });
  pmMember->addAction(S(u"会员换卡"), this, [cardChange] { cardChange(S(u"换卡"), 118); });
  pmMember->addAction(S(u"主从卡"), this, [this] {
    if (CurrentMember().isEmpty()) return;
    if (auto* w = Slot<TMasterSlaveWindows>()) w->ShowEditor(CurrentMember(), this);
  });
  grdMember->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdMember, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { pmMember->popup(grdMember->viewport()->mapToGlobal(p)); });

  // Run after dialogs that may have changed cards. It reloads the usable cards only and then
  // counts the footers again.
  const auto thenUsable = [this] {
    FManage->RefreshCardList(S(u"可用"));
    ShowFooters();
  };
  connect(btnNewCard, &QPushButton::clicked, this, [this, thenUsable] {
    {
      // The inner block destroys the dialog before the list is reloaded, so the destructor has by
      // then written its settings and brought the shared card list up to date.
      TExpenseCardForm form(this);
      form.exec();
    }
    thenUsable();
  });
  // Recharge and refund are one dialog in two modes. The button is captured by value, because the
  // loop variable is gone when the click arrives, and it picks the mode.
  for (QPushButton* b : {btnRecharge, btnRefund})
    connect(b, &QPushButton::clicked, this, [this, b, thenUsable] {
      {
        TExpenseSupplementForm form(this, b == btnRecharge ? QStringLiteral("Supplement") : QStringLiteral("Refund"));
        form.exec();
      }
      thenUsable();
    });
  connect(btnSupplementList, &QPushButton::clicked, this, [this, thenUsable] {
    {
      TExpenseSupplementBrowseForm form(this);
      form.exec();
    }
    thenUsable();
  });
  connect(btnTransfer, &QPushButton::clicked, this, [this] {
    TExpenseCardMoneyChangeBrowseForm form(this);
    form.exec();
  });
  connect(btnGroups, &QPushButton::clicked, this, [this, thenUsable] {
    if (auto* w = Slot<TMasterSlaveWindows>()) w->ShowList(this);
    thenUsable();
  });
  connect(btnBindHand, &QPushButton::clicked, this, [this] {
    if (auto* w = Slot<TBandHandBrandWindow>()) w->Show(this);
    // Binding concerns tags as well as cards, so the reload is not narrowed to the usable state;
    // an empty state is passed, as Refresh does on the tabs without a card state.
    FManage->RefreshCardList(QString());
    ShowFooters();
  });
  connect(btnFastConsume, &QPushButton::clicked, this, [this] {
    if (auto* w = Slot<TFastConsumeWindow>()) w->Show(this);
  });
  connect(btnPackageTickets, &QPushButton::clicked, this, [this] {
    if (auto* w = Slot<TPackageTicketIssuingWindow>()) w->Show(this);
  });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(btnSearch, &QPushButton::clicked, this, [this] { Search(); });
  connect(btnFindMember, &QPushButton::clicked, this, [this] { Run(6, [this] { OpenClientFind(this); }); });
  connect(btnNewMember, &QPushButton::clicked, this, [this] { Run(7, [this] { OpenClientAdd(this); }); });
  connect(btnMemberAmply, &QPushButton::clicked, this, [this] { Run(6, [this] { ShowMemberAmply(this, QString()); }); });
  connect(btnMemberRecharge, &QPushButton::clicked, this, [this] {
    Run(9, [this] {
      // With members listed it recharges the current one, as the popup does.
      if (!CurrentMember().isEmpty()) {
        if (auto* w = Slot<TMemberRechargeWindow>()) w->Show(this, CurrentMember(), false);
      } else if (auto* w = Slot<TSupplementEditWindow>()) {
        // No member is listed, so the recharge window starts with an empty card number.
        w->Show(this, QString());
      }
    });
  });
  connect(btnMemberRechargeList, &QPushButton::clicked, this, [this] {
    Run(8, [this] {
      TSupplementBrowseForm form(this);
      form.showMaximized();
      form.exec();
    });
  });
  connect(btnMemberTransfer, &QPushButton::clicked, this, [cardChange] { cardChange(S(u"转卡"), 117); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(tabs, &QTabWidget::currentChanged, this, [this](int i) { TabChanged(i); });
  connect(btnRefundSearch, &QPushButton::clicked, this, [this] {
    // Without a card number the button does nothing, and the rows of the last query stay in place.
    if (edtRefundCard->text().trimmed().isEmpty()) return;
    // The card text is sent as it stands. Turning an internal number into the card number is the
    // work of RefundCardEnter, which runs on Enter and does not query by itself.
    FManage->cdsRefundConsume->SetData(TConsumeRuleClient().GetExpenseCardByCardAndDate(
        edtRefundCard->text().trimmed(), edtRefundStart->text().trimmed(), edtRefundEnd->text().trimmed()));
    FRefundModel->Refresh();
    lblRefundFooter->setText(ConsumeFooterText(FManage->cdsRefundConsume.get()));
  });
  // Enter in these two boxes is taken by eventFilter, where it resolves the typed or swiped
  // number.
  edtSearch->installEventFilter(this);
  edtRefundCard->installEventFilter(this);

  {
    QSettings ini(WexoAppPath() + ManageSettings, QSettings::IniFormat);
    edtWarning->setText(ini.value(QStringLiteral("Set/Warning"), QStringLiteral("60")).toString());
    // Restoring the tab must not run TabChanged, which would reload the lists while the form is
    // still being built. The first load belongs to showEvent.
    const QSignalBlocker block(tabs);
    tabs->setCurrentIndex(ini.value(QStringLiteral("Set/Tab"), 0).toInt());
  }
  // The colours are worked out while painting, with the warning read through the callback, so a
  // repaint is enough and no data has to be fetched.
  connect(edtWarning, &QLineEdit::textChanged, this, [this] { grdUsable->viewport()->update(); });
  SetRefundRange();
  resize(1100, 700);
  SetEnterMovesOn();
}

// The refunded-card range: the current business day.
void TExpenseCardManageForm::SetRefundRange() {
  // Where the shop has no business hours, the day runs from 00:00:00 to 23:59:59.
  const QString s = SystemParameter.BusinessStartTime.isEmpty() ? QStringLiteral("00:00:00") : SystemParameter.BusinessStartTime;
  const QString e = SystemParameter.BusinessEndTime.isEmpty() ? QStringLiteral("23:59:59") : SystemParameter.BusinessEndTime;
  // Comparing the texts works because HH:mm:ss has a fixed width with leading zeros. Equal times
  // count as crossing midnight too: 08:00:00 to 08:00:00 is a full day and not an empty range.
  const bool crossing = s >= e;
  const QTime now = QTime::currentTime();
  // After midnight the business day that began yesterday is still running. With hours 09:00:00 to
  // 02:00:00, at 01:30 the range is yesterday 09:00:00 to today 02:00:00; at 03:00 it is today
  // 09:00:00 to tomorrow 02:00:00.
  const QDate day = crossing && now <= QTime::fromString(e, QStringLiteral("HH:mm:ss")) ? QDate::currentDate().addDays(-1)
                                                                                       : QDate::currentDate();
  edtRefundStart->setText(day.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + s);
  edtRefundEnd->setText((crossing ? day.addDays(1) : day).toString(QStringLiteral("yyyy-MM-dd")) + u' ' + e);
}

TExpenseCardManageForm::~TExpenseCardManageForm() {
  QuietChildren(this);
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  QSettings ini(WexoAppPath() + ManageSettings, QSettings::IniFormat);
  // Written on destruction, so the values are kept whichever way the window was closed. The
  // controls still exist here, because child widgets are destroyed after this body.
  ini.setValue(QStringLiteral("Set/Warning"), edtWarning->text());
  ini.setValue(QStringLiteral("Set/Tab"), tabs->currentIndex());
}

// The fallback is needed because the box may be empty: an empty text gives 60, while a typed 0 is
// a valid number and gives 0. The colour view calls this through its callback.
int TExpenseCardManageForm::WarningMinutes() const {
  bool ok = false;
  const int w = edtWarning->text().toInt(&ok);
  return ok ? w : 60;
}

void TExpenseCardManageForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  // A window can be shown more than once, for instance after being hidden. Only the first show
  // loads the cards; later ones keep the rows and the current record.
  if (FShown) return;
  FShown = true;
  FManage->RefreshCardList(S(u"可用"));
  ShowFooters();
}

// Gate for commands bound to a user right: the command runs only when CheckPopedom agrees,
// otherwise the refusal it filled in is shown. Work that must not happen after a refusal, such as
// reloading a list, belongs inside aCommand.
void TExpenseCardManageForm::Run(int aRight, const std::function<void()>& aCommand) {
  QString refusal;
  if (!CheckPopedom(UserPopedom, aRight, refusal)) {
    AppInfo(refusal);
    return;
  }
  aCommand();
}

// An empty string means that no member is current, and the callers use it to choose between acting
// on a member and opening a window without one.
QString TExpenseCardManageForm::CurrentMember() const {
  return Row(cdsMember.get()) ? Text(cdsMember.get(), "F_ID") : QString();
}

// Brings the three card grids and their footers in line with the datasets. It loads nothing, so it
// has to follow RefreshCardList or SearchCards.
void TExpenseCardManageForm::ShowFooters() {
  for (TDataSetModel* m : {FUsableModel.get(), FDisabledModel.get(), FHandModel.get()}) m->Refresh();
  const auto footer = [](TClientDataSet* aRows, bool aUsed) {
    Currency money, used;
    int n = 0;
    if (aRows->Active()) {
      TClientDataSet walk;
      // The sums are taken on a clone with its own cursor. Walking aRows itself would move the
      // current record, which the grid shows and the popup commands use.
      walk.CloneCursor(aRows, true);
      for (walk.First(); !walk.Eof(); walk.Next(), ++n) {
        money += Money(&walk, "F_CANCOSTMONEY");
        used += Money(&walk, "F_CURRENTUSEDMONEY");
      }
    }
    return S(u"合计:") + QString::number(n) + S(u"  可用金额:") + MoneyText(money) +
           (aUsed ? S(u"  当前累计消费:") + MoneyText(used) : QString());
  };
  lblUsableFooter->setText(footer(FManage->cdsUsable.get(), true));
  lblDisabledFooter->setText(footer(FManage->cdsDisabled.get(), false));
  // The tag list is only counted, and a closed dataset counts as 0 because RecordCount is asked of
  // an open one only.
  lblHandFooter->setText(S(u"合计:") + QString::number(FManage->cdsHandBrand->Active() ? FManage->cdsHandBrand->RecordCount() : 0));
}

void TExpenseCardManageForm::Refresh() {
  const int t = tabs->currentIndex();
  // The two card tabs reload their own state; on the others the state is left empty.
  FManage->RefreshCardList(t == TabUsable ? S(u"可用") : t == TabDisabled ? S(u"禁用") : QString());
  ShowFooters();
}

void TExpenseCardManageForm::Search() {
  const QString text = edtSearch->text().trimmed();
  // The card tabs share the ShowFooters call at the end. The consumption and member tabs return
  // early because they have models and footers of their own, and the tag and refund tabs take no
  // search here.
  switch (tabs->currentIndex()) {
    case TabUsable:
      FManage->SearchCards(S(u"可用"), text);
      break;
    case TabDisabled:
      FManage->SearchCards(S(u"禁用"), text);
      break;
    case TabConsume:
      // An empty search text sends no query: the rows already loaded stay, and only the grid and
      // its footer are brought up to date.
      if (!text.isEmpty()) FManage->cdsConsume->SetData(TConsumeRuleClient().GetInExpenseCardID(text));
      FConsumeModel->Refresh();
      lblConsumeFooter->setText(ConsumeFooterText(FManage->cdsConsume.get()));
      return;
    case TabMember:
      SearchMembers(text);
      return;
    default:
      return;
  }
  ShowFooters();
}

void TExpenseCardManageForm::SearchEnter() {
  if (tabs->currentIndex() == TabMember) {
    SearchMembers(edtSearch->text().trimmed());
    // The text stays selected so that the next typed or swiped card replaces it instead of being
    // appended.
    edtSearch->selectAll();
    return;
  }
  // Outside the member tab Enter only replaces the text with the answer from HandTagAnswer; the
  // search itself waits for the button.
  edtSearch->setText(TExpenseCardManage::HandTagAnswer(edtSearch->text()));
}

void TExpenseCardManageForm::SearchMembers(const QString& aText) {
  // Right 111 does not block the search. It is handed to the server call as a flag, next to the
  // current shop.
  const bool others = HasPopedom(111);
  const bool cards = ShopParameter.IsUseRURMode;  // members with their consumption card
  // The model is detached while the rows, the index and the columns change, and gets the dataset
  // back below once these fit together.
  FMemberModel->SetDataSet(nullptr);
  // An earlier search may have left the BalanceDesc order active. It is dropped before the new
  // rows arrive, since the branch with consumption cards sets no order.
  cdsMember->SetIndexFieldNames(QString());
  cdsMember->SetData(cards ? TExpenseCardRuleClient().GetVByIDNamePhoneMoveTelOtherShop(aText, CurrentShopID, others)
                           : TClientRuleClient().GetVByIDNamePhoneMoveTelOtherShop(aText, CurrentShopID, others));
  std::vector<std::pair<QString, QString>> columns = {
      {QStringLiteral("F_ID"), S(u"卡号")},                    {QStringLiteral("F_NAME"), S(u"姓名")},
      {QStringLiteral("F_SEX"), S(u"性别")},                    {QStringLiteral("F_SHOPID"), S(u"店号")},
      {QStringLiteral("F_MOVETEL"), S(u"手机")},                {QStringLiteral("F_STARTDATE"), S(u"开始日期")},
      {QStringLiteral("F_ENDDATE"), S(u"结束日期")},            {QStringLiteral("F_FIRSTDATE"), S(u"首次消费")},
      {QStringLiteral("F_LASTDATE"), S(u"最后消费")},           {QStringLiteral("F_CARDTYPENAME"), S(u"卡类型")},
      {QStringLiteral("F_CARID"), S(u"车牌")}};
  if (cards) {
    columns.emplace_back(QStringLiteral("F_REALMONEY"), S(u"剩余实际金额"));
    columns.emplace_back(QStringLiteral("F_CANCOSTMONEY"), S(u"余额"));
    columns.emplace_back(QStringLiteral("F_CURRENTUSEDMONEY"), S(u"预付"));
    columns.emplace_back(QStringLiteral("F_ISSLAVECARD"), S(u"从卡"));
  } else {
    // The largest balances first.
    const auto& defs = cdsMember->IndexDefs();
    // The dataset outlives a single search, so the index may be there from the last one; it is
    // added only when its name is missing.
    if (std::none_of(defs.begin(), defs.end(), [](const TIndexDef& d) { return d.Name == u"BalanceDesc"; }))
      cdsMember->AddIndex(QStringLiteral("BalanceDesc"), QStringLiteral("F_CANCOSTMONEY"), ixDescending);
    cdsMember->SetIndexName(QStringLiteral("BalanceDesc"));
    // Starts at the top of the new order, so the member with the largest balance becomes the
    // current one.
    cdsMember->First();
    columns.emplace_back(QStringLiteral("F_CANCOSTMONEY"), S(u"余额"));
    columns.emplace_back(QStringLiteral("F_DATE"), S(u"加入日期"));
  }
  // The check box belongs to the slave card column, which exists only with consumption cards;
  // otherwise the empty list removes a setting from an earlier search.
  FMemberModel->SetCheckBoxFields(cards ? QStringList{QStringLiteral("F_ISSLAVECARD")} : QStringList());
  FMemberModel->SetDataSet(cdsMember.get());
  FMemberModel->SetColumns(columns);
  FMemberModel->Refresh();
  // The plain grid's count and balance sum.
  lblMemberFooter->setVisible(!cards);
  Currency balance;
  int n = 0;
  if (cdsMember->Active()) {
    TClientDataSet walk;
    // As in ShowFooters, a clone is walked so that the current member, on which the popup commands
    // act, stays where it is.
    walk.CloneCursor(cdsMember.get(), true);
    for (walk.First(); !walk.Eof(); walk.Next(), ++n) balance += Money(&walk, "F_CANCOSTMONEY");
  }
  lblMemberFooter->setText(S(u"数量:") + QString::number(n) + S(u"  余额:") + MoneyText(balance));
}

// Entering the member tab only changes the caption and the focus, since nothing is listed before a
// search. Entering any other tab drops the member rows and the search text and reloads the cards.
void TExpenseCardManageForm::TabChanged(int aIndex) {
  if (aIndex == TabMember) {
    lblCaption->setText(S(u"查 询 会 员 卡"));
    edtSearch->setFocus();
    return;
  }
  // Closing these rows also takes away the current member, which the recharge and transfer buttons
  // look for when they are pressed on another tab.
  cdsMember->Close();
  FMemberModel->Refresh();
  lblMemberFooter->setText(S(u"数量:0"));
  edtSearch->clear();
  lblCaption->setText(S(u"查 询 消 费 卡"));
  // The details are dropped on entering the page, not on leaving it, so each visit starts empty
  // instead of showing the last card's rows.
  if (aIndex == TabConsume) FManage->cdsConsume->Close();
  if (aIndex == TabRefund) {
    FManage->cdsRefundConsume->Close();
    // The range is worked out again on each visit, because the business day may have changed while
    // the window stayed open.
    SetRefundRange();
    edtRefundCard->clear();
  }
  FConsumeModel->Refresh();
  FRefundModel->Refresh();
  lblConsumeFooter->setText(ConsumeFooterText(FManage->cdsConsume.get()));
  lblRefundFooter->setText(ConsumeFooterText(FManage->cdsRefundConsume.get()));
  // The models of the details and the refunds were refreshed above; this last step covers the card
  // lists and their footers. It reads the current index from the tabs, which has already changed
  // when the signal arrives.
  Refresh();
}

// Checks the number in the refund box and leaves either a refunded card's number or an empty box.
// An unknown card is cleared without a message; a known one that is not yet refunded gets a
// message and the focus back.
void TExpenseCardManageForm::RefundCardEnter() {
  QString text = edtRefundCard->text().trimmed();
  // The box may hold the internal number of a swiped card, which is turned into the card number
  // used by the lookup below.
  if (!text.isEmpty()) text = GetExpenseCardIDByInternalID(text);
  TClientDataSet card;
  card.SetData(TExpenseCardRuleClient().GetByCardID(text));
  if (!Row(&card)) {
    edtRefundCard->clear();
    return;
  }
  // Refunded cards carry the state "禁用"; a card in another state, such as "可用", is turned away.
  if (Text(&card, "F_STATE") != S(u"禁用")) {
    AppInfo(S(u"消费卡未退卡!"));
    edtRefundCard->clear();
    edtRefundCard->setFocus();
    return;
  }
  // Puts the resolved number in the box, because the query button sends exactly what stands there.
  edtRefundCard->setText(text);
}

void TExpenseCardManageForm::AskLimitDays() {
  QString value = QStringLiteral("1");
  // Cancelling leaves at once, without an update or a refresh.
  if (!TMessageBoxHost::Current().InputQuery(this, S(u"设置到期时间"), S(u"延时天数"), &value, false)) return;
  bool ok = false;
  const int n = value.trimmed().toInt(&ok);
  // Only whole numbers from 1 up are passed on; 0, -3 or abc change nothing and give no message.
  // Clearing the limit has its own menu entry.
  if (ok && n > 0) FManage->UpdateCardLimitDate(n);
  FUsableModel->Refresh();
}

void TExpenseCardManageForm::AskLimitMoney() {
  // The dialog opens with the present limit of the current card, so the user edits that value
  // instead of starting from nothing.
  QString value = MoneyText(Money(FManage->cdsUsable.get(), "F_LimitMoney"));
  if (!TMessageBoxHost::Current().InputQuery(this, S(u"设置限制金额"), S(u"限制金额"), &value, false)) return;
  bool ok = false;
  const int n = value.trimmed().toInt(&ok);
  // Unlike the day count, 0 is accepted as an amount. Removing the limit is a separate command
  // that passes NoLimitMoney.
  if (ok && n >= 0) FManage->UpdateCardLimitMoney(n);
  FUsableModel->Refresh();
}

// Enter in the two number boxes runs their lookup. Returning true ends the key there, so it
// reaches neither the line edit nor the handling in TBaseForm; all other keys and events go on to
// the base.
bool TExpenseCardManageForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (aWatched == edtSearch) SearchEnter();
      else if (aWatched == edtRefundCard) RefundCardEnter();
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

// ---- TExpenseCardForm ----------------------------------------------------------

TExpenseCardForm::TExpenseCardForm(QWidget* aOwner)
    : QDialog(aOwner), FEditor(std::make_unique<TExpenseCardEditor>()) {
  setObjectName(QStringLiteral("ExpenseCardForm"));
  setWindowTitle(S(u"新增消费卡"));
  auto* root = new QVBoxLayout(this);
  auto* g = new QGridLayout;
  edtCardID = new QLineEdit(this);
  edtCardID->setObjectName(QStringLiteral("edtCardID"));
  edtInternalID = new QLineEdit(this);
  edtName = new QLineEdit(this);
  edtMoveTel = new QLineEdit(this);
  edtRemark = new QLineEdit(this);
  chkStopName = new QCheckBox(this);
  chkStopPhone = new QCheckBox(this);
  chkStopRemark = new QCheckBox(this);
  // One row for each input: caption, edit and the box that says whether Enter stops there. The
  // card number and the internal number have no box because Enter does not skip them.
  const std::tuple<const char16_t*, QLineEdit*, QCheckBox*> rows[] = {{u"卡    号 *", edtCardID, nullptr},
                                                                      {u"卡 内 码 *", edtInternalID, nullptr},
                                                                      {u"姓    名", edtName, chkStopName},
                                                                      {u"手    机", edtMoveTel, chkStopPhone},
                                                                      {u"备    注", edtRemark, chkStopRemark}};
  int r = 0;
  for (const auto& [caption, edit, stop] : rows) {
    g->addWidget(new QLabel(S(caption), this), r, 0);
    g->addWidget(edit, r, 1);
    if (stop) g->addWidget(stop, r, 2);
    // The filter has to sit on each of the five edits, as eventFilter finds its place in the order
    // by the edit that received the key.
    edit->installEventFilter(this);
    ++r;
  }
  root->addLayout(g);
  {
    QSettings ini(WexoAppPath() + CardSettings, QSettings::IniFormat);
    // With no settings file yet, all three boxes start ticked, so Enter visits every input.
    chkStopName->setChecked(ini.value(QStringLiteral("Set/Name"), true).toBool());
    chkStopPhone->setChecked(ini.value(QStringLiteral("Set/Phone"), true).toBool());
    chkStopRemark->setChecked(ini.value(QStringLiteral("Set/Remark"), true).toBool());
  }
  auto* bottom = new QHBoxLayout;
  pnlHint = new QLabel(S(u"恭喜,保存成功"), this);
  pnlHint->setVisible(false);
  btnSave = new QPushButton(S(u"保存(&S)"), this);
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  btnSaveRecharge = new QPushButton(S(u"保存充值"), this);
  btnReturn = new QPushButton(S(u"返回(&R)"), this);
  bottom->addWidget(pnlHint);
  bottom->addStretch();
  for (QPushButton* b : {btnSave, btnSaveRecharge, btnReturn}) {
    // An automatic default button would be pressed by Enter, which in this dialog moves from input
    // to input.
    b->setAutoDefault(false);
    bottom->addWidget(b);
  }
  root->addLayout(bottom);
  connect(btnSave, &QPushButton::clicked, this, [this] { SaveClick(); });
  connect(btnSaveRecharge, &QPushButton::clicked, this, [this] { SaveAndRechargeClick(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtCardID, &QLineEdit::editingFinished, this, [this] {
    // The editor checks its own copy of the number, so the text is handed over before CardIDExit
    // is asked. On a refusal the number is selected, ready to be typed over.
    FEditor->edtCardID = edtCardID->text();
    if (!FEditor->CardIDExit()) {
      edtCardID->setFocus();
      edtCardID->selectAll();
    }
  });
  FEditor->NewCard();
}

TExpenseCardForm::~TExpenseCardForm() {
  QuietChildren(this);
  QDir().mkpath(WexoAppPath() + QStringLiteral("GridIni"));
  QSettings ini(WexoAppPath() + CardSettings, QSettings::IniFormat);
  // The dialog is created anew for each use, so the ticks last only through this file.
  ini.setValue(QStringLiteral("Set/Name"), chkStopName->isChecked());
  ini.setValue(QStringLiteral("Set/Phone"), chkStopPhone->isChecked());
  ini.setValue(QStringLiteral("Set/Remark"), chkStopRemark->isChecked());
  // The shared card list follows the cards made here.
  if (CdsDSSM && CdsDSSM->cdsExpenseCard()) CdsDSSM->cdsExpenseCard()->SetData(TExpenseCardRuleClient().GetAll(CurrentShopID));
}

// Hands the inputs to the editor, saves and reports the outcome. After a success the dialog stays
// open with empty inputs and the focus on the card number, ready for the next card. The result
// tells SaveAndRechargeClick whether to go on.
bool TExpenseCardForm::SaveClick() {
  FEditor->edtCardID = edtCardID->text();
  FEditor->edtInternalID = edtInternalID->text();
  FEditor->edtName = edtName->text();
  FEditor->edtMoveTel = edtMoveTel->text();
  FEditor->edtRemark = edtRemark->text();
  bool saved = false;
  // An exception from the save is shown as a message and counts as not saved, so the typed values
  // stay for another try.
  try {
    saved = FEditor->Save();
  } catch (const std::exception& e) {
    AppInfo(QString::fromUtf8(e.what()));
  }
  if (saved) {
    ShowPanelHint(pnlHint, Qt::red, 1000);
    for (QLineEdit* e : {edtCardID, edtInternalID, edtName, edtMoveTel, edtRemark}) e->clear();
    edtCardID->setFocus();
  } else if (FEditor->Focus == TExpenseCardEditor::TFocus::CardID) {
    // The editor names the card number as the place of the trouble, so the cursor goes there with
    // the old text selected. The other inputs are left alone.
    edtCardID->setFocus();
    edtCardID->selectAll();
  }
  return saved;
}

void TExpenseCardForm::SaveAndRechargeClick() {
  // The number is read before saving, because a successful SaveClick clears the box and the
  // recharge dialog needs it afterwards.
  const QString card = edtCardID->text().trimmed();
  if (!SaveClick() || card.isEmpty()) return;
  TExpenseSupplementForm form(this, QStringLiteral("Supplement"), card);
  form.exec();
}

bool TExpenseCardForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aEvent->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(aEvent)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // The unticked boxes are passed over.
      QLineEdit* order[] = {edtCardID, edtInternalID, edtName, edtMoveTel, edtRemark};
      // Runs parallel to order, so an input added to one array needs its entry in the other, and
      // the bound 5 in both loops has to follow.
      const bool stops[] = {true, true, chkStopName->isChecked(), chkStopPhone->isChecked(), chkStopRemark->isChecked()};
      int at = 0;
      while (at < 5 && order[at] != aWatched) ++at;
      // Looks for the next ticked input after the current one. From the name (at = 2) with the
      // phone unticked and the remark ticked, entry 3 is skipped and entry 4 gets the focus.
      for (int next = at + 1; next < 5; ++next)
        if (stops[next]) {
          order[next]->setFocus();
          return true;
        }
      // Reached when no further stop is left, for instance from the remark, or from the name with
      // both later boxes unticked. Enter only moves to the save button here and does not press it.
      btnSave->setFocus();
      return true;
    }
  }
  return QDialog::eventFilter(aWatched, aEvent);
}

// ---- TExpenseCardLogForm ---------------------------------------------------------

TExpenseCardLogForm::TExpenseCardLogForm(QWidget* aOwner)
    : TBaseForm(aOwner), FLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsExpenseCardLog"))) {
  setObjectName(QStringLiteral("ExpenseCardLogForm"));
  setWindowTitle(S(u"消费卡日志"));
  auto* root = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  // The log opens on a range from three days back to the end of tomorrow: on the 10th it runs from
  // the 7th at 00:00:00 to the 11th at 23:59:59.
  edtStart = new QLineEdit(QDate::currentDate().addDays(-3).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"), this);
  edtEnd = new QLineEdit(QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59"), this);
  clcbShop = new TCheckComboBox(this);
  // The shop list has to be filled before the LoadData at the end of the constructor, which reads
  // the chosen shops from it.
  FillShopCheckCombo(clcbShop);
  btnRefresh = new QPushButton(S(u"刷新(&F)"), this);
  btnReturn = new QPushButton(S(u"返回(&R)"), this);
  top->addWidget(new QLabel(S(u"从"), this));
  top->addWidget(edtStart);
  top->addWidget(new QLabel(S(u"到"), this));
  top->addWidget(edtEnd);
  top->addWidget(new QLabel(S(u"店号"), this));
  top->addWidget(clcbShop);
  top->addWidget(btnRefresh);
  top->addWidget(btnReturn);
  root->addLayout(top);
  FModel = std::make_unique<TDataSetModel>(FLog.get());
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_EXPENSECARDID"), S(u"消费卡卡号")},
                      {QStringLiteral("F_UNIQUECODE"), S(u"唯一码")},
                      {QStringLiteral("F_CONTENT"), S(u"内容")},
                      {QStringLiteral("F_USERID"), S(u"操作员")},
                      {QStringLiteral("F_DATETIME"), S(u"操作时间")},
                      {QStringLiteral("F_REMARK"), S(u"备注")},
                      {QStringLiteral("F_SHOPID"), S(u"店号")}});
  grdLog = Grid(this, FModel.get(), "grdLog");
  root->addWidget(grdLog, 1);
  lblFooter = new QLabel(S(u"合计:0"), this);
  root->addWidget(lblFooter);
  resize(1000, 600);
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);
  // The first load comes last, because it reads the date boxes and the shop choice and writes to
  // the model and the footer.
  LoadData();
}

TExpenseCardLogForm::~TExpenseCardLogForm() = default;

// Queries with what the controls hold at the time of the call, so a changed date or shop takes
// effect only with the refresh button.
void TExpenseCardLogForm::LoadData() {
  LoadExpenseCardLog(FLog.get(), edtStart->text(), edtEnd->text(), TAppInfo::GetShopID(clcbShop));
  FModel->Refresh();
  // The record count is read only from an open dataset; otherwise the footer shows 0.
  lblFooter->setText(S(u"合计:") + QString::number(FLog->Active() ? FLog->RecordCount() : 0));
}
