/*
 * Holds the one map of tag lists and takes soldiers off it.
 */
#include "battle/SoldierTagRegistry.h"

namespace soldier_tags {
std::map<std::string, TagList>& Registry() {
    static auto* r = new std::map<std::string, TagList>;
    return *r;
}

void Unregister(CohortSoldier* s, const std::string& tag) {
    auto it = Registry().find(tag);
    if (it == Registry().end()) return;
    TagList& list = it->second;
    auto at = std::find_if(list.soldiers.begin(), list.soldiers.end(),
                           [s](const TagList::Listed& l) { return l.soldier == s; });
    if (at == list.soldiers.end()) return;
    // Both lists share indices, so this entry goes first, while the iterator that gives its
    // position is still valid.
    list.refs.erase(list.refs.begin() + (at - list.soldiers.begin()));
    list.soldiers.erase(at);
    // Makes the next Index() rebuild its grid, whose stored indices have shifted.
    ++list.version;
}
} // namespace soldier_tags
