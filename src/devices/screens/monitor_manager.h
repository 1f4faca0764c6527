// The extension screens placed by monitor: each monitor, known by its
// Plug-and-Play id, gets a window kind; "MonitorSet.Dat" beside the program
// keeps the assignment, and the assigned windows open at start-up.
#pragma once
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/service_slot.h"

class QWidget;
class TClientDataSet;

// A monitor as the system reports it. Number: N of "DesktopMonitor" N,
// from 1; the screen index is Number - 1.
struct TDesktopMonitor {
  int Number = 0;
  int Availability = 3;  // 3 running, 8 not connected or off
  QString PnpID;
  int Width = 0;
  int Height = 0;
};

// Where the monitors come from: Qt's screens by default (maker, model and
// serial as the Plug-and-Play id); tests put a fake.
class TMonitorProvider {
 public:
  virtual ~TMonitorProvider() = default;
  virtual std::vector<TDesktopMonitor> Monitors() = 0;
};
void SetMonitorProvider(std::unique_ptr<TMonitorProvider> aProvider);  // null: Qt's screens

namespace MonitorAvailability {
constexpr int Running = 3, Off = 8;
}

struct TFormInfo {
  QString FormClassName;
  QString FormCaption;
};
// The window kinds 0 to 6 and their names in the set-up window.
inline constexpr int MonitorFormKinds = 7;
QString MonitorFormKindName(int aKind);
TFormInfo GetMonitorFormInfo(int aKind);

// "MonitorSet.Dat" beside the program.
QString MonitorSetFile();
// The monitor columns: Height, Width, DeiveID, Availability, MonitorID,
// PnpDeiveID, Form, remark (the dataset must be closed).
void CreateMonitorDataSet(TClientDataSet* aData);
// Appends a row per monitor the provider reports.
void LoadDesktopMonitors(TClientDataSet* aData);
// Writes the list as an XML data packet in UTF-8; reads either format.
void SaveMonitorSet(TClientDataSet* aData, const QString& aFile);
void LoadMonitorSet(TClientDataSet* aData, const QString& aFile);

// Opens the assigned windows of the running monitors, owned by aOwner;
// the ones opened before are freed first. Without the file: the notice
// "找不到扩展屏配置文件,请重新配置!".
void ShowMonitorForms(QWidget* aOwner);
// Opens one window by its class (unknown classes skipped); null when none.
QWidget* ShowMonitorForm(const QString& aClassName, const QString& aCaption, int aMonitorNumber, int aWidth,
                         int aHeight, QWidget* aOwner);
// Frees the windows ShowMonitorForms opened.
void HideMonitorForms();
// The windows open now (tests).
std::vector<QWidget*> MonitorForms();
