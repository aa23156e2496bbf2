#include "engine/scenefile/nearest_name.h"

#include <algorithm>
#include <cctype>

namespace engine::scenefile {
namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

/// Edits from `a` to `b`, a swap of neighbours counting as one (the optimal string alignment
/// distance), letter case ignored.
std::size_t Edits(std::string_view a, std::string_view b) {
    const std::size_t n = a.size(), m = b.size();
    // Three rows: the one before the previous is needed for swaps.
    std::vector<std::size_t> before(m + 1), previous(m + 1), current(m + 1);
    for (std::size_t j = 0; j <= m; ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= n; ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= m; ++j) {
            const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + change});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[m];
}

}  // namespace

std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates) {
    const std::size_t allowed = std::max<std::size_t>(1, name.size() / 3);
    std::string_view best;
    std::size_t bestEdits = allowed + 1;
    for (std::string_view candidate : candidates) {
        // Too different in length to be within the allowance: skip the table.
        const std::size_t gap = candidate.size() > name.size() ? candidate.size() - name.size()
                                                               : name.size() - candidate.size();
        if (gap >= bestEdits || candidate == name) continue;
        const std::size_t edits = Edits(name, candidate);
        if (edits < bestEdits) {
            best = candidate;
            bestEdits = edits;
        }
    }
    return std::string(best);
}

std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates) {
    const std::string nearest = NearestName(name, candidates);
    return nearest.empty() ? std::string() : ", did you mean \"" + nearest + "\"?";
}

}  // namespace engine::scenefile
