#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QHttpMultiPart;
class QObject;

// A multipart/form-data body built field by field; each field may declare
// its own content type, charset and transfer encoding.
class TFormularioMultipart
{
public:
    struct TCampo {
        QString Nome;
        QString Valor;
        QString ContentType;
        QString Charset;
        QString ContentTransfer;
    };

    void AddFormField(const QString &nome, const QString &valor, const QString &charset = {},
                      const QString &contentType = {}, const QString &contentTransfer = {});
    const QList<TCampo> &Campos() const { return FCampos; }

    // The body as Qt Network sends it, owned by parent. Values travel as
    // UTF-8 text.
    QHttpMultiPart *CriaMultiPart(QObject *parent) const;

private:
    QList<TCampo> FCampos;
};
