// Registration faults stop the engine from starting. Each case registers its classes inside
// a death test's child process, so the registry of this program stays clean.
#include "probe.hpp"

#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>

namespace first {
class Door : public eng::Behaviour {
    ENG_COMPONENT(Door)
public:
    static void Reflect(eng::ClassBuilder<Door>&) {}
};
} // namespace first

namespace second {
class Door : public eng::Behaviour {
    ENG_COMPONENT(Door)
public:
    static void Reflect(eng::ClassBuilder<Door>&) {}
};
} // namespace second

namespace {

class TwiceField : public eng::Behaviour {
    ENG_COMPONENT(TwiceField)
public:
    int a = 0, b = 0;
    static void Reflect(eng::ClassBuilder<TwiceField>& c) {
        c.field("speed", &TwiceField::a).field("speed", &TwiceField::b);
    }
};

class TwiceMethod : public eng::Behaviour {
    ENG_COMPONENT(TwiceMethod)
public:
    void Open() {}
    void Close() {}
    static void Reflect(eng::ClassBuilder<TwiceMethod>& c) {
        c.method("Open", &TwiceMethod::Open).method("Open", &TwiceMethod::Close);
    }
};

/// The Behaviour's own "enabled" is in every table already.
class ShadowsEnabled : public eng::Behaviour {
    ENG_COMPONENT(ShadowsEnabled)
public:
    bool on = false;
    static void Reflect(eng::ClassBuilder<ShadowsEnabled>& c) {
        c.field("enabled", &ShadowsEnabled::on);
    }
};

/// Exits 1 with the engine's refusal on stderr, 0 if an engine started.
template <typename... C> [[noreturn]] void registerAndStart() {
    (eng::classInfoOf<C>(), ...);
    try {
        eng::Engine engine;
    } catch (const std::logic_error& refused) {
        std::fprintf(stderr, "%s\n", refused.what());
        std::exit(1);
    }
    std::exit(0);
}

} // namespace

TEST(RegistryDeathTest, DuplicatesStopTheEngineFromStartingNamingBoth) {
    const auto refused = ::testing::ExitedWithCode(1);
    EXPECT_EXIT((registerAndStart<first::Door, second::Door>()), refused,
                "class name 'Door' is registered by two types: first::Door and second::Door");
    EXPECT_EXIT(registerAndStart<TwiceField>(), refused,
                "TwiceField: field 'speed' is bound twice");
    EXPECT_EXIT(registerAndStart<TwiceMethod>(), refused,
                "TwiceMethod: method 'Open' is bound twice");
    EXPECT_EXIT(registerAndStart<ShadowsEnabled>(), refused,
                "ShadowsEnabled: field 'enabled' is bound twice");
    EXPECT_EXIT(registerAndStart<test::Probe>(), ::testing::ExitedWithCode(0), "");
}

TEST(Registry, TheTablesOfThisProgramAreClean) {
    EXPECT_TRUE(eng::Registry::check().ok()) << eng::Registry::check().message();
    // The first class keeps its name; a look-up never finds a merged table.
    const eng::ClassInfo* probe = eng::Registry::find("Probe");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->type, std::type_index(typeid(test::Probe)));
}
