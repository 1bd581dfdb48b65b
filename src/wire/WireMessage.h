#pragma once

#include "WireValue.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <variant>

// The messages of the protocol. A connection starts with the client's hello
// and the server's answer; then the client sends method calls and provider
// requests and waits for each answer, and while it waits the server may send
// callback requests that the client answers. Either end may send a close.

// How a parameter slot travels: in (to the server only), var (there and
// back) or out (back only; sent with the kind's empty value).
enum class TWireDirection : quint8 { In = 0, Var = 1, Out = 2 };

struct TWireParam {
    TWireDirection Direction = TWireDirection::In;
    TWireValue Value;
    bool operator==(const TWireParam &) const = default;
};

using TWireNameValueList = QList<QPair<QString, QString>>;

// The connection parameters, name=value, in the order the client set them.
struct TWireHello {
    TWireNameValueList Params;
    // The value of the first parameter of that name (exact case), or a null
    // string when there is none.
    QString Value(const QString &name) const;
    bool operator==(const TWireHello &) const = default;
};

struct TWireHelloAnswer {
    bool Accepted = false;
    QString Text; // why it was refused
    bool operator==(const TWireHelloAnswer &) const = default;
};

// "Class.Method" with every parameter slot by ordinal (slot 0 is the first
// declared parameter).
struct TWireMethodCall {
    qint64 CallId = 0;
    QString Method;
    QList<TWireParam> Params;
    bool operator==(const TWireMethodCall &) const = default;
};

// Every slot back by ordinal, then the result (when the method has one) at
// the ordinal after the last parameter; or the server's error text.
struct TWireMethodAnswer {
    qint64 CallId = 0;
    QList<TWireValue> Values;
    bool Failed = false;
    QString ErrorText;
    bool operator==(const TWireMethodAnswer &) const = default;
};

// Sent by the server while the call CallId waits: run callback CallbackId
// with Argument.
struct TWireCallbackRequest {
    qint64 CallId = 0;
    qint32 CallbackId = 0;
    TWireValue Argument;
    bool operator==(const TWireCallbackRequest &) const = default;
};

struct TWireCallbackAnswer {
    qint64 CallId = 0;
    qint32 CallbackId = 0;
    TWireValue Value;
    bool Failed = false;
    QString ErrorText;
    bool operator==(const TWireCallbackAnswer &) const = default;
};

// Numbers are part of the protocol: never renumber.
enum class TWireProviderOperation : quint8 {
    GetPacket = 0,  // run the provider's command and answer its rows
    ApplyDelta = 1, // apply a change log, answer the errors per row
    GetParams = 2,  // answer the parameters of the provider's command
    Execute = 3     // run the command without rows, answer its parameters
};

struct TWireProviderParam {
    QString Name;
    TWireDirection Direction = TWireDirection::In;
    TWireValue Value;
    bool operator==(const TWireProviderParam &) const = default;
};

struct TWireProviderRequest {
    qint64 CallId = 0;
    QString ServerClass;  // e.g. "TdmConexaoServer"
    QString ProviderName; // e.g. "dspConsulta"
    TWireProviderOperation Operation = TWireProviderOperation::GetPacket;
    std::optional<QString> CommandText; // absent: the provider's own command
    QList<TWireProviderParam> Params;
    QByteArray Delta;      // ApplyDelta: the change log as a data packet
    qint32 MaxErrors = -1; // ApplyDelta: errors tolerated before giving up (-1: all)
    bool operator==(const TWireProviderRequest &) const = default;
};

// One row of a change log that the server could not apply.
struct TWireRowError {
    qint32 Row = 0;       // position of the row in the delta, from 0
    qint32 ErrorCode = 0; // the database's error code, 0 when it has none
    QString Message;
    bool operator==(const TWireRowError &) const = default;
};

struct TWireProviderAnswer {
    qint64 CallId = 0;
    bool Failed = false;
    QString ErrorText;
    QByteArray DataPacket;            // GetPacket
    QList<TWireProviderParam> Params; // GetParams, Execute
    QList<TWireRowError> RowErrors;   // ApplyDelta
    // ApplyDelta: the provider undid the whole apply (too many rows failed,
    // or the database ended the transaction itself), so no row of the delta
    // was applied, not even those without an error. The provider alone
    // decides this; the client acts on it and never guesses it.
    bool Aborted = false;
    bool operator==(const TWireProviderAnswer &) const = default;
};

struct TWireClose {
    QString Reason;
    bool operator==(const TWireClose &) const = default;
};

// A large packet of rows travels ahead of its provider answer as a run of
// parts, so that the server sends rows while it still steps the query and
// the client decodes them as they arrive; each part is one frame, within
// the frame limit. The answer that closes the run carries no packet of its
// own; a failed answer closes it too and the rows that came are dropped.
//
// Head: the packet's items before its rows (see DataPacketCodec, the
// packet's "head"); set in the first part of a run only. A later part with
// a head starts the packet over: the server found a value its first
// typing of the columns did not cover and sends the rows again, typed by
// their values. Rows: RowCount encoded rows, back to back.
struct TWirePacketPart {
    qint64 CallId = 0;
    QByteArray Head;
    qint64 RowCount = 0;
    QByteArray Rows;
    bool operator==(const TWirePacketPart &) const = default;
};

using TWireMessage = std::variant<TWireHello, TWireHelloAnswer, TWireMethodCall, TWireMethodAnswer,
                                  TWireCallbackRequest, TWireCallbackAnswer, TWireProviderRequest,
                                  TWireProviderAnswer, TWireClose, TWirePacketPart>;

// A short name of the message's kind, for error texts and logs.
QString WireMessageName(const TWireMessage &message);
