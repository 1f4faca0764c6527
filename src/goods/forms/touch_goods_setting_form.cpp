/*
 * Lets the user arrange goods into categories per type and shows the result of each step.
 * TTouchGoodsLayout owns the data: a button handler changes it, then ShowCategories or ShowMembers
 * redraws from it. The type tab decides which categories are listed, and the current category
 * decides which members pass the filter, so a redraw runs from tab to category to members. Changes
 * stay in the layout until Save. The second form is a picker that returns id and name pairs, which
 * AddGoods puts into the current category.
 */
#include "goods/forms/touch_goods_setting_form.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "goods/forms/goods_form_routines.h"
#include "goods/goods_editor.h"
#include "goods/touch_goods_layout.h"
#include "platform/client_data_set.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/glance_desk_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

namespace {
using S = QString;
}  // namespace

TTouchGoodsSettingForm::TTouchGoodsSettingForm(QWidget* aOwner)
    : TBaseForm(aOwner), FLayout(std::make_unique<TTouchGoodsLayout>()) {
  setObjectName(S("TouchGoodsSettingForm"));
  setWindowTitle(QStringLiteral(u"大屏沐铃匣项目设置"));
  resize(900, 560);
  tabType = new QTabBar(this);
  // The tabs are added before currentChanged is connected further down. Adding the first tab
  // already changes the current index, and ShowCategories would then run on widgets that do not
  // exist yet.
  for (const QString& t : GoodsK5TypeNames) tabType->addTab(t);
  lstCategory = new QListWidget(this);
  grdGoods = new QTableView(this);
  FModel = new TDataSetModel(FLayout->Members(), grdGoods);
  // Members are changed through FLayout by the buttons, so the grid offers no editing of its own.
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_GOODSID"), QStringLiteral(u"项目编码")}, {S("F_GOODSNAME"), QStringLiteral(u"项目名")}, {S("F_INDEX"), QStringLiteral(u"序号")},
                      {S("F_REMARK"), QStringLiteral(u"备注")}, {S("F_SHOPID"), QStringLiteral(u"店号")}});
  grdGoods->setModel(FModel);
  grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  new TDataSetSelectionSync(grdGoods, FModel);
  pnlHint = new QFrame(this);
  auto* hint = new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlHint);
  hint->setStyleSheet(S("color: red"));
  pnlHint->hide();
  auto* buttons = new QHBoxLayout;
  bbtnAddCategory = AddGoodsButton(buttons, QStringLiteral(u"添加分类"), this);
  bbtnDeleteCategory = AddGoodsButton(buttons, QStringLiteral(u"删除分类"), this);
  bbtnAddGoods = AddGoodsButton(buttons, QStringLiteral(u"添加项目"), this);
  bbtnDeleteGoods = AddGoodsButton(buttons, QStringLiteral(u"删除项目"), this);
  bbtnUp = AddGoodsButton(buttons, QStringLiteral(u"上移"), this);
  bbtnDown = AddGoodsButton(buttons, QStringLiteral(u"下移"), this);
  buttons->addStretch();
  buttons->addWidget(pnlHint);
  bbtnSave = AddGoodsButton(buttons, QStringLiteral(u"保存"), this);
  bbtnRefresh = AddGoodsButton(buttons, QStringLiteral(u"刷新(&R)"), this);
  bbtnUpload = AddGoodsButton(buttons, QStringLiteral(u"上传"), this);
  bbtnDownload = AddGoodsButton(buttons, QStringLiteral(u"下载"), this);
  bbtnClose = AddGoodsButton(buttons, QStringLiteral(u"关闭(&C)"), this);
  auto* body = new QHBoxLayout;
  body->addWidget(lstCategory, 1);
  body->addWidget(grdGoods, 3);
  auto* all = new QVBoxLayout(this);
  all->addWidget(tabType);
  all->addLayout(body, 1);
  all->addLayout(buttons);

  connect(tabType, &QTabBar::currentChanged, this, [this] { ShowCategories(); });
  connect(lstCategory, &QListWidget::currentRowChanged, this, [this] { ShowMembers(); });
  connect(bbtnAddCategory, &QPushButton::clicked, this, [this] { AddCategory(); });
  // Deleting a category takes its goods with it, so the question has No as the default button:
  // pressing Enter at once deletes nothing.
  connect(bbtnDeleteCategory, &QPushButton::clicked, this, [this] {
    const QString id = CurrentCategory();
    if (id.isEmpty()) return;
    if (AppMessageBox(QStringLiteral(u"删除分类[") + lstCategory->currentItem()->text() + QStringLiteral(u"]将会删除该分类下所有项目定义，是否继续删除?"),
                      AppCaption, MB::YESNO | MB::ICONWARNING | MB::DEFBUTTON2) != ID::YES)
      return;
    FLayout->DeleteCategory(id);
    ShowCategories();
  });
  connect(bbtnAddGoods, &QPushButton::clicked, this, [this] {
    // This test also protects currentItem() below, which is null when the list has no current row.
    if (CurrentCategory().isEmpty()) return AppInfo(QStringLiteral(u"请先添加分类！"));
    TTouchGoodsEditForm wizard(tabType->tabText(tabType->currentIndex()), lstCategory->currentItem()->text(),
                               FLayout->PlacedGoods(), this);
    if (wizard.exec() == QDialog::Accepted) AddGoods(wizard.SelectedGoods());
  });
  connect(bbtnDeleteGoods, &QPushButton::clicked, this, [this] {
    TClientDataSet* m = FLayout->Members();
    if (m->IsEmpty()) return AppInfo(QStringLiteral(u"当前分类无项目!"));
    FLayout->RemoveMember(m->FieldByName(S("F_ID"))->AsString());
    ShowMembers();
  });
  // The two buttons share one handler and differ in the direction flag. The flag is copied by an
  // init capture, since a structured binding cannot be captured by name before C++20.
  for (auto [b, up] : {std::pair{bbtnUp, true}, std::pair{bbtnDown, false}})
    connect(b, &QPushButton::clicked, this, [this, up = up] {
      TClientDataSet* m = FLayout->Members();
      if (m->IsEmpty()) return;
      // The id is read before the move because ShowMembers puts the cursor back on the first row.
      // Locating it afterwards keeps the moved item current, so repeated clicks carry the same
      // item further.
      const QString id = m->FieldByName(S("F_ID"))->AsString();
      FLayout->MoveMember(id, up);
      ShowMembers();
      m->Locate(S("F_ID"), Variant(id));
    });
  connect(bbtnSave, &QPushButton::clicked, this, [this] { Save(); });
  connect(bbtnRefresh, &QPushButton::clicked, this, [this] {
    // The category is remembered by id, not by row, since a reload can change the order.
    // ShowCategories selects row 0, and that selection remains if the id is no longer listed.
    const QString keep = CurrentCategory();
    FLayout->Load();
    ShowCategories();
    for (int i = 0; i < lstCategory->count(); ++i)
      if (lstCategory->item(i)->data(Qt::UserRole).toString() == keep) lstCategory->setCurrentRow(i);
  });
  // The server's remote copy; a download shows after 刷新.
  for (const auto& p : {std::pair{bbtnUpload, true}, std::pair{bbtnDownload, false}})
    connect(p.first, &QPushButton::clicked, this, [upload = p.second] {
      // The handler works for the shop that is current at the moment of the click and does not
      // touch FLayout. On failure the text filled in by the call is shown.
      QString message;
      TGlanceDeskRuleClient rule;
      const bool done = upload ? rule.UploadGoodsDataToRemote(CurrentShopID, message)
                               : rule.DownloadGoodsDataToLocal(CurrentShopID, message);
      AppInfo(done ? (upload ? QStringLiteral(u"上传成功") : QStringLiteral(u"下载成功")) : message);
    });
  connect(bbtnClose, &QPushButton::clicked, this, &QDialog::reject);
  // Loaded last, when the widgets, the model and the connections that the redraw relies on are in
  // place.
  FLayout->Load();
  ShowCategories();
}

// FLayout is destroyed before the child widgets, so the model has to let go of the Members() set
// first.
TTouchGoodsSettingForm::~TTouchGoodsSettingForm() { FModel->SetDataSet(nullptr); }

// The position of a tab is the type id as text: the first tab gives "0", the second "1".
// Reordering the tabs would therefore assign categories to other types.
QString TTouchGoodsSettingForm::GoodsType() const { return QString::number(tabType->currentIndex()); }

// Returns the id stored in the item's user data, or an empty string when no row is current;
// callers use the empty string as the test for "no category".
QString TTouchGoodsSettingForm::CurrentCategory() const {
  const QListWidgetItem* item = lstCategory->currentItem();
  return item ? item->data(Qt::UserRole).toString() : QString();
}

void TTouchGoodsSettingForm::ShowCategories() {
  lstCategory->clear();
  TClientDataSet* c = FLayout->Categories();
  for (const QString& id : FLayout->CategoryIDs(GoodsType())) {
    // CategoryIDs gives ids alone, so the cursor is moved to each row to fetch its name. The id
    // travels with the item because the displayed name is not used as a key.
    c->Locate(S("F_ID"), Variant(id));
    auto* item = new QListWidgetItem(c->FieldByName(S("F_CATEGORYNAME"))->AsString(), lstCategory);
    item->setData(Qt::UserRole, id);
  }
  if (lstCategory->count() > 0) lstCategory->setCurrentRow(0);
  // Selecting row 0 redraws the members through the signal, but an empty list selects nothing. The
  // direct call covers that case and clears the grid of the previous type's goods.
  ShowMembers();
}

void TTouchGoodsSettingForm::ShowMembers() {
  TClientDataSet* m = FLayout->Members();
  if (!m->Active()) return;
  // Sorting by category and then index makes the rows that pass the filter appear in their display
  // order.
  m->SetIndexFieldNames(S("F_CATEGORYID;F_INDEX"));
  // Without a current category the filter compares with "-" instead of an empty id, so the
  // expression stays complete and the grid is meant to show no goods.
  m->SetFilter(S("F_CATEGORYID = ") + QuoteCommaList(CurrentCategory().isEmpty() ? S("-") : CurrentCategory()));
  m->SetFiltered(true);
  m->First();
}

void TTouchGoodsSettingForm::AddCategory() {
  QString name;
  if (!TMessageBoxHost::Current().InputQuery(this, AppCaption, QStringLiteral(u"请输入分类名称:"), &name)) return;
  // Trimmed before the test, so a name made of blanks is dropped like an empty one.
  name = name.trimmed();
  if (name.isEmpty()) return;
  // The list is rebuilt first, which selects row 0; then the last row is selected, where a newly
  // added category is expected.
  if (FLayout->AddCategory(GoodsType(), name)) ShowCategories(), lstCategory->setCurrentRow(lstCategory->count() - 1);
}

void TTouchGoodsSettingForm::AddGoods(const std::vector<std::pair<QString, QString>>& aGoods) {
  FLayout->AddGoods(CurrentCategory(), aGoods);
  ShowMembers();
}

void TTouchGoodsSettingForm::Save() {
  QString message;
  // The row is noted before ShowCategories resets the selection to 0. It is put back only if the
  // list is still long enough, for example row 3 needs at least four categories.
  const int row = lstCategory->currentRow();
  if (!FLayout->Save(message)) return AppInfo(QStringLiteral(u"保存失败:") + message);
  ShowPanelHint(pnlHint, Qt::red, HintMilliseconds);
  ShowCategories();
  if (row >= 0 && row < lstCategory->count()) lstCategory->setCurrentRow(row);
}

TTouchGoodsEditForm::TTouchGoodsEditForm(const QString& aType, const QString& aCategory, const QStringList& aPlaced,
                                         QWidget* aOwner)
    : TBaseForm(aOwner), FGoods(std::make_unique<TClientDataSet>()) {
  setObjectName(S("TouchGoodsEditForm"));
  setWindowTitle(QStringLiteral(u"添加项目") + QStringLiteral(u"(项目类型: ") + aType + QStringLiteral(u" 分类:") + aCategory + u')');
  resize(700, 480);
  FGoods->SetData(TGoodsRuleClient().GetVByIsSale(CurrentShopID, false));
  // Goods already placed are filtered out, so they cannot be picked twice. For ids A and B the
  // expression is "not F_ID in (A,B)" with each id quoted. An empty list sets no filter, since "in
  // ()" would have nothing to compare with.
  if (!aPlaced.isEmpty()) {
    QStringList quoted;
    for (const QString& id : aPlaced) quoted << QuoteCommaList(id);
    FGoods->SetFilter(S("not F_ID in (") + quoted.join(u',') + u')');
    FGoods->SetFiltered(true);
  }
  grdGoods = new QTableView(this);
  FModel = new TDataSetModel(FGoods.get(), grdGoods);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{S("F_ID"), QStringLiteral(u"编号")}, {S("F_NAME"), QStringLiteral(u"名称")}, {S("F_SHOPID"), QStringLiteral(u"店号")},
                      {S("F_GOODSTYPE1NAME"), QStringLiteral(u"小类")}});
  grdGoods->setModel(FModel);
  grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdGoods->setSelectionMode(QAbstractItemView::ExtendedSelection);
  bbtnFinish = new QPushButton(QStringLiteral(u"完成"), this);
  bbtnCancel = new QPushButton(QStringLiteral(u"取消"), this);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(bbtnFinish);
  buttons->addWidget(bbtnCancel);
  auto* all = new QVBoxLayout(this);
  all->addWidget(new QLabel(QStringLiteral(u"选择项目"), this));
  all->addWidget(grdGoods, 1);
  all->addLayout(buttons);
  connect(bbtnFinish, &QPushButton::clicked, this, &QDialog::accept);
  connect(bbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// FGoods goes before the child widgets do, so the model is detached while the set still exists.
TTouchGoodsEditForm::~TTouchGoodsEditForm() { FModel->SetDataSet(nullptr); }

// Reads id and name through the model, by column number, for each selected row. It must be called
// while the form still exists, after exec has returned. Nothing selected gives an empty vector,
// and finishing the dialog that way is allowed.
std::vector<std::pair<QString, QString>> TTouchGoodsEditForm::SelectedGoods() const {
  std::vector<std::pair<QString, QString>> goods;
  const int id = FModel->ColumnOf(S("F_ID")), name = FModel->ColumnOf(S("F_NAME"));
  for (const QModelIndex& row : grdGoods->selectionModel()->selectedRows())
    goods.emplace_back(FModel->index(row.row(), id).data().toString(), FModel->index(row.row(), name).data().toString());
  return goods;
}
