/*
 * Declares a button's fields to scene data, checks its wiring and runs the wired calls. The check
 * and the run look methods up by name on the target's type, so a misspelt name can be reported
 * when the button is validated instead of at the first press. References are resolved anew at run
 * time, as a target or argument may have gone since then.
 */
#include "engine/present/ui/button.h"

#include <fmt/format.h>

#include "engine/log/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace engine {

void Button::Describe(TypeBuilder<Button>& t) {
    t.Field("m_OnClick", &Button::m_OnClick)
        .Field("m_OnPointerDown", &Button::m_OnPointerDown)
        .Field("m_OnPointerUp", &Button::m_OnPointerUp)
        .Field("m_Interactable", &Button::m_Interactable)
        .Field("m_Keys", &Button::m_Keys)
        .Field("m_FocusFirst", &Button::m_FocusFirst)
        .Validate([](const Button& b) { return b.Problems(); });
}

// The branches exclude one another, so a call yields at most one message: the first of an empty
// name, an unknown method or an unsuitable argument. A call with a name but no target adds nothing
// here.
std::vector<std::string> Button::Problems() const {
    std::vector<std::string> problems;
    auto check = [&](const std::vector<ButtonCall>& calls, std::string_view list) {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const ButtonCall& call = calls[i];
            // An empty target is reported by the scene loader as a missing required reference.
            const Component* target = call.m_Target.Get();
            if (call.m_Method.empty()) {
                problems.push_back(fmt::format("{}[{}].m_Method is empty", list, i));
            } else if (target && !target->Type().FindMethod(call.m_Method)) {
                problems.push_back(fmt::format("{}[{}].m_Method: {} has no method \"{}\"", list, i,
                                               target->Type().name, call.m_Method));
            } else if (const MethodDecl* m =
                           target ? target->Type().FindMethod(call.m_Method) : nullptr;
                       m && m->callWithArgument && !m->argumentAccepts(call.m_Argument.Get())) {
                // An empty argument reaches argumentAccepts as null, so the method's declaration
                // decides whether it may be left out.
                problems.push_back(fmt::format("{}[{}].m_Argument: {}.{} needs a {} argument", list,
                                               i, target->Type().name, call.m_Method,
                                               m->argumentTypeName));
            }
        }
    };
    check(m_OnClick, "m_OnClick");
    check(m_OnPointerDown, "m_OnPointerDown");
    check(m_OnPointerUp, "m_OnPointerUp");
    return problems;
}

// A call that can't run is skipped and the rest of the list still runs.
void Button::Run(const std::vector<ButtonCall>& calls, std::string_view list) {
    // A call may rewire this button or load another scene; run what was wired when it fired.
    const std::vector<ButtonCall> snapshot = calls;
    // Targets are resolved just before their own call, so one destroyed by an earlier call in the
    // list is noticed if its reference has become null.
    for (const ButtonCall& call : snapshot) {
        Component* target = call.m_Target.Get();
        if (!target) {
            // A vanished target can happen in normal play, hence a debug line; a method its type
            // doesn't have is a wiring mistake and is logged as an error below.
            Log::Debug("button {}: {} skips {}, its target is gone", Scene::PathOf(GetGameObject()),
                       list, call.m_Method);
            continue;
        }
        const MethodDecl* method = target->Type().FindMethod(call.m_Method);
        if (!method) {
            Log::Error("button {}: {} has no method \"{}\" to call", Scene::PathOf(GetGameObject()),
                       target->Type().name, call.m_Method);
            continue;
        }
        // callWithArgument is set for methods that take a component. Such a method is never run
        // without one: it gets a reference, and a null can't be turned into that.
        if (method->callWithArgument) {
            if (Component* argument = call.m_Argument.Get()) {
                method->callWithArgument(*target, *argument);
            } else {
                Log::Debug("button {}: {} skips {}, its argument is gone",
                           Scene::PathOf(GetGameObject()), list, call.m_Method);
            }
        } else {
            method->call(*target);
        }
    }
}

}  // namespace engine
