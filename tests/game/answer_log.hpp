#pragma once
// Stands in for a conversation in the answer tests: each answer button calls Elegir with the
// answer's number.
#include "engine/core/reflect.hpp"

#include <vector>

namespace test {

class AnswerLog : public eng::Behaviour {
    ENG_COMPONENT(AnswerLog)
public:
    std::vector<int> chosen;
    void Elegir(int n) { chosen.push_back(n); }
    static void Reflect(eng::ClassBuilder<AnswerLog>& c) { c.method("Elegir", &AnswerLog::Elegir); }
};

} // namespace test
