// The short kinds of server-method parameters, shared by the transport and
// the signature tables.
#pragma once

enum class TDBXKind { Unknown, Text, Int32, Bool, Money, DateTime, Double, Packet, DataSet, StringList };
