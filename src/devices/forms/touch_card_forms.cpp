/*
 * Edits a shop's touch card categories, the 24 buttons of each, and its custom screen codes.
 * TTouchCardSettingForm holds categories and buttons in two data sets; ReDraw loads the current
 * category's buttons into TGDCardNodeFrame, which changes only its own position infos and their
 * flags. Save writes those infos back into the button rows, sends the changes of both sets in one
 * call and then reads everything again. The frame holds one category at a time, and ReDraw and
 * Refresh replace what it holds. TTouchCustomCodeForm keeps the extra codes that the frame's
 * button menu offers.
 */
#include "devices/forms/touch_card_forms.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "admin/master_data_editor.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/glance_desk_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"

namespace {

// DEFBUTTON2 makes "No" the default answer, so a hasty Enter neither adds nor deletes.
constexpr unsigned AskFlags = MB::YESNO | MB::DEFBUTTON2 | MB::ICONWARNING | MB::TOPMOST;

// A plain function of the numbering kind, so that it can be passed as a callback to AppendCategory
// and UpdatePositionInfo. Each call asks the service for a new id.
QString NewTextID(int aKind) { return TAutoIDRuleClient().GetNewStringIDByShop(aKind, CurrentShopID); }

// Only an explicit yes counts; every other result of the box is taken as no.
bool Ask(QWidget* aParent, const QString& aText) {
  return TMessageBoxHost::Current().MessageBox(aParent, aText, AppCaption, AskFlags) == ID::YES;
}

QPushButton* CardButton(QWidget* aOwner, QHBoxLayout* aRow, const char* aName, const char16_t* aCaption) {
  auto* b = new QPushButton(QString::fromUtf16(aCaption), aOwner);
  b->setObjectName(QLatin1String(aName));
  // In a dialog Qt lets Enter press an auto-default button; with this off, Enter in a field does
  // not set off a command.
  b->setAutoDefault(false);
  aRow->addWidget(b);
  return b;
}

// Qt does not support exceptions passing through its signal handling, so handlers run their
// command in here and a std::exception ends at RaiseApplicationException.
void Guarded(const std::function<void()>& aCommand) {
  try {
    aCommand();
  } catch (const std::exception& e) {
    RaiseApplicationException(e);
  }
}

}  // namespace

// ---- TGDCardNodeFrame ----

TGDCardNodeFrame::TGDCardNodeFrame(QWidget* aParent)
    : QWidget(aParent), cdsCustomCode(new TClientDataSet(QStringLiteral("cdsCustomCode"))) {
  setObjectName(QStringLiteral("GDCardNodeFrame"));
  auto* grid = new QGridLayout(this);
  // Three columns of two blocks of four: 0-3, 4-7, 8-11 above, 12-23 below.
  for (int block = 0; block < 6; ++block) {
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
      // Positions count down each block and then on to the next. Block 4, i 2 gives position 18,
      // and the block lands in grid row 4 / 3 = 1, column 4 % 3 = 1: the third button of the lower
      // middle block.
      const int p = block * 4 + i;
      auto* b = new QToolButton(frame);
      b->setObjectName(QStringLiteral("sbtn%1").arg(p));
      b->setProperty("tag", p);
      b->setMinimumSize(120, 44);
      b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      b->setContextMenuPolicy(Qt::CustomContextMenu);
      connect(b, &QToolButton::clicked, this, [this, p] { Guarded([this, p] { ClickPosition(p); }); });
      // The menu is built at the moment it is asked for, so its check marks match the position's
      // present code. A position that is not shown gives null and opens nothing.
      connect(b, &QToolButton::customContextMenuRequested, this, [this, p, b](const QPoint& aAt) {
        if (QMenu* m = PrepareMenu(p)) m->exec(b->mapToGlobal(aAt));
      });
      column->addWidget(b);
      sbtn[p] = b;
    }
    grid->addWidget(frame, block / 3, block % 3);
  }
  // One line edit serves all positions: ClickPosition lays it over the clicked button, and the
  // event filter ends the edit.
  edtName = new QLineEdit(this);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->hide();
  edtName->installEventFilter(this);
  pmButton = new QMenu(this);
  // Each info carries its own position, because Save hands over the infos without their index.
  for (int p = 0; p < CardPositions; ++p) FPositionInfos[size_t(p)].Position = p;
  FillData();
}

// The widgets go with their Qt parent; the data set has no such owner and is deleted here.
TGDCardNodeFrame::~TGDCardNodeFrame() { delete cdsCustomCode; }

// A position that is not shown gets a blank button, while its info keeps name and remark.
void TGDCardNodeFrame::Draw(int aPosition) {
  const TPositionInfo& i = FPositionInfos[size_t(aPosition)];
  QToolButton* b = sbtn[aPosition];
  b->setText(i.Shown() ? i.Name : QString());
  b->setToolTip(i.Shown() ? i.Remark : QString());
}

// With an empty id, as in the constructor's call, the category already held stays and the buttons
// are only redrawn.
void TGDCardNodeFrame::FillData(const QString& aCategoryID) {
  if (!aCategoryID.isEmpty()) FCategoryID = aCategoryID;
  for (int p = 0; p < CardPositions; ++p) Draw(p);
}

void TGDCardNodeFrame::ClearData(int aIndex) {
  TPositionInfo& i = FPositionInfos[size_t(aIndex)];
  // The assignment also wipes position and category, so both are set again. The button itself
  // keeps its old text until the next Draw.
  i = TPositionInfo();
  i.Position = aIndex;
  i.CategoryID = FCategoryID;
}

void TGDCardNodeFrame::ClearAll() {
  for (int p = 0; p < CardPositions; ++p) ClearData(p);
}

// A click is ignored while a name is being edited, so FEditing stands for one position until
// CommitEditor or CancelEditor ends the edit.
void TGDCardNodeFrame::ClickPosition(int aPosition) {
  if (Editing()) return;
  TPositionInfo& i = FPositionInfos[size_t(aPosition)];
  if (!i.Shown()) {
    if (!Ask(this, QStringLiteral("该位置尚未定义，是否添加?"))) return;
    // Marked as added before a name exists; if the edit is cancelled with the name still empty,
    // CancelEditor turns the flag back to Empty.
    i.Flag = CardFlag::Added;
    i.Position = aPosition;
    i.CategoryID = FCategoryID;
  }
  FEditing = aPosition;
  QToolButton* b = sbtn[aPosition];
  // The button sits inside a block's QFrame but the editor is a child of the whole widget, so the
  // button's corner is mapped to the widget's coordinates.
  edtName->setGeometry(QRect(b->mapTo(this, QPoint(0, 0)), b->size()));
  edtName->setText(i.Name);
  edtName->show();
  edtName->raise();
  edtName->setFocus();
  edtName->selectAll();
}

// Ends the edit with one of four results: an emptied name marks the position deleted, or returns
// to the editor if the question is refused; an unchanged name changes nothing; a new name is taken
// over. Surrounding blanks do not count, so " A " entered over "A" is unchanged.
void TGDCardNodeFrame::CommitEditor() {
  if (!Editing() || FCommitting) return;
  // The question box takes the focus from edtName, and that FocusOut would start a second commit
  // inside this one. The flag has to be cleared on every way out, or no later edit could be
  // committed.
  FCommitting = true;
  TPositionInfo& i = FPositionInfos[size_t(FEditing)];
  const QString text = edtName->text().trimmed();
  if (text.isEmpty()) {
    if (!Ask(this, QStringLiteral("您清空了该位置，是否删除?"))) {
      FCommitting = false;
      edtName->setFocus();
      return;
    }
    // Only the flag changes here; the button rows are not touched before Save.
    i.Flag = CardFlag::Deleted;
  } else if (text != i.Name) {
    // Only a new name resets the screen code.
    i.Name = text;
    i.Code = 0;
    i.Remark = GetCodeRemark(0);
    i.CategoryID = FCategoryID;
    // An added position stays Added when it is renamed, since it is still new to the stored rows.
    if (i.Flag != CardFlag::Added) i.Flag = CardFlag::Changed;
  }
  const int p = FEditing;
  // Hiding the editor takes its focus away, so FCommitting is released only after that.
  FEditing = -1;
  edtName->hide();
  FCommitting = false;
  Draw(p);
}

void TGDCardNodeFrame::CancelEditor() {
  if (!Editing()) return;
  const int p = FEditing;
  TPositionInfo& i = FPositionInfos[size_t(p)];
  // A position added for this edit and left stays empty.
  if (i.Flag == CardFlag::Added && i.Name.isEmpty()) i.Flag = CardFlag::Empty;
  // FEditing is reset before hiding: the FocusOut caused by hide() reaches CommitEditor, which
  // then finds no edit open and returns. The other way round, a cancelled text would be committed.
  FEditing = -1;
  edtName->hide();
  Draw(p);
}

// Enter and Escape are consumed by returning true; otherwise they would go on to the dialog, where
// Escape closes it. Losing the focus in any other way commits the text, just as Enter does.
bool TGDCardNodeFrame::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (aWatched == edtName) {
    if (aEvent->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(aEvent)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        CommitEditor();
        return true;
      }
      if (key == Qt::Key_Escape) {
        CancelEditor();
        return true;
      }
    } else if (aEvent->type() == QEvent::FocusOut && !FCommitting) {
      CommitEditor();
    }
  }
  return QWidget::eventFilter(aWatched, aEvent);
}

void TGDCardNodeFrame::ResetMenu() {
  for (QAction* a : pmButton->actions()) {
    a->setChecked(false);
    if (a->menu())
      for (QAction* c : a->menu()->actions()) c->setChecked(false);
  }
}

// The one menu is emptied and refilled for the given position, and its actions hold position and
// code by value. It is valid only until the next call, which clears it.
QMenu* TGDCardNodeFrame::PrepareMenu(int aPosition) {
  const TPositionInfo& info = FPositionInfos[size_t(aPosition)];
  if (!info.Shown()) return nullptr;
  pmButton->clear();
  connect(pmButton->addAction(QStringLiteral("删除")), &QAction::triggered, this,
          [this, aPosition] { DeletePosition(aPosition); });
  pmButton->addSeparator();
  // Codes 0 to 9 are offered directly, with the position's present code checked.
  for (int code = 0; code <= 9; ++code) {
    QAction* a = pmButton->addAction(ScreenCodeCaption(code));
    a->setCheckable(true);
    a->setChecked(info.Code == code);
    connect(a, &QAction::triggered, this, [this, aPosition, code] { SetCode(aPosition, code); });
  }
  QMenu* custom = pmButton->addMenu(QStringLiteral("自定义"));
  custom->menuAction()->setCheckable(true);
  // The submenu itself is checked when the code is not a built-in one, so a custom code can be
  // noticed without opening the submenu.
  custom->menuAction()->setChecked(!IsBuiltInScreenCode(info.Code));
  // The walk moves the cursor of cdsCustomCode, which serves here only as a list. An entry with
  // code 12 and remark "X" reads "12-X".
  if (cdsCustomCode->Active())
    for (cdsCustomCode->First(); !cdsCustomCode->Eof(); cdsCustomCode->Next()) {
      const int code = cdsCustomCode->FieldByName(QStringLiteral("F_CODE"))->AsInteger();
      QAction* a = custom->addAction(QString::number(code) + u'-' +
                                     cdsCustomCode->FieldByName(QStringLiteral("F_REMARK"))->AsString());
      a->setCheckable(true);
      a->setChecked(info.Code == code);
      connect(a, &QAction::triggered, this, [this, aPosition, code] { SetCode(aPosition, code); });
    }
  return pmButton;
}

// Keeps the name and replaces code and remark together. A name entered afterwards sets the code
// back to 0 in CommitEditor, so the code is best chosen after the name.
void TGDCardNodeFrame::SetCode(int aPosition, int aCode) {
  TPositionInfo& i = FPositionInfos[size_t(aPosition)];
  i.Code = aCode;
  i.Remark = GetCodeRemark(aCode);
  if (i.Flag != CardFlag::Added) i.Flag = CardFlag::Changed;
  Draw(aPosition);
}

// The info keeps its name and category and only its flag changes; Save passes it on with the rest.
void TGDCardNodeFrame::DeletePosition(int aPosition) {
  FPositionInfos[size_t(aPosition)].Flag = CardFlag::Deleted;
  Draw(aPosition);
}

// ---- TTouchCardSettingForm ----

TTouchCardSettingForm::TTouchCardSettingForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsCardCategory(new TClientDataSet(QStringLiteral("cdsCardCategory"))),
      cdsCardCategoryDetail(new TClientDataSet(QStringLiteral("cdsCardCategoryDetail"))) {
  setObjectName(QStringLiteral("TouchCardSettingForm"));
  setWindowTitle(QStringLiteral("K5卡类设置"));
  SetOriginCaption(windowTitle());
  resize(900, 560);
  auto* buttons = new QHBoxLayout;
  btnAddCategory = CardButton(this, buttons, "btnAddCategory", u"添加卡类");
  btnDeleteCategory = CardButton(this, buttons, "btnDeleteCategory", u"删除卡类");
  btnSave = CardButton(this, buttons, "btnSave", u"保存");
  btnRefresh = CardButton(this, buttons, "btnRefresh", u"刷新(&R)");
  btnCustomCode = CardButton(this, buttons, "btnCustomCode", u"自定义界面码");
  btnUpload = CardButton(this, buttons, "btnUpload", u"上传");
  btnDownload = CardButton(this, buttons, "btnDownload", u"下载");
  btnClose = CardButton(this, buttons, "btnClose", u"关闭(&C)");
  buttons->addStretch();
  auto* hint = new QFrame(this);
  hint->setObjectName(QStringLiteral("pnlAWoke"));
  hint->setFrameShape(QFrame::Box);
  (new QHBoxLayout(hint))->addWidget(new QLabel(SavedHintText, hint));
  hint->hide();
  pnlAWoke = hint;
  lstCategory = new QListWidget(this);
  lstCategory->setObjectName(QStringLiteral("lstCategory"));
  lstCategory->setMaximumWidth(180);
  lstCategory->setContextMenuPolicy(Qt::ActionsContextMenu);
  // Takes a member function pointer, so the list's context menu runs the same guarded commands as
  // the buttons.
  auto addAction = [this](const char16_t* aCaption, void (TTouchCardSettingForm::*aCommand)()) {
    auto* a = new QAction(QString::fromUtf16(aCaption), lstCategory);
    lstCategory->addAction(a);
    connect(a, &QAction::triggered, this, [this, aCommand] { Guarded([this, aCommand] { (this->*aCommand)(); }); });
  };
  addAction(u"添加", &TTouchCardSettingForm::AddCategory);
  addAction(u"重命名", &TTouchCardSettingForm::RenameCategory);
  addAction(u"删除", &TTouchCardSettingForm::DeleteCategory);
  frmNode = new TGDCardNodeFrame(this);
  auto* body = new QHBoxLayout;
  body->addWidget(lstCategory);
  body->addWidget(frmNode, 1);
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addWidget(pnlAWoke);
  top->addLayout(body, 1);

  connect(btnAddCategory, &QPushButton::clicked, this, [this] { Guarded([this] { AddCategory(); }); });
  connect(btnDeleteCategory, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteCategory(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { Save(); }); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { Guarded([this] { Refresh(); }); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnUpload, &QPushButton::clicked, this, [this] { Guarded([this] { Upload(); }); });
  connect(btnDownload, &QPushButton::clicked, this, [this] { Guarded([this] { Download(); }); });
  connect(btnCustomCode, &QPushButton::clicked, this, [this] {
    Guarded([this] {
      TTouchCustomCodeForm codes(this);
      codes.exec();
      // The codes are read again however the dialog was closed, because the button menu takes its
      // custom entries from this set.
      frmNode->cdsCustomCode->SetData(TGlanceDeskRuleClient().GetCustomCodesByShopID(CurrentShopID));
    });
  });
  connect(lstCategory, &QListWidget::currentRowChanged, this, [this](int aRow) {
    // List rows count from 0 and records from 1, so row 2 belongs to record 3. If that record is
    // already current there is nothing to redraw; row -1 means no selection.
    if (aRow < 0 || !cdsCardCategory->Active() || cdsCardCategory->RecNo() == aRow + 1) return;
    cdsCardCategory->SetRecNo(aRow + 1);
    ReDraw();
  });

  LoadData();
  // A shop with neither categories nor buttons gets a copy of the default ones, and its custom
  // codes are then filled by the code form, which is created but not shown.
  if (cdsCardCategory->IsEmpty() && cdsCardCategoryDetail->IsEmpty()) {
    SetDefault();
    TTouchCustomCodeForm codes(this);
    codes.AppendDefaultData();
  }
  // Needed after the defaults as well as without them: LoadData alone fills the data sets but
  // draws nothing.
  Refresh();
}

TTouchCardSettingForm::~TTouchCardSettingForm() {
  delete cdsCardCategory;
  delete cdsCardCategoryDetail;
}

// Replaces all three sets, including local changes not yet sent, and ends on the first category.
// Callers that want to keep the current category have to remember its id, as Refresh does.
void TTouchCardSettingForm::LoadData() {
  ::Variant categories, buttons;
  TGlanceDeskRuleClient client;
  client.GetAllCardCategoryDetailByShopID(CurrentShopID, categories, buttons);
  cdsCardCategory->Close();
  cdsCardCategory->SetData(categories);
  cdsCardCategoryDetail->Close();
  cdsCardCategoryDetail->SetData(buttons);
  // Orders the buttons by category and then by position.
  cdsCardCategoryDetail->SetIndexFieldNames(QStringLiteral("F_CATEGORYID;F_POSITION"));
  cdsCardCategory->First();
  frmNode->cdsCustomCode->SetData(client.GetCustomCodesByShopID(CurrentShopID));
}

// An empty result stands for "no category", which RenameCategory and DeleteCategory test before
// they act.
QString TTouchCardSettingForm::CurrentCategoryID() const {
  return cdsCardCategory->Active() && !cdsCardCategory->IsEmpty()
             ? cdsCardCategory->FieldByName(QStringLiteral("F_ID"))->AsString()
             : QString();
}

void TTouchCardSettingForm::ShowCategories() {
  // Clearing and selecting would otherwise reach the currentRowChanged handler, which can move the
  // record and redraw while the list is being filled.
  const QSignalBlocker block(lstCategory);
  lstCategory->clear();
  // The loop moves the cursor, so the record number is kept and restored. Record 3 selects row 2;
  // with no record, 0 gives row -1 and nothing is selected.
  const int at = cdsCardCategory->RecNo();
  for (cdsCardCategory->First(); !cdsCardCategory->Eof(); cdsCardCategory->Next())
    lstCategory->addItem(cdsCardCategory->FieldByName(QStringLiteral("F_CATEGORYNAME"))->AsString());
  if (at > 0) cdsCardCategory->SetRecNo(at);
  lstCategory->setCurrentRow(at - 1);
}

// The category is found again by id, not by record number, since the reloaded list may have other
// rows or another order. If it is gone, the first one stays current.
void TTouchCardSettingForm::Refresh() {
  const QString current = CurrentCategoryID();
  frmNode->ClearAll();
  LoadData();
  if (!current.isEmpty()) cdsCardCategory->Locate(QStringLiteral("F_ID"), ::Variant(current));
  ReDraw();
}

// Unsaved changes in the frame's infos are replaced here by what the button rows say.
void TTouchCardSettingForm::ReDraw() {
  ShowCategories();
  const QString id = CurrentCategoryID();
  frmNode->SetInfos(LoadPositions(cdsCardCategoryDetail, id));
  frmNode->FillData(id);
}

QString TTouchCardSettingForm::AppendCategoryNamed(const QString& aCategoryName) {
  return AppendCategory(cdsCardCategory, aCategoryName, CurrentShopID, NewTextID);
}

// Reads the default categories and buttons, requested with an empty shop id, and copies them under
// new ids. If a default category has id 7 and its copy gets 31, the buttons with F_CATEGORYID 7
// are added under 31.
void TTouchCardSettingForm::SetDefault() {
  TGlanceDeskRuleClient client;
  TClientDataSet categories, buttons;
  categories.SetData(client.GetCardCategoryByShopID(QString()));
  buttons.SetData(client.GetCardDetail(QString()));
  for (categories.First(); !categories.Eof(); categories.Next()) {
    const QString id = AppendCategoryNamed(categories.FieldByName(QStringLiteral("F_CATEGORYNAME"))->AsString());
    // No id means no category was appended, so its buttons are left out too.
    if (id.isEmpty()) continue;
    const QString from = categories.FieldByName(QStringLiteral("F_ID"))->AsString();
    for (buttons.First(); !buttons.Eof(); buttons.Next()) {
      if (buttons.FieldByName(QStringLiteral("F_CATEGORYID"))->AsString() != from) continue;
      TPositionInfo info;
      info.Flag = CardFlag::Added;
      info.CategoryID = id;
      info.Name = buttons.FieldByName(QStringLiteral("F_NAME"))->AsString();
      info.Code = buttons.FieldByName(QStringLiteral("F_CODE"))->AsInteger();
      info.Position = buttons.FieldByName(QStringLiteral("F_POSITION"))->AsInteger();
      info.Remark = buttons.FieldByName(QStringLiteral("F_REMARK"))->AsString();
      UpdatePositionInfo(cdsCardCategoryDetail, info, CurrentShopID, NewTextID);
    }
  }
  Save();
}

// The order matters: the open name edit goes into the infos, a pending category row is posted, the
// infos go into the button rows, and UpdateCardEnable works on the result. Only then are the
// deltas taken, so that they contain all of it.
void TTouchCardSettingForm::Save() {
  frmNode->CommitEditor();
  cdsCardCategory->CheckBrowseMode();
  const QString current = CurrentCategoryID();
  for (const TPositionInfo& info : frmNode->Infos())
    UpdatePositionInfo(cdsCardCategoryDetail, info, CurrentShopID, NewTextID);
  UpdateCardEnable(cdsCardCategory, cdsCardCategoryDetail);
  // A set without changes is sent as Null instead of an empty delta.
  const ::Variant categories = cdsCardCategory->ChangeCount() > 0 ? cdsCardCategory->Delta() : ::Variant::Null();
  const ::Variant buttons =
      cdsCardCategoryDetail->ChangeCount() > 0 ? cdsCardCategoryDetail->Delta() : ::Variant::Null();
  QString message;
  if (!TGlanceDeskRuleClient().SaveCardData(categories, buttons, message)) {
    // The local changes stay for another try.
    frmNode->SetInfos(LoadPositions(cdsCardCategoryDetail, current));
    frmNode->FillData(current);
    AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONERROR);
    return;
  }
  ShowPanelHint(pnlAWoke, Qt::red, HintMilliseconds);
  // Refresh takes the category to return to from the current record, so the cursor is first put
  // back in case the steps above moved it.
  cdsCardCategory->Locate(QStringLiteral("F_ID"), ::Variant(current));
  Refresh();
}

// Saves at once, and Save sends everything pending, so open changes to buttons and renamed
// categories go along with the new category.
void TTouchCardSettingForm::AddCategory() {
  QString name;
  if (!TMessageBoxHost::Current().InputQuery(this, AppCaption, QStringLiteral("请输入卡类名称:"), &name)) return;
  if (name.trimmed().isEmpty()) return;
  AppendCategoryNamed(name);
  Save();
}

void TTouchCardSettingForm::RenameCategory() {
  if (CurrentCategoryID().isEmpty()) return;
  const QString old = cdsCardCategory->FieldByName(QStringLiteral("F_CATEGORYNAME"))->AsString();
  QString name = old;
  TMessageBoxHost::Current().InputQuery(this, AppCaption, QStringLiteral("请输入卡类名称:"), &name);
  // The answer of the query is not looked at; a cancelled query shows itself by the unchanged
  // name.
  if (name == old) return;
  cdsCardCategory->Edit();
  cdsCardCategory->FieldByName(QStringLiteral("F_CATEGORYNAME"))->SetAsString(name);
  // The new name is only posted locally and is sent with the next Save, unlike a new category.
  cdsCardCategory->Post();
  ShowCategories();
}

void TTouchCardSettingForm::DeleteCategory() {
  const QString id = CurrentCategoryID();
  if (id.isEmpty()) return;
  const QString name = cdsCardCategory->FieldByName(QStringLiteral("F_CATEGORYNAME"))->AsString();
  if (!Ask(this, QStringLiteral("确认删除卡类[") + name + QStringLiteral("]?"))) return;
  cdsCardCategoryDetail->First();
  // Delete brings the following row under the cursor, so Next is called only when nothing was
  // deleted. With two matching rows in a row, a Next after the first Delete would skip the second.
  while (!cdsCardCategoryDetail->Eof())
    if (cdsCardCategoryDetail->FieldByName(QStringLiteral("F_CATEGORYID"))->AsString() == id)
      cdsCardCategoryDetail->Delete();
    else
      cdsCardCategoryDetail->Next();
  // The category goes after its buttons, and both deletions stay local until Save.
  cdsCardCategory->Delete();
  RenumberCategories(cdsCardCategory);
  cdsCardCategory->First();
  frmNode->ClearAll();
  ReDraw();
}

// Only the shop id is passed, so changes on the form that have not been saved take no part in the
// upload.
void TTouchCardSettingForm::Upload() {
  QString message;
  const bool done = TGlanceDeskRuleClient().UploadCardDataToRemote(CurrentShopID, message);
  AppMessageBox(done ? QStringLiteral("上传成功") : message, AppCaption, done ? MB::ICONINFORMATION : MB::ICONERROR);
}

void TTouchCardSettingForm::Download() {
  QString message;
  const bool done = TGlanceDeskRuleClient().DownloadCardDataToLocal(CurrentShopID, message);
  AppMessageBox(done ? QStringLiteral("下载成功") : message, AppCaption, done ? MB::ICONINFORMATION : MB::ICONERROR);
  // A download changes the stored data, so the form reads it again; after a failure the form stays
  // as it is.
  if (done) Refresh();
}

// ---- TTouchCustomCodeForm ----

TTouchCustomCodeForm::TTouchCustomCodeForm(QWidget* aOwner)
    : TBaseForm(aOwner), cdsCustomCode(new TClientDataSet(QStringLiteral("cdsCustomCode"))) {
  setObjectName(QStringLiteral("TouchCustomCodeForm"));
  setWindowTitle(QStringLiteral("自定义界面码"));
  SetOriginCaption(windowTitle());
  resize(560, 420);
  CodeModel = new TDataSetModel(cdsCustomCode, this);
  gridCode = new QTableView(this);
  gridCode->setObjectName(QStringLiteral("gridCode"));
  gridCode->setModel(CodeModel);
  new TDataSetSelectionSync(gridCode, CodeModel);
  auto* buttons = new QHBoxLayout;
  btnAdd = CardButton(this, buttons, "btnAdd", u"添加");
  btnEdit = CardButton(this, buttons, "btnEdit", u"编辑");
  btnDelete = CardButton(this, buttons, "btnDelete", u"删除");
  btnSave = CardButton(this, buttons, "btnSave", u"保存");
  btnUpload = CardButton(this, buttons, "btnUpload", u"上传");
  btnDownload = CardButton(this, buttons, "btnDownload", u"下载");
  buttons->addStretch();
  auto* top = new QVBoxLayout(this);
  top->addLayout(buttons);
  top->addWidget(gridCode, 1);
  connect(btnAdd, &QPushButton::clicked, this, [this] { Guarded([this] { AddRow(); }); });
  connect(btnEdit, &QPushButton::clicked, this, [this] { Guarded([this] { EditRow(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { Guarded([this] { DeleteRow(); }); });
  connect(btnSave, &QPushButton::clicked, this, [this] { Guarded([this] { SaveData(); }); });
  // Shared by both buttons and copied into their handlers, because the local variable is gone once
  // the constructor ends. It captures only the form, and only a finished download reloads the
  // grid.
  auto transfer = [this](bool aUpload) {
    QString message;
    TGlanceDeskRuleClient client;
    const bool done = aUpload ? client.UploadCustomCodeDataToRemote(CurrentShopID, message)
                              : client.DownloadCustomCodeDataToLocal(CurrentShopID, message);
    AppMessageBox(done ? (aUpload ? QStringLiteral("上传成功") : QStringLiteral("下载成功")) : message, AppCaption,
                  done ? MB::ICONINFORMATION : MB::ICONERROR);
    if (done && !aUpload) LoadData();
  };
  connect(btnUpload, &QPushButton::clicked, this, [transfer] { Guarded([transfer] { transfer(true); }); });
  connect(btnDownload, &QPushButton::clicked, this, [transfer] { Guarded([transfer] { transfer(false); }); });
  LoadData();
}

TTouchCustomCodeForm::~TTouchCustomCodeForm() {
  // The model is a child of the form and outlives this body, so it is detached before its data set
  // is deleted.
  CodeModel->SetDataSet(nullptr);
  delete cdsCustomCode;
}

void TTouchCustomCodeForm::LoadData() {
  cdsCustomCode->Close();
  cdsCustomCode->SetData(TGlanceDeskRuleClient().GetCustomCodesByShopID(CurrentShopID));
  // Captions and visibility are set again on each load, and the model is refreshed only afterwards
  // so that the grid shows them.
  auto label = [this](const char* aField, const char16_t* aCaption, bool aVisible) {
    TField* f = cdsCustomCode->FieldByName(QLatin1String(aField));
    f->SetDisplayLabel(QString::fromUtf16(aCaption));
    f->Visible = aVisible;
  };
  label("F_ID", u"编号", false);
  label("F_CODE", u"界面码", true);
  label("F_REMARK", u"描述", true);
  label("F_SHOPID", u"店号", true);
  CodeModel->Refresh();
}

// Works only when no other row is open, and leaves the new row open for entering code and remark;
// Send posts it. The numbering kind has to match the one in AppendDefaultData, as both fill the
// same F_ID column.
void TTouchCustomCodeForm::AddRow() {
  if (cdsCustomCode->State() != dsBrowse) return;
  cdsCustomCode->Append();
  cdsCustomCode->FieldByName(QStringLiteral("F_ID"))->SetAsString(NewTextID(151));
  cdsCustomCode->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
}

void TTouchCustomCodeForm::EditRow() {
  if (cdsCustomCode->State() == dsBrowse && !cdsCustomCode->IsEmpty()) cdsCustomCode->Edit();
}

// Does nothing on an empty list or while a row is being added or edited. The deletion is sent with
// the next Send.
void TTouchCustomCodeForm::DeleteRow() {
  if (cdsCustomCode->State() == dsBrowse && !cdsCustomCode->IsEmpty()) cdsCustomCode->Delete();
}

// Posts an open row first, so that it is part of the delta. A failure is always reported, while
// aTell decides only about the success message. The reload after a success drops the changes just
// sent, so they are not sent twice; after a failure they remain.
bool TTouchCustomCodeForm::Send(bool aTell) {
  cdsCustomCode->CheckBrowseMode();
  QString message;
  const bool done = TGlanceDeskRuleClient().SaveCustomCodeData(
      cdsCustomCode->ChangeCount() > 0 ? cdsCustomCode->Delta() : ::Variant::Null(), message);
  if (!done)
    AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONERROR);
  else if (aTell)
    AppMessageBox(QStringLiteral("保存成功!"), AppCaption, MB::ICONINFORMATION);
  if (done) LoadData();
  return done;
}

void TTouchCustomCodeForm::SaveData() { Send(true); }

void TTouchCustomCodeForm::AppendDefaultData() {
  // Defaults are added only to an open list without codes, so a shop that has its own codes never
  // gets them mixed in.
  if (!cdsCustomCode->Active() || !cdsCustomCode->IsEmpty()) return;
  TClientDataSet defaults;
  defaults.SetData(TGlanceDeskRuleClient().GetCustomCodesByShopID(QString()));
  for (defaults.First(); !defaults.Eof(); defaults.Next()) {
    cdsCustomCode->Append();
    // Code and remark are copied, but each row gets a new id and this shop's number, which makes
    // it a row of the shop's own.
    cdsCustomCode->FieldByName(QStringLiteral("F_ID"))->SetAsString(NewTextID(151));
    cdsCustomCode->FieldByName(QStringLiteral("F_CODE"))->SetAsInteger(defaults.FieldByName(QStringLiteral("F_CODE"))->AsInteger());
    cdsCustomCode->FieldByName(QStringLiteral("F_REMARK"))->SetAsString(defaults.FieldByName(QStringLiteral("F_REMARK"))->AsString());
    cdsCustomCode->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
    cdsCustomCode->Post();
  }
  // Sent without a success message, because this runs while the settings form is still being
  // opened.
  Send(false);
}
