#include "PatternPacker.h"

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <map>
#include <unordered_map>

#include "HyphenLetters.h"
#include "lyrics/Hyphenation.h"

using namespace HyphenFile;

std::vector<THyphenPattern> AddLastLetterCopies(const std::vector<THyphenPattern>& Patterns, int* Added) {
    std::vector<THyphenPattern> out = MergeDuplicatePatterns(Patterns);
    std::unordered_map<std::string, size_t> index;
    for (size_t i = 0; i < out.size(); ++i) index.emplace(out[i].Codes, i);

    // Any letter may stand in front, and so may the boundary, which stands for punctuation inside
    // a word.
    std::vector<std::uint8_t> fronts;
    for (int code = 1; code < 128; ++code)
        if (HyphenLetters::IsLetterCode(static_cast<std::uint8_t>(code)) || code == BoundaryCode)
            fronts.push_back(static_cast<std::uint8_t>(code));

    int added = 0;
    const size_t original = out.size();
    for (size_t i = 0; i < original; ++i) {
        const THyphenPattern p = out[i];
        const std::string& c = p.Codes;
        // Starting at the second-to-last letter, a pattern covers that letter, the last one and
        // the closing boundary: at most three codes, a third one being the boundary.
        const bool fits = c.size() <= 2 || (c.size() == 3 && static_cast<std::uint8_t>(c[2]) == BoundaryCode);
        if (!fits || static_cast<std::uint8_t>(c[0]) == BoundaryCode || p.Values[0] == 0) continue;
        // The end rules clear that gap anyway when the last two letters are both vowels or both
        // not; then the copy could change nothing.
        if (c.size() >= 2 && IsVowelCode(static_cast<std::uint8_t>(c[0])) == IsVowelCode(static_cast<std::uint8_t>(c[1])))
            continue;
        for (std::uint8_t front : fronts) {
            THyphenPattern copy;
            copy.Codes = std::string(1, static_cast<char>(front)) + c;
            copy.Values.push_back(0);
            copy.Values.insert(copy.Values.end(), p.Values.begin(), p.Values.end());
            auto [it, fresh] = index.emplace(copy.Codes, out.size());
            if (fresh) {
                copy.Text = QStringLiteral("(copy)");
                out.push_back(std::move(copy));
                ++added;
            } else {
                THyphenPattern& kept = out[it->second];
                for (size_t t = 0; t < copy.Values.size(); ++t) kept.Values[t] = std::max(kept.Values[t], copy.Values[t]);
            }
        }
    }
    if (Added) *Added = added;
    return out;
}

std::vector<THyphenPattern> RemoveRedundantValues(const std::vector<THyphenPattern>& Patterns, int* Values,
                                                  int* Removed) {
    const std::vector<THyphenPattern> merged = MergeDuplicatePatterns(Patterns);
    std::unordered_map<std::string, size_t> index;
    for (size_t i = 0; i < merged.size(); ++i) index.emplace(merged[i].Codes, i);
    std::vector<THyphenPattern> out;
    int values = 0, removed = 0;
    for (const THyphenPattern& p : merged) {
        const size_t length = p.Codes.size();
        // The largest value that the patterns inside p score at each of its gaps.
        std::vector<std::uint8_t> inner(length + 1, 0);
        for (size_t start = 0; start < length; ++start)
            for (size_t size = 1; start + size <= length; ++size) {
                if (size == length) continue;
                auto it = index.find(p.Codes.substr(start, size));
                if (it == index.end()) continue;
                const std::vector<std::uint8_t>& v = merged[it->second].Values;
                for (size_t t = 0; t < v.size(); ++t) inner[start + t] = std::max(inner[start + t], v[t]);
            }
        THyphenPattern kept = p;
        bool any = false;
        for (size_t t = 0; t <= length; ++t) {
            if (kept.Values[t] > 0 && kept.Values[t] <= inner[t]) {
                kept.Values[t] = 0;
                ++values;
            }
            any = any || kept.Values[t] > 0;
        }
        if (any)
            out.push_back(std::move(kept));
        else
            ++removed;
    }
    if (Values) *Values = values;
    if (Removed) *Removed = removed;
    return out;
}

TOpTable BuildOpTable(const std::vector<TOpChain>& Chains) {
    // The order of a chain's ops does not change what it scores, so the chains are laid out as
    // one tree grown from their tails: at each step the op that most of the remaining chains hold
    // becomes the shared tail of all of them.
    TOpTable t;
    t.Table.resize(1);  // op 0: no op
    t.Heads.assign(Chains.size(), 0);
    std::function<void(std::vector<int>, std::vector<TOpChain>, int)> grow = [&](std::vector<int> members,
                                                                                 std::vector<TOpChain> rest, int next) {
        while (!members.empty()) {
            std::map<std::pair<int, int>, int> count;
            for (const TOpChain& c : rest)
                for (const auto& op : c) ++count[op];
            auto best = count.begin();
            for (auto it = count.begin(); it != count.end(); ++it)
                if (it->second > best->second) best = it;
            const std::pair<int, int> op = best->first;
            const int number = static_cast<int>(t.Table.size());
            t.Table.push_back(TOp{op.first, op.second, next});
            std::vector<int> inMembers, outMembers;
            std::vector<TOpChain> inRest, outRest;
            for (size_t i = 0; i < members.size(); ++i) {
                auto it = std::find(rest[i].begin(), rest[i].end(), op);
                if (it == rest[i].end()) {
                    outMembers.push_back(members[i]);
                    outRest.push_back(std::move(rest[i]));
                    continue;
                }
                rest[i].erase(it);
                if (rest[i].empty()) {
                    t.Heads[static_cast<size_t>(members[i])] = number;
                } else {
                    inMembers.push_back(members[i]);
                    inRest.push_back(std::move(rest[i]));
                }
            }
            grow(std::move(inMembers), std::move(inRest), number);
            members = std::move(outMembers);
            rest = std::move(outRest);
        }
    };
    std::vector<int> everyChain(Chains.size());
    std::iota(everyChain.begin(), everyChain.end(), 0);
    grow(everyChain, Chains, 0);
    return t;
}

bool IsLastLetterCopy(const THyphenPattern& Pattern) { return Pattern.Text == QLatin1String("(copy)"); }

namespace {

struct TrieNode {
    std::map<std::uint8_t, int> Children;  // letter code -> node
    std::vector<std::pair<int, int>> Ops;  // (distance back, value) scored when the node is reached
    int Base = -1;                         // entry of the child for code 0; -1 without children
    int HeadOp = 0;
};

}  // namespace

TPackedPatterns PackPatterns(const std::vector<THyphenPattern>& Patterns, const QString& Label, bool AddCopies) {
    TPackedPatterns r;
    const std::vector<THyphenPattern> merged = MergeDuplicatePatterns(Patterns);
    r.Patterns = static_cast<int>(merged.size());
    // A listed copy is "redundant" by that rule (the pattern it copies lies inside it), so a list
    // that carries its copies was cleared of redundant values before they were made.
    const std::vector<THyphenPattern> needed =
        AddCopies ? RemoveRedundantValues(merged, &r.RedundantValues, &r.RedundantPatterns) : merged;
    const std::vector<THyphenPattern> all = AddCopies ? AddLastLetterCopies(needed, &r.LastLetterCopies) : needed;

    // The trie of letter codes.
    std::vector<TrieNode> nodes(1);
    for (const THyphenPattern& p : all) {
        int node = 0;
        for (char ch : p.Codes) {
            const auto code = static_cast<std::uint8_t>(ch);
            auto it = nodes[static_cast<size_t>(node)].Children.find(code);
            if (it == nodes[static_cast<size_t>(node)].Children.end()) {
                nodes[static_cast<size_t>(node)].Children.emplace(code, static_cast<int>(nodes.size()));
                node = static_cast<int>(nodes.size());
                nodes.emplace_back();
            } else {
                node = it->second;
            }
        }
        const int length = static_cast<int>(p.Codes.size());
        for (int t = 0; t <= length; ++t)
            if (p.Values[static_cast<size_t>(t)] > 0)
                nodes[static_cast<size_t>(node)].Ops.emplace_back(length - t, p.Values[static_cast<size_t>(t)]);
    }

    // Op chains: one per distinct set of (distance, value) pairs.
    std::map<TOpChain, int> chainIndex;
    std::vector<TOpChain> chains;
    for (TrieNode& n : nodes) {
        if (n.Ops.empty()) continue;
        std::sort(n.Ops.begin(), n.Ops.end());
        for (const auto& [distance, value] : n.Ops)
            if (distance > 255 || value > 255) {
                r.Error = QStringLiteral("a pattern is too long for the op table");
                return r;
            }
        if (chainIndex.emplace(n.Ops, static_cast<int>(chains.size())).second) chains.push_back(n.Ops);
    }
    const TOpTable opTable = BuildOpTable(chains);
    for (TrieNode& n : nodes)
        if (!n.Ops.empty()) n.HeadOp = opTable.Heads[static_cast<size_t>(chainIndex[n.Ops])];
    r.Ops = opTable.Ops();
    if (r.Ops > MaxOps) r.Error = QStringLiteral("%1 ops needed, %2 fit").arg(r.Ops).arg(MaxOps);
    const std::vector<TOp>& ops = opTable.Table;

    // Families: the children of one node with their ops and their own families. Nodes with the
    // same family behave alike in every walk, so they share one base; the last-letter copies
    // (one per front letter) mostly end in such shared families.
    std::map<std::vector<std::array<int, 3>>, int> familyIndex;
    std::vector<std::vector<std::array<int, 3>>> families;  // (code, head op, child's family or -1)
    std::vector<int> familyOf(nodes.size(), -1);
    for (size_t i = nodes.size(); i-- > 0;) {  // children always come after their parent
        const TrieNode& n = nodes[i];
        if (n.Children.empty()) continue;
        std::vector<std::array<int, 3>> key;
        for (const auto& [code, child] : n.Children)
            key.push_back({code, nodes[static_cast<size_t>(child)].HeadOp, familyOf[static_cast<size_t>(child)]});
        if (i == 0) {
            familyOf[0] = static_cast<int>(families.size());  // the root keeps base 0 for itself
            families.push_back(key);
            continue;
        }
        auto [it, fresh] = familyIndex.emplace(key, static_cast<int>(families.size()));
        if (fresh) families.push_back(key);
        familyOf[i] = it->second;
    }
    const int rootFamily = familyOf[0];

    // Packing: the root's children sit at the entry of their code; every other family gets its
    // own base, first fit, the largest families first. Entry 0 stays empty.
    // Packed in a larger space first, so that an oversized trie still tells how much it needs.
    constexpr int Space = 0x10000;
    std::vector<bool> taken(Space, false), baseUsed(Space, false);
    std::vector<int> base(families.size(), -1);
    taken[0] = true;
    base[static_cast<size_t>(rootFamily)] = 0;
    baseUsed[0] = true;
    for (const auto& child : families[static_cast<size_t>(rootFamily)]) taken[static_cast<size_t>(child[0])] = true;
    std::vector<int> order;
    for (size_t f = 0; f < families.size(); ++f)
        if (static_cast<int>(f) != rootFamily) order.push_back(static_cast<int>(f));
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return families[static_cast<size_t>(a)].size() > families[static_cast<size_t>(b)].size();
    });
    int firstFree = 1;
    for (int f : order) {
        const auto& children = families[static_cast<size_t>(f)];
        while (firstFree < Space && taken[static_cast<size_t>(firstFree)]) ++firstFree;
        const int lowest = children.front()[0], highest = children.back()[0];
        for (int b = std::max(1, firstFree - lowest); b + highest < Space; ++b) {
            if (baseUsed[static_cast<size_t>(b)]) continue;
            bool fits = true;
            for (const auto& child : children)
                if (taken[static_cast<size_t>(b + child[0])]) {
                    fits = false;
                    break;
                }
            if (!fits) continue;
            base[static_cast<size_t>(f)] = b;
            baseUsed[static_cast<size_t>(b)] = true;
            for (const auto& child : children) taken[static_cast<size_t>(b + child[0])] = true;
            break;
        }
        if (base[static_cast<size_t>(f)] < 0) {
            r.Error = QStringLiteral("the trie does not pack");
            return r;
        }
    }

    int highest = 0;
    r.TrieNodes = 0;
    for (size_t f = 0; f < families.size(); ++f) {
        r.TrieNodes += static_cast<int>(families[f].size());
        highest = std::max(highest, base[f] + families[f].back()[0]);
    }
    r.TrieEntries = highest + 1;
    if (r.TrieEntries > LastTrieEntry + 1) {
        r.Error = QStringLiteral("the trie needs %1 entries, %2 fit").arg(r.TrieEntries).arg(LastTrieEntry + 1);
        return r;
    }

    // The file.
    QByteArray f(UsedSize, '\0');
    auto* b = reinterpret_cast<std::uint8_t*>(f.data());
    const QByteArray header = QStringLiteral("Cantiro Maker hyphenation patterns: %1").arg(Label).toUtf8().left(63);
    std::copy(header.begin(), header.end(), f.begin());
    const auto& codes = HyphenLetters::CodeTable();
    for (int i = 0; i < 256; ++i) {
        b[LetterCodesOffset + i] = codes[static_cast<size_t>(i)];
        if (HyphenLetters::IsLetterCode(codes[static_cast<size_t>(i)])) b[LetterSetOffset + i / 8] |= std::uint8_t(1u << (i % 8));
    }
    for (size_t i = 1; i < ops.size() && i <= MaxOps; ++i) {
        b[OpDistanceOffset + i] = static_cast<std::uint8_t>(ops[i].Distance);
        b[OpValueOffset + i] = static_cast<std::uint8_t>(ops[i].Value);
        b[OpNextOffset + i] = static_cast<std::uint8_t>(ops[i].Next);
    }
    // A node without children links past the last entry: the walk then compares with entry 0,
    // whose letter code 0 no letter has, and stops.
    constexpr int NoChildren = 0xFFFF;
    for (size_t f = 0; f < families.size(); ++f) {
        for (const auto& [code, headOp, childFamily] : families[f]) {
            const int entry = base[f] + code;
            const int link = childFamily < 0 ? NoChildren : base[static_cast<size_t>(childFamily)];
            std::uint8_t* e = b + TrieOffset + entry * TrieEntrySize;
            e[0] = static_cast<std::uint8_t>(link & 0xFF);
            e[1] = static_cast<std::uint8_t>(link >> 8);
            e[2] = static_cast<std::uint8_t>(headOp & 0xFF);
            e[3] = static_cast<std::uint8_t>(code);
        }
    }
    if (r.Error.isEmpty()) r.File = f;
    return r;
}
