/*
 * Builds three set-up dialogs over client data sets: an editor for one goods category and its
 * items, the list that opens it, and a window of report sub-types. Each form owns its data sets,
 * shows them in grids through models, and leaves the changing and sending of rows to the record
 * classes and functions of the set-up unit; the form asks, confirms and shows the text that comes
 * back. The category editor needs its ID set before LoadDataSource, and the list reads everything
 * again once an editor has closed. Destructors detach the models before the data sets go.
 */
#include "admin/goods_custom_type_forms.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/goods_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

// Puts a blank entry first, then each shop's ID as both the text and the data. The loop runs on a
// cloned cursor, so the shared shop list keeps its current row. When that list is absent or
// closed, just the blank entry is there to choose.
void CustomShops(QComboBox* aBox) {
  aBox->addItem(QString(), QString());
  TClientDataSet* shops = CdsDSSM ? CdsDSSM->cdsShop() : nullptr;
  if (!shops || !shops->Active()) return;
  TClientDataSet copy;
  copy.CloneCursor(shops, true);
  for (copy.First(); !copy.Eof(); copy.Next()) {
    const QString id = copy.FieldByName(QStringLiteral("F_ID"))->AsString();
    aBox->addItem(id, id);
  }
}

// The item lookups of a category's rows in a goods list.
void GoodsLookups(TClientDataSet* aItems, TClientDataSet* aGoods) {
  // Item rows hold only the goods ID; name and price are found by matching F_GOODSID with F_ID in
  // aGoods. An item with F_GOODSID "12" shows the F_NAME and F_PRICE of the goods row whose F_ID
  // is "12", so aGoods has to be filled for these columns to show anything.
  aItems->AddLookupField(QStringLiteral("F_GOODSNAME"), ftString, 100, QStringLiteral("F_GOODSID"), aGoods,
                         QStringLiteral("F_ID"), QStringLiteral("F_NAME"));
  aItems->AddLookupField(QStringLiteral("F_PRICE"), ftCurrency, 0, QStringLiteral("F_GOODSID"), aGoods,
                         QStringLiteral("F_ID"), QStringLiteral("F_PRICE"));
}

// The last two columns are the lookup fields of GoodsLookups, which both category forms add in
// their constructors before these columns are set. The list is built on the first call and shared
// by both forms.
const std::vector<std::pair<QString, QString>>& ItemColumns() {
  static const std::vector<std::pair<QString, QString>> columns = {{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                                                                   {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目编号")},
                                                                   {QStringLiteral("F_GOODSNAME"), QStringLiteral(u"项目名称")},
                                                                   {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")}};
  return columns;
}

}  // namespace

// ---- TGoodsCustomTypeEditForm ----

TGoodsCustomTypeEditForm::TGoodsCustomTypeEditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FType(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsCustomType"))),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsCustomTypeDetail"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))), FRecord(FType.get(), FItems.get()),
      FGoodsModel(new TDataSetModel(FGoods.get(), this)), FItemModel(new TDataSetModel(FItems.get(), this)) {
  setWindowTitle(QStringLiteral(u"项目自定义分类编辑"));
  // Neither grid is typed into: items come and go through the three move buttons alone, which
  // keeps the duplicate check of FRecord.Include in the path.
  FGoodsModel->SetReadOnly(true);
  FItemModel->SetReadOnly(true);
  gbEdit = new TEditGroup(FType.get(), [this](const std::function<void()>& aWrite) { Guard(aWrite); }, this, this);
  // Read-only because the number is not the user's to choose: FRecord.Save draws it for a new
  // category.
  gbEdit->BindEdit("edtID", QStringLiteral(u"分类编号"), QStringLiteral("F_ID"))->setReadOnly(true);
  gbEdit->BindEdit("edtName", QStringLiteral(u"分类名称"), QStringLiteral("F_NAME"));
  gbEdit->BindEdit("edtRemark", QStringLiteral(u"备注"), QStringLiteral("F_REMARK"));
  CustomShops(gbEdit->BindCombo("cbbShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID")));
  gridGoods = EditorGrid(this, FGoodsModel, QStringLiteral("gridGoods"));
  gridItems = EditorGrid(this, FItemModel, QStringLiteral("gridItems"));
  auto* moves = new QHBoxLayout;
  QPushButton* include = CommandButton(this, moves, "btnInclude", QStringLiteral(">"));
  QPushButton* exclude = CommandButton(this, moves, "btnExclude", QStringLiteral("<"));
  QPushButton* clear = CommandButton(this, moves, "btnClear", QStringLiteral(u"<<清空"));
  auto* lists = new QHBoxLayout;
  lists->addWidget(gridGoods);
  lists->addLayout(moves);
  lists->addWidget(gridItems);
  auto* buttons = new QHBoxLayout;
  QPushButton* save = CommandButton(this, buttons, "btnSave", QStringLiteral(u"保存"));
  QPushButton* cancel = CommandButton(this, buttons, "btnCancel", QStringLiteral(u"取消"));
  pnlAWoke = SavedHintPanel(this);
  auto* top = new QVBoxLayout(this);
  top->addWidget(gbEdit);
  top->addLayout(lists, 1);
  top->addWidget(pnlAWoke);
  top->addLayout(buttons);
  connect(include, &QPushButton::clicked, this, [this] { Guard([this] { Include(); }); });
  connect(exclude, &QPushButton::clicked, this, [this] { Guard([this] { Exclude(); }); });
  connect(clear, &QPushButton::clicked, this, [this] { Guard([this] { Clear(); }); });
  connect(save, &QPushButton::clicked, this, [this] { Guard([this] { SaveType(); }); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Names and prices come from this form's own FGoods, the same rows the left grid offers. The
  // fields are added while FItems is still closed; LoadDataSource fills it later.
  GoodsLookups(FItems.get(), FGoods.get());
}

// The models are children of the form and are destroyed by the QObject base, after the unique_ptr
// members have freed the data sets. They are detached here so that they hold no dangling pointer
// in between. gbEdit works on FType and is a child as well, so it is deleted by hand while FType
// still exists.
TGoodsCustomTypeEditForm::~TGoodsCustomTypeEditForm() {
  FGoodsModel->SetDataSet(nullptr);
  FItemModel->SetDataSet(nullptr);
  delete gbEdit;
}

// Include, Exclude, Clear, SaveType and the writes of gbEdit come through here, so a failure in
// one of them is handled in one place.
void TGoodsCustomTypeEditForm::Guard(const std::function<void()>& aCommand) { RunShowingFailure(aCommand); }

// Expects ID to be set already. The goods are read before the items, which take their names and
// prices from them, and the edits are filled last, when FRecord.SetID has put the category row in
// place.
void TGoodsCustomTypeEditForm::LoadDataSource() {
  FGoods->Close();
  FGoods->SetData(TGoodsRuleClient().GetVByShop(CurrentShopID, true));
  FGoodsModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                           {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                           {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                           {QStringLiteral("F_GOODSTYPE1NAME"), QStringLiteral(u"小类")},
                           {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")}});
  FRecord.SetID(ID);
  FItemModel->SetColumns(ItemColumns());
  gbEdit->ShowRow();
}

// Takes the goods row that is current in the left grid and does nothing when there is none. The
// text that comes back is empty on success, so a box appears only for a refusal.
void TGoodsCustomTypeEditForm::Include() {
  if (!FGoods->Active() || FGoods->IsEmpty()) return;
  const QString refusal = FRecord.Include(FGoods->FieldByName(QStringLiteral("F_ID"))->AsString());
  if (!refusal.isEmpty()) AppMessageBox(refusal, AppCaption, MB::ICONINFORMATION);
}

// Exclude and Clear change the local rows only; the server hears of it with the next save.
void TGoodsCustomTypeEditForm::Exclude() { FRecord.Exclude(); }
void TGoodsCustomTypeEditForm::Clear() { FRecord.Clear(); }

bool TGoodsCustomTypeEditForm::SaveType() {
  QString text;
  if (!FRecord.Save(text)) {
    // The icon is chosen by comparing the text with the one TGoodsCustomTypeRecord::Save gives for
    // a blank name. Both literals have to stay the same, or a blank name would be shown as an
    // error instead of a notice.
    const bool empty = text == QStringLiteral(u"名称未填写");
    AppMessageBox(text, AppCaption, empty ? MB::ICONINFORMATION : MB::ICONERROR);
    // A refused save may already have written a newly drawn number into F_ID; the edits are filled
    // again so that edtID shows it.
    gbEdit->ShowRow();
    return false;
  }
  ShowPanelHint(pnlAWoke, Qt::red, 1000);
  accept();
  return true;
}

// ---- TGoodsCustomTypeForm ----

TGoodsCustomTypeForm::TGoodsCustomTypeForm(QWidget* aOwner)
    : TBaseForm(aOwner), FTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsCustomType"))),
      FItems(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoodsCustomTypeDetail"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsVGoods"))),
      FModel(new TDataSetModel(FTypes.get(), this)), FItemModel(new TDataSetModel(FItems.get(), this)) {
  setWindowTitle(QStringLiteral(u"项目自定义分类"));
  // Both grids are for looking only; categories and items are changed in the editor or removed by
  // DeleteType. The constructor loads nothing, so LoadDataSource has to be called before there are
  // rows to see.
  FModel->SetReadOnly(true);
  FItemModel->SetReadOnly(true);
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral(u"店号"), this));
  dblcShop = new QComboBox(this);
  dblcShop->setObjectName(QStringLiteral("dblcShop"));
  // The choice is read by LoadDataSource, so another shop takes effect with the next load, for
  // example by "刷新".
  CustomShops(dblcShop);
  row->addWidget(dblcShop);
  QPushButton* add = CommandButton(this, row, "btnAdd", QStringLiteral(u"新增"));
  QPushButton* edit = CommandButton(this, row, "btnEdit", QStringLiteral(u"修改"));
  QPushButton* remove = CommandButton(this, row, "btnDelete", QStringLiteral(u"删除"));
  QPushButton* refresh = CommandButton(this, row, "btnRefresh", QStringLiteral(u"刷新"));
  QPushButton* close = CommandButton(this, row, "btnClose", QStringLiteral(u"关闭"));
  row->addStretch();
  grid = EditorGrid(this, FModel);
  gridItems = EditorGrid(this, FItemModel, QStringLiteral("gridItems"));
  lblCount = new QLabel(this);
  pnlAWoke = SavedHintPanel(this);
  auto* grids = new QHBoxLayout;
  grids->addWidget(grid);
  grids->addWidget(gridItems);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(pnlAWoke);
  top->addLayout(grids, 1);
  top->addWidget(lblCount);
  connect(add, &QPushButton::clicked, this, [this] { Guard([this] { AddType(); }); });
  connect(edit, &QPushButton::clicked, this, [this] { Guard([this] { EditType(); }); });
  connect(remove, &QPushButton::clicked, this, [this] { Guard([this] { DeleteType(); }); });
  connect(refresh, &QPushButton::clicked, this, [this] { Guard([this] { LoadDataSource(); }); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // The items follow the current category. While one is being deleted the rows move too, and a
  // LoadDetail at that moment would replace FItems and lose its logged deletions before they are
  // sent; FDeleting holds it back.
  connect(FModel, &TDataSetModel::currentRowChanged, this, [this] {
    if (!FDeleting) Guard([this] { LoadDetail(); });
  });
  GoodsLookups(FItems.get(), FGoods.get());
}

TGoodsCustomTypeForm::~TGoodsCustomTypeForm() {
  // Comes first so that a row change signalled while the model is detached cannot start LoadDetail
  // on a form that is being destroyed.
  disconnect(FModel, nullptr, this, nullptr);
  FModel->SetDataSet(nullptr);
  FItemModel->SetDataSet(nullptr);
}

void TGoodsCustomTypeForm::Guard(const std::function<void()>& aCommand) { RunShowingFailure(aCommand); }

// Goods are read first because the items look up names and prices in them. The categories are
// those for the shop chosen in dblcShop. LoadDetail is called outright, so the items fit the new
// list even if the model reports no change of row.
void TGoodsCustomTypeForm::LoadDataSource() {
  TGoodsRuleClient client;
  FGoods->Close();
  FGoods->SetData(client.GetVAll(true, true));
  FTypes->Close();
  FTypes->SetData(client.GetAllGoodsCustomTypes(dblcShop->currentData().toString()));
  FModel->SetColumns({{QStringLiteral("F_NAME"), QStringLiteral(u"分类名称")}, {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")}});
  LoadDetail();
}

void TGoodsCustomTypeForm::LoadDetail() {
  // With no category to show the ID is empty, and the request is made all the same, so that the
  // items of the category shown before do not stay in the grid.
  const QString id = FTypes->Active() && !FTypes->IsEmpty() ? FTypes->FieldByName(QStringLiteral("F_ID"))->AsString() : QString();
  FItems->Close();
  FItems->SetData(TGoodsRuleClient().GetGoodsCustomTypeDetailsByTypeID(id));
  FItemModel->SetColumns(ItemColumns());
  // The first number counts the categories, the second the items of the current one: three
  // categories with five items in the current one give "数量:3    数量:5".
  lblCount->setText(QStringLiteral(u"数量:%1    数量:%2").arg(FTypes->Active() ? FTypes->RecordCount() : 0).arg(FItems->RecordCount()));
}

void TGoodsCustomTypeForm::AddType() {
  TGoodsCustomTypeEditForm editor(this);
  // The ID has to be set before LoadDataSource, which passes it to SetID; "-1" makes that append
  // an empty category row.
  editor.ID = NewCustomTypeID;
  editor.LoadDataSource();
  RunOrExec(RunEditor, editor);
  // Runs whether or not the editor saved, since its result is not asked for.
  LoadDataSource();
}

// The editor gets the ID alone and reads its own copy of the category, so nothing changed there
// shows in this list until LoadDataSource reads it again.
void TGoodsCustomTypeForm::EditType() {
  if (!FTypes->Active() || FTypes->IsEmpty()) return;
  TGoodsCustomTypeEditForm editor(this);
  editor.ID = FTypes->FieldByName(QStringLiteral("F_ID"))->AsString();
  editor.LoadDataSource();
  RunOrExec(RunEditor, editor);
  LoadDataSource();
}

void TGoodsCustomTypeForm::DeleteType() {
  if (!FTypes->Active() || FTypes->IsEmpty()) return;
  // DEFBUTTON2 makes Cancel the default button, so a hasty Enter deletes nothing.
  if (AppMessageBox(QStringLiteral(u"确认要删除数据吗？"), QStringLiteral(u"警告"), MB::OKCANCEL | MB::ICONWARNING | MB::DEFBUTTON2) !=
      ID::OK)
    return;
  QString text;
  FDeleting = true;
  bool deleted = false;
  // The flag has to be cleared on an exception too; left set, it would stop the items from
  // following the current category for as long as the window is open.
  try {
    deleted = DeleteCustomType(FTypes.get(), FItems.get(), text);
  } catch (...) {
    FDeleting = false;
    throw;
  }
  FDeleting = false;
  if (deleted) {
    ShowPanelHint(pnlAWoke, Qt::red, 1000);
    // Row changes were ignored during the deletion, so the items of the category that is current
    // now are fetched here.
    LoadDetail();
  } else {
    AppMessageBox(text, AppCaption, MB::ICONERROR);
  }
}

// ---- TReportUseGoodsType1EditForm ----

TReportUseGoodsType1EditForm::TReportUseGoodsType1EditForm(QWidget* aOwner)
    : TBaseForm(aOwner), FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsReportUseGoodsType1"))),
      FRule(FRows.get()), FModel(new TDataSetModel(FRows.get(), this)) {
  setWindowTitle(QStringLiteral(u"报表输出小类编辑"));
  auto* row = new QHBoxLayout;
  QPushButton* refresh = CommandButton(this, row, "btnRefresh", QStringLiteral(u"刷 新"));
  QPushButton* save = CommandButton(this, row, "btnSave", QStringLiteral(u"保 存"));
  QPushButton* close = CommandButton(this, row, "btnClose", QStringLiteral(u"返 回"));
  edtMask = new QLineEdit(this);
  edtMask->setObjectName(QStringLiteral("edtMask"));
  edtMask->setPlaceholderText(QStringLiteral(u"过滤小类"));
  row->addWidget(edtMask);
  QPushButton* used = CommandButton(this, row, "btnUsed", QStringLiteral(u"设为默认(勾选已用小类)"));
  row->addStretch();
  grid = EditorGrid(this, FModel);
  lblCount = new QLabel(this);
  auto* top = new QVBoxLayout(this);
  top->addLayout(row);
  top->addWidget(grid, 1);
  top->addWidget(lblCount);
  FModel->SetCheckBoxFields({QStringLiteral("F_IsReportView")});
  // Used by the refresh button, after TickUsed and once at the end of the constructor. The lambda
  // is copied into the handlers and captures only the form, so the copies outlive the constructor
  // without harm.
  auto load = [this] {
    FRule.Load();
    // The rows store the ID of the sub-type, and this handler shows its name instead. Without the
    // shared list, or without a match in it, the ID itself is shown. The stored value is
    // untouched, so Filter and Save go on working with IDs.
    if (TField* type = FRows->FindField(QStringLiteral("F_GOODSTYPE1")))
      type->OnGetText = [](TField* f, QString& aText, bool) {
        TClientDataSet* types = CdsDSSM ? CdsDSSM->cdsGoodsType1() : nullptr;
        const Variant name = types && types->Active()
                                 ? types->Lookup(QStringLiteral("F_ID"), f->AsVariant(), QStringLiteral("F_NAME"))
                                 : Variant();
        aText = name.isEmptyOrNull() ? f->AsString() : name.toString();
      };
    FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                        {QStringLiteral("F_SHOPID"), QStringLiteral(u"店号")},
                        {QStringLiteral("F_GOODSTYPE1"), QStringLiteral(u"小类名称")},
                        {QStringLiteral("F_IsReportView"), QStringLiteral(u"是否显示")},
                        {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")}});
    Count();
  };
  connect(refresh, &QPushButton::clicked, this, [this, load] { Guard(load); });
  connect(save, &QPushButton::clicked, this, [this] {
    Guard([this] {
      const QString text = FRule.Save();
      // Empty text means there was no change to send, and then no box appears.
      if (!text.isEmpty()) AppMessageBox(text, AppCaption, MB::ICONINFORMATION);
    });
  });
  connect(used, &QPushButton::clicked, this, [this, load] {
    Guard([this, load] {
      // TickUsed saves and reads the rows again itself; load follows to set up the text handler,
      // the columns and the count on the fresh rows.
      AppMessageBox(FRule.TickUsed(), AppCaption, MB::ICONINFORMATION);
      load();
    });
  });
  // Filters at each keystroke, with the count brought up to date after it.
  connect(edtMask, &QLineEdit::textChanged, this, [this](const QString& aText) {
    Guard([this, aText] {
      FRule.Filter(aText);
      Count();
    });
  });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  // Unlike the category list, this window fills itself on construction, through Guard like the
  // button commands.
  Guard(load);
}

TReportUseGoodsType1EditForm::~TReportUseGoodsType1EditForm() { FModel->SetDataSet(nullptr); }

void TReportUseGoodsType1EditForm::Guard(const std::function<void()>& aCommand) { RunShowingFailure(aCommand); }

void TReportUseGoodsType1EditForm::Count() {
  // A closed data set counts as 0.
  lblCount->setText(QStringLiteral(u"总数:%1").arg(FRows->Active() ? FRows->RecordCount() : 0));
}
