#pragma once
// A component that stands in for the one a clip's events are meant for and writes down every call
// it gets, with its argument and the frame it came in. A test derives its recorder from this (the
// recorder's own class names the methods its clips call) and reads the calls back in order:
//
//     class Listener : public test::ClipEventRecorder<Listener> {
//     public:
//         void EndAttack() { Record("EndAttack"); }
//         static void Describe(engine::Schema<Listener>& s) { s.Method("EndAttack", &Listener::EndAttack); }
//     };
//     ... Listener::Clear(); world.Step(60); EXPECT_EQ(Listener::Methods(), (std::vector<std::string>{"EndAttack"}));
//
// Each recorder class keeps a log of its own.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace test {

struct ClipEventCall {
    std::string method;
    std::string arg;  // "" for a method without one
    uint64_t frame;   // Time::frameCount when it came
};

template <class Self>
class ClipEventRecorder : public engine::Component {
public:
    static std::vector<ClipEventCall>& calls() {
        static std::vector<ClipEventCall> c;
        return c;
    }
    static void Clear() { calls().clear(); }

    // The calls so far as "Method" or "Method(arg)", in order.
    static std::vector<std::string> Methods() {
        std::vector<std::string> out;
        for (const ClipEventCall& c : calls()) out.push_back(c.method + (c.arg.empty() ? "" : "(" + c.arg + ")"));
        return out;
    }

protected:
    void Record(std::string_view method, std::string arg = {}) {
        calls().push_back({std::string(method), std::move(arg), engine::Time::frameCount});
    }
};

// Where `method` first stands in a list of calls, -1 when it is not there.
inline long IndexOfCall(const std::vector<std::string>& calls, std::string_view method) {
    const auto it = std::find(calls.begin(), calls.end(), method);
    return it == calls.end() ? -1 : static_cast<long>(it - calls.begin());
}

// The calls in one line, for a failure's message.
inline std::string JoinedCalls(const std::vector<std::string>& calls) {
    std::string s;
    for (const std::string& c : calls) s += c + " ";
    return s;
}

}  // namespace test
