#include "PatternPruning.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "PatternPacker.h"
#include "lyrics/Hyphenation.h"

namespace {

using namespace HyphenFile;

TOpChain ChainOf(const THyphenPattern& p) {
    TOpChain c;
    const int length = static_cast<int>(p.Codes.size());
    for (int t = 0; t <= length; ++t)
        if (p.Values[static_cast<size_t>(t)] > 0) c.emplace_back(length - t, p.Values[static_cast<size_t>(t)]);
    std::sort(c.begin(), c.end());
    return c;
}

bool Scores(const THyphenPattern& p) {
    return std::any_of(p.Values.begin(), p.Values.end(), [](std::uint8_t v) { return v > 0; });
}

std::vector<THyphenPattern> Scoring(const std::vector<THyphenPattern>& Patterns) {
    std::vector<THyphenPattern> out;
    for (const THyphenPattern& p : Patterns)
        if (Scores(p)) out.push_back(p);
    return out;
}

// Step 2: when the trie is too large, a ranking of the patterns by what they add. A gap comes out
// as with the full set once a chosen pattern scores there a value v of the right parity such that
// every value above v that any pattern scores there has the right parity too: whatever else is
// chosen, the gap's parity then holds. Such patterns are the gap's keepers. A gap where only even
// values occur needs none. Greedily, the pattern whose gaps do most for the words still open, per
// trie node it adds, comes next. Then as many of the ranking as pack are kept.
std::vector<THyphenPattern> FitTrie(const std::vector<THyphenPattern>& Patterns,
                                    const std::vector<std::vector<std::uint8_t>>& Codes, QTextStream& Log) {
    const TPackedPatterns whole = PackPatterns(Patterns, QString(), false);
    if (whole.TrieEntries > 0 && whole.TrieEntries <= LastTrieEntry + 1) return Patterns;

    const TLiangHyphenator liang(Patterns, TLiangHyphenator::OurWalk);
    const size_t count = Patterns.size();
    // For each word, its open gaps; for each pattern, the (word, gap) places it keeps.
    std::vector<int> open(Codes.size(), 0);
    std::vector<std::vector<std::pair<int, int>>> wins(count);
    std::vector<std::vector<std::pair<int, int>>> scored;  // per gap: (value, pattern)
    for (size_t w = 0; w < Codes.size(); ++w) {
        const std::vector<std::uint8_t>& c = Codes[w];
        const int n = static_cast<int>(c.size()) - 2;
        scored.assign(static_cast<size_t>(n) + 1, {});
        // Only the gaps that can show a break count: the end rules clear the last two.
        liang.ForEachMatch(c.data(), n, [&](int pattern, int start) {
            const std::vector<std::uint8_t>& v = Patterns[static_cast<size_t>(pattern)].Values;
            for (size_t t = 0; t < v.size(); ++t) {
                const int gap = start + static_cast<int>(t) - 1;
                if (gap >= 1 && gap <= n - 2 && v[t] > 0) scored[static_cast<size_t>(gap)].emplace_back(v[t], pattern);
            }
        });
        for (int gap = 1; gap <= n - 2; ++gap) {
            auto& list = scored[static_cast<size_t>(gap)];
            if (list.empty()) continue;
            std::sort(list.begin(), list.end(), std::greater<>());
            const int parity = list.front().first & 1;
            if (parity == 0 && std::none_of(list.begin(), list.end(), [](const auto& e) { return e.first & 1; }))
                continue;
            ++open[w];
            // From the top down, as long as the values keep the right parity.
            for (const auto& [value, pattern] : list) {
                if ((value & 1) != parity) break;
                auto& places = wins[static_cast<size_t>(pattern)];
                if (places.empty() || places.back() != std::make_pair(static_cast<int>(w), gap))
                    places.emplace_back(static_cast<int>(w), gap);
            }
        }
    }
    // Covered (word, gap) places.
    std::vector<std::vector<bool>> covered(Codes.size());
    for (size_t w = 0; w < Codes.size(); ++w) covered[w].assign(Codes[w].size(), false);

    std::map<std::string, bool> prefixes;  // trie nodes of the chosen patterns
    auto newNodes = [&](const THyphenPattern& p) {
        int n = 0;
        for (size_t l = 1; l <= p.Codes.size(); ++l) n += prefixes.count(p.Codes.substr(0, l)) ? 0 : 1;
        return n;
    };
    auto gain = [&](size_t p) {
        double g = 0;
        for (const auto& [w, gap] : wins[p])
            if (!covered[static_cast<size_t>(w)][static_cast<size_t>(gap)]) g += 1.0 / open[static_cast<size_t>(w)];
        return g;
    };
    auto ratio = [&](size_t p) { return gain(p) / (newNodes(Patterns[p]) + 0.25); };

    // Lazy greedy: a stale ratio is only an upper bound when the words' open counts fall, which
    // makes gains rise; recomputing the top until it stays on top keeps the order close enough.
    std::vector<std::pair<double, size_t>> heap;
    for (size_t p = 0; p < count; ++p)
        if (!wins[p].empty()) heap.emplace_back(ratio(p), p);
    std::make_heap(heap.begin(), heap.end());
    std::vector<int> ranked;
    std::vector<bool> chosen(count, false);
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end());
        const size_t p = heap.back().second;
        heap.pop_back();
        const double fresh = ratio(p);
        if (!heap.empty() && fresh < heap.front().first) {
            heap.emplace_back(fresh, p);
            std::push_heap(heap.begin(), heap.end());
            continue;
        }
        if (fresh <= 0) break;
        ranked.push_back(static_cast<int>(p));
        chosen[p] = true;
        for (size_t l = 1; l <= Patterns[p].Codes.size(); ++l) prefixes[Patterns[p].Codes.substr(0, l)] = true;
        for (const auto& [w, gap] : wins[p]) {
            auto cell = covered[static_cast<size_t>(w)][static_cast<size_t>(gap)];
            if (!cell) {
                covered[static_cast<size_t>(w)][static_cast<size_t>(gap)] = true;
                --open[static_cast<size_t>(w)];
            }
        }
    }
    const size_t useful = ranked.size();
    // The rest come last, shortest first: they may still decide words the list does not hold,
    // and short ones cost the fewest entries.
    std::vector<int> rest;
    for (size_t p = 0; p < count; ++p)
        if (!chosen[p]) rest.push_back(static_cast<int>(p));
    std::stable_sort(rest.begin(), rest.end(), [&](int a, int b) {
        return Patterns[static_cast<size_t>(a)].Codes.size() < Patterns[static_cast<size_t>(b)].Codes.size();
    });
    ranked.insert(ranked.end(), rest.begin(), rest.end());

    auto take = [&](size_t number) {
        std::vector<int> kept(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(number));
        std::sort(kept.begin(), kept.end());
        std::vector<THyphenPattern> out;
        for (int i : kept) out.push_back(Patterns[static_cast<size_t>(i)]);
        return out;
    };
    auto fits = [&](size_t number) {
        const TPackedPatterns packed = PackPatterns(take(number), QString(), false);
        return packed.TrieEntries > 0 && packed.TrieEntries <= LastTrieEntry + 1;
    };
    size_t lo = 0, hi = ranked.size();
    while (hi - lo > 1) {
        const size_t mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    Log << "trie: " << count << " patterns, " << useful << " decide breaks on the training words, " << lo << " fit"
        << Qt::endl;
    return take(lo);
}

// Step 3: removes op chains until the op table fits.
std::vector<THyphenPattern> FitOps(const std::vector<THyphenPattern>& Patterns, const TLiangHyphenator& Reference,
                                   const std::vector<QByteArray>& Words, QTextStream& Log) {
    TLiangHyphenator liang(Patterns, TLiangHyphenator::OurWalk);
    const int count = static_cast<int>(Patterns.size());

    // The words each pattern occurs in, and how each word comes out now and in the reference.
    std::vector<std::vector<int>> wordsOf(static_cast<size_t>(count));
    std::vector<QByteArray> reference(Words.size()), current(Words.size());
    for (size_t w = 0; w < Words.size(); ++w) {
        const std::vector<std::uint8_t> c = WordCodes(Words[w]);
        const int n = static_cast<int>(Words[w].size());
        liang.ForEachMatch(c.data(), n, [&](int pattern, int) {
            auto& list = wordsOf[static_cast<size_t>(pattern)];
            if (list.empty() || list.back() != static_cast<int>(w)) list.push_back(static_cast<int>(w));
        });
        reference[w] = Reference.HyphenateWord(Words[w]);
        current[w] = liang.HyphenateWord(Words[w]);
    }
    auto wrongNow = [&](int w) { return current[static_cast<size_t>(w)] != reference[static_cast<size_t>(w)]; };
    // How many more of the pattern's words come out wrong with these values instead.
    auto damage = [&](int p, const std::vector<std::uint8_t>& values) {
        const std::vector<std::uint8_t> saved = liang.Patterns()[static_cast<size_t>(p)].Values;
        liang.SetValues(p, values);
        int d = 0;
        for (int w : wordsOf[static_cast<size_t>(p)]) {
            const bool wrong = liang.HyphenateWord(Words[static_cast<size_t>(w)]) != reference[static_cast<size_t>(w)];
            d += int(wrong) - int(wrongNow(w));
        }
        liang.SetValues(p, saved);
        return d;
    };

    for (int round = 0;; ++round) {
        std::vector<THyphenPattern> now = Scoring(liang.Patterns());
        const TPackedPatterns packed = PackPatterns(now, QString(), false);
        if (packed.Ops <= MaxOps) {
            Log << "ops: " << packed.Ops << " after removing " << round << " chains" << Qt::endl;
            return now;
        }
        std::map<TOpChain, std::vector<int>> chains;
        for (int p = 0; p < count; ++p)
            if (Scores(liang.Patterns()[static_cast<size_t>(p)])) chains[ChainOf(liang.Patterns()[static_cast<size_t>(p)])].push_back(p);

        // The cheapest chain, and for each of its patterns the cheapest new values.
        long bestCost = 0;
        const TOpChain* bestChain = nullptr;
        std::vector<std::pair<int, std::vector<std::uint8_t>>> bestPlan;
        for (const auto& [chain, members] : chains) {
            if (members.size() > 40) continue;  // a common chain never is the cheapest
            long cost = 0;
            std::vector<std::pair<int, std::vector<std::uint8_t>>> plan;
            for (int p : members) {
                const THyphenPattern& pattern = liang.Patterns()[static_cast<size_t>(p)];
                const int length = static_cast<int>(pattern.Codes.size());
                std::vector<std::uint8_t> choice(pattern.Values.size(), 0);  // dropped
                int choiceDamage = damage(p, choice);
                for (const auto& op : chain) {
                    TOpChain rest = chain;
                    rest.erase(std::find(rest.begin(), rest.end(), op));
                    if (rest.empty() || chains.find(rest) == chains.end()) continue;
                    std::vector<std::uint8_t> values = pattern.Values;
                    values[static_cast<size_t>(length - op.first)] = 0;
                    const int d = damage(p, values);
                    if (d < choiceDamage) {
                        choiceDamage = d;
                        choice = values;
                    }
                }
                cost += choiceDamage;
                plan.emplace_back(p, choice);
            }
            if (!bestChain || cost < bestCost || (cost == bestCost && plan.size() < bestPlan.size())) {
                bestCost = cost;
                bestChain = &chain;
                bestPlan = plan;
            }
        }
        if (!bestChain) {
            Log << "no op chain can be removed" << Qt::endl;
            return now;
        }
        for (const auto& [p, values] : bestPlan) {
            liang.SetValues(p, values);
            for (int w : wordsOf[static_cast<size_t>(p)])
                current[static_cast<size_t>(w)] = liang.HyphenateWord(Words[static_cast<size_t>(w)]);
        }
    }
}

}  // namespace

TPruneResult PrunePatterns(const std::vector<THyphenPattern>& Full, const std::vector<QByteArray>& Training,
                           QTextStream& Log) {
    TPruneResult r;
    const TLiangHyphenator reference(Full);
    int redundant = 0, dropped = 0;
    std::vector<THyphenPattern> patterns = RemoveRedundantValues(reference.Patterns(), &redundant, &dropped);
    Log << "redundant values removed: " << redundant << " (patterns left without any: " << dropped << ")" << Qt::endl;
    // The last-letter copies become ordinary candidates: only those that earn their entries stay,
    // and the list then carries them itself.
    int copies = 0;
    patterns = AddLastLetterCopies(patterns, &copies);
    Log << "last-letter copies: " << copies << Qt::endl;

    std::vector<std::vector<std::uint8_t>> codes;
    codes.reserve(Training.size());
    for (const QByteArray& w : Training) codes.push_back(WordCodes(w));

    patterns = FitTrie(patterns, codes, Log);
    patterns = FitOps(patterns, reference, Training, Log);

    const TPackedPatterns packed = PackPatterns(patterns, QString(), false);
    if (!packed.Error.isEmpty()) {
        r.Error = packed.Error;
        return r;
    }
    // Copies and patterns whose values changed are written out anew; the others keep their
    // source text.
    for (THyphenPattern& p : patterns)
        if (IsLastLetterCopy(p) || PatternText(p) != p.Text) p.Text = PatternText(p);
    r.Patterns = std::move(patterns);
    return r;
}
