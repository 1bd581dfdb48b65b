#include "TDlgMensagem.h"

#include "SuperRttiContext.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>
#include <utility>

TDlgMensagem::TDlgMensagem(QObject *parent) : QObject(parent) {}

TDlgMensagem::~TDlgMensagem() = default;

int TDlgMensagem::AddBotao(TDlgBotao *NovoBotao)
{
    NovoBotao->setParent(this);
    ListaDeBotoes.append(NovoBotao);
    return int(ListaDeBotoes.size()) - 1;
}

void TDlgMensagem::Limpar()
{
    TextoDeConfirmacao.clear();
    FFuncao = -1;
    IdentificadorIcone = u' ';
    UsuarioAprovador = -1;
    LimparBotoes();
}

void TDlgMensagem::LimparBotoes()
{
    for (TDlgBotao *botao : std::exchange(ListaDeBotoes, {}))
        std::unique_ptr<TDlgBotao> liberado(botao);
}

QJsonValue TDlgMensagem::ToJson(TSuperRttiContext *ctx, bool SomenteLinhaDataSet) const
{
    return ::ToJson(this, ctx, SomenteLinhaDataSet);
}

QString TDlgMensagem::ToJsonString() const
{
    TSuperRttiContext ctx;
    ctx.SerialToJson.insert(QMetaType::QDateTime,
                            [](TSuperRttiContext &, const QVariant &valor, TIndiceJson &) {
                                return QJsonValue(valor.toDateTime().toUTC().toString(
                                    QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'")));
                            });
    const QJsonValue json = ToJson(&ctx);
    return QString::fromUtf8(QJsonDocument(json.toObject()).toJson(QJsonDocument::Compact));
}
