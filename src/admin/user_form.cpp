/*
 * Runs the administration of users and roles and the small dialog used to add, rename and reassign
 * them. Users and roles are rows of one shared dataset, FUsers, told apart by F_USEFULSTATE, while
 * FClone holds an unfiltered copy for looking up names, roles and rights. Rights are strings with
 * one character per position: ShowRights turns them into ticks, and StoreRights turns the ticks
 * back into strings. Most edits stay in the change log of FUsers until SaveData sends them,
 * whereas ChangeRole, Rename and ResetPassword call the server at once. Leaving the window passes
 * through AskSaveBeforeClose.
 */
#include "admin/user_form.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/user_rights.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/key_preview.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/popedom_client.h"
#include "proxies/members/user_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

void Say(const QString& aText, unsigned aIcon = MB::ICONINFORMATION) { AppMessageBox(aText, AppCaption, aIcon); }

// No list, a closed list and an empty list all give an empty text, so CurrentName and
// CurrentHasRole need no tests of their own.
QString Field(TClientDataSet* ds, const char* name) {
  return ds && ds->Active() && !ds->IsEmpty() ? FieldText(ds, name) : QString();
}

// The layout makes the given widgets children of the panel, so hiding the panel hides the whole
// row with its label. Prepare relies on this.
QWidget* Panel(QWidget* owner, const QString& name, std::initializer_list<QWidget*> widgets) {
  auto* p = new QWidget(owner);
  p->setObjectName(name);
  auto* l = new QHBoxLayout(p);
  l->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : widgets) l->addWidget(w);
  return p;
}

}  // namespace

// ---- TUserEdiTForm ----

TUserEdiTForm::TUserEdiTForm(QWidget* aOwner) : QDialog(aOwner) {
  setObjectName(QStringLiteral("UserEditForm"));
  setWindowTitle(QStringLiteral(u"用户编辑"));
  edtUserName = new QLineEdit(this);
  edtPassword = new QLineEdit(this);
  edtPassword->setEchoMode(QLineEdit::Password);
  edtPassword2 = new QLineEdit(this);
  edtPassword2->setEchoMode(QLineEdit::Password);
  cbbRole = new QComboBox(this);
  // An editable combo accepts text that is not in its list, which is why CheckInput and ChangeRole
  // look the typed role up.
  cbbRole->setEditable(true);
  cbbShop = new QComboBox(this);
  lblName = new QLabel(QStringLiteral(u"用 户 名"), this);
  pnlUser = Panel(this, QStringLiteral("pnlUser"), {lblName, edtUserName});
  pnlCommandUser = Panel(this, QStringLiteral("pnlCommandUser"),
                         {new QLabel(QStringLiteral(u"密    码"), this), edtPassword,
                          new QLabel(QStringLiteral(u"检验密码"), this), edtPassword2});
  Paneltop = Panel(this, QStringLiteral("Paneltop"), {new QLabel(QStringLiteral(u"选择角色"), this), cbbRole});
  pnlShop = Panel(this, QStringLiteral("pnlShop"), {new QLabel(QStringLiteral(u"店    号"), this), cbbShop});
  btnOK = new QPushButton(QStringLiteral(u"确定&O"), this);
  btnCancel = new QPushButton(QStringLiteral(u"取消&C"), this);
  auto* top = new QVBoxLayout(this);
  for (QWidget* w : {pnlUser, pnlCommandUser, Paneltop, pnlShop}) top->addWidget(w);
  top->addWidget(Panel(this, QStringLiteral("pnlButtons"), {btnOK, btnCancel}));
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (CheckInput()) accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  InstallEnterMovesOn(this, [this] { focusNextChild(); }, {}, false);
}

// Roles are the rows whose state is UserRole. The empty first item stands for no role and is there
// even when no list is open.
void TUserEdiTForm::LoadRoleData(TClientDataSet* aUsers) {
  cbbRole->clear();
  cbbRole->addItem(QString());
  if (!aUsers || !aUsers->Active()) return;
  TClientDataSet rows;
  rows.CloneCursor(aUsers, true);
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByName(QStringLiteral("F_USEFULSTATE"))->AsInteger() == UserRole)
      cbbRole->addItem(rows.FieldByName(QStringLiteral("F_USERNAME"))->AsString());
}

// The empty first item means no shop: ChangeShop clears the field for it and AddRecord leaves the
// field unset.
void TUserEdiTForm::LoadShops(const QStringList& aShops) {
  cbbShop->clear();
  cbbShop->addItem(QString());
  cbbShop->addItems(aShops);
}

// Shows the rows for one of four uses: adding, renaming, changing a role or changing a shop. The
// flags must be set before this call. Adding a user with ShowRole true and ShowShop false shows
// the name, the passwords and the role; FisUpdateUserRole alone shows just the role row.
void TUserEdiTForm::Prepare() {
  const bool add = !FisEdit && !FisUpdateUserRole && !isEditShop;
  pnlUser->setVisible(add || FisEdit);
  pnlCommandUser->setVisible(add && !FisRole);
  Paneltop->setVisible((add && !FisRole && ShowRole) || FisUpdateUserRole);
  pnlShop->setVisible((add && !FisRole && ShowShop) || isEditShop);
  if (FisRole) lblName->setText(QStringLiteral(u"角 色 名"));
  if (FisUpdateUserRole) setWindowTitle(QStringLiteral(u"用户角色修改"));
  else if (FisEdit) setWindowTitle(FisRole ? QStringLiteral(u"角色名修改") : QStringLiteral(u"用户名修改"));
  else if (add) setWindowTitle(FisRole ? QStringLiteral(u"角色添加") : QStringLiteral(u"用户添加"));
}

// Checks what Prepare showed for the use at hand. A shop change needs no check, and a role change
// is judged by ChangeRole after the dialog has closed.
bool TUserEdiTForm::CheckInput() {
  if (isEditShop || FisUpdateUserRole) return true;
  if (edtUserName->text().trimmed().isEmpty()) {
    Say(FisRole || FisEdit ? QStringLiteral(u"请输入角色名!") : QStringLiteral(u"请输入用户名!"));
    if (!FisRole && !FisEdit) {
      edtUserName->setFocus();
    }
    return false;
  }
  // A rename and a role have no password, so the remaining checks are for a new or copied user
  // only.
  if (FisEdit || FisRole) return true;
  if (edtPassword->text().trimmed() != edtPassword2->text().trimmed()) {
    Say(QStringLiteral(u"您输入的两次密码不一致!"));
    return false;
  }
  // The length is taken after trimming, just as AddRecord and CopyRecord store the password: five
  // letters and a space count as 5 and are refused, six letters pass.
  if (edtPassword->text().trimmed().size() < 6) {
    Say(QStringLiteral(u"您输入的密码长度太短,必须大于或等于6位数!"));
    return false;
  }
  const QString role = cbbRole->currentText().trimmed();
  // isVisibleTo tells whether the row would show along with the dialog, so the answer does not
  // depend on the dialog being on screen. An empty role is allowed and means none.
  if (Paneltop->isVisibleTo(this) && !role.isEmpty() && cbbRole->findText(role) < 0) {
    Say(role + QStringLiteral(u"角色不存在！ 无法复制【") + role + QStringLiteral(u"】的权限"));
    return false;
  }
  return true;
}

// ---- TUserForm ----

TUserForm::TUserForm(QWidget* aOwner)
    : TBaseForm(aOwner), FUsers(CdsDSSM ? CdsDSSM->cdsUser() : nullptr),
      FClone(std::make_unique<TClientDataSet>(QStringLiteral("cdsUserClone"))), FModel(new TDataSetModel(this)) {
  // FUsers is the application's shared list and is null when there is no CdsDSSM; FClone belongs
  // to this form.
  setObjectName(QStringLiteral("UserForm"));
  setWindowTitle(QStringLiteral(u"用户管理"));
  tabUser = new QTabBar(this);
  tabUser->setShape(QTabBar::RoundedWest);
  tabUser->addTab(QStringLiteral(u"用户操作"));
  tabUser->addTab(QStringLiteral(u"角色操作"));
  grid = new QTableView(this);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setModel(FModel);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstSelected = new QListWidget(this);
  lstSelected->setObjectName(QStringLiteral("lstSelected"));
  lstSelected->hide();
  scrlbxMain = new QScrollArea(this);
  scrlbxMain->setObjectName(QStringLiteral("scrlbxMain"));
  // The panel has no layout. BuildPanel places the boxes by pixel and then sizes the panel, from
  // which the scroll area takes its range.
  pnlRights = new QWidget;
  scrlbxMain->setWidget(pnlRights);
  edtFind = new QLineEdit(this);
  edtFind->setPlaceholderText(QStringLiteral(u"关键字速查,红字显示"));
  chkAll = new QCheckBox(QStringLiteral(u"全选权限"), this);
  chkBatch = new QCheckBox(QStringLiteral(u"批量用户权限"), this);
  chkHideStopped = new QCheckBox(QStringLiteral(u"隐藏停用用户"), this);
  // Ticked before its signal is connected, so this starts no load; the LoadData at the end of the
  // constructor already reads it.
  chkHideStopped->setChecked(true);
  cbbState = new QComboBox(this);
  cbbState->addItems({QStringLiteral(u"正常"), QStringLiteral(u"停用")});
  // The commands in two rows, so that they fit the screen.
  auto* buttons = new QVBoxLayout;
  auto* row = new QHBoxLayout;
  buttons->addLayout(row);
  // The row is captured by reference, so once it points to the second layout the same lambda fills
  // that one. The new button is handed back through the reference to the member.
  const auto button = [&](QPushButton*& b, const char16_t* caption) {
    b = new QPushButton(QString::fromUtf16(caption), this);
    row->addWidget(b);
  };
  button(btnAdd, u"新增(&A)");
  button(btnShop, u"修改店号(&M)");
  button(btnCopy, u"复制(&C)");
  button(btnDelete, u"删除(&D)");
  button(btnSave, u"保存(&S)");
  btnSave->setObjectName(QStringLiteral("bbtnSave"));
  row->addStretch();
  row = new QHBoxLayout;
  buttons->addLayout(row);
  button(btnReset, u"重设密码");
  button(btnRename, u"修改用户名(&E)");
  button(btnRole, u"修改用户角色");
  button(btnCopyToGrant, u"复制权限给授权");
  button(btnRefresh, u"刷新(&F)");
  button(btnClose, u"返回(&R)");
  row->addWidget(chkAll);
  row->addStretch();
  pnlAWoke = new QFrame(this);
  pnlAWoke->setObjectName(QStringLiteral("pnlAWoke"));
  (new QHBoxLayout(pnlAWoke))->addWidget(new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlAWoke));
  pnlAWoke->hide();
  auto* left = new QVBoxLayout;
  left->addWidget(grid);
  left->addWidget(lstSelected);
  lblState = new QLabel(QStringLiteral(u"状态"), this);
  left->addWidget(lblState);
  left->addWidget(cbbState);
  left->addWidget(chkBatch);
  left->addWidget(chkHideStopped);
  auto* right = new QVBoxLayout;
  right->addWidget(new QLabel(
      QStringLiteral(u"拥有角色的用户，如果需要修改权限，请直接修改角色权限，或去除角色单独修改自己权限"), this));
  right->addWidget(edtFind);
  right->addWidget(pnlAWoke);
  right->addWidget(scrlbxMain, 1);
  auto* body = new QHBoxLayout;
  body->addWidget(tabUser);
  body->addLayout(left, 1);
  body->addLayout(right, 3);
  auto* top = new QVBoxLayout(this);
  top->addLayout(body, 1);
  top->addLayout(buttons);
  if (CurrentShopID.isEmpty()) btnShop->hide();

  connect(tabUser, &QTabBar::currentChanged, this, [this](int aTab) { SetTab(aTab); });
  // The record picked in the grid, by mouse or keys, is the one shown and
  // changed.
  new TDataSetSelectionSync(grid, FModel);
  // The selection model exists only after setModel, so this connection must come later than that.
  // CurrentName reads the dataset's record and not the grid's row, so the record has to be moved
  // first; Qt calls slots in the order they were connected, and the sync was made before this.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
    FCurViewUser = CurrentName();
    ShowRights();
  });
  connect(grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
    FModel->SetCurrentRow(i.row());
    FCurViewUser = CurrentName();
    ShowRights();
  });
  connect(chkBatch, &QCheckBox::toggled, this, [this](bool on) { SetBatch(on); });
  connect(chkHideStopped, &QCheckBox::toggled, this, [this] { LoadData(); });
  // FSelected keeps the ticked names, not rows, and follows each change of a tick. RightsClicked
  // works from it in batch mode.
  connect(lstSelected, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    if (item->checkState() == Qt::Checked) FSelected.insert(item->text());
    else FSelected.remove(item->text());
  });
  // The item's index is itself the state stored: 0 for the first item, 1 for the second. The
  // activated signal comes only from the operator's own choice, so filling the combo in ShowRights
  // writes nothing.
  connect(cbbState, &QComboBox::activated, this, [this](int aState) {
    if (!FUsers || !FUsers->Active() || FUsers->IsEmpty() || tabUser->currentIndex() != 0) return;
    FUsers->Edit();
    FUsers->FieldByName(QStringLiteral("F_USEFULSTATE"))->SetAsInteger(aState);
    FUsers->Post();
  });
  connect(edtFind, &QLineEdit::textChanged, this, [this](const QString& aText) {
    for (const TRightBoxes& b : FBoxes) {
      // The empty search is tested first, because each text contains the empty string and all
      // boxes would turn red. Boxes without a hit go back to black and normal weight.
      const bool hit = !aText.isEmpty() && b.grant->text().contains(aText);
      QPalette p = b.grant->palette();
      p.setColor(QPalette::WindowText, hit ? Qt::red : Qt::black);
      b.grant->setPalette(p);
      QFont f = b.grant->font();
      f.setBold(hit);
      b.grant->setFont(f);
    }
  });
  connect(chkAll, &QCheckBox::clicked, this, [this](bool on) {
    if (CurrentHasRole()) {
      Say(QStringLiteral(u"您不能修改角色用户,若需修改,请修改对应角色的权限！"));
      return;
    }
    // The boxes are set first and stored once, by the single RightsClicked call after the loop,
    // since StoreRights reads the whole panel and not one box.
    for (TRightBoxes& b : FBoxes) {
      QSignalBlocker block(b.own);
      b.own->setChecked(on);
    }
    if (!FBoxes.empty()) RightsClicked(FBoxes.front().own);
  });
  connect(btnCopyToGrant, &QPushButton::clicked, this, [this] {
    for (TRightBoxes& b : FBoxes) {
      QSignalBlocker block(b.grant);
      b.grant->setChecked(b.own->isChecked());
    }
    if (!FBoxes.empty()) RightsClicked(FBoxes.front().grant);
  });
  connect(btnAdd, &QPushButton::clicked, this, &TUserForm::AddRecord);
  connect(btnCopy, &QPushButton::clicked, this, &TUserForm::CopyRecord);
  connect(btnDelete, &QPushButton::clicked, this, &TUserForm::DeleteRecord);
  connect(btnSave, &QPushButton::clicked, this, &TUserForm::SaveData);
  connect(btnRename, &QPushButton::clicked, this, &TUserForm::Rename);
  connect(btnRole, &QPushButton::clicked, this, &TUserForm::ChangeRole);
  connect(btnShop, &QPushButton::clicked, this, &TUserForm::ChangeShop);
  connect(btnReset, &QPushButton::clicked, this, &TUserForm::ResetPassword);
  connect(btnRefresh, &QPushButton::clicked, this, [this] { LoadData(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });

  // The methods open the dialog only through this hook, so it can be replaced. It must return true
  // only when the input was accepted, for then the callers read the dialog's fields.
  EditDialog = [](TUserEdiTForm& aDialog) { return aDialog.exec() == QDialog::Accepted; };
  // BuildPanel comes first, as it creates the boxes and counts the rights; LoadData ends in
  // ShowRights, which ticks those boxes.
  BuildPanel();
  LoadData();
  ShowRights();
}

// The filter sits on the shared list, which is not this form's to delete. Left on, it would go on
// hiding rows from whoever uses the list next.
TUserForm::~TUserForm() {
  if (FUsers) {
    FUsers->SetFiltered(false);
    FUsers->SetFilter(QString());
  }
}

// Loads the rights table and lays it out in columns. A row whose name contains three hyphens is a
// title and starts a new column with two boxes for the whole group; the rows after it go below
// that title until the next one.
void TUserForm::BuildPanel() {
  TClientDataSet* rights = CdsDSSM ? CdsDSSM->cdsPopedom() : nullptr;
  if (!rights) return;
  rights->Close();
  rights->SetData(TPopedomClient().GetAll(true));
  // Counts each row of the table, titles and hidden ones included. PlainFromBoxes starts its
  // rights string from this number.
  FRightsCount = rights->RecordCount();
  // The boxes are made only once; a later call just refreshes the table and the count.
  if (!FBoxes.empty()) return;
  // Here g counts the titles met so far, k is the line within the current column, and i numbers
  // the rights for their object names.
  int g = 0, k = 0, i = 0;
  TClientDataSet rows;
  rows.CloneCursor(rights, true);
  int height = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (rows.FieldByName(QStringLiteral("F_REMARK"))->AsString() == u"隐藏") continue;
    const QString name = rows.FieldByName(QStringLiteral("F_NAME"))->AsString();
    const int id = rows.FieldByName(QStringLiteral("F_ID"))->AsInteger();
    if (name.contains(QStringLiteral("---"))) {
      // A column is 200 pixels wide, and g is raised only after its title is placed. The third
      // title has g = 2 and starts at 400; its rights then see g = 3 and get their first box at
      // 200 * 3 - 172 = 428.
      const int x = 200 * g;
      auto* title = new QLabel(name, pnlRights);
      title->setFont(PointsLarger(title->font(), 5));
      title->adjustSize();
      title->move(x + 40, 5);
      (new QLabel(QStringLiteral(u"说明"), pnlRights))->move(x + 130, 29);
      TGroupBoxes group;
      group.own = new QCheckBox(QStringLiteral(u"权限"), pnlRights);
      group.own->setObjectName(QStringLiteral("AllPop%1").arg(id));
      group.own->setGeometry(x + 20, 25, 50, 20);
      group.grant = new QCheckBox(QStringLiteral(u"授权"), pnlRights);
      group.grant->setObjectName(QStringLiteral("AllAcc%1").arg(id));
      group.grant->setGeometry(x + 65, 25, 50, 20);
      // The size before push_back is the index this group will have. The handlers keep the index
      // and not a reference, because FGroups may move its elements as it grows.
      const int index = int(FGroups.size());
      connect(group.own, &QCheckBox::clicked, this, [this, index](bool on) {
        if (CurrentHasRole()) {
          Say(QStringLiteral(u"您不能修改角色用户,若需修改,请修改对应角色的权限！"));
          return;
        }
        // The group's own boxes are set silently, and one RightsClicked call with the first of
        // them then stores the panel. A title without rights below it stores nothing.
        for (int r : FGroups[size_t(index)].rights) {
          QSignalBlocker block(FBoxes[size_t(r)].own);
          FBoxes[size_t(r)].own->setChecked(on);
        }
        if (!FGroups[size_t(index)].rights.isEmpty()) RightsClicked(FBoxes[size_t(FGroups[size_t(index)].rights.front())].own);
      });
      connect(group.grant, &QCheckBox::clicked, this, [this, index](bool on) {
        for (int r : FGroups[size_t(index)].rights) {
          QSignalBlocker block(FBoxes[size_t(r)].grant);
          FBoxes[size_t(r)].grant->setChecked(on);
        }
        if (!FGroups[size_t(index)].rights.isEmpty())
          RightsClicked(FBoxes[size_t(FGroups[size_t(index)].rights.front())].grant);
      });
      FGroups.push_back(group);
      k = 0;
      ++g;
      continue;
    }
    ++i;
    TRightBoxes b;
    // The position comes from the table and not from the order of the boxes. It is the 1-based
    // place of this right's character in both rights strings.
    b.position = rows.FieldByName(QStringLiteral("F_VALUE"))->AsInteger();
    b.lendable = rows.FieldByName(QStringLiteral("F_IsTempPopedom"))->AsInteger() == 1;
    // Gives -1 for a right listed before the first title; it then gets boxes but belongs to no
    // group.
    b.group = int(FGroups.size()) - 1;
    b.own = new QCheckBox(pnlRights);
    b.own->setObjectName(QStringLiteral("btnPopdom%1").arg(i));
    b.own->setGeometry(200 * g - 172, 20 * k + 47, 30, 20);
    b.grant = new QCheckBox(name, pnlRights);
    b.grant->setObjectName(QStringLiteral("btnAccredit%1").arg(i));
    b.grant->setGeometry(200 * g - 142, 20 * k + 47, 170, 20);
    b.grant->setEnabled(b.lendable);
    QPalette p = b.grant->palette();  // a disabled box keeps the normal text colour
    p.setColor(QPalette::Disabled, QPalette::WindowText, p.color(QPalette::Active, QPalette::WindowText));
    b.grant->setPalette(p);
    // The handlers outlive the local b, so they copy the pointers to the boxes, which live on as
    // children of pnlRights.
    QCheckBox* own = b.own;
    QCheckBox* grant = b.grant;
    connect(own, &QCheckBox::clicked, this, [this, own] { RightsClicked(own); });
    connect(grant, &QCheckBox::clicked, this, [this, grant] { RightsClicked(grant); });
    // The size is taken before push_back, so it is the slot b is about to get.
    if (b.group >= 0) FGroups[size_t(b.group)].rights << int(FBoxes.size());
    FBoxes.push_back(b);
    // Keeps the lowest edge over all columns: a column of ten rights ends with k = 9, which gives
    // 20 * 9 + 70 = 250.
    height = std::max(height, 20 * k + 70);
    ++k;
  }
  // Three groups give a width of 200 * 3 + 40 = 640. The lower bounds keep a usable panel when the
  // table has no titles or no rights.
  pnlRights->resize(200 * std::max(g, 1) + 40, std::max(height, 100));
}

// The pointer leads into FBoxes, which is filled once and not resized later, so it stays valid as
// long as the form. It is null when no box has that position.
const TUserForm::TRightBoxes* TUserForm::BoxesOf(int aPosition) const {
  for (const TRightBoxes& b : FBoxes)
    if (b.position == aPosition) return &b;
  return nullptr;
}

// Splits the one list into the two tabs by filter and fits the columns and commands to the tab.
// SaveData calls it too, to put the filter back after counting all rows.
void TUserForm::ApplyFilter() {
  if (!FUsers || !FUsers->Active()) return;
  const bool roles = tabUser->currentIndex() == 1;
  QString filter;
  if (roles) {
    filter = QStringLiteral("not F_USEFULSTATE in (0, 1)");
  } else {
    // With stopped users hidden, only rows of state 0 remain; otherwise all but state 2 are shown.
    // The two device operators are left out either way.
    filter = QStringLiteral("F_USEFULSTATE <> 2") +
             (chkHideStopped->isChecked() ? QStringLiteral(" and F_USEFULSTATE = 0") : QString()) +
             QStringLiteral(" and not F_USERNAME in ('%1', '%2')").arg(DeviceOperator1, DeviceOperator2);
  }
  FUsers->SetFilter(filter);
  FUsers->SetFiltered(true);
  // FindField gives null for a field the data lacks, so such a column is passed over without an
  // error.
  for (const char* name : {"F_ID", "F_NEWPASSWORD", "F_POPEDOMVALUE", "F_AccreditValue", "F_TYPE", "F_MOVETEL",
                           "F_CHECKOUTREBATEMAX", "F_DAYSTARTDATETIME", "F_DAYENDDATETIME", "F_ISOBSOLETE", "F_REMARK"})
    if (TField* f = FUsers->FindField(QString::fromLatin1(name))) f->Visible = false;
  const std::pair<const char*, const char16_t*> shown[] = {
      {"F_USERNAME", u"用户名"}, {"F_SHOPID", u"店号"}, {"F_USEFULSTATE", u"状态"}, {"F_ROLENAME", u"角色"}};
  for (const auto& [name, label] : shown)
    if (TField* f = FUsers->FindField(QString::fromLatin1(name))) {
      f->SetDisplayLabel(QString::fromUtf16(label));
      // The role tab shows the name column alone; the user tab shows all four.
      f->Visible = !roles || QLatin1String(name) == QLatin1String("F_USERNAME");
    }
  // Only the shown text is replaced, the field keeps its number. A state that is neither normal
  // nor stopped appears as its number.
  if (TField* state = FUsers->FindField(QStringLiteral("F_USEFULSTATE")))
    state->OnGetText = [](TField* f, QString& text, bool) {
      const int s = f->AsInteger();
      text = s == UserNormal ? QStringLiteral(u"正常") : s == UserStopped ? QStringLiteral(u"停用") : QString::number(s);
    };
  btnShop->setEnabled(!roles);
  btnRole->setEnabled(!roles);
  // Roles have no state: its editor goes with the state column.
  lblState->setVisible(!roles);
  cbbState->setVisible(!roles);
  // The refresh comes after the labels and the visibility were set, and the widths are measured
  // last, from the columns as they now are.
  FModel->Refresh();
  grid->resizeColumnsToContents();
}

// Replaces both lists with the server's rows, so changes not yet saved are gone afterwards. The
// ticks of the batch list are cleared as well.
void TUserForm::LoadData() {
  if (!FUsers) return;
  FUsers->SetFiltered(false);
  FUsers->Close();
  FUsers->SetData(TUserRuleClient().GetAll(true));
  FClone->Close();
  // The clone gets a copy of the data and no filter, so it also holds the roles and stopped users
  // that the grid hides.
  FClone->SetData(FUsers->Data());
  FModel->SetDataSet(FUsers);
  ApplyFilter();
  FSelected.clear();
  lstSelected->clear();
  if (chkBatch->isChecked()) {
    TClientDataSet rows;
    // This clone is made without the reset argument used elsewhere, so it keeps the list's filter
    // and offers the names the grid shows.
    rows.CloneCursor(FUsers);
    for (rows.First(); !rows.Eof(); rows.Next()) {
      auto* item = new QListWidgetItem(rows.FieldByName(QStringLiteral("F_USERNAME"))->AsString(), lstSelected);
      item->setCheckState(Qt::Unchecked);
    }
  }
  // The record looked at before is found again by name, since its number may differ after a load.
  if (!FCurViewUser.isEmpty()) FUsers->Locate(QStringLiteral("F_USERNAME"), Variant(FCurViewUser));
  ShowRights();
}

// False means the name is not among the rows the filter lets through; FCurViewUser and the boxes
// are then left as they were.
bool TUserForm::ShowUser(const QString& aName) {
  if (!FUsers || !FUsers->Locate(QStringLiteral("F_USERNAME"), Variant(aName))) return false;
  FCurViewUser = aName;
  ShowRights();
  return true;
}

QString TUserForm::CurrentName() const { return Field(FUsers, "F_USERNAME"); }
bool TUserForm::CurrentHasRole() const { return !Field(FUsers, "F_ROLENAME").trimmed().isEmpty(); }

void TUserForm::SetTab(int aTab) {
  if (tabUser->currentIndex() != aTab) {
    tabUser->setCurrentIndex(aTab);
    return;  // the signal comes back here
  }
  ApplyFilter();
  // The former record belongs to the other tab and is now filtered out, so the new tab starts at
  // its first row.
  if (FUsers && FUsers->Active()) FUsers->First();
  ShowRights();
}

// LoadData reads chkBatch and fills the name list or leaves it empty, so the box must have its new
// state before that call.
void TUserForm::SetBatch(bool aOn) {
  if (chkBatch->isChecked() != aOn) chkBatch->setChecked(aOn);
  lstSelected->setVisible(aOn);
  LoadData();
}

// Only the tick is changed here; the itemChanged handler then brings FSelected into line, so list
// and set agree.
void TUserForm::SetSelected(const QString& aName, bool aSelected) {
  for (int i = 0; i < lstSelected->count(); ++i)
    if (lstSelected->item(i)->text() == aName) lstSelected->item(i)->setCheckState(aSelected ? Qt::Checked : Qt::Unchecked);
}

// Reads the current user's rights from FClone and sets all boxes by them. A user with a role
// cannot have own rights changed, so those boxes and the group boxes are disabled. FShowing keeps
// a call made during the work from starting it again.
void TUserForm::ShowRights() {
  if (FShowing) return;
  FShowing = true;
  const QString name = CurrentName();
  const TUserRightsView view = ReadUserRights(FClone.get(), name);
  const bool role = !view.roleName.isEmpty();
  for (TRightBoxes& b : FBoxes) {
    QSignalBlocker blockOwn(b.own), blockGrant(b.grant);
    // Positions count from 1 and the string from 0, so position 3 reads at(2). The character '6'
    // means the right is held; a position beyond the end of the string counts as not held.
    const bool owned = b.position >= 1 && b.position <= view.own.size() && view.own.at(b.position - 1) == u'6';
    const bool granted = b.position >= 1 && b.position <= view.grant.size() && view.grant.at(b.position - 1) == u'6';
    b.grant->setChecked(granted);
    // In batch mode the right clicked last keeps its clicked state whoever is shown. RightsClicked
    // needs this: it shows each ticked user in turn, and loading that user's rights would
    // otherwise undo the click before StoreRights reads the boxes.
    b.own->setChecked(chkBatch->isChecked() && b.grant->text() == aCheckName ? aCheck : owned);
    b.own->setEnabled(!role);
    b.grant->setEnabled(b.lendable);
  }
  for (TGroupBoxes& g : FGroups) g.own->setEnabled(!role);
  if (FUsers && FUsers->Active() && !FUsers->IsEmpty() && tabUser->currentIndex() == 0) {
    QSignalBlocker block(cbbState);
    // The combo has only items 0 and 1, so a state outside that range is shown as the nearer of
    // the two.
    cbbState->setCurrentIndex(qBound(0, FUsers->FieldByName(QStringLiteral("F_USEFULSTATE"))->AsInteger(), 1));
  }
  FShowing = false;
}

// Starts from empty rights of the table's length and lets each box set the character at its
// position. The result is the plain form; UserRightsStored turns it into the stored one.
QString TUserForm::PlainFromBoxes(bool aGrant) const {
  QString s = EmptyRights(FRightsCount);
  for (const TRightBoxes& b : FBoxes) s = SetRight(s, b.position, (aGrant ? b.grant : b.own)->isChecked());
  return s;
}

// Stores what the boxes show at this moment, so they must already show the named user's rights.
// The stored form is made with the user's name, so one user's string cannot simply be copied to
// another.
void TUserForm::StoreRights(const QString& aName) {
  if (!FUsers->Locate(QStringLiteral("F_USERNAME"), Variant(aName))) return;
  FUsers->Edit();
  FUsers->FieldByName(QStringLiteral("F_POPEDOMVALUE"))->SetAsString(UserRightsStored(PlainFromBoxes(false), aName));
  FUsers->FieldByName(QStringLiteral("F_AccreditValue"))->SetAsString(UserRightsStored(PlainFromBoxes(true), aName));
  FUsers->Post();
}

// A click on a right ends here, as do the boxes that set many rights at once. The change goes into
// FUsers and then into the clone; the server hears of it only with the next save.
void TUserForm::RightsClicked(QCheckBox* aBox) {
  const TRightBoxes* clicked = nullptr;
  for (const TRightBoxes& b : FBoxes)
    if (b.own == aBox || b.grant == aBox) clicked = &b;
  // Remembers the right by its caption, together with the state of its own box, for ShowRights to
  // hold on to while the batch runs.
  if (chkBatch->isChecked() && clicked) {
    aCheckName = clicked->grant->text();
    aCheck = clicked->own->isChecked();
  } else {
    aCheckName.clear();
  }
  // The click has already changed the box, so ShowRights is called to put the stored ticks back.
  if (CurrentHasRole()) {
    Say(QStringLiteral(u"您不能修改角色用户,若需修改,请修改对应角色的权限！"));
    ShowRights();
    return;
  }
  if (!FUsers || !FUsers->Active() || FUsers->IsEmpty()) return;
  if (chkBatch->isChecked()) {
    const QString current = CurrentName();
    const QSet<QString> selected = FSelected;
    // ShowUser loads the user's own rights with the remembered click laid over them, and
    // StoreRights writes that back. If A holds rights 1 and 2, B holds none and right 5 is ticked,
    // A ends with 1, 2 and 5 and B with 5. Users who have a role are passed over.
    for (const QString& name : selected) {
      if (!ShowUser(name)) continue;
      if (CurrentHasRole()) continue;
      StoreRights(name);
    }
    // The loop moved the current record, so the user shown before is brought back.
    ShowUser(current);
  } else {
    StoreRights(CurrentName());
  }
  // The rights shown are the ones now held in the list.
  FClone->Close();
  FClone->SetData(FUsers->Data());
}

// Looks in the clone, so the answer does not depend on the tab or on hidden users.
QString TUserForm::RoleOf(const QString& aName) const {
  const Variant role = FClone->Lookup(QStringLiteral("F_USERNAME"), Variant(aName), QStringLiteral("F_ROLENAME"));
  return role.toString();
}

// Adds a user or a role, depending on the tab, as a local row. Nothing is sent until the list is
// saved.
void TUserForm::AddRecord() {
  const bool roles = tabUser->currentIndex() == 1;
  TUserEdiTForm edit(this);
  edit.FisRole = roles;
  edit.ShowShop = !CurrentShopID.isEmpty();
  edit.LoadRoleData(FClone.get());
  if (edit.ShowShop && CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    QStringList shops;
    TClientDataSet rows;
    rows.CloneCursor(CdsDSSM->cdsShop(), true);
    for (rows.First(); !rows.Eof(); rows.Next()) shops << rows.FieldByName(QStringLiteral("F_ID"))->AsString();
    edit.LoadShops(shops);
  }
  edit.Prepare();
  if (!EditDialog(edit)) return;
  const QString name = edit.edtUserName->text().trimmed();
  // The clone holds users and roles together, hidden rows too, so a new user cannot take the name
  // of a role or of a stopped user.
  if (FClone->Locate(QStringLiteral("F_USERNAME"), Variant(name))) {
    Say(QStringLiteral(u"用户名称已经存在请检查!") + name);
    return;
  }
  // Read before Append makes the new row current: without a role, the new entry starts with the
  // rights ticked for the record selected until now.
  const QString ownNow = PlainFromBoxes(false);
  const QString role = roles ? QString() : edit.cbbRole->currentText().trimmed();
  FUsers->Append();
  FUsers->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(name);
  FUsers->FieldByName(QStringLiteral("F_ROLENAME"))->SetAsString(role);
  // The dialog is closed by now and isVisible would be false for each row; isVisibleTo still tells
  // whether Prepare had shown the shop.
  if (edit.pnlShop->isVisibleTo(&edit) && !edit.cbbShop->currentText().isEmpty())
    FUsers->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(edit.cbbShop->currentText());
  if (roles) {
    FUsers->FieldByName(QStringLiteral("F_USEFULSTATE"))->SetAsInteger(UserRole);
    FUsers->FieldByName(QStringLiteral("F_POPEDOMVALUE"))->SetAsString(UserRightsStored(ownNow, name));
  } else {
    // The password goes to the server as typed, which keeps only its hash.
    FUsers->FieldByName(QStringLiteral("F_NEWPASSWORD"))->SetAsString(edit.edtPassword->text().trimmed());
    FUsers->FieldByName(QStringLiteral("F_USEFULSTATE"))->SetAsInteger(UserNormal);
    const TUserRightsView roleView = ReadUserRights(FClone.get(), role);
    // With a role the user's own string starts as the role's rights. Without one, or when the
    // role's row is not found, the ticked boxes are used.
    const QString own = !role.isEmpty() && roleView.found ? roleView.own : ownNow;
    FUsers->FieldByName(QStringLiteral("F_POPEDOMVALUE"))->SetAsString(UserRightsStored(own, name));
  }
  FUsers->Post();
  FCurViewUser = name;
  // ShowRights reads from the clone, so the clone must hold the new row first.
  FClone->Close();
  FClone->SetData(FUsers->Data());
  ShowRights();
}

// Makes a new entry with the own rights of the current record. Role, shop and the rights to grant
// are not taken over, and the dialog's role row is hidden.
void TUserForm::CopyRecord() {
  const bool roles = tabUser->currentIndex() == 1;
  const QString own = PlainFromBoxes(false);
  TUserEdiTForm edit(this);
  edit.FisRole = roles;
  edit.ShowRole = false;
  edit.Prepare();
  if (!EditDialog(edit)) return;
  const QString name = edit.edtUserName->text().trimmed();
  if (FClone->Locate(QStringLiteral("F_USERNAME"), Variant(name))) {
    Say(QStringLiteral(u"名称已经存在 ，请检查！！") + name);
    return;
  }
  FUsers->Append();
  FUsers->FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(name);
  if (!roles) FUsers->FieldByName(QStringLiteral("F_NEWPASSWORD"))->SetAsString(edit.edtPassword->text().trimmed());
  FUsers->FieldByName(QStringLiteral("F_USEFULSTATE"))->SetAsInteger(roles ? UserRole : UserNormal);
  // The rights are stored afresh from their plain form under the new name, because the stored form
  // depends on the name.
  FUsers->FieldByName(QStringLiteral("F_POPEDOMVALUE"))->SetAsString(UserRightsStored(own, name));
  FUsers->Post();
  FClone->Close();
  FClone->SetData(FUsers->Data());
}

void TUserForm::DeleteRecord() {
  if (!FUsers || !FUsers->Active() || FUsers->IsEmpty()) return;
  const QString name = CurrentName();
  // A role still named in a row's F_ROLENAME must stay. The search runs over the clone, as the
  // role tab's filter hides the very users that matter here.
  TClientDataSet rows;
  rows.CloneCursor(FClone.get(), true);
  for (rows.First(); !rows.Eof(); rows.Next())
    if (rows.FieldByName(QStringLiteral("F_ROLENAME"))->AsString() == name) {
      Say(QStringLiteral(u"该角色有用户在使用,无法删除！"));
      return;
    }
  FUsers->Delete();
  FClone->Close();
  FClone->SetData(FUsers->Data());
  ShowRights();
}

// Sends the local changes together with a log entry in one call. After an error the change log is
// kept, so the edits are still there for another try.
bool TUserForm::SaveData() {
  if (!FUsers || !FUsers->Active()) return false;
  btnSave->setEnabled(false);
  // The guard enables the button again on each way out, an exception included.
  const auto enable = qScopeGuard([this] { btnSave->setEnabled(true); });
  // Finishes an edit still under way, so that it is counted and sent with the others.
  FUsers->CheckBrowseMode();
  // With the filter on, a tab without rows would look like a list without operators, so the test
  // for emptiness sees all rows. ApplyFilter restores the view before any return.
  FUsers->SetFiltered(false);
  const bool empty = FUsers->IsEmpty();
  ApplyFilter();
  if (empty) {
    Say(QStringLiteral(u"您不能删除所有的操作员！"));
    return false;
  }
  if (FUsers->ChangeCount() == 0) {
    Say(QStringLiteral(u"您未进行任何数据修改!"));
    return false;
  }
  Variant log;
  MakeUserLogDelta(QStringLiteral("T_USERLOG"), LoginUserName, QStringLiteral(u"修改权限"),
                   QStringLiteral(u"操作员【") + LoginUserName + QStringLiteral(u"】修改权限"), log);
  int errors = 0;
  QString message;
  TUserRuleClient().Save(FUsers->Delta(), log, errors, message);
  if (errors != 0) {
    Say(QStringLiteral(u"有错误产生，请检查！") + message, MB::ICONERROR);
    return false;
  }
  // The sent changes become the new base, so they are not counted or sent again; LoadData then
  // fetches the rows as the server holds them.
  FUsers->MergeChangeLog();
  ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds);
  LoadData();
  return true;
}

// Works on the server directly and not through the change log, with separate calls for roles and
// users.
void TUserForm::Rename() {
  if (!FUsers || !FUsers->Active() || FUsers->IsEmpty()) return;
  const bool roles = tabUser->currentIndex() == 1;
  TUserEdiTForm edit(this);
  edit.FisRole = roles;
  edit.FisEdit = true;
  edit.Prepare();
  edit.edtUserName->setText(CurrentName());
  if (!EditDialog(edit)) return;
  const QString old = CurrentName();
  const QString name = edit.edtUserName->text().trimmed();
  QString message;
  const bool ok = roles ? TUserRuleClient().UpdateRoleName(old, name, message)
                        : TUserRuleClient().UpdateUserName(old, name, message);
  if (!ok) {
    Say((roles ? QStringLiteral(u"角色修改错误！") : QStringLiteral(u"用户修改错误！")) + message);
    return;
  }
  Say(roles ? QStringLiteral(u"角色修改成功!") : QStringLiteral(u"用户修改成功!"));
  // The server re-enciphered the rights under the new name: read them back.
  FCurViewUser = name;
  FUsers->MergeChangeLog();
  LoadData();
}

void TUserForm::ChangeRole() {
  if (!FUsers || !FUsers->Active() || FUsers->IsEmpty() || tabUser->currentIndex() != 0) return;
  const QString name = CurrentName();
  const QString current = Field(FUsers, "F_ROLENAME").trimmed();
  TUserEdiTForm edit(this);
  edit.FisUpdateUserRole = true;
  edit.LoadRoleData(FClone.get());
  edit.Prepare();
  edit.cbbRole->setCurrentText(current);
  if (!EditDialog(edit)) return;
  const QString role = edit.cbbRole->currentText().trimmed();
  const bool known = role.isEmpty() || edit.cbbRole->findText(role) >= 0;
  // With a role held, an unknown or unchanged one is refused, but an empty choice goes through and
  // removes it. Without a role, a known one must be chosen: empty to empty is refused as
  // unchanged.
  if (!current.isEmpty() ? (!known || role == current) : (role.isEmpty() || !known)) {
    Say(!known ? QStringLiteral(u"角色名有错,请检查！") : QStringLiteral(u"用户角色未变化！"));
    return;
  }
  FUsers->Edit();
  if (role.isEmpty()) FUsers->FieldByName(QStringLiteral("F_ROLENAME"))->Clear();
  else FUsers->FieldByName(QStringLiteral("F_ROLENAME"))->SetAsString(role);
  FUsers->Post();
  Variant log;
  MakeUserLogDelta(QStringLiteral("T_USERLOG"), LoginUserName, QStringLiteral(u"修改用户角色"),
                   QStringLiteral(u"操作员【") + LoginUserName + QStringLiteral(u"】修改用户名[") + name +
                       QStringLiteral(u"]的角色为[") + role + u']',
                   log);
  int errors = 0;
  QString message;
  // The delta covers the whole list, so other edits still waiting are sent along with the new
  // role.
  TUserRuleClient().Save(FUsers->Delta(), log, errors, message);
  if (errors != 0) {
    Say(QStringLiteral(u"用户角色修改错误！") + message);
    return;
  }
  Say(QStringLiteral(u"用户角色修改成功!"));
  FUsers->MergeChangeLog();
  LoadData();
}

// Changes only the local row, which goes to the server with the next save. The empty choice clears
// the field instead of storing an empty text.
void TUserForm::ChangeShop() {
  if (!FUsers || !FUsers->Active() || FUsers->IsEmpty()) return;
  TUserEdiTForm edit(this);
  edit.isEditShop = true;
  if (CdsDSSM && CdsDSSM->cdsShop() && CdsDSSM->cdsShop()->Active()) {
    QStringList shops;
    TClientDataSet rows;
    rows.CloneCursor(CdsDSSM->cdsShop(), true);
    for (rows.First(); !rows.Eof(); rows.Next()) shops << rows.FieldByName(QStringLiteral("F_ID"))->AsString();
    edit.LoadShops(shops);
  }
  edit.Prepare();
  edit.cbbShop->setCurrentText(Field(FUsers, "F_SHOPID"));
  if (!EditDialog(edit)) return;
  FUsers->Edit();
  if (edit.cbbShop->currentText().isEmpty()) FUsers->FieldByName(QStringLiteral("F_SHOPID"))->Clear();
  else FUsers->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(edit.cbbShop->currentText());
  FUsers->Post();
}

void TUserForm::ResetPassword() {
  if (!FUsers || !FUsers->Active() || FUsers->IsEmpty()) return;
  const QString name = CurrentName();
  // The second button is the default, so a hasty Enter answers No and the password stays.
  if (AppMessageBox(QStringLiteral(u"您真的要重新设置[%1]的密码吗？").arg(name), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return;
  // The server sets the reset password; the old one never leaves it.
  QString reset;
  if (TUserRuleClient().ResetPassword(name, reset)) {
    Say(QStringLiteral(u"恭喜,密码重新设置成功,新密码为") + reset);
    FUsers->MergeChangeLog();
  } else {
    Say(QStringLiteral(u"可能该用户原来密码就是") + reset + QStringLiteral(u",请检查!"));
  }
}

// Yes saves and closes only when the save went through; a failed save
// keeps the window open with the edits.
bool TUserForm::AskSaveBeforeClose() {
  if (!FUsers || !FUsers->Active()) return true;
  // Posts an edit under way, which ChangeCount would otherwise miss.
  FUsers->CheckBrowseMode();
  if (FUsers->ChangeCount() == 0) return true;
  const int answer = AppMessageBox(QStringLiteral(u"您有数据未保存, 是否先保存数据后再关闭?"), AppCaption,
                                   MB::YESNOCANCEL | MB::ICONWARNING | MB::DEFBUTTON2);
  if (answer == ID::CANCEL) return false;
  if (answer == ID::YES) return SaveData();
  FUsers->CancelUpdates();  // the shared list as it was saved
  return true;
}

// Returning without the base call keeps the window open. Once the question is settled, FClosing
// lets a further call straight through, so it is not asked twice.
void TUserForm::done(int aResult) {
  if (FClosing) {
    TBaseForm::done(aResult);
    return;
  }
  if (!AskSaveBeforeClose()) return;
  FClosing = true;
  if (FUsers) {
    // The filter comes off before the window closes, so the shared list is whole again for its
    // next user even while this form still exists.
    FUsers->SetFiltered(false);
    FUsers->SetFilter(QString());
  }
  TBaseForm::done(aResult);
}
