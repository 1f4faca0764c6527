/*
 * Puts the recharge promotion rules and the voucher run behind two dialogs, each a view over a
 * worker object that the form holds by value. The rule editor shows one data set twice, in a
 * read-only grid and in an edit group whose boxes are bound to its fields. Each of its commands
 * calls the editor object and then Shown, which brings names, grid and boxes up to date. The
 * process window loads its rules on opening; Generate and Save then act on the vouchers in the
 * lower grid. Both destructors part the models from the data sets, because the form's members are
 * destroyed before its Qt children.
 */
#include "members/forms/promotion_forms.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/cds_dssm.h"

namespace {

// The box shows F_NAME and keeps F_ID as item data, in the list's own order. A closed list leaves
// the box empty.
void FillLookup(QComboBox* aBox, TClientDataSet& aList) {
  aBox->clear();
  if (!aList.Active()) return;
  for (aList.First(); !aList.Eof(); aList.Next())
    aBox->addItem(aList.FieldByName(QStringLiteral("F_NAME"))->AsString(), aList.FieldByName(QStringLiteral("F_ID"))->AsString());
  // The walk ends past the last row, so the cursor is put back for whoever reads the list next.
  aList.First();
}

// A rule's card and voucher types show by their names in the grids, as in
// the boxes.
void ShowTypeNames(TClientDataSet& aRules, TClientDataSet& aCardTypes, TClientDataSet& aTicketTypes) {
  // With closed rules nothing is done; the callers come here again after their later loads.
  if (!aRules.Active()) return;
  const std::pair<const char*, TClientDataSet*> lookups[] = {{"F_CARDTYPEID", &aCardTypes}, {"F_TicketTypeID", &aTicketTypes}};
  for (const auto& [field, list] : lookups) {
    // A missing field or a closed list skips just this lookup, so the other one still gets its
    // names.
    TField* f = aRules.FindField(QLatin1String(field));
    if (!f || !list->Active()) continue;
    // When two rows share an F_ID, the later name replaces the earlier one.
    QHash<QString, QString> names;
    for (list->First(); !list->Eof(); list->Next())
      names.insert(list->FieldByName(QStringLiteral("F_ID"))->AsString(), list->FieldByName(QStringLiteral("F_NAME"))->AsString());
    list->First();
    // The map is captured by value, so the getter needs neither the list nor its cursor later, but
    // it shows the names as they were at this call. An ID without an entry is shown as it stands:
    // with 1 mapped to Gold, 1 reads Gold and 7 reads 7. The stored value stays the ID.
    f->OnGetText = [names](TField* aSender, QString& aText, bool) {
      aText = names.value(aSender->AsString(), aSender->AsString());
    };
  }
}

// Caption and item data are the same string here, whereas FillLookup keeps a key behind each name.
void FillTexts(QComboBox* aBox, std::initializer_list<const char16_t*> aTexts) {
  for (const char16_t* t : aTexts) aBox->addItem(QString::fromUtf16(t), QString::fromUtf16(t));
}

}  // namespace

TClientPromotionEditForm::TClientPromotionEditForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral(u"充值促销方案编辑"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  bbtnAdd = CommandButton(this, bar, "bbtnAdd", QStringLiteral(u"新 增"));
  bbtnDelete = CommandButton(this, bar, "bbtnDelete", QStringLiteral(u"删 除"));
  bbtnCancel = CommandButton(this, bar, "bbtnCancel", QStringLiteral(u"取 消"));
  bbtnSave = CommandButton(this, bar, "bbtnSave", QStringLiteral(u"保 存"));
  bbtnRefresh = CommandButton(this, bar, "bbtnRefresh", QStringLiteral(u"刷新(&F)"));
  bbtnClose = CommandButton(this, bar, "bbtnClose", QStringLiteral(u"返 回"));
  bar->addStretch();
  pnlAWoke = SavedHintPanel(this);
  bar->addWidget(pnlAWoke);
  // Loaded before the model, the edit group and the type boxes are made. The boxes are filled from
  // the card and voucher type lists once, in this constructor, and a list still closed at that
  // point would leave them empty.
  FEditor.Load();
  ShowTypeNames(FEditor.Rules(), FEditor.CardTypes(), FEditor.TicketTypes());
  FModel = new TDataSetModel(&FEditor.Rules(), this);
  // The grid only displays; changes go through the edit group beside it.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_NAME"), QStringLiteral(u"方案名称")},
                      {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                      {QStringLiteral("F_STARTDATE"), QStringLiteral(u"开始日期")},
                      {QStringLiteral("F_ENDDATE"), QStringLiteral(u"结束日期")},
                      {QStringLiteral("F_CARDTYPEID"), QStringLiteral(u"会员卡类型")},
                      {QStringLiteral("F_TicketTypeID"), QStringLiteral(u"券类型")},
                      {QStringLiteral("F_TicketUseTiming"), QStringLiteral(u"使用日期")},
                      {QStringLiteral("F_RemittalTiming"), QStringLiteral(u"可用日期")},
                      {QStringLiteral("F_RemittalCount"), QStringLiteral(u"返还次数")},
                      {QStringLiteral("F_RemindDay"), QStringLiteral(u"提醒日期")},
                      {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
  auto* body = new QHBoxLayout();
  root->addLayout(body, 1);
  grid = EditorGrid(this, FModel);
  body->addWidget(grid, 3);
  // The group is given a runner that just calls the function handed to it, so no extra step is
  // wrapped round its work.
  gbEdit = new TEditGroup(&FEditor.Rules(), [](const std::function<void()>& f) { f(); }, nullptr, this);
  body->addWidget(gbEdit, 2);
  auto* id = gbEdit->BindEdit("dbeID", QStringLiteral(u"编号"), QStringLiteral("F_ID"));
  id->setMaxLength(50);
  // Kept so that Add can put the cursor into the number box.
  FIdEdit = id;
  gbEdit->BindEdit("dbeName", QStringLiteral(u"方案名称"), QStringLiteral("F_NAME"))->setMaxLength(50);
  {
    // The shop is chosen from the shop list.
    QComboBox* shop = gbEdit->BindCombo("dbeShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
    // The empty first item lets a rule stand without a shop.
    shop->addItem(QString());
    // Without CdsDSSM, or with its shop list closed, the box has just the empty item.
    if (TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr; shops && shops->Active()) {
      TClientDataSet walk;
      // The clone shares the rows but has a cursor of its own, so the walk does not move the
      // shared shop list under its other users.
      walk.CloneCursor(shops, true);
      for (walk.First(); !walk.Eof(); walk.Next()) {
        const QString id = walk.FieldByName(QStringLiteral("F_ID"))->AsString();
        // The caption joins ID and name, while the data is the ID alone: shop 01 named Main reads
        // "01 Main" and has 01 as its data.
        shop->addItem(id + u' ' + walk.FieldByName(QStringLiteral("F_NAME"))->AsString(), id);
      }
    }
  }
  gbEdit->BindEdit("dbeStart", QStringLiteral(u"开始日期"), QStringLiteral("F_STARTDATE"));
  gbEdit->BindEdit("dbeEnd", QStringLiteral(u"结束日期"), QStringLiteral("F_ENDDATE"));
  FillLookup(gbEdit->BindCombo("cbbCardType", QStringLiteral(u"会员卡类型"), QStringLiteral("F_CARDTYPEID")), FEditor.CardTypes());
  FillLookup(gbEdit->BindCombo("cbbTicketType", QStringLiteral(u"券类型"), QStringLiteral("F_TicketTypeID")), FEditor.TicketTypes());
  // The choices of this box and of the next list come from the ClientPromotion constants, so a
  // wording is changed in one place.
  FillTexts(gbEdit->BindCombo("cbbUseTiming", QStringLiteral(u"使用日期"), QStringLiteral("F_TicketUseTiming")),
            {ClientPromotion::IssueMonthOnly, ClientPromotion::NoTimeLimit});
  FillTexts(gbEdit->BindCombo("cbbRemittalTiming", QStringLiteral(u"可用日期"), QStringLiteral("F_RemittalTiming")),
            {ClientPromotion::SameMonthStart, ClientPromotion::NextMonthStart});
  gbEdit->BindEdit("dbeCount", QStringLiteral(u"返还次数"), QStringLiteral("F_RemittalCount"));
  gbEdit->BindEdit("dbeRemindDay", QStringLiteral(u"提醒日期"), QStringLiteral("F_RemindDay"));
  gbEdit->BindEdit("dbeRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"))->setMaxLength(200);
  // The first fill of the boxes, done once the last of them is bound.
  gbEdit->ShowRow();
  connect(bbtnAdd, &QPushButton::clicked, this, &TClientPromotionEditForm::Add);
  connect(bbtnDelete, &QPushButton::clicked, this, &TClientPromotionEditForm::Delete);
  connect(bbtnCancel, &QPushButton::clicked, this, &TClientPromotionEditForm::Cancel);
  connect(bbtnSave, &QPushButton::clicked, this, &TClientPromotionEditForm::Save);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TClientPromotionEditForm::Refresh);
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  SetEnterMovesOn();
  resize(1000, 600);
}

// The edit group listens to the rules, which go before the child widgets.
TClientPromotionEditForm::~TClientPromotionEditForm() {
  delete gbEdit;
  // The model is a child of the form and outlives FEditor, so without this it would be left
  // pointing at a destroyed data set.
  FModel->SetDataSet(nullptr);
}

// The common end of the commands. The getters hold a copy of the type names, so they are renewed
// first; then the grid is redrawn with them and the boxes take the current record.
void TClientPromotionEditForm::Shown() {
  ShowTypeNames(FEditor.Rules(), FEditor.CardTypes(), FEditor.TicketTypes());
  FModel->Refresh();
  gbEdit->ShowRow();
}

// The new record is on show before the number box gets the focus, so what is typed there goes into
// it.
void TClientPromotionEditForm::Add() {
  FEditor.Append();
  Shown();
  FIdEdit->setFocus();
}

void TClientPromotionEditForm::Delete() {
  FEditor.Delete();
  Shown();
}

// Drops the pending change of the current record. With closed rules there is nothing to cancel,
// but the window is still brought up to date.
void TClientPromotionEditForm::Cancel() {
  if (FEditor.Rules().Active()) FEditor.Rules().Cancel();
  Shown();
}

// The editor answers with a text. An empty one means there is nothing to tell, the exact success
// wording gives the red panel hint, and anything else opens the error box. The success text is
// compared whole, so it has to stay the same as the editor's, character for character; otherwise a
// good save would be reported as an error.
void TClientPromotionEditForm::Save() {
  const QString text = FEditor.Save();
  // Done before any message, so the grid and the boxes already show the outcome behind it.
  Shown();
  if (text.isEmpty()) return;
  if (text == u"恭喜,保存成功")
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
  else
    AppMessageBox(text, AppCaption, MB::ICONERROR);
}

void TClientPromotionEditForm::Refresh() {
  FEditor.Refresh();
  Shown();
}

TClientPromotionProcessForm::TClientPromotionProcessForm(QWidget* aOwner) : TBaseForm(aOwner) {
  setWindowTitle(QStringLiteral(u"充值促销操作"));
  auto* root = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  bbtnRefresh = CommandButton(this, bar, "bbtnRefresh", QStringLiteral(u"刷 新"));
  bbtnGenerate = CommandButton(this, bar, "bbtnGenerate", QStringLiteral(u"生成促销券"));
  bbtnSave = CommandButton(this, bar, "bbtnSave", QStringLiteral(u"保 存"));
  bbtnClose = CommandButton(this, bar, "bbtnClose", QStringLiteral(u"返 回"));
  bar->addStretch();
  // Both models are set over the sets of FProcess before anything is loaded. The first load is the
  // Refresh at the end of this constructor, so a step that needs rows has to come after it.
  FRuleModel = new TDataSetModel(&FProcess.Rules(), this);
  FRuleModel->SetReadOnly(true);
  FRuleModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                          {QStringLiteral("F_NAME"), QStringLiteral(u"方案名称")},
                          {QStringLiteral("F_STARTDATE"), QStringLiteral(u"开始日期")},
                          {QStringLiteral("F_ENDDATE"), QStringLiteral(u"结束日期")},
                          {QStringLiteral("F_CARDTYPEID"), QStringLiteral(u"会员卡类型")},
                          {QStringLiteral("F_TicketTypeID"), QStringLiteral(u"券类型")},
                          {QStringLiteral("F_RemittalTiming"), QStringLiteral(u"可用日期")},
                          {QStringLiteral("F_RemittalCount"), QStringLiteral(u"返还次数")},
                          {QStringLiteral("F_RemindDay"), QStringLiteral(u"提醒日期")}});
  FTicketModel = new TDataSetModel(&FProcess.Tickets(), this);
  FTicketModel->SetReadOnly(true);
  FTicketModel->SetColumns({{QStringLiteral("F_SNID"), QStringLiteral(u"券号")},
                            {QStringLiteral("F_TYPE"), QStringLiteral(u"类型")},
                            {QStringLiteral("F_TYPENAME"), QStringLiteral(u"类型名称")},
                            {QStringLiteral("F_MONEY"), QStringLiteral(u"金额")},
                            {QStringLiteral("F_STARTDATE"), QStringLiteral(u"开始日期")},
                            {QStringLiteral("F_ENDDATE"), QStringLiteral(u"结束日期")},
                            {QStringLiteral("F_CLIENTID"), QStringLiteral(u"会员")},
                            {QStringLiteral("F_SENDUSER"), QStringLiteral(u"发券人")},
                            {QStringLiteral("F_SENDDATE"), QStringLiteral(u"发券时间")},
                            {QStringLiteral("F_REBATE"), QStringLiteral(u"折扣%")},
                            {QStringLiteral("F_CHECKOUTID"), QStringLiteral(u"结账单号")},
                            {QStringLiteral("F_CHECKOUTSHOPID"), QStringLiteral(u"消费店号")},
                            {QStringLiteral("F_CHECKOUTTIME"), QStringLiteral(u"消费时间")},
                            {QStringLiteral("F_CHECKOUTUSER"), QStringLiteral(u"结账操作员")},
                            {QStringLiteral("F_PHONE"), QStringLiteral(u"电话")},
                            {QStringLiteral("F_NAME"), QStringLiteral(u"姓名")},
                            {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                            {QStringLiteral("F_FACTORTYPE"), QStringLiteral(u"使用方式")},
                            {QStringLiteral("F_TYPEID"), QStringLiteral(u"类型编号")},
                            {QStringLiteral("F_CONSUMEID"), QStringLiteral(u"消费单号")},
                            {QStringLiteral("F_RECEIVEID"), QStringLiteral(u"接待单号")}});
  // Two grids in one form need object names of their own to be told apart.
  gridRules = EditorGrid(this, FRuleModel, QStringLiteral("gridRules"));
  gridTickets = EditorGrid(this, FTicketModel, QStringLiteral("gridTickets"));
  root->addWidget(gridRules, 1);
  root->addWidget(gridTickets, 2);
  connect(bbtnRefresh, &QPushButton::clicked, this, &TClientPromotionProcessForm::Refresh);
  connect(bbtnGenerate, &QPushButton::clicked, this, &TClientPromotionProcessForm::Generate);
  connect(bbtnSave, &QPushButton::clicked, this, &TClientPromotionProcessForm::Save);
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  resize(1000, 620);
  Refresh();
}

// The models are children of the form and are deleted after FProcess, so they let go of its data
// sets here.
TClientPromotionProcessForm::~TClientPromotionProcessForm() {
  FRuleModel->SetDataSet(nullptr);
  FTicketModel->SetDataSet(nullptr);
}

// The date is read at each call: a window opened on the 5th and refreshed on the 6th loads for the
// 6th. The names are put on after the load, as they come from the type lists of FProcess.
void TClientPromotionProcessForm::Refresh() {
  FProcess.Load(QDate::currentDate());
  ShowTypeNames(FProcess.Rules(), FProcess.CardTypes(), FProcess.TicketTypes());
  FRuleModel->Refresh();
}

// A non-empty answer is the reason the run stopped. The voucher grid is refreshed before it is
// shown, so the grid agrees with the data set after a stop as well.
void TClientPromotionProcessForm::Generate() {
  const QString stop = FProcess.Generate(QDate::currentDate());
  FTicketModel->Refresh();
  if (!stop.isEmpty()) AppMessageBox(stop, AppCaption, MB::ICONERROR);
}

// The answer is shown after success and failure alike, and its beginning picks the icon: 保存失败
// followed by a reason gives the error icon, any other text the information icon. A new failure
// text therefore has to begin with these four characters.
void TClientPromotionProcessForm::Save() {
  const QString text = FProcess.Save();
  FTicketModel->Refresh();
  AppMessageBox(text, AppCaption, text.startsWith(u"保存失败") ? MB::ICONERROR : MB::ICONINFORMATION);
}
