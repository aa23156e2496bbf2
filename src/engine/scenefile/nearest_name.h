#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine::scenefile {

/// The name among `candidates` that `name` is most likely a slip of: the fewest letters added,
/// dropped, changed or swapped with a neighbour, letter case aside, and no more than a third of
/// the name's letters (at least one). Empty when none is that close. On a tie the first wins.
std::string NearestName(std::string_view name, const std::vector<std::string_view>& candidates);

/// ", did you mean \"X\"?" for NearestName's X, to follow "unknown ..."; empty when there is
/// none.
std::string DidYouMean(std::string_view name, const std::vector<std::string_view>& candidates);

}  // namespace engine::scenefile
