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

// Pauses begun and not yet ended. A pause begun inside another (a server
// dialog during a payment wait, say) adds to the outer list and ends
// without resuming anything: only the outermost resume switches the
// timers on again, so no timer runs while any pause lasts and none is
// forgotten.
int &profundidade()
{
    static int p = 0;
    return p;
}

} // namespace

void SuspendeTimers()
{
    if (!lista()) {
        lista() = std::make_unique<TStringList>();
        profundidade() = 0;
    }
    ++profundidade();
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
    if (!lista() || --profundidade() > 0)
        return;
    // Freed however this ends.
    const std::unique_ptr<TStringList> suspensos = std::move(lista());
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
