#include "foundation/wexo_exception.h"

#include <QDateTime>
#include <QMetaObject>
#include <array>
#include <iterator>

#include "foundation/key_preview.h"
#include "foundation/msg_form.h"
#include "foundation/qt_message_box_host.h"
#include "foundation/wexo_logger.h"

namespace {

// The stand-in until the server link installs its state.
class TLocalLinkState : public TServerLinkState {
 public:
  int ReconnectCount() const override { return FCount; }
  void MarkLinkLost(bool aAlways) override {
    if (aAlways || FCount == 0) FCount = 1;
  }

 private:
  int FCount = 0;
};

TLocalLinkState GLocalLinkState;
TServerLinkState* GLinkState = nullptr;
TWexoException* GInstance = nullptr;

const QString kCr = QStringLiteral("\r");
const QString kExceptionCrLf = QStringLiteral("\r\n");

// The text between the first two single quotes; empty without two.
QString Quoted(const QString& aMessage) {
  const qsizetype first = aMessage.indexOf(u'\'');
  if (first < 0) return QString();
  const qsizetype second = aMessage.indexOf(u'\'', first + 1);
  if (second < 0) return QString();
  return aMessage.mid(first + 1, second - first - 1);
}

// The text between aFrom and the first aTo after it (case as it stands);
// empty when either is missing or aTo comes first.
QString Between(const QString& aMessage, const QString& aFrom, const QString& aTo) {
  const qsizetype from = aMessage.indexOf(aFrom);
  const qsizetype to = aMessage.indexOf(aTo);
  if (from < 0 || to < 0 || to < from + aFrom.size()) return QString();
  return aMessage.mid(from + aFrom.size(), to - from - aFrom.size());
}

// Settings-file errors carry their explanation between the markers "INI"
// and "FIM", in that order.
bool HasIniMarkers(const QString& aMessage) {
  const qsizetype from = aMessage.indexOf(QStringLiteral("INI"));
  return from >= 0 && aMessage.indexOf(QStringLiteral("FIM")) >= from + 3;
}

using TAction = TWexoException::TAction;

enum class TTest { EqualsIgnoringCase, Equals, Contains, IniMarkers, Always };

struct TRule {
  TTest Test;
  const char* Text;  // ASCII
  TAction Action;
  // The information text of a shown error, from the message and its
  // upper-cased UTF-8 form.
  QString (*Information)(const QString& aMessage, const QByteArray& aUpper);
};

#define WEXO_INFO(expr) [](const QString& m, const QByteArray& u) -> QString { Q_UNUSED(m); Q_UNUSED(u); return expr; }
#define WEXO_NO_INFO nullptr

const TRule kRules[] = {
    {TTest::EqualsIgnoringCase, "Connection closed gracefully.", TAction::LinkLost, WEXO_NO_INFO},
    {TTest::Equals, "Asynchronous socket error 10060", TAction::Ignored, WEXO_NO_INFO},
    {TTest::Equals, "Connection cannot be nil.  Make sure the connection has been opened.", TAction::LinkLost,
     WEXO_NO_INFO},
    {TTest::Contains, "is not a valid date", TAction::Shown, WEXO_INFO(QStringLiteral(u"日期格式错误!") + m)},
    {TTest::Contains, "must have a value", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"这个字段必须填入值 ") + Quoted(m) + u'.')},
    {TTest::IniMarkers, "INI", TAction::Shown,
     WEXO_INFO(Between(m, QStringLiteral("INI"), QStringLiteral("FIM")))},
    {TTest::Contains, "key violation", TAction::Shown, WEXO_INFO(QStringLiteral(u"关键字不能相同!") + m)},
    {TTest::Contains, "Invalid pointer operation", TAction::Logged,
     WEXO_INFO(QStringLiteral(u"无效的指针操作!") + m)},
    {TTest::Contains, "Input value", TAction::Shown, WEXO_INFO(QStringLiteral(u"非法的输入值!") + m)},
    {TTest::Contains, "is not a valid time", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"输入的不是一个有效的时间") + m)},
    {TTest::Contains, "Error ApplyUpdates", TAction::Shown, WEXO_INFO(QStringLiteral(u"提交数据错误!") + m)},
    {TTest::Contains, "is not a valid float", TAction::Shown,
     WEXO_INFO(Quoted(m) + QStringLiteral(u"不是有效的浮点型数据") + m)},
    {TTest::Contains, "field value required", TAction::Shown,
     WEXO_INFO(Between(m, QStringLiteral("column "), QStringLiteral(",")) + QStringLiteral(u" 必须要填入数据.") + m)},
    {TTest::Contains, "ATTEMPT TO STORE DUPLICATE VALUE", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"输入了重复的值! ") + m)},
    {TTest::Contains, "FOREIGN KEY", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"外键值错误, 另一表中没有该数据.") + m)},
    {TTest::Contains, "Provider not exported:", TAction::Shown, WEXO_INFO(m)},
    {TTest::Contains, "SQL Server Error: Column unknown", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"错误的列,请检查数据库是不是正确的,有可能是不同的数据库版本引起的!") + kExceptionCrLf + m)},
    {TTest::Contains, "VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"该值不能重复:") + kExceptionCrLf +
               QString::fromUtf8(u.mid(u.indexOf("VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT") + 47, 100)))},
    {TTest::Contains, "MUST APPLY UPDATES BEFORE REFRESHING DATA", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"刷新数据前请先保存更新!") + m)},
    {TTest::Contains, "PARENTCONNECTION IS NOT ASSIGNED", TAction::LinkLostAlways, WEXO_NO_INFO},
    {TTest::Contains, "Unable to complete network request to host", TAction::LinkLostAlways, WEXO_NO_INFO},
    {TTest::Contains, "missing database", TAction::Shown,
     WEXO_INFO(QStringLiteral(u" 未指定数据库.") + kCr + QStringLiteral(u" 请检查system.ini是否存在或错误"))},
    {TTest::Contains, "ERROR READING FROM SOCKET", TAction::LinkLostAlways, WEXO_NO_INFO},
    {TTest::Contains, "SOCKET ERROR", TAction::LinkLostAlways, WEXO_NO_INFO},
    {TTest::Contains, "COULD NOT PARSE SQL TIMESTAMP STRING", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"解析 SQL TIMESTAMP 时间格式错误") + kCr + m)},
    {TTest::Contains, "THE RPC SERVER IS UNAVAILABLE", TAction::LinkLostAlways, WEXO_NO_INFO},
    {TTest::Contains, "CONNECTION CLOSED GRACEFULLY", TAction::LinkLostAlways, WEXO_NO_INFO},
    {TTest::Contains, "Read Error", TAction::LinkLostAlways, WEXO_NO_INFO},
    {TTest::Contains, "Remote error: Access violation at address", TAction::Shown,
     WEXO_INFO(QStringLiteral(u" 远程服务器可能已关闭，") + kCr + QStringLiteral(u" 或您的网络不通，") + kCr +
               QStringLiteral(u"您现在不能获取或者更新远程数据，请联系管理员"))},
    {TTest::Contains, "Execution of request terminated with unknown error", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"HTTP/REST 服务请求失败, 请检查是否正确配置相关参数!"))},
    {TTest::Contains, "access violation", TAction::Shown, WEXO_INFO(QStringLiteral(u"非法的nil内存访问"))},
    {TTest::Contains, "there is no default printer currently selected", TAction::Shown,
     WEXO_INFO(QStringLiteral(u"当前未设置默认打印机"))},
    {TTest::Contains, "Cannot perform this operation on a closed dataset", TAction::Shown,
     WEXO_INFO(QString(m).replace(QStringLiteral("Cannot perform this operation on a closed dataset"),
                                  QStringLiteral(u"不能基于已关闭的数据集执行该操作")))},
    {TTest::Contains, "List index out of bounds", TAction::Ignored, WEXO_NO_INFO},
    {TTest::Always, "", TAction::Shown, WEXO_INFO(QString())},
};

#undef WEXO_INFO
#undef WEXO_NO_INFO

// The rule texts upper-cased once, for the Contains tests.
const std::array<QByteArray, std::size(kRules)>& UpperTexts() {
  static const auto texts = [] {
    std::array<QByteArray, std::size(kRules)> upper;
    for (size_t i = 0; i < upper.size(); ++i) upper[i] = QByteArray(kRules[i].Text).toUpper();
    return upper;
  }();
  return texts;
}

bool Applies(const TRule& aRule, const QByteArray& aUpperText, const QString& aMessage, const QByteArray& aUpper) {
  switch (aRule.Test) {
    case TTest::EqualsIgnoringCase:
      return aMessage.compare(QLatin1StringView(aRule.Text), Qt::CaseInsensitive) == 0;
    case TTest::Equals:
      return aMessage == QLatin1StringView(aRule.Text);
    case TTest::Contains:
      return aUpper.contains(aUpperText);
    case TTest::IniMarkers:
      return HasIniMarkers(aMessage);
    case TTest::Always:
      return true;
  }
  return false;
}
}  // namespace

void InstallServerLinkState(TServerLinkState* aState) { GLinkState = aState; }

TServerLinkState& ServerLinkState() { return GLinkState ? *GLinkState : GLocalLinkState; }

TWexoException::TWexoException(QObject* aOwner) : QObject(aOwner) {}

TWexoException* TWexoException::CreateInstance() {
  if (GInstance == nullptr) GInstance = new TWexoException();
  return GInstance;
}

TWexoException* TWexoException::Instance() { return CreateInstance(); }

void TWexoException::FreeInstance() {
  delete GInstance;
  GInstance = nullptr;
}

TWexoException::TOutcome TWexoException::Classify(const QString& aMessage, bool aLinkLost) {
  const QByteArray upper = aMessage.toUtf8().toUpper();
  const auto& upperTexts = UpperTexts();
  for (size_t i = 0; i < std::size(kRules); ++i) {
    const TRule& rule = kRules[i];
    if (!Applies(rule, upperTexts[i], aMessage, upper)) continue;
    TOutcome outcome;
    outcome.Action = rule.Action;
    if (rule.Information) outcome.Information = rule.Information(aMessage, upper);
    if (rule.Test == TTest::Always && aLinkLost) outcome = TOutcome{TAction::Silent, QString()};
    return outcome;
  }
  return {};
}

const QString TWexoException::RecordChangedText = QStringLiteral(u"该记录已被其他人修改或删除，请刷新后重试!");

QString TWexoException::SaveFailureText(const QString& aMessage) {
  static const QByteArray unique = QByteArrayLiteral("VIOLATION OF PRIMARY OR UNIQUE KEY CONSTRAINT");
  const QByteArray upper = aMessage.toUtf8().toUpper();
  if (upper.contains(unique))
    for (const TRule& rule : kRules)
      if (rule.Text == unique) return rule.Information(aMessage, upper);
  if (aMessage.contains(QLatin1String("Record not found or changed by another user"))) return RecordChangedText;
  return aMessage;
}

QString TWexoException::ErrorText(const QString& aClassName, const QString& aMessage, const QString& aInformation) {
  return QStringLiteral(u"时间:") + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
         kExceptionCrLf + QStringLiteral(u"异常类名:") + aClassName + kExceptionCrLf + QStringLiteral(u"异常信息:") + aMessage + kExceptionCrLf +
         QStringLiteral(u"信息:") + aInformation;
}

void TWexoException::Apply(const QString& aClassName, const QString& aMessage, const QString& aLocation) {
  const TOutcome outcome = Classify(aMessage, ServerLinkState().ReconnectCount() != 0);
  switch (outcome.Action) {
    case TAction::Shown:
      ShowMsgForm(ErrorText(aClassName, aMessage, outcome.Information), aLocation);
      break;
    case TAction::Logged:
      TWexoLogger::Error(outcome.Information + QStringLiteral(" (") + aClassName + u')');
      break;
    case TAction::LinkLost:
      ServerLinkState().MarkLinkLost(false);
      break;
    case TAction::LinkLostAlways:
      ServerLinkState().MarkLinkLost(true);
      break;
    case TAction::Ignored:
    case TAction::Silent:
      break;
  }
}

void TWexoException::HandleException(const std::exception& aError, const QString& aLocation) {
  try {
    Apply(ExceptionClassName(aError), QString::fromUtf8(aError.what()), aLocation);
  } catch (...) {
    // The last handler: nothing may leave it.
  }
}

void TWexoException::HandleCurrentException(const QString& aLocation) {
  try {
    throw;
  } catch (const std::exception& e) {
    HandleException(e, aLocation);
  } catch (...) {
    try {
      Apply(QStringLiteral("unknown"), QStringLiteral("Unknown exception"), aLocation);
    } catch (...) {
    }
  }
}

TWexoApplication::TWexoApplication(int& argc, char** argv) : QApplication(argc, argv) {
  TQtMessageBoxHost::MakeDefault();
  TWexoException::CreateInstance();
}

bool TWexoApplication::notify(QObject* aReceiver, QEvent* aEvent) {
  try {
    if (aReceiver) {
      ShowKeyboardFocus(aReceiver, aEvent);
      TypeOverDateSection(aReceiver, aEvent);
    }
    return QApplication::notify(aReceiver, aEvent);
  } catch (...) {
    QString location;
    if (aReceiver) {
      location = QString::fromLatin1(aReceiver->metaObject()->className());
      if (!aReceiver->objectName().isEmpty()) location += u'.' + aReceiver->objectName();
    }
    TWexoException::Instance()->HandleCurrentException(location);
    return false;
  }
}
