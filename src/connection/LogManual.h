#pragma once

#include "TStringList.h"

#include <QJsonObject>
#include <QString>

#include <memory>

// The audit record of a change made with plain statements rather than
// through a dataset (the invoice key and contact changes): the caller names
// the table, the key text and the change type, lists the fields with their
// old and new values, and writes the record once. Every listed field is
// written, changed or not. Lives for one record.
//
// The builder owns its three lists; a list given through a setter replaces
// (and frees) the one held; a null list is taken as an empty one, so the
// three lists always exist.
class TLogManual
{
public:
    TLogManual();
    ~TLogManual();
    TLogManual(const TLogManual &) = delete;
    TLogManual &operator=(const TLogManual &) = delete;

    const QString &Tabela() const { return FTabela; }
    void SetTabela(const QString &Value) { FTabela = Value; }
    TStringList *Campo() const { return FCampo.get(); }
    void SetCampo(std::unique_ptr<TStringList> Value);
    TStringList *valorAnt() const { return FValorAnt.get(); }
    void SetvalorAnt(std::unique_ptr<TStringList> Value);
    TStringList *valorNovo() const { return FValorNovo.get(); }
    void SetvalorNovo(std::unique_ptr<TStringList> Value);
    const QString &conteudoChave() const { return FConteudoChave; }
    void SetconteudoChave(const QString &Value) { FConteudoChave = Value; }
    const QString &tipoAlteracao() const { return FTipoAlteracao; }
    void SettipoAlteracao(const QString &Value) { FTipoAlteracao = Value; }

    // Writes the header (the session's company and dealership, tipoAlteracao,
    // Tabela) and one item per entry of Campo, in list order, with the
    // entries of valorAnt and valorNovo at the same index and conteudoChave.
    // Writes nothing and answers true when Tabela is empty or Campo has no
    // non-empty first entry. Answers false when the server refused a
    // statement (its text kept for GetMensagemErro): a caller inside a
    // transaction must then roll back rather than commit a change without
    // its audit record. Raises EListError, before writing anything, when
    // valorAnt or valorNovo holds fewer entries than Campo; channel and
    // numbering failures raise.
    bool GravaLogManualmente();

    // The record as a JSON object of its six properties, the lists as arrays
    // of texts, and back. Ident gives an indented text; the record holds no
    // date, so UniversalTime changes nothing.
    QString AsJSON(bool Ident = false, bool UniversalTime = false) const;
    QJsonObject AsJSONObject() const;
    // Members missing from the object leave their property as it is.
    void AssignFromJSON(const QString &json);
    void AssignFromJSON(const QJsonObject &json);

private:
    QString FTabela;
    std::unique_ptr<TStringList> FCampo;
    std::unique_ptr<TStringList> FValorAnt;
    std::unique_ptr<TStringList> FValorNovo;
    QString FConteudoChave;
    QString FTipoAlteracao;
};
