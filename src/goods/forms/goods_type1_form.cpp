/*
 * Edits the goods sub-types of one kind, which SetShowType chooses; it must be called first, as it
 * sets up the columns and loads the rows. FList holds the rows being edited, filtered by the
 * current tab, while FAllRows holds an unfiltered copy for finding new ids. ShowRow and WriteRow
 * carry values between the current row and the fields above the grid. Changes collect in FList
 * until Save sends them or Cancel drops them. The default tea and spice lists are shop parameters,
 * which ToggleDefault stores at once, apart from Save.
 */
#include "goods/forms/goods_type1_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"
#include "goods/forms/goods_form_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_type1_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"

namespace {
using S = QString;
// Drawn in the grid for a flag of 1; the stored value stays a number.
const QString Tick = QStringLiteral(u"√");
}  // namespace

// Builds the controls and connects them, but loads nothing and sets no columns, since both depend
// on the kind given to SetShowType.
TGoodsType1Form::TGoodsType1Form(QWidget* aOwner)
    : TBaseForm(aOwner), FList(std::make_unique<TClientDataSet>(S("cdsGoodsType1"))),
      FAllRows(std::make_unique<TClientDataSet>()) {
  setObjectName(S("GoodsType1Form"));
  resize(900, 600);
  tabType = new QTabBar(this);
  // The order of the tabs matters: ApplyTab casts the index to Goods::TType1Tab, and the menu and
  // ToggleDefault test it by number.
  for (const char16_t* t : {u"消费项目小类", u"默认茶水类别", u"默认药水类别"}) tabType->addTab(QString::fromUtf16(t));
  grdType = new QTableView(this);
  FModel = new TDataSetModel(FList.get(), grdType);
  FModel->SetCheckBoxFields({S("F_AVAILABLE")});
  grdType->setModel(FModel);
  grdType->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdType->setContextMenuPolicy(Qt::CustomContextMenu);
  new TDataSetSelectionSync(grdType, FModel);
  edtID = new QLineEdit(this);
  // The id can be typed just after New, which unlocks it; Save, Delete, Cancel and Refresh lock it
  // again.
  edtID->setReadOnly(true);
  edtName = new QLineEdit(this);
  edtOrder = new QLineEdit(this);
  edtIntegral = new QLineEdit(this);
  cbbState = new QComboBox(this);
  cbbState->addItems({QStringLiteral(u"正常"), QStringLiteral(u"完成")});
  chkStorage = new QCheckBox(QStringLiteral(u"是否计算库存"), this);
  chkSale = new QCheckBox(QStringLiteral(u"是否直接销售"), this);
  chkPackage = new QCheckBox(QStringLiteral(u"是否套票"), this);
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(QStringLiteral(u"编  号"), this), 0, 0);
  fields->addWidget(edtID, 0, 1);
  fields->addWidget(new QLabel(QStringLiteral(u"名称"), this), 0, 2);
  fields->addWidget(edtName, 0, 3);
  fields->addWidget(new QLabel(QStringLiteral(u"默认状态"), this), 0, 4);
  fields->addWidget(cbbState, 0, 5);
  fields->addWidget(new QLabel(QStringLiteral(u"顺序"), this), 1, 0);
  fields->addWidget(edtOrder, 1, 1);
  fields->addWidget(new QLabel(QStringLiteral(u"积分金额"), this), 1, 2);
  fields->addWidget(edtIntegral, 1, 3);
  auto* checks = new QHBoxLayout;
  for (QCheckBox* c : {chkStorage, chkSale, chkPackage}) checks->addWidget(c);
  fields->addLayout(checks, 1, 4, 1, 2);
  pnlHint = NewSavedHint(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(pnlHint);
  buttons->addStretch();
  bbtnUp = AddGoodsButton(buttons, QStringLiteral(u"↑"), this);
  bbtnDown = AddGoodsButton(buttons, QStringLiteral(u"↓"), this);
  bbtnAdd = AddGoodsButton(buttons, QStringLiteral(u"新增(&A)"), this);
  bbtnDelete = AddGoodsButton(buttons, QStringLiteral(u"删除(&D)"), this);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存(&S)"), this);
  bbtnCancel = AddGoodsButton(buttons, QStringLiteral(u"取消(&C)"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&F)"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"返回(&R)"), this);
  auto* all = new QVBoxLayout(this);
  all->addLayout(fields);
  all->addWidget(tabType);
  all->addWidget(grdType, 1);
  all->addLayout(buttons);

  connect(tabType, &QTabBar::currentChanged, this, [this] { ApplyTab(); });
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] { ShowRow(); });
  // Each field writes when the user finishes it, so the row in FList is up to date without a
  // separate confirm step.
  for (QLineEdit* e : {edtID, edtName, edtOrder, edtIntegral})
    connect(e, &QLineEdit::editingFinished, this, [this] { WriteRow(); });
  connect(cbbState, QOverload<int>::of(&QComboBox::activated), this, [this] { WriteRow(); });
  for (QCheckBox* c : {chkStorage, chkSale, chkPackage}) connect(c, &QCheckBox::clicked, this, [this] { WriteRow(); });
  connect(bbtnAdd, &QPushButton::clicked, this, [this] { New(); });
  connect(bbtnDelete, &QPushButton::clicked, this, [this] { Delete(); });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnCancel, &QPushButton::clicked, this, [this] { Cancel(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
  connect(bbtnUp, &QPushButton::clicked, this, [this] { Move(true); });
  connect(bbtnDown, &QPushButton::clicked, this, [this] { Move(false); });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(grdType, &QWidget::customContextMenuRequested, this, [this](const QPoint& aAt) {
    // Default tea and spice lists apply to the service kind, so the other kinds get no menu.
    if (FShowType != Goods::ServiceKind) return;
    QMenu menu(this);
    const int tab = tabType->currentIndex();
    // Tab 0 offers both entries, to set a default. Tab 1 lists the default tea and offers just its
    // removal, and tab 2 does the same for the spice list.
    if (tab != 2)
      connect(menu.addAction(tab == 0 ? QStringLiteral(u"设置为默认茶水(&T)") : QStringLiteral(u"取消默认茶水(&T)")),
              &QAction::triggered, this, [this] { ToggleDefault(true); });
    if (tab != 1)
      connect(menu.addAction(tab == 0 ? QStringLiteral(u"设置为默认药水(&P)") : QStringLiteral(u"取消默认药水(&P)")),
              &QAction::triggered, this, [this] { ToggleDefault(false); });
    menu.exec(grdType->viewport()->mapToGlobal(aAt));
  });
  // Enter moves to the next field, from the grid too.
  SetEnterMovesOn();
}

// An unfinished edit is cancelled while the dataset is still whole. The model is then detached
// because the base class deletes it with the grid, after the members, FList included, are gone.
TGoodsType1Form::~TGoodsType1Form() {
  if (FList->State() == dsEdit || FList->State() == dsInsert) FList->Cancel();
  FModel->SetDataSet(nullptr);
}

// Decides which controls and columns belong to the kind and then loads the rows. Visibility is
// more than looks here: WriteRow stores the check boxes and the integral field just when they are
// visible.
void TGoodsType1Form::SetShowType(const QString& aKind) {
  FShowType = aKind;
  setWindowTitle(aKind + QStringLiteral(u"小类"));
  const bool product = aKind == QStringLiteral(u"产品");
  const bool stock = aKind == Goods::StockKind;
  chkStorage->setVisible(product);
  chkSale->setVisible(product);
  chkPackage->setVisible(!stock);
  tabType->setVisible(!stock);
  // The integral amount needs both the stock kind and the shop parameter IsUseRURMode; the same
  // flag rules the field and its column.
  const bool integral = stock && ShopParameter.IsUseRURMode;
  edtIntegral->setVisible(integral);
  std::vector<std::pair<QString, QString>> columns = {{S("F_ID"), QStringLiteral(u"编号")},
                                                      {S("F_NAME"), QStringLiteral(u"名称")},
                                                      {S("F_STATE"), QStringLiteral(u"默认状态")}};
  if (product)
    columns.insert(columns.end(), {{S("F_ISSTORAGE"), QStringLiteral(u"是否计算库存")}, {S("F_ISSALE"), QStringLiteral(u"是否直接销售")}});
  if (!stock) columns.push_back({S("F_ISPACKAGE"), QStringLiteral(u"是否套票")});
  if (integral) columns.push_back({S("F_INTEGRAL"), QStringLiteral(u"积分金额")});
  columns.insert(columns.end(), {{S("F_ORDERINDEX"), QStringLiteral(u"顺序")}, {S("F_AVAILABLE"), QStringLiteral(u"可用")}});
  FModel->SetColumns(columns);
  Refresh();
}

// Loads the rows for the current kind and replaces everything in FList, unsaved changes included.
// Fields are set up after the data is in, and the tab filter comes last.
void TGoodsType1Form::Refresh() {
  // Taken afresh on each call because ApplyTab filters by them. ToggleDefault relies on this to
  // show its change.
  FTea = QuoteCommaList(ShopParameter.DefaultTeaType);
  FSpice = QuoteCommaList(ShopParameter.DefaultConsumeSpiceType);
  TGoodsType1RuleClient rule;
  const Variant rows = FShowType == Goods::ServiceKind ? rule.GetAllSale(true)
                       : FShowType == Goods::StockKind ? rule.GetAllStock(true)
                                                       : rule.GetAll(true, true);
  // One server answer fills both datasets, so they start out with the same rows. The index and
  // filter are put on FList alone.
  FList->SetData(rows);
  FAllRows->SetData(rows);
  FList->SetIndexFieldNames(S("F_ORDERINDEX"));
  for (const char* f : {"F_ISSTORAGE", "F_ISSALE", "F_ISPACKAGE"})
    if (TField* field = FList->FindField(QString::fromLatin1(f))) {
      // The tick is for display. When the text is asked for other purposes the plain value is
      // returned, so a 1 still reads as 1.
      field->OnGetText = [](TField* aField, QString& aText, bool aDisplay) {
        aText = aDisplay ? (aField->AsInteger() == 1 ? Tick : QString()) : aField->AsString();
      };
      field->ReadOnly = true;
    }
  for (int i = 0; i < FList->FieldCount(); ++i) {
    TField* f = FList->Fields(i);
    const QString n = f->FieldName().toUpper();
    // In the grid just the available flag and the integral amount can be edited. The rest must
    // pass through WriteRow, where the name is checked; New and WriteRow restore this same rule
    // after lifting it.
    if (n != QLatin1String("F_AVAILABLE") && n != QLatin1String("F_INTEGRAL")) f->ReadOnly = true;
  }
  edtID->setReadOnly(true);
  ApplyTab();
}

void TGoodsType1Form::ApplyTab() {
  if (!FList->Active()) return;
  // The stock kind has its tabs hidden, so the tab index is ignored and all rows are shown.
  const auto tab = FShowType == Goods::StockKind ? Goods::TType1Tab::All : Goods::TType1Tab(tabType->currentIndex());
  FList->SetFilter(Goods::Type1TabFilter(tab, FTea, FSpice));
  FList->SetFiltered(true);
  // The filter may have put another row under the cursor or left none, so the fields are filled
  // again.
  ShowRow();
}

void TGoodsType1Form::ShowRow() {
  FShowing = true;
  // With no current row the fields are emptied and the boxes unchecked, so nothing is left over
  // from a row that is gone.
  const bool any = FList->Active() && !FList->IsEmpty();
  auto text = [&](const char* f) { return any ? FList->FieldByName(QString::fromLatin1(f))->AsString() : QString(); };
  edtID->setText(text("F_ID"));
  edtName->setText(text("F_NAME"));
  edtOrder->setText(text("F_ORDERINDEX"));
  edtIntegral->setText(text("F_INTEGRAL"));
  // findText gives -1 for an empty or unknown state, and max turns that into 0, so the box shows
  // its first entry instead of nothing.
  cbbState->setCurrentIndex(std::max(0, cbbState->findText(text("F_STATE"))));
  chkStorage->setChecked(text("F_ISSTORAGE") == QLatin1String("1"));
  chkSale->setChecked(text("F_ISSALE") == QLatin1String("1"));
  chkPackage->setChecked(text("F_ISPACKAGE") == QLatin1String("1"));
  FShowing = false;
}

// The fields above the grid into the current row; a reserved name drops a
// new row and cancels the edit of another.
void TGoodsType1Form::WriteRow() {
  // Stops while ShowRow is filling the fields, as they then hold a mix of two rows, and when there
  // is no row to write to.
  if (FShowing || !FList->Active() || FList->IsEmpty()) return;
  const QString name = edtName->text().trimmed();
  // The name is tested when it differs from the stored one, so a row that already bears a reserved
  // name can still have its other fields edited.
  if (name != FList->FieldByName(S("F_NAME"))->AsString() && Goods::IsReservedType1Name(name)) {
    AppInfo(Goods::ReservedType1NameText(name));
    // Edit has not been called yet, so an existing row still holds its stored values and ShowRow
    // simply puts them back into the fields.
    if (FList->UpdateStatus() == usInserted)
      FList->Delete();
    ShowRow();
    return;
  }
  FList->Edit();
  auto put = [&](const char* aField, const QString& aValue) {
    TField* f = FList->FieldByName(QString::fromLatin1(aField));
    // The field is opened for this one write and then closed again by the rule Refresh set, so the
    // grid does not become editable in between.
    f->ReadOnly = false;
    if (aValue.isEmpty())
      f->Clear();
    else
      f->SetAsString(aValue);
    const QString n = f->FieldName().toUpper();
    f->ReadOnly = n != QLatin1String("F_AVAILABLE") && n != QLatin1String("F_INTEGRAL");
  };
  put("F_ID", edtID->text().trimmed());
  put("F_NAME", name);
  put("F_ORDERINDEX", edtOrder->text().trimmed());
  // Hidden controls are passed over so that their state does not overwrite the row. For a stock
  // sub-type the storage flag of 1 set by New stays, although the hidden box may be unchecked.
  if (edtIntegral->isVisible()) put("F_INTEGRAL", edtIntegral->text().trimmed());
  put("F_STATE", cbbState->currentText());
  if (chkStorage->isVisible()) put("F_ISSTORAGE", chkStorage->isChecked() ? S("1") : S("0"));
  if (chkSale->isVisible()) put("F_ISSALE", chkSale->isChecked() ? S("1") : S("0"));
  if (chkPackage->isVisible()) put("F_ISPACKAGE", chkPackage->isChecked() ? S("1") : S("0"));
  FList->Post();
}

// Appends a row with default values, posts it and opens the id for typing. The row exists in FList
// alone until Save.
void TGoodsType1Form::New() {
  if (!FList->Active()) return;
  // The id is worked out from FAllRows, which has no filter, so rows hidden by the current tab
  // count too. The order number comes from the rows this tab shows.
  const QString id = NextNumericCode(FAllRows.get(), S("F_ID"));
  const QString order = NextNumericCode(FList.get(), S("F_ORDERINDEX"));
  // Most fields are read-only after Refresh and would not take the defaults below. The loop after
  // Post puts the rule back.
  for (int i = 0; i < FList->FieldCount(); ++i) FList->Fields(i)->ReadOnly = false;
  FList->Append();
  FList->FieldByName(S("F_ID"))->SetAsString(id);
  FList->FieldByName(S("F_ORDERINDEX"))->SetAsString(order);
  FList->FieldByName(S("F_STATE"))->SetAsString(QStringLiteral(u"正常"));
  FList->FieldByName(S("F_INTEGRAL"))->SetAsInteger(0);
  // Stock sub-types are stored but not sold directly, service ones the reverse. For another kind
  // both flags stay null until WriteRow stores the visible check boxes.
  if (FShowType == Goods::StockKind) {
    FList->FieldByName(S("F_ISSTORAGE"))->SetAsInteger(1);
    FList->FieldByName(S("F_ISSALE"))->SetAsInteger(0);
  } else if (FShowType == Goods::ServiceKind) {
    FList->FieldByName(S("F_ISSTORAGE"))->SetAsInteger(0);
    FList->FieldByName(S("F_ISSALE"))->SetAsInteger(1);
  }
  FList->FieldByName(S("F_ISPACKAGE"))->SetAsInteger(0);
  FList->FieldByName(S("F_AVAILABLE"))->SetAsInteger(1);
  FList->Post();
  for (int i = 0; i < FList->FieldCount(); ++i) {
    const QString n = FList->Fields(i)->FieldName().toUpper();
    FList->Fields(i)->ReadOnly = n != QLatin1String("F_AVAILABLE") && n != QLatin1String("F_INTEGRAL");
  }
  ShowRow();
  // The field is unlocked after the row is shown, so the user sees the proposed id and can replace
  // it.
  edtID->setReadOnly(false);
  edtID->setFocus();
}

// Removes the row from FList without asking. The server learns of it through Save, and Cancel can
// still bring back a row that had been loaded.
void TGoodsType1Form::Delete() {
  if (FList->Active() && !FList->IsEmpty()) FList->Delete();
  edtID->setReadOnly(true);
  ShowRow();
}

// Sends the changes of all rows, those hidden by the tab included, since Delta covers the whole
// change log. Returns false when there is nothing to save as well as when the server reports an
// error.
bool TGoodsType1Form::Save() {
  if (FList->State() == dsEdit || FList->State() == dsInsert) FList->Post();
  if (FList->ChangeCount() == 0) {
    AppInfo(QStringLiteral(u"您未进行任何数据修改!"));
    return false;
  }
  int errors = 0;
  QString message;
  TGoodsType1RuleClient().Save(FList->Delta(), errors, message);
  if (errors != 0) {
    AppError(QStringLiteral(u"有错误产生，请检查！") + message);
    // The change log is kept, so the rows can be corrected and sent again.
    return false;
  }
  edtID->setReadOnly(true);
  // Makes the accepted changes the new base. Without it the next Save would send them again and
  // Cancel would undo them locally.
  FList->MergeChangeLog();
  // Brings the unfiltered copy up to date, so that New counts the ids just saved.
  FAllRows->SetData(FList->Data());
  ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  return true;
}

// Drops the changes of all rows since the last load or save, not just those of the current row.
void TGoodsType1Form::Cancel() {
  FList->CancelUpdates();
  edtID->setReadOnly(true);
  ShowRow();
}

void TGoodsType1Form::Move(bool aUp) {
  if (!FList->Active() || FList->IsEmpty()) return;
  TField* order = FList->FieldByName(S("F_ORDERINDEX"));
  // MoveRecordOrder works on the order field, which Refresh made read-only, so it is opened for
  // the call and closed afterwards.
  order->ReadOnly = false;
  MoveRecordOrder(FList.get(), aUp, S("F_ID"), S("F_ORDERINDEX"));
  order->ReadOnly = true;
  ShowRow();
}

// Adds the current sub-type to a default list when the first tab is showing, or takes it off when
// one of the other two is. aTea selects the tea list, otherwise the spice list.
void TGoodsType1Form::ToggleDefault(bool aTea) {
  if (!FList->Active() || FList->IsEmpty() || FShowType != Goods::ServiceKind) return;
  const bool add = tabType->currentIndex() == 0;
  const QString value = Goods::DefaultListValue(aTea ? FTea : FSpice, FList->FieldByName(S("F_ID"))->AsString(), add);
  // The order counts: the new value is stored, the server's queue is initialised, and then the
  // shop parameters are loaded again, so that Refresh below reads the new list. Without a current
  // shop nothing is stored and the rows are just loaded again.
  if (!CurrentShopID.isEmpty()) {
    TWorkerQueueParameterRuleClient rule;
    rule.UpdateValueByID(aTea ? S("DefaultTeaType") : S("DefaultConsumeSpiceType"), value, CurrentShopID);
    rule.InitWorkerQueueByShopID(CurrentShopID);
    LoadShopParameter(CurrentShopID);
  }
  Refresh();
}

// The server reads the sub-types again.
void TGoodsType1Form::done(int aResult) {
  // QDialog brings accept, reject and the window's close button through here, so the call is made
  // however the form is left, saved or not. Its result is not used.
  TGoodsType1RuleClient().GetAll(true, false);
  TBaseForm::done(aResult);
}
