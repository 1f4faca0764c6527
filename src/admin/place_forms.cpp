/*
 * Builds the windows that edit shops, floors, room areas and shop groups. The first three
 * configure TGridEditorForm: each constructor passes a dataset and a variant, assigns the editor's
 * callbacks and then calls LoadData, which needs them in place. The shop group window runs its own
 * cycle on two shared datasets, one for groups and one for their member shops. Its commands run
 * through Guard, changes gather in the two change logs, and SaveData sends both together. New rows
 * there carry negative placeholder keys until a save numbers them. RebuildShopList filters the
 * member rows by group, and SaveData lifts that filter to reach them all.
 */
#include "admin/place_forms.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/floor_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/month_rule_client.h"
#include "proxies/members/shop_group_rule_client.h"
#include "proxies/members/shop_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"

namespace {

TEditorVariant ShopVariant() {
  TEditorVariant v;
  // These five fields appear again in the constructor's Defaults, grid columns and combo boxes. A
  // flag added here needs the same entry in those places, or it would lack a starting value, a
  // column or an editor.
  v.FlagFields = {QStringLiteral("F_CANVIP"), QStringLiteral("F_CANREBATE"), QStringLiteral("F_GENERALCARDTYPE"),
                  QStringLiteral("F_GENERALGOODS"), QStringLiteral("F_ALLOWRECHARGED")};
  return v;
}

TEditorVariant FloorVariant() {
  TEditorVariant v;
  v.Key = TEditorKey::AutoID;
  v.KeyField = QStringLiteral("F_AUTOID");
  v.NumberKind = 48;
  v.NothingToSave = TNothingToSave::Silent;
  v.Saved = TSavedNotice::HintPanel;
  v.FocusAddAfterSave = true;
  v.ShopScoped = true;
  return v;
}

TEditorVariant AreaVariant() {
  TEditorVariant v;
  v.NothingToSave = TNothingToSave::Silent;
  v.FailurePrefix = QStringLiteral(u"保存失败  ");
  v.ShopScoped = true;
  v.EnterMovesOn = false;  // a plain window without Enter handling
  return v;
}

}  // namespace

// ---- TShopForm ----

TShopForm::TShopForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsShop")), ShopVariant(), QString(), aOwner),
      FMonths(std::make_unique<TClientDataSet>(QStringLiteral("cdsMonthFinancial"))) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"分店管理"));
  Model()->SetReadOnly(true);
  Editor().Read = [] { return TShopRuleClient().GetAll(true); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TShopRuleClient().Save(aDelta, oErrors, oMessage);
  };
  // A new shop starts with all five flags at 1, the value behind the check mark in the combo boxes
  // below.
  Editor().Defaults = [](TClientDataSet* aShop) {
    for (const char* flag : {"F_CANVIP", "F_CANREBATE", "F_GENERALCARDTYPE", "F_GENERALGOODS", "F_ALLOWRECHARGED"})
      aShop->FieldByName(QString::fromLatin1(flag))->SetAsInteger(1);
  };
  Editor().Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                         {QStringLiteral("F_ADDRESS"), QStringLiteral(u"地址")},
                         {QStringLiteral("F_PHONE"), QStringLiteral(u"电话")},
                         {QStringLiteral("F_CANVIP"), QStringLiteral(u"储值卡可用")},
                         {QStringLiteral("F_CANREBATE"), QStringLiteral(u"折扣卡可用")},
                         {QStringLiteral("F_CARDIDPREFIX"), QStringLiteral(u"卡号前缀")},
                         {QStringLiteral("F_GENERALCARDTYPE"), QStringLiteral(u"卡类型通用")},
                         {QStringLiteral("F_GENERALGOODS"), QStringLiteral(u"消费项目通用")},
                         {QStringLiteral("F_CURMONTH"), QStringLiteral(u"当前月份")},
                         {QStringLiteral("F_TITLE"), QStringLiteral(u"打印抬头")},
                         {QStringLiteral("F_ALLOWRECHARGED"), QStringLiteral(u"会员允许充值")}});
  };
  gbEdit->BindEdit("edtName", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtAddress", QStringLiteral(u"地址"), QStringLiteral("F_ADDRESS"));
  gbEdit->BindEdit("edtPhone", QStringLiteral(u"电话"), QStringLiteral("F_PHONE"));
  gbEdit->BindEdit("edtTitle", QStringLiteral(u"打印抬头"), QStringLiteral("F_TITLE"));
  gbEdit->BindEdit("edtPrefix", QStringLiteral(u"卡号前缀"), QStringLiteral("F_CARDIDPREFIX"));
  const std::pair<const char*, const char16_t*> flags[] = {{"F_CANVIP", u"储值卡在本店可用"},
                                                           {"F_CANREBATE", u"折扣卡在本店可用"},
                                                           {"F_GENERALCARDTYPE", u"卡类型是否通用"},
                                                           {"F_GENERALGOODS", u"消费项目是否通用"},
                                                           {"F_ALLOWRECHARGED", u"本店会员允许充值"}};
  for (const auto& [field, caption] : flags) {
    QComboBox* box = gbEdit->BindCombo(field, QString::fromUtf16(caption), QString::fromLatin1(field));
    // The item's data carries the value, not its text: 1 stands behind the check mark and 0 behind
    // the blank entry.
    box->addItem(CheckMark, QStringLiteral("1"));
    box->addItem(QString(), QStringLiteral("0"));
  }
  // Each shop shows its open accounting month.
  Editor().DataSet()->AddLookupField(QStringLiteral("F_CURMONTH"), ftString, 10, QStringLiteral("F_ID"), FMonths.get(),
                                     QStringLiteral("F_SHOPID"), QStringLiteral("F_NAME"));
  try {
    FMonths->SetData(TMonthRuleClient().GetMonthFinancialAll());
    // The filter leaves only the rows flagged as current, so the lookup by F_SHOPID lands on the
    // open month. If a shop has three months flagged 0, 0 and 1, F_CURMONTH shows the F_NAME of
    // the third; unfiltered, another month could match first. It is in place before LoadData
    // brings in the shops.
    FMonths->SetFilter(QStringLiteral("F_ISCURMONTH = 1"));
    FMonths->SetFiltered(true);
    Editor().LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  // Room for several shops under the ten edit rows, within 1024x768.
  resize(1000, 700);
}

// Defined here because destroying FMonths needs the complete TClientDataSet type, which the header
// only forward-declares.
TShopForm::~TShopForm() = default;

// ---- TFloorForm ----

TFloorForm::TFloorForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsFloor")), FloorVariant(), QString(), aOwner) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"楼层管理"));
  cbbQueryShop = new QComboBox(this);
  cbbQueryShop->setObjectName(QStringLiteral("cbbQueryShop"));
  ShopIdItems(cbbQueryShop, false);
  AddFilterRow(QStringLiteral(u"查询店号"), cbbQueryShop);
  gbEdit->BindEdit("edtName", QStringLiteral(u"楼层"), QStringLiteral("F_NAME"));
  QComboBox* shop = gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  ShopIdItems(shop, false);
  QComboBox* voice = gbEdit->BindCombo("chkIndependentVoice", QStringLiteral(u"开启楼层独立语音"),
                                       QStringLiteral("F_IndependentVoice"));
  voice->addItem(CheckMark, QStringLiteral("1"));
  voice->addItem(QString(), QStringLiteral("0"));
  // The user may change either shop box only when HasPopedom(23) holds and CurrentShopID is not
  // empty; failing one of them, both are locked.
  const bool shops = HasPopedom(23) && !CurrentShopID.isEmpty();
  cbbQueryShop->setEnabled(shops);
  gbEdit->SetAllowed(shop, shops);
  // findData gives -1 for a shop that is not listed, and max turns that into the first entry. With
  // shops 01, 02 and 03 and current shop 02, the index becomes 1. This has to come before
  // LoadData, because Read takes its shop from this box.
  if (!CurrentShopID.isEmpty()) cbbQueryShop->setCurrentIndex(std::max(0, cbbQueryShop->findData(CurrentShopID)));
  // The box is read at each call, not once at construction, so a reload follows the shop selected
  // at that moment.
  Editor().Read = [this] { return TFloorRuleClient().GetByShopID(cbbQueryShop->currentData().toString()); };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TFloorRuleClient().Save(aDelta, oErrors, oMessage);
  };
  Editor().Defaults = [](TClientDataSet* aFloor) {
    aFloor->FieldByName(QStringLiteral("F_IndependentVoice"))->SetAsInteger(0);
  };
  // The floor's own voice shows as a check box in the grid.
  Model()->SetCheckBoxFields({QStringLiteral("F_IndependentVoice")});
  Editor().Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_NAME"), QStringLiteral(u"楼层")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                         {QStringLiteral("F_IndependentVoice"), QStringLiteral(u"开启楼层独立语音")}});
  };
  try {
    Editor().LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  resize(1000, 600);
}

// ---- TRoomAreaForm ----

TRoomAreaForm::TRoomAreaForm(QWidget* aOwner)
    : TGridEditorForm(new TClientDataSet(QStringLiteral("cdsRoomArea")), AreaVariant(), QString(), aOwner) {
  OwnDataSet();
  setWindowTitle(QStringLiteral(u"房间区域"));
  bbtnAdd->setText(QStringLiteral(u"新增"));
  bbtnDelete->setText(QStringLiteral(u"删除"));
  bbtnSave->setText(QStringLiteral(u"保存"));
  bbtnRefresh->setText(QStringLiteral(u"刷新"));
  bbtnCancel->setText(QStringLiteral(u"编辑"));  // the area window edits the row in place of cancelling
  bbtnClose->setText(QStringLiteral(u"关闭"));
  // Drops the connections made to this button so far, so a click no longer reaches handlers
  // attached before this point. It must precede the connect below, which it would otherwise remove
  // as well.
  bbtnCancel->disconnect();
  connect(bbtnCancel, &QPushButton::clicked, this, [this] {
    TClientDataSet* ds = Editor().DataSet();
    // Editing starts only from browse state on an existing row. A row already being edited or
    // inserted is left as it is, and on a closed or empty dataset the click does nothing.
    if (ds->Active() && !ds->IsEmpty() && ds->State() == dsBrowse) ds->Edit();
  });
  Model()->SetReadOnly(true);
  clcbShop = new QComboBox(this);
  clcbShop->setObjectName(QStringLiteral("clcbShop"));
  ShopIdItems(clcbShop, false);
  AddFilterRow(QStringLiteral(u"店号"), clcbShop);
  gbEdit->BindEdit("edtName", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  ShopIdItems(gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID")), false);
  Editor().Read = [this] {
    // Trimming makes a value of spaces count as blank, and a blank selection falls back to
    // CurrentShopID.
    const QString shop = clcbShop->currentData().toString().trimmed();
    return TRoomRuleClient().GetRoomArea(shop.isEmpty() ? CurrentShopID : shop);
  };
  Editor().Send = [](const Variant& aDelta, int& oErrors, QString& oMessage) {
    TRoomRuleClient().SaveRoomArea(aDelta, oErrors, oMessage);
  };
  Editor().Loaded = [this](TClientDataSet*) {
    Model()->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                         {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                         {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  };
  try {
    Editor().LoadData();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  // With a blank selection, Read has used CurrentShopID, so the box is now moved to that shop. If
  // the shop is not listed, findData returns -1 and the first entry is taken.
  if (clcbShop->currentData().toString().isEmpty())
    clcbShop->setCurrentIndex(std::max(0, clcbShop->findData(CurrentShopID)));
}

// ---- TShopGroupForm ----

TShopGroupForm::TShopGroupForm(QWidget* aOwner)
    : TBaseForm(aOwner), FGroups(CdsDSSM->cdsShopGroup()), FMembers(CdsDSSM->cdsShopGroupDetail()),
      FModel(new TDataSetModel(CdsDSSM->cdsShopGroup(), this)) {
  setWindowTitle(QStringLiteral(u"店组管理"));
  FModel->SetReadOnly(true);
  auto* buttons = new QHBoxLayout;
  auto button = [this, buttons](const char* aName, const char16_t* aCaption) {
    auto* b = new QPushButton(QString::fromUtf16(aCaption), this);
    b->setObjectName(QString::fromLatin1(aName));
    buttons->addWidget(b);
    return b;
  };
  QPushButton* add = button("bbtnAdd", u"新增(&A)");
  QPushButton* remove = button("bbtnDelete", u"删除(&D)");
  QPushButton* save = button("bbtnSave", u"保存(&S)");
  QPushButton* refresh = button("bbtnRefresh", u"刷新(&F)");
  QPushButton* cancel = button("bbtnCancel", u"取消(&C)");
  QPushButton* close = button("bbtnClose", u"返回(&R)");
  buttons->addStretch();
  // Guard dereferences gbEdit, so no command may run before this assignment. The first one is the
  // load at the end of the constructor.
  gbEdit = new TEditGroup(FGroups, [this](const std::function<void()>& aWrite) { Guard(aWrite); }, nullptr, this);
  edtName = gbEdit->BindEdit("edtName", QStringLiteral(u"店组名称"), QStringLiteral("F_NAME"));
  QComboBox* kind = gbEdit->BindCombo("cbbUniversallyType", QStringLiteral(u"卡通用类型"), QStringLiteral("F_UNIVERSALLYTYPE"));
  kind->addItem(QStringLiteral(u"所有店通用"), QStringLiteral("0"));
  kind->addItem(QStringLiteral(u"店组内通用"), QStringLiteral("1"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  grid = EditorGrid(this, FModel);
  lstShops = new QListWidget(this);
  lstShops->setObjectName(QStringLiteral("lstShops"));
  lstShops->setViewMode(QListView::IconMode);
  lstShops->setFlow(QListView::LeftToRight);
  lstShops->setGridSize(QSize(150, 24));
  auto* body = new QHBoxLayout;
  body->addWidget(grid, 1);
  body->addWidget(lstShops, 2);
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addWidget(gbEdit);
  top->addLayout(body, 1);
  connect(add, &QPushButton::clicked, this, [this] { Guard([this] { AddGroup(); }); });
  connect(remove, &QPushButton::clicked, this, [this] { Guard([this] { DeleteGroup(); }); });
  connect(save, &QPushButton::clicked, this, [this, save] {
    // The button stays disabled while the save runs, so a second click cannot start another one in
    // the meantime.
    save->setEnabled(false);
    Guard([this] { SaveData(); });
    save->setEnabled(true);
  });
  connect(refresh, &QPushButton::clicked, this, [this] { Guard([this] { LoadData(); }); });
  connect(cancel, &QPushButton::clicked, this, [this] { Guard([this] { CancelChanges(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(grid, &QTableView::clicked, this, [this] { Guard([this] { RebuildShopList(); }); });
  connect(lstShops, &QListWidget::itemChanged, this, [this](QListWidgetItem* aItem) {
    // Filling the list sets check states, which emits itemChanged too. FRebuilding keeps those
    // signals from being taken for the user's ticks and written to FMembers as new rows.
    if (!FRebuilding) Guard([this, aItem] { ShopChecked(lstShops->row(aItem), aItem->checkState() == Qt::Checked); });
  });
  Guard([this] {
    // The shops load first because LoadData ends in RebuildShopList, which walks cdsShop and adds
    // no items while it is closed.
    CdsDSSM->cdsShop()->Close();
    CdsDSSM->cdsShop()->SetData(TShopRuleClient().GetAll(true));
    LoadData();
  });
}

TShopGroupForm::~TShopGroupForm() {
  // The two datasets are shared through CdsDSSM and are not the form's own, while Qt deletes the
  // form's children only later, in the base destructor. The model is therefore detached and the
  // edit group deleted here, before that stage.
  FModel->SetDataSet(nullptr);
  delete gbEdit;
}

// After the command, the edit boxes are filled again from the current row, since a command may
// have moved the cursor or replaced the data.
void TShopGroupForm::Guard(const std::function<void()>& aCommand) {
  RunShowingFailure(aCommand);
  gbEdit->ShowRow();
}

// Replaces the rows of both shared datasets with those of the server, so unsaved changes are
// discarded without a question. Filters left from earlier use are lifted, and the first group
// becomes current before its shop list is built.
void TShopGroupForm::LoadData() {
  TShopGroupRuleClient client;
  FGroups->Close();
  FGroups->SetData(client.GetAll(true));
  FMembers->Close();
  FMembers->SetData(client.GetAllDetail(true));
  FGroups->SetFiltered(false);
  FMembers->SetFiltered(false);
  FModel->SetColumns({{QStringLiteral("F_NAME"), QStringLiteral(u"店组名称")},
                      {QStringLiteral("F_UNIVERSALLYTYPE"), QStringLiteral(u"卡通用类型")}});
  FGroups->First();
  RebuildShopList();
}

// Two filtered passes over FMembers collect the shops of other groups and of this one, and cdsShop
// is then walked against both. Take shops 01, 02 and 03, with group 5 holding 01 and group 6
// holding 02: group 5 sees 01 ticked and 03 unticked, and 02 is left out. Without a current group
// the list is disabled and nothing is ticked.
void TShopGroupForm::RebuildShopList() {
  FRebuilding = true;
  lstShops->clear();
  const bool group = FGroups->Active() && !FGroups->IsEmpty();
  const QString number = group ? FGroups->FieldByName(QStringLiteral("F_AUTOID"))->AsString() : QString();
  lstShops->setEnabled(!number.isEmpty());
  FMembers->CheckBrowseMode();
  auto shopsWhere = [this](const QString& aFilter) {
    QStringList ids;
    FMembers->SetFilter(aFilter);
    FMembers->SetFiltered(true);
    for (FMembers->First(); !FMembers->Eof(); FMembers->Next())
      ids << FMembers->FieldByName(QStringLiteral("F_SHOPID"))->AsString();
    return ids;
  };
  const QStringList others =
      number.isEmpty() ? QStringList() : shopsWhere(QStringLiteral("F_SHOPGROUPAUTOID <> ") + QuotedFilterText(number));
  // This pass runs second on purpose: the filter it leaves on FMembers is that of the current
  // group, and ShopChecked then appends and searches under it.
  const QStringList own =
      number.isEmpty() ? QStringList() : shopsWhere(QStringLiteral("F_SHOPGROUPAUTOID = ") + QuotedFilterText(number));
  TClientDataSet* shops = CdsDSSM->cdsShop();
  if (shops->Active())
    for (shops->First(); !shops->Eof(); shops->Next()) {
      const QString id = shops->FieldByName(QStringLiteral("F_ID"))->AsString();
      if (others.contains(id)) continue;
      auto* item = new QListWidgetItem(id, lstShops);
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(own.contains(id) ? Qt::Checked : Qt::Unchecked);
    }
  FRebuilding = false;
}

// A tick becomes a new member row and an untick a deletion, both held in the change log of
// FMembers until SaveData. The list must not be rebuilt from here: the call comes from inside the
// item's change signal, and clear() would delete that item. An untick that finds no member row
// changes nothing.
void TShopGroupForm::ShopChecked(int aRow, bool aChecked) {
  if (aRow < 0 || FGroups->IsEmpty()) return;
  const QString shop = lstShops->item(aRow)->text();
  FGroups->CheckBrowseMode();
  const int group = FGroups->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger();
  if (aChecked) {
    FMembers->Append();
    // The keys count up as -10000, -9999 and so on. SaveData recognises unnumbered rows by a key
    // below zero, so these must stay negative until it replaces them.
    FMembers->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FNewDetailAutoID++);
    FMembers->FieldByName(QStringLiteral("F_SHOPGROUPAUTOID"))->SetAsInteger(group);
    FMembers->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(shop);
    FMembers->Post();
  } else if (FMembers->Locate(QStringLiteral("F_SHOPID"), Variant(shop))) {
    FMembers->Delete();
  }
}

void TShopGroupForm::AddGroup() {
  FGroups->CheckBrowseMode();
  // FNewAutoID does not advance between additions, so two unsaved groups would share one key and
  // their members could not be told apart. Refusing while anything is unsaved prevents that.
  // CheckBrowseMode comes first so that an edit still open in the group row is counted too.
  if (FGroups->ChangeCount() > 0 || FMembers->ChangeCount() > 0) {
    AppMessageBox(QStringLiteral(u"请您先保存或取消本次操作，再新增数据！"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  FGroups->Append();
  FGroups->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(FNewAutoID);
  FGroups->FieldByName(QStringLiteral("F_UNIVERSALLYTYPE"))->SetAsInteger(0);
  FGroups->Post();
  // The new row is already posted, so the list is built for its placeholder key. Existing member
  // rows all count as another group's, which leaves the shops that are in no group, unticked.
  RebuildShopList();
  edtName->setFocus();
}

void TShopGroupForm::DeleteGroup() {
  if (!FGroups->Active() || FGroups->IsEmpty()) return;
  // Ticks not yet saved are dropped before the group goes, so they are not sent along with its
  // deletion. Member rows from the server are not deleted here.
  FMembers->CancelUpdates();
  FGroups->Delete();
  RebuildShopList();
}

// Cancel gives up a row still being edited, and CancelUpdates then undoes the changes already
// posted. Nothing is fetched from the server.
void TShopGroupForm::CancelChanges() {
  FGroups->Cancel();
  FGroups->CancelUpdates();
  FMembers->Cancel();
  FMembers->CancelUpdates();
  RebuildShopList();
}

// Numbers the new rows, sends the changes and reloads after success. False means either that there
// was nothing to send, which passes without a message, or that the server reported errors.
bool TShopGroupForm::SaveData() {
  if (FGroups->Active() && !FGroups->IsEmpty()) {
    // A new group draws its number once; a refused save sends it again.
    if (FGroups->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger() == FNewAutoID) {
      const int number = TAutoIDRuleClient().GetNewAutoID(45, 1);
      if (FGroups->State() == dsBrowse) FGroups->Edit();
      FGroups->FieldByName(QStringLiteral("F_AUTOID"))->SetAsInteger(number);
      FGroups->Post();
      FMembers->CheckBrowseMode();
      // The filter has to go before the loop: under F_SHOPGROUPAUTOID = -10000 a row would drop
      // out of view as soon as its key changed, which would upset the walk. If the number drawn is
      // 812, each member row at -10000 is rewritten to 812 and stays with its group.
      FMembers->SetFiltered(false);
      for (FMembers->First(); !FMembers->Eof(); FMembers->Next())
        if (FMembers->FieldByName(QStringLiteral("F_SHOPGROUPAUTOID"))->AsInteger() == FNewAutoID) {
          FMembers->Edit();
          FMembers->FieldByName(QStringLiteral("F_SHOPGROUPAUTOID"))->SetAsInteger(number);
          FMembers->Post();
        }
    }
    FGroups->CheckBrowseMode();
  }
  FMembers->CheckBrowseMode();
  FMembers->SetFiltered(false);
  // Numbers drawn by a refused save are sent again.
  bool fresh = false;
  // The scan stops at the first inserted row whose key is still negative, since one is enough to
  // call for numbers.
  for (FMembers->First(); !FMembers->Eof() && !fresh; FMembers->Next())
    fresh = FMembers->UpdateStatus() == usInserted && FMembers->FieldByName(QStringLiteral("F_AUTOID"))->AsInteger() < 0;
  if (fresh) AssignAutoIDs(FMembers, 47, 1);
  const bool groups = FGroups->ChangeCount() > 0;
  const bool members = FMembers->ChangeCount() > 0;
  if (!groups && !members) return false;
  int errors = 0;
  QString message;
  // Both change sets travel in one call, and a dataset without changes is passed as Null instead
  // of a delta.
  TShopGroupRuleClient().Save(groups ? FGroups->Delta() : Variant::Null(), members ? FMembers->Delta() : Variant::Null(),
                              errors, message);
  if (errors != 0) {
    AppMessageBox(QStringLiteral(u"保存信息时有错误产生，请检查！") + message, AppCaption, MB::ICONERROR);
    // The change logs are kept, so the user can correct the data and save again. The rebuild puts
    // back the group filter that was lifted above.
    RebuildShopList();
    return false;
  }
  AppMessageBox(QStringLiteral(u"恭喜保存信息成功！"), AppCaption, MB::ICONINFORMATION);
  FGroups->MergeChangeLog();
  FMembers->MergeChangeLog();
  // The saved rows carry drawn numbers by now, so both placeholders can start again at -10000.
  FNewAutoID = FNewDetailAutoID = -10000;
  LoadData();
  return true;
}

// Fetches DefaultShopList again whenever the window closes, saved or not, since the groups may
// have changed. The call fills a local copy, so the shared value stays as it was if the call
// throws.
void TShopGroupForm::done(int aResult) {
  try {
    QString list = DefaultShopList;
    TShopGroupRuleClient().GetShopList(UserShopID, list);
    DefaultShopList = list;
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
  TBaseForm::done(aResult);
}
