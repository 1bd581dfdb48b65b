#include "SuspendeTimers.h"

#include "ProtocoloCallback.h"
#include "TStringList.h"
#include "TTimer.h"
#include "TTimerRegistry.h"

#include <memory>

namespace
{

std::unique_ptr<TStringList> &lista()
{
    static std::unique_ptr<TStringList> l;
    return l;
}

} // namespace

void SuspendeTimers()
{
    lista() = std::make_unique<TStringList>();
    for (QObject *owner : TTimerRegistry::Owners())
        for (TTimer *timer : TTimerRegistry::TimersOf(owner)) {
            if (!timer->Enabled())
                continue;
            lista()->Add(owner->objectName() + SeparadorDialogo + timer->objectName());
            timer->SetEnabled(false);
        }
}

void ReativaTimers()
{
    // Freed however this ends.
    const std::unique_ptr<TStringList> suspensos = std::move(lista());
    if (!suspensos)
        return;
    for (const QString &entrada : *suspensos) {
        const qsizetype sep = entrada.indexOf(SeparadorDialogo);
        if (sep < 0)
            continue;
        const QString nomeTimer = entrada.mid(sep + SeparadorDialogo.size());
        QObject *owner = TTimerRegistry::FindApplicationOwner(entrada.left(sep));
        if (!owner || nomeTimer.isEmpty())
            continue;
        if (auto *timer = owner->findChild<TTimer *>(nomeTimer, Qt::FindDirectChildrenOnly))
            timer->SetEnabled(true);
    }
}

const TStringList *TimersSuspensos()
{
    return lista().get();
}
