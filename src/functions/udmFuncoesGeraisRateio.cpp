/*
 * Reads a document's freight, insurance, packing and financial charges from FAT_DADO_ADICIONAL and
 * writes each item row's share into that row's own fields of the same names. The share is in
 * proportion to the row's value against a total. That total is either the caller's parts total or,
 * for QL, the sum of the rows, and with QL it scales the document's values down for a partial
 * document. Failures are shown in a dialog and are not passed to the caller.
 */
#include "udmFuncoesGerais.h"

#include "EConvertError.h"
#include "Exception.h"
#include "SqlQuote.h"
#include "StrToInt.h"
#include "TClientDataSet.h"
#include "TDataSource.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "TrevaskUtilsGerais.h"

#include <array>
#include <cmath>

// The apportionment of a document's additional values (freight, insurance,
// financial charges, packing) over its item rows. Shares are rounded to
// cents; what rounding leaves over goes to one row of each kind, so the
// shares add up to the document's values.

namespace
{

double Valor(const TDataSet &ds, const char *campo)
{
    return ds.FieldByName(QLatin1String(campo))->AsFloat();
}

// The kinds in the order the shares are computed.
enum { Frete, Seguro, Embalagem, Encargos, Tipos };
// Must list the field names in the enum's order, because index k both reads the document value and
// writes the row field through kCampos[k].
const std::array<const char *, Tipos> kCampos{"VAL_FRETE", "VAL_SEGURO", "VAL_EMBALAGEM",
                                              "VAL_ENCARGOS_FINANCEIROS"};
// The order in which a row takes the residues.
const std::array<int, Tipos> kOrdemResiduos{Frete, Embalagem, Seguro, Encargos};

} // namespace

void TdmFuncoesGerais::RateioDadosAdicionais(TDataSource *dtsTabelaRateio, int PContato,
                                             const QString &POrigem, const QString &PEmpresa,
                                             const QString &PRevenda, double PTotalPecas,
                                             const QString &QuantidadeQTde)
{
    TDataSet *ds = dtsTabelaRateio ? dtsTabelaRateio->DataSet() : nullptr;
    try {
        if (!ds)
            throw Exception(QStringLiteral("Nenhum conjunto de itens informado."));
        // Both reach the statement: only whole numbers do.
        const int empresa = StrToInt(PEmpresa);
        const int revenda = StrToInt(PRevenda);
        // Only the exact text QL sums the rows; any other text that starts with Q still selects
        // QUANTIDADE for the row bases further down.
        const bool ql = QuantidadeQTde == u"QL";

        double total = PTotalPecas;
        if (ql) {
            total = 0;
            // Each row is rounded to cents before it is added, the same rounding the shares use.
            for (ds->First(); !ds->Eof(); ds->Next())
                total += ArredondaCasas(-2, Valor(*ds, "QUANTIDADE") * Valor(*ds, "VAL_UNITARIO") -
                                                Valor(*ds, "VAL_DESCONTO"));
        }

        std::array<double, Tipos> documento{};
        cdsRateio->Close();
        cdsRateio->SetCommandText(
            QStringLiteral(" select VAL_FRETE, VAL_SEGURO, VAL_ENCARGOS_FINANCEIROS, VAL_EMBALAGEM "
                           " from FAT_DADO_ADICIONAL  where EMPRESA = %1 and   REVENDA = %2"
                           " and CONTATO = %3 and ORIGEM = %4")
                .arg(empresa)
                .arg(revenda)
                .arg(PContato)
                .arg(QuotedStr(POrigem)));
        cdsRateio->Open();
        // With no additional-data row every value stays 0, so every row gets zero shares.
        if (!cdsRateio->IsEmpty())
            for (int k = 0; k < Tipos; ++k)
                documento[k] = Valor(*cdsRateio, kCampos[k]);
        cdsRateio->Close();

        // A total under a tenth of a cent would be a divisor near zero, so the rows are then left
        // untouched. Example of the scaling that follows: a parts total of 1000, rows summing to
        // 400 and freight of 50 give freight 20.
        const bool haBase = std::fabs(total) > 0.001;
        // A partial document carries its part of the values.
        if (haBase && ql && total < PTotalPecas)
            for (double &v : documento)
                if (v > 0)
                    v = ArredondaCasas(-2, v * (total * 100 / PTotalPecas / 100));

        if (!haBase)
            return;
        std::array<double, Tipos> soma{};
        // An origin containing L bases each row on its invoice item total; otherwise QUANTIDADE or
        // QTDE times the unit price is used. The discount is subtracted in every case.
        const bool porTotal = POrigem.contains(u'L');
        const bool porQuantidade = QuantidadeQTde.startsWith(u'Q');
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ds->Edit();
            const double base = ArredondaCasas(
                -2, porTotal        ? Valor(*ds, "VAL_TOTAL_NOTA_ITEM") - Valor(*ds, "VAL_DESCONTO")
                    : porQuantidade ? Valor(*ds, "QUANTIDADE") * Valor(*ds, "VAL_UNITARIO") -
                                          Valor(*ds, "VAL_DESCONTO")
                                    : Valor(*ds, "QTDE") * Valor(*ds, "VAL_UNITARIO") -
                                          Valor(*ds, "VAL_DESCONTO"));
            for (int k = 0; k < Tipos; ++k) {
                TField *f = ds->FieldByName(QLatin1String(kCampos[k]));
                // Example: three rows of 100 over a total of 300 with freight 10 get 3.33 each,
                // which sum to 9.99.
                f->SetAsFloat(ArredondaCasas(-2, base * 100 / total / 100 * documento[k]));
                soma[k] += f->AsFloat();
            }
            ds->Post();
        }

        std::array<double, Tipos> residuo{};
        bool algum = false;
        for (int k = 0; k < Tipos; ++k)
            if (std::fabs(soma[k] - documento[k]) > 0.005) {
                residuo[k] = documento[k] - soma[k];
                algum = algum || residuo[k] != 0;
            }
        if (!algum)
            return;
        // Each residue goes to the first row, in dataset order, whose share of that kind is not
        // zero, so in the example the first row ends at 3.34. A kind with no such row keeps its
        // residue unapplied.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            // Within a row the kinds are tried in kOrdemResiduos order; zeroing residue[k] keeps
            // later rows from receiving the same residue.
            for (int k : kOrdemResiduos) {
                if (residuo[k] == 0)
                    continue;
                TField *f = ds->FieldByName(QLatin1String(kCampos[k]));
                if (f->AsFloat() == 0)
                    continue;
                ds->Edit();
                f->SetAsFloat(f->AsFloat() + residuo[k]);
                ds->Post();
                residuo[k] = 0;
            }
        }
    } catch (const std::exception &e) {
        // The row being edited is dropped; rows already posted keep their
        // shares.
        if (ds && (ds->State() == dsEdit || ds->State() == dsInsert))
            ds->Cancel();
        // The failure is reported to the user and the method returns normally.
        MensagemDlg(QStringLiteral("Erro ao realizar o rateio dos dados adicionais - ") +
                        TextoDoErro(e),
                    mtError, mbOK, 0);
    }
}
