// Includes that point up the order of building are few and each has a reason in
// docs/ARCHITECTURE.md; a new one must be listed there before it lands.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {
// Lowest layer first: a folder may include itself and those before it. The position is the rank,
// so moving a name changes which includes count as upward.
const std::vector<std::string> kOrder = {"engine", "platform", "framework", "state",    "services", "battle", "map",
                                         "progression", "liveops", "challenge", "devtools", "content", "app"};

// Goes two folders up from the test data; a trailing slash in the macro would use up one of the
// two steps.
fs::path SourceRoot() { return fs::path(ORVANTHE_TEST_DATA_DIR).parent_path().parent_path(); }

// Gives -1 for a folder outside the order, which is below every real rank, so such an include
// never counts as upward.
int Rank(const std::string& folder) {
    for (size_t i = 0; i < kOrder.size(); ++i)
        if (kOrder[i] == folder) return static_cast<int>(i);
    return -1;
}

using Edge = std::pair<std::string, std::string>;   // the including file, the included header

std::set<Edge> UpwardIncludes() {
    std::set<Edge> found;
    // The last quote is escaped because a bracket followed directly by a quote would end the raw
    // string.
    const std::regex include(R"(^\s*#\s*include\s+"([a-z]+)/([^"]+)\")");
    for (const std::string& folder : kOrder) {
        const fs::path dir = SourceRoot() / folder;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
            std::ifstream in(entry.path());
            std::string line;
            std::smatch m;
            while (std::getline(in, line)) {
                if (!std::regex_search(line, m, include)) continue;
                const int to = Rank(m[1].str());
                // A battle file (5) including a map header (6) is recorded, the reverse is not.
                // Paths are written with forward slashes from the source root, the form the
                // document's rows must match exactly.
                if (to > Rank(folder))
                    found.insert({fs::relative(entry.path(), SourceRoot()).generic_string(), m[1].str() + "/" + m[2].str()});
            }
        }
    }
    return found;
}

std::set<Edge> ListedIncludes() {
    std::ifstream in(SourceRoot() / "docs" / "ARCHITECTURE.md");
    std::set<Edge> listed;
    // The row must have some text after the colon, so an entry without a reason counts as
    // unlisted.
    const std::regex row(R"(^- `([^`]+)` → `([^`]+)`: \S)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, row)) listed.insert({m[1].str(), m[2].str()});
    return listed;
}

std::string Show(const std::set<Edge>& edges) {
    std::ostringstream out;
    for (const auto& [from, to] : edges) out << "\n  " << from << " -> " << to;
    return out.str();
}
} // namespace

TEST(Layering, EveryIncludeUpTheOrderIsListedWithItsReason) {
    const std::set<Edge> found = UpwardIncludes();
    const std::set<Edge> listed = ListedIncludes();
    // A document that can't be opened reads as an empty list, so stop here before comparing.
    ASSERT_FALSE(listed.empty()) << "docs/ARCHITECTURE.md lists no includes";
    std::set<Edge> unlisted, stale;
    for (const Edge& e : found)
        if (!listed.count(e)) unlisted.insert(e);
    // The check runs both ways: a row whose include has gone fails too, which keeps the list from
    // outliving the code.
    for (const Edge& e : listed)
        if (!found.count(e)) stale.insert(e);
    EXPECT_TRUE(unlisted.empty()) << "includes up the order of building that docs/ARCHITECTURE.md does not list:"
                                  << Show(unlisted);
    EXPECT_TRUE(stale.empty()) << "docs/ARCHITECTURE.md lists includes the code no longer has:" << Show(stale);
}
