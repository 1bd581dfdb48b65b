#include "TFormularioMultipart.h"

#include <QHttpMultiPart>
#include <QHttpPart>
#include <QNetworkRequest>

void TFormularioMultipart::AddFormField(const QString &nome, const QString &valor,
                                        const QString &charset, const QString &contentType,
                                        const QString &contentTransfer)
{
    FCampos.append({nome, valor, contentType, charset, contentTransfer});
}

QHttpMultiPart *TFormularioMultipart::CriaMultiPart(QObject *parent) const
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType, parent);
    for (const TCampo &campo : FCampos) {
        QHttpPart parte;
        QString nome = campo.Nome;
        nome.replace(u'"', QLatin1String("%22"));
        parte.setHeader(QNetworkRequest::ContentDispositionHeader,
                        QStringLiteral("form-data; name=\"%1\"").arg(nome));
        if (!campo.ContentType.isEmpty()) {
            QString tipo = campo.ContentType;
            if (!campo.Charset.isEmpty())
                tipo += QStringLiteral("; charset=") + campo.Charset;
            parte.setHeader(QNetworkRequest::ContentTypeHeader, tipo);
        }
        if (!campo.ContentTransfer.isEmpty())
            parte.setRawHeader("Content-Transfer-Encoding", campo.ContentTransfer.toLatin1());
        parte.setBody(campo.Valor.toUtf8());
        multi->append(parte);
    }
    return multi;
}
