/*
 * Saves which board belongs on which monitor and opens the boards from that setup.
 * ShowMonitorForms reads the saved set, compares it with the monitors the provider reports now,
 * and opens a form for each match through the registered openers. The opened forms are tracked in
 * one static list that HideMonitorForms empties. Saved rows and current monitors are matched by
 * PnpDeiveID, not by number.
 */
#include "devices/screens/monitor_manager.h"

#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "monitors/monitor_rules.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/wexo_service.h"
#include "devices/wall_screen_opener.h"

namespace {

class TQtMonitorProvider : public TMonitorProvider {
 public:
  std::vector<TDesktopMonitor> Monitors() override {
    std::vector<TDesktopMonitor> out;
    int n = 0;
    for (QScreen* s : QGuiApplication::screens()) {
      TDesktopMonitor m;
      // Numbers start at 1 in Qt's screen order; ShowMonitorForm subtracts 1 to get the index
      // back.
      m.Number = ++n;
      m.PnpID = QStringList{s->manufacturer(), s->model(), s->serialNumber()}.join(u'\\');
      // Three empty parts joined leave just two backslashes. The screen's name replaces them,
      // since otherwise all such screens would share one ID and could not be told apart when
      // matched.
      if (m.PnpID == QStringLiteral("\\\\")) m.PnpID = s->name();
      m.Width = s->geometry().width();
      m.Height = s->geometry().height();
      out.push_back(m);
    }
    return out;
  }
};

std::unique_ptr<TMonitorProvider>& Provider() {
  static std::unique_ptr<TMonitorProvider> provider;
  return provider;
}

// A form can be deleted elsewhere, for instance by its owner; its QPointer then reads null and the
// loops below skip it.
std::vector<QPointer<QWidget>>& OpenForms() {
  static std::vector<QPointer<QWidget>> forms;
  return forms;
}

// Indexed by the kind number, which is also what the "Form" column stores. The order must agree
// with the ranges in GetMonitorFormInfo, and the count with MonitorFormKinds.
const char16_t* const KindNames[] = {u"技师默认屏", u"技师房屏", u"房态屏", u"茶水默认屏",
                                     u"一号茶水屏", u"二号茶水屏", u"结帐屏"};

}  // namespace

void SetMonitorProvider(std::unique_ptr<TMonitorProvider> aProvider) { Provider() = std::move(aProvider); }

QString MonitorFormKindName(int aKind) {
  return aKind >= 0 && aKind < MonitorFormKinds ? QString::fromUtf16(KindNames[aKind]) : QString();
}

TFormInfo GetMonitorFormInfo(int aKind) {
  // The caption functions are passed numbers from 1 within each group: kind 2 asks for room
  // caption 3, and kind 3 for tea caption 1.
  if (aKind >= 0 && aKind <= 2) return {QStringLiteral("TRoomStateForMonitorForm"), RoomMonitorCaption(aKind + 1)};
  if (aKind >= 3 && aKind <= 5) return {QStringLiteral("TTeaStateForMonitorForm"), TeaMonitorCaption(aKind - 2)};
  if (aKind == 6) return {QStringLiteral("TClientCashForm"), QString()};
  return {};
}

QString MonitorSetFile() { return WexoAppPath() + QStringLiteral("MonitorSet.Dat"); }

void CreateMonitorDataSet(TClientDataSet* aData) {
  TFieldDefs& defs = aData->FieldDefs();
  defs.Clear();
  // These names, spelled as they are, are looked up again when monitors are loaded and boards
  // opened, so a spelling must change everywhere at once, and files already saved carry the old
  // one.
  defs.Add(QStringLiteral("Height"), ftInteger);
  defs.Add(QStringLiteral("Width"), ftInteger);
  defs.Add(QStringLiteral("DeiveID"), ftInteger);
  defs.Add(QStringLiteral("Availability"), ftSmallint);
  defs.Add(QStringLiteral("MonitorID"), ftInteger);
  defs.Add(QStringLiteral("PnpDeiveID"), ftString, 200);
  defs.Add(QStringLiteral("Form"), ftString, 20);
  defs.Add(QStringLiteral("remark"), ftString, 20);
  aData->CreateDataSet();
}

void LoadDesktopMonitors(TClientDataSet* aData) {
  // The Qt provider is only a default, created on first use. Setting a null provider brings it
  // back.
  if (!Provider()) Provider() = std::make_unique<TQtMonitorProvider>();
  for (const TDesktopMonitor& m : Provider()->Monitors()) {
    // Rows are only appended, so the dataset must be created beforehand, and a second load without
    // clearing it would list the monitors twice.
    aData->Append();
    aData->FieldByName(QStringLiteral("Availability"))->SetAsInteger(m.Availability);
    aData->FieldByName(QStringLiteral("DeiveID"))->SetAsInteger(m.Number);
    aData->FieldByName(QStringLiteral("PnpDeiveID"))->SetAsString(m.PnpID);
    aData->FieldByName(QStringLiteral("Width"))->SetAsInteger(m.Width);
    aData->FieldByName(QStringLiteral("Height"))->SetAsInteger(m.Height);
    aData->Post();
  }
}

void SaveMonitorSet(TClientDataSet* aData, const QString& aFile) {
  // Settles an unfinished row edit before the rows are turned into XML.
  aData->CheckBrowseMode();
  const QByteArray xml = TWexoService::CreateXMLByDataSet(*aData).toUtf8();
  QFile f(aFile);
  // A partial write counts as a failure too, hence the comparison with the full size.
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(xml) != xml.size())
    throw std::runtime_error(QStringLiteral("Cannot write file \"%1\". %2").arg(aFile, f.errorString()).toStdString());
}

void LoadMonitorSet(TClientDataSet* aData, const QString& aFile) {
  QFile f(aFile);
  if (!f.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Cannot open file \"%1\". %2").arg(aFile, f.errorString()).toStdString());
  const QByteArray bytes = f.readAll();
  const QString text = QString::fromUtf8(bytes);
  aData->Close();
  // Two file forms are accepted. What is not XML is passed on as the raw bytes, because decoding
  // binary data as UTF-8 could alter it.
  if (TWexoService::CheckStrIsXML(text))
    aData->SetData(TWexoService::XMLToDataSet(text)->Data());
  else
    aData->SetDataPacket(bytes);
}

// Offers the form to the wall screen opener first and to the checkout opener only if that gives no
// window. Null means neither opened it, and nothing is tracked then.
QWidget* ShowMonitorForm(const QString& aClassName, const QString& aCaption, int aMonitorNumber, int aWidth,
                         int aHeight, QWidget* aOwner) {
  const QSize size(aWidth, aHeight);
  QWidget* w = nullptr;
  if (const auto* wall = FindService<TWallScreenOpener>(); wall && wall->Open)
    w = wall->Open(aClassName, aCaption, size, aMonitorNumber - 1, aOwner);
  if (!w)
    if (const auto* checkout = FindService<TCheckoutScreenOpener>(); checkout && checkout->Open)
      w = checkout->Open(aClassName, aCaption, size, aMonitorNumber - 1, aOwner);
  if (w) OpenForms().emplace_back(w);
  return w;
}

void HideMonitorForms() {
  // Freed, not only hidden: a hidden copy with the same caption would
  // take the boards' refresh.
  std::vector<QPointer<QWidget>> forms;
  // Emptying the shared list first means that code run while a form is deleted cannot change the
  // vector being looped over.
  forms.swap(OpenForms());
  for (const QPointer<QWidget>& w : forms)
    if (w) {
      w->hide();
      delete w.data();
    }
}

std::vector<QWidget*> MonitorForms() {
  std::vector<QWidget*> out;
  for (const QPointer<QWidget>& w : OpenForms())
    if (w) out.push_back(w.data());
  return out;
}

void ShowMonitorForms(QWidget* aOwner) {
  const QString file = MonitorSetFile();
  // Checked before anything is closed, so a missing file leaves the open boards alone.
  if (!QFile::exists(file)) {
    AppMessageBox(QStringLiteral("找不到扩展屏配置文件,请重新配置!"), AppCaption, MB::ICONINFORMATION);
    return;
  }
  HideMonitorForms();
  TClientDataSet saved, current;
  LoadMonitorSet(&saved, file);
  CreateMonitorDataSet(&current);
  LoadDesktopMonitors(&current);
  for (saved.First(); !saved.Eof(); saved.Next()) {
    const QString pnp = saved.FieldByName(QStringLiteral("PnpDeiveID"))->AsString();
    const QString kind = saved.FieldByName(QStringLiteral("Form"))->AsString();
    // The empty kind must be caught here, because toInt() would make it 0, a valid kind. Locate
    // also moves the current list to the matching monitor, whose availability the next line reads.
    if (kind.isEmpty() || !current.Locate(QStringLiteral("PnpDeiveID"), ::Variant(pnp))) continue;
    if (current.FieldByName(QStringLiteral("Availability"))->AsInteger() != MonitorAvailability::Running) continue;
    const TFormInfo info = GetMonitorFormInfo(kind.toInt());
    if (info.FormClassName.isEmpty()) continue;
    // Number and size come from the saved row; the current list decides only whether the monitor
    // is present and running.
    ShowMonitorForm(info.FormClassName, info.FormCaption, saved.FieldByName(QStringLiteral("DeiveID"))->AsInteger(),
                    saved.FieldByName(QStringLiteral("Width"))->AsInteger(),
                    saved.FieldByName(QStringLiteral("Height"))->AsInteger(), aOwner);
  }
}
