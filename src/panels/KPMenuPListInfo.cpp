/*
 * Answers questions about a menu from a property list that the constructor loads once. Queries by
 * index or name go through items() to the "menuItems" array, while the others take an item
 * dictionary already fetched. Absent keys are expected to read as null values, so a failed load
 * needs no state of its own.
 */
#include "panels/KPMenuPListInfo.h"

#include "stage/base/Log.h"
#include "stage/services/PropertyList.h"

namespace kp {

namespace {
// Has static lifetime because getMenuItemInfo returns a reference to it for a bad index.
const stage::ValueMap kEmptyItem;
}

KPMenuPListInfo::KPMenuPListInfo(const char* file) : path(file ? file : "") {
    if (!path.empty()) dictionary = stage::PropertyList::dictionaryFromFile(path);
    if (!dictionary.contains("menuItems")) {
        stage::log(stage::kLogDebug, "KPMenuPListInfo", "%s: no menuItems", path.c_str());
    }
}

std::string KPMenuPListInfo::getMenuPath() const {
    size_t slash = path.find_last_of('/');
    // The slash is kept: "menus/main.plist" gives "menus/".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const stage::ValueVector& KPMenuPListInfo::items() const {
    return dictionary.at("menuItems").asValueVector();
}

int KPMenuPListInfo::getMenuCount() const { return static_cast<int>(items().size()); }

// For a valid index the reference points into this object's dictionary, so it must not outlive the
// object.
const stage::ValueMap& KPMenuPListInfo::getMenuItemInfo(int index) const {
    const stage::ValueVector& list = items();
    if (index < 0 || static_cast<size_t>(index) >= list.size()) {
        stage::log(stage::kLogWarn, "KPMenuPListInfo", "%s: no menu item %d", path.c_str(), index);
        return kEmptyItem;
    }
    return list[static_cast<size_t>(index)].asValueMap();
}

std::string KPMenuPListInfo::getMenuItemName(const stage::ValueMap& item) const {
    return item.at("name").asString();
}

std::string KPMenuPListInfo::getMenuItemPath(const stage::ValueMap& item) const {
    // With the path "menus/main.plist" an item named "intro" gives "menus/intro/".
    return getMenuPath() + getMenuItemName(item) + "/";
}

int KPMenuPListInfo::getMenuItemCount(const stage::ValueMap& item) const { return item.at("count").asInt(); }

int KPMenuPListInfo::getMenuItemIndexByName(const std::string& name) const {
    const stage::ValueVector& list = items();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].asValueMap().at("name").asString() == name) return static_cast<int>(i);
    }
    return -1;
}

const stage::Value& KPMenuPListInfo::getSubMenuItemsInfo(int index) const {
    return getMenuItemInfo(index).at("subItems");
}

bool KPMenuPListInfo::haveSubMenuItems(int index) const {
    return getMenuItemInfo(index).contains("subItems");
}

bool KPMenuPListInfo::haveBackButton(const stage::ValueMap& item) const { return item.at("back").asBool(); }

}  // namespace kp
