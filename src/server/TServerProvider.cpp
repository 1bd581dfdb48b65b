#include "TServerProvider.h"

#include "EServerError.h"

TServerProvider::~TServerProvider() = default;

TWireProviderAnswer TServerProvider::Handle(const TWireProviderRequest &request)
{
    TWireProviderAnswer answer;
    switch (request.Operation) {
    case TWireProviderOperation::GetPacket:
        GetPacket(request, answer);
        break;
    case TWireProviderOperation::ApplyDelta:
        ApplyDelta(request, answer);
        break;
    case TWireProviderOperation::GetParams:
        GetParams(request, answer);
        break;
    case TWireProviderOperation::Execute:
        Execute(request, answer);
        break;
    }
    return answer;
}

void TServerProvider::Unsupported(const QString &operation) const
{
    throw EServerError(QStringLiteral("O provedor \"%1\" não atende %2.").arg(m_name, operation));
}

void TServerProvider::GetPacket(const TWireProviderRequest &, TWireProviderAnswer &)
{
    Unsupported(QStringLiteral("leitura de registros"));
}

void TServerProvider::ApplyDelta(const TWireProviderRequest &, TWireProviderAnswer &)
{
    Unsupported(QStringLiteral("gravação de alterações"));
}

void TServerProvider::GetParams(const TWireProviderRequest &, TWireProviderAnswer &)
{
    Unsupported(QStringLiteral("consulta de parâmetros"));
}

void TServerProvider::Execute(const TWireProviderRequest &, TWireProviderAnswer &)
{
    Unsupported(QStringLiteral("execução de comando"));
}
