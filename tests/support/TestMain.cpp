#include "LocalTimeZone.h"
#include "LsanSuppressions.h"
#include "TGuardedApplication.h"
#include "TestRegistry.h"

#include <QLocale>
#include <QTest>

#include <cstdio>
#include <cstring>

namespace ombriltest
{
std::vector<Registration> &registry()
{
    static std::vector<Registration> r;
    return r;
}
} // namespace ombriltest

// LeakSanitizer asks for its built-in suppressions through this hook; in a
// build without it the function is simply never called.
extern "C" const char *__lsan_default_suppressions()
{
    return kLsanSuppressions;
}

// Runs every registered test class. "-class NAME" restricts the run to one
// class; every other argument goes to Qt Test unchanged (test function
// names, -v2, ...).
int main(int argc, char **argv)
{
    NameLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    TGuardedApplication app(argc, argv);

    const char *only = nullptr;
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "-class") == 0 && i + 1 < argc) {
            only = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }

    int failed = 0;
    int ran = 0;
    for (const auto &reg : ombriltest::registry()) {
        if (only && std::strcmp(only, reg.name) != 0)
            continue;
        auto obj = reg.make();
        ++ran;
        if (QTest::qExec(obj.get(), int(args.size()), args.data()) != 0) {
            std::fprintf(stderr, "FAILED: %s\n", reg.name);
            ++failed;
        }
    }
    if (ran == 0) {
        std::fprintf(stderr, "no test class ran\n");
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
