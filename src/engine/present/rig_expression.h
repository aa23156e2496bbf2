#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// One channel of a rig's pose written as a formula of its state's waves, read once and
/// evaluated every frame: "-35 + 2 * breath", "-25 * max(0, beat)". Numbers, the names given,
/// + - * / with the usual precedence, unary minus, parentheses, abs(x), min(a, b), max(a, b).
/// The operations run in the order written, so a formula gives the same floats as the same
/// expression in C++.
class RigExpression {
public:
    /// Reads `text` against the wave `names`; on failure says why in `error` and gives an
    /// expression that evaluates to 0.
    static RigExpression Parse(std::string_view text, std::span<const std::string> names,
                               std::string& error);

    /// The value with `values[i]` standing for `names[i]` of Parse.
    float Evaluate(std::span<const float> values) const;
    /// A lone number (most channels of a pose hold one still): its value is Evaluate's for any
    /// values, so a pose made of them can be worked out once.
    bool IsConstant() const { return m_Steps.size() == 1 && m_Steps.front().op == Op::Number; }

    /// Deepest nesting a formula may reach (its evaluation stack).
    static constexpr int kMaxDepth = 16;

private:
    enum class Op : unsigned char {
        Number,
        Name,
        Negate,
        Add,
        Subtract,
        Multiply,
        Divide,
        Abs,
        Min,
        Max
    };
    struct Step {
        Op op;
        float number = 0.0f;
        int name = 0;
    };
    friend class RigExpressionParser;
    std::vector<Step> m_Steps;
};

}  // namespace engine
