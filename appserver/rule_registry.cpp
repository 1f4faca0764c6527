/*
 * Converts string lists and datasets between wire values and the objects rules work on, and keeps
 * the table of callable server methods. Registrations end in Add, which compares a method with its
 * signature, gives it its right and stores it by full name and by class. FMethods owns the entries
 * and FByName only points into them, so the two must change together. The marks are put on stored
 * entries, so they come after registration.
 */
#include "appserver/rule_registry.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "appserver/method_rights.h"
#include "platform/dbx_error.h"
#include "signatures/method_signature.h"

namespace RuleBinding {

// An absent or Null value gives nullptr, not an empty list, so a rule can tell the two apart. The
// caller owns the list; Invoke's guard frees it.
QStringList* Kind<QStringList*>::Get(const TDBXValue& v) {
  if (!v.IsAssigned() || v.IsNull()) return nullptr;
  auto* list = new QStringList;
  for (const QJsonValue& e : v.GetJSONValue().toArray()) list->append(e.toString());
  return list;
}

void Kind<QStringList*>::Put(TDBXValue& v, QStringList* x) {
  v.SetJSONValue(x ? QJsonValue(QJsonArray::fromStringList(*x)) : QJsonValue(QJsonValue::Null), TDBXKind::StringList);
}

// The unique_ptr frees the dataset when the packet does not load; release hands it to the caller
// once it has.
TClientDataSet* Kind<TClientDataSet*>::Get(const TDBXValue& v) {
  if (!v.IsAssigned() || v.IsNull()) return nullptr;
  auto ds = std::make_unique<TClientDataSet>();
  try {
    ds->SetDataPacket(QJsonDocument(v.GetJSONValue().toObject()).toJson(QJsonDocument::Compact));
  } catch (const std::exception& e) {
    throw TDBXError(QStringLiteral("The dataset parameter is not a valid data packet: %1").arg(QString::fromUtf8(e.what())));
  }
  return ds.release();
}

// Only reads x, which stays with its owner; Invoke frees it after the outputs are written.
void Kind<TClientDataSet*>::Put(TDBXValue& v, TClientDataSet* x) {
  if (!x) {
    v.SetJSONValue(QJsonValue::Null, TDBXKind::DataSet);
    return;
  }
  const Variant data = x->Data();
  v.SetJSONValue(QJsonDocument::fromJson(data.toBytes()).object(), TDBXKind::DataSet);
}

}  // namespace RuleBinding

namespace {

// A kind as the signature files name it.
QString KindText(TDBXKind k) { return k == TDBXKind::Unknown ? QStringLiteral("none") : DBXKindName(k); }

}  // namespace

void TRuleRegistry::Add(TRuleMethod m) {
  const QString text = m.className + QLatin1Char('.') + m.methodName;
  if (FMethods.count(text)) {
    if (!FReplacing) throw std::logic_error(("server method registered twice: " + text).toStdString());
    // The pointer in FByName goes first, since the erase below destroys the entry it points to.
    FByName[m.className].remove(m.methodName);
    FMethods.erase(text);
    FClasses[m.className]--;
  }
  if (const TMethodSignature* sig = Signatures::Find(m.className, m.methodName)) {
    auto fail = [&](const QString& what) {
      throw std::logic_error(QStringLiteral("%1 disagrees with its signature file: %2").arg(text, what).toStdString());
    };
    // The count is compared first because the loop below indexes m.params by the file's count.
    if (sig->paramCount != m.params.size())
      fail(QStringLiteral("%1 parameters, the file has %2").arg(m.params.size()).arg(sig->paramCount));
    for (std::size_t i = 0; i < sig->paramCount; ++i) {
      const TParamSignature& p = sig->params[i];
      TRuleParamInfo& r = m.params[i];
      if (p.kind != r.kind)
        fail(QStringLiteral("parameter %1 is %2, the file says %3").arg(i).arg(KindText(r.kind), KindText(p.kind)));
      const bool ref = r.mode != TRuleParamMode::In;
      if (ref != (p.mode != TParamMode::In))
        fail(QStringLiteral("parameter %1 is %2 a reference").arg(i).arg(ref ? QString() : QStringLiteral("not")));
      // A C++ reference cannot tell out from var, so a hand-registered OutOrVar becomes Out or Var
      // here, and a made-up name such as p0 gives way to the file's.
      r.name = QString::fromUtf16(p.name);
      r.mode = p.mode == TParamMode::In ? TRuleParamMode::In
               : p.mode == TParamMode::Out ? TRuleParamMode::Out
                                           : TRuleParamMode::Var;
    }
    if (sig->result != m.result)
      fail(QStringLiteral("the result is %1, the file says %2").arg(KindText(m.result), KindText(sig->result)));
  }
  const TMethodRight* right = FindMethodRight(m.className, m.methodName);
  m.right = right ? right->right : OpenMethod;
  m.otherRight = right ? right->otherRight : 0;
  FClasses[m.className]++;
  m.fullName = text;
  // m is moved from here, so the index takes its names from the stored entry. A std::map does not
  // move its elements, so the pointer holds until that entry is erased.
  const TRuleMethod& added = FMethods.emplace(text, std::move(m)).first->second;
  FByName[added.className][added.methodName] = &added;
}

// Takes names, kinds and modes from the signature rather than from C++ types, then leaves rights,
// duplicates and indexing to Add.
void TRuleRegistry::AddDeclared(const TMethodSignature& sig, TInvoke call) {
  TRuleMethod m;
  m.className = QString::fromUtf16(sig.serverClass);
  m.methodName = QString::fromUtf16(sig.method);
  for (std::size_t i = 0; i < sig.paramCount; ++i) {
    const TParamSignature& p = sig.params[i];
    m.params.push_back(TRuleParamInfo{QString::fromUtf16(p.name), p.kind,
                                      p.mode == TParamMode::In    ? TRuleParamMode::In
                                      : p.mode == TParamMode::Out ? TRuleParamMode::Out
                                                                  : TRuleParamMode::Var});
  }
  m.result = sig.result;
  m.invoke = call;
  Add(std::move(m));
}

const TRuleMethod* TRuleRegistry::Find(const QString& className, const QString& methodName) const {
  const auto methods = FByName.constFind(className);
  return methods == FByName.cend() ? nullptr : methods->value(methodName, nullptr);
}

const TRuleMethod* TRuleRegistry::Find(const QString& fullName) const {
  auto it = FMethods.find(fullName);
  return it == FMethods.end() ? nullptr : &it->second;
}

// The mark sits on the stored entry, so a method that later replaces this one has to be marked
// again.
bool TRuleRegistry::MarkPasswordCheck(const QString& className, const QString& methodName) {
  auto it = FMethods.find(className + QLatin1Char('.') + methodName);
  if (it == FMethods.end()) return false;
  it->second.checksPassword = true;
  return true;
}

bool TRuleRegistry::MarkQuick(const QString& className, const QString& methodName) {
  auto it = FMethods.find(className + QLatin1Char('.') + methodName);
  if (it == FMethods.end()) return false;
  it->second.quick = true;
  return true;
}

bool TRuleRegistry::HasClass(const QString& className) const { return FClasses.count(className) > 0; }
