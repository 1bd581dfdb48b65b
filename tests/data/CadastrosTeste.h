#pragma once

#include "GeralTeste.h"

#include "TClientDataSet.h"
#include "TParam.h"
#include "TParams.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

// What the tests of the general registers share: their rows, the reading of
// "NAME=value" lists, and the audit trail read back from the database.

inline const char *const kSeedCadastros = R"(
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (1, 'Matriz');
INSERT INTO GER_EMPRESA (EMPRESA, NOME) VALUES (2, 'Outra');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, NFE_ENVIA_PDF)
    VALUES (1, 1, '11222333000181', 'S');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ, NFE_ENVIA_PDF)
    VALUES (1, 2, '11222333000262', 'N');
INSERT INTO GER_REVENDA (EMPRESA, REVENDA, CNPJ) VALUES (2, 1, '44555666000181');
INSERT INTO GER_MARCA (MARCA, DES_MARCA) VALUES ('VW', 'Volkswagen');
INSERT INTO GER_ESTADO (UF, NOME_ESTADO) VALUES ('RS', 'Rio Grande do Sul');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (10, 'Vendas');
INSERT INTO GER_GRUPO (GRUPO, DES_GRUPO) VALUES (20, 'Oficina');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (7, 'ANA');
INSERT INTO GER_USUARIO (USUARIO, LOGIN) VALUES (8, 'BIA');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (100, 'S');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (101, 100, 'S');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (102, 100, 'N');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (200, 'S');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (300, 'S');
INSERT INTO GER_MENU (MENU, ATIVO) VALUES (400, 'S');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (401, 400, 'N');
INSERT INTO GER_MENU (MENU, MENU_PAI, ATIVO) VALUES (402, 400, 'N');
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (10, 200, 1, 1);
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (10, 200, 1, 2);
INSERT INTO GER_GRUPO_MENU (GRUPO, MENU, EMPRESA, REVENDA) VALUES (20, 200, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (7, 300, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (8, 300, 1, 1);
INSERT INTO GER_USUARIO_MENU (USUARIO, MENU, EMPRESA, REVENDA) VALUES (8, 300, 1, 2);
)";

// "NAME=value;NAME=value" as pairs; a value "#n" is the integer n.
inline QList<QPair<QString, QVariant>> Pares(const QString &texto)
{
    QList<QPair<QString, QVariant>> pares;
    for (const QString &par : texto.split(u';', Qt::SkipEmptyParts)) {
        const QString nome = par.section(u'=', 0, 0);
        const QString valor = par.section(u'=', 1);
        pares.append(
            {nome, valor.startsWith(u'#') ? QVariant(valor.mid(1).toInt()) : QVariant(valor)});
    }
    return pares;
}

inline const QString kTodos = QStringLiteral("select count(*) from GER_LOG_CADASTROS");

struct TCadastrosTeste : TGeralTeste {
    TClientDataSet *DataSet(const QString &nome)
    {
        auto *cds = geral->findChild<TClientDataSet *>(nome);
        if (!cds)
            qFatal("no dataset %s", qPrintable(nome));
        return cds;
    }

    // The dataset opened with its parameters.
    TClientDataSet *Abre(const QString &nome, const QString &parametros)
    {
        TClientDataSet *cds = DataSet(nome);
        cds->Close();
        for (const auto &[p, v] : Pares(parametros))
            cds->Params().ParamByName(p)->SetValue(v);
        cds->Open();
        return cds;
    }

    int Conta(const QString &sql) const { return Valor(sql).toInt(); }

    // The items of the last audit header of that type and table, as
    // "CAMPO:anterior>atual@chave" joined by "|", in field order.
    QString UltimaAuditoria(const QString &tipo, const QString &tabela) const
    {
        return Valor(QStringLiteral(
                         "select group_concat(CAMPO || ':' || coalesce(VALOR_ANTERIOR, '') || "
                         "'>' "
                         "|| coalesce(VALOR_ATUAL, '') || '@' || CONTEUDO_CHAVE, '|') from "
                         "GER_LOG_CADASTROS_ITENS where LOG_CADASTROS = (select "
                         "max(LOG_CADASTROS) "
                         "from GER_LOG_CADASTROS where TIPO_ALTERACAO = '%1' and TABELA = '%2')")
                         .arg(tipo, tabela))
            .toString();
    }

    // Started with the registers' rows, company 1 and dealership 1 in session.
    bool IniciaCadastros()
    {
        if (!Inicia(QString::fromUtf8(kSeedCadastros)))
            return false;
        CriaModulos();
        aplicacao->SetEmpresa(1);
        aplicacao->SetRevenda(1);
        return true;
    }
};
