/*
 * Edits and sends the state of a room's smart console, and lists rooms by one special switch. The
 * console form builds its controls from the ConsoleFunctions table, and Controls and EnableBoxes
 * share that table's index throughout. LoadData fills the datasets and the controls; from there a
 * save packs the controls into three status and three enable bytes, stores them and sends them to
 * the device, while AloneMode sends a click at once. The current row of cdsGDCMode is the scene
 * that the scene methods act on. FLoadingUI and FChangingScene keep values set by the program from
 * being sent as commands.
 */
#include "devices/forms/room_console.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "devices/center_console.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/log4wexo.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field_text.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/glance_desk_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/frontdesk/smart_list_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

// A QPointer turns null by itself when the form is destroyed, so ShowGDConsoleCenter then builds a
// new form instead of using a dangling pointer.
QPointer<TGDConsoleCenterForm> SharedConsoleForm;

QPushButton* ConsoleButton(const char* name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(QLatin1String(name));
  b->setAutoDefault(false);
  return b;
}

// A missing or null field reads as 0, so callers cannot tell it from a stored 0; a scene without
// an F_INDEX value, for one, counts as index 0.
int IntOf(TClientDataSet* ds, const char* field) {
  TField* f = ds->FindField(QLatin1String(field));
  return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A field the dataset lacks is skipped silently. Callers bring the row into Edit or Append first
// and Post it afterwards.
void SetInt(TClientDataSet* ds, const char* field, int value) {
  if (TField* f = ds->FindField(QLatin1String(field))) f->SetAsInteger(value);
}


// Also a lookup key: SelectScene searches the picker and F_NAME for it, so it has to match the
// stored scene's name.
const QString DefaultSceneName = QStringLiteral(u"默认");
const QString WarningCaption = QStringLiteral(u"警告");

}  // namespace

TGDConsoleCenterForm::TGDConsoleCenterForm(QWidget* owner) : TBaseForm(owner) {
  setWindowTitle(QStringLiteral("岚舟智能中控台"));
  SetOriginCaption(windowTitle());
  setObjectName(QStringLiteral("GDConsoleCenterForm"));
  cdsRoom = new TClientDataSet(QStringLiteral("cdsRoom"));
  cdsSmartList = new TClientDataSet(QStringLiteral("cdsSmartList"));
  cdsGDCMode = new TClientDataSet(QStringLiteral("cdsGDCMode"));
  cdsGDCState = new TClientDataSet(QStringLiteral("cdsGDCState"));

  auto* top = new QVBoxLayout(this);
  lblHeader = new QLabel(this);
  lblHeader->setObjectName(QStringLiteral("lblHeader"));
  QFont hf = lblHeader->font();
  hf.setBold(true);
  hf = PointsLarger(hf, 3);
  lblHeader->setFont(hf);
  top->addWidget(lblHeader);
  auto* info = new QHBoxLayout;
  lblRoom = new QLabel(this);
  lblRoom->setObjectName(QStringLiteral("lblRoom"));
  lblAddress = new QLabel(this);
  lblAddress->setObjectName(QStringLiteral("lblAddress"));
  cbSetEnable = new QCheckBox(QStringLiteral("设置使能"), this);
  cbSetEnable->setObjectName(QStringLiteral("cbSetEnable"));
  cbSceneEdit = new QCheckBox(QStringLiteral("设置情景模式"), this);
  cbSceneEdit->setObjectName(QStringLiteral("cbSceneEdit"));
  info->addWidget(lblRoom);
  info->addWidget(lblAddress);
  info->addStretch();
  info->addWidget(cbSetEnable);
  info->addWidget(cbSceneEdit);
  top->addLayout(info);

  // The functions, in boxes by kind.
  const auto& table = ConsoleFunctions();
  // Number, slider and enable-only rows keep their null entry in Controls, so code that reads it
  // tests for null.
  Controls.assign(table.size(), nullptr);
  EnableBoxes.assign(table.size(), nullptr);
  // The Group of an option row indexes this array, so it must lie in 0 to 3.
  QButtonGroup* groups[4];
  for (auto*& g : groups) {
    g = new QButtonGroup(this);
    g->setExclusive(true);
  }
  // The numbers are indexes into ConsoleFunctions. Each table row has to appear in a box here: a
  // row left out keeps a null in EnableBoxes, which EnableFlags and FillFromBytes dereference
  // untested.
  const struct {
    const char16_t* caption;
    std::vector<int> rows;
  } boxes[] = {{u"总开关与模式", {0, 1, 2, 3, 15}},
               {u"空调", {4, 5, 6, 7, 8, 9, 10}},
               {u"窗帘与亮度", {11, 12, 13, 14}},
               {u"灯光与电器", {16, 17, 18, 19, 20, 21, 22, 23}}};
  auto* functions = new QGridLayout;
  int column = 0;
  for (const auto& box : boxes) {
    auto* gb = new QGroupBox(QString::fromUtf16(box.caption), this);
    auto* grid = new QGridLayout(gb);
    int row = 0;
    for (int i : box.rows) {
      const TConsoleFunction& f = table[i];
      const QString name = QString::fromLatin1(f.Name);
      auto* enable = new QCheckBox(gb);
      enable->setObjectName(QStringLiteral("en") + name);
      enable->setToolTip(QStringLiteral("使能"));
      EnableBoxes[i] = enable;
      grid->addWidget(enable, row, 0);
      const QString caption = QString::fromUtf16(f.Caption);
      switch (f.Kind) {
        case TConsoleControlKind::Toggle: {
          auto* c = new QCheckBox(caption, gb);
          Controls[i] = c;
          break;
        }
        case TConsoleControlKind::Option: {
          auto* c = new QRadioButton(caption, gb);
          groups[f.Group]->addButton(c);
          Controls[i] = c;
          break;
        }
        case TConsoleControlKind::Number: {
          seTemperature = new QSpinBox(gb);
          seTemperature->setObjectName(QStringLiteral("seTemperature"));
          // The spin box clamps to this range, so a temperature that IntOf reads as 0 from a null
          // field shows as 17.
          seTemperature->setRange(17, 36);
          seTemperature->setValue(26);
          seTemperature->setSuffix(QStringLiteral(" ℃"));
          grid->addWidget(new QLabel(caption, gb), row, 1);
          grid->addWidget(seTemperature, row, 2);
          break;
        }
        case TConsoleControlKind::Slider: {
          tbBright = new QSlider(Qt::Horizontal, gb);
          tbBright->setObjectName(QStringLiteral("tbBright"));
          tbBright->setRange(0, 100);
          tbBright->setValue(100);
          grid->addWidget(new QLabel(caption, gb), row, 1);
          grid->addWidget(tbBright, row, 2);
          break;
        }
        case TConsoleControlKind::EnableOnly:
          enable->setText(caption);
          break;
      }
      // clicked comes from the user and not from setChecked, so filling the controls sends nothing
      // through this connection.
      if (Controls[i]) {
        Controls[i]->setObjectName(QStringLiteral("ctl") + name);
        grid->addWidget(Controls[i], row, 1, 1, 2);
        connect(Controls[i], &QAbstractButton::clicked, this,
                [this, i](bool checked) { SendAlone(ConsoleFunctions()[i].Code, checked ? 1 : 0, false); });
      }
      ++row;
    }
    grid->setRowStretch(row, 1);
    functions->addWidget(gb, 0, column++);
  }
  top->addLayout(functions);
  // seTemperature and tbBright are made only by a Number and a Slider row, so the table must hold
  // both. valueChanged also fires when the program sets the value, which the flags tested in
  // SendAlone filter out.
  connect(seTemperature, &QSpinBox::valueChanged, this, [this](int v) { SendAlone(18, v, true); });
  // The slider sends on press and on release, not at each step between: in alone mode, dragging it
  // from 100 to 40 sends two commands, not sixty.
  connect(tbBright, &QSlider::sliderPressed, this, [this] { SendAlone(31, tbBright->value(), true); });
  connect(tbBright, &QSlider::sliderReleased, this, [this] { SendAlone(31, tbBright->value(), true); });

  gbScene = new QGroupBox(QStringLiteral("情景模式"), this);
  gbScene->setObjectName(QStringLiteral("gbScene"));
  auto* scenes = new QHBoxLayout(gbScene);
  cbScene = new QComboBox(gbScene);
  cbScene->setObjectName(QStringLiteral("cbScene"));
  cbScene->setMinimumWidth(160);
  btnAddScene = ConsoleButton("btnAddScene", QStringLiteral("新增情景"), gbScene);
  btnCopyScene = ConsoleButton("btnCopyScene", QStringLiteral("复制情景"), gbScene);
  btnDeleteScene = ConsoleButton("btnDeleteScene", QStringLiteral("删除情景"), gbScene);
  btnSaveScene = ConsoleButton("btnSaveScene", QStringLiteral("保存情景"), gbScene);
  btnSwitchScene = ConsoleButton("btnSwitchScene", QStringLiteral("切换情景"), gbScene);
  scenes->addWidget(cbScene);
  for (QPushButton* b : {btnSwitchScene, btnAddScene, btnCopyScene, btnDeleteScene, btnSaveScene}) scenes->addWidget(b);
  scenes->addStretch();
  top->addWidget(gbScene);

  auto* buttons = new QHBoxLayout;
  btnLoad = ConsoleButton("btnLoad", QStringLiteral("从数据库加载"), this);
  btnUpdateDB = ConsoleButton("btnUpdateDB", QStringLiteral("更新设备中控状态"), this);
  btnUpdateDB->setToolTip(QStringLiteral("让设备上报中控状态, 保存到数据库"));
  btnSaveRoom = ConsoleButton("btnSaveRoom", QStringLiteral("保存本房间"), this);
  btnClose = ConsoleButton("btnClose", QStringLiteral("关闭"), this);
  buttons->addWidget(btnLoad);
  buttons->addWidget(btnUpdateDB);
  buttons->addStretch();
  buttons->addWidget(btnSaveRoom);
  buttons->addWidget(btnClose);
  top->addLayout(buttons);
  auto* status = new QHBoxLayout;
  for (int i = 0; i < 3; ++i) {
    Panels[i] = new QLabel(this);
    Panels[i]->setObjectName(QStringLiteral("stPanel%1").arg(i));
    Panels[i]->setFrameShape(QFrame::StyledPanel);
    status->addWidget(Panels[i], i == 2 ? 2 : 1);
  }
  top->addLayout(status);

  // Ticked before the connect, so that ApplySceneEditing at the end of the constructor really
  // changes it from on to off. That change emits toggled, which hides the enable boxes; a box
  // already unticked would emit nothing and leave them visible.
  cbSetEnable->setChecked(true);
  connect(cbSetEnable, &QCheckBox::toggled, this, [this](bool on) {
    for (QCheckBox* b : EnableBoxes) b->setVisible(on);
  });
  connect(cbSceneEdit, &QCheckBox::toggled, this, [this] { ApplySceneEditing(); });
  // activated reports picks by the user only, so setCurrentIndex elsewhere does not come through
  // here. The picked index is written to the state row in memory and reaches the database with
  // SaveRoomState. The Locate makes the scene the current row, on which saving, copying and
  // deleting then work.
  connect(cbScene, &QComboBox::activated, this, [this] {
    const int index = cbScene->currentData().toInt();
    if (cdsGDCState->Active() && !cdsGDCState->IsEmpty()) {
      cdsGDCState->Edit();
      SetInt(cdsGDCState, "F_MODEINDEX", index);
      cdsGDCState->Post();
    }
    if (cdsGDCMode->Active() && cdsGDCMode->Locate(QStringLiteral("F_INDEX"), Variant(index))) ShowCurrentScene();
  });
  connect(btnSaveRoom, &QPushButton::clicked, this, [this] { SaveRoomState(); });
  connect(btnAddScene, &QPushButton::clicked, this, [this] { AddScene(false); });
  connect(btnCopyScene, &QPushButton::clicked, this, [this] { AddScene(true); });
  connect(btnDeleteScene, &QPushButton::clicked, this, [this] { DeleteScene(); });
  connect(btnSaveScene, &QPushButton::clicked, this, [this] { SaveScene(); });
  connect(btnSwitchScene, &QPushButton::clicked, this, [this] { SendSwitchMode(); });
  connect(btnUpdateDB, &QPushButton::clicked, this, [this] { SendUpdateDB(); });
  connect(btnLoad, &QPushButton::clicked, this, [this] { LoadData(RoomID, Address, AloneMode, QString()); });
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  ApplySceneEditing();
}

// The datasets were created without an owner, so the form deletes them itself.
TGDConsoleCenterForm::~TGDConsoleCenterForm() {
  delete cdsRoom;
  delete cdsSmartList;
  delete cdsGDCMode;
  delete cdsGDCState;
}

bool TGDConsoleCenterForm::SceneEditing() const { return cbSceneEdit->isChecked(); }

void TGDConsoleCenterForm::SetHeader() {
  lblHeader->setText(SceneEditing() ? QStringLiteral("情景模式修改")
                     : AloneMode    ? QStringLiteral("单开关控制模式")
                                    : QStringLiteral("房间中控修改"));
}

void TGDConsoleCenterForm::ApplyAloneMode() {
  cbSetEnable->setChecked(false);
  cbSetEnable->setVisible(!AloneMode);
  cbSceneEdit->setVisible(!AloneMode);
  // Alone mode excludes scene editing. In the other mode the tick is left as it is, so the reload
  // after a scene save stays in editing.
  if (AloneMode) cbSceneEdit->setChecked(false);
  gbScene->setVisible(true);
  // Called outright, because setChecked emits toggled only on a change and the visible buttons
  // depend on AloneMode too.
  ApplySceneEditing();
}

void TGDConsoleCenterForm::ApplySceneEditing() {
  const bool on = SceneEditing();
  for (QPushButton* b : {btnAddScene, btnCopyScene, btnDeleteScene, btnSaveScene}) b->setVisible(on);
  for (QWidget* w : {static_cast<QWidget*>(btnLoad), static_cast<QWidget*>(btnUpdateDB), static_cast<QWidget*>(lblRoom),
                     static_cast<QWidget*>(lblAddress)})
    w->setVisible(!on);
  for (QLabel* p : Panels) p->setVisible(!on);
  btnSaveRoom->setVisible(!on && !AloneMode);
  btnSwitchScene->setVisible(!on && AloneMode);
  // Reaches the enable boxes through toggled: they show while a scene is edited and hide
  // otherwise, until the user ticks cbSetEnable.
  cbSetEnable->setChecked(on);
  SetHeader();
}

std::vector<bool> TGDConsoleCenterForm::EnableFlags() const {
  std::vector<bool> flags;
  for (QCheckBox* b : EnableBoxes) flags.push_back(b->isChecked());
  return flags;
}

// A row without a button yields false, which keeps the flags aligned with the table for
// StatusBytesOf.
std::vector<bool> TGDConsoleCenterForm::StatusFlags() const {
  std::vector<bool> flags;
  for (QAbstractButton* c : Controls) flags.push_back(c && c->isChecked());
  return flags;
}

// Enable bits are applied to each table row, status bits only where the row has a button and a
// StatusByte of 0 or more. Callers hold FLoadingUI or FChangingScene, because the temperature set
// at the end emits valueChanged and would otherwise be sent in alone mode.
void TGDConsoleCenterForm::FillFromBytes(int e1, int e2, int e3, int s1, int s2, int s3, int bright, int temperature) {
  const TConsoleBytes enable{e1, e2, e3}, state{s1, s2, s3};
  const auto& table = ConsoleFunctions();
  for (std::size_t i = 0; i < table.size(); ++i) {
    EnableBoxes[i]->setChecked(EnableBitOf(enable, table[i]));
    if (Controls[i] && table[i].StatusByte >= 0) {
      // An option of an exclusive group is cleared through its group.
      auto* group = Controls[i]->group();
      const bool exclusive = group && group->exclusive();
      // Qt refuses to uncheck the checked button of an exclusive group, so the old option would
      // survive a state in which its bit is clear. Exclusivity is lifted for the clearing and put
      // back right after.
      if (exclusive && !StatusBitOf(state, table[i])) group->setExclusive(false);
      Controls[i]->setChecked(StatusBitOf(state, table[i]));
      if (exclusive) group->setExclusive(true);
    }
  }
  tbBright->setValue(bright);
  seTemperature->setValue(temperature);
}

void TGDConsoleCenterForm::ShowCurrentScene() {
  if (!cdsGDCMode->Active() || !cdsGDCState->Active() || cdsGDCMode->IsEmpty()) return;
  FChangingScene = true;
  FillFromBytes(IntOf(cdsGDCMode, "F_ENABLEONE"), IntOf(cdsGDCMode, "F_ENABLETWO"), IntOf(cdsGDCMode, "F_ENABLETHREE"),
                IntOf(cdsGDCMode, "F_STATUSONE"), IntOf(cdsGDCMode, "F_STATUSTWO"), IntOf(cdsGDCMode, "F_STATUSTHREE"),
                IntOf(cdsGDCMode, "F_BRIGHT"), IntOf(cdsGDCMode, "F_TEMPERATURE"));
  if (!SceneEditing()) Panels[0]->setText(QStringLiteral("已加载情景:") + FieldText(cdsGDCMode, "F_NAME"));
  FChangingScene = false;
}

// The item data is F_INDEX, on which the pick handler, SendSwitchMode and the findData in LoadData
// rely; the position in the list may differ from it. The scan moves the dataset's cursor, so the
// bookmark brings back the scene that was current.
void TGDConsoleCenterForm::FillScenePicker() {
  cbScene->clear();
  if (!cdsGDCMode->Active()) return;
  const TBookmark mark = cdsGDCMode->GetBookmark();
  for (cdsGDCMode->First(); !cdsGDCMode->Eof(); cdsGDCMode->Next())
    cbScene->addItem(FieldText(cdsGDCMode, "F_NAME"), IntOf(cdsGDCMode, "F_INDEX"));
  if (cdsGDCMode->BookmarkValid(mark)) cdsGDCMode->GotoBookmark(mark);
}

// Picker and dataset cursor are moved separately, since setCurrentIndex does not run the pick
// handler. A name missing from the picker leaves its selection alone.
void TGDConsoleCenterForm::SelectScene(const QString& name) {
  const int i = cbScene->findText(name);
  if (i >= 0) cbScene->setCurrentIndex(i);
  if (cdsGDCMode->Active()) cdsGDCMode->Locate(QStringLiteral("F_NAME"), Variant(name));
  ShowCurrentScene();
}

// An unticked function also disables the other rows with its Code, so two options sent under one
// code go grey together if either is not enabled. The slider has no entry in Controls and is found
// by its kind.
void TGDConsoleCenterForm::DisableUnenabled() {
  const auto& table = ConsoleFunctions();
  for (std::size_t e = 0; e < table.size(); ++e) {
    if (EnableBoxes[e]->isChecked()) continue;
    for (std::size_t i = 0; i < table.size(); ++i) {
      if (table[i].Code != table[e].Code) continue;
      if (Controls[i]) Controls[i]->setEnabled(false);
      if (table[i].Kind == TConsoleControlKind::Slider) tbBright->setEnabled(false);
    }
  }
}

// A given address wins over a given room, and the counterpart is looked up in the device list.
// FNotValid is raised when that lookup fails and is not lowered here, so a caller that tests it
// clears it first. With neither given, RoomID is empty and the address is "0"; SendSwitchMode
// takes an empty RoomID as all devices.
void TGDConsoleCenterForm::LoadData(const QString& room, const QString& address, bool alone, const QString& sceneName) {
  FLoadingUI = true;
  // The destructor resets the flag on every way out, so FLoadingUI cannot stay set and silence the
  // sending methods.
  struct TLoadingEnd {
    bool& flag;
    ~TLoadingEnd() { flag = false; }
  } loadingEnd{FLoadingUI};
  FillCdsData(cdsRoom, TRoomRuleClient().GetByShopID(CurrentShopID));
  FillCdsData(cdsSmartList, TSmartListRuleClient().GetAll(CurrentShopID));
  if (!address.isEmpty()) {
    Address = address;
    if (cdsSmartList->Active() && cdsSmartList->Locate(QStringLiteral("F_ADDRESS"), Variant(address)))
      RoomID = FieldText(cdsSmartList, "F_ROOMID");
    else
      FNotValid = true;
  } else if (!room.isEmpty()) {
    RoomID = room;
    if (cdsSmartList->Active() && cdsSmartList->Locate(QStringLiteral("F_ROOMID"), Variant(room)))
      Address = FieldText(cdsSmartList, "F_ADDRESS");
    else
      FNotValid = true;
  } else {
    RoomID.clear();
    Address = QStringLiteral("0");
  }
  const QString roomShown = RoomID.isEmpty() || !cdsRoom->Active()
                                ? QString()
                                : cdsRoom->Lookup(QStringLiteral("F_ID"), Variant(RoomID), QStringLiteral("F_SHOWID")).toString();
  lblRoom->setText(QStringLiteral("房间:") + roomShown);
  lblAddress->setText(QStringLiteral("设备地址:") + (RoomID.isEmpty() && address.isEmpty() ? QString() : Address));
  // Has to precede ApplyAloneMode, which reads it and may end scene editing; the choice below
  // between room state and scene asks SceneEditing in turn.
  AloneMode = alone;
  ApplyAloneMode();
  FillCdsData(cdsGDCMode, TGlanceDeskRuleClient().GetModeList(CurrentShopID));
  FillCdsData(cdsGDCState, TGlanceDeskRuleClient().GetGDCState(Address, CurrentShopID));
  FillScenePicker();
  const bool hasRows = cdsGDCState->Active() && !cdsGDCState->IsEmpty();
  // While a scene is being edited, or when this address has no state row, the controls show a
  // scene instead of the room's own state.
  if (hasRows && !SceneEditing() && cdsGDCState->Locate(QStringLiteral("F_ADDRESS"), Variant(Address))) {
    FillFromBytes(IntOf(cdsGDCState, "F_ENABLEONE"), IntOf(cdsGDCState, "F_ENABLETWO"), IntOf(cdsGDCState, "F_ENABLETHREE"),
                  IntOf(cdsGDCState, "F_STATUSONE"), IntOf(cdsGDCState, "F_STATUSTWO"),
                  IntOf(cdsGDCState, "F_STATUSTHREE"), IntOf(cdsGDCState, "F_BRIGHT"),
                  IntOf(cdsGDCState, "F_TEMPERATURE"));
    const int mode = IntOf(cdsGDCState, "F_MODEINDEX");
    const auto& table = ConsoleFunctions();
    // The stored mode ticks the option that stands for it: F_MODEINDEX 2 ticks the row whose
    // SceneIndex is 2. A negative SceneIndex stands for no scene, and a row with any other needs a
    // button in Controls.
    for (std::size_t i = 0; i < table.size(); ++i)
      if (table[i].SceneIndex >= 0 && table[i].SceneIndex == mode) Controls[i]->setChecked(true);
    const int picked = cbScene->findData(mode);
    if (picked >= 0) cbScene->setCurrentIndex(picked);
    Panels[0]->setText(QStringLiteral("发送时间: ") + FieldText(cdsGDCState, "F_WRITEDATETIME"));
    Panels[1]->setText(QStringLiteral("读取时间: ") + FieldText(cdsGDCState, "F_READDATETIME"));
    Panels[2]->setText(QStringLiteral("读取完毕"));
  } else {
    Panels[0]->clear();
    Panels[1]->clear();
    Panels[2]->setText(hasRows ? QStringLiteral("当前房间未设置")
                               : QStringLiteral("当前房间未设置, 点击保存可应用默认设置"));
    SelectScene(hasRows && !sceneName.isEmpty() ? sceneName : DefaultSceneName);
  }
  // Runs last, since it reads the enable boxes filled above.
  if (AloneMode) DisableUnenabled();
}

// Sends only in alone mode and while nothing is being filled in. withValue merely adds the value
// to the log line; the command carries it either way.
void TGDConsoleCenterForm::SendAlone(int code, int value, bool withValue) {
  if (!AloneMode || FLoadingUI || FChangingScene) return;
  QString line = QStringLiteral("SendAlone pvIndex:%1 pvRoomID:%2").arg(code).arg(RoomID);
  if (withValue) line += QStringLiteral(" pvByte:%1").arg(value);
  LogInfo(line);
  SendCenterConsoleCommand(RoomID, OneControlCommand(code, value));
}

// The controls are read into locals first: LoadData refills them after the save, while the
// commands at the end must still carry the values that were saved.
void TGDConsoleCenterForm::SaveRoomState() {
  const TConsoleBytes status = StatusBytesOf(StatusFlags());
  const TConsoleBytes enable = EnableBytesOf(EnableFlags());
  const int temperature = seTemperature->value();
  const int bright = tbBright->value();
  if (!cdsGDCState->Active()) ClearCDS(cdsGDCState);
  // A single row is taken as this address's state and keeps its F_ADDRESS and F_MODEINDEX.
  // Otherwise a new row gets the address and the index of the current scene, or 0 when there are
  // no scenes.
  if (cdsGDCState->RecordCount() == 1) {
    cdsGDCState->First();
    cdsGDCState->Edit();
  } else {
    cdsGDCState->Append();
    cdsGDCState->FieldByName(QStringLiteral("F_ADDRESS"))->SetAsString(Address);
    SetInt(cdsGDCState, "F_MODEINDEX", cdsGDCMode->Active() && !cdsGDCMode->IsEmpty() ? IntOf(cdsGDCMode, "F_INDEX") : 0);
  }
  SetInt(cdsGDCState, "F_STATUSONE", status[0]);
  SetInt(cdsGDCState, "F_STATUSTWO", status[1]);
  SetInt(cdsGDCState, "F_STATUSTHREE", status[2]);
  SetInt(cdsGDCState, "F_ENABLEONE", enable[0]);
  SetInt(cdsGDCState, "F_ENABLETWO", enable[1]);
  SetInt(cdsGDCState, "F_ENABLETHREE", enable[2]);
  SetInt(cdsGDCState, "F_TEMPERATURE", temperature);
  SetInt(cdsGDCState, "F_BRIGHT", bright);
  cdsGDCState->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  cdsGDCState->FieldByName(QStringLiteral("F_WRITEDATETIME"))->SetAsDateTime(TDateTime::Now());
  cdsGDCState->Post();
  QString message;
  const bool ok = TGlanceDeskRuleClient().SaveGDCState(cdsGDCState->Delta(), message);
  // After a failed save the controls go back to the stored state and nothing is sent to the
  // device.
  if (!ok) {
    AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONINFORMATION);
    LoadData(RoomID, Address, AloneMode, QString());
    return;
  }
  AppMessageBox(QStringLiteral("保存成功!"), AppCaption, MB::ICONINFORMATION);
  LoadData(RoomID, Address, AloneMode, QString());
  // The values just saved go to the console.
  TCenterConsoleCommand state;
  state.CommandType = ConsoleCommand::RoomStatus;
  state.OneByte = status[0];
  state.TwoByte = status[1];
  state.ThreeByte = status[2];
  state.BRight = bright;
  state.Degrees = temperature;
  SendCenterConsoleCommand(RoomID, state);
  TCenterConsoleCommand enabled;
  enabled.CommandType = ConsoleCommand::RoomEnable;
  enabled.OneByte = enable[0];
  enabled.TwoByte = enable[1];
  enabled.ThreeByte = enable[2];
  SendCenterConsoleCommand(RoomID, enabled);
}

// Changes the local dataset only; the new scene reaches the service in the Delta of a later
// SaveScene or DeleteScene.
void TGDConsoleCenterForm::AddScene(bool copy) {
  if (!cdsGDCMode->Active()) return;
  if (cdsGDCMode->RecordCount() >= MaxConsoleScenes) {
    AppMessageBox(QStringLiteral("情景模式数已达上限, 请修改其他模式!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  std::vector<int> used;
  // Taken before the scan below, which runs past the last row: a copy needs the scene that was
  // current when the button was pressed.
  const TBookmark mark = cdsGDCMode->GetBookmark();
  for (cdsGDCMode->First(); !cdsGDCMode->Eof(); cdsGDCMode->Next()) used.push_back(IntOf(cdsGDCMode, "F_INDEX"));
  std::vector<Variant> source;
  const char* const copied[] = {"F_ENABLEONE", "F_ENABLETWO", "F_ENABLETHREE", "F_STATUSONE", "F_STATUSTWO",
                                "F_STATUSTHREE", "F_BRIGHT", "F_TEMPERATURE"};
  QString name = QStringLiteral("新情景模式");
  // Runs parallel to copied, so the order of both must agree: six enable and status bytes with all
  // eight bits set, then brightness 100 and 26 degrees. A copy overwrites all eight values.
  int values[8] = {255, 255, 255, 255, 255, 255, 100, 26};
  if (copy && cdsGDCMode->BookmarkValid(mark)) {
    cdsGDCMode->GotoBookmark(mark);
    name = FieldText(cdsGDCMode, "F_NAME") + QStringLiteral(" - 副本");
    for (int i = 0; i < 8; ++i) values[i] = IntOf(cdsGDCMode, copied[i]);
  }
  cdsGDCMode->Append();
  SetInt(cdsGDCMode, "F_INDEX", LowestFreeSceneIndex(used));
  cdsGDCMode->FieldByName(QStringLiteral("F_NAME"))->SetAsString(name);
  for (int i = 0; i < 8; ++i) SetInt(cdsGDCMode, copied[i], values[i]);
  cdsGDCMode->FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  cdsGDCMode->Post();
  FillScenePicker();
  // Post leaves the new row current and FillScenePicker keeps it so, but refilling the picker
  // loses its selection, which is set again by name.
  cbScene->setCurrentIndex(cbScene->findText(name));
  ShowCurrentScene();
}

void TGDConsoleCenterForm::SaveScene() {
  if (!cdsGDCMode->Active() || cdsGDCMode->IsEmpty()) return;
  QString name = FieldText(cdsGDCMode, "F_NAME");
  // Cancelling the prompt does not cancel the save: the stored name is put back and the bytes are
  // still written. Only a blank name ends it here.
  if (!TMessageBoxHost::Current().InputQuery(this, QStringLiteral("情景模式"), QStringLiteral("请输入情景名称"), &name))
    name = FieldText(cdsGDCMode, "F_NAME");
  if (name.trimmed().isEmpty()) return;
  const int index = IntOf(cdsGDCMode, "F_INDEX");
  const TConsoleBytes status = StatusBytesOf(StatusFlags());
  const TConsoleBytes enable = EnableBytesOf(EnableFlags());
  cdsGDCMode->Edit();
  cdsGDCMode->FieldByName(QStringLiteral("F_NAME"))->SetAsString(name);
  SetInt(cdsGDCMode, "F_STATUSONE", status[0]);
  SetInt(cdsGDCMode, "F_STATUSTWO", status[1]);
  SetInt(cdsGDCMode, "F_STATUSTHREE", status[2]);
  SetInt(cdsGDCMode, "F_ENABLEONE", enable[0]);
  SetInt(cdsGDCMode, "F_ENABLETWO", enable[1]);
  SetInt(cdsGDCMode, "F_ENABLETHREE", enable[2]);
  SetInt(cdsGDCMode, "F_TEMPERATURE", seTemperature->value());
  SetInt(cdsGDCMode, "F_BRIGHT", tbBright->value());
  cdsGDCMode->Post();
  // The count covers the whole dataset, so a scene added earlier and not yet sent also passes this
  // test and goes along in Delta.
  if (cdsGDCMode->ChangeCount() == 0) {
    AppMessageBox(QStringLiteral("未发生修改!"), AppCaption, MB::ICONINFORMATION);
    SelectScene(DefaultSceneName);
    return;
  }
  QString message;
  if (!TGlanceDeskRuleClient().SaveMode(cdsGDCMode->Delta(), message)) {
    AppMessageBox(QStringLiteral("保存失败:") + message, AppCaption, MB::ICONINFORMATION);
    SelectScene(DefaultSceneName);
    return;
  }
  cdsGDCMode->MergeChangeLog();
  AppMessageBox(QStringLiteral("保存成功!"), AppCaption, MB::ICONINFORMATION);
  // Scenes belong to the shop and not to one room, so the notice is sent with an empty room.
  SendCenterConsoleCommand(QString(), SceneSavedCommand(index));
  LoadData(RoomID, Address, AloneMode, name);
  // When the address has no state row, LoadData falls back to the default scene in spite of the
  // name passed, so the saved scene is selected again.
  SelectScene(name);
}

void TGDConsoleCenterForm::DeleteScene() {
  if (!cdsGDCMode->Active() || cdsGDCMode->IsEmpty()) return;
  const int index = IntOf(cdsGDCMode, "F_INDEX");
  // Indexes 0 to 2 are the built-in scenes; 3 is the first that can be deleted.
  if (index >= 0 && index <= 2) {
    AppMessageBox(QStringLiteral("内建情景, 禁止删除!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  const QString question = QStringLiteral("是否确定删除 ?\n索引[%1] 名称[%2] ").arg(index).arg(FieldText(cdsGDCMode, "F_NAME"));
  if (AppMessageBox(question, WarningCaption, MB::ICONWARNING | MB::YESNO | MB::DEFBUTTON2) != ID::YES) return;
  cdsGDCMode->Delete();
  QString message;
  if (TGlanceDeskRuleClient().SaveMode(cdsGDCMode->Delta(), message)) {
    // Clears the change log once the service has accepted it. There is no reload here, so the
    // deletion would otherwise be sent again with the next Delta.
    cdsGDCMode->MergeChangeLog();
    AppMessageBox(QStringLiteral("删除成功!"), AppCaption, MB::ICONINFORMATION);
  } else {
    AppMessageBox(QStringLiteral("删除失败:") + message, AppCaption, MB::ICONINFORMATION);
  }
  FillScenePicker();
}

void TGDConsoleCenterForm::SendSwitchMode() {
  if (FLoadingUI) return;
  // Takes the scene from the picker's item data, not from the dataset's current row.
  const int index = cbScene->currentData().toInt();
  // Without a room the switch is meant for all devices, so it is confirmed first, with No as the
  // default button.
  if (RoomID.isEmpty() &&
      AppMessageBox(QStringLiteral("是否确定切换所有设备的情景模式 ?\n索引[%1]").arg(index), WarningCaption,
                    MB::ICONWARNING | MB::YESNO | MB::DEFBUTTON2) != ID::YES)
    return;
  LogInfo(QStringLiteral("SendSwitchMode pvRoomID:") + RoomID);
  SendCenterConsoleCommand(RoomID, SwitchSceneCommand(index));
}

void TGDConsoleCenterForm::SendUpdateDB() {
  if (FLoadingUI) return;
  LogInfo(QStringLiteral("SendUpdateDB  pvRoomID:") + RoomID);
  TCenterConsoleCommand c;
  c.CommandType = ConsoleCommand::ReportState;
  SendCenterConsoleCommand(RoomID, c);
}

void ShowGDConsoleCenterModal(const QString& room, bool alone) {
  TGDConsoleCenterForm form;
  form.ClearNotValid();
  form.LoadData(room, QString(), alone, QString());
  if (form.NotValid()) {
    AppMessageBox(RoomConsoleInvalidText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  form.exec();
}

// One form serves all calls and is reloaded for the room on each of them, so a window already open
// changes to the new room.
void ShowGDConsoleCenter(const QString& room, bool alone) {
  if (!SharedConsoleForm) {
    SharedConsoleForm = new TGDConsoleCenterForm(nullptr);
  }
  // The form outlives the call, and LoadData only raises the flag: left uncleared, one room
  // without a device would make each later room be refused as well.
  SharedConsoleForm->ClearNotValid();
  SharedConsoleForm->LoadData(room, QString(), alone, QString());
  if (SharedConsoleForm->NotValid()) {
    // The form may still be open from an earlier call, so it is hidden before the message.
    SharedConsoleForm->hide();
    AppMessageBox(RoomConsoleInvalidText, AppCaption, MB::ICONINFORMATION);
    return;
  }
  SharedConsoleForm->show();
  SharedConsoleForm->raise();
}

// Null until ShowGDConsoleCenter has made the form, and again after the form is destroyed.
TGDConsoleCenterForm* SharedGDConsoleCenterForm() { return SharedConsoleForm.data(); }

TSpecialSwitchStateForm::TSpecialSwitchStateForm(QWidget* owner) : TBaseForm(owner) {
  setWindowTitle(QStringLiteral("特殊智能开关状态"));
  SetOriginCaption(windowTitle());
  setObjectName(QStringLiteral("SpecialSwitchStateForm"));
  auto* layout = new QVBoxLayout(this);
  gridState = new QTableWidget(0, 2, this);
  gridState->setObjectName(QStringLiteral("gridState"));
  gridState->setEditTriggers(QAbstractItemView::NoEditTriggers);
  gridState->setContextMenuPolicy(Qt::ActionsContextMenu);
  layout->addWidget(gridState);
  actFogAll = new QAction(QStringLiteral("雾化所有房间"), this);
  actFogAll->setObjectName(QStringLiteral("actFogAll"));
  actClearAll = new QAction(QStringLiteral("透明所有房间"), this);
  actClearAll->setObjectName(QStringLiteral("actClearAll"));
  gridState->addAction(actFogAll);
  gridState->addAction(actClearAll);
  connect(actFogAll, &QAction::triggered, this, [this] {
    SetSpecialSwitchAll(false);
    RequestAllSwitchState();
    Rebuild();
  });
  connect(actClearAll, &QAction::triggered, this, [this] {
    SetSpecialSwitchAll(true);
    gridState->setRowCount(0);
  });
}

// The switch's place in F_STATE, counted from 1. An empty or non-numeric parameter gives 0, for
// which Rebuild does nothing.
int TSpecialSwitchStateForm::Position() const { return ShopParameter.SpecialSwitchId.trimmed().toInt(); }

// The second column is headed with the switch's own name when cdsSwitch is open and has one, and
// with the general word for state otherwise.
void TSpecialSwitchStateForm::LoadStates() {
  const int p = Position();
  QString caption = QStringLiteral("状态");
  TClientDataSet* switches = CdsDSSM ? CdsDSSM->cdsSwitch() : nullptr;
  if (switches && switches->Active()) {
    const Variant name = switches->Lookup(QStringLiteral("F_SwitchIndex"), Variant(p), QStringLiteral("F_NAME"));
    if (!name.isEmptyOrNull()) caption = name.toString();
  }
  gridState->setHorizontalHeaderLabels({QStringLiteral("房间"), caption});
  RequestAllSwitchState();
  Rebuild();
}

void TSpecialSwitchStateForm::Rebuild() {
  const int p = Position();
  TClientDataSet* states = CdsDSSM ? CdsDSSM->cdsSwitchState() : nullptr;
  // Leaving here keeps the rows already in the grid, because they are cleared only further down.
  if (!states || !states->Active() || states->IsEmpty() || p <= 0) return;
  TClientDataSet* devices = CdsDSSM->cdsSmartList();
  gridState->setRowCount(0);
  // The dataset belongs to CdsDSSM and is shared, so its cursor is put back after the scan.
  const TBookmark mark = states->GetBookmark();
  for (states->First(); !states->Eof(); states->Next()) {
    // Position counts from 1 and mid from 0: with p = 3 and F_STATE "00100", mid(2, 1) gives "1"
    // and the room is listed. A string shorter than p gives an empty result and is passed over.
    if (states->FieldByName(QStringLiteral("F_STATE"))->AsString().mid(p - 1, 1) != u"1") continue;
    const QString address = states->FieldByName(QStringLiteral("F_ADDRESS"))->AsString();
    QString room;
    // An address without a device entry still gets its row, with the room left blank.
    if (devices && devices->Active()) {
      const Variant id = devices->Lookup(QStringLiteral("F_ADDRESS"), Variant(address), QStringLiteral("F_ROOMID"));
      if (!id.isEmptyOrNull()) room = GetRoomShowID(id.toString());
    }
    const int row = gridState->rowCount();
    gridState->insertRow(row);
    gridState->setItem(row, 0, new QTableWidgetItem(room));
    gridState->setItem(row, 1, new QTableWidgetItem(QStringLiteral("√")));
  }
  if (states->BookmarkValid(mark)) states->GotoBookmark(mark);
}

// Loading at each showing, not in the constructor, gives a form that is hidden and shown again the
// current states.
void TSpecialSwitchStateForm::showEvent(QShowEvent* aEvent) {
  TBaseForm::showEvent(aEvent);
  LoadStates();
}
