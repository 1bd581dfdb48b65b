#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// One cached answer of the parameter cache: a value and the time it was last
// stored. Entries are shared (std::shared_ptr) between the cache and callers.
class IDataStore
{
public:
    virtual ~IDataStore() = default;

    // Stores "T" for true or "F" for false, and the change time.
    virtual IDataStore &SetData(bool AValue) = 0;
    // Stores the text and the change time.
    virtual IDataStore &SetData(const QString &AValue) = 0;
    // A literal would otherwise pick the Boolean overload.
    IDataStore &SetData(const char *AValue) = delete;
    // True exactly when the stored value, as text, is "T".
    virtual bool GetDataAsBoolean() const = 0;
    // The stored value as text; empty when nothing was stored.
    virtual QString GetDataAsString() const = 0;
    virtual QDateTime LastChange() const = 0;
};

// The cache's entry. Times come from the cache's clock (AgoraCache), so a
// new entry, dated 480 hours before now, is always stale.
class TDataStore : public IDataStore
{
public:
    TDataStore();

    IDataStore &SetData(bool AValue) override;
    IDataStore &SetData(const QString &AValue) override;
    bool GetDataAsBoolean() const override;
    QString GetDataAsString() const override;
    QDateTime LastChange() const override { return FLastChange; }

private:
    QVariant FData;
    QDateTime FLastChange;
};
