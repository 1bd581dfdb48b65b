#include "JSONParaDataSet.h"

#include "DataSetParaJSON.h"
#include "EErroJSON.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "TFieldDefs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

namespace
{

// A column found in the elements, with what its values were like.
struct TColuna {
    QString Nome;
    bool Textos = false;
    bool Inteiros = false;
    bool Fracionarios = false;
    bool Booleanos = false;
    bool Estruturas = false;
    int MaiorTexto = 0;
};

TFieldDef DefinicaoDa(const TColuna &c)
{
    TFieldDef def;
    def.Name = c.Nome;
    const int tipos =
        int(c.Textos) + int(c.Inteiros || c.Fracionarios) + int(c.Booleanos) + int(c.Estruturas);
    if (tipos == 1 && (c.Inteiros || c.Fracionarios)) {
        def.DataType = c.Fracionarios ? ftFloat : ftLargeint;
    } else if (tipos == 1 && c.Booleanos) {
        def.DataType = ftBoolean;
    } else if (tipos == 1 && c.Estruturas) {
        def.DataType = ftWideMemo;
    } else {
        def.DataType = ftWideString;
        def.Size = std::max(255, c.MaiorTexto);
    }
    return def;
}

int TamanhoDoTexto(const QJsonValue &v)
{
    if (v.isString())
        return int(v.toString().size());
    return 32; // numbers and Booleans in a mixed column
}

QList<TFieldDef> ColunasDosElementos(const QJsonArray &linhas)
{
    QList<TColuna> colunas;
    for (const QJsonValue &elemento : linhas) {
        const QJsonObject linha = elemento.toObject();
        for (auto it = linha.constBegin(); it != linha.constEnd(); ++it) {
            auto c = std::find_if(colunas.begin(), colunas.end(), [&](const TColuna &x) {
                return x.Nome.compare(it.key(), Qt::CaseInsensitive) == 0;
            });
            if (c == colunas.end()) {
                colunas.append(TColuna{it.key()});
                c = colunas.end() - 1;
            }
            const QJsonValue v = it.value();
            switch (v.type()) {
            case QJsonValue::String:
                c->Textos = true;
                break;
            case QJsonValue::Double: {
                const double d = v.toDouble();
                if (std::trunc(d) == d && std::abs(d) < 9.2e18)
                    c->Inteiros = true;
                else
                    c->Fracionarios = true;
                break;
            }
            case QJsonValue::Bool:
                c->Booleanos = true;
                break;
            case QJsonValue::Array:
            case QJsonValue::Object:
                c->Estruturas = true;
                break;
            default:
                break;
            }
            if (!v.isNull())
                c->MaiorTexto = std::max(c->MaiorTexto, TamanhoDoTexto(v));
        }
    }
    QList<TFieldDef> defs;
    for (const TColuna &c : colunas)
        defs.append(DefinicaoDa(c));
    return defs;
}

QString ParaAscii(const QString &texto)
{
    QString ascii = texto;
    for (QChar &c : ascii) {
        if (c.unicode() > 0x7f)
            c = u'?';
    }
    return ascii;
}

QString TextoDoMembro(const QJsonObject &objeto, const char *nome)
{
    const QJsonValue v = objeto.value(QLatin1String(nome));
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace

void JSONParaDataSet(TDataSet *xDataSet, const QString &sJson, const TFieldDefs *xFieldDefs)
{
    if (sJson.trimmed().isEmpty())
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(sJson.toUtf8());
    if (!doc.isArray())
        throw EErroJSON(QStringLiteral("O texto não é um array JSON"));
    const QJsonArray linhas = doc.array();
    for (const QJsonValue &elemento : linhas) {
        if (!elemento.isObject())
            throw EErroJSON(QStringLiteral("Elemento do array JSON não é um objeto"));
    }

    QList<TFieldDef> defs;
    if (xFieldDefs) {
        for (int i = 0; i < xFieldDefs->Count(); ++i)
            defs.append(xFieldDefs->Items(i));
    } else {
        defs = ColunasDosElementos(linhas);
    }

    xDataSet->Close();
    xDataSet->ClearFields();
    xDataSet->FieldDefs().Clear();
    if (defs.isEmpty())
        return; // no column to build a table from: the dataset stays closed
    for (const TFieldDef &def : defs) {
        TFieldDef &nova = xDataSet->FieldDefs().Add(def.Name, def.DataType, def.Size, false);
        nova.Precision = def.Precision;
    }
    xDataSet->CreateDataSet();

    for (const QJsonValue &elemento : linhas) {
        const QJsonObject linha = elemento.toObject();
        xDataSet->Append();
        for (auto it = linha.constBegin(); it != linha.constEnd(); ++it) {
            TField *campo = xDataSet->FindField(it.key());
            if (campo && !it.value().isNull())
                AtribuiCampoDoJSON(campo, it.value());
        }
        xDataSet->Post();
    }
    xDataSet->First();
}

void MensagemJSONParaDataSet(const QString &sJson, std::unique_ptr<TClientDataSet> &xDataSet,
                             QString &sTabela, QString &sAcao, QString &sWhere)
{
    const QJsonDocument doc = QJsonDocument::fromJson(ParaAscii(sJson).toUtf8());
    const QJsonObject mensagem = doc.object();
    if (!mensagem.contains(QLatin1String("tabela")))
        throw EErroJSON(QStringLiteral("Mensagem JSON sem \"tabela\""));
    if (!mensagem.value(QLatin1String("dataset")).isArray())
        throw EErroJSON(QStringLiteral("Mensagem JSON sem \"dataset\""));
    sTabela = TextoDoMembro(mensagem, "tabela");
    sWhere = TextoDoMembro(mensagem, "where");
    sAcao = TextoDoMembro(mensagem, "acao");

    auto dataset = std::make_unique<TClientDataSet>();
    const QJsonArray linhas = mensagem.value(QLatin1String("dataset")).toArray();
    JSONParaDataSet(dataset.get(),
                    QString::fromUtf8(QJsonDocument(linhas).toJson(QJsonDocument::Compact)));
    xDataSet = std::move(dataset);
}
