/*
 * Finds a suggestion in three passes, from strict to loose: equal but for case, a unique prefix,
 * then the smallest edit distance. The first pass that succeeds decides, and DidYouMean wraps its
 * word for a message.
 */
#include "host/files/NearestWord.h"

#include <algorithm>

namespace {

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// Edits between a and b, a swap of neighbours counting as one.
size_t EditDistance(const std::string& a, const std::string& b)
{
    // Three rows of the distance table suffice: a swap looks two rows back, everything else one.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t change = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, change});
            // For "eidt" and "edit" the swap is found at i = j = 3: before[1] + 1 = 1, where two
            // changes would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows; the oldest becomes current and is overwritten next round.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

} // namespace

std::string NearestWord(std::string_view strWord, const std::vector<std::string>& known)
{
    // No word is that long; a text of megabytes is not compared letter by letter.
    constexpr size_t kLongestWord = 64;
    if (strWord.empty() || strWord.size() > kLongestWord)
        return "";
    const std::string word = Lowered(strWord);
    for (const std::string& candidate : known) {
        if (Lowered(candidate) == word)
            return candidate;
    }
    // "--forse" counts 5 letters. For dashes alone the search returns npos, which min caps to the
    // size, giving 0.
    const size_t letters = word.size() - std::min(word.find_first_not_of('-'), word.size());
    if (letters >= 3) {
        const std::string* pOnly = nullptr;
        size_t count = 0;
        for (const std::string& candidate : known) {
            if (Lowered(candidate).rfind(word, 0) == 0) {
                pOnly = &candidate;
                ++count;
            }
        }
        // Several words with this beginning are ambiguous, so the choice passes to the edit
        // distance.
        if (count == 1)
            return *pOnly;
    }
    // Five letters allow 1 edit, six allow 2; shorter words still get 1.
    const size_t allowed = std::max<size_t>(1, letters / 3);
    const std::string* pBest = nullptr;
    size_t best = allowed + 1;
    for (const std::string& candidate : known) {
        const size_t distance = EditDistance(word, Lowered(candidate));
        // Strictly less, so the limit holds and the earliest of equally near words wins.
        if (distance < best) {
            best = distance;
            pBest = &candidate;
        }
    }
    return pBest ? *pBest : "";
}

std::string DidYouMean(std::string_view strWord, const std::vector<std::string>& known, bool bQuote)
{
    const std::string nearest = NearestWord(strWord, known);
    if (nearest.empty())
        return "";
    return bQuote ? "; did you mean \"" + nearest + "\"?" : "; did you mean " + nearest + "?";
}
