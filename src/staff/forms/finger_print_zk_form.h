// TFingerPrintZKForm "指纹识别 ": the operators' and workers' fingerprint
// window on the ZK engine: the engine's own enrolment of three presses of
// the finger chosen, the press quality logged, and a finger tested against
// two template caches, the operators' first. Closing gives the sensor back
// to the member fingerprint window.
#pragma once
#include "devices/finger_print_form.h"

class QComboBox;
class TZKFingerEngine;
enum class TFingerStatus;

inline const QString ZkEnrollText = QStringLiteral(u"录入指纹");
inline const QString ZkCancelEnrollText = QStringLiteral(u"取消录入");

class TFingerPrintZKForm : public TFingerPrinTForm {
  Q_OBJECT

 public:
  explicit TFingerPrintZKForm(QWidget* aOwner = nullptr);
  ~TFingerPrintZKForm() override;

  TZKFingerEngine* Engine() const { return FEngine; }
  int UserCache() const { return FUserCache; }
  int WorkerCache() const { return FWorkerCache; }
  TFingerStatus Status() const { return FStatus; }

  QComboBox* cbFinger;

 protected:
  void LoadData() override;
  void Enrol() override;

 private:
  void RebuildCaches();
  void FreeCaches();
  void FeatureInfo(int aQuality);
  void Enrolled(bool aSuccess);
  void Captured(const QString& aFeatures);
  void SetStatus(TFingerStatus aStatus);

  TZKFingerEngine* FEngine;
  int FUserCache = 0, FWorkerCache = 0;
  bool FIsStartedCapture = false;
  TFingerStatus FStatus;
};
