/*
 * Shows one member's stored fingerprints and drives one of two kinds of reader to enrol, delete
 * and test them. The constructor builds the window and starts the device chosen by
 * FUseFingerDevice; SetClientID then fetches the member and the prints through Load. Results come
 * back by callback or signal: ZKEnrolled and DPAfterEnroll turn templates into rows, ZKCaptured
 * and DPCaptured match a pressed finger against the loaded ones. Row changes gather in the change
 * log of cdsFingerPrints until SaveFingers sends them. The current row of cdsFingerPrints is
 * shared state, moved by searching, matching and loading alike.
 */
#include "members/forms/client_finger_prints_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/grid_editor_form.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/zk_finger_engine.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/data_set_model.h"
#include "foundation/shared/common_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/field_text.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/finger_plate_rule_client.h"

namespace {

// Handed to GetNewStringIDByShop for the F_ID of a new print.
constexpr int ClientFingerIDKind = 159;
const QString ClientFingerCaption = QStringLiteral(u"会员指纹浏览");

// A closed data set gives an empty text, so the labels go blank instead of reading fields that are
// not there.
QString FingerText(TClientDataSet& d, const char* aField) {
  return d.Active() ? FieldText(d, aField) : QString();
}

}  // namespace

TClientFingerPrintsForm::TClientFingerPrintsForm(QWidget* aOwner)
    : TBaseForm(aOwner),
      cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))),
      cdsFingerPrints(std::make_unique<TClientDataSet>(QStringLiteral("cdsFingerPrints"))) {
  setWindowTitle(ClientFingerCaption);
  // The grid shows "√" for a stored template, never the template itself.
  cdsFingerPrints->AddField(QStringLiteral("F_HASPRINT"), ftString, 2, fkCalculated);
  // Runs for each row; a missing F_FINGERPRINT field and an empty template both leave the mark
  // blank.
  cdsFingerPrints->OnCalcFields = [](TClientDataSet* d) {
    const TField* f = d->FindField(QStringLiteral("F_FINGERPRINT"));
    d->FieldByName(QStringLiteral("F_HASPRINT"))->SetAsString(f && !f->AsString().isEmpty() ? QStringLiteral(u"√") : QString());
  };
  auto* root = new QVBoxLayout(this);
  auto* member = new QGridLayout();
  root->addLayout(member);
  int cell = 0;
  for (auto [label, caption] : {std::pair{&lblID, u"卡号:"}, std::pair{&lblName, u"姓名:"}, std::pair{&lblSex, u"性别:"},
                                std::pair{&lblShop, u"店号:"}, std::pair{&lblCardType, u"卡类型:"},
                                std::pair{&lblMoney, u"可消费金额:"}}) {
    // Three caption and value pairs to a row: cell 4 (卡类型) lands in row 1, caption in column 2 and
    // value in column 3.
    member->addWidget(new QLabel(QString::fromUtf16(caption), this), cell / 3, (cell % 3) * 2);
    *label = new QLabel(this);
    member->addWidget(*label, cell / 3, (cell % 3) * 2 + 1);
    ++cell;
  }
  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  lblStatus->setWordWrap(true);
  root->addWidget(lblStatus);
  auto* body = new QHBoxLayout();
  root->addLayout(body, 1);
  // The model is a child widget object while the data set belongs to a unique_ptr of the form, so
  // the two die at different times; the destructor takes care of that.
  FModel = new TDataSetModel(cdsFingerPrints.get(), this);
  FModel->SetReadOnly(true);
  FModel->SetColumns({{QStringLiteral("F_ID"), QStringLiteral(u"编号")},
                      {QStringLiteral("F_FINGER"), QStringLiteral(u"手指")},
                      {QStringLiteral("F_HASPRINT"), QStringLiteral(u"指纹")}});
  grid = EditorGrid(this, FModel);
  body->addWidget(grid, 1);
  auto* side = new QVBoxLayout();
  body->addLayout(side, 1);
  imgStatus = new QLabel(this);
  imgStatus->setObjectName(QStringLiteral("imgStatus"));
  imgStatus->setMinimumHeight(28);
  side->addWidget(imgStatus);
  cbFinger = new QComboBox(this);
  // These texts are also data: the chosen one is stored in F_FINGER and FindFinger compares it
  // exactly, so rewording an entry would stop it matching rows already stored.
  for (const char16_t* f : {u"左手拇指", u"左手食指", u"左手中指", u"左手无名指", u"左手小指", u"右手拇指", u"右手食指",
                            u"右手中指", u"右手无名指", u"右手小指"})
    cbFinger->addItem(QString::fromUtf16(f));
  cbFinger->setCurrentIndex(0);
  side->addWidget(cbFinger);
  cbUpdate = new QCheckBox(QStringLiteral(u"关闭时更新指纹库"), this);
  side->addWidget(cbUpdate);
  pbMain = new QProgressBar(this);
  side->addWidget(pbMain);
  mmoLog = new QPlainTextEdit(this);
  mmoLog->setReadOnly(true);
  side->addWidget(mmoLog, 1);
  auto* bar = new QHBoxLayout();
  root->addLayout(bar);
  bar->addStretch();
  btnNewFinger = CommandButton(this, bar, "btnNewFinger", QStringLiteral(u"录入新指纹"));
  btnDelFinger = CommandButton(this, bar, "btnDelFinger", QStringLiteral(u"删除指纹"));
  btnRefresh = CommandButton(this, bar, "btnRefresh", QStringLiteral(u"刷新"));
  btnClose = CommandButton(this, bar, "btnClose", QStringLiteral(u"关闭"));
  connect(btnNewFinger, &QPushButton::clicked, this, &TClientFingerPrintsForm::NewFinger);
  connect(btnDelFinger, &QPushButton::clicked, this, &TClientFingerPrintsForm::DelFinger);
  connect(btnRefresh, &QPushButton::clicked, this, &TClientFingerPrintsForm::Refresh);
  connect(btnClose, &QPushButton::clicked, this, [this] { close(); });
  resize(760, 560);

  FUseFingerDevice = TAppInfo::GetUseFingerDev();
  // Only the engine needs a finger chosen beforehand; the enrolment dialog reports by itself which
  // fingers it took.
  cbFinger->setVisible(FUseFingerDevice == 1);
  cbUpdate->setVisible(FUseFingerDevice == 1);
  SetStatus(TFingerStatus::Offline);
  if (FUseFingerDevice == 0) {
    // A reader that cannot be opened must not keep the window from showing the stored prints: the
    // exception ends as a suffix in the title, and FDeviceAvailable stays false so that NewFinger
    // does nothing.
    try {
      DPFingerPrintReader = new TDPFingerPrintReader(this);
      DPFingerPrintReader->OnCaptured = [this](const TFingerComparer& f) { DPCaptured(f); };
      DPFingerPrintReader->OnFingerTouch = [this] { SetStatus(TFingerStatus::Scanning); };
      DPFingerPrintReader->OnFingerGone = [this] { SetStatus(TFingerStatus::Online); };
      DPFingerPrintEnroll = new TDPFingerPrintEnroll(this);
      // Only logs the finger; rows are written when the whole dialog is done, in AfterExecute.
      DPFingerPrintEnroll->OnFingerEnroll = [this](TDPFingerPrintEnroll*, TFinger f, const QString&) {
        Log(FingerNameToText(f));
      };
      DPFingerPrintEnroll->AfterExecute = [this](TDPFingerPrintEnroll*, const TFingerPrints& p, TFingerSet s, bool ok) {
        DPAfterEnroll(p, s, ok);
      };
      DPFingerPrintReader->StopCapture();
      DPFingerPrintReader->StartCapture();
      SetStatus(TFingerStatus::Online);
      setWindowTitle(windowTitle() + QStringLiteral(u"  指纹仪已连接"));
      FDeviceAvailable = true;
    } catch (const std::exception& e) {
      setWindowTitle(windowTitle() + FingerReaderFailureSuffix(e));
      FDeviceAvailable = false;
      SetStatus(TFingerStatus::Offline);
    }
  } else {
    cbUpdate->setChecked(TAppInfo::GetUpdateWhen());
    ZKFPEngX1 = new TZKFingerEngine(this);
    ZKFPEngX1->CancelCapture();
    ZKFPEngX1->EndEngine();
    // Handlers are connected only once the engine has started, and before BeginCapture, so that no
    // capture comes in without a receiver.
    if (ZKFPEngX1->InitEngine()) {
      setWindowTitle(windowTitle() + QStringLiteral(u"  指纹仪已连接 SensorNum:") + ZKFPEngX1->SensorSN());
      FDeviceAvailable = true;
      ZKFPEngX1->FPEngineVersion = QStringLiteral("9");
      SetStatus(TFingerStatus::Online);
      connect(ZKFPEngX1, &TZKFingerEngine::Captured, this, &TClientFingerPrintsForm::ZKCaptured);
      connect(ZKFPEngX1, &TZKFingerEngine::Enrolled, this, &TClientFingerPrintsForm::ZKEnrolled);
      connect(ZKFPEngX1, &TZKFingerEngine::FingerLeaving, this, [this] { SetStatus(TFingerStatus::Online); });
      connect(ZKFPEngX1, &TZKFingerEngine::FeatureInfo, this, &TClientFingerPrintsForm::ZKFeatureInfo);
      connect(ZKFPEngX1, &TZKFingerEngine::FingerTouching, this, [this] { SetStatus(TFingerStatus::Scanning); });
      ZKFPEngX1->BeginCapture();
    }
  }
}

TClientFingerPrintsForm::~TClientFingerPrintsForm() {
  // Covers a form destroyed without a close event; after a normal close this call returns at once.
  // It must run here, while the child widgets it reads still exist.
  Closing();
  // The data sets are members and go before the child objects, which the base class deletes;
  // without this the model would be left pointing at a destroyed data set.
  FModel->SetDataSet(nullptr);
}

void TClientFingerPrintsForm::SetStatus(TFingerStatus aStatus) {
  FStatus = aStatus;
  // The numeric value of the status indexes both arrays, so their order has to follow the enum,
  // and a new status needs an entry in each.
  static const char16_t* const texts[] = {u"离线", u"在线", u"扫描中", u"认证成功", u"认证失败"};
  static const char* const colours[] = {"gray", "green", "blue", "green", "red"};
  imgStatus->setText(QString::fromUtf16(texts[int(aStatus)]));
  imgStatus->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colours[int(aStatus)])));
}

void TClientFingerPrintsForm::Log(const QString& aText) { mmoLog->appendPlainText(aText); }

void TClientFingerPrintsForm::SetClientID(const QString& aClientID) {
  FClientID = aClientID;
  Load();
}

void TClientFingerPrintsForm::Refresh() {
  Log(QStringLiteral(u"加载指纹数据"));
  Load();
}

// Fetches everything anew and rebuilds what is derived from it: labels, the list of enrolled
// fingers and the engine's cache. Methods that change prints end here, so that row numbers and
// cache entries agree again.
void TClientFingerPrintsForm::Load() {
  cdsClient->SetFiltered(false);
  cdsClient->SetData(TClientRuleClient().GetByID(FClientID));
  cdsFingerPrints->SetData(TFingerPlateRuleClient().GetClientFingerData(FClientID));
  FModel->Refresh();
  lblID->setText(FingerText(*cdsClient, "F_ID"));
  lblName->setText(FingerText(*cdsClient, "F_NAME"));
  lblSex->setText(FingerText(*cdsClient, "F_SEX"));
  lblShop->setText(FingerText(*cdsClient, "F_SHOPID"));
  lblCardType->setText(FingerText(*cdsClient, "F_CardTypeName"));
  lblMoney->setText(FingerText(*cdsClient, "F_CANCOSTMONEY"));
  QString status;
  // Strings the labels together, for example [左手拇指][右手食指]; an empty result means the member has no
  // rows.
  for (cdsFingerPrints->First(); !cdsFingerPrints->Eof(); cdsFingerPrints->Next())
    status += u'[' + FingerText(*cdsFingerPrints, "F_FINGER") + u']';
  lblStatus->setText(status.isEmpty() ? QStringLiteral(u"会员未录入指纹") : QStringLiteral(u"会员已录入指纹:") + status);
  cdsFingerPrints->First();
  if (ZKFPEngX1) {
    // The old cache is freed before its handle is overwritten, or it would leak at each reload.
    if (fpcHandle) TZKFingerEngine::FreeFPCacheDB(fpcHandle);
    fpcHandle = TZKFingerEngine::CreateFPCacheDB();
    int row = 0;
    // Entries are numbered from 1 in row order, which makes an entry's number the record number:
    // the second print is entry 2. ZKCaptured relies on this to get from a match to its row, so
    // the order of rows must not change without a reload.
    for (cdsFingerPrints->First(); !cdsFingerPrints->Eof(); cdsFingerPrints->Next())
      TZKFingerEngine::AddRegTemplateStrToFPCacheDB(fpcHandle, ++row, FingerText(*cdsFingerPrints, "F_FINGERPRINT"));
    cdsFingerPrints->First();
  }
}

// Callers act on the row it leaves current: ZKEnrolled deletes it and DPAfterEnroll edits it.
// Nothing may move the cursor between the search and that step. When nothing is found the cursor
// has run to the end.
bool TClientFingerPrintsForm::FindFinger(const QString& aLabel) {
  for (cdsFingerPrints->First(); !cdsFingerPrints->Eof(); cdsFingerPrints->Next())
    if (FingerText(*cdsFingerPrints, "F_CLIENTID") == FClientID && FingerText(*cdsFingerPrints, "F_FINGER") == aLabel)
      return true;
  return false;
}

// Posts the row locally only; the caller has to follow with SaveFingers. It does not look for an
// existing row of the same finger, so callers test with FindFinger first.
void TClientFingerPrintsForm::AddFinger(const QString& aLabel, const QString& aTemplate) {
  cdsFingerPrints->Append();
  cdsFingerPrints->FieldByName(QStringLiteral("F_ID"))->SetAsString(GetNewStringIDByShop(ClientFingerIDKind));
  cdsFingerPrints->FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(FClientID);
  cdsFingerPrints->FieldByName(QStringLiteral("F_FINGER"))->SetAsString(aLabel);
  cdsFingerPrints->FieldByName(QStringLiteral("F_FINGERPRINT"))->SetAsString(aTemplate);
  cdsFingerPrints->Post();
  Log(QStringLiteral(u"添加[%1]的用于[%2]的[%3]指纹成功!").arg(FClientID, QStringLiteral(u"会员认证"), aLabel));
}

bool TClientFingerPrintsForm::SaveFingers(const QString& aFailure) {
  // Brings a row still being edited to a posted state first, so that the change count and the
  // delta include it.
  cdsFingerPrints->CheckBrowseMode();
  if (cdsFingerPrints->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TFingerPlateRuleClient().SaveClient(cdsFingerPrints->Delta(), errors, message);
  // On failure the change log is left unmerged, so the changes still count as pending until Load
  // replaces the data.
  if (errors > 0) {
    AppMessageBox(aFailure + message, AppCaption, MB::ICONERROR);
    // The prefix doubles as a switch: only a failure text beginning with 删除, as DelFinger passes,
    // is written to the log as well.
    if (aFailure.startsWith(u"删除")) Log(QStringLiteral(u"删除指纹失败:") + message);
    return false;
  }
  // Marks the sent changes as the new base; otherwise the next save would send them again.
  cdsFingerPrints->MergeChangeLog();
  return true;
}

bool TClientFingerPrintsForm::AskOverwrite(const QString& aLabel) {
  // The three values go in with one arg call, so a percent sign inside the member's number is not
  // taken for a placeholder.
  const QString question =
      QStringLiteral(u"会员[%1]已经录入用于[%2]的[%3]的指纹,需要覆盖吗?\r\n\r\n是: 覆盖旧指纹  否:使用原指纹")
          .arg(FClientID, QStringLiteral(u"会员认证"), aLabel);
  return TMessageBoxHost::Current().MessageBox(this, question, AppCaption, MB::YESNO | MB::ICONQUESTION) == ID::YES;
}

// Only starts an enrolment. With the dialog the result comes through AfterExecute to
// DPAfterEnroll; with the engine this method returns first and ZKEnrolled gets the template later.
void TClientFingerPrintsForm::NewFinger() {
  if (FUseFingerDevice == 0) {
    // Without a reader the enrolment object may never have been created, so this test must come
    // before its use.
    if (!FDeviceAvailable) return;
    DPFingerPrintEnroll->Execute(true);
    return;
  }
  const QString label = cbFinger->currentText().trimmed();
  if (label.isEmpty()) {
    AppMessageBox(QStringLiteral(u"请选择一个手指"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // The engine path refuses a finger that is already stored instead of offering to replace it; the
  // user has to delete it first.
  if (FindFinger(label)) {
    AppMessageBox(QStringLiteral(u"已存在指纹[%1]").arg(label), AppCaption, MB::ICONINFORMATION);
    return;
  }
  // Drops an enrolment still under way, so a second click starts again from the first press.
  ZKFPEngX1->CancelEnroll();
  // Must agree with the three presses asked for in the log text below.
  ZKFPEngX1->EnrollCount = 3;
  ZKFPEngX1->BeginEnroll();
  Log(QStringLiteral(u"准备就绪, 开始注册指纹, 请按手指三次!"));
  Log(QStringLiteral(u"提示:请尽量让手指更多地接触指纹仪!"));
}

void TClientFingerPrintsForm::ZKFeatureInfo(int aQuality) {
  QString line;
  // Outside an enrolment only the quality is logged. EnrollIndex counts down: 3 asks for 2 more
  // presses, 2 for 1 more, and 1 means that input is complete.
  if (ZKFPEngX1->IsRegister())
    line = ZKFPEngX1->EnrollIndex() == 1 ? QStringLiteral(u"注册状态: 指纹输入完成!")
                                         : QStringLiteral(u"注册状态: 请再次按手指 %1 次!").arg(ZKFPEngX1->EnrollIndex() - 1);
  line += QStringLiteral(u" 指纹质量");
  // aQuality is a verdict, not a measure: 0 is good, -1 doubtful, other values poor. The number
  // logged at the end comes from LastQuality.
  line += aQuality == 0 ? QStringLiteral(u" 不错, 质量=")
                        : aQuality == -1 ? QStringLiteral(u" 不是很好, 可疑的指纹, 质量=") : QStringLiteral(u" 不是很好, 质量=");
  Log(line + QString::number(ZKFPEngX1->LastQuality()));
}

void TClientFingerPrintsForm::ZKEnrolled(bool aSuccess) {
  if (!aSuccess) return;
  btnNewFinger->setText(QStringLiteral(u"录入新指纹"));
  if (FClientID.isEmpty()) {
    Log(QStringLiteral(u"身份ID为空"));
    return;
  }
  const QString print = ZKFPEngX1->GetTemplateAsString();
  // One print belongs to one member only: the shared cache of all members.
  TClientFingerVerifyZKForm* all = TClientFingerVerifyZKForm::Instance();
  // Skipped when the shared form does not exist or has no cache. Here 0 or more counts as a match,
  // unlike the form's own cache, where row numbers begin at 1.
  if (all && all->FpcHandle() != 0 && TZKFingerEngine::IdentificationFromStrInFPCacheDB(int(all->FpcHandle()), print, 8) >= 0) {
    Log(QStringLiteral(u"已存在的指纹, 一颗指纹只能对应一个卡号!"));
    return;
  }
  // The finger is read from the box now, not when enrolling began. The user may have picked
  // another one in between, so the search is needed again although NewFinger made it already.
  const QString label = cbFinger->currentText().trimmed();
  if (FindFinger(label)) {
    if (!AskOverwrite(label)) return;
    // Replacing is a delete followed by an append, so both travel in one delta and the print gets
    // a new F_ID. DPAfterEnroll keeps the F_ID by editing the row in place.
    cdsFingerPrints->Delete();
    Log(QStringLiteral(u"[%1]的用于[%2]的[%3] 原指纹已删除!").arg(FClientID, QStringLiteral(u"会员认证"), label));
  }
  AddFinger(label, print);
  SaveFingers();
  // Also puts the new template into the cache, so the finger can be tested right away.
  Load();
}

// Each enrolled finger with its own template and its own label.
void TClientFingerPrintsForm::DPAfterEnroll(const TFingerPrints& aPrints, TFingerSet aFingers, bool aOk) {
  if (!aOk) return;
  if (FClientID.isEmpty()) {
    Log(QStringLiteral(u"身份ID为空"));
    return;
  }
  for (int n = 0; n < FingerCount; ++n) {
    const TFinger finger = TFinger(n);
    // aPrints is indexed by finger number, and the set holds one bit per finger; a finger counts
    // only with its bit set and a template that is not empty.
    const QString print = aPrints[size_t(n)];
    if ((aFingers & FingerBit(finger)) == 0 || print.isEmpty()) continue;
    const QString label = FingerNameToText(finger);
    if (FindFinger(label)) {
      // Refusing one finger goes on to the next; the others from the same dialog are still stored.
      if (!AskOverwrite(label)) continue;
      cdsFingerPrints->Edit();
      cdsFingerPrints->FieldByName(QStringLiteral("F_FINGERPRINT"))->SetAsString(print);
      cdsFingerPrints->Post();
      Log(QStringLiteral(u"[%1]的用于[%2]的[%3]指纹已更新!").arg(FClientID, QStringLiteral(u"会员认证"), label));
    } else {
      AddFinger(label, print);
    }
    // Sent finger by finger, so each failure is reported as it happens and does not end the loop.
    SaveFingers();
  }
  Load();
}

void TClientFingerPrintsForm::DelFinger() {
  // The current row is the one deleted, so there has to be one.
  if (!cdsFingerPrints->Active() || cdsFingerPrints->IsEmpty()) return;
  const QString label = FingerText(*cdsFingerPrints, "F_FINGER");
  if (AppMessageBox(QStringLiteral(u"是否要删除[%1]的[%2]的指纹?").arg(FingerText(*cdsFingerPrints, "F_CLIENTID"), label),
                    AppCaption, MB::YESNO | MB::ICONQUESTION) != ID::YES)
    return;
  cdsFingerPrints->Delete();
  // The row is already gone locally, so a refused delete needs the reload to bring it back into
  // the grid.
  if (!SaveFingers(QStringLiteral(u"删除失败:"))) Refresh();
  else Load();
}

void TClientFingerPrintsForm::ZKCaptured(const QString& aFeatures) {
  // During an enrolment the presses belong to the template being built and must not be tested
  // against stored prints.
  if (ZKFPEngX1->IsRegister()) return;
  QElapsedTimer clock;
  clock.start();
  const int row = TZKFingerEngine::IdentificationInFPCacheDB(fpcHandle, aFeatures);
  pbMain->setValue(pbMain->maximum());
  // 0 or less means no match, and the upper bound keeps SetRecNo within the loaded rows: with 3
  // prints only 1 to 3 are accepted.
  if (row > 0 && row <= cdsFingerPrints->RecordCount()) {
    cdsFingerPrints->SetRecNo(row);
    const Variant name = cdsClient->Lookup(QStringLiteral("F_ID"), Variant(FingerText(*cdsFingerPrints, "F_CLIENTID")),
                                           QStringLiteral("F_NAME"));
    Log(QStringLiteral(u"认证成功,耗时:") + QString::number(clock.elapsed()) + QStringLiteral(u"毫秒") + QStringLiteral(u"  您好!  ") +
        (name.isEmptyOrNull() ? QString() : name.toString()));
    SetStatus(TFingerStatus::Verified);
  } else {
    Log(QStringLiteral(u"认证失败"));
    SetStatus(TFingerStatus::Failed);
  }
  pbMain->setValue(pbMain->minimum());
}

// This reader has no cache, so the pressed finger is compared with the stored templates one after
// another until one fits.
void TClientFingerPrintsForm::DPCaptured(const TFingerComparer& aFinger) {
  QElapsedTimer clock;
  clock.start();
  // At least 1, because a range of 0 to 0 turns the progress bar into a busy indicator when the
  // member has no prints.
  pbMain->setRange(0, std::max(1, cdsFingerPrints->RecordCount()));
  pbMain->setValue(0);
  bool found = false;
  for (cdsFingerPrints->First(); !cdsFingerPrints->Eof() && !found; cdsFingerPrints->Next()) {
    pbMain->setValue(pbMain->value() + 1);
    // Lets the bar repaint while the loop holds the main thread.
    QApplication::processEvents();
    found = aFinger.CompareTo(FingerText(*cdsFingerPrints, "F_FINGERPRINT"));
    // Leaves before the loop's Next, so the matching row stays current for the name lookup below.
    if (found) break;
  }
  if (found) {
    const Variant name = cdsClient->Lookup(QStringLiteral("F_ID"), Variant(FingerText(*cdsFingerPrints, "F_CLIENTID")),
                                           QStringLiteral("F_NAME"));
    Log(QStringLiteral(u"认证成功,耗时:") + QString::number(clock.elapsed()) + QStringLiteral("ms") + QStringLiteral(u"  您好!  ") +
        (name.isEmptyOrNull() ? QString() : name.toString()));
    SetStatus(TFingerStatus::Verified);
  } else {
    Log(QStringLiteral(u"认证失败"));
    SetStatus(TFingerStatus::Failed);
  }
}

void TClientFingerPrintsForm::closeEvent(QCloseEvent* aEvent) {
  Closing();
  TBaseForm::closeEvent(aEvent);
}

// The reader released; with "关闭时更新指纹库" the shared cache reloaded.
void TClientFingerPrintsForm::Closing() {
  // Both closeEvent and the destructor come here, and the reader may be released only once.
  if (FClosed) return;
  FClosed = true;
  if (DPFingerPrintReader) DPFingerPrintReader->StopCapture();
  if (!ZKFPEngX1) return;
  if (ZKFPEngX1->IsRegister()) ZKFPEngX1->CancelEnroll();
  ZKFPEngX1->CancelCapture();
  if (fpcHandle) TZKFingerEngine::FreeFPCacheDB(fpcHandle);
  // With the handle at 0 a later Load will not free the same cache twice.
  fpcHandle = 0;
  // Comes before the shared form loads its engine below, so this form's engine has ended by then.
  ZKFPEngX1->EndEngine();
  if (cbUpdate->isChecked()) {
    if (TClientFingerVerifyZKForm* all = TClientFingerVerifyZKForm::Instance()) {
      all->LoadFingerEngine(true);
      all->UpdateMem();
    }
  }
}

void ShowClientFingerPrints(QWidget* aOwner, const QString& aClientID) {
  TClientFingerPrintsForm form(aOwner);
  // Has to follow the constructor: Load fills the template cache only if the engine object exists.
  form.SetClientID(aClientID);
  form.exec();
}
