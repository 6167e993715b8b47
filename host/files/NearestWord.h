// "Did you mean": the known word nearest to a mistyped one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The known word that strWord most likely stands for, or "" when none is
// near: the same word in another case, then the one word that it begins
// (at least three letters besides leading dashes), then the word fewest
// edits away (a letter added, dropped, changed, or two swapped), at most one
// edit per three letters. Words over 64 letters are near none.
std::string NearestWord(std::string_view strWord, const std::vector<std::string>& known);

// "; did you mean X?" for the nearest word, quoted as the message quotes, or
// "" when none is near.
std::string DidYouMean(std::string_view strWord, const std::vector<std::string>& known, bool bQuote = false);
