#include "LogManual.h"

#include "EListError.h"
#include "RegistroLogCadastros.h"
#include "UAplicacao.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace
{

QJsonArray ListaJson(const TStringList &lista)
{
    return QJsonArray::fromStringList(lista.Items());
}

void LeLista(const QJsonObject &json, const QString &nome, TStringList &lista)
{
    if (!json.contains(nome))
        return;
    lista.Clear();
    for (const QJsonValue &item : json.value(nome).toArray())
        lista.Add(item.toString());
}

} // namespace

TLogManual::TLogManual()
    : FCampo(std::make_unique<TStringList>()), FValorAnt(std::make_unique<TStringList>()),
      FValorNovo(std::make_unique<TStringList>())
{
}

TLogManual::~TLogManual() = default;

void TLogManual::SetCampo(std::unique_ptr<TStringList> Value)
{
    FCampo = Value ? std::move(Value) : std::make_unique<TStringList>();
}

void TLogManual::SetvalorAnt(std::unique_ptr<TStringList> Value)
{
    FValorAnt = Value ? std::move(Value) : std::make_unique<TStringList>();
}

void TLogManual::SetvalorNovo(std::unique_ptr<TStringList> Value)
{
    FValorNovo = Value ? std::move(Value) : std::make_unique<TStringList>();
}

bool TLogManual::GravaLogManualmente()
{
    if (FTabela.isEmpty() || FCampo->Count() == 0 || FCampo->Strings(0).isEmpty())
        return true;
    const int quantos = FCampo->Count();
    if (FValorAnt->Count() < quantos || FValorNovo->Count() < quantos)
        throw EListError(
            QStringLiteral("Valores do log em número menor que os campos (%1).").arg(quantos));

    TRegistroLogCadastros registro(Aplicacao->Empresa(), Aplicacao->Revenda(), FTipoAlteracao,
                                   FTabela);
    for (int i = 0; i < quantos; ++i) {
        if (!registro.GravaItem(FCampo->Strings(i), FValorAnt->Strings(i), FValorNovo->Strings(i),
                                FConteudoChave))
            return false;
    }
    return registro.Conclui();
}

QJsonObject TLogManual::AsJSONObject() const
{
    QJsonObject json;
    json.insert(QStringLiteral("Tabela"), FTabela);
    json.insert(QStringLiteral("Campo"), ListaJson(*FCampo));
    json.insert(QStringLiteral("valorAnt"), ListaJson(*FValorAnt));
    json.insert(QStringLiteral("valorNovo"), ListaJson(*FValorNovo));
    json.insert(QStringLiteral("conteudoChave"), FConteudoChave);
    json.insert(QStringLiteral("tipoAlteracao"), FTipoAlteracao);
    return json;
}

QString TLogManual::AsJSON(bool Ident, bool) const
{
    return QString::fromUtf8(QJsonDocument(AsJSONObject())
                                 .toJson(Ident ? QJsonDocument::Indented : QJsonDocument::Compact))
        .trimmed();
}

void TLogManual::AssignFromJSON(const QString &json)
{
    AssignFromJSON(QJsonDocument::fromJson(json.toUtf8()).object());
}

void TLogManual::AssignFromJSON(const QJsonObject &json)
{
    if (json.contains(QStringLiteral("Tabela")))
        FTabela = json.value(QStringLiteral("Tabela")).toString();
    LeLista(json, QStringLiteral("Campo"), *FCampo);
    LeLista(json, QStringLiteral("valorAnt"), *FValorAnt);
    LeLista(json, QStringLiteral("valorNovo"), *FValorNovo);
    if (json.contains(QStringLiteral("conteudoChave")))
        FConteudoChave = json.value(QStringLiteral("conteudoChave")).toString();
    if (json.contains(QStringLiteral("tipoAlteracao")))
        FTipoAlteracao = json.value(QStringLiteral("tipoAlteracao")).toString();
}
