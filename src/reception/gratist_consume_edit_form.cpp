/*
 * Shows and edits the free items of one bill in a modal window: a searchable goods list on the
 * left, the bill's lines on the right. The rules and rows live in FEdit; the window feeds it goods
 * by double click, Enter or drag, and its menu acts on the current line. LoadDataSource fetches
 * the rows and the bill's header, and Save sends the deltas, announces and prints the lines, then
 * loads again. FRoomID, FRoomShowID and FHandBrandShowID are set by the load and used later for
 * the room area, the voice call and the tickets, so loading has to come first.
 */
#include "reception/gratist_consume_edit_form.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "checkout/bill_session.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "reception/gratis_consume_rules.h"
#include "reception/reception_grid.h"
#include "reception/reception_messages.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/lost_answer.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

namespace {

// Brings a server answer into the form that Load takes. Null or empty becomes an empty array, for
// which Load creates empty tables; a text packet is converted to UTF-8 and other values are taken
// as bytes.
QByteArray Bytes(const Variant& v) {
  if (v.isEmptyOrNull()) return {};
  return v.type() == TVarType::String ? v.toString().toUtf8() : v.toBytes();
}

QLabel* Value(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  return l;
}

}  // namespace

TGratistConsumeEdiTForm::TGratistConsumeEdiTForm(TBillSession& aBill, QWidget* aOwner)
    : TBaseForm(aOwner), FBill(aBill), FEdit(std::make_unique<TGratisConsumeEdit>()),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsVGoodsTeaFree"))) {
  setObjectName(QStringLiteral("GratistConsumeEdiTForm"));
  setWindowTitle(QStringLiteral(u"免费项目"));
  SetOriginCaption(windowTitle());
  resize(900, 560);

  auto* root = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  lblReceiveID = Value(this, "lblReceiveID");
  lblDestineID = Value(this, "lblDestineID");
  lblHandBrand = Value(this, "lblHandBrand");
  lblRoom = Value(this, "lblRoom");
  lblAmount = Value(this, "lblAmount");
  const std::vector<std::pair<QString, QLabel*>> heads = {
      {QStringLiteral(u"接待单号"), lblReceiveID}, {QStringLiteral(u"预订单"), lblDestineID},
      {QStringLiteral(u"手牌"), lblHandBrand},     {QStringLiteral(u"房间"), lblRoom},
      {QStringLiteral(u"人数"), lblAmount}};
  for (size_t i = 0; i < heads.size(); ++i) {
    head->addWidget(new QLabel(heads[i].first, this), 0, int(i) * 2);
    head->addWidget(heads[i].second, 0, int(i) * 2 + 1);
  }
  root->addLayout(head);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  edtSearch = new QLineEdit(this);
  edtSearch->setObjectName(QStringLiteral("edtSearch"));
  grdGoods = new QTableView(this);
  grdGoods->setObjectName(QStringLiteral("grdGoods"));
  grdGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
  left->addWidget(edtSearch);
  left->addWidget(grdGoods, 1);
  body->addLayout(left, 1);
  grdItems = new QTableView(this);
  grdItems->setObjectName(QStringLiteral("grdItems"));
  grdItems->setSelectionBehavior(QAbstractItemView::SelectRows);
  grdItems->horizontalHeader()->setStretchLastSection(true);
  auto* right = new QVBoxLayout;
  right->addWidget(grdItems, 1);
  lblFooter = new QLabel(QStringLiteral(u"合计:0  数量:0"), this);
  lblFooter->setObjectName(QStringLiteral("lblFooter"));
  right->addWidget(lblFooter);
  body->addLayout(right, 2);
  root->addLayout(body, 1);

  auto* bar = new QHBoxLayout;
  pnlSaved = new QFrame(this);
  pnlSaved->setObjectName(QStringLiteral("pnlSaved"));
  lblSaved = new QLabel(QStringLiteral(u"恭喜,保存成功"), pnlSaved);
  lblSaved->setObjectName(QStringLiteral("lblSaved"));
  (new QHBoxLayout(pnlSaved))->addWidget(lblSaved);
  pnlSaved->hide();
  bbtnSave = new QPushButton(QStringLiteral(u"保存F6"), this);
  bbtnSave->setObjectName(QStringLiteral("bbtnSave"));
  bbtnSave->setShortcut(Qt::Key_F6);
  // Either of the two rights is enough to save.
  bbtnSave->setEnabled(HasPopedomIn(UserPopedom, 4) || HasPopedomIn(UserPopedom, 33));
  bbtnReturn = new QPushButton(QStringLiteral(u"返回&R"), this);
  bbtnReturn->setObjectName(QStringLiteral("bbtnReturn"));
  bar->addWidget(pnlSaved);
  bar->addStretch();
  bar->addWidget(bbtnSave);
  bar->addWidget(bbtnReturn);
  root->addLayout(bar);

  pmItems = new QMenu(grdItems);
  pmiDelete = pmItems->addAction(QStringLiteral(u"删除项目"));
  pmiReturn = pmItems->addAction(QStringLiteral(u"退项目&R"));
  pmiDeliver = pmItems->addAction(QStringLiteral(u"送单完成"));
  pmiDelete->setEnabled(HasPopedomIn(UserPopedom, 35));
  pmiReturn->setEnabled(HasPopedomIn(UserPopedom, 166));
  grdItems->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(grdItems, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    // The state is worked out anew for each click, because it depends on the current line: one not
    // saved yet may be deleted without the right.
    if (!FEdit->Items()->IsEmpty())
      pmiDelete->setEnabled(HasPopedomIn(UserPopedom, 35) ||
                            TGratisConsumeEdit::IsUnsaved(FEdit->Items()->FieldByName(QStringLiteral("F_ID"))->AsString()));
    pmItems->popup(grdItems->viewport()->mapToGlobal(p));
  });
  connect(pmiDelete, &QAction::triggered, this, &TGratistConsumeEdiTForm::DeleteItem);
  connect(pmiReturn, &QAction::triggered, this, &TGratistConsumeEdiTForm::ReturnItem);
  connect(pmiDeliver, &QAction::triggered, this, &TGratistConsumeEdiTForm::DeliverItem);
  connect(bbtnSave, &QPushButton::clicked, this, &TGratistConsumeEdiTForm::Save);
  connect(bbtnReturn, &QPushButton::clicked, this, &QDialog::reject);
  connect(edtSearch, &QLineEdit::textEdited, this, &TGratistConsumeEdiTForm::FilterGoods);
  // An empty number stands for the current row of the goods list, here the one clicked.
  connect(grdGoods, &QTableView::doubleClicked, this, [this] { AddGoods(QString(), true); });
  // Key presses reach the edit and the grid themselves, while mouse and drop events of a table go
  // to its viewport, so both kinds of object are watched.
  edtSearch->installEventFilter(this);
  grdGoods->installEventFilter(this);
  // A goods dragged onto a line replaces its goods; below the lines it is
  // added.
  grdGoods->viewport()->installEventFilter(this);
  grdItems->viewport()->setAcceptDrops(true);
  grdItems->viewport()->installEventFilter(this);

  // The window works on a clone, so its search filter and cursor do not disturb other users of the
  // shared goods table. If that table is not open, FGoods stays closed and the methods that use it
  // return early.
  if (CdsDSSM && CdsDSSM->cdsVGoodsTeaFree() && CdsDSSM->cdsVGoodsTeaFree()->Active())
    FGoods->CloneCursor(CdsDSSM->cdsVGoodsTeaFree(), true);
  FGoodsModel = new TDataSetModel(this);
  FGoodsModel->SetReadOnly(true);
  FGoodsModel->SetDataSet(FGoods->Active() ? FGoods.get() : nullptr);
  FGoodsModel->SetColumns({{QStringLiteral("F_ShowID"), QStringLiteral(u"编号")},
                           {QStringLiteral("F_NAME"), QStringLiteral(u"名称")},
                           {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")}});
  grdGoods->setModel(FGoodsModel);
  new TDataSetSelectionSync(grdGoods, FGoodsModel);
  FItemsModel = new TDataSetModel(this);
  FItemsModel->SetReadOnly(true);
  FItemsModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"消费编号")},
                           {QStringLiteral("F_GOODSID"), QStringLiteral(u"项目")},
                           {QStringLiteral("F_PRICE"), QStringLiteral(u"单价")},
                           {QStringLiteral("F_AMOUNT"), QStringLiteral(u"数量")},
                           {QStringLiteral("F_STATE"), QStringLiteral(u"状态")},
                           {QStringLiteral("F_REMARK"), QStringLiteral(u"备注")},
                           {QStringLiteral("F_MINISTERID"), QStringLiteral(u"领班")},
                           {QStringLiteral("F_STARTDATETIME"), QStringLiteral(u"点单时间")},
                           {QStringLiteral("F_ENDDATETIME"), QStringLiteral(u"送单时间")}});
  FItemsModel->SetDataSet(FEdit->Items());
  grdItems->setModel(FItemsModel);
  new TDataSetSelectionSync(grdItems, FItemsModel);
  // The footer: the items and their quantity, as the lines come and change.
  const auto count = [this] {
    TClientDataSet* items = FEdit->Items();
    // Lines are counted, quantities are summed with their sign: a line of 2 and its return of -2
    // show 2 items and quantity 0.
    lblFooter->setText(QStringLiteral(u"合计:%1  数量:%2")
                           .arg(items->Active() ? items->RecordCount() : 0)
                           .arg(FEdit->AmountSum().toString()));
  };
  connect(FItemsModel, &QAbstractItemModel::modelReset, this, count);
  connect(FItemsModel, &QAbstractItemModel::dataChanged, this, count);
  // The data set was attached before the signals were connected, so the first text has to be set
  // directly.
  count();
  // Lines not saved yet are green.
  SetGridRowColor(grdItems, FItemsModel, [](TClientDataSet* ds, int row) {
    TField* id = ds->FindField(QStringLiteral("F_ID"));
    return id && TGratisConsumeEdit::IsUnsaved(ds->ValueAt(row, id->Index()).toString(true)) ? 0xC0DCC0 : -1;
  });
}

TGratistConsumeEdiTForm::~TGratistConsumeEdiTForm() {
  // The models are children of the window and outlive its members: FEdit and FGoods are destroyed
  // before QObject deletes the children. Detaching them here keeps the models from pointing at
  // freed data sets.
  FGoodsModel->SetDataSet(nullptr);
  FItemsModel->SetDataSet(nullptr);
}

void TGratistConsumeEdiTForm::LoadDataSource(const QString& aReceiveId, bool aIsLoadReceive) {
  FReceiveID = aReceiveId;
  TConsumeRuleClient consume;
  // Both packets are fetched before the grid is touched, so the old lines stay visible during the
  // calls. Without tea bills the second call is saved.
  const QByteArray items = Bytes(consume.GetGratisConsumeByReceiveID(aReceiveId));
  const QByteArray teaBills = ShopParameter.IsUseTeaBill ? Bytes(consume.GetTeaBillByReceiveID(aReceiveId)) : QByteArray();
  // The model lets go of the data set while Load replaces its fields and rows, and takes it up
  // again afterwards.
  FItemsModel->SetDataSet(nullptr);
  FEdit->Load(aReceiveId, items, teaBills);
  FItemsModel->SetDataSet(FEdit->Items());
  TClientDataSet bill;
  // The bill goes into the session's own data set where there is one, so that set is refreshed
  // too; otherwise the local one holds it for this call.
  TClientDataSet* shared = CdsDSSM ? FBill.cdsReceive : nullptr;
  if (aIsLoadReceive) {
    TReceiveRuleClient receive;
    (shared ? *shared : bill).SetData(receive.GetByID(aReceiveId));
  }
  // Without aIsLoadReceive nothing is fetched, and the row already in the shared set is used.
  TClientDataSet* row = shared && shared->Active() ? shared : &bill;
  // With no bill row the labels and the room fields keep their earlier values, which is what a
  // reload after saving relies on when there is no shared set.
  if (!row->Active() || row->IsEmpty()) return;
  auto text = [row](const char* f) {
    // A column that is not in the packet gives an empty text instead of failing.
    TField* field = row->FindField(QString::fromLatin1(f));
    return field ? field->AsString() : QString();
  };
  FRoomID = text("F_ROOMID");
  FRoomShowID = GetRoomShowID(FRoomID);
  FHandBrandShowID = GetHandBrandShowID(text("F_HANDBRANDID"));
  lblReceiveID->setText(text("F_ID"));
  lblDestineID->setText(text("F_DESTINEID"));
  lblHandBrand->setText(FHandBrandShowID);
  lblRoom->setText(FRoomShowID);
  lblAmount->setText(text("F_AMOUNT"));
}

void TGratistConsumeEdiTForm::FilterGoods() {
  if (!FGoods->Active()) return;
  // Runs on each typed change and again on Enter. Empty text gives a filter that lets all goods
  // through.
  FGoods->SetFilter(GratisGoodsFilter(edtSearch->text()));
  FGoods->SetFiltered(true);
}

void TGratistConsumeEdiTForm::AddGoods(const QString& aShowID, bool aAppend) {
  if (!FGoods->Active() || FGoods->IsEmpty()) return;
  // Locate also moves the goods list to the row found, and the fields below are read from there. A
  // dragged goods comes in this way; the other callers pass an empty number and use the current
  // row.
  if (!aShowID.isEmpty() && !FGoods->Locate(QStringLiteral("F_ShowID"), Variant(aShowID))) {
    ReceptionInfo(QStringLiteral(u"您添加的的项目不存在,请检查!"));
    return;
  }
  // The goods is copied out before the filter is lifted below, since that can change the current
  // row.
  TGratisConsumeEdit::TGoods goods{FGoods->FieldByName(QStringLiteral("F_ID"))->AsString(),
                                   FGoods->FieldByName(QStringLiteral("F_State"))->AsString(),
                                   FGoods->FieldByName(QStringLiteral("F_PRICE"))->AsCurrency()};
  // The area stays empty outside this mode or when the room table is not there, and FEdit then
  // leaves the column alone.
  QString area;
  if (ShopParameter.IsUseRURMode && CdsDSSM && CdsDSSM->cdsRoom())
    area = LookupValue(CdsDSSM->cdsRoom(), QStringLiteral("F_ID"), Variant(FRoomID), QStringLiteral("F_ROOMAREANAME")).toString();
  FEdit->AddGoods(goods, aAppend, ShopParameter.IsUseTeaBill, [] { return GetNewStringIDByShop(62); }, area, RoutineNow());
  // The old search text is selected, so the next typed character replaces it.
  edtSearch->setFocus();
  edtSearch->selectAll();
  // The full list is shown again although the search text stays; this is why Enter has to filter
  // anew.
  FGoods->SetFiltered(false);
}

// The result is not needed: for an unsaved line or an empty list nothing happens.
void TGratistConsumeEdiTForm::ReturnItem() { FEdit->ReturnCurrent(); }
void TGratistConsumeEdiTForm::DeliverItem() { FEdit->DeliverCurrent(RoutineNow()); }
// The right is passed on and tested per line, so an unsaved line can be deleted without it.
void TGratistConsumeEdiTForm::DeleteItem() { FEdit->DeleteCurrent(HasPopedomIn(UserPopedom, 35)); }

void TGratistConsumeEdiTForm::Save() {
  TClientDataSet* items = FEdit->Items();
  // Ends an edit still open in either set, so that its changes are part of the change count and
  // the delta.
  items->CheckBrowseMode();
  FEdit->TeaBills()->CheckBrowseMode();
  if (!FEdit->HasChanges(ShopParameter.IsUseTeaBill)) {
    ReceptionInfo(QStringLiteral(u"没有需要保存的信息！"));
    return;
  }
  // Collected from the change state, which the reload at the end replaces.
  const std::vector<TGratisConsumeEdit::TAnnounce> announce = FEdit->ToAnnounce();
  // The ids are assigned before the delta is taken, so the delta carries them.
  AssignAutoIDsByShop(items, 63, 2, CurrentShopID);
  // A set without changes is sent as an empty Variant, so a save of items alone carries no
  // tea-bill delta, and the other way round.
  const Variant itemDelta = items->ChangeCount() > 0 ? items->Delta() : Variant();
  const Variant teaDelta =
      ShopParameter.IsUseTeaBill && FEdit->TeaBills()->ChangeCount() > 0 ? FEdit->TeaBills()->Delta() : Variant();
  TConsumeRuleClient consume;
  int errors = 0;
  QString message;
  // A lost answer over stored items and tea bills goes on as stored (one
  // transaction holds both).
  LostAnswer::Save([&] { consume.SaveConsumeAndTeaBillData(itemDelta, teaDelta, Variant(), 1, errors, message); },
                   [&] {
                     TConsumeRuleClient read;
                     // One delta is enough to tell whether the save went through. The items are
                     // checked when there are any, and the tea bills only when no item changed.
                     return itemDelta.isEmptyOrNull()
                                ? LostAnswer::Holds([&] { return read.GetTeaBillByReceiveID(FReceiveID); }, teaDelta)
                                : LostAnswer::Holds([&] { return read.GetGratisConsumeByReceiveID(FReceiveID); }, itemDelta);
                   });
  if (errors == 0) consume.AsyncNotifyGenerateRoom(CurrentShopID);
  TWexoBackgroundWorker::Schedule(1005);
  // The failure path returns before the reload, so the entered lines stay in the grid, and nothing
  // is announced or printed.
  if (errors != 0) {
    edtSearch->setFocus();
    if (FGoods->Active()) FGoods->SetFiltered(false);
    ReceptionInfo(QStringLiteral(u"保存信息失败！"), MB::ICONERROR);
    return;
  }
  // Each line gets its own voice call and its own ticket. The ticket takes a whole number, cut
  // towards zero: 2.5 becomes 2, and a returned line stays negative.
  for (const TGratisConsumeEdit::TAnnounce& a : announce) {
    TWexoService::PlayVoice(SpeakOption.TeaAworkToSpeak, QString(), FRoomShowID, QString(), a.GoodsID, true);
    const QString ticket = TWexoService::EncTeaPrintXMLStr(FRoomShowID, FHandBrandShowID, GetGoodsName(a.GoodsID),
                                                           QString(), int32_t(a.Amount.trunc()), LoginUserName);
    TWexoService::SendMsgToPrint(QStringLiteral(u"茶水"), QString(), ticket, a.GoodsID, FRoomID);
  }
  // Replaces the edited rows with those the server stored, which also empties the change state.
  // The header was not changed by the save, so the bill itself is not fetched again.
  LoadDataSource(FReceiveID, false);
  ShowPanelHint(pnlSaved, Qt::red, 1000);
}

namespace {
// Shared by the drag and the drop side. Drags of another type are not accepted, so text or files
// from elsewhere cannot become a line.
const QString GoodsMime = QStringLiteral("application/x-wexo-free-goods");
}

void TGratistConsumeEdiTForm::DropGoods(const QString& aShowID, const QPoint& aAt) {
  // Below the last line indexAt gives an invalid index with row -1, which leads to appending.
  const int row = grdItems->indexAt(aAt).row();
  // FEdit replaces the goods on the current line, so the line under the mouse has to become
  // current first. If that fails the goods is appended, so no other line is overwritten.
  if (row >= 0 && FItemsModel->SetCurrentRow(row))
    AddGoods(aShowID, false);
  else
    AddGoods(aShowID, true);
}

QMimeData* TGratistConsumeEdiTForm::GoodsDragData() const {
  if (!FGoods->Active() || FGoods->IsEmpty()) return nullptr;
  // Only the display number travels, and the drop finds the goods by it again. The caller owns the
  // object; in a drag QDrag takes it over.
  auto* data = new QMimeData;
  data->setData(GoodsMime, FGoods->FieldByName(QStringLiteral("F_ShowID"))->AsString().toUtf8());
  return data;
}

bool TGratistConsumeEdiTForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  const bool mouseEvent = aEvent->type() == QEvent::MouseButtonPress || aEvent->type() == QEvent::MouseMove;
  if (aWatched == grdGoods->viewport() && mouseEvent) {
    auto* mouse = static_cast<QMouseEvent*>(aEvent);
    if (aEvent->type() == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
      // The press is only noted and still goes on to the table, so a click selects a row as usual.
      FDragStart = mouse->position().toPoint();
    } else if (aEvent->type() == QEvent::MouseMove && (mouse->buttons() & Qt::LeftButton) &&
               (mouse->position().toPoint() - FDragStart).manhattanLength() >= QApplication::startDragDistance() &&
               FGoods->Active() && !FGoods->IsEmpty()) {
      // Reached only once the mouse has moved the system's drag distance with the left button
      // down, so a slightly shaky click starts no drag. The conditions above also make sure that
      // GoodsDragData does not return null.
      auto* drag = new QDrag(grdGoods);
      drag->setMimeData(GoodsDragData());
      // Returns only when the drag has ended; the drop on the other grid is handled in this same
      // filter meanwhile.
      drag->exec(Qt::CopyAction);
      return true;
    }
  } else if (aWatched == grdItems->viewport()) {
    // Enter and move must both be accepted, or Qt will not deliver the drop. Both event types
    // derive from QDropEvent, so one cast serves them.
    if (aEvent->type() == QEvent::DragEnter || aEvent->type() == QEvent::DragMove) {
      auto* drag = static_cast<QDropEvent*>(aEvent);
      if (drag->mimeData()->hasFormat(GoodsMime)) drag->acceptProposedAction();
      return true;
    }
    if (aEvent->type() == QEvent::Drop) {
      auto* drop = static_cast<QDropEvent*>(aEvent);
      // A foreign drop is swallowed without being accepted, so the table does not try to handle it
      // either.
      if (!drop->mimeData()->hasFormat(GoodsMime)) return true;
      drop->acceptProposedAction();
      DropGoods(QString::fromUtf8(drop->mimeData()->data(GoodsMime)), drop->position().toPoint());
      return true;
    }
  }
  if (aEvent->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(aEvent);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (aWatched == edtSearch) {
      // Down leaves the edit for the list, where the arrow keys choose a row and Enter adds it.
      if (key->key() == Qt::Key_Down) {
        grdGoods->setFocus();
        return true;
      }
      if (enter && FGoods->Active()) {
        // Adding a goods lifts the filter but leaves the text, so the count below would otherwise
        // cover the whole list.
        FilterGoods();
        // One hit is added at once and several move the focus to the list for a choice. With no
        // hit nothing is added and the focus stays in the edit.
        if (FGoods->RecordCount() == 1)
          AddGoods(QString(), true);
        else if (FGoods->RecordCount() > 1)
          grdGoods->setFocus();
        // Enter is consumed here; passed on, it would reach the dialog and could press one of its
        // buttons.
        return true;
      }
      // While the edit is empty, Left and Right step through the bill's lines. Once there is text
      // they move the caret as usual.
      if (edtSearch->text().isEmpty() && (key->key() == Qt::Key_Right || key->key() == Qt::Key_Left)) {
        if (!FEdit->Items()->IsEmpty()) key->key() == Qt::Key_Right ? FEdit->Items()->Next() : FEdit->Items()->Prior();
        return true;
      }
    } else if (aWatched == grdGoods && enter) {
      // Adds the current row of the list as a new line; it does not replace the current line,
      // which only a drop can do.
      AddGoods(QString(), true);
      return true;
    }
  }
  return TBaseForm::eventFilter(aWatched, aEvent);
}

void OpenGratistConsumeForm(TBillSession& aBill, QWidget* aOwner, const QString& aReceiveID) {
  // The form lives on the stack and exec blocks until it is closed, so aBill has to stay valid
  // only for this call. Loading with true reads the bill anew before the window appears.
  TGratistConsumeEdiTForm form(aBill, aOwner);
  form.LoadDataSource(aReceiveID, true);
  form.exec();
}
