#include "TAplicacaoServer.h"

#include "AssinaturasMetodos.h"
#include "DataPacketCodec.h"
#include "TDataPacket.h"
#include "TServerCall.h"
#include "TServerOptions.h"
#include "TServerSession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace
{

using K = TWireKind;
constexpr auto In = TWireDirection::In;

QString Chave(const QString &nome)
{
    return nome.toUpper();
}

// Date-times written as text by the client's session ("dd/mm/yyyy", then a
// blank and the time when the time of day is not zero).
QString TextoDataHora(const QDateTime &dt)
{
    if (!dt.isValid())
        return QString();
    const QString data = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
    return dt.time() == QTime(0, 0) ? data
                                    : data + u' ' + dt.time().toString(QStringLiteral("HH:mm:ss"));
}

QDateTime DataHoraDoTexto(const QString &texto)
{
    static const QRegularExpression forma(
        QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?: (\d{1,2}):(\d{2})(?::(\d{2}))?)?$)"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return QDateTime();
    const QDate d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

// A number that came as text, with "." or "," before the decimals.
double NumeroDoTexto(const QString &texto, bool *ok)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    return t.toDouble(ok);
}

qint32 Inteiro(double d)
{
    if (std::isnan(d))
        return 0;
    const double r = std::round(d);
    if (r >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (r <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(r);
}

// A kept value as the getter's type. Values normally come back as the type
// they went in with; the conversions serve the values that arrived in a
// packet row of another kind (a text sent as a number, a date as a
// date-time) and a value never written.
TWireValue ComoValorWire(const QVariant &v, TWireKind tipo)
{
    const bool vazio = !v.isValid() || v.isNull();
    const int de = v.typeId();
    switch (tipo) {
    case K::Text:
        if (vazio)
            return TWireValue::FromText(QString());
        if (de == QMetaType::Double)
            return TWireValue::FromText(QString::number(v.toDouble(), 'g', 15));
        if (de == QMetaType::Bool)
            return TWireValue::FromText(v.toBool() ? QStringLiteral("True")
                                                   : QStringLiteral("False"));
        if (de == QMetaType::QDateTime)
            return TWireValue::FromText(TextoDataHora(v.toDateTime()));
        return TWireValue::FromText(v.toString());
    case K::Int32: {
        if (vazio)
            return TWireValue::FromInt32(0);
        if (de == QMetaType::QString) {
            bool ok = false;
            const double d = NumeroDoTexto(v.toString(), &ok);
            return TWireValue::FromInt32(ok ? Inteiro(d) : 0);
        }
        if (de == QMetaType::Bool)
            return TWireValue::FromInt32(v.toBool() ? 1 : 0);
        return TWireValue::FromInt32(Inteiro(v.toDouble()));
    }
    case K::Double: {
        if (vazio)
            return TWireValue::FromDouble(0);
        if (de == QMetaType::QString) {
            bool ok = false;
            const double d = NumeroDoTexto(v.toString(), &ok);
            return TWireValue::FromDouble(ok ? d : 0);
        }
        return TWireValue::FromDouble(v.toDouble());
    }
    case K::Boolean:
        if (vazio)
            return TWireValue::FromBoolean(false);
        if (de == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            return TWireValue::FromBoolean(t.compare(u"True", Qt::CaseInsensitive) == 0 ||
                                           t == u"S" || t == u"1");
        }
        if (de == QMetaType::Bool)
            return TWireValue::FromBoolean(v.toBool());
        return TWireValue::FromBoolean(v.toDouble() != 0);
    case K::DateTime:
        if (vazio)
            return TWireValue::FromDateTime(QDateTime());
        if (de == QMetaType::QString)
            return TWireValue::FromDateTime(DataHoraDoTexto(v.toString()));
        return TWireValue::FromDateTime(v.toDateTime());
    default:
        return TWireValue();
    }
}

QVariant ValorDoArgumento(const TWireValue &v)
{
    switch (v.Kind()) {
    case K::Text:
        return v.AsText();
    case K::Int32:
        return v.AsInt32();
    case K::Boolean:
        return v.AsBoolean();
    case K::Double:
        return v.AsDouble();
    case K::DateTime:
        return v.AsDateTime();
    default:
        return QVariant();
    }
}

// When the running server program was built, as the date and time of its
// file ("dd/mm/yyyy - hh:nn").
QString DataCompilacao()
{
    const QDateTime quando = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    return quando.isValid() ? quando.toString(QStringLiteral("dd/MM/yyyy - HH:mm")) : QString();
}

} // namespace

TAplicacaoServer::TAplicacaoServer(TServerSession &session) : TServerModule(session)
{
    RegistraMetodos();
    // What the server knows of the session before the client writes any of
    // it.
    DefineValor(QStringLiteral("UsuarioOracle"), session.Options().DatabaseUser);
    DefineValor(QStringLiteral("DtaCompilacao"), DataCompilacao());
}

TAplicacaoServer::~TAplicacaoServer() = default;

QVariant TAplicacaoServer::Valor(const QString &nome) const
{
    return m_valores.value(Chave(nome));
}

void TAplicacaoServer::DefineValor(const QString &nome, const QVariant &valor)
{
    m_valores.insert(Chave(nome), valor);
}

bool TAplicacaoServer::AtualizaVariaveis(const QByteArray &pcdsAtualiza)
{
    if (pcdsAtualiza.isEmpty())
        return true;
    TDataPacket pacote;
    try {
        pacote = DataPacketCodec::Decode(pcdsAtualiza);
    } catch (const std::exception &e) {
        Session().Log(QStringLiteral("AtualizaVariaveis: pacote ilegível: %1")
                          .arg(QString::fromUtf8(e.what())));
        return false;
    }
    if (pacote.IsEmpty())
        return true;
    const int variavel = pacote.FieldIndex(QStringLiteral("VARIAVEL"));
    const int valores[] = {
        pacote.FieldIndex(QStringLiteral("VALORS")), pacote.FieldIndex(QStringLiteral("VALORF")),
        pacote.FieldIndex(QStringLiteral("VALORB")), pacote.FieldIndex(QStringLiteral("VALORD"))};
    if (variavel < 0) {
        Session().Log(QStringLiteral("AtualizaVariaveis: o pacote não traz o campo VARIAVEL."));
        return false;
    }

    // Read every row before applying any, so that a bad packet leaves the
    // copy as it was.
    QList<std::pair<QString, QVariant>> linhas;
    for (const TDataPacket::Row &row : pacote.Rows) {
        const auto valorEm = [&row](int campo) {
            return campo >= 0 && size_t(campo) < row.Values.size() ? row.Values[size_t(campo)]
                                                                   : QVariant();
        };
        const QString nome = valorEm(variavel).toString().trimmed();
        if (nome.isEmpty()) {
            Session().Log(QStringLiteral("AtualizaVariaveis: linha sem nome de variável."));
            return false;
        }
        // Only the value field of the row's kind is set; a row of no known
        // kind carries no value and changes nothing.
        for (const int campo : valores) {
            const QVariant v = valorEm(campo);
            if (v.isValid() && !v.isNull()) {
                linhas.append({nome, v});
                break;
            }
        }
    }
    for (const auto &[nome, valor] : linhas)
        DefineValor(nome, valor);
    return true;
}

void TAplicacaoServer::RegistraMetodos()
{
    const auto setter = [this](const QString &metodo, const QString &parametro, TWireKind tipo) {
        const QString nome = metodo.mid(3);
        AddMethod(metodo, {{parametro, tipo, In}}, std::nullopt,
                  [this, nome](TServerCall &c) { DefineValor(nome, ValorDoArgumento(c.Arg(0))); });
    };
    const auto getter = [this](const QString &metodo, TWireKind tipo) {
        const QString nome = metodo.mid(3);
        AddMethod(metodo, {}, tipo, [this, nome, tipo](TServerCall &c) {
            c.SetResult(ComoValorWire(Valor(nome), tipo));
        });
    };
    // The table's setters take their one value in; its getters give it back.
    for (const TAssinaturaMetodo &metodo : AssinaturasAplicacaoServer()) {
        if (metodo.Resultado)
            getter(metodo.Nome, *metodo.Resultado);
        else
            setter(metodo.Nome, metodo.Parametros.at(0).Nome, metodo.Parametros.at(0).Tipo);
    }

    AddMethod(QStringLiteral("AtualizaVariaveis"),
              {{QStringLiteral("pcdsAtualiza"), K::DataPacket, In}}, K::Boolean,
              [this](TServerCall &c) {
                  c.SetResult(TWireValue::FromBoolean(AtualizaVariaveis(c.DataPacket(0))));
              });

    // Ending a process or running an administrative command on the
    // server's machine at a client's request is not something a client of
    // this server may do: both are refused, never answered as done.
    AddRefusal(QStringLiteral("EncerraPID"), {{QStringLiteral("pID"), K::Text, In}}, std::nullopt,
               QStringLiteral("TAplicacaoServer.EncerraPID: este servidor de aplicação não encerra "
                              "processos a pedido do cliente."));
    AddRefusal(
        QStringLiteral("ExecutaComandoWinAdm"),
        {{QStringLiteral("pComando"), K::Text, In}, {QStringLiteral("pParametros"), K::Text, In}},
        std::nullopt,
        QStringLiteral("TAplicacaoServer.ExecutaComandoWinAdm: este servidor de aplicação "
                       "não executa comandos do sistema a pedido do cliente."));
}
