#pragma once

#include "TServerModule.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

// The server's copy of a client's session: the values the client's session
// object writes into it, one setter call at a time or the whole session as
// the rows of one data packet, and the values the server fills in itself
// (the database user of the connection). One instance per client
// connection, made on its first call and kept until the connection ends, so
// each session sees only its own values.
//
// Variables are named after the client's session properties. Names compare
// without regard to case, as the server's interface spells some of them
// both ways (SetBiTributacao and GetBitributacao are one value). A value is
// kept as it arrived (a setter's typed value, a packet row's text, number,
// Boolean or date-time); a getter answers it converted to its own type, or
// the type's empty value when nothing was written yet.
class TAplicacaoServer : public TServerModule
{
public:
    explicit TAplicacaoServer(TServerSession &session);
    ~TAplicacaoServer() override;

    QString ClassName() const override { return QStringLiteral("TAplicacaoServer"); }

    // The variable's value as last written; an invalid QVariant when it
    // never was.
    QVariant Valor(const QString &nome) const;
    void DefineValor(const QString &nome, const QVariant &valor);

    // The session variables of a session packet (fields VARIAVEL and the
    // value fields VALORS, VALORF, VALORB, VALORD, one of them set per
    // row), applied in row order. An empty packet changes nothing. False,
    // with nothing applied, when the bytes are not such a packet.
    bool AtualizaVariaveis(const QByteArray &pcdsAtualiza);

private:
    void RegistraMetodos();

    QHash<QString, QVariant> m_valores; // by name folded to upper case
};
