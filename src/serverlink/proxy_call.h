// The typed parameter moves of the generated proxy methods: inputs set by
// ordinal with the setter of their kind, outputs and results read back with
// its getter, object parameters marshalled as JSON.
#pragma once
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "platform/client_data_set.h"
#include "platform/dbx_command.h"
#include "serverlink/proxy_base.h"

namespace ProxyCall {

inline TDBXValue* At(TDBXCommand* c, int ordinal) { return c->Parameters()->GetParameterByOrdinal(ordinal)->Value(); }

// Out parameters are cleared on entry: texts empty, packets unassigned;
// other kinds keep the caller's value.
inline void ClearOut(QString& v) { v.clear(); }
inline void ClearOut(Variant& v) { v = Variant(); }
template <class T>
inline void ClearOut(T&) {}

inline void Set(TDSAdminClient&, TDBXCommand* c, int o, const QString& v) { At(c, o)->SetWideString(v); }
inline void Set(TDSAdminClient&, TDBXCommand* c, int o, int v) { At(c, o)->SetInt32(v); }
inline void Set(TDSAdminClient&, TDBXCommand* c, int o, bool v) { At(c, o)->SetBoolean(v); }
inline void Set(TDSAdminClient&, TDBXCommand* c, int o, Currency v) { At(c, o)->SetAsCurrency(v); }
inline void Set(TDSAdminClient&, TDBXCommand* c, int o, TDateTime v) { At(c, o)->SetAsDateTime(v); }
inline void Set(TDSAdminClient&, TDBXCommand* c, int o, double v) { At(c, o)->SetDouble(v); }
// A packet input is copied, so the caller's variant stays as it was.
inline void Set(TDSAdminClient&, TDBXCommand* c, int o, const Variant& v) { At(c, o)->SetAsVariant(Variant(v)); }

inline void Get(TDSAdminClient&, TDBXCommand* c, int o, QString& v) { v = At(c, o)->GetWideString(); }
inline void Get(TDSAdminClient&, TDBXCommand* c, int o, int& v) { v = At(c, o)->GetInt32(); }
inline void Get(TDSAdminClient&, TDBXCommand* c, int o, bool& v) { v = At(c, o)->GetBoolean(); }
inline void Get(TDSAdminClient&, TDBXCommand* c, int o, Currency& v) { v = At(c, o)->AsCurrency(); }
inline void Get(TDSAdminClient&, TDBXCommand* c, int o, TDateTime& v) { v = At(c, o)->AsDateTime(); }
inline void Get(TDSAdminClient&, TDBXCommand* c, int o, double& v) { v = At(c, o)->GetDouble(); }
inline void Get(TDSAdminClient&, TDBXCommand* c, int o, Variant& v) { v = At(c, o)->AsVariant(); }

// A save's answer: when it failed, its text as the operator reads it (the
// server's own words go to the log).
void Answered(int errorCount, QString& message);

template <class T>
T Result(TDBXCommand* c, int ordinal);
template <>
inline QString Result<QString>(TDBXCommand* c, int o) { return At(c, o)->GetWideString(); }
template <>
inline int Result<int>(TDBXCommand* c, int o) { return At(c, o)->GetInt32(); }
template <>
inline bool Result<bool>(TDBXCommand* c, int o) { return At(c, o)->GetBoolean(); }
template <>
inline Currency Result<Currency>(TDBXCommand* c, int o) { return At(c, o)->AsCurrency(); }
template <>
inline TDateTime Result<TDateTime>(TDBXCommand* c, int o) { return At(c, o)->AsDateTime(); }
template <>
inline double Result<double>(TDBXCommand* c, int o) { return At(c, o)->GetDouble(); }
template <>
inline Variant Result<Variant>(TDBXCommand* c, int o) { return At(c, o)->AsVariant(); }

// Object parameters: nil travels as null; otherwise the object is marshalled
// and, when the proxy owns instances, freed at once.
void SetObject(TDSAdminClient& proxy, TDBXCommand* c, int ordinal, TClientDataSet*& v);
void SetObject(TDSAdminClient& proxy, TDBXCommand* c, int ordinal, QStringList*& v);
// A null answer sets the variable to nil; otherwise a new object, freed by
// the command at its next execution or with the proxy.
void GetObject(TDSAdminClient& proxy, TDBXCommand* c, int ordinal, TClientDataSet*& v);
void GetObject(TDSAdminClient& proxy, TDBXCommand* c, int ordinal, QStringList*& v);

}  // namespace ProxyCall
