/*
 * Compiles an arithmetic formula over named values into a flat list of postfix steps, then runs
 * that list on a fixed-size stack. The parser's methods call each other by precedence, from Sum
 * through Product and Unary to Primary, appending steps as they go. Names become indices while
 * parsing, so Evaluate needs its values in the same order as the names given to Parse. The first
 * error stops the parse and leaves a formula that evaluates to 0.
 */
#include "engine/present/rig_expression.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <system_error>

#include "engine/core/read_number.h"

namespace engine {

/// Recursive descent straight into the steps of a stack machine, with the depth the stack
/// reaches tracked as it goes.
class RigExpressionParser {
public:
    RigExpressionParser(std::string_view text, std::span<const std::string> names,
                        RigExpression& out)
        : m_Text(text), m_Names(names), m_Out(out) {}

    // Returns the error text, empty on success. Sum stops at the first character it cannot use, so
    // leftover text is an error: "1 2" fails on "2".
    std::string Run() {
        Skip();
        if (m_At == m_Text.size()) return "an empty formula";
        Sum();
        Skip();
        if (m_Error.empty() && m_At < m_Text.size())
            Fail(fmt::format("unexpected \"{}\"", m_Text.substr(m_At, 1)));
        return m_Error;
    }

private:
    using Op = RigExpression::Op;

    // Emitting each operator right after its right operand groups from the left: "5 - 2 - 1"
    // becomes 5 2 Subtract 1 Subtract, which is 2.
    void Sum() {
        Product();
        for (;;) {
            if (Take('+')) {
                Product();
                Emit(Op::Add);
            } else if (Take('-')) {
                Product();
                Emit(Op::Subtract);
            } else {
                return;
            }
        }
    }
    // Sum calls this for its operands, so products bind tighter: "1 + 2 * 3" becomes 1 2 3
    // Multiply Add, which is 7.
    void Product() {
        Unary();
        for (;;) {
            if (Take('*')) {
                Unary();
                Emit(Op::Multiply);
            } else if (Take('/')) {
                Unary();
                Emit(Op::Divide);
            } else {
                return;
            }
        }
    }
    void Unary() {
        if (!Take('-')) return Primary();
        Unary();
        // A negative number is a number, so "-0" keeps its sign as the literal -0.0f does.
        if (!m_Out.m_Steps.empty() && m_Out.m_Steps.back().op == Op::Number && m_LastWasNumber) {
            m_Out.m_Steps.back().number = -m_Out.m_Steps.back().number;
        } else {
            Emit(Op::Negate);
        }
    }
    void Primary() {
        if (!m_Error.empty()) return;
        Skip();
        m_LastWasNumber = false;
        if (m_At >= m_Text.size()) return Fail("a value is missing at the end");
        const char c = m_Text[m_At];
        if (Take('(')) {
            Sum();
            if (!Take(')')) Fail("a \")\" is missing");
            m_LastWasNumber = false;
            return;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.') return Number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') return Name();
        Fail(fmt::format("unexpected \"{}\"", c));
    }
    void Number() {
        float value = 0.0f;
        const char* begin = m_Text.data() + m_At;
        const auto [end, ec] = ReadNumber(begin, m_Text.data() + m_Text.size(), value);
        if (ec != std::errc() || !std::isfinite(value))
            return Fail(fmt::format("\"{}\" is not a usable number", m_Text.substr(m_At, 8)));
        m_At += static_cast<std::size_t>(end - begin);
        Push({Op::Number, value, 0});
        m_LastWasNumber = true;
    }
    void Name() {
        const std::size_t start = m_At;
        while (m_At < m_Text.size() &&
               (std::isalnum(static_cast<unsigned char>(m_Text[m_At])) || m_Text[m_At] == '_'))
            ++m_At;
        const std::string_view name = m_Text.substr(start, m_At - start);
        // Tested before the name lookup, so abs, min and max are functions only when a parenthesis
        // follows; a wave with such a name still works on its own.
        if (Take('(')) return Call(name);
        const auto it = std::find(m_Names.begin(), m_Names.end(), name);
        if (it == m_Names.end()) {
            std::string known;
            for (const std::string& n : m_Names)
                known += (known.empty() ? "" : ", ") + n;
            return Fail(fmt::format("unknown name \"{}\" (the state's waves: {})", name,
                                    known.empty() ? "none" : known));
        }
        // Stores the index of the first match, so Evaluate does no text lookup; a duplicate later
        // in the list is never reached.
        Push({Op::Name, 0.0f, static_cast<int>(it - m_Names.begin())});
    }
    // Name has already consumed the opening parenthesis. The argument count is exact: "min(1, 2,
    // 3)" fails at the second comma, where a ")" is expected.
    void Call(std::string_view function) {
        const bool pair = function == "min" || function == "max";
        if (!pair && function != "abs")
            return Fail(fmt::format("unknown function \"{}\" (abs, min, max)", function));
        Sum();
        if (pair) {
            if (!Take(',')) return Fail(fmt::format("{} takes two values", function));
            Sum();
        }
        if (!Take(')')) return Fail(fmt::format("a \")\" is missing after {}(...", function));
        Emit(function == "abs" ? Op::Abs : function == "min" ? Op::Min : Op::Max);
        m_LastWasNumber = false;
    }

    void Push(RigExpression::Step step) {
        if (!m_Error.empty()) return;
        // Tracks how many values the stack will hold when this step runs: "1 + 2 * 3" peaks at 3.
        // Refusing the step here lets Evaluate index its fixed array without checking the depth.
        if (++m_Depth > RigExpression::kMaxDepth)
            return Fail(fmt::format("nested deeper than {} values", RigExpression::kMaxDepth));
        m_Out.m_Steps.push_back(step);
    }
    void Emit(Op op) {
        if (!m_Error.empty()) return;
        // A binary operator replaces two values with one; Negate and Abs rewrite the top value in
        // place, so the depth stays.
        if (op != Op::Negate && op != Op::Abs) --m_Depth;
        m_Out.m_Steps.push_back({op, 0.0f, 0});
        m_LastWasNumber = false;
    }
    void Skip() {
        while (m_At < m_Text.size() && std::isspace(static_cast<unsigned char>(m_Text[m_At])))
            ++m_At;
    }
    bool Take(char c) {
        // Answering false after an error ends the loops in Sum and Product, so the parser unwinds
        // without reading on.
        if (!m_Error.empty()) return false;
        Skip();
        if (m_At >= m_Text.size() || m_Text[m_At] != c) return false;
        ++m_At;
        return true;
    }
    void Fail(std::string why) {
        // Keeps the first reason, the one nearest the cause: for "(" the missing value is
        // reported, and the missing ")" noticed as the calls return is dropped.
        if (m_Error.empty()) m_Error = std::move(why);
    }

    std::string_view m_Text;
    std::span<const std::string> m_Names;
    RigExpression& m_Out;
    std::size_t m_At = 0;
    int m_Depth = 0;
    bool m_LastWasNumber = false;
    std::string m_Error;
};

RigExpression RigExpression::Parse(std::string_view text, std::span<const std::string> names,
                                   std::string& error) {
    RigExpression expression;
    error = RigExpressionParser(text, names, expression).Run();
    // Replaces the half-built steps, which may not leave exactly one value, with a constant 0.
    if (!error.empty()) expression.m_Steps = {{Op::Number, 0.0f, 0}};
    return expression;
}

float RigExpression::Evaluate(std::span<const float> values) const {
    // Most channels are a lone number or name.
    if (m_Steps.size() == 1) {
        const Step& only = m_Steps.front();
        if (only.op == Op::Number) return only.number;
        if (only.op == Op::Name) return values[static_cast<std::size_t>(only.name)];
    }
    // The parser keeps every formula within the stack and leaves one value on it, so no slot is
    // read before it is written.
    std::array<float, kMaxDepth> stack;
    int top = -1;
    for (const Step& s : m_Steps) {
        switch (s.op) {
            case Op::Number:
                stack[++top] = s.number;
                break;
            case Op::Name:
                stack[++top] = values[static_cast<std::size_t>(s.name)];
                break;
            case Op::Negate:
                stack[top] = -stack[top];
                break;
            case Op::Abs:
                stack[top] = std::abs(stack[top]);
                break;
            case Op::Add:
                // The right operand was pushed last and is on top; the result overwrites the left
                // one below it. Subtract and Divide depend on this order.
                stack[top - 1] = stack[top - 1] + stack[top];
                --top;
                break;
            case Op::Subtract:
                stack[top - 1] = stack[top - 1] - stack[top];
                --top;
                break;
            case Op::Multiply:
                stack[top - 1] = stack[top - 1] * stack[top];
                --top;
                break;
            case Op::Divide:
                stack[top - 1] = stack[top - 1] / stack[top];
                --top;
                break;
            case Op::Min:
                stack[top - 1] = std::min(stack[top - 1], stack[top]);
                --top;
                break;
            case Op::Max:
                stack[top - 1] = std::max(stack[top - 1], stack[top]);
                --top;
                break;
        }
    }
    // With no steps, top is still -1 and the result is 0.
    return top == 0 ? stack[0] : 0.0f;
}

}  // namespace engine
