// TZKFingerEngine: the member-fingerprint engine, on the same simulated
// reader as the operator reader (no engine SDK exists on this platform).
// Template caches are numbered handles shared by every engine object of the
// process, so that a window can search another window's cache.
#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include "devices/dp_finger_print_reader.h"

class TZKFingerEngine : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~TZKFingerEngine() override;

  // Connects to the attached reader; false when there is none.
  bool InitEngine();
  void EndEngine();
  bool Active() const { return FDevice != nullptr; }
  // The number of connected sensors (0 when not active).
  int SensorCount() const { return Active() ? 1 : 0; }
  // The sensor's serial text (empty when not active).
  QString SensorSN() const { return Active() ? QStringLiteral("SIM-0001") : QString(); }
  bool EngineValid() const { return Active(); }
  void BeginCapture();
  void CancelCapture();

  // Enrolment: EnrollCount presses of one finger make its template. Each
  // press raises FeatureInfo (EnrollIndex then counts the presses still
  // owed, plus one); the last raises Enrolled, a success when every press
  // gave the same features.
  int EnrollCount = 3;
  void BeginEnroll();
  void CancelEnroll();
  bool IsRegister() const { return FEnrolling; }
  int EnrollIndex() const { return FEnrollIndex; }
  // The quality of the last press as the sensor rates it (0 for none).
  int LastQuality() const { return FLastQuality; }
  // The template of the last enrolment as text, empty before one.
  QString GetTemplateAsString() const { return FTemplate; }
  QString FPEngineVersion = QStringLiteral("10");

  // Template caches: a new empty cache (handle > 0); templates under a
  // record number; freed handles find nothing.
  static int CreateFPCacheDB();
  static bool AddRegTemplateStrToFPCacheDB(int aHandle, int aIndex, const QString& aTemplate);
  static void FreeFPCacheDB(int aHandle);
  // The record number of the first template in the cache equal to
  // aFeatures (lowest record number first), -1 for none.
  static int IdentificationInFPCacheDB(int aHandle, const QString& aFeatures);
  // The same for a stored template text; aScore is the least match score
  // asked (the simulated engine's matches are exact).
  static int IdentificationFromStrInFPCacheDB(int aHandle, const QString& aTemplate, int aScore);

 signals:
  // A finger was captured while capturing.
  void Captured(const QString& aFeatures);
  void FingerTouching();
  void FingerLeaving();
  // A press during enrolment; aQuality 0 good, -1 doubtful, else poor.
  void FeatureInfo(int aQuality);
  void Enrolled(bool aSuccess);

 private:
  void Pressed(const QString& aFeatures);
  QPointer<TFingerReaderDevice> FDevice;
  QMetaObject::Connection FCapture, FTouch, FLeave;
  bool FEnrolling = false;
  int FEnrollIndex = 0;
  int FLastQuality = 0;
  QString FTemplate, FFirstPress;
  bool FSamePresses = true;
};
