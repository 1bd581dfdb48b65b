#include "TPelvaroAPI.h"

#include "DecimalRound.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "JsonValueText.h"
#include "TDataSet.h"
#include "TField.h"
#include "TStringList.h"
#include "UAplicacao.h"
#include "WebApiCliente.h"
#include "udmConexao.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

namespace
{

// The names of the members of the object under `membro` of the top object,
// in the order the text has them (QJsonObject sorts them). Empty when the
// text has no such object; the text is already known to be valid JSON.
class TLeitorOrdem
{
public:
    explicit TLeitorOrdem(const QString &texto) : s(texto) {}

    QStringList Chaves(const QString &membro)
    {
        QStringList chaves;
        Espacos();
        if (!Le(u'{'))
            return chaves;
        while (i < s.size()) {
            Espacos();
            if (Le(u'}'))
                break;
            const QString nome = Texto();
            Espacos();
            Le(u':');
            Espacos();
            if (nome == membro && i < s.size() && s[i] == u'{') {
                ++i;
                while (i < s.size()) {
                    Espacos();
                    if (Le(u'}'))
                        return chaves;
                    const QString chave = Texto();
                    if (!chaves.contains(chave))
                        chaves << chave;
                    Espacos();
                    Le(u':');
                    PulaValor();
                    Espacos();
                    Le(u',');
                }
                return chaves;
            }
            PulaValor();
            Espacos();
            Le(u',');
        }
        return chaves;
    }

private:
    void Espacos()
    {
        while (i < s.size() && s[i].isSpace())
            ++i;
    }
    bool Le(QChar c)
    {
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    // A quoted string, escapes decoded; the cursor ends after it.
    QString Texto()
    {
        const qsizetype inicio = i;
        PulaTexto();
        try {
            return JsonValueFromText(s.mid(inicio, i - inicio)).toString();
        } catch (const std::exception &) {
            return QString();
        }
    }
    void PulaTexto()
    {
        if (!Le(u'"'))
            return;
        while (i < s.size() && s[i] != u'"')
            i += s[i] == u'\\' ? 2 : 1;
        ++i;
    }
    void PulaValor()
    {
        Espacos();
        int profundidade = 0;
        while (i < s.size()) {
            const QChar c = s[i];
            if (c == u'"') {
                PulaTexto();
                if (profundidade == 0)
                    return;
                continue;
            }
            if (c == u'{' || c == u'[') {
                ++profundidade;
            } else if (c == u'}' || c == u']') {
                if (profundidade == 0)
                    return;
                if (--profundidade == 0) {
                    ++i;
                    return;
                }
            } else if (c == u',' && profundidade == 0) {
                return;
            }
            ++i;
        }
    }

    const QString &s;
    qsizetype i = 0;
};

// A JSON value's text for a line: a string as it stands, anything else in
// its JSON form.
QString TextoDoValor(const QJsonValue &v)
{
    return v.isString() ? v.toString() : JsonValueToText(v);
}

bool Branco(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

} // namespace

TPelvaroAPI::TPelvaroAPI() : lstErros(std::make_unique<TStringList>()) {}

TPelvaroAPI::~TPelvaroAPI() = default;

IPelvaroAPI &TPelvaroAPI::AddValorDefault(const QString &nome, const QVariant &valor)
{
    switch (valor.typeId()) {
    case QMetaType::QDateTime:
        jsValorDefault.Adiciona(nome, DateToStr(valor.toDateTime().date()));
        break;
    case QMetaType::QDate:
        jsValorDefault.Adiciona(nome, DateToStr(valor.toDate()));
        break;
    case QMetaType::QTime:
        // A time alone stands on the day the date-time count starts from.
        jsValorDefault.Adiciona(nome, DateToStr(QDate(1899, 12, 30)));
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        jsValorDefault.Adiciona(nome, RoundHalfAwayFromZero(valor.toDouble(), 4));
        break;
    default:
        jsValorDefault.Adiciona(nome, valor.isNull() ? QString() : valor.toString());
        break;
    }
    return *this;
}

QString TPelvaroAPI::BuscaCPFRegistro(const TDataSet &registro) const
{
    if (const TField *cpf = registro.FindField(QStringLiteral("CPF"))) {
        const QString texto = cpf->AsString();
        for (const QChar c : texto) {
            if (c != u'0' && c != u' ')
                return texto;
        }
    }
    const TField *usuario = registro.FindField(QStringLiteral("USUARIO"));
    if (!usuario || Branco(usuario->AsString()))
        return QString();
    // Only a whole number reaches the SQL text.
    bool numero = false;
    const qint64 codigo = usuario->AsString().trimmed().toLongLong(&numero);
    if (!numero)
        return QString();
    QString resultado = dmConexao->ExecutaSQLString(
        QStringLiteral("SELECT CPF FROM FAT_VENDEDOR WHERE USUARIO = %1").arg(codigo));
    if (Branco(resultado))
        resultado = dmConexao->ExecutaSQLString(
            QStringLiteral("SELECT COALESCE(CPF, 0) FROM GER_USUARIO WHERE USUARIO = %1")
                .arg(codigo));
    return resultado;
}

void TPelvaroAPI::AdicionaCampoJSON(TObjetoJsonOrdenado &objeto, const TDataSet &registro,
                                    const QString &nome, const QString &campo) const
{
    const TField *f = registro.FindField(campo);
    if (!f || f->IsNull()) {
        const QString padrao = jsValorDefault.Valor(campo);
        if (padrao.isNull())
            objeto.Adiciona(nome, QJsonValue::Null);
        else
            objeto.AdicionaJson(nome, padrao);
        return;
    }
    switch (f->DataType()) {
    case ftDate:
        objeto.Adiciona(nome, DateToStr(f->AsDateTime().date()));
        return;
    case ftDateTime:
    case ftTimeStamp:
        objeto.Adiciona(nome, DateTimeToStr(f->AsDateTime()));
        return;
    default:
        break;
    }
    switch (ValueKindOf(f->DataType())) {
    case TValueKind::Int32:
    case TValueKind::Int64:
        objeto.Adiciona(nome, f->AsLargeInt());
        return;
    case TValueKind::Float:
        objeto.Adiciona(nome, f->AsFloat());
        return;
    case TValueKind::Bcd:
        // Written from its exact digits, not through a double.
        objeto.AdicionaJson(nome, f->AsBCD().ToString(u'.', true));
        return;
    default:
        objeto.Adiciona(nome, f->AsString());
        return;
    }
}

QString TPelvaroAPI::ExecutaRequisicao(const QString &rota, const QString &metodo,
                                       const TObjetoJsonOrdenado *corpo) const
{
    const QString texto = corpo ? corpo->AsJSON() : QString();
    QString resposta;
    RequisicaoAutenticada(
        Aplicacao->APIVornDMS(),
        QStringLiteral("%1/%2/%3").arg(rota).arg(Aplicacao->Empresa()).arg(Aplicacao->Revenda()),
        metodo, resposta, nullptr, Aplicacao->Usuario(), Aplicacao->sPbSenhaUsuario(),
        Aplicacao->LoginUsuario(), texto);
    static const QRegularExpression sucesso(QStringLiteral("2\\d\\d"));
    const QString status = QString::number(UltimoStatusHTTP);
    if (sucesso.match(status).hasMatch())
        return resposta;
    throw Exception(Branco(resposta) ? QStringLiteral("Erro ") + status : resposta);
}

void TPelvaroAPI::ProcessaRetornoAPI(const QString &retorno)
{
    if (Branco(retorno))
        return;
    bool consumido = false;
    try {
        QString texto = retorno;
        QJsonValue valor = JsonValueFromText(texto);
        if (valor.isString()) {
            texto = valor.toString();
            valor = JsonValueFromText(texto);
        }
        const QJsonObject objeto = valor.toObject();
        if (objeto.contains(QLatin1String("naoImportados"))) {
            for (const QJsonValue item : objeto.value(QLatin1String("naoImportados")).toArray()) {
                if (!item.isObject())
                    continue;
                const QJsonObject o = item.toObject();
                lstErros->Add(
                    QStringLiteral("CPF ") + JsonValueToText(o.value(QLatin1String("cpf"))) +
                    QStringLiteral(": ") + TextoDoValor(o.value(QLatin1String("menssagem"))));
            }
            consumido = true;
        } else if (objeto.contains(QLatin1String("errors"))) {
            static const QRegularExpression ate_o_ponto(QStringLiteral("^[^\\.]+"));
            const QJsonObject erros = objeto.value(QLatin1String("errors")).toObject();
            for (const QString &nome : TLeitorOrdem(texto).Chaves(QStringLiteral("errors"))) {
                const QJsonValue v = erros.value(nome);
                const QString mensagem =
                    JsonValueToText(v.isArray() && !v.toArray().isEmpty() ? v.toArray().last() : v);
                const QString chave = ate_o_ponto.match(nome).captured(0);
                const auto cpf = dicCpChave.constFind(chave);
                if (cpf == dicCpChave.constEnd()) {
                    lstErros->Add(mensagem);
                    continue;
                }
                // A line of an element begins with its CPF text and ": ";
                // only the whole CPF is the same element's ("CPF: 123" is
                // also the start of "CPF: 1234", and an empty CPF of every
                // line).
                const QString inicio = *cpf + QStringLiteral(": ");
                bool achou = false;
                for (int i = 0; i < lstErros->Count(); ++i) {
                    if ((*lstErros)[i].startsWith(inicio)) {
                        (*lstErros)[i] += QStringLiteral(", ") + mensagem;
                        achou = true;
                    }
                }
                if (!achou)
                    lstErros->Add(*cpf + QStringLiteral(": ") + mensagem);
            }
        } else if (objeto.contains(QLatin1String("error"))) {
            const QJsonValue e = objeto.value(QLatin1String("error"));
            const QString json = JsonValueToText(e);
            lstErros->Add(Branco(e.toString()) && !Branco(json) ? json : e.toString());
        }
    } catch (const std::exception &) {
        lstErros->Add(retorno);
    }
    if (lstErros->Count() == 0 && !consumido)
        lstErros->Add(retorno);
}

bool TPelvaroAPI::ImportarMovimento(const QString &identificacaoProcesso, TDataSet *registroMov)
{
    nmArq.clear();
    lstErros->Clear();
    dicCpChave.clear();
    try {
        if (!registroMov) {
            lstErros->Add(QStringLiteral("Registros não informados."));
            return false;
        }
        nmArq = identificacaoProcesso + QStringLiteral(".txt");

        static const struct {
            const char *Nome, *Campo;
        } kPares[] = {{"codigoFolha", "COD_PGTO"},
                      {"competencia", "COMPETENCIA"},
                      {"rubrica", "VERBA"},
                      {"dataLancamento", "DT_LANCAMENTO"},
                      {"lotacao", "COD_LOTACAO"},
                      {"centroCusto", "COD_CENTRO_CUSTO"},
                      {"referencia", "CP_REFERENCIA"},
                      {"valor", "VALOR_COMISSAO"}};
        QString itens(u'[');
        int indice = 0;
        registroMov->First();
        while (!registroMov->Eof()) {
            TObjetoJsonOrdenado linha;
            for (const auto &par : kPares)
                AdicionaCampoJSON(linha, *registroMov, QLatin1String(par.Nome),
                                  QLatin1String(par.Campo));
            const QString cpf = BuscaCPFRegistro(*registroMov);
            linha.Adiciona(QStringLiteral("cpf"), cpf);
            if (indice > 0)
                itens += u',';
            itens += linha.AsJSON();
            dicCpChave.insert(QStringLiteral("itensMovimento[%1]").arg(indice),
                              QStringLiteral("CPF: ") + cpf);
            ++indice;
            registroMov->Next();
        }
        itens += u']';
        TObjetoJsonOrdenado corpo;
        corpo.Adiciona(QStringLiteral("identificacaoProcesso"), identificacaoProcesso);
        corpo.AdicionaJson(QStringLiteral("itensMovimento"), itens);
        corpo.Adiciona(QStringLiteral("continuaProcesso"), true);

        if (registroMov->IsEmpty())
            return false;
        ProcessaRetornoAPI(ExecutaRequisicao(QStringLiteral("/Pelvaro/ImportarMovimento"),
                                             QStringLiteral("POST"), &corpo));
        return lstErros->Count() == 0;
    } catch (const std::exception &e) {
        lstErros->Add(TextoDoErro(e));
        return false;
    }
}

bool TPelvaroAPI::ExcluirMovimento(const QString &identificacaoProcesso)
{
    lstErros->Clear();
    bool ok = false;
    try {
        TObjetoJsonOrdenado corpo;
        corpo.Adiciona(QStringLiteral("identificacaoProcesso"), identificacaoProcesso);
        ProcessaRetornoAPI(ExecutaRequisicao(QStringLiteral("/Pelvaro/ExcluirMovimento"),
                                             QStringLiteral("DELETE"), &corpo));
        ok = lstErros->Count() == 0;
    } catch (const std::exception &e) {
        lstErros->Add(TextoDoErro(e));
        ok = false;
    }
    if (lstErros->Count() > 0)
        lstErros->Insert(0, QStringLiteral("Ocorreram erros na execução:\r"));
    return ok;
}
