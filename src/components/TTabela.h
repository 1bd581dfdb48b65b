#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The base of the model objects ("tables") that a TVornTabelaORM fills
// forms from and writes forms back into. A model class publishes its
// columns as Q_PROPERTYs; the binder reaches them by name on the object's
// actual class.
//
// A property joins Fields when the class carries the marker
//     Q_CLASSINFO("CampoORM", "<property name>")
// once per marker: a property marked twice is listed twice.
class TTabela : public QObject
{
    Q_OBJECT
public:
    // The class-info name that marks a property as a field.
    static constexpr const char *kMarcadorCampo = "CampoORM";

    explicit TTabela(QObject *parent = nullptr);
    ~TTabela() override;

    // The marked properties, in property order; rebuilt at every call and
    // held by the object.
    const QStringList &Fields() const;

    // "C" for an object just created.
    QString OperacaoOrm = QStringLiteral("C");

    // The object's earlier state; the base class never sets it.
    TTabela *Old() const { return FOld; }

    // Every model class copies its own state into the object here.
    virtual void MoveToObj() = 0;

protected:
    TTabela *FOld = nullptr;

private:
    mutable QStringList FFields;
};
