#pragma once

#include <QString>

// The suite's date control as the general data module's period check sees
// it; filled in by the components at start-up (TControlesGeral).
class IControleData
{
public:
    virtual ~IControleData() = default;

    // The typed text, mask literals and blanks included.
    virtual QString EditText() const = 0;
    virtual int Tag() const = 0;
    virtual void SetTag(int valor) = 0;
    virtual void Foca() = 0;
};
