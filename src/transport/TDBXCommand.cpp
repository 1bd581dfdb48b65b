/*
 * Wraps one server method as a command that TDBXConnection creates. Prepare builds a TDBXParameter
 * for each slot of the signature, and callers fill them through Parameters. ExecuteUpdate turns
 * the slots into a TWireMethodCall, sends it through the connection and copies the answer back
 * into every slot that is not input-only. Objects handed out while results are read stay in m_kept
 * until the next execution.
 */
#include "TDBXCommand.h"

#include "MascaraSegredos.h"
#include "TDBXConnection.h"
#include "TDBXError.h"

#include <QObject>
#include <QRegularExpression>

TDBXCommand::TDBXCommand(TDBXConnection *connection) : m_connection(connection) {}

TDBXCommand::~TDBXCommand() = default;

void TDBXCommand::Prepare(const QList<TDBXParameterInfo> &signature)
{
    if (m_commandType != TDBXCommandTypes::DSServerMethod)
        throw TDBXError(
            QStringLiteral("Tipo de comando não suportado: \"%1\".").arg(m_commandType));
    static const QRegularExpression methodName(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*\\.[A-Za-z_][A-Za-z0-9_]*$"));
    if (!methodName.match(m_text).hasMatch())
        throw TDBXError(QStringLiteral("Nome de método do servidor inválido: \"%1\".").arg(m_text));
    // The result must come last so that dropping it from the call leaves every other slot at a
    // position equal to its ordinal, which the trace's secret slots rely on.
    for (int i = 0; i < signature.size(); ++i)
        if (signature[i].Direction == TDBXParameterDirection::ReturnValue &&
            i != signature.size() - 1)
            throw TDBXError(QStringLiteral("O resultado de %1 deve vir depois do último parâmetro.")
                                .arg(m_text));

    // Re-preparing destroys the previous slots, so pointers got from Parameters before no longer
    // hold.
    m_parameters.clear();
    for (int i = 0; i < signature.size(); ++i)
        m_parameters.push_back(std::make_unique<TDBXParameter>(this, i, signature[i]));
    m_prepared = true;
}

TDBXParameter *TDBXCommand::Parameters(int ordinal) const
{
    if (ordinal < 0 || ordinal >= int(m_parameters.size()))
        throw TDBXError(
            QStringLiteral("%1 não tem o parâmetro de ordem %2.").arg(m_text).arg(ordinal));
    // A failed check above leaves the previous slots and prepared state untouched.
    return m_parameters[size_t(ordinal)].get();
}

void TDBXCommand::KeepObject(std::unique_ptr<QObject> object)
{
    if (object)
        m_kept.push_back(std::move(object));
}

void TDBXCommand::ExecuteUpdate()
{
    if (!m_prepared)
        throw TDBXError(QStringLiteral("O comando \"%1\" não foi preparado.").arg(m_text));
    // What the previous execution handed out lives until now.
    m_kept.clear();

    TWireMethodCall call;
    call.Method = m_text;
    QList<int> secretSlots;
    for (const auto &p : m_parameters) {
        // Secret ordinals leave out the result, which is never sent.
        if (p->ParameterDirection() != TDBXParameterDirection::ReturnValue &&
            NomeSecreto(p->Name()))
            secretSlots.append(p->Ordinal());
        TWireParam slot;
        switch (p->ParameterDirection()) {
        case TDBXParameterDirection::ReturnValue:
            continue;
        case TDBXParameterDirection::In:
            slot.Direction = TWireDirection::In;
            slot.Value = p->WireValue();
            break;
        case TDBXParameterDirection::InOut:
            slot.Direction = TWireDirection::Var;
            slot.Value = p->WireValue();
            break;
        case TDBXParameterDirection::Out:
            slot.Direction = TWireDirection::Out;
            // Out slots still send the empty value of their kind, so the server gets every slot by
            // ordinal.
            slot.Value = TWireValue::EmptyOf(p->DataType());
            break;
        }
        call.Params.append(slot);
    }

    const TWireMethodAnswer answer = m_connection->Call(std::move(call), secretSlots);
    if (answer.Failed)
        throw TDBXError(answer.ErrorText);
    // The answer must hold one value per slot, result included: a method with two parameters and a
    // result gives 3 values.
    if (answer.Values.size() != int(m_parameters.size()))
        throw TDBXError(QStringLiteral("O servidor devolveu %1 valores para %2, que tem %3.")
                            .arg(answer.Values.size())
                            .arg(m_text)
                            .arg(m_parameters.size()));
    // In slots keep what the caller set. Var, out and result slots take the server's value, and a
    // value of the wrong kind is refused by the slot's own type check.
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i]->ParameterDirection() != TDBXParameterDirection::In)
            m_parameters[i]->SetWireValue(answer.Values[int(i)]);
}
