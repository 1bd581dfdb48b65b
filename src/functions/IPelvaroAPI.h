#pragma once

#include <QString>
#include <QVariant>

class TDataSet;
class TStringList;

// The payroll service's client as its callers hold it: through a shared
// pointer, freed with its last holder. Every operation ends in a Boolean and
// the error lines of Erros; none raises to the caller.
class IPelvaroAPI
{
public:
    virtual ~IPelvaroAPI() = default;

    // A value sent for the field when a row lacks it or holds null. Gives the
    // client itself, so that defaults can be chained.
    virtual IPelvaroAPI &AddValorDefault(const QString &nome, const QVariant &valor) = 0;
    virtual bool ImportarMovimento(const QString &identificacaoProcesso, TDataSet *registroMov) = 0;
    virtual bool ExcluirMovimento(const QString &identificacaoProcesso) = 0;
    // Owned by the client; the lines of the last operation.
    virtual TStringList *Erros() = 0;
    virtual QString NomeArq() const = 0;
};
