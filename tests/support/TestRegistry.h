#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

// Each area has one test executable; its test classes register themselves
// here at static-initialisation time and TestMain runs them all in turn.
namespace ombriltest
{

struct Registration {
    const char *name;
    std::function<std::unique_ptr<QObject>()> make;
};

std::vector<Registration> &registry();

struct Registrar {
    Registrar(const char *name, std::function<std::unique_ptr<QObject>()> make)
    {
        registry().push_back({name, std::move(make)});
    }
};

} // namespace ombriltest

#define OMBRIL_TEST(Class)                                                                         \
    static ::ombriltest::Registrar ombrilRegistrar_##Class(                                        \
        #Class, [] { return std::unique_ptr<QObject>(new Class); });
