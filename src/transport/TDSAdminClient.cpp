/*
 * Builds the commands and object conversions that server proxies use. MakeCommand prepares a
 * server-method command from a slot signature. WriteObject and WriteStringList put an argument
 * into a slot as JSON text, and ReadObject turns a slot's JSON text back into a new object. Each
 * conversion takes a fresh converter from its slot, and a scope guard drops that converter on
 * every exit. FInstanceOwner decides who owns a returned object.
 */
#include "TDSAdminClient.h"

#include "JsonValueText.h"
#include "TDBXCommand.h"
#include "TDBXConnection.h"
#include "TDBXError.h"
#include "TJSONMarshal.h"
#include "TJSONUnMarshal.h"

#include <QObject>
#include <QScopeGuard>

#include <stdexcept>

TDSAdminClient::TDSAdminClient(TDBXConnection *ADBXConnection)
    : TDSAdminClient(ADBXConnection, true)
{
}

TDSAdminClient::TDSAdminClient(TDBXConnection *ADBXConnection, bool AInstanceOwner)
    : FDBXConnection(ADBXConnection), FInstanceOwner(AInstanceOwner)
{
    if (!FDBXConnection)
        throw TDBXError(
            QStringLiteral("Connection cannot be nil.  Make sure the connection has been opened."));
}

TDSAdminClient::~TDSAdminClient() = default;

std::unique_ptr<TDBXCommand> TDSAdminClient::MakeCommand(const QString &text,
                                                         const QList<TDBXParameterInfo> &signature)
{
    std::unique_ptr<TDBXCommand> command = FDBXConnection->CreateCommand();
    command->SetCommandType(TDBXCommandTypes::DSServerMethod);
    command->SetText(text);
    command->Prepare(signature);
    return command;
}

void TDSAdminClient::WriteObject(TDBXParameter *parameter, const QObject *object)
{
    if (!object) {
        parameter->SetNull();
        return;
    }
    FMarshal = parameter->GetJSONMarshaler();
    // The guard resets FMarshal however the function leaves, so a converter never outlives one
    // conversion, even when Marshal or SetJSONValue throws.
    const auto release = qScopeGuard([this] { FMarshal.reset(); });
    parameter->SetJSONValue(JsonValueToText(FMarshal->Marshal(object)));
}

void TDSAdminClient::WriteStringList(TDBXParameter *parameter, const TStringList *list)
{
    if (!list) {
        parameter->SetNull();
        return;
    }
    FMarshal = parameter->GetJSONMarshaler();
    const auto release = qScopeGuard([this] { FMarshal.reset(); });
    parameter->SetJSONValue(JsonValueToText(FMarshal->MarshalLines(*list)));
}

QObject *TDSAdminClient::ReadObject(TDBXCommand *command, TDBXParameter *parameter)
{
    if (parameter->IsNull())
        return nullptr;
    FUnMarshal = parameter->GetJSONUnMarshaler();
    const auto release = qScopeGuard([this] { FUnMarshal.reset(); });
    QJsonValue value;
    // A parse failure surfaces as TDBXError naming the command's text, not as the
    // std::invalid_argument from the JSON reader.
    try {
        value = JsonValueFromText(parameter->GetJSONValue());
    } catch (const std::invalid_argument &) {
        throw TDBXError(QStringLiteral("O servidor devolveu um objeto em JSON inválido (%1).")
                            .arg(command->Text()));
    }
    std::unique_ptr<QObject> object = FUnMarshal->Unmarshal(value);
    if (!object)
        return nullptr;
    // In owner mode the command holds the unique_ptr, and the caller's plain pointer stays valid
    // only while the command keeps it.
    if (!FInstanceOwner)
        return object.release(); // the caller's from here on
    QObject *result = object.get();
    command->KeepObject(std::move(object));
    return result;
}
